// Every way of asking the demo to stop from outside, while it records a
// GIF: Ctrl+C (SIGINT), SIGTERM and a hang-up (SIGHUP, the terminal closed).
// Each must end the run as Esc does: the normal shut-down in order, exit
// status 0, and the recording finished as a whole GIF, not cut off.
#include "demo_process.h"
#include "files.h"
#include "log_lines.h"
#include "shutdown_order.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

namespace {

struct GifCheck {
    bool whole = false;  // decodes to the end, trailer included
    int frames = 0;
    std::string error;
};

GifCheck CheckGif(const std::string &path) {
    GifCheck check;
    const std::string bytes = ReadFile(path);
    if (bytes.empty() || bytes.back() != ';') {  // the GIF trailer, 0x3B
        check.error = "no trailer (" + std::to_string(bytes.size()) + " bytes)";
        return check;
    }
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        check.error = GifErrorString(error);
        return check;
    }
    check.whole = DGifSlurp(gif) == GIF_OK;
    if (!check.whole) check.error = GifErrorString(gif->Error);
    check.frames = gif->ImageCount;
    DGifCloseFile(gif, &error);
    return check;
}

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, WhileRecordingShutsDownNormallyWithTheGifWhole) {
    DemoRun run(std::string("stop-") + sigabbrev_np(GetParam()));
    ASSERT_TRUE(run.Start()) << run.LogHead();
    ASSERT_TRUE(run.Key("ctrl+F12"));
    auto recording = [&] { return !Grep(run.LogLines(), "Started GIF recording").empty(); };
    ASSERT_TRUE(run.WaitUntil(recording, 30.0)) << run.Why() << "\n" << run.LogHead();
    run.Sleep(1.0);
    run.Signal(GetParam());
    ASSERT_TRUE(run.WaitExit(60.0)) << run.Why() << "\n" << run.LogHead();
    EXPECT_FALSE(run.Crashed()) << run.LogHead();
    EXPECT_EQ(run.ExitStatus(), 0) << run.LogHead();
    const std::vector<std::string> lines = run.LogLines();
    ExpectShutdownInOrder(lines, true, true);
    EXPECT_EQ(Grep(lines, "Stopped GIF recording: screenrec000.gif").size(), 1u) << run.LogHead();

    const GifCheck gif = CheckGif(run.Path("screenrec000.gif"));
    EXPECT_TRUE(gif.whole) << gif.error;
    EXPECT_GE(gif.frames, 2);  // a second of recording at up to 25 frames a second
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
