// Runs the real zek-outro for end-to-end tests.
//
// Each DemoRun owns a private Xvfb display (so runs never steal each other's
// keyboard focus and tests can run in parallel) and a scratch folder: the
// working folder holding a copy of the assets, which a test may change
// before starting, and beside it the program's log (and whatever else a test
// keeps next to the run, e.g. Folder() + ".raw"):
//
//     DemoRun run("missing-font");
//     run.Remove("gfx/t_font.png");
//     ASSERT_TRUE(run.Start());
//     run.Sleep(2.0);
//     run.Key("Escape");
//     ASSERT_TRUE(run.WaitExit(20.0));
//     EXPECT_EQ(run.ExitStatus(), 0);
//     run.Log();   // everything the program printed
#ifndef ZEK_TEST_DEMO_PROCESS_H
#define ZEK_TEST_DEMO_PROCESS_H

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

    // Starts the program and waits for its window (false if none appears).
    bool Start(double windowTimeoutSeconds = 30.0);
    void Sleep(double seconds) const;
    // Sends a key (xdotool key names: "Escape", "F12", "ctrl+F12") to the window.
    bool Key(const std::string &keys);
    std::string WindowName();
    std::pair<int, int> WindowSize();
    bool WaitExit(double timeoutSeconds);
    // Start, run for `seconds`, press Esc, wait for the exit: a failure
    // names the step that went wrong, with the log.
    ::testing::AssertionResult RunThenEscape(double seconds);
    bool Running();
    int ExitStatus() const { return exitStatus_; }  // -1 unless exited normally
    bool Crashed() const { return signal_ != 0; }
    std::string Log() const;
    std::string LogPath() const;
    std::string LogHead() const;  // the first 64 KB of the log
    std::vector<std::string> LogLines() const;  // the log split into lines

    // Runs a shell command with this run's DISPLAY; returns its stdout.
    std::string Shell(const std::string &command) const;

private:
    bool StartDisplay();

    ScratchDir scratch_;
    std::string folder_;
    std::string display_;
    std::string window_;
    std::vector<std::pair<std::string, std::string>> env_;
    bool readOnly_ = false;
    std::vector<std::string> wrapper_;
    std::string program_ = ZEK_DEMO_PATH;
    int xvfbPid_ = -1;
    int pid_ = -1;
    int exitStatus_ = -1;
    int signal_ = 0;
};

#endif
