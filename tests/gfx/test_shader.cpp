// LoadShader and shader mode on a real GL driver: each way a load can fail
// (missing file, a stage that does not compile, a program that does not
// link) with its warning and its result, the compiler's and linker's logs in
// those warnings (whole when short, their first lines and a count when a
// shader with thousands of errors makes megabytes of them), the fall-back
// when drawing through a failed shader (one warning, still drawn), the fixed
// uniforms of a loaded program, and what unloading says.
#include "gfx_test_support.h"
#include "log_capture.h"
#include "scratch_dir.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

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

void WriteText(const std::string &path, const std::string &text) {
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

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
    if (c.source) WriteText(path, c.source);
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

// ------------------------------------------------ compiler and linker logs

// A vertex shader of the library's interface, and one whose outputs clash in
// type with the fragment shader's inputs: the linker reports each.
const char *const kPassVertex =
    "#version 330\nin vec3 vertexPosition;\nin vec2 vertexTexCoord;\nin vec4 vertexColor;\n"
    "uniform mat4 mvp;\nout vec2 fragTexCoord;\nout vec4 fragColor;\nvoid main() {\n"
    "    fragTexCoord = vertexTexCoord;\n    fragColor = vertexColor;\n"
    "    gl_Position = mvp * vec4(vertexPosition, 1.0);\n}\n";

// A fragment shader that uses `names` names it never declares (Mesa: two
// errors each, about 100 bytes of log).
std::string UndeclaredNames(int names) {
    std::string s = "#version 330\nin vec2 fragTexCoord;\nout vec4 finalColor;\nvoid main() {\n"
                    "    vec4 c = vec4(0.0);\n";
    char line[64];
    for (int i = 0; i < names; ++i) {
        std::snprintf(line, sizeof line, "    c += undeclared%05d * fragTexCoord.x;\n", i);
        s += line;
    }
    return s + "    finalColor = c;\n}\n";
}

// A vertex and a fragment shader passing `count` values between them, each
// declared float on one side and vec2 on the other.
std::string ClashingVertex(int count) {
    std::string s = "#version 330\nin vec3 vertexPosition;\n";
    for (int i = 0; i < count; ++i) s += "out float clash" + std::to_string(i) + ";\n";
    s += "void main() {\n    gl_Position = vec4(vertexPosition, 1.0);\n";
    for (int i = 0; i < count; ++i) s += "    clash" + std::to_string(i) + " = 1.0;\n";
    return s + "}\n";
}
std::string ClashingFragment(int count) {
    std::string s = "#version 330\nout vec4 finalColor;\n";
    for (int i = 0; i < count; ++i) s += "in vec2 clash" + std::to_string(i) + ";\n";
    s += "void main() {\n    vec2 c = vec2(0.0);\n";
    for (int i = 0; i < count; ++i) s += "    c += clash" + std::to_string(i) + ";\n";
    return s + "    finalColor = vec4(c, 0.0, 1.0);\n}\n";
}

// A shader's or program's whole log, as the driver keeps it.
template <typename GetLength, typename GetLog>
std::string WholeLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    getLog(object, GLsizei(log.size()), nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

// The driver's whole log for these sources, built as the library builds
// them: the fragment stage's compiler log if it fails, else the linker's.
std::string DriverLog(const std::string &vertex, const std::string &fragment) {
    auto compile = [](GLenum kind, const std::string &source) {
        const GLuint stage = glCreateShader(kind);
        const char *text = source.c_str();
        glShaderSource(stage, 1, &text, nullptr);
        glCompileShader(stage);
        return stage;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLint ok = GL_FALSE;
    glGetShaderiv(fs, GL_COMPILE_STATUS, &ok);
    std::string log;
    if (!ok) {
        log = WholeLog(fs, glGetShaderiv, glGetShaderInfoLog);
    } else {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "vertexPosition");
        glBindAttribLocation(program, 1, "vertexTexCoord");
        glBindAttribLocation(program, 2, "vertexColor");
        glBindFragDataLocation(program, 0, "finalColor");
        glLinkProgram(program);
        log = WholeLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return log;
}

std::string WithoutTrailingNewlines(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The library shows at most this much of a log (a few KB).
constexpr std::size_t kShownLogBytes = 4096;

struct BuildLogCase {
    const char *name;
    std::string (*vertex)();    // nullptr: the default vertex shader, not from a file
    std::string (*fragment)();
    const char *failure;        // what the warning says failed
    const char *whose;          // "compiler's" or "linker's"
    bool flooded;               // the log is far longer than what is shown
};

void PrintTo(const BuildLogCase &c, std::ostream *os) { *os << c.name; }

const BuildLogCase kBuildLogs[] = {
    {"short_compile_log", nullptr, [] { return std::string(kCompileError); }, "Failed to compile fragment shader",
     "compiler's", false},
    {"flooded_compile_log", nullptr, [] { return UndeclaredNames(2000); }, "Failed to compile fragment shader",
     "compiler's", true},
    {"short_link_log", [] { return std::string(kPassVertex); }, [] { return std::string(kLinkError); },
     "Failed to link shader program", "linker's", false},
    {"flooded_link_log", [] { return ClashingVertex(500); }, [] { return ClashingFragment(500); },
     "Failed to link shader program", "linker's", true},
};

class ShaderBuildLog : public SharedWindow, public ::testing::WithParamInterface<BuildLogCase> {};

// One warning: the log whole when it is short; when it floods, its first
// whole lines within the limit and then, on a line of its own, exactly how
// many bytes of the driver's log were left out.
TEST_P(ShaderBuildLog, IsShownWholeOrCutAtALineWithTheRestCounted) {
    const BuildLogCase c = GetParam();
    ScratchDir dir("shader-log");
    const std::string fsPath = dir.File(std::string(c.name) + ".fs");
    const std::string vsPath = c.vertex ? dir.File(std::string(c.name) + ".vs") : "";
    const std::string fragment = c.fragment();
    WriteText(fsPath, fragment);
    if (c.vertex) WriteText(vsPath, c.vertex());
    const std::string driverLog = DriverLog(c.vertex ? c.vertex() : kPassVertex, fragment);
    ASSERT_EQ(driverLog.size() > 10 * kShownLogBytes, c.flooded) << driverLog.size() << " bytes of log";

    LogCapture log;
    const Shader s = LoadShader(c.vertex ? vsPath.c_str() : nullptr, fsPath.c_str());
    const std::vector<std::string> lines = log.Stop();
    UnloadShader(s);

    // The warning runs from its first line to the end of the capture, bar
    // "Using the default shader instead" after a link failure.
    const int first = FindLine(lines, "WARNING");
    ASSERT_GE(first, 0) << log.All();
    int end = int(lines.size());
    if (std::string(c.whose) == "linker's") {
        ASSERT_EQ(lines.back(), "WARNING: SHADER: Using the default shader instead");
        --end;
    }
    ASSERT_EQ(Grep(std::vector<std::string>(lines.begin() + first, lines.begin() + end), "WARNING").size(), 1u)
        << log.All();
    std::string warning;
    for (int i = first; i < end; ++i) warning += lines[i] + (i + 1 < end ? "\n" : "");
    const std::string origin = c.vertex ? vsPath + " + " + fsPath : fsPath;
    const std::string head = "WARNING: SHADER: [" + origin + "] " + c.failure + ": ";
    ASSERT_EQ(warning.compare(0, head.size(), head), 0) << warning.substr(0, 400);
    const std::string shown = warning.substr(head.size());

    if (!c.flooded) {
        EXPECT_EQ(shown, WithoutTrailingNewlines(driverLog));
        return;
    }
    const std::size_t countLine = shown.rfind('\n');
    ASSERT_NE(countLine, std::string::npos) << shown;
    const std::string text = shown.substr(0, countLine);
    const std::string tail = shown.substr(countLine + 1);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(tail, m, std::regex(R"(\.\.\. \(([1-9]\d{0,2}(,\d{3})*) more bytes of the )" +
                                                      std::string(c.whose) + R"( log left out\))")))
        << tail;
    std::string digits = m[1];
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());

    EXPECT_LE(text.size(), kShownLogBytes);
    EXPECT_GE(text.size(), kShownLogBytes - 200) << "lines of the log are about 100 bytes";
    ASSERT_EQ(driverLog.compare(0, text.size(), text), 0) << "the start of the driver's log";
    EXPECT_EQ(driverLog[text.size()], '\n') << "cut at the end of a line";
    EXPECT_EQ(std::stoull(digits), driverLog.size() - text.size() - 1) << "bytes after that line's newline";
}

INSTANTIATE_TEST_SUITE_P(Logs, ShaderBuildLog, ::testing::ValuesIn(kBuildLogs),
                         [](const ::testing::TestParamInfo<BuildLogCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedWindow, DrawingThroughAFailedShaderWarnsOnceAndStillDraws) {
    ScratchDir dir("fallback");
    const std::string path = dir.File("broken.fs");
    WriteText(path, kCompileError);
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
    WriteText(path, kDiffuseOnly);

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
