// virtual_display.h - a private X display (Xvfb) for one run of a test.
//
// The server picks a free display number itself and reports it once it
// accepts clients (-displayfd), so displays started at the same time never
// collide and nothing polls for readiness. Its root is black (-br), so a
// window shows something only once a program has drawn into it. Any user
// may connect (-ac): a test may run the program as another one. It never
// resets (-noreset), so a test that opens one window after another never
// meets a server busy starting over after the last client left.
#ifndef ZEK_TEST_VIRTUAL_DISPLAY_H
#define ZEK_TEST_VIRTUAL_DISPLAY_H

#include "process.h"

#include <string>

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // False (with the reason in `why`) if no server came up.
    bool Start(std::string *why = nullptr);
    const std::string &Name() const { return name_; }  // e.g. ":93"; empty until started
    double CpuSeconds() const { return server_.CpuSeconds(); }
    void Stop();

private:
    Process server_;
    std::string name_;
};

#endif
