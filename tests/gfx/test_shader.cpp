// LoadShader and shader mode on a real GL driver: each way a load can fail
// (missing file, a stage that does not compile, a program that does not
// link) with its warning and its result, the fall-back when drawing through a
// failed shader (one warning, still drawn), the fixed uniforms of a loaded
// program, and what unloading says.
#include "gfx_test_support.h"
#include "log_capture.h"
#include "scratch_dir.h"

#include <cstdio>

namespace {

// Fragment shaders written against the library's names.
const char *const kCompileError = "#version 330\nout vec4 finalColor;\nvoid main() { finalColor = ; }\n";
// Compiles, but `shade` is declared and never defined: only the linker sees it.
const char *const kLinkError =
    "#version 330\nin vec2 fragTexCoord;\nin vec4 fragColor;\nout vec4 finalColor;\n"
    "vec4 shade(vec2 p);\nvoid main() { finalColor = shade(fragTexCoord) * fragColor; }\n";
// colDiffuse must have been set to white and texture0 to unit 0.
const char *const kDiffuseOnly =
    "#version 330\nin vec2 fragTexCoord;\nin vec4 fragColor;\nuniform sampler2D texture0;\n"
    "uniform vec4 colDiffuse;\nout vec4 finalColor;\n"
    "void main() { finalColor = texture(texture0, fragTexCoord) * colDiffuse * fragColor; }\n";

Shader DefaultShader() { return LoadShader(nullptr, nullptr); }

struct LoadCase {
    const char *name;
    const char *source;       // nullptr: the file does not exist
    bool expectDefault;       // else {0, NULL}
    const char *warningText;  // in the WARNING line(s)
};

// Parameterised tests print their case by name.
void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

const LoadCase kLoads[] = {
    {"missing_file", nullptr, true, "No such file or directory"},
    {"does_not_compile", kCompileError, false, "syntax error"},
    {"does_not_link", kLinkError, true, "shade"},
};

class ShaderLoad : public SharedWindow, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ShaderLoad, FailsSafelyWithAWarning) {
    const LoadCase c = GetParam();
    ScratchDir dir("shader");
    const std::string path = dir.File(std::string(c.name) + ".fs");
    if (c.source) {
        std::FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.source, f);
        std::fclose(f);
    }
    const Shader def = DefaultShader();
    LogCapture log;
    const Shader s = LoadShader(nullptr, path.c_str());
    const std::vector<std::string> warnings = log.Matching("WARNING: SHADER:");
    log.Stop();

    if (c.expectDefault) {
        EXPECT_EQ(s.id, def.id);
        EXPECT_EQ(s.locs, def.locs);
    } else {
        EXPECT_EQ(s.id, 0u);
        EXPECT_EQ(s.locs, nullptr);
    }
    std::string all;
    for (const std::string &w : warnings) all += w + "\n";
    EXPECT_NE(all.find(path), std::string::npos) << all;
    EXPECT_NE(all.find(c.warningText), std::string::npos) << all;
    UnloadShader(s);  // safe on either result
}

INSTANTIATE_TEST_SUITE_P(Failures, ShaderLoad, ::testing::ValuesIn(kLoads),
                         [](const ::testing::TestParamInfo<LoadCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedWindow, DrawingThroughAFailedShaderWarnsOnceAndStillDraws) {
    ScratchDir dir("fallback");
    const std::string path = dir.File("broken.fs");
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(kCompileError, f);
    std::fclose(f);
    const Shader broken = LoadShader(nullptr, path.c_str());
    ASSERT_EQ(broken.id, 0u);

    std::vector<Pixels> frames;
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        frames.push_back(RenderInto(canvas(), BLACK, [&] {
            BeginShaderMode(broken);
            DrawRectangle(0, 0, 8, 8, Rgba(10, 200, 30, 255));
            EndShaderMode();
        }));
        BeginDrawing();
        EndDrawing();
    }
    const std::vector<std::string> warnings = log.Matching("WARNING");
    log.Stop();
    EXPECT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
    for (const Pixels &p : frames) {
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.At(4, 4), (Rgba(10, 200, 30, 255)));
    }
}

TEST_F(SharedWindow, LoadedProgramStartsWithWhiteDiffuseAndItsLocations) {
    ScratchDir dir("diffuse");
    const std::string path = dir.File("diffuse.fs");
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(kDiffuseOnly, f);
    std::fclose(f);

    LogCapture log;
    const Shader s = LoadShader(nullptr, path.c_str());
    const std::vector<std::string> lines = log.Stop();
    ASSERT_NE(s.id, 0u);
    ASSERT_NE(s.locs, nullptr);
    EXPECT_NE(s.id, DefaultShader().id);
    EXPECT_EQ(lines.back(), "INFO: SHADER: [ID " + std::to_string(s.id) + "] Program shader loaded successfully");
    EXPECT_GE(s.locs[SHADER_LOC_VERTEX_POSITION], 0);
    EXPECT_GE(s.locs[SHADER_LOC_VERTEX_COLOR], 0);
    EXPECT_GE(s.locs[SHADER_LOC_MATRIX_MVP], 0);
    EXPECT_GE(s.locs[SHADER_LOC_COLOR_DIFFUSE], 0);
    EXPECT_GE(s.locs[SHADER_LOC_MAP_DIFFUSE], 0);

    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        BeginShaderMode(s);
        DrawRectangle(2, 2, 8, 8, Rgba(10, 200, 30, 255));
        EndShaderMode();
        DrawRectangle(20, 2, 8, 8, Rgba(200, 10, 30, 255));  // back on the default shader
    });
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(p.At(5, 5), (Rgba(10, 200, 30, 255)));
    EXPECT_EQ(p.At(24, 5), (Rgba(200, 10, 30, 255)));

    LogCapture unload;
    UnloadShader(s);
    const std::vector<std::string> unloaded = unload.Stop();
    EXPECT_EQ(unloaded, std::vector<std::string>{"INFO: SHADER: [ID " + std::to_string(s.id) +
                                                 "] Unloaded shader program data from VRAM (GPU)"});
}

TEST_F(SharedWindow, UnloadingTheDefaultOrAFailedShaderDoesNothing) {
    LogCapture log;
    UnloadShader(DefaultShader());
    UnloadShader(Shader{0, nullptr});
    const std::vector<std::string> lines = log.Stop();
    EXPECT_TRUE(lines.empty()) << lines[0];
    // The default program still draws.
    const Pixels p = RenderInto(canvas(), BLACK, [] { DrawRectangle(0, 0, 4, 4, WHITE); });
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(p.At(1, 1), (WHITE));
}

}  // namespace
