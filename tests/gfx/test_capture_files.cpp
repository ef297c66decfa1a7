// Capture files in a folder that others can write to: a write that fails
// part-way (the file-size limit, with SIGXFSZ ignored, so the write itself
// fails with EFBIG) costs a WARNING and leaves no file behind; the bytes go
// through the descriptor that created the file, so a name swapped for a link
// right after creation never sends them elsewhere; and after a failed write
// only our own file is removed, never one put in its place. The swaps happen
// at fixed moments through the library's PlatformOnCaptureFile hook.
#include "files.h"
#include "gfx_test_support.h"
#include "log_capture.h"
#include "png_io.h"
#include "scratch_dir.h"

#include <SDL.h>
#include <gif_lib.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// What the next capture file event does; empty outside the tests that arm it.
std::function<void(const std::string &, int)> onCaptureFile;

}  // namespace

extern "C" void PlatformOnCaptureFile(const char *fileName, int moment) {
    if (onCaptureFile) onCaptureFile(fileName, moment);
}

namespace {

constexpr Color kGreen{0, 255, 0, 255};
// Far below a frame of noise as PNG or GIF, and below the two black frames
// of a GIF with its palette; far above the few log lines written meanwhile.
constexpr rlim_t kFileSizeLimit = 1000;

// While alive, no file of this process may grow past `bytes`: a write
// beyond fails with EFBIG (SIGXFSZ, which would end the process, is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

bool IsLink(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void WriteText(const std::string &path, const char *text) {
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text, f);
    std::fclose(f);
}

// One capture: an F12 screenshot, or a Ctrl+F12 recording of a few frames.
struct CaptureKind {
    const char *name;
    bool gif;
    const char *file;  // what the capture creates
};

const CaptureKind kScreenshot{"screenshot", false, "screenshot000.png"};
const CaptureKind kRecording{"recording", true, "screenrec000.gif"};

class CaptureFiles : public SharedWindow {
protected:
    void SetUp() override {
        SharedWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir_.reset(new ScratchDir("capture_files"));
        dir_->ChangeInto();
        // Noise does not compress: a frame of it is far beyond the limit.
        unsigned state = 12345;
        noise_ = MakeTexture(kWindowWidth, kWindowHeight, [&state](int, int) {
            state = state * 1103515245u + 12345u;
            return Rgba(state >> 24, (state >> 16) & 255, (state >> 8) & 255, 255);
        });
        ASSERT_NE(noise_.id, 0u);
        Draw(false);  // nothing left in the queue from earlier tests
    }
    void TearDown() override {
        WaitForCaptures();  // the hook is called on the capture worker
        onCaptureFile = nullptr;
        UnloadTexture(noise_);
        dir_.reset();
    }
    void Draw(bool noise) {
        BeginDrawing();
        ClearBackground(noise ? BLACK : kGreen);
        if (noise)
            DrawTexturePro(noise_, Rectangle{0, 0, float(kWindowWidth), float(kWindowHeight)},
                           Rectangle{0, 0, float(kWindowWidth), float(kWindowHeight)}, Vector2{0, 0}, 0,
                           WHITE);
        EndDrawing();
    }
    // The key is seen at the end of one frame and acted on in the next; a
    // recording takes frames at least 40 ms apart and ends with the key again,
    // unless a failed write has ended it (the key would start a new one).
    // Returns once the capture worker has written everything.
    void Capture(const CaptureKind &kind, bool noise, bool stopKey = true) {
        PushKeyDown(SDLK_F12, kind.gif ? KMOD_LCTRL : KMOD_NONE);
        Draw(noise);
        Draw(noise);
        if (kind.gif) {
            for (int i = 0; i < 4; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(45));
                Draw(noise);
            }
            if (stopKey) {
                PushKeyDown(SDLK_F12, KMOD_LCTRL);
                Draw(noise);
                Draw(noise);
            }
        }
        WaitForCaptures();
    }
    std::unique_ptr<ScratchDir> dir_;
    Texture2D noise_{};
};

struct FailedWrite {
    const char *name;
    CaptureKind kind;
    bool noise;
    bool endsItself;      // the failure stops the recording before its key does
    const char *warning;  // the start of the WARNING's message
};

void PrintTo(const FailedWrite &c, std::ostream *os) { *os << c.name; }

const FailedWrite kFailedWrites[] = {
    {"screenshot", kScreenshot, true, false, "WARNING: SYSTEM: [screenshot000.png] Screenshot not saved: File too large"},
    // A frame of noise overflows the stream's buffer: the frame's write fails.
    {"recording_frame", kRecording, true, true, "WARNING: SYSTEM: [screenrec000.gif] GIF recording stopped: frame data failed"},
    // Black frames stay in the buffer until the end: closing the file fails.
    {"recording_close", kRecording, false, false, "WARNING: SYSTEM: [screenrec000.gif] GIF recording could not be finished"},
};

