// GL errors, step by step. GL keeps an error flag until someone asks for it
// with glGetError, so an error raised by one call is reported to whichever
// call asks next. Each GL step of the library (texture and render texture
// creation, shader set-up, batch flush, clear, target change, read-back,
// unload) therefore clears what is pending before it starts and takes its
// own errors when it ends: its result depends on its own calls only.
//
// Anything pending when a step starts was raised outside the library (every
// step of ours takes its own); it is cleared with a WARNING that says so,
// never counted as the step's failure.
#include "gfx_internal.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace platform {
namespace gfx {
namespace {

// A context in a bad state could keep raising; a step reads no more than this.
constexpr int kMaxErrorsRead = 16;

}  // namespace

const char *GlErrorName(unsigned int error) {
    switch (error) {
    case GL_NO_ERROR: return "GL_NO_ERROR";
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: {
        static char other[32];
        std::snprintf(other, sizeof other, "GL error 0x%04x", error);
        return other;
    }
    }
}

unsigned int TakeGlErrors() {
    GLenum first = GL_NO_ERROR;
    for (int n = 0; n < kMaxErrorsRead; ++n) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        if (first == GL_NO_ERROR) first = error;
    }
    return first;
}

void ClearForeignGlErrors(const char *step) {
    const unsigned int pending = TakeGlErrors();
    if (pending != GL_NO_ERROR)
        TraceLog(LOG_WARNING, "GL: %s, raised outside the library, was still pending: cleared before %s",
                 GlErrorName(pending), step);
}

bool GlStepSucceeded(const char *step, bool &warned) {
    const unsigned int error = TakeGlErrors();
    if (error == GL_NO_ERROR) return true;
    if (!warned) {
        TraceLog(LOG_WARNING, "GL: %s failed with %s (said once)", step, GlErrorName(error));
        warned = true;
    }
    return false;
}

}  // namespace gfx
}  // namespace platform
