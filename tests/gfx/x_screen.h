// x_screen.h - what the library's window shows, as the X server has it: the
// picture after the swap, which GL can no longer read back. For tests that
// run on a virtual display of their own, where no other window can lie
// over ours and spoil the read.
//
//     InitWindow(320, 240, "shown");
//     XScreen screen;                      // the window of the current GL context
//     ... EndDrawing(); ...
//     const std::vector<Color> shown = screen.Read(320, 240);  // top row first
#ifndef ZEK_TEST_X_SCREEN_H
#define ZEK_TEST_X_SCREEN_H

#include "platform.h"

#include <utility>
#include <vector>

struct _XDisplay;

class XScreen {
public:
    XScreen();  // a connection of its own to DISPLAY
    ~XScreen();
    XScreen(const XScreen &) = delete;
    XScreen &operator=(const XScreen &) = delete;

    bool Ready() const { return x_ && window_; }
    unsigned long Window() const { return window_; }
    // The window's size as the server has it; (0, 0) if unknown.
    std::pair<int, int> Size() const;
    // The window's top-left w x h pixels, opaque, top row first; empty if
    // the server could not give them.
    std::vector<Color> Read(int w, int h) const;

private:
    _XDisplay *x_ = nullptr;
    unsigned long window_ = 0;
};

#endif
