// GL errors stay with the step that raised them. A post shader that links
// but declares one of the library's uniforms with another type (colDiffuse
// as vec3, texture0 as float, mvp as mat3) is loaded and used, that uniform
// left unset with a WARNING naming the file and the uniform, and nothing of
// it reaches the next step: a render texture made afterwards is complete and
// drawing through the shader works. An error raised outside the library and
// left pending is cleared by the next library step, not taken as its failure.
#include "files.h"
#include "gfx_test_support.h"
#include "log_capture.h"
#include "scratch_dir.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr Color kDrawn{10, 200, 30, 255};

// Each shader leaves its uniform unset, which GL makes 0: it adds nothing,
// so a rectangle drawn through it keeps its colour exactly.
const char *const kVec3Diffuse =
    "#version 330\nin vec2 fragTexCoord;\nin vec4 fragColor;\nuniform vec3 colDiffuse;\n"
    "out vec4 finalColor;\nvoid main() { finalColor = fragColor + vec4(colDiffuse, 0.0); }\n";
const char *const kFloatTexture0 =
    "#version 330\nin vec2 fragTexCoord;\nin vec4 fragColor;\nuniform float texture0;\n"
    "out vec4 finalColor;\nvoid main() { finalColor = fragColor + vec4(texture0); }\n";
// The scene's top-left, y-down pixels of the 320 x 240 canvas, by hand.
const char *const kMat3Mvp =
    "#version 330\nin vec3 vertexPosition;\nin vec2 vertexTexCoord;\nin vec4 vertexColor;\n"
    "uniform mat3 mvp;\nout vec2 fragTexCoord;\nout vec4 fragColor;\nvoid main() {\n"
    "    fragTexCoord = vertexTexCoord;\n    fragColor = vertexColor;\n"
    "    vec2 p = vertexPosition.xy / vec2(160.0, -120.0) + vec2(-1.0, 1.0);\n"
    "    gl_Position = vec4(p, 0.0, 1.0) + vec4(mvp[0], 0.0);\n}\n";

struct WrongUniform {
    const char *name;
    const char *source;
    bool vertexStage;      // else the fragment stage
    const char *declared;  // what the warning must say after the file name
};

void PrintTo(const WrongUniform &c, std::ostream *os) { *os << c.name; }

const WrongUniform kWrongUniforms[] = {
    {"colDiffuse_vec3", kVec3Diffuse, false, "Uniform colDiffuse is vec3, not vec4: left unset"},
    {"texture0_float", kFloatTexture0, false, "Uniform texture0 is float, not sampler2D: left unset"},
    {"mvp_mat3", kMat3Mvp, true, "Uniform mvp is mat3, not mat4: left unset"},
};

class WrongUniformType : public SharedWindow, public ::testing::WithParamInterface<WrongUniform> {};

TEST_P(WrongUniformType, WarnsLeavesItUnsetAndEveryLaterStepWorks) {
    const WrongUniform c = GetParam();
    ScratchDir dir("uniforms");
    const std::string path = dir.File(std::string(c.name) + (c.vertexStage ? ".vs" : ".fs"));
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(c.source, f);
    std::fclose(f);

    LogCapture load;
    const Shader shader = c.vertexStage ? LoadShader(path.c_str(), nullptr) : LoadShader(nullptr, path.c_str());
    const RenderTexture2D target = LoadRenderTexture(64, 48);
    const std::vector<std::string> loadWarnings = load.Matching("WARNING");

    ASSERT_NE(shader.id, 0u);
    EXPECT_NE(shader.id, LoadShader(nullptr, nullptr).id) << "the shader itself is used";
    ASSERT_EQ(loadWarnings.size(), 1u) << load.All();
    EXPECT_EQ(loadWarnings[0], "WARNING: SHADER: [" + path + "] " + c.declared);
    EXPECT_NE(target.id, 0u) << "the render texture took the shader's error as its own";

    LogCapture draw;
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        BeginShaderMode(shader);
        DrawRectangle(4, 4, 8, 8, kDrawn);
        EndShaderMode();
        DrawRectangle(20, 4, 8, 8, WHITE);
    });
    const std::vector<std::string> drawWarnings = draw.Matching("WARNING");
    EXPECT_TRUE(drawWarnings.empty()) << draw.All();
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(p.At(6, 6), kDrawn);
    EXPECT_EQ(p.At(24, 6), (WHITE));
    EXPECT_EQ(p.At(40, 6), (BLACK));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    UnloadRenderTexture(target);
    UnloadShader(shader);
}

