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
#include "record.h"
#include "scene_passes.h"
#include "soft_replay.h"

#include "resources.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr double kMostOff = 0.001;  // 0.1 % of the pixels
constexpr int kThreshold = 8;       // levels, on the largest channel difference

bool HaveDisplay() {
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

bool FileExists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string KeepDir() {
    const char *dir = std::getenv("ZEK_RENDER_KEEP");
    return dir && *dir ? dir : "";
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // top row first
    std::string error;
};

void Save(const Picture &p, const std::string &path) {
    Image image{const_cast<unsigned char *>(p.rgb.data()), p.width, p.height, 1,
                PIXELFORMAT_UNCOMPRESSED_R8G8B8};
    ExportImage(image, path.c_str());
}

Picture ReadPng(const std::string &path) {
    Picture p;
    Image image = LoadImage(path.c_str());
    if (!image.data) {
        p.error = "cannot read " + path;
        return p;
    }
    p.width = image.width;
    p.height = image.height;
    p.rgb.resize(std::size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Color c = GetImageColor(image, x, y);
            unsigned char *d = p.rgb.data() + (std::size_t(y) * p.width + x) * 3;
            d[0] = c.r, d[1] = c.g, d[2] = c.b;
        }
    UnloadImage(image);
    return p;
}

// Runs scene-shot into a scratch folder and reads what it saved. Made once
// per process, whichever test asks first.
const Picture &WindowShot() {
    static const Picture shot = [] {
        Picture p;
        std::string pattern = testing::TempDir() + "zek_scene_shot_XXXXXX";
        std::vector<char> dir(pattern.begin(), pattern.end());
        dir.push_back('\0');
        if (!mkdtemp(dir.data())) {
            p.error = "no scratch folder";
            return p;
        }
        const std::string folder = dir.data(), file = folder + "/window.png";
        char program[] = SCENE_SHOT;
        std::vector<char> output(file.begin(), file.end());
        output.push_back('\0');
        char *argv[] = {program, output.data(), nullptr};
        pid_t child = 0;
        int status = -1;
        if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0 ||
            waitpid(child, &status, 0) != child) {
            p.error = std::string("cannot run ") + program;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            p.error = std::string(program) + " failed, status " + std::to_string(status);
        } else {
            p = ReadPng(file);
        }
        std::remove(file.c_str());
        rmdir(folder.c_str());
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
        f.starTextureId = starTexture.id;
        f.targetId = sceneTarget.id;
        f.targetTextureId = sceneTarget.texture.id;
        RunScenePasses(StartLastFrame);
        SetRecording(false);
        f.calls = Recorded();
        ResetRecording();
        SetRecording(true);
        UnloadSceneResources();

        Image star = LoadImage("gfx/t_star.png");
        f.starWidth = star.width;
        f.starHeight = star.height;
        for (int y = 0; y < star.height; ++y)
            for (int x = 0; x < star.width; ++x) {
                const Color c = GetImageColor(star, x, y);
                f.starTexels.insert(f.starTexels.end(), {c.r, c.g, c.b, c.a});
            }
        UnloadImage(star);
        return f;
    }();
    return frame;
}

Picture Reference(Sampling sampling) {
    const LastFrame &f = RecordedLastFrame();
    SoftScene scene(SCREEN_WIDTH, SCREEN_HEIGHT, sampling);
    scene.AddTexture(f.starTextureId, TextureView{f.starWidth, f.starHeight, f.starTexels.data()});
    scene.AddRenderTarget(f.targetId, f.targetTextureId, SCREEN_WIDTH, SCREEN_HEIGHT);
    scene.Replay(f.calls);
    Picture p;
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

Difference Compare(const Picture &a, const Picture &b, const std::string &keepAs) {
    Difference d;
    Picture mask{a.width, a.height, std::vector<unsigned char>(a.rgb.size(), 0), ""};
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
    const Picture &shot = WindowShot();
    EXPECT_TRUE(shot.error.empty()) << shot.error;
    if (!shot.error.empty()) return Difference{};
    EXPECT_EQ(shot.width, SCREEN_WIDTH);
    EXPECT_EQ(shot.height, SCREEN_HEIGHT);
    const Picture reference = Reference(c.sampling);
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
