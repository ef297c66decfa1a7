// Why the vertex batch is built this way (platform.h, drawing, says what it
// costs the caller).
//
// It keeps two states: the one the caller wants now and the one the vertices
// already in the buffer were made under, compared only when a quad arrives.
// That is what makes a change to the same value, or a change and its undoing
// with nothing drawn in between (an additive section that draws nothing),
// cost no draw call.
//
// Everything is a quad of 4 vertices, a triangle too (see PushQuad), drawn
// as indexed triangles (0 1 2, 0 2 3) from an index buffer made once. So one
// primitive type and one buffer serve every shape, and a run of mixed shapes
// is a single draw. All memory is allocated in InitBatch, so drawing
// allocates nothing.
#include "gfx_internal.h"
#include "platform_stats.h"

#include <epoxy/gl.h>

#include <time.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace gfx {
namespace {

// 32768 quads (3 MB of vertices) hold a whole frame of the demo many times
// over, so the buffer never fills in practice.
constexpr int kMaxQuads = 32768;
constexpr unsigned int kNoTarget = ~0u;

struct DrawState {
    unsigned int texture = 0;
    int blend = BLEND_ALPHA;
    unsigned int program = 0;
    int mvpLocation = -1;

    bool operator==(const DrawState &o) const {
        return texture == o.texture && blend == o.blend && program == o.program &&
               mvpLocation == o.mvpLocation;
    }
};

struct Batch {
    Vertex *vertices = nullptr;
    int quads = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    DrawState wanted, pending;
    unsigned int target = kNoTarget;
    int targetWidth = 0, targetHeight = 0, targetBottom = 0;
    float projection[16] = {};
};

Batch batch;
unsigned int frameDraws = 0;
unsigned int lastFrameDraws = 0;
unsigned long long totalDraws = 0;

// Column-major orthographic projection: (0, 0) top-left, (w, h) bottom-right.
void SetOrtho(int width, int height) {
    float *m = batch.projection;
    std::memset(m, 0, sizeof batch.projection);
    m[0] = 2.0f / float(width);
    m[5] = -2.0f / float(height);
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[15] = 1.0f;
}

void ApplyBlend(int mode) {
    if (mode == BLEND_ADDITIVE)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

bool InitBatch() {
    batch = Batch{};
    batch.vertices = static_cast<Vertex *>(std::malloc(sizeof(Vertex) * 4 * kMaxQuads));
    auto *indices = static_cast<GLuint *>(std::malloc(sizeof(GLuint) * 6 * kMaxQuads));
    if (!batch.vertices || !indices) {
        std::free(indices);
        std::free(batch.vertices);
        batch.vertices = nullptr;
        TraceLog(LOG_WARNING, "GL: Out of memory for the vertex batch");
        return false;
    }
    for (GLuint q = 0; q < GLuint(kMaxQuads); ++q) {
        GLuint *i = indices + 6 * q;
        const GLuint v = 4 * q;
        i[0] = v; i[1] = v + 1; i[2] = v + 2;
        i[3] = v; i[4] = v + 2; i[5] = v + 3;
    }
    ClearForeignGlErrors("vertex buffer creation");
    glGenVertexArrays(1, &batch.vao);
    glBindVertexArray(batch.vao);
    glGenBuffers(1, &batch.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Vertex) * 4 * kMaxQuads), nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &batch.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(GLuint) * 6 * kMaxQuads), indices,
                 GL_STATIC_DRAW);
    std::free(indices);

    // Attribute slots 0, 1, 2 are bound by name in every program we link.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void *>(offsetof(Vertex, r)));
    const unsigned int error = TakeGlErrors();
    if (error != GL_NO_ERROR) {
        TraceLog(LOG_WARNING, "GL: Could not create the vertex buffers (%s)", GlErrorName(error));
        ShutdownBatch();
        return false;
    }
    TraceLog(LOG_INFO, "GL: Vertex batch of %i quads ready (%i KB)", kMaxQuads,
             int(sizeof(Vertex) * 4 * kMaxQuads / 1024));
    return true;
}

