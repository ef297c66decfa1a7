// Shaders (platform.h says what LoadShader and shader mode promise).
//
// Every program is linked against one interface: the attribute slots are
// bound by name before linking and finalColor to output 0, so the batch can
// feed any program without asking it anything. The standard uniforms are set
// once at load, and only after their declared types are checked: a glUniform
// call of the wrong type raises a GL error that the next step would take for
// its own. A failed load bumps a generation count, so that drawing through
// id 0 warns once per failed load, not once per frame. Shader files are read
// through the one input opener, trusting fstat's size and nothing else. A
// failed build's warning shows the first few KB of the compiler's or
// linker's log and counts the rest: a file with thousands of errors makes
// megabytes of log.
#include "gfx_internal.h"
#include "input_file.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace gfx {
namespace {

const char *const kDefaultVertexSource = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
out vec2 fragTexCoord;
out vec4 fragColor;
void main() {
    fragTexCoord = vertexTexCoord;
    fragColor = vertexColor;
    gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";

const char *const kDefaultFragmentSource = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
out vec4 finalColor;
void main() {
    finalColor = texture(texture0, fragTexCoord) * colDiffuse * fragColor;
}
)";

Shader defaultShader{0, nullptr};
int defaultLocations[SHADER_LOC_COUNT];
// A failed load bumps the generation; shader mode on id 0 warns once per
// generation, so each new failure is reported once when it is first used.
int failedGeneration = 0;
int warnedGeneration = -1;

// A shader is a few KB of text; anything this big is not one, and is
// refused before memory is taken for it.
constexpr long long kMaxShaderBytes = 1 << 20;

// The whole file, NUL-terminated, malloc'd; nullptr with a reason.
char *ReadTextFile(const char *path, char *why, std::size_t whySize) {
    long long size = 0;
    const int fd = OpenInputFile(path, size, why, whySize);
    if (fd < 0) return nullptr;
    char *text = nullptr;
    if (size > kMaxShaderBytes) {
        std::snprintf(why, whySize, "too large for a shader (%lld bytes, at most %lld)", size, kMaxShaderBytes);
    } else if (!(text = static_cast<char *>(std::malloc(std::size_t(size) + 1)))) {
        std::snprintf(why, whySize, "out of memory");
    } else {
        // The size is the one fstat gave; a file that shrank since is read
        // to its end, one that grew only that far.
        const long long got = ReadInput(fd, text, size);
        if (got < 0) {
            std::snprintf(why, whySize, "%s", std::strerror(errno));
            std::free(text);
            text = nullptr;
        } else {
            text[got] = '\0';
        }
    }
    close(fd);
    return text;
}

// A failed build's log is shown up to this many bytes. A shader with
// thousands of errors makes a log of megabytes (Mesa writes a line or two
// per error); its first lines say what is wrong, and the rest would only
// flood the log. Only this much is fetched from the driver.
constexpr std::size_t kMaxInfoLogBytes = 4096;

// The start of a compiler's or linker's log, as shown in a warning.
struct InfoLogText {
    char text[kMaxInfoLogBytes + 1];
    unsigned long long leftOut;  // bytes of the log past the text
};

// Where a cut at `size` bytes leaves whole UTF-8 characters only.
std::size_t WholeCharacters(const char *text, std::size_t size) {
    std::size_t lead = size;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return size;  // not UTF-8: cut anywhere
    const unsigned char c = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return lead - 1 + length > size ? lead - 1 : size;
}

// Cuts an info log fetched to `got` bytes of its `total` (both without the
// terminating NUL) to what is shown: after the last whole line when the log
// did not fit (at a whole character if it is one line), and without the
// newlines GL logs end in (the log line adds its own).
void CutInfoLog(InfoLogText &log, std::size_t got, std::size_t total) {
    std::size_t kept = got;
    if (total > got) {
        const void *newline = memrchr(log.text, '\n', got);
        kept = newline ? std::size_t(static_cast<const char *>(newline) - log.text) + 1
                       : WholeCharacters(log.text, got);
    }
    log.leftOut = total - kept;
    while (kept > 0 && (log.text[kept - 1] == '\n' || log.text[kept - 1] == '\r' || log.text[kept - 1] == ' '))
        --kept;
    log.text[kept] = '\0';
}

// The log of a stage or program, at most kMaxInfoLogBytes of it. Only read
// on failure.
void FetchInfoLog(GLuint object, bool isProgram, InfoLogText &log) {
    GLint length = 0;  // with the NUL
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    GLsizei got = 0;  // without it
    if (isProgram) glGetProgramInfoLog(object, GLsizei(sizeof log.text), &got, log.text);
    else glGetShaderInfoLog(object, GLsizei(sizeof log.text), &got, log.text);
    if (got < 0) got = 0;
    if (std::size_t(got) > kMaxInfoLogBytes) got = GLsizei(kMaxInfoLogBytes);
    log.text[got] = '\0';
    const std::size_t total = length > 1 ? std::size_t(length) - 1 : 0;
    CutInfoLog(log, std::size_t(got), total > std::size_t(got) ? total : std::size_t(got));
}

// "2,612,345": counts of bytes left out are read by people.
void GroupDigits(unsigned long long n, char *out, std::size_t outSize) {
    char digits[32];
    const int count = std::snprintf(digits, sizeof digits, "%llu", n);
    std::size_t at = 0;
    for (int i = 0; i < count && at + 1 < outSize; ++i) {
        if (i > 0 && (count - i) % 3 == 0 && at + 2 < outSize) out[at++] = ',';
        out[at++] = digits[i];
    }
    out[at] = '\0';
}

// Warns "SHADER: [origin] failure: " and the start of the stage's or
// program's log, with how much of it was left out.
void WarnWithInfoLog(GLuint object, bool isProgram, const char *origin, const char *failure) {
    InfoLogText log;
    FetchInfoLog(object, isProgram, log);
    const char *text = log.text[0] ? log.text : "(no log)";
    if (log.leftOut == 0) {
        TraceLog(LOG_WARNING, "SHADER: [%s] %s: %s", origin, failure, text);
        return;
    }
    char count[40];
    GroupDigits(log.leftOut, count, sizeof count);
    TraceLog(LOG_WARNING, "SHADER: [%s] %s: %s\n... (%s more bytes of the %s log left out)", origin, failure, text,
             count, isProgram ? "linker's" : "compiler's");
}

GLuint CompileStage(GLenum kind, const char *source, const char *origin) {
    const GLuint stage = glCreateShader(kind);
    glShaderSource(stage, 1, &source, nullptr);
    glCompileShader(stage);
    GLint ok = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &ok);
    if (ok) return stage;
    WarnWithInfoLog(stage, false, origin,
                    kind == GL_VERTEX_SHADER ? "Failed to compile vertex shader" : "Failed to compile fragment shader");
    glDeleteShader(stage);
    return 0;
}

