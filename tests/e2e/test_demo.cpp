// The real program under a virtual display: its window, a screenshot of
// what it draws, a clean exit on Esc with the shut-down in order, a run
// with each asset missing, and one with no display at all.
#include "demo_process.h"
#include "files.h"
#include "log_lines.h"
#include "png_files.h"
#include "shutdown_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

const char *PASS_THROUGH_SHADER = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
out vec4 finalColor;
void main() { finalColor = vec4(texture(texture0, fragTexCoord).rgb, 1.0); }
)";

TEST(Demo, OpensItsWindowAndClosesOnEscape) {
    DemoRun run("window");
    ASSERT_TRUE(run.Start()) << run.LogHead();
    EXPECT_EQ(run.WindowName(), "- ZEK 2024 OUTRO -");
    EXPECT_EQ(run.WindowSize(), std::make_pair(1224, 672));
    run.Sleep(2.0);
    EXPECT_TRUE(run.Running()) << run.LogHead();
    ASSERT_TRUE(run.Key("Escape"));
    ASSERT_TRUE(run.WaitExit(30.0)) << "did not exit on Esc";
    EXPECT_EQ(run.ExitStatus(), 0);
    ExpectShutdownInOrder(run.LogLines(), true, true);
    EXPECT_TRUE(Grep(run.LogLines(), "WARNING").empty()) << run.LogHead();
}

TEST(Demo, ScreenshotShowsTheSceneUprightWithLettersAndScroller) {
    DemoRun run("screenshot");
    run.Write("gfx/crt.fs", PASS_THROUGH_SHADER);
    ASSERT_TRUE(run.Start()) << run.LogHead();
    run.Sleep(2.0);
    ASSERT_TRUE(run.Key("F12"));
    // Written within one frame: complete once the program has gone on.
    ASSERT_TRUE(run.WaitUntil([&] { return FileExists(run.Path("screenshot000.png")); }, 30.0))
        << run.Why() << "\n" << run.LogHead();
    run.Key("Escape");
    ASSERT_TRUE(run.WaitExit(30.0));

    const Picture png = LoadPicture(run.Path("screenshot000.png"));
    ASSERT_TRUE(png.loaded()) << png.error;
    ASSERT_EQ(png.width, 1224);
    ASSERT_EQ(png.height, 672);
    auto pixel = [&](int x, int y) { return png.at(x, y); };

    // Where nothing else is drawn the picture is the wash over the
    // background: (64, 51, 99). It is the most common colour.
    std::map<unsigned, int> counts;
    for (int y = 0; y < png.height; y += 2)
        for (int x = 0; x < png.width; x += 2) {
            const unsigned char *p = pixel(x, y);
            ++counts[(unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]];
        }
    unsigned mode = 0;
    int best = 0;
    for (const auto &c : counts)
        if (c.second > best) best = c.second, mode = c.first;
    EXPECT_NEAR(int(mode >> 16), 64, 1);
    EXPECT_NEAR(int((mode >> 8) & 255), 51, 1);
    EXPECT_NEAR(int(mode & 255), 99, 1);

    // Upright: the scroller lies below the letters. Its shadow's top block
    // row is opaque BLUE (0, 121, 241) away from the screen's edges, drawn
    // after the stars, so no star can cover or tint it; and nothing else has
    // red 0, as every other draw blends over the background's wash or adds
    // to it. Those blocks ride 580 +- 20, rows 560 to 604 (a few more allowed),
    // below the letters' discs (rows 62 to 556); upside down they would sit
    // among the discs, in rows 67 to 111.
    int shadow = 0, outside = 0, top = png.height, bottom = -1;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            if (pixel(x, y)[0] != 0) continue;
            ++shadow;
            if (y < 557 || y > 608) ++outside;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GE(shadow, 100) << "too little of the scroller's shadow";
    EXPECT_EQ(outside, 0) << "red 0 in rows " << top << " to " << bottom;

    // The letters' discs brighten their three spans (x 40 to 396, 440 to 796
    // and 840 to 1196, rows 72 to 546) against the gaps between them.
    auto brightness = [&](int x0, int x1) {
        double sum = 0;
        for (int y = 72; y < 546; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char *p = pixel(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / double((x1 - x0) * (546 - 72));
    };
    const double gaps = (brightness(400, 436) + brightness(800, 836)) / 2.0;
    for (int left : {40, 440, 840}) EXPECT_GT(brightness(left, left + 356), gaps + 20.0) << left;
}

// With nothing to show a window on, the program must not run unseen: it
// says why, shuts down as usual and ends with exit status 1 within seconds.
TEST(Demo, WithoutADisplaySaysSoShutsDownAndFails) {
    DemoRun run("no-display");
    run.SetWrapper({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u",
                    "SDL_VIDEODRIVER"});
    EXPECT_FALSE(run.Start(20.0)) << "a window appeared\n" << run.LogHead();
    ASSERT_TRUE(run.WaitExit(10.0)) << "still running without a window\n" << run.LogHead();
    EXPECT_EQ(run.ExitStatus(), 1);

    const std::vector<std::string> lines = run.LogLines();
    ASSERT_FALSE(lines.empty());
    const int error = FindLine(lines, "ERROR: DISPLAY: No video driver can show a window (x11: DISPLAY is not set");
    ASSERT_GE(error, 0) << run.LogHead();
    EXPECT_NE(lines[error].find("set DISPLAY, or name a driver in SDL_VIDEODRIVER"), std::string::npos)
        << lines[error];
    // The exit handler ran its shut-down: the music, loaded without a
    // window, is unloaded; nothing was on the GPU and no window was opened.
    EXPECT_GT(FindLine(lines, "INFO: STREAM: Unloaded audio stream data from RAM", error), error) << run.LogHead();
    EXPECT_LT(FindLine(lines, "Unloaded texture data"), 0);
    EXPECT_LT(FindLine(lines, "Window closed"), 0);
    EXPECT_EQ(lines.back(), "INFO: SYSTEM: Ending with exit status 1: InitWindow could not open a window");
}

struct MissingAsset {
    const char *file;
    bool texture;  // the star texture still loads
    bool shader;   // the CRT shader still loads
};

class DemoWithout : public ::testing::TestWithParam<MissingAsset> {};

TEST_P(DemoWithout, WarnsRunsAndShutsDownInOrder) {
    const MissingAsset asset = GetParam();
    std::string name = asset.file;
    for (char &c : name)
        if (c == '/' || c == '.') c = '-';
    DemoRun run("without-" + name);
    run.Remove(asset.file);
    ASSERT_TRUE(run.RunThenEscape(2.0));
    EXPECT_EQ(run.ExitStatus(), 0);
    const std::vector<std::string> lines = run.LogLines();
    bool named = false;
    for (const std::string &l : Grep(lines, "WARNING"))
        named = named || l.find(asset.file) != std::string::npos;
    EXPECT_TRUE(named) << "no WARNING naming " << asset.file << "\n" << run.LogHead();
    ExpectShutdownInOrder(lines, asset.texture, asset.shader);
}

INSTANTIATE_TEST_SUITE_P(EachAsset, DemoWithout,
                         ::testing::Values(MissingAsset{"gfx/t_star.png", false, true},
                                           MissingAsset{"gfx/t_font.png", true, true},
                                           MissingAsset{"gfx/crt.fs", true, false},
                                           MissingAsset{"sfx/music.mp3", true, true}),
                         [](const ::testing::TestParamInfo<MissingAsset> &info) {
                             std::string name = info.param.file;
                             for (char &c : name)
                                 if (c == '/' || c == '.') c = '_';
                             return name;
                         });

}  // namespace
