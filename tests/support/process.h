// process.h - programs that tests run: started from an argument vector (no
// shell between us and them, so any character in a path survives), and
// waited for by their progress rather than by the clock.
//
//     Process tool;
//     ASSERT_TRUE(tool.Start({FONT_GEN, dir.File("t_font.png")})) << tool.Error();
//     ASSERT_TRUE(tool.Wait(Patience::For(30.0)));
//     EXPECT_EQ(tool.ExitStatus(), 0);
//
//     std::string out;
//     EXPECT_EQ(RunProgram({"glslangValidator", "-S", "frag", path}, &out), 0) << out;
#ifndef ZEK_TEST_PROCESS_H
#define ZEK_TEST_PROCESS_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// How long a wait may go on. On a busy machine a program gets a fraction of
// a core and the clock says nothing about a hang; so a wait ends in failure
// when the watched processes have used `cpuSeconds` of processor time
// without getting there (busy and stuck), or none at all for `idleSeconds`
// (blocked), or in any case after `capSeconds`.
struct Patience {
    double cpuSeconds;
    double idleSeconds;
    double capSeconds;
    // What a plain "within `seconds`" becomes: that much processor time,
    // that long idle, and a cap well beyond it.
    static Patience For(double seconds);
};

struct ProcessOptions {
    std::string directory;  // working folder; empty keeps ours
    std::vector<std::pair<std::string, std::string>> env;  // set over what we have; the last of a name wins
    std::vector<std::string> unsetEnv;                      // removed
    std::string output;  // file for its stdout and stderr (truncated); empty keeps ours
    bool ownProcessGroup = false;  // a group of its own, as a terminal's job gets
    int keepFd = -1;  // a descriptor of ours it inherits under the same number
    int uid = -1;     // the user and group it runs as (when we may change them)
    int gid = -1;
};

class Process {
public:
    Process() = default;
    ~Process();  // kills and reaps a child still running (see Kill)
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    // argv[0] is searched for in PATH unless it holds a '/'.
    bool Start(const std::vector<std::string> &argv, const ProcessOptions &options = {});
    const std::string &Error() const { return error_; }  // why Start failed
    pid_t Pid() const { return pid_; }

    bool Running();  // reaps it once it has ended
    // Until it ends; false (and it is killed) when the patience runs out.
    bool Wait(const Patience &patience, std::string *why = nullptr);
    void Signal(int signal) const;        // to the process
    void SignalGroup(int signal) const;   // to its process group (ownProcessGroup)
    void Kill();  // SIGKILL (to its whole group if it has its own), then reaped
    int ExitStatus() const { return exitStatus_; }  // -1 unless it exited
    int TermSignal() const { return termSignal_; }  // 0 unless a signal ended it
    // Processor time used so far by it and its descendants, in seconds.
    double CpuSeconds() const;

private:
    pid_t pid_ = -1;
    bool ownGroup_ = false;
    bool ended_ = false;
    int exitStatus_ = -1;
    int termSignal_ = 0;
    std::string error_;
};

// Processor time of a process and all its descendants, live or reaped.
double ProcessTreeCpuSeconds(pid_t pid);
// The live processes whose parent is `pid`.
std::vector<pid_t> ChildProcesses(pid_t pid);

// Polls `done` until it holds; false when the patience runs out first, the
// processor time being what `cpuSeconds` reports. `why` says which limit.
bool WaitUntil(const std::function<bool()> &done, const Patience &patience,
               const std::function<double()> &cpuSeconds, std::string *why = nullptr);

// Runs a program to its end and returns its exit status (-1 if it could not
// run, was killed, or ran out of patience); `output` gets its stdout and
// stderr.
int RunProgram(const std::vector<std::string> &argv, std::string *output = nullptr,
               ProcessOptions options = {}, const Patience &patience = Patience::For(60.0));

#endif
