// The scene drawn by our GL platform against a CPU reference of the same
// calls. scene-shot runs the scene's fixed passes in a real window (Mesa's
// llvmpipe under Xvfb) and saves the last frame; here the same passes run
// against the recording stand-in, and the last frame's calls are replayed on
// CPU canvases with the real star sprite. A pixel counts as off when its
// largest channel difference is above 8 levels, room for the rasteriser's
// own rounding in blending and the odd pixel whose centre lies exactly on an
// edge. With point sampling and repeat, as the platform samples, at most
// 0.1 % of the pixels may be off; a reference that filters bilinearly must
// be told apart by the same measure, or the check would prove nothing.
//
// Run from the repository root (CTest does): both sides read gfx/ there.
// With ZEK_RENDER_KEEP=DIR the pictures and the masks of the off pixels are
// left in DIR.
#include "files.h"
#include "png_files.h"
#include "process.h"
#include "record.h"
#include "scene_passes.h"
#include "scratch_dir.h"
#include "soft_replay.h"

#include "resources.h"
#include "scene_shot_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kMostOff = 0.001;  // 0.1 % of the pixels
constexpr int kThreshold = 8;       // levels, on the largest channel difference

bool HaveDisplay() {
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

std::string KeepDir() {
    const char *dir = std::getenv("ZEK_RENDER_KEEP");
    return dir && *dir ? dir : "";
}

// A picture as RGB bytes, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    std::string error;
};

void Save(const RgbPicture &p, const std::string &path) {
    WritePng(path, PNG_COLOR_TYPE_RGB, p.width, p.height, p.rgb);
}

RgbPicture ReadPng(const std::string &path) {
    RgbPicture p;
    const Picture file = LoadPicture(path);
    if (!file.loaded()) {
        p.error = "cannot read " + path + ": " + file.error;
        return p;
    }
    p.width = file.width;
    p.height = file.height;
    p.rgb.reserve(std::size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Color c = file.Pixel(x, y);
            p.rgb.insert(p.rgb.end(), {c.r, c.g, c.b});
        }
    return p;
}

// Runs scene-shot into a scratch folder and reads what it saved. Made once
// per process, whichever test asks first.
const RgbPicture &WindowShot() {
    static const RgbPicture shot = [] {
        RgbPicture p;
        const ScratchDir folder("scene-shot");
        const std::string file = folder.File("window.png");
        std::string output;
        if (folder.Path().empty()) {
            p.error = "no scratch folder";
        } else if (const int status = RunProgram({SCENE_SHOT, file}, &output, {}, Patience::For(120.0));
                   status != 0) {
            p.error = std::string(SCENE_SHOT) + " failed, status " + std::to_string(status) + "\n" + output;
        } else {
            p = ReadPng(file);
        }
        if (p.error.empty() && !KeepDir().empty()) Save(p, KeepDir() + "/window.png");
        return p;
    }();
    return shot;
}

struct LastFrame {
    std::vector<RecordedCall> calls;
    unsigned starTextureId = 0;
    unsigned targetId = 0, targetTextureId = 0;
    std::vector<unsigned char> starTexels;  // RGBA, top row first: as uploaded
    int starWidth = 0, starHeight = 0;
};

void StartLastFrame() {
    ResetRecording();
    SetRecording(true);
}

// The same passes on the recording stand-in; only the last frame is kept.
const LastFrame &RecordedLastFrame() {
    static const LastFrame frame = [] {
        LastFrame f;
        SetRecording(false);
        LoadSceneResources(kPassThroughShader);
        // The stand-in's LoadImage reads no file: the glyphs come from the
        // real sheet here, as the window's side reads it.
        static Picture font = LoadPicture("gfx/t_font.png");
        fontImage = font.AsImage();
        f.starTextureId = starTexture.id;
        f.targetId = sceneTarget.id;
        f.targetTextureId = sceneTarget.texture.id;
        RunScenePasses(StartLastFrame);
        SetRecording(false);
        f.calls = Recorded();
        ResetRecording();
        SetRecording(true);
        UnloadSceneResources();

        const Picture star = LoadPicture("gfx/t_star.png");
        f.starWidth = star.width;
        f.starHeight = star.height;
        for (int y = 0; y < star.height; ++y)
            for (int x = 0; x < star.width; ++x) {
                const Color c = star.Pixel(x, y);
                f.starTexels.insert(f.starTexels.end(), {c.r, c.g, c.b, c.a});
            }
        return f;
    }();
    return frame;
}

