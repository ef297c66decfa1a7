// Textures, the default white texture and render textures on the GPU
// (platform.h, textures and shaders, says how they sample and what a failed
// load gives).
//
// Uploads keep the image's channel layout: grey is stored as one channel and
// grey+alpha as two, nothing is converted on the way, and texture swizzles
// make them read as (g, g, g, 1) and (g, g, g, a) in any shader.
//
// Nearest-neighbour and repeat, both ways, are what the API we mirror does.
// Level 0 is the only level (base and max level 0), so a texture is complete
// with nothing more uploaded; a texture waiting for mipmaps it never gets
// would sample as black.
#include "gfx_internal.h"

#include <epoxy/gl.h>

namespace platform {
namespace gfx {
namespace {

// The 1x1 white texture made by InitDefaultTexture, or 0 while there is none; UnloadTexture
// refuses to delete it and only ShutdownDefaultTexture does.
GLuint defaultTexture = 0;

// How one pixel format goes to GL: the stored format and the client layout go to glTexImage2D, the
// swizzle is set with GL_TEXTURE_SWIZZLE_RGBA, and name is only used in log lines.
struct UploadFormat {
    GLint internalFormat;
    GLenum format;
    GLint swizzle[4];
    const char *name;
};

// Returns false for any format not listed, leaving `out` untouched. For grey+alpha the texel is
// stored as two channels (R=g, G=a), and the swizzle (R, R, R, G) makes a texel with g=100, a=200
// read as (100, 100, 100, 200).
bool UploadFormatOf(int pixelFormat, UploadFormat &out) {
    switch (pixelFormat) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE:
        out = {GL_R8, GL_RED, {GL_RED, GL_RED, GL_RED, GL_ONE}, "grey"};
        return true;
    case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA:
        out = {GL_RG8, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}, "grey+alpha"};
        return true;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8:
        out = {GL_RGB8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}, "RGB"};
        return true;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8:
        out = {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, "RGBA"};
        return true;
    default:
        return false;
    }
}

// A new texture, or 0 with GL's reason in `error`.
GLuint CreateTexture(int width, int height, const UploadFormat &f, const void *pixels,
                     unsigned int &error) {
    // Errors left by earlier calls are cleared first, so TakeGlErrors below reports only this
    // creation.
    ClearForeignGlErrors("texture creation");
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed: with GL's default alignment of 4, a 3-pixel RGB row of 9 bytes
    // would be read as if padded to 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // `pixels` may be null, as for render textures, which gives storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, f.internalFormat, width, height, 0, f.format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
    glBindTexture(GL_TEXTURE_2D, 0);
    // On any error the name is deleted so nothing is left behind, and 0 is returned, which is
    // never a texture name GL hands out.
    error = TakeGlErrors();
    if (error != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        return 0;
    }
    return id;
}

}  // namespace

// Called by InitWindow once `ready` is set; a false return makes InitWindow undo its set-up and
// run without a window.
bool InitDefaultTexture() {
    static const unsigned char kWhite[4] = {255, 255, 255, 255};
    UploadFormat f{};
    // The return value is not checked because RGBA is always in the table.
    UploadFormatOf(PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, f);
    unsigned int error = GL_NO_ERROR;
    defaultTexture = CreateTexture(1, 1, f, kWhite, error);
    if (!defaultTexture) {
        TraceLog(LOG_WARNING, "TEXTURE: GL could not create the default texture (%s)", GlErrorName(error));
        return false;
    }
    // The batch starts out drawing with white, so untextured shapes sample (1, 1, 1, 1).
    SetBatchTexture(defaultTexture);
    TraceLog(LOG_INFO, "TEXTURE: [ID %u] Default texture loaded successfully (1x1 white)", defaultTexture);
    return true;
}

// Harmless when nothing was created, and it resets the id so DefaultTexture reports 0 afterwards.
void ShutdownDefaultTexture() {
    if (defaultTexture) glDeleteTextures(1, &defaultTexture);
    defaultTexture = 0;
}

unsigned int DefaultTexture() { return defaultTexture; }

}  // namespace gfx
}  // namespace platform

using namespace platform::gfx;

extern "C" Texture2D LoadTextureFromImage(Image image) {
    Texture2D texture{};
    UploadFormat f{};
    // These checks make no GL call, so they hold even without a window; every failure returns a
    // texture with id 0.
    if (!image.data || image.width <= 0 || image.height <= 0) {
        TraceLog(LOG_WARNING, "TEXTURE: Cannot make a texture of an empty image");
        return texture;
    }
    if (!UploadFormatOf(image.format, f)) {
        TraceLog(LOG_WARNING, "TEXTURE: Pixel format %i is not supported", image.format);
        return texture;
    }
    // Without a window there is no GL context to create a texture in.
    if (!WindowReady()) {
        TraceLog(LOG_WARNING, "TEXTURE: No window: %ix%i texture not created", image.width, image.height);
        return texture;
    }
    unsigned int error = GL_NO_ERROR;
    texture.id = CreateTexture(image.width, image.height, f, image.data, error);
    if (!texture.id) {
        TraceLog(LOG_WARNING, "TEXTURE: GL could not create a %ix%i texture (%s)", image.width,
                 image.height, GlErrorName(error));
        return texture;
    }
    texture.width = image.width;
    texture.height = image.height;
    // One level, matching the base and max level of 0 that CreateTexture sets.
    texture.mipmaps = 1;
    texture.format = image.format;
    TraceLog(LOG_INFO, "TEXTURE: [ID %u] Texture loaded successfully (%ix%i | %s | 1 mipmap)",
             texture.id, texture.width, texture.height, f.name);
    return texture;
}

