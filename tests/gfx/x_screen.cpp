// What the window shows, read with XGetImage (x_screen.h says when to use it).
#include "x_screen.h"

#include "color_compare.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Fails quietly: with no current GL window, no WM info or a non-X11 window, x_ stays null and
// window_ stays 0, so Ready() is false and Size() and Read() give (0, 0) and empty.
XScreen::XScreen() {
    SDL_Window *sdl = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo only fills info once info.version carries the compiled SDL version.
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // A separate connection from SDL's own; if it cannot open, window_ is left 0 as well.
    x_ = XOpenDisplay(nullptr);
    if (x_) window_ = info.info.x11.window;
}

XScreen::~XScreen() {
    if (x_) XCloseDisplay(x_);
}

std::pair<int, int> XScreen::Size() const {
    XWindowAttributes a;
    if (!Ready() || !XGetWindowAttributes(x_, window_, &a)) return {0, 0};
    return {a.width, a.height};
}

std::vector<Color> XScreen::Read(int w, int h) const {
    if (!Ready()) return {};
    // The image can be null, for instance when the w x h region reaches past the window.
    XImage *image = XGetImage(x_, window_, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) return {};
    // Shifts the mask down to its lowest set bit, then extracts: mask 0xff0000 on pixel 0x123456
    // gives shift 16 and 0x12. A zero mask yields 0.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return int((pixel >> shift) & mask);
    };
    std::vector<Color> pixels;
    pixels.reserve(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Channel values are used unscaled, so only an 8-bit mask gives 0..255; alpha is
            // forced opaque.
            pixels.push_back(Rgba(channel(p, image->red_mask), channel(p, image->green_mask),
                                  channel(p, image->blue_mask), 255));
        }
    XDestroyImage(image);
    return pixels;
}