// Links and on failure logs the linker's words; 0 then.
GLuint LinkProgram(GLuint vertex, GLuint fragment, const char *what) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "vertexPosition");
    glBindAttribLocation(program, 1, "vertexTexCoord");
    glBindAttribLocation(program, 2, "vertexColor");
    glBindFragDataLocation(program, 0, "finalColor");
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    WarnWithInfoLog(program, true, what, "Failed to link shader program");
    glDeleteProgram(program);
    return 0;
}

// GLSL's name of a uniform type, for warnings.
const char *GlslTypeName(GLenum type) {
    switch (type) {
    case GL_FLOAT: return "float";
    case GL_FLOAT_VEC2: return "vec2";
    case GL_FLOAT_VEC3: return "vec3";
    case GL_FLOAT_VEC4: return "vec4";
    case GL_INT: return "int";
    case GL_INT_VEC2: return "ivec2";
    case GL_INT_VEC3: return "ivec3";
    case GL_INT_VEC4: return "ivec4";
    case GL_UNSIGNED_INT: return "uint";
    case GL_BOOL: return "bool";
    case GL_FLOAT_MAT2: return "mat2";
    case GL_FLOAT_MAT3: return "mat3";
    case GL_FLOAT_MAT4: return "mat4";
    case GL_SAMPLER_1D: return "sampler1D";
    case GL_SAMPLER_2D: return "sampler2D";
    case GL_SAMPLER_3D: return "sampler3D";
    case GL_SAMPLER_CUBE: return "samplerCube";
    case GL_SAMPLER_2D_RECT: return "sampler2DRect";
    case GL_SAMPLER_2D_ARRAY: return "sampler2DArray";
    case GL_INT_SAMPLER_2D: return "isampler2D";
    case GL_UNSIGNED_INT_SAMPLER_2D: return "usampler2D";
    default: return "of another type";
    }
}