void ShutdownBatch() {
    if (batch.vbo) glDeleteBuffers(1, &batch.vbo);
    if (batch.ebo) glDeleteBuffers(1, &batch.ebo);
    if (batch.vao) glDeleteVertexArrays(1, &batch.vao);
    std::free(batch.vertices);
    batch = Batch{};
}

void SetBatchTexture(unsigned int texture) { batch.wanted.texture = texture; }

void SetBatchBlend(int mode) { batch.wanted.blend = mode; }

void SetBatchShader(unsigned int program, int mvpLocation) {
    batch.wanted.program = program;
    batch.wanted.mvpLocation = mvpLocation;
}

bool BatchUses(unsigned int texture, unsigned int program) {
    const bool pendingUses = batch.quads > 0 && ((texture && batch.pending.texture == texture) ||
                                                 (program && batch.pending.program == program));
    const bool wantedUses = (texture && batch.wanted.texture == texture) ||
                            (program && batch.wanted.program == program);
    return pendingUses || wantedUses;
}

Vertex *PushQuad() {
    if (!batch.vertices) return nullptr;
    if (batch.quads > 0 && (batch.quads == kMaxQuads || !(batch.pending == batch.wanted))) FlushBatch();
    if (batch.quads == 0) batch.pending = batch.wanted;
    return batch.vertices + 4 * batch.quads++;
}

void FlushBatch() {
    if (batch.quads == 0) return;
    const DriverTime driver;
    ClearForeignGlErrors("drawing");
    const DrawState &s = batch.pending;
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof(Vertex) * 4 * batch.quads), batch.vertices);
    glUseProgram(s.program);
    if (s.mvpLocation >= 0) glUniformMatrix4fv(s.mvpLocation, 1, GL_FALSE, batch.projection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    ApplyBlend(s.blend);
    glDrawElements(GL_TRIANGLES, GLsizei(6 * batch.quads), GL_UNSIGNED_INT, nullptr);
    static bool warned = false;
    GlStepSucceeded("Drawing", warned);
    ++frameDraws;
    ++totalDraws;
    batch.quads = 0;
}

void BindTarget(unsigned int framebuffer, int width, int height) {
    if (!batch.vertices) return;
    // GL counts the window's rows from the bottom: with a drawable of another
    // height the viewport starts that much higher or lower, so that the
    // scene's top row is the window's top row.
    const int bottom = framebuffer == 0 ? DrawableHeight() - height : 0;
    if (framebuffer == batch.target && width == batch.targetWidth && height == batch.targetHeight &&
        bottom == batch.targetBottom)
        return;
    FlushBatch();
    const DriverTime driver;
    ClearForeignGlErrors("a change of target");
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, bottom, width, height);
    static bool warned = false;
    GlStepSucceeded("A change of target", warned);
    SetOrtho(width, height);
    batch.target = framebuffer;
    batch.targetWidth = width;
    batch.targetHeight = height;
    batch.targetBottom = bottom;
}

unsigned int CurrentTarget() { return batch.target == kNoTarget ? 0 : batch.target; }

BatchState SaveBatchState() {
    const DrawState &w = batch.wanted;
    return BatchState{w.texture, w.program, w.blend, w.mvpLocation,
                      batch.target, batch.targetWidth, batch.targetHeight};
}

void RestoreBatchState(const BatchState &state) {
    if (state.target != kNoTarget) BindTarget(state.target, state.targetWidth, state.targetHeight);
    SetBatchTexture(state.texture);
    SetBatchBlend(state.blend);
    SetBatchShader(state.program, state.mvpLocation);
}

namespace {
double driverSeconds = 0.0;

double ThreadCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
}  // namespace

DriverTime::DriverTime() : start_(ThreadCpuSeconds()) {}
DriverTime::~DriverTime() { driverSeconds += ThreadCpuSeconds() - start_; }

void FinishFrameStats() {
    lastFrameDraws = frameDraws;
    frameDraws = 0;
}

}  // namespace gfx
}  // namespace platform

extern "C" unsigned int GetFrameDrawCalls(void) { return platform::gfx::lastFrameDraws; }

extern "C" unsigned long long GetTotalDrawCalls(void) { return platform::gfx::totalDraws; }

extern "C" double GetDriverCpuSeconds(void) { return platform::gfx::driverSeconds; }
