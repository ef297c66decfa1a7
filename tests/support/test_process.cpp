// The test programs' process runner: arguments and folders reach a program
// whole, whatever characters they hold, and a wait is measured in processor
// time: a program that is slow only for want of a core is waited for, one
// that is stuck, blocked or busy, is not.
#include "files.h"
#include "process.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

TEST(Process, ArgumentsArriveWholeWithSpacesAndQuotes) {
    std::string out;
    ASSERT_EQ(RunProgram({"printf", "[%s]", "a b", "c'd", "e\"f", "$HOME", "*"}, &out), 0) << out;
    EXPECT_EQ(out, "[a b][c'd][e\"f][$HOME][*]");
}

TEST(Process, RunsInAFolderWithSpacesAndQuotesWithTheEnvironmentAsked) {
    const ScratchDir dir("process");
    const std::string folder = dir.File("a b'c");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ProcessOptions options;
    options.directory = folder;
    options.env = {{"ZEK_PROCESS_SET", "first"}, {"ZEK_PROCESS_SET", "x y'z"}};
    options.unsetEnv = {"HOME"};
    std::string where, env;
    ASSERT_EQ(RunProgram({"pwd"}, &where, options), 0) << where;
    EXPECT_EQ(where, folder + "\n");
    ASSERT_EQ(RunProgram({"env"}, &env, options), 0) << env;
    env = "\n" + env;  // every line starts after a newline
    EXPECT_NE(env.find("\nZEK_PROCESS_SET=x y'z\n"), std::string::npos) << env;
    EXPECT_EQ(env.find("\nZEK_PROCESS_SET=first\n"), std::string::npos) << "set twice\n" << env;
    EXPECT_EQ(env.find("\nHOME="), std::string::npos) << env;
    EXPECT_NE(env.find("\nPATH="), std::string::npos) << "the rest is inherited\n" << env;
}

TEST(Process, StartFailsWithAReasonForAMissingProgram) {
    Process p;
    EXPECT_FALSE(p.Start({"/nonexistent/zek-no-such-program"}));
    EXPECT_NE(p.Error().find("No such file"), std::string::npos) << p.Error();
    EXPECT_FALSE(p.Start({"zek-no-such-program-in-path"}));
    EXPECT_NE(p.Error().find("not in PATH"), std::string::npos) << p.Error();
}

// dd copying zeros to nowhere: about half a second of processor time that
// a thread here hands out in slices of a tenth, as a machine short of cores
// would: several seconds by the clock.
TEST(Process, WaitsForAStarvedProgramByItsProcessorTime) {
    Process dd;
    ProcessOptions quiet;
    quiet.output = "/dev/null";
    ASSERT_TRUE(dd.Start({"dd", "if=/dev/zero", "of=/dev/null", "bs=1M", "count=20000"}, quiet)) << dd.Error();
    std::atomic<bool> done{false};
    std::thread starve([&] {
        while (!done) {
            dd.Signal(SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(90));
            dd.Signal(SIGCONT);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const Patience patience{2.0, 3.0, 120.0};
    const double begin = Seconds();
    std::string why;
    const bool ended = dd.Wait(patience, &why);
    const double took = Seconds() - begin;
    done = true;
    starve.join();
    EXPECT_TRUE(ended) << why << " after " << took << " s";
    EXPECT_EQ(dd.ExitStatus(), 0);
    // Only meaningful if the clock alone would have given up.
    EXPECT_GT(took, patience.cpuSeconds);
}

// `timeout` runs dd as a child of its own and only waits for it: the work
// its child does is what a wait must see.
TEST(Process, CountsTheProcessorTimeOfItsDescendants) {
    Process p;
    ProcessOptions quiet;
    quiet.output = "/dev/null";
    ASSERT_TRUE(p.Start({"timeout", "600", "dd", "if=/dev/zero", "of=/dev/null", "bs=1M"}, quiet)) << p.Error();
    const double begin = Seconds();
    double used = 0.0;
    while ((used = p.CpuSeconds()) < 0.3 && Seconds() - begin < 30.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(used, 0.3);
    p.Signal(SIGTERM);  // which timeout passes on to dd
    EXPECT_TRUE(p.Wait(Patience::For(30.0)));
}

struct Hang {
    const char *name;
    std::vector<std::string> argv;
    Patience patience;
    const char *reason;  // the limit that must end the wait
};

void PrintTo(const Hang &hang, std::ostream *os) { *os << hang.name; }

class ProcessHang : public testing::TestWithParam<Hang> {};

// A blocked program ends the wait once idle for long, a busy one once it
// has used its processor time, both long before the cap.
TEST_P(ProcessHang, EndsTheWaitByTheRightLimit) {
    const Hang &hang = GetParam();
    Process p;
    ASSERT_TRUE(p.Start(hang.argv)) << p.Error();
    std::string why;
    const double begin = Seconds();
    EXPECT_FALSE(p.Wait(hang.patience, &why));
    EXPECT_LT(Seconds() - begin, hang.patience.capSeconds);
    EXPECT_NE(why.find(hang.reason), std::string::npos) << why;
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.TermSignal(), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessHang,
    testing::Values(Hang{"blocked", {"sleep", "600"}, {600.0, 0.5, 60.0}, "no processor time"},
                    Hang{"busy", {"dd", "if=/dev/zero", "of=/dev/null", "bs=1M"}, {0.5, 60.0, 60.0},
                         "s of processor time"}),
    [](const testing::TestParamInfo<Hang> &info) { return std::string(info.param.name); });

}  // namespace