// Whether the active uniform `name`, found at `location`, is declared with
// the type the library sets it as; if not, says so. Setting a value of
// another type would raise GL_INVALID_OPERATION and set nothing.
bool DeclaredAs(GLuint program, int location, const char *name, GLenum wanted, const char *origin) {
    if (location < 0) return false;  // unused or absent: nothing to set
    GLuint index = GL_INVALID_INDEX;
    glGetUniformIndices(program, 1, &name, &index);
    GLint type = 0;
    if (index != GL_INVALID_INDEX) glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_TYPE, &type);
    if (GLenum(type) == wanted) return true;
    TraceLog(LOG_WARNING, "SHADER: [%s] Uniform %s is %s, not %s: left unset", origin, name,
             GlslTypeName(GLenum(type)), GlslTypeName(wanted));
    return false;
}

// The standard locations, and the fixed uniforms every program starts with.
// A uniform declared with a type other than the library's is left unset (mvp
// too: the batch then never sets it), and the program is still used.
void PrepareProgram(GLuint program, int *locs, const char *origin) {
    locs[SHADER_LOC_VERTEX_POSITION] = glGetAttribLocation(program, "vertexPosition");
    locs[SHADER_LOC_VERTEX_TEXCOORD01] = glGetAttribLocation(program, "vertexTexCoord");
    locs[SHADER_LOC_VERTEX_COLOR] = glGetAttribLocation(program, "vertexColor");
    locs[SHADER_LOC_MATRIX_MVP] = glGetUniformLocation(program, "mvp");
    locs[SHADER_LOC_COLOR_DIFFUSE] = glGetUniformLocation(program, "colDiffuse");
    locs[SHADER_LOC_MAP_DIFFUSE] = glGetUniformLocation(program, "texture0");
    if (!DeclaredAs(program, locs[SHADER_LOC_MATRIX_MVP], "mvp", GL_FLOAT_MAT4, origin))
        locs[SHADER_LOC_MATRIX_MVP] = -1;
    glUseProgram(program);
    if (DeclaredAs(program, locs[SHADER_LOC_COLOR_DIFFUSE], "colDiffuse", GL_FLOAT_VEC4, origin))
        glUniform4f(locs[SHADER_LOC_COLOR_DIFFUSE], 1, 1, 1, 1);
    if (DeclaredAs(program, locs[SHADER_LOC_MAP_DIFFUSE], "texture0", GL_SAMPLER_2D, origin))
        glUniform1i(locs[SHADER_LOC_MAP_DIFFUSE], 0);
    glUseProgram(0);  // the batch selects the program at each draw
}

// Builds a program from sources; 0 when a stage fails (logged) or on a link
// failure (logged, *linkFailed set).
GLuint BuildProgram(const char *vsSource, const char *vsOrigin, const char *fsSource,
                    const char *fsOrigin, bool *linkFailed) {
    *linkFailed = false;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vsSource, vsOrigin);
    const GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, fsSource, fsOrigin) : 0;
    GLuint program = 0;
    if (vertex && fragment) {
        char what[512];
        std::snprintf(what, sizeof what, "%s + %s", vsOrigin, fsOrigin);
        program = LinkProgram(vertex, fragment, what);
        *linkFailed = program == 0;
    }
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}

}  // namespace

bool InitDefaultShader() {
    ClearForeignGlErrors("shader set-up");
    bool linkFailed = false;
    const GLuint program = BuildProgram(kDefaultVertexSource, "default vertex shader",
                                        kDefaultFragmentSource, "default fragment shader", &linkFailed);
    if (!program) return false;
    PrepareProgram(program, defaultLocations, "default shader");
    const unsigned int error = TakeGlErrors();
    if (error != GL_NO_ERROR) {
        TraceLog(LOG_WARNING, "SHADER: Default shader set-up failed (%s)", GlErrorName(error));
        glDeleteProgram(program);
        return false;
    }
    defaultShader = Shader{program, defaultLocations};
    SetBatchShader(program, defaultLocations[SHADER_LOC_MATRIX_MVP]);
    TraceLog(LOG_INFO, "SHADER: [ID %u] Default shader loaded successfully", program);
    return true;
}

void ShutdownDefaultShader() {
    if (defaultShader.id) glDeleteProgram(defaultShader.id);
    defaultShader = Shader{0, nullptr};
}

unsigned int DefaultProgram() { return defaultShader.id; }

int DefaultMvpLocation() { return defaultLocations[SHADER_LOC_MATRIX_MVP]; }

}  // namespace gfx
}  // namespace platform

