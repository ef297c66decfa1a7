// The recording marker as EndDrawing draws it: while a Ctrl+F12 recording
// runs, the window shows the maroon disc and the red "GIF RECORDING" over its
// bottom-left corner in every odd half second since the window opened, and
// nothing there in the even ones; the GIF never holds it, in any frame. What
// the window shows after the swap is read from the X server (x_screen.h), on
// this program's own display.
#include "files.h"
#include "gfx_test_support.h"
#include "gif_summary.h"
#include "pixel_font.h"
#include "scratch_dir.h"
#include "x_screen.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kW = 320;
constexpr int kH = 240;
// On the GIF's palette (6 x 7 x 6 levels), so the recording holds it exactly.
constexpr Color kClear = Rgba(51, 85, 102, 255);
constexpr Color kMaroon = Rgba(190, 33, 55, 255);
constexpr Color kRed = Rgba(230, 41, 55, 255);
const char *const kText = "GIF RECORDING";

// The corner the marker may cover, with a margin: x 0 to 139, the last 35 rows.
bool InCorner(int x, int y) { return x < 140 && y >= kH - 35; }

class MarkerShown : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        dir_.reset(new ScratchDir("marker-shown"));
        dir_->ChangeInto();
        SetTraceLogLevel(LOG_WARNING);
        InitWindow(kW, kH, "marker");
        SetTraceLogLevel(LOG_INFO);
        ASSERT_TRUE(IsWindowReady());
        screen_.reset(new XScreen);
        ASSERT_TRUE(screen_->Ready());
    }
    void TearDown() override {
        screen_.reset();
        if (IsWindowReady()) CloseWindow();
        dir_.reset();
    }

    // One frame: the clear colour, and a tag in the middle that tells this
    // frame from the others. Whether the marker was due when EndDrawing drew
    // it: known (`known`) only if the whole frame fell in one half second.
    void TaggedFrame(int frame, bool &known, bool &odd) {
        const double before = GetTime();
        BeginDrawing();
        ClearBackground(kClear);
        DrawRectangle(150, 100, 10, 10, Tag(frame));
        EndDrawing();
        const double after = GetTime();
        known = std::floor(before * 2.0) == std::floor(after * 2.0);
        odd = std::fmod(std::floor(before * 2.0), 2.0) == 1.0;
    }
    static Color Tag(int frame) { return Rgba(200, 40 + frame % 200, 0, 255); }

    // What the window shows once the server has frame `frame`; empty if it
    // never came.
    std::vector<Color> Shown(int frame) {
        for (int tries = 0; tries < 100; ++tries) {
            std::vector<Color> shown = screen_->Read(kW, kH);
            if (!shown.empty() && shown[std::size_t(105) * kW + 155] == Tag(frame)) return shown;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    std::unique_ptr<ScratchDir> dir_;
    std::unique_ptr<XScreen> screen_;
};

TEST_F(MarkerShown, BlinksOnScreenWhileRecordingAndNeverInTheGif) {
    bool known = false, odd = false;
    int frame = 0;
    // Not recording: nothing in the corner, even in an odd half second.
    const double noneBy = GetTime() + 2.0;
    do TaggedFrame(frame++, known, odd);
    while (!(known && odd) && GetTime() < noneBy);
    ASSERT_TRUE(known && odd) << "no frame fell wholly in an odd half second";
    {
        const std::vector<Color> shown = Shown(frame - 1);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[std::size_t(kH - 20) * kW + 30], kClear) << "a marker with no recording";
    }

    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    TaggedFrame(frame++, known, odd);  // sees the key; the recording starts in the next

    // How many pixels the font sets for the text (where they go is the
    // marker's own test).
    int textPixels = 0;
    for (const char *c = kText; *c; ++c)
        for (int y = 0; y < platform::gfx::kPixelFontHeight; ++y)
            for (int x = 0; x < platform::gfx::PixelGlyphWidth(*c); ++x)
                textPixels += platform::gfx::PixelGlyphBit(*c, x, y);
    ASSERT_GT(textPixels, 100);

    bool sawOdd = false, sawEven = false;
    const double giveUp = GetTime() + 3.0;  // both come within a second
    while (!(sawOdd && sawEven) && GetTime() < giveUp) {
        TaggedFrame(frame, known, odd);
        const int drawn = frame++;
        if (!known || (odd ? sawOdd : sawEven)) continue;
        const std::vector<Color> shown = Shown(drawn);
        ASSERT_FALSE(shown.empty()) << "the window never showed frame " << drawn;
        auto at = [&](int x, int y) { return shown[std::size_t(y) * kW + std::size_t(x)]; };
        EXPECT_EQ(at(200, 200), kClear);  // outside the corner: the frame itself
        if (odd) {
            sawOdd = true;
            for (int dx : {-6, 0, 6}) EXPECT_EQ(at(30 + dx, kH - 20), kMaroon) << dx;
            EXPECT_EQ(at(30, kH - 20 + 6), kMaroon);
            EXPECT_EQ(at(30, kH - 20 - 12), kClear);  // radius 10
            int red = 0;
            for (int y = kH - 25; y < kH - 15; ++y)
                for (int x = 50; x < 50 + platform::gfx::PixelTextWidth(kText); ++x) red += at(x, y) == kRed;
            EXPECT_EQ(red, textPixels) << "the text at (50, height - 25)";
        } else {
            sawEven = true;
            for (int y = kH - 35; y < kH; ++y)
                for (int x = 0; x < 140; ++x) ASSERT_EQ(at(x, y), kClear) << x << "," << y;
        }
    }
    ASSERT_TRUE(sawOdd && sawEven) << "no frame fell wholly in an odd and in an even half second";

    // A whole second more of frames, so that the recording takes frames in
    // an odd half second too, then stop.
    const double until = GetTime() + 1.0;
    while (GetTime() < until) TaggedFrame(frame++, known, odd);
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    TaggedFrame(frame++, known, odd);
    TaggedFrame(frame++, known, odd);
    WaitForCaptures();

    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_GE(gif.Frames(), 20u);
    for (std::size_t i = 0; i < gif.Frames(); ++i)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!InCorner(x, y)) continue;
                ASSERT_EQ(gif.At(i, x, y), kClear) << "frame " << i << " at " << x << "," << y;
            }
}

}  // namespace
