// See x_windows.h.
#include "x_windows.h"

#include "process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sstream>
#include <vector>

namespace {

// A window may go away between two requests about it (the program ends):
// Xlib's default handler would end the test program for that.
int IgnoreError(Display *, XErrorEvent *) { return 0; }

// Returns an empty string when the window has no name or the request fails. The name Xlib hands
// back is freed with XFree after it is copied.
std::string Title(Display *x, Window w) {
    char *name = nullptr;
    std::string title;
    if (XFetchName(x, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// Returns false when the attributes cannot be read, for example because the window has already
// gone (the error itself is ignored). Otherwise it is true only for a window mapped with all its
// ancestors mapped.
bool Viewable(Display *x, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable;
}

// Checks every direct child before descending into any of them, so a match near the top of the
// tree wins over a deeper one. The child list is copied into a vector and freed before any return
// or recursion. Returns 0 when nothing matches.
Window FindBelow(Display *x, Window parent, const std::string &title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, parent, &root, &up, &children, &count)) return 0;
    std::vector<Window> all(children, children + count);
    if (children) XFree(children);
    for (Window w : all)
        if (Title(x, w) == title && Viewable(x, w)) return w;
    for (Window w : all)
        if (Window found = FindBelow(x, w, title)) return found;
    return 0;
}

}  // namespace

// If the display cannot be opened, x_ stays null. Connected() then reports false, and every method
// returns 0, empty or false.
XWindows::XWindows(const std::string &display) : display_(display) {
    XSetErrorHandler(IgnoreError);
    x_ = XOpenDisplay(display.c_str());
}

XWindows::~XWindows() {
    if (x_) XCloseDisplay(x_);
}

unsigned long XWindows::Find(const std::string &title) {
    return x_ ? FindBelow(x_, DefaultRootWindow(x_), title) : 0;
}

std::string XWindows::Name(unsigned long window) { return x_ ? Title(x_, window) : ""; }

std::pair<int, int> XWindows::Size(unsigned long window) {
    XWindowAttributes a;
    if (!x_ || !XGetWindowAttributes(x_, window, &a)) return {0, 0};
    return {a.width, a.height};
}

bool XWindows::Resize(unsigned long window, int width, int height) {
    if (!x_ || width <= 0 || height <= 0) return false;
    XResizeWindow(x_, window, unsigned(width), unsigned(height));
    // Waits until the server has handled the resize, so it has been applied by the time this
    // returns. True means only that the request was sent.
    XSync(x_, False);
    return true;
}

// With no connection, Size gives {0, 0}, so XGetImage is never reached. The scan stops at the
// first pixel whose value is nonzero.
bool XWindows::ShowsAnything(unsigned long window) {
    const std::pair<int, int> size = Size(window);
    if (size.first <= 0 || size.second <= 0) return false;
    XImage *image =
        XGetImage(x_, window, 0, 0, unsigned(size.first), unsigned(size.second), AllPlanes, ZPixmap);
    if (!image) return false;
    bool drawn = false;
    for (int y = 0; y < image->height && !drawn; ++y)
        for (int x = 0; x < image->width && !drawn; ++x) drawn = XGetPixel(image, x, y) != 0;
    XDestroyImage(image);
    return drawn;
}

bool XWindows::Type(unsigned long window, const std::string &keys) {
    if (!x_ || !window) return false;
    // No window manager runs on a private display: focus the window
    // directly, then type through XTEST.
    std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", std::to_string(window), "key"};
    std::istringstream names(keys);
    // Each space-separated name becomes its own xdotool argument. For example, "ctrl+F12 Escape"
    // ends the command with: key ctrl+F12 Escape.
    for (std::string key; names >> key;) argv.push_back(key);
    ProcessOptions options;
    options.env = {{"DISPLAY", display_}};
    std::string printed;
    // Succeeds only if xdotool exits with 0 within 30 seconds.
    return RunProgram(argv, &printed, options, Patience::For(30.0)) == 0;
}
