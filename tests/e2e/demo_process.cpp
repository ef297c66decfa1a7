// See demo_process.h.
#include "demo_process.h"

#include "demo_path.h"
#include "files.h"
#include "log_lines.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

// Sets up and drives one run of the demo program for end-to-end tests. The constructor makes a
// scratch work folder holding copies of gfx and sfx and seeds the environment; Remove, Write,
// SetEnv, MakeFolderReadOnly and SetWrapper then change the run before Start. Start brings up the
// virtual display, launches the program (through the wrapper, if one is set) and waits for its
// window. Every wait goes through ::WaitUntil, measured by the combined processor time of the
// program and its display. Start and the waits store why they failed in why_ through Fail, which
// Why and RunThenEscape report.
std::string DemoProgram() { return ZEK_DEMO_PATH; }

const char *const kDemoTitle = "- ZEK 2024 OUTRO -";

DemoRun::DemoRun(const std::string &name) : name_(name), scratch_("e2e-" + name), program_(DemoProgram()) {
    folder_ = scratch_.File("work");
    std::error_code error;
    // create_directory returns false when the folder already exists, so a leftover work folder
    // also counts as a failure here. Any failure is only printed; the object is still built.
    if (scratch_.Path().empty() || !fs::create_directory(folder_, error) ||
        !CopyTree(SourcePath("gfx"), Path("gfx")) || !CopyTree(SourcePath("sfx"), Path("sfx")))
        std::fprintf(stderr, "could not set up %s\n", folder_.c_str());
    // SetEnv changes these defaults by name instead of adding a second entry, and Start passes
    // them after DISPLAY and LIBGL_ALWAYS_SOFTWARE.
    env_.push_back({"SDL_AUDIODRIVER", "dummy"});
    // Many runs share the machine's cores: keep Mesa's rasteriser threads few.
    env_.push_back({"LP_NUM_THREADS", "2"});
}

DemoRun::~DemoRun() = default;

void DemoRun::Remove(const std::string &relative) { std::remove(Path(relative).c_str()); }

