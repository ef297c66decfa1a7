// A long run of the real program: 60 seconds in sanitizer builds, where any
// report ends the run with an error; a few seconds otherwise.
#include "demo_process.h"
#include "shutdown_order.h"

#include <gtest/gtest.h>


namespace {

TEST(Soak, RunsCleanly) {
    DemoRun run("soak");
    run.SetEnv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
    ASSERT_TRUE(run.Start(60.0)) << run.LogHead();
    for (int s = 0; s < ZEK_SOAK_SECONDS; ++s) {
        run.Sleep(1.0);
        ASSERT_TRUE(run.Running()) << "stopped after " << s << " s\n" << run.LogHead();
    }
    run.Key("Escape");
    ASSERT_TRUE(run.WaitExit(60.0));
    EXPECT_EQ(run.ExitStatus(), 0) << run.LogHead();
    const std::string log = run.Log();
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log.substr(0, 8000);
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log.substr(0, 8000);
    ExpectShutdownInOrder(run.LogLines(), true, true);
}



}  // namespace