class FailedCapture : public CaptureFiles, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(FailedCapture, WarnsAndLeavesNoFile) {
    const FailedWrite c = GetParam();
    LogCapture log;
    {
        const FileSizeLimit limit(kFileSizeLimit);
        Capture(c.kind, c.noise, !c.endsItself);
    }
    const std::vector<std::string> warnings = log.Matching("WARNING");
    ASSERT_EQ(warnings.size(), 1u) << log.All();
    EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("removed"), std::string::npos) << warnings[0];
    EXPECT_FALSE(FileExists(c.kind.file)) << "a partial file is left behind";
    EXPECT_TRUE(IsWindowReady());
    EXPECT_FALSE(WindowShouldClose());

    // Without the limit the next capture takes the same number and is whole.
    Capture(c.kind, c.noise);
    EXPECT_TRUE(FileExists(c.kind.file));
}

INSTANTIATE_TEST_SUITE_P(Limits, FailedCapture, ::testing::ValuesIn(kFailedWrites),
                         [](const ::testing::TestParamInfo<FailedWrite> &info) {
                             return std::string(info.param.name);
                         });

class SwappedCapture : public CaptureFiles, public ::testing::WithParamInterface<CaptureKind> {};

void PrintTo(const CaptureKind &c, std::ostream *os) { *os << c.name; }

// Right after the file is created another user moves it away and plants a
// link to their own file under its name: reopening the name would write
// through the link. Our bytes must reach the file we created, wherever it is.
TEST_P(SwappedCapture, RightAfterCreationOurBytesReachOurFile) {
    const CaptureKind kind = GetParam();
    WriteText("victim.txt", "someone's own");
    const std::string moved = std::string("moved-") + kind.file;
    onCaptureFile = [&](const std::string &name, int moment) {
        if (moment != CAPTURE_FILE_CREATED) return;
        ASSERT_EQ(name, kind.file);
        ASSERT_EQ(std::rename(name.c_str(), moved.c_str()), 0);
        ASSERT_EQ(symlink("victim.txt", name.c_str()), 0);
    };
    LogCapture log;
    Capture(kind, false);
    const std::vector<std::string> warnings = log.Matching("WARNING");
    EXPECT_TRUE(warnings.empty()) << warnings[0];

    EXPECT_EQ(ReadFile("victim.txt"), "someone's own");
    EXPECT_TRUE(IsLink(kind.file));
    if (kind.gif) {
        int error = 0;
        GifFileType *gif = DGifOpenFileName(moved.c_str(), &error);
        ASSERT_NE(gif, nullptr) << GifErrorString(error);
        EXPECT_EQ(DGifSlurp(gif), GIF_OK);
        EXPECT_GE(gif->ImageCount, 1);
        EXPECT_EQ(gif->SWidth, kWindowWidth);
        DGifCloseFile(gif, &error);
    } else {
        platform::DecodedPng png;
        char why[128];
        ASSERT_TRUE(platform::DecodePngFile(moved.c_str(), png, why, sizeof why)) << why;
        EXPECT_EQ(png.width, kWindowWidth);
        EXPECT_EQ(png.height, kWindowHeight);
        const unsigned char *p = png.pixels + (100 * std::size_t(png.width) + 100) * png.channels;
        EXPECT_EQ(Rgba(p[0], p[1], p[2], 255), kGreen);
        std::free(png.pixels);
    }
}

// After a failed write, and just before the library would remove its file,
// another user moves it away and puts a file of their own under the name:
// that file must survive.
TEST_P(SwappedCapture, AfterAFailedWriteAFileInOurPlaceIsNotRemoved) {
    const CaptureKind kind = GetParam();
    int removals = 0;
    onCaptureFile = [&](const std::string &name, int moment) {
        if (moment != CAPTURE_FILE_REMOVING) return;
        ++removals;
        ASSERT_EQ(std::rename(name.c_str(), (std::string("ours-") + kind.file).c_str()), 0);
        WriteText(name, "someone's own");
    };
    LogCapture log;
    {
        const FileSizeLimit limit(kFileSizeLimit);
        Capture(kind, true, false);
    }
    const std::vector<std::string> warnings = log.Matching("WARNING");
    EXPECT_EQ(removals, 1);
    ASSERT_EQ(warnings.size(), 1u) << log.All();
    EXPECT_NE(warnings[0].find(kind.file), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not ours: left alone"), std::string::npos) << warnings[0];
    EXPECT_EQ(ReadFile(kind.file), "someone's own");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SwappedCapture, ::testing::Values(kScreenshot, kRecording),
                         [](const ::testing::TestParamInfo<CaptureKind> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
