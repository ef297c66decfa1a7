// x_windows.h - the windows of an X display as a test sees them: found by
// title once mapped, their name and size, whether anything has been drawn in
// them yet; and keys typed into them as a user would.
//
//     XWindows x(display.Name());
//     const unsigned long w = x.Find("- ZEK 2024 OUTRO -");
//     if (w && x.ShowsAnything(w)) x.Type(w, "Escape");
#ifndef ZEK_TEST_X_WINDOWS_H
#define ZEK_TEST_X_WINDOWS_H

#include <string>
#include <utility>

struct _XDisplay;

class XWindows {
public:
    explicit XWindows(const std::string &display);
    ~XWindows();
    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    bool Connected() const { return x_ != nullptr; }
    // A viewable window titled exactly `title`, or 0.
    unsigned long Find(const std::string &title);
    std::string Name(unsigned long window);
    std::pair<int, int> Size(unsigned long window);
    // Resizes the window from outside, as a window manager or
    // `xdotool windowsize` would (the program sees it as an event).
    bool Resize(unsigned long window, int width, int height);
    // Whether any pixel of the window is other than black.
    bool ShowsAnything(unsigned long window);
    // Focuses the window and types `keys` (xdotool key names, space
    // separated: "Escape", "F12", "ctrl+F12") through XTEST.
    bool Type(unsigned long window, const std::string &keys);

private:
    std::string display_;
    _XDisplay *x_ = nullptr;
};

#endif
