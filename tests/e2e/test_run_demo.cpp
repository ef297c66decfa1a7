// scripts/on-display.sh, the last step of scripts/run-demo.sh: which display
// a program gets, what is set for a virtual one, and Ctrl+C in the terminal
// or a hang-up while the demo runs on the virtual display the script started. The
// processes are told apart by their parent and program, not by display
// numbers, which other tests running meanwhile take over as soon as freed.
#include "demo_process.h"
#include "files.h"
#include "log_lines.h"
#include "process.h"
#include "scratch_dir.h"
#include "shutdown_order.h"
#include "virtual_display.h"
#include "x_windows.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// The script as a terminal starts it: a process group of its own, no
// display unless `display` names one, nothing set for the display before.
bool StartScript(Process &script, const std::vector<std::string> &args, const std::string &log,
                 const std::string &display = "") {
    ProcessOptions options;
    options.ownProcessGroup = true;
    options.output = log;
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "SDL_VIDEODRIVER"};
    if (!display.empty()) options.env.push_back({"DISPLAY", display});
    options.env.push_back({"SDL_AUDIODRIVER", "dummy"});
    options.env.push_back({"LP_NUM_THREADS", "2"});
    std::vector<std::string> argv = {SourcePath("scripts/on-display.sh")};
    argv.insert(argv.end(), args.begin(), args.end());
    return script.Start(argv, options);
}

// The display number the script reports having started, or "".
std::string StartedDisplay(const std::string &log) {
    std::smatch m;
    static const std::regex started("virtual X display (:[0-9]+)");
    return std::regex_search(log, m, started) ? m[1].str() : "";
}

// The command line of a live process, its arguments split.
std::vector<std::string> CommandLine(pid_t pid) {
    const std::string all = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> args;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return args;
}

// The child of `parent` whose program is `program` (compared by file name), or 0.
pid_t ChildRunning(pid_t parent, const std::string &program) {
    auto name = [](const std::string &path) { return path.substr(path.rfind('/') + 1); };
    for (pid_t child : ChildProcesses(parent)) {
        const std::vector<std::string> args = CommandLine(child);
        if (!args.empty() && name(args[0]) == name(program)) return child;
    }
    return 0;
}

bool Alive(pid_t pid) { return pid > 0 && kill(pid, 0) == 0 && !CommandLine(pid).empty(); }

// Ends a server the script left behind, should a check fail: it would
// serve nobody for ever.
struct ServerGuard {
    pid_t pid = 0;
    ~ServerGuard() {
        if (Alive(pid)) kill(pid, SIGTERM);
    }
};

// NAME=value lines, as env prints them (or /proc/PID/environ holds them, NUL
// for newline).
std::map<std::string, std::string> EnvLines(std::string text) {
    for (char &c : text)
        if (c == '\0') c = '\n';
    std::map<std::string, std::string> env;
    for (const std::string &line : SplitLines(text)) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return env;
}

TEST(OnDisplay, UsesTheUsersDisplayAndSetsNothingForIt) {
    VirtualDisplay users;  // stands in for a desktop's display
    std::string why;
    ASSERT_TRUE(users.Start(&why)) << why;
    const ScratchDir dir("on-display");
    Process script;
    ASSERT_TRUE(StartScript(script, {"env"}, dir.File("log"), users.Name())) << script.Error();
    ASSERT_TRUE(script.Wait(Patience::For(30.0), &why)) << why;
    EXPECT_EQ(script.ExitStatus(), 0);
    const std::string log = ReadFile(dir.File("log"));
    const std::map<std::string, std::string> env = EnvLines(log);
    EXPECT_EQ(env.count("DISPLAY") ? env.at("DISPLAY") : "", users.Name()) << log;
    EXPECT_EQ(env.count("LIBGL_ALWAYS_SOFTWARE"), 0u) << "a GPU would go unused\n" << log;
    EXPECT_EQ(env.count("SDL_VIDEODRIVER"), 0u) << log;
    EXPECT_EQ(StartedDisplay(log), "") << log;
}

// Without a display: a virtual one for the program, with what is meant for
// it set. Then what a terminal does on Ctrl+C (SIGINT) and when it is closed
// (SIGHUP): the signal to every process of the foreground group. The demo
// must shut down as on Esc, on a display that is still there, and the
// display must go once the demo has.
class OnDisplayStop : public ::testing::TestWithParam<int> {};

TEST_P(OnDisplayStop, EndsTheDemoNormallyBeforeTheVirtualDisplay) {
    const ScratchDir dir(GetParam() == SIGINT ? "ctrl-c" : "hang-up");
    const std::string logPath = dir.File("log");
    ServerGuard server;
    Process script;
    ASSERT_TRUE(StartScript(script, {DemoProgram()}, logPath)) << script.Error();
    auto cpu = [&] { return script.CpuSeconds(); };
    std::string display, why;
    pid_t demo = 0;
    auto started = [&] {
        display = StartedDisplay(ReadFile(logPath));
        server.pid = ChildRunning(script.Pid(), "Xvfb");
        demo = ChildRunning(script.Pid(), DemoProgram());
        return (!display.empty() && server.pid && demo) || !script.Running();
    };
    ASSERT_TRUE(WaitUntil(started, Patience::For(60.0), cpu, &why)) << why << "\n" << ReadFile(logPath);
    ASSERT_TRUE(script.Running()) << ReadFile(logPath);
    ASSERT_NE(display, "");
    const std::map<std::string, std::string> env =
        EnvLines(ReadFile("/proc/" + std::to_string(demo) + "/environ"));
    EXPECT_EQ(env.count("DISPLAY") ? env.at("DISPLAY") : "", display);
    EXPECT_EQ(env.count("LIBGL_ALWAYS_SOFTWARE") ? env.at("LIBGL_ALWAYS_SOFTWARE") : "", "1");
    EXPECT_EQ(env.count("SDL_VIDEODRIVER") ? env.at("SDL_VIDEODRIVER") : "", "x11");
    {
        XWindows x(display);
        ASSERT_TRUE(x.Connected()) << display;
        unsigned long window = 0;
        auto shown = [&] {
            if (!script.Running()) return true;
            if (!window) window = x.Find(kDemoTitle);
            return window && x.ShowsAnything(window);
        };
        ASSERT_TRUE(WaitUntil(shown, Patience::For(60.0), cpu, &why)) << why << "\n" << ReadFile(logPath);
        ASSERT_TRUE(script.Running()) << ReadFile(logPath);
    }  // our own connection goes before the display does

    script.SignalGroup(GetParam());
    ASSERT_TRUE(script.Wait(Patience::For(60.0), &why)) << why << "\n" << ReadFile(logPath);
    const std::string log = ReadFile(logPath);
    EXPECT_EQ(script.ExitStatus(), 0) << log;
    EXPECT_EQ(log.find("XIO"), std::string::npos) << log;
    EXPECT_EQ(log.find("X connection"), std::string::npos) << log;
    ExpectShutdownInOrder(SplitLines(log), true, true);
    EXPECT_FALSE(Alive(server.pid)) << "the virtual display " << display << " was left running";
}

INSTANTIATE_TEST_SUITE_P(Signals, OnDisplayStop, ::testing::Values(SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGINT ? "CtrlC" : "HangUp");
                         });

}  // namespace