void DemoRun::Write(const std::string &relative, const std::string &bytes) {
    std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The first entry with the same name takes the new value. For example, SetEnv("LP_NUM_THREADS",
// "8") replaces the "2" set in the constructor, while a new name is appended.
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
    // Only as root does Start switch the program to uid and gid 65534. That user needs the scratch
    // folder to be searchable by others (mode 0755) and its own copy of the program.
    if (geteuid() == 0) {
        // "nobody" may not be able to reach the build tree (a home folder,
        // say): it gets a copy of the program in the scratch folder, which
        // lies in the temporary folder and is opened to everyone.
        program_ = scratch_.File("zek-outro");
        std::error_code error;
        fs::permissions(scratch_.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec, error);
        if (error || !CopyTree(DemoProgram(), program_))
            std::fprintf(stderr, "could not copy the program to %s\n", program_.c_str());
    }
    // This runs in every case. When not root, the program runs as the current user, so the
    // folder's permissions alone keep it from writing.
    if (!MakeReadOnlyForAll(folder_)) std::fprintf(stderr, "could not make %s read-only\n", folder_.c_str());
}

// This returns false so that callers can end with `return Fail(...)`.
bool DemoRun::Fail(const std::string &why) {
    why_ = why;
    std::fprintf(stderr, "[%s] %s\n", name_.c_str(), why.c_str());
    return false;
}

double DemoRun::CpuSeconds() const { return demo_.CpuSeconds() + display_.CpuSeconds(); }

bool DemoRun::Start(double windowTimeoutSeconds) {
    why_.clear();
    std::string why;
    if (!display_.Start(&why)) return Fail(why);
    windows_.reset(new XWindows(display_.Name()));
    if (!windows_->Connected()) return Fail("cannot connect to the display " + display_.Name());

    ProcessOptions options;
    options.directory = folder_;
    // The log lives beside the folder, so a read-only folder can still be logged.
    options.output = LogPath();
    options.env = {{"DISPLAY", display_.Name()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}};
    options.env.insert(options.env.end(), env_.begin(), env_.end());
    options.unsetEnv = {"WAYLAND_DISPLAY"};
    if (readOnly_ && geteuid() == 0) options.uid = options.gid = 65534;
    std::vector<std::string> argv = wrapper_;
    argv.push_back(program_);
    if (!demo_.Start(argv, options)) return Fail(demo_.Error());

    // Ready once the window is mapped (keys can reach it) and shows its
    // first frame: start-up is over and the loop runs.
    auto shown = [this] {
        // A program that has ended also ends the wait. The check at 676 then tells that case apart
        // from a shown window.
        if (!demo_.Running()) return true;
        if (!window_) window_ = windows_->Find(kDemoTitle);
        return window_ && windows_->ShowsAnything(window_);
    };
    // The message depends on whether the window was ever found. A found window that never drew
    // anything is "stayed black"; otherwise it is "no window".
    if (!::WaitUntil(shown, Patience::For(windowTimeoutSeconds), [this] { return CpuSeconds(); }, &why))
        return Fail(std::string(window_ ? "the window stayed black: " : "no window: ") + why);
    if (!demo_.Running())
        return Fail("the program ended before its window showed (exit status " +
                    std::to_string(demo_.ExitStatus()) + ", signal " +
                    std::to_string(demo_.TermSignal()) + ")");
    return true;
}

void DemoRun::Sleep(double seconds) const {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool DemoRun::Key(const std::string &keys) { return windows_ && windows_->Type(window_, keys); }

std::string DemoRun::WindowName() { return windows_ ? windows_->Name(window_) : ""; }

std::pair<int, int> DemoRun::WindowSize() { return windows_ ? windows_->Size(window_) : std::make_pair(0, 0); }

bool DemoRun::ResizeWindow(int width, int height) {
    return windows_ && windows_->Resize(window_, width, height);
}

bool DemoRun::Running() { return demo_.Running(); }

bool DemoRun::WaitExit(double timeoutSeconds) {
    std::string why;
    if (::WaitUntil([this] { return !demo_.Running(); }, Patience::For(timeoutSeconds),
                    [this] { return CpuSeconds(); }, &why))
        return true;
    // On a timeout the program is killed, so it cannot outlive the run.
    demo_.Kill();
    return Fail("no exit: " + why);
}

bool DemoRun::WaitUntil(const std::function<bool()> &done, double timeoutSeconds) {
    std::string why;
    bool ended = false;
    // When the program has ended, the short-circuit skips done(). `ended` records which condition
    // stopped the wait.
    auto over = [&] { return (ended = !demo_.Running()) || done(); };
    if (!::WaitUntil(over, Patience::For(timeoutSeconds), [this] { return CpuSeconds(); }, &why))
        return Fail("waited in vain: " + why);
    // After an exit, this succeeds only if done() holds now. That counts a condition met just
    // before the program ended.
    return !ended || done() || Fail("the program ended while waited for");
}

::testing::AssertionResult DemoRun::RunThenEscape(double seconds) {
    if (!Start()) return ::testing::AssertionFailure() << "no window: " << why_ << "\n" << LogHead();
    Sleep(seconds);
    if (!Running()) return ::testing::AssertionFailure() << "stopped before Esc\n" << LogHead();
    if (!Key("Escape")) return ::testing::AssertionFailure() << "could not type Esc\n" << LogHead();
    if (!WaitExit(30.0)) return ::testing::AssertionFailure() << why_ << "\n" << LogHead();
    if (Crashed()) return ::testing::AssertionFailure() << "crashed\n" << LogHead();
    return ::testing::AssertionSuccess();
}

std::string DemoRun::LogPath() const { return folder_ + ".log"; }

std::string DemoRun::Log() const { return ReadFile(LogPath()); }

std::string DemoRun::LogHead() const {
    // Start-up logs a few dozen lines; a broken font sheet then logs
    // millions, so never read the whole file while waiting.
    std::ifstream in(LogPath(), std::ios::binary);
    // At most 64 KB are read. gcount trims the buffer for a shorter file, and a missing log gives
    // an empty string.
    std::string head(64 * 1024, '\0');
    in.read(&head[0], std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    return head;
}

std::vector<std::string> DemoRun::LogLines() const { return SplitLines(Log()); }