INSTANTIATE_TEST_SUITE_P(Shaders, WrongUniformType, ::testing::ValuesIn(kWrongUniforms),
                         [](const ::testing::TestParamInfo<WrongUniform> &info) {
                             return std::string(info.param.name);
                         });

// A library step run right after a GL call outside the library that failed
// and whose error nobody read; true if the step did its work. `prepare` runs
// before that call.
struct PendingCase {
    const char *name;
    std::function<void(RenderTexture2D canvas)> prepare;
    std::function<bool(RenderTexture2D canvas)> step;
};

void PrintTo(const PendingCase &c, std::ostream *os) { *os << c.name; }

Pixels Square(RenderTexture2D canvas, Color colour) {
    return RenderInto(canvas, BLACK, [colour] { DrawRectangle(2, 2, 4, 4, colour); });
}

const PendingCase kPendingCases[] = {
    {"texture", nullptr, [](RenderTexture2D) {
         const Texture2D t = MakeTexture(2, 2, [](int, int) { return kDrawn; });
         const bool ok = t.id != 0;
         UnloadTexture(t);
         return ok;
     }},
    {"render_texture", nullptr, [](RenderTexture2D) {
         const RenderTexture2D t = LoadRenderTexture(16, 16);
         const bool ok = t.id != 0;
         UnloadRenderTexture(t);
         return ok;
     }},
    {"shader", nullptr, [](RenderTexture2D canvas) {
         ScratchDir dir("pending_shader");
         const std::string path = dir.File("pass.fs");
         std::FILE *f = std::fopen(path.c_str(), "w");
         if (!f) return false;
         std::fputs("#version 330\nin vec4 fragColor;\nuniform vec4 colDiffuse;\nout vec4 finalColor;\n"
                    "void main() { finalColor = fragColor * colDiffuse; }\n", f);
         std::fclose(f);
         const Shader s = LoadShader(nullptr, path.c_str());
         bool ok = s.id != 0 && s.id != LoadShader(nullptr, nullptr).id;
         // colDiffuse was set to white: the colour comes through unchanged.
         const Pixels p = RenderInto(canvas, BLACK, [&] {
             BeginShaderMode(s);
             DrawRectangle(2, 2, 4, 4, kDrawn);
             EndShaderMode();
         });
         ok = ok && p.At(3, 3) == kDrawn;
         UnloadShader(s);
         return ok;
     }},
    {"clear_and_draw", nullptr, [](RenderTexture2D canvas) { return Square(canvas, kDrawn).At(3, 3) == kDrawn; }},
    {"draw", [](RenderTexture2D canvas) {
         BeginTextureMode(canvas);
         ClearBackground(BLACK);
     },
     [](RenderTexture2D canvas) {
         DrawRectangle(2, 2, 4, 4, kDrawn);
         EndTextureMode();
         return ReadTarget(canvas).At(3, 3) == kDrawn;
     }},
    {"target_read_back", [](RenderTexture2D canvas) { Square(canvas, WHITE); },
     [](RenderTexture2D canvas) { return ReadTarget(canvas).At(3, 3) == WHITE; }},
    {"window_read_back",
     [](RenderTexture2D) {
         BeginDrawing();
         ClearBackground(kDrawn);
     },
     [](RenderTexture2D) {
         const Pixels p = ReadScreen();
         EndDrawing();
         return !p.Empty() && p.At(10, 10) == kDrawn;
     }},
    {"texture_mode", nullptr, [](RenderTexture2D canvas) {
         BeginTextureMode(canvas);
         EndTextureMode();
         return Square(canvas, kDrawn).At(3, 3) == kDrawn;
     }},
};

class PendingError : public SharedWindow, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingError, IsClearedByTheNextStepNotTakenAsItsFailure) {
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "an earlier step left an error";
    if (GetParam().prepare) GetParam().prepare(canvas());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    LogCapture log;
    glEnable(GLenum(0x7fff));  // no such capability: GL_INVALID_ENUM, left unread
    const bool done = GetParam().step(canvas());
    const std::vector<std::string> warnings = log.Matching("WARNING");
    EXPECT_TRUE(done);
    ASSERT_EQ(warnings.size(), 1u) << log.All();
    EXPECT_EQ(warnings[0].rfind("WARNING: GL: GL_INVALID_ENUM, raised outside the library, was still "
                                "pending: cleared before ", 0),
              0u)
        << warnings[0];
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Steps, PendingError, ::testing::ValuesIn(kPendingCases),
                         [](const ::testing::TestParamInfo<PendingCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