extern "C" Texture2D LoadTexture(const char *fileName) {
    Image image = LoadImage(fileName);  // logs its own warning on failure
    if (!image.data) {
        TraceLog(LOG_WARNING, "TEXTURE: [%s] Texture not loaded: the image could not be read",
                 fileName ? fileName : "(null)");
        return Texture2D{};
    }
    // The image is freed whether or not the upload worked; glTexImage2D has already read the
    // pixels by then.
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

extern "C" void UnloadTexture(Texture2D texture) {
    // Once the window is closed the GL context is gone, so there is nothing to delete.
    if (texture.id == 0 || !WindowReady()) return;
    if (texture.id == DefaultTexture()) return;  // owned by the window
    // Quads still queued with this texture are drawn before it goes, and the batch is moved to
    // white so no later draw names a deleted texture.
    if (BatchUses(texture.id, 0)) {
        FlushBatch();
        SetBatchTexture(DefaultTexture());
    }
    const GLuint id = texture.id;
    ClearForeignGlErrors("texture unload");
    glDeleteTextures(1, &id);
    const unsigned int error = TakeGlErrors();
    if (error != GL_NO_ERROR) {
        TraceLog(LOG_WARNING, "TEXTURE: [ID %u] Unload failed (%s)", texture.id, GlErrorName(error));
        return;
    }
    TraceLog(LOG_INFO, "TEXTURE: [ID %u] Unloaded texture data from VRAM (GPU)", texture.id);
}

// The window is checked before the size, so without a window even a bad size gets the "No window"
// warning.
extern "C" RenderTexture2D LoadRenderTexture(int width, int height) {
    RenderTexture2D target{};
    if (!WindowReady()) {
        TraceLog(LOG_WARNING, "FBO: No window: %ix%i render texture not created", width, height);
        return target;
    }
    if (width <= 0 || height <= 0) {
        TraceLog(LOG_WARNING, "FBO: Render texture size %ix%i is not usable", width, height);
        return target;
    }
    UploadFormat f{};
    UploadFormatOf(PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, f);
    ClearForeignGlErrors("render texture creation");
    unsigned int error = GL_NO_ERROR;
    // If this fails, colour is 0 and error already holds the reason; the steps below still run and
    // the combined check then rejects the result.
    const GLuint colour = CreateTexture(width, height, f, nullptr, error);
    GLuint depth = 0, framebuffer = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The framebuffer that was current before is bound again, so a call made inside
    // BeginTextureMode keeps drawing where it was.
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentTarget());
    // When colour is 0, CreateTexture has already taken the errors, so error keeps its reason
    // instead of being overwritten.
    if (colour) error = TakeGlErrors();
    if (!colour || status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        TraceLog(LOG_WARNING, "FBO: %ix%i render texture is incomplete (status 0x%x, %s)", width,
                 height, unsigned(status), GlErrorName(error));
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        if (colour) glDeleteTextures(1, &colour);
        // The deletes and any renderbuffer or framebuffer errors are flushed here so the next
        // ClearForeignGlErrors finds nothing to blame on others.
        TakeGlErrors();  // the failure is told; nothing of it is left for the next step
        return target;
    }
    target.id = framebuffer;
    // Fields in order: id, width, height, mipmaps, format.
    target.texture = Texture2D{colour, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    // The depth buffer is a renderbuffer kept in a Texture2D with format 0; UnloadRenderTexture
    // deletes it as a renderbuffer, never as a texture.
    target.depth = Texture2D{depth, width, height, 1, 0};
    TraceLog(LOG_INFO, "FBO: [ID %u] Render texture created successfully (%ix%i, colour texture %u)",
             framebuffer, width, height, colour);
    return target;
}

extern "C" void UnloadRenderTexture(RenderTexture2D target) {
    if (target.id == 0 || !WindowReady()) return;
    // If the target being unloaded is current, drawing goes back to the window first, so nothing
    // is drawn into a deleted framebuffer.
    if (CurrentTarget() == target.id) BindTarget(0, WindowWidth(), WindowHeight());
    // Only the colour texture can be in the batch; the depth renderbuffer is never sampled.
    if (BatchUses(target.texture.id, 0)) {
        FlushBatch();
        SetBatchTexture(DefaultTexture());
    }
    const GLuint framebuffer = target.id, colour = target.texture.id, depth = target.depth.id;
    ClearForeignGlErrors("render texture unload");
    glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteTextures(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    const unsigned int error = TakeGlErrors();
    if (error != GL_NO_ERROR) {
        TraceLog(LOG_WARNING, "FBO: [ID %u] Unload failed (%s)", target.id, GlErrorName(error));
        return;
    }
    TraceLog(LOG_INFO, "FBO: [ID %u] Unloaded render texture and its colour and depth buffers", target.id);
}

extern "C" void BeginTextureMode(RenderTexture2D target) {
    if (target.id == 0 || !WindowReady()) return;
    // The viewport takes the target's texture size instead of the window's.
    BindTarget(target.id, target.texture.width, target.texture.height);
}

extern "C" void EndTextureMode(void) {
    if (!WindowReady()) return;
    // There is no nesting: this always returns to the window, whatever target was bound before.
    BindTarget(0, WindowWidth(), WindowHeight());
}