using namespace platform::gfx;

extern "C" Shader LoadShader(const char *vsFileName, const char *fsFileName) {
    if (!WindowReady()) {
        TraceLog(LOG_WARNING, "SHADER: No window: shader [%s] not loaded",
                 fsFileName ? fsFileName : vsFileName ? vsFileName : "default");
        ++failedGeneration;
        return Shader{0, nullptr};
    }
    if (!vsFileName && !fsFileName) return defaultShader;

    char why[160];
    char *vsText = nullptr, *fsText = nullptr;
    const char *names[2] = {vsFileName, fsFileName};
    char **texts[2] = {&vsText, &fsText};
    for (int i = 0; i < 2; ++i) {
        if (!names[i]) continue;
        *texts[i] = ReadTextFile(names[i], why, sizeof why);
        if (!*texts[i]) {
            TraceLog(LOG_WARNING, "SHADER: [%s] Failed to read shader file: %s (using the default shader)",
                     names[i], why);
            std::free(vsText);
            return defaultShader;
        }
    }

    ClearForeignGlErrors("shader set-up");
    bool linkFailed = false;
    const GLuint program =
        BuildProgram(vsText ? vsText : kDefaultVertexSource, vsFileName ? vsFileName : "default vertex shader",
                     fsText ? fsText : kDefaultFragmentSource,
                     fsFileName ? fsFileName : "default fragment shader", &linkFailed);
    std::free(vsText);
    std::free(fsText);
    if (!program) {
        TakeGlErrors();  // a failed build is told by its log, not left for the next step
        if (linkFailed) {
            TraceLog(LOG_WARNING, "SHADER: Using the default shader instead");
            return defaultShader;
        }
        ++failedGeneration;
        return Shader{0, nullptr};
    }

    int *locs = static_cast<int *>(std::malloc(sizeof(int) * SHADER_LOC_COUNT));
    if (!locs) {
        glDeleteProgram(program);
        TraceLog(LOG_WARNING, "SHADER: Out of memory (using the default shader)");
        return defaultShader;
    }
    char origin[512];
    if (vsFileName && fsFileName) std::snprintf(origin, sizeof origin, "%s + %s", vsFileName, fsFileName);
    else std::snprintf(origin, sizeof origin, "%s", fsFileName ? fsFileName : vsFileName);
    PrepareProgram(program, locs, origin);
    const unsigned int error = TakeGlErrors();
    if (error != GL_NO_ERROR)  // not expected once the types are checked; the program still links
        TraceLog(LOG_WARNING, "SHADER: [%s] Setting up the program raised %s", origin, GlErrorName(error));
    TraceLog(LOG_INFO, "SHADER: [ID %u] Program shader loaded successfully", program);
    return Shader{program, locs};
}

extern "C" void UnloadShader(Shader shader) {
    if (shader.id == 0 || shader.id == defaultShader.id) return;
    if (WindowReady()) {
        if (BatchUses(0, shader.id)) {
            FlushBatch();
            SetBatchShader(defaultShader.id, DefaultMvpLocation());
        }
        ClearForeignGlErrors("shader unload");
        glDeleteProgram(shader.id);
        const unsigned int error = TakeGlErrors();
        if (error != GL_NO_ERROR)
            TraceLog(LOG_WARNING, "SHADER: [ID %u] Unload failed (%s)", shader.id, GlErrorName(error));
        else
            TraceLog(LOG_INFO, "SHADER: [ID %u] Unloaded shader program data from VRAM (GPU)", shader.id);
    }
    std::free(shader.locs);
}

extern "C" void BeginShaderMode(Shader shader) {
    if (!WindowReady()) return;
    if (shader.id == 0) {
        if (warnedGeneration != failedGeneration) {
            TraceLog(LOG_WARNING, "SHADER: Shader with id 0 (not loaded): drawing with the default shader");
            warnedGeneration = failedGeneration;
        }
        SetBatchShader(defaultShader.id, DefaultMvpLocation());
        return;
    }
    const int mvp = shader.locs ? shader.locs[SHADER_LOC_MATRIX_MVP]
                                : glGetUniformLocation(shader.id, "mvp");
    SetBatchShader(shader.id, mvp);
}

extern "C" void EndShaderMode(void) {
    if (!WindowReady()) return;
    SetBatchShader(defaultShader.id, DefaultMvpLocation());
}
