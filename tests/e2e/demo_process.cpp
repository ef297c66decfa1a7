// See demo_process.h.
#include "demo_process.h"

#include "files.h"
#include "log_lines.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DemoRun::DemoRun(const std::string &name) : scratch_("e2e-" + name) {
    folder_ = scratch_.File("work");
    const std::string setup = "mkdir '" + folder_ + "' && cp -r '" ZEK_SOURCE_DIR "/gfx' '" ZEK_SOURCE_DIR
                              "/sfx' '" + folder_ + "/'";
    if (scratch_.Path().empty() || std::system(setup.c_str()) != 0)
        std::fprintf(stderr, "could not set up %s\n", folder_.c_str());
    env_.push_back({"SDL_AUDIODRIVER", "dummy"});
    // Many runs share the machine's cores: keep Mesa's rasteriser threads few.
    env_.push_back({"LP_NUM_THREADS", "2"});
}

DemoRun::~DemoRun() {
    if (pid_ > 0 && exitStatus_ < 0 && signal_ == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (xvfbPid_ > 0) {
        kill(xvfbPid_, SIGTERM);
        waitpid(xvfbPid_, nullptr, 0);
    }
}

void DemoRun::Remove(const std::string &relative) { std::remove(Path(relative).c_str()); }

void DemoRun::Write(const std::string &relative, const std::string &bytes) {
    std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
    out << bytes;
}

void DemoRun::SetEnv(const std::string &name, const std::string &value) {
    for (auto &e : env_)
        if (e.first == name) {
            e.second = value;
            return;
        }
    env_.push_back({name, value});
}

void DemoRun::MakeFolderReadOnly() {
    readOnly_ = true;
    if (geteuid() == 0) {
        // "nobody" may not be able to reach the build tree (a home folder,
        // say): it gets a copy of the program in the scratch folder, which
        // lies in the temporary folder and is opened to everyone.
        program_ = scratch_.File("zek-outro");
        const std::string cmd = "chmod 755 '" + scratch_.Path() + "' && cp '" ZEK_DEMO_PATH "' '" +
                                program_ + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not copy the program\n");
    }
    const std::string cmd = "chmod -R a+rX,a-w '" + folder_ + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "chmod failed\n");
}

bool DemoRun::StartDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    xvfbPid_ = fork();
    if (xvfbPid_ == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        // -ac: a program dropped to another user may still connect.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-ac", (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {0};
    ssize_t got = 0;
    for (ssize_t n; got < 31 && (n = read(fds[0], buffer + got, 31 - got)) > 0;) {
        got += n;
        if (std::memchr(buffer, '\n', got)) break;
    }
    close(fds[0]);
    if (got <= 0) return false;
    display_ = ":" + Trim(buffer);
    return true;
}

bool DemoRun::Start(double windowTimeoutSeconds) {
    if (!StartDisplay()) return false;
    // The log lives beside the folder, so a read-only folder can still be logged.
    const std::string logPath = LogPath();
    pid_ = fork();
    if (pid_ == 0) {
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 1);
        dup2(log, 2);
        if (readOnly_ && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
        if (chdir(folder_.c_str()) != 0) _exit(126);
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        for (const auto &e : env_) setenv(e.first.c_str(), e.second.c_str(), 1);
        std::vector<char *> argv;
        for (const std::string &w : wrapper_) argv.push_back(const_cast<char *>(w.c_str()));
        argv.push_back(const_cast<char *>(program_.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // Ready once the window is mapped (keys can reach it) and start-up has
    // made its last load, the render texture: the loop starts right after.
    const double deadline = Now() + windowTimeoutSeconds;
    while (Now() < deadline) {
        if (window_.empty())
            window_ = Trim(Shell("xdotool search --onlyvisible --name '^- ZEK 2024 OUTRO -$' "
                                 "2>/dev/null | head -n 1"));
        if (!window_.empty() && LogHead().find("Render texture created") != std::string::npos) {
            Sleep(0.3);
            return true;
        }
        if (!Running()) return false;
        Sleep(0.1);
    }
    return false;
}

void DemoRun::Sleep(double seconds) const {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool DemoRun::Key(const std::string &keys) {
    if (window_.empty()) return false;
    // No window manager runs on the private display: focus the window
    // directly, then type through XTEST as a user would.
    const std::string out = Shell("xdotool windowfocus --sync " + window_ + " key " + keys +
                                  " >/dev/null 2>&1; echo $?");
    return Trim(out) == "0";
}

std::string DemoRun::WindowName() { return Trim(Shell("xdotool getwindowname " + window_)); }

std::pair<int, int> DemoRun::WindowSize() {
    const std::string geometry = Shell("xdotool getwindowgeometry --shell " + window_);
    int w = 0, h = 0;
    const std::size_t wAt = geometry.find("WIDTH="), hAt = geometry.find("HEIGHT=");
    if (wAt != std::string::npos) w = std::atoi(geometry.c_str() + wAt + 6);
    if (hAt != std::string::npos) h = std::atoi(geometry.c_str() + hAt + 7);
    return {w, h};
}

bool DemoRun::Running() {
    if (pid_ <= 0 || exitStatus_ >= 0 || signal_ != 0) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
    return false;
}

bool DemoRun::WaitExit(double timeoutSeconds) {
    const double deadline = Now() + timeoutSeconds;
    while (Running()) {
        if (Now() > deadline) {
            kill(pid_, SIGKILL);
            Running();
            return false;
        }
        Sleep(0.05);
    }
    return true;
}

::testing::AssertionResult DemoRun::RunThenEscape(double seconds) {
    if (!Start()) return ::testing::AssertionFailure() << "no window\n" << LogHead();
    Sleep(seconds);
    if (!Running())
        return ::testing::AssertionFailure() << "stopped before Esc\n" << LogHead();
    Key("Escape");
    if (!WaitExit(30.0)) return ::testing::AssertionFailure() << "no exit after Esc";
    if (Crashed()) return ::testing::AssertionFailure() << "crashed\n" << LogHead();
    return ::testing::AssertionSuccess();
}

std::string DemoRun::LogPath() const { return folder_ + ".log"; }

std::string DemoRun::Log() const { return ReadFile(LogPath()); }

std::string DemoRun::LogHead() const {
    // Start-up logs a few dozen lines; a broken font sheet then logs
    // millions, so never read the whole file while waiting.
    std::ifstream in(LogPath(), std::ios::binary);
    std::string head(64 * 1024, '\0');
    in.read(&head[0], std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    return head;
}

std::vector<std::string> DemoRun::LogLines() const { return SplitLines(Log()); }

std::string DemoRun::Shell(const std::string &command) const {
    const std::string full = "DISPLAY=" + display_ + " " + command;
    std::string out;
    if (FILE *p = popen(full.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        pclose(p);
    }
    return out;
}
