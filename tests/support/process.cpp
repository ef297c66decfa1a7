// See process.h.
#include "process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The program file that execvp would run, looked up here because the child
// of a threaded process may only make async-signal-safe calls before exec.
std::string FindProgram(const std::string &name) {
    if (name.find('/') != std::string::npos) return name;
    const char *path = std::getenv("PATH");
    // If PATH is unset, this fixed list of folders is searched instead.
    std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry in PATH stands for the current folder.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// Inherited entries are dropped when their name is unset or set again in `options.env`. The new
// values are then appended after them.
std::vector<std::string> Environment(const ProcessOptions &options) {
    auto replaced = [&](const std::string &entry) {
        const std::string name = entry.substr(0, entry.find('='));
        for (const std::string &u : options.unsetEnv)
            if (u == name) return true;
        for (const auto &e : options.env)
            if (e.first == name) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (!replaced(*e)) env.push_back(*e);
    // A name set twice takes its last value, as setenv one after the other would.
    for (std::size_t i = 0; i < options.env.size(); ++i) {
        bool later = false;
        for (std::size_t j = i + 1; j < options.env.size(); ++j)
            later = later || options.env[j].first == options.env[i].first;
        // Only the last occurrence of a name is emitted, so {"A","1"},{"A","2"} gives just A=2.
        if (!later) env.push_back(options.env[i].first + "=" + options.env[i].second);
    }
    return env;
}

// The pointers point into `strings`, which must stay alive and unresized while they are in use.
// The trailing null ends the list, as execve requires.
std::vector<char *> Pointers(std::vector<std::string> &strings) {
    std::vector<char *> pointers;
    for (std::string &s : strings) pointers.push_back(&s[0]);
    pointers.push_back(nullptr);
    return pointers;
}

struct Times {
    pid_t parent = 0;
    double seconds = 0.0;  // own time and that of its reaped children
};

bool ReadTimes(const std::string &statPath, Times &times) {
    std::ifstream in(statPath);
    std::string stat;
    if (!std::getline(in, stat)) return false;
    // The command name in parentheses may hold anything: fields follow its last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 1));
    std::vector<std::string> f;
    // Only the first 15 fields after the name are kept. Field k of the stat line is f[k - 3].
    for (std::string s; fields >> s && f.size() < 15;) f.push_back(s);
    if (f.size() < 15) return false;
    // f[0] is field 3 (state): ppid is field 4, utime..cstime fields 14..17.
    times.parent = pid_t(std::atol(f[1].c_str()));
    // The stat times are in clock ticks. They are divided by ticks per second to get seconds.
    const double ticks = double(sysconf(_SC_CLK_TCK));
    double sum = 0.0;
    // These are f[11] through f[14]: the process's user and system time and those of its reaped
    // children. Children still alive are counted by walking the tree.
    for (int i = 11; i <= 14; ++i) sum += std::atof(f[std::size_t(i)].c_str());
    times.seconds = sum / ticks;
    return true;
}

}  // namespace

// For example, For(30) gives {30, 30, 150} and For(10) gives {10, 10, 120}, because the cap is
// five times the time but at least 120 seconds.
Patience Patience::For(double seconds) { return {seconds, seconds, std::max(5.0 * seconds, 120.0)}; }

namespace {

// The children of every thread of `pid`, as the kernel lists them per
// thread; false if it does not list them.
bool ListedChildren(pid_t pid, std::vector<pid_t> &children) {
    const std::string threads = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(threads.c_str());
    // A process with no task folder is taken as having no children, and that still counts as
    // listed.
    if (!dir) return true;  // gone, and its children with it
    bool listed = true;
    while (dirent *entry = readdir(dir)) {
        // Skips "." and "..".
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(threads + "/" + entry->d_name + "/children");
        if (!in) {
            // One thread without a readable children file makes the whole list untrusted, so the
            // caller falls back to scanning /proc.
            listed = false;
            continue;
        }
        for (long child; in >> child;) children.push_back(pid_t(child));
    }
    closedir(dir);
    return listed;
}

}  // namespace

std::vector<pid_t> ChildProcesses(pid_t pid) {
    std::vector<pid_t> children;
    if (ListedChildren(pid, children)) return children;
    // Without the kernel's lists (or with a thread gone meanwhile): every
    // process's parent, read from its stat.
    children.clear();
    if (DIR *proc = opendir("/proc")) {
        while (dirent *entry = readdir(proc)) {
            // Names that are not numbers parse as 0 and are skipped by the test `child > 0`.
            const pid_t child = pid_t(std::atol(entry->d_name));
            Times t;
            if (child > 0 && ReadTimes(std::string("/proc/") + entry->d_name + "/stat", t) && t.parent == pid)
                children.push_back(child);
        }
        closedir(proc);
    }
    return children;
}

double ProcessTreeCpuSeconds(pid_t root) {
    double sum = 0.0;
    // Depth-first walk from the root. Processes that end before their stat is read add nothing,
    // but their time may already be in a parent's child totals.
    std::vector<pid_t> todo = {root};
    while (!todo.empty()) {
        const pid_t pid = todo.back();
        todo.pop_back();
        Times t;
        if (!ReadTimes("/proc/" + std::to_string(pid) + "/stat", t)) continue;
        sum += t.seconds;
        for (pid_t child : ChildProcesses(pid)) todo.push_back(child);
    }
    return sum;
}

bool WaitUntil(const std::function<bool()> &done, const Patience &patience,
               const std::function<double()> &cpuSeconds, std::string *why) {
    const double begin = Now();
    const double cpuBegin = cpuSeconds();
    double cpuLast = cpuBegin, lastChange = begin;
    for (;;) {
        // Success is checked before any limit, so a goal reached on the last poll still counts.
        if (done()) return true;
        const double now = Now(), cpu = cpuSeconds();
        // The idle clock restarts only when the reported processor time actually changes.
        if (cpu != cpuLast) cpuLast = cpu, lastChange = now;
        std::ostringstream reason;
        // The limits are tried in order — processor time, then idleness, then the wall-clock cap —
        // and the first one exceeded names the reason.
        if (cpu - cpuBegin > patience.cpuSeconds)
            reason << "still not there after " << cpu - cpuBegin << " s of processor time";
        else if (now - lastChange > patience.idleSeconds)
            reason << "no processor time used for " << now - lastChange << " s";
        else if (now - begin > patience.capSeconds)
            reason << "still not there after " << now - begin << " s";
        if (!reason.str().empty()) {
            if (why) *why = reason.str();
            return false;
        }
        // The wait polls every 50 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

Process::~Process() {
    if (pid_ > 0 && !ended_) Kill();
}

bool Process::Start(const std::vector<std::string> &argvIn, const ProcessOptions &options) {
    error_.clear();
    if (argvIn.empty()) return error_ = "nothing to run", false;
    // The path search and everything the child needs are done before fork, so the child only makes
    // async-signal-safe calls.
    const std::string program = FindProgram(argvIn[0]);
    if (program.empty()) return error_ = argvIn[0] + " is not in PATH", false;
    std::vector<std::string> argvStrings = argvIn, envStrings = Environment(options);
    std::vector<char *> argv = Pointers(argvStrings), envp = Pointers(envStrings);

    // All descriptors are close-on-exec, so only the dup2 copies (which clear the flag) reach the
    // program. If /dev/null cannot be opened, `in` is -1 and the child keeps our stdin.
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = options.output.empty()
                        ? -1
                        : open(options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!options.output.empty() && out < 0) {
        error_ = "cannot write " + options.output + ": " + std::strerror(errno);
        if (in >= 0) close(in);
        return false;
    }
    // The child reports a failed exec through this pipe, which a
    // successful exec closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return error_ = "pipe failed", false;

    // Kept so Kill knows whether to signal the whole group.
    ownGroup_ = options.ownProcessGroup;
    pid_ = fork();
    if (pid_ == 0) {
        int step = 0;
        if (options.ownProcessGroup && setpgid(0, 0) != 0) step = 1;
        if (!step && in >= 0 && dup2(in, 0) < 0) step = 2;
        if (!step && out >= 0 && (dup2(out, 1) < 0 || dup2(out, 2) < 0)) step = 3;
        // Clearing FD_CLOEXEC lets this descriptor survive exec under its own number.
        if (!step && options.keepFd >= 0 && fcntl(options.keepFd, F_SETFD, 0) != 0) step = 4;
        if (!step && !options.directory.empty() && chdir(options.directory.c_str()) != 0) step = 5;
        // The group is changed before the user, because once the user is dropped the process may
        // no longer change its group.
        if (!step && options.gid >= 0 && setgid(gid_t(options.gid)) != 0) step = 6;
        if (!step && options.uid >= 0 && setuid(uid_t(options.uid)) != 0) step = 7;
        // execve returns only on failure. `step` then records exec as the failed step, with errno
        // still set from it.
        if (!step) execve(program.c_str(), argv.data(), envp.data()), step = 8;
        // The failed step and errno go to the parent through the pipe. The exit codes 127 and 126
        // tell whether that report was written.
        const int failure[2] = {step, errno};
        if (write(report[1], failure, sizeof failure) < 0) _exit(126);
        _exit(127);
    }
    // The write end is closed here so that, once the child execs or exits, read sees end of file
    // and does not block forever.
    close(report[1]);
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    if (pid_ < 0) {
        close(report[0]);
        return error_ = "fork failed", false;
    }
    int failure[2] = {0, 0};
    ssize_t got;
    do got = read(report[0], failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    // Getting any bytes means the child failed before or at exec. Zero bytes means the exec
    // succeeded.
    if (got > 0) {
        static const char *steps[] = {"",      "setpgid", "stdin", "output", "keep fd",
                                      "chdir", "setgid",  "setuid", "exec"};
        // The modulo keeps the index inside `steps`.
        error_ = std::string("cannot run ") + program + ": " + steps[failure[0] % 9] + ": " +
                 std::strerror(failure[1]);
        // The failed child is reaped at once and marked ended, so neither Kill nor the destructor
        // will signal its reused pid.
        waitpid(pid_, nullptr, 0);
        ended_ = true;
        return false;
    }
    return true;
}

bool Process::Running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    // WNOHANG makes this return 0 while the child still runs. A waitpid error is also taken as
    // ended, with no status recorded.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    ended_ = true;
    if (done == pid_ && WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    if (done == pid_ && WIFSIGNALED(status)) termSignal_ = WTERMSIG(status);
    return false;
}

bool Process::Wait(const Patience &patience, std::string *why) {
    if (WaitUntil([this] { return !Running(); }, patience, [this] { return CpuSeconds(); }, why))
        return true;
    // Kill also reaps the child, so a failed Wait leaves no zombie.
    Kill();
    return false;
}

void Process::Signal(int signal) const {
    if (pid_ > 0 && !ended_) kill(pid_, signal);
}

void Process::SignalGroup(int signal) const {
    // A negative pid signals the process group whose id is the child's pid, which exists only if
    // it was started with ownProcessGroup.
    if (pid_ > 0 && !ended_) kill(-pid_, signal);
}

void Process::Kill() {
    if (pid_ <= 0 || ended_) return;
    // With its own group, every process still in that group is killed too. The blocking waitpid
    // then reaps the child.
    kill(ownGroup_ ? -pid_ : pid_, SIGKILL);
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status)) termSignal_ = WTERMSIG(status);
    ended_ = true;
}

// This returns 0 once the child has ended or was never started.
double Process::CpuSeconds() const { return pid_ > 0 && !ended_ ? ProcessTreeCpuSeconds(pid_) : 0.0; }

int RunProgram(const std::vector<std::string> &argv, std::string *output, ProcessOptions options,
               const Patience &patience) {
    // The temporary file has no name, so the child opens it through our descriptor's /proc path
    // and gets an open file of its own.
    std::FILE *capture = output ? std::tmpfile() : nullptr;
    // `options` is a copy, so setting the output here does not touch the caller's value.
    if (capture) options.output = "/proc/self/fd/" + std::to_string(fileno(capture));
    Process process;
    int status = -1;
    std::string why;
    // One reason is kept: Start's error, or Wait's reason prefixed with the program name. On
    // success, the status is the exit status, which stays -1 if a signal ended it.
    if (!process.Start(argv, options)) {
        why = process.Error();
    } else if (!process.Wait(patience, &why)) {
        why = argv[0] + ": " + why;
    } else {
        status = process.ExitStatus();
    }
    if (output) {
        output->clear();
        if (capture) {
            // The child wrote through its own open file, so the rewind is needed to read our
            // stream from the start.
            std::rewind(capture);
            char block[4096];
            for (std::size_t n; (n = std::fread(block, 1, sizeof block, capture)) > 0;)
                output->append(block, n);
            std::fclose(capture);
        }
        // The failure reason goes after the program's own output, so a test that prints `output`
        // shows both.
        if (!why.empty()) *output += "\n" + why + "\n";
    }
    return status;
}