RgbPicture Reference(Sampling sampling) {
    const LastFrame &f = RecordedLastFrame();
    SoftScene scene(SCREEN_WIDTH, SCREEN_HEIGHT, sampling);
    scene.AddTexture(f.starTextureId, TextureView{f.starWidth, f.starHeight, f.starTexels.data()});
    scene.AddRenderTarget(f.targetId, f.targetTextureId, SCREEN_WIDTH, SCREEN_HEIGHT);
    scene.Replay(f.calls);
    RgbPicture p;
    p.width = scene.Window().width;
    p.height = scene.Window().height;
    p.rgb = scene.Window().TopDownRgb();
    return p;
}

struct Difference {
    long off = 0;         // pixels whose largest channel difference is above kThreshold
    double share = 0.0;   // off / all pixels
    int largest = 0;      // the largest channel difference anywhere
    long above2 = 0;      // pixels off by more than 2 levels
};

Difference Compare(const RgbPicture &a, const RgbPicture &b, const std::string &keepAs) {
    Difference d;
    RgbPicture mask{a.width, a.height, std::vector<unsigned char>(a.rgb.size(), 0), ""};
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        int most = 0;
        for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a.rgb[i + k]) - int(b.rgb[i + k])));
        d.largest = std::max(d.largest, most);
        if (most > 2) ++d.above2;
        if (most > kThreshold) {
            ++d.off;
            mask.rgb[i] = mask.rgb[i + 1] = mask.rgb[i + 2] = 255;
        }
    }
    d.share = double(d.off) / double(a.width * a.height);
    if (!KeepDir().empty()) {
        Save(b, KeepDir() + "/reference_" + keepAs + ".png");
        Save(mask, KeepDir() + "/off_" + keepAs + ".png");
    }
    return d;
}

struct SamplingCase {
    const char *name;
    Sampling sampling;
};

void PrintTo(const SamplingCase &c, std::ostream *os) { *os << c.name; }

// Measures the window against the reference drawn with the given sampling and
// prints the figures.
Difference Measure(const SamplingCase &c) {
    const RgbPicture &shot = WindowShot();
    EXPECT_TRUE(shot.error.empty()) << shot.error;
    if (!shot.error.empty()) return Difference{};
    EXPECT_EQ(shot.width, SCREEN_WIDTH);
    EXPECT_EQ(shot.height, SCREEN_HEIGHT);
    const RgbPicture reference = Reference(c.sampling);
    if (shot.width != reference.width || shot.height != reference.height) return Difference{};
    const Difference d = Compare(shot, reference, c.name);
    std::printf("reference %-16s off by more than %d: %ld pixels, %.4f %%; more than 2: %ld; "
                "largest difference %d\n",
                c.name, kThreshold, d.off, 100.0 * d.share, d.above2, d.largest);
    return d;
}

class SceneAgainstReference : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "DISPLAY is not set";
        ASSERT_TRUE(FileExists("gfx/t_star.png") && FileExists(kPassThroughShader))
            << "run from the repository root";
    }
};

TEST_F(SceneAgainstReference, TheLastFrameDrawsTheWholeScene) {
    // A frame of the star field: 5200 plain sprites at least, the logo
    // discs, the scroller's blocks, and the one screen pass.
    int sprites = 0, rings = 0, rectangles = 0, screen = 0;
    for (const RecordedCall &c : RecordedLastFrame().calls) {
        sprites += c.kind == CallKind::DrawTexturePro;
        rings += c.kind == CallKind::DrawRing;
        rectangles += c.kind == CallKind::DrawRectangle;
        screen += c.kind == CallKind::DrawTextureRec;
    }
    EXPECT_GE(sprites, 5200);
    EXPECT_GT(rings, 100);
    EXPECT_GT(rectangles, 100);
    EXPECT_EQ(screen, 1);
}

TEST_F(SceneAgainstReference, PointSampledReferenceMatchesTheWindow) {
    const Difference d = Measure({"nearest_repeat", {Filter::Nearest, Wrap::Repeat}});
    EXPECT_LE(d.share, kMostOff) << d.off << " pixels off by more than " << kThreshold;
}

class WrongSampling : public SceneAgainstReference,
                      public ::testing::WithParamInterface<SamplingCase> {};

TEST_P(WrongSampling, ReferenceIsToldApartFromTheWindow) {
    const Difference d = Measure(GetParam());
    EXPECT_GT(d.share, kMostOff) << "the comparison cannot see " << GetParam().name << " sampling";
}

INSTANTIATE_TEST_SUITE_P(
    Filters, WrongSampling,
    ::testing::Values(SamplingCase{"bilinear_clamp", {Filter::Bilinear, Wrap::ClampToEdge}},
                      SamplingCase{"bilinear_repeat", {Filter::Bilinear, Wrap::Repeat}}),
    [](const ::testing::TestParamInfo<SamplingCase> &info) { return std::string(info.param.name); });

}  // namespace
