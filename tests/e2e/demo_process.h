// Runs the real zek-outro for end-to-end tests.
//
// Each DemoRun owns a private virtual display (so runs never steal each
// other's keyboard focus and tests can run in parallel) and a scratch
// folder: the working folder holding a copy of the assets, which a test may
// change before starting, and beside it the program's log (and whatever else
// a test keeps next to the run, e.g. Folder() + ".raw"):
//
//     DemoRun run("missing-font");
//     run.Remove("gfx/t_font.png");
//     ASSERT_TRUE(run.Start()) << run.Why();
//     run.Sleep(2.0);
//     run.Key("Escape");
//     ASSERT_TRUE(run.WaitExit(20.0)) << run.Why();
//     EXPECT_EQ(run.ExitStatus(), 0);
//     run.Log();   // everything the program printed
//
// Waits are measured in the processor time of the program and its display,
// not by the clock (see Patience in process.h): "within 30 s" is 30 s of
// their processor time, or 30 s without any, so a busy machine only makes
// the test slower, while a hang still ends it.
#ifndef ZEK_TEST_DEMO_PROCESS_H
#define ZEK_TEST_DEMO_PROCESS_H

#include "process.h"
#include "scratch_dir.h"
#include "virtual_display.h"
#include "x_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The built program under test.
std::string DemoProgram();
// The demo's window title.
extern const char *const kDemoTitle;

class DemoRun {
public:
    explicit DemoRun(const std::string &name);
    ~DemoRun();
    DemoRun(const DemoRun &) = delete;
    DemoRun &operator=(const DemoRun &) = delete;

    const std::string &Folder() const { return folder_; }
    std::string Path(const std::string &relative) const { return folder_ + "/" + relative; }
    void Remove(const std::string &relative);
    void Write(const std::string &relative, const std::string &bytes);
    void SetEnv(const std::string &name, const std::string &value);
    // Makes the working folder unwritable for the program (as root, by
    // running it as the unprivileged user "nobody").
    void MakeFolderReadOnly();
    // Runs the program under another one, e.g. {"valgrind", "--log-file=x"}.
    void SetWrapper(const std::vector<std::string> &command) { wrapper_ = command; }

    // Starts the program and waits until its window is mapped and shows its
    // first frame; false if it ends first or the wait runs out.
    bool Start(double windowTimeoutSeconds = 30.0);
    void Sleep(double seconds) const;
    // Sends a key (xdotool key names: "Escape", "F12", "ctrl+F12") to the window.
    bool Key(const std::string &keys);
    std::string WindowName();
    std::pair<int, int> WindowSize();
    // Resizes the window from outside (as a window manager would).
    bool ResizeWindow(int width, int height);
    // Until the program ends; false (and it is killed) if the wait runs out.
    bool WaitExit(double timeoutSeconds);
    // Until `done` holds while the program runs on; false if it ends first
    // or the wait runs out.
    bool WaitUntil(const std::function<bool()> &done, double timeoutSeconds);
    // Start, run for `seconds`, press Esc, wait for the exit: a failure
    // names the step that went wrong, with the log.
    ::testing::AssertionResult RunThenEscape(double seconds);
    bool Running();
    // Sends `signal` to the program alone, as `kill` would.
    void Signal(int signal) const { demo_.Signal(signal); }
    int ExitStatus() const { return demo_.ExitStatus(); }  // -1 unless exited normally
    bool Crashed() const { return demo_.TermSignal() != 0; }
    // Why the last Start or wait failed ("" if none did).
    const std::string &Why() const { return why_; }
    std::string Log() const;
    std::string LogPath() const;
    std::string LogHead() const;  // the first 64 KB of the log
    std::vector<std::string> LogLines() const;  // the log split into lines

private:
    bool Fail(const std::string &why);
    double CpuSeconds() const;

    std::string name_;
    ScratchDir scratch_;
    std::string folder_;
    std::vector<std::pair<std::string, std::string>> env_;
    bool readOnly_ = false;
    std::vector<std::string> wrapper_;
    std::string program_;
    std::string why_;
    // Destroyed in reverse: the program ends before the display it draws on.
    VirtualDisplay display_;
    std::unique_ptr<XWindows> windows_;
    unsigned long window_ = 0;
    Process demo_;
};

#endif
