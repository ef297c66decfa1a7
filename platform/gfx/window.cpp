// The window and the frame; platform.h (window and time) says what they
// promise.
//
// A failed InitWindow undoes whatever part of it succeeded and leaves the
// library "not ready" instead of ending the program: every call then stays
// harmless, and the failure shows in the exit status (exit_status.cpp says
// why). `ready` is set before the GPU set-up because that set-up goes through
// calls that check it.
//
// EndDrawing's order comes from GL and from the clock: the captures can only
// read the frame before the swap (capture.cpp says why), so they run between
// the flush and the swap, and anything drawn for the screen alone comes after
// them; the frame time is taken after the swap so that the swap and the vsync
// wait are part of it; events come last, so that what they ask for acts on
// the next frame. A close asked for by the same poll as a capture waits for
// the frame that serves it (CloseWaitsForCaptures).
//
// The scene is a fixed picture, so a size changed from outside is undone, not
// followed. SDL sends its "resized" event only for changes made from outside,
// which makes it the cue to put the window back; "size changed", sent for
// every change, only takes in the drawable's new size (the GL framebuffer the
// window shows). While the two sizes differ the viewport keeps the scene's
// top-left at the window's top-left, and captures read only the part of the
// drawable that the scene covers.
#include "gfx_internal.h"
#include "platform_stats.h"
#include "recording_marker.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform {
namespace gfx {
namespace {

struct WindowState {
    SDL_Window *window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoUp = false;
    bool ready = false;
    bool closeRequested = false;
    bool inFrame = false;
    int width = 0;
    int height = 0;
    int drawableWidth = 0;   // the GL framebuffer the window shows, in pixels
    int drawableHeight = 0;
    unsigned int flags = 0;
    unsigned long long framesDone = 0;
    // Size events as SDL queues them, and their count when this frame began.
    unsigned long long sizeEvents = 0;
    unsigned long long sizeEventsAtFrameStart = 0;
};

WindowState state;

const char *GlString(GLenum name) {
    const GLubyte *text = glGetString(name);
    return text ? reinterpret_cast<const char *>(text) : "(unknown)";
}

// Counts size events the moment SDL queues them (while it pumps X's events),
// not when the program polls them: FrameSizeSteady must see every size the
// driver may have seen. Window events are only queued on the main thread.
int SDLCALL CountSizeEvents(void *, SDL_Event *event) {
    if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                           event->window.event == SDL_WINDOWEVENT_RESIZED))
        ++state.sizeEvents;
    return 0;
}

// Undoes whatever part of InitWindow succeeded.
void TearDown() {
    SDL_DelEventWatch(CountSizeEvents, nullptr);
    if (state.context) SDL_GL_DeleteContext(state.context);
    if (state.window) SDL_DestroyWindow(state.window);
    if (state.videoUp) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last SDL user shuts SDL down entirely (its D-Bus link too);
        // while audio still runs SDL stays up for it.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    state.context = nullptr;
    state.window = nullptr;
    state.videoUp = false;
    state.ready = false;
}

bool OpenWindow(int width, int height, const char *title) {
    if (!StartVideo()) return false;  // it says why
    state.videoUp = true;
    SDL_AddEventWatch(CountSizeEvents, nullptr);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    state.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!state.window) {
        TraceLog(LOG_ERROR, "DISPLAY: Could not create a %ix%i window (%s): running without a window",
                 width, height, SDL_GetError());
        return false;
    }
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) {
        TraceLog(LOG_ERROR, "GL: No OpenGL 3.3 core context (%s): running without a window",
                 SDL_GetError());
        return false;
    }
    if (SDL_GL_MakeCurrent(state.window, state.context) != 0 || epoxy_gl_version() < 33) {
        TraceLog(LOG_ERROR, "GL: The context offers OpenGL %i.%i, 3.3 is needed: running without a window",
                 epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    return true;
}

void LogDisplay() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(state.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) {
        char rate[32] = "unknown rate";
        if (mode.refresh_rate > 0) SDL_snprintf(rate, sizeof rate, "%i Hz", mode.refresh_rate);
        TraceLog(LOG_INFO, "DISPLAY: Display %i is %ix%i at %s (video driver %s)", display, mode.w,
                 mode.h, rate, SDL_GetCurrentVideoDriver());
    }
    TraceLog(LOG_INFO, "DISPLAY: Window of %ix%i opened", state.width, state.height);
    TraceLog(LOG_INFO, "GL: Vendor:   %s", GlString(GL_VENDOR));
    TraceLog(LOG_INFO, "GL: Renderer: %s", GlString(GL_RENDERER));
    TraceLog(LOG_INFO, "GL: Version:  %s", GlString(GL_VERSION));
    TraceLog(LOG_INFO, "GL: GLSL:     %s", GlString(GL_SHADING_LANGUAGE_VERSION));
}

void SetSwapInterval() {
    const bool vsync = (state.flags & FLAG_VSYNC_HINT) != 0;
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0)
        TraceLog(LOG_INFO, "DISPLAY: Swap interval %i not available (%s)", vsync ? 1 : 0, SDL_GetError());
    else
        TraceLog(LOG_INFO, "DISPLAY: Vsync %s", vsync ? "on" : "off");
}

// Takes in the drawable's size; if it changed while the window is the
// target, the viewport follows at once.
void RefreshDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state.window, &w, &h);
    if (w == state.drawableWidth && h == state.drawableHeight) return;
    state.drawableWidth = w;
    state.drawableHeight = h;
    if (CurrentTarget() == 0) BindTarget(0, state.width, state.height);
}

void OnWindowEvent(const SDL_WindowEvent &event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        state.closeRequested = true;
        break;
    case SDL_WINDOWEVENT_RESIZED:  // from outside: put it back
        if (event.data1 != state.width || event.data2 != state.height) {
            TraceLog(LOG_INFO, "DISPLAY: Window resized from outside to %ix%i: put back to %ix%i",
                     event.data1, event.data2, state.width, state.height);
            SDL_SetWindowSize(state.window, state.width, state.height);
        }
        RefreshDrawableSize();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        RefreshDrawableSize();
        break;
    default:
        break;
    }
}

void PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            state.closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                state.closeRequested = true;
            } else if (event.key.keysym.sym == SDLK_F12) {
                if (event.key.keysym.mod & KMOD_CTRL)
                    RequestRecordingToggle();
                else
                    RequestScreenshot();
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace

bool WindowReady() { return state.ready; }
bool InFrame() { return state.ready && state.inFrame; }
int WindowWidth() { return state.width; }
int WindowHeight() { return state.height; }
int DrawableWidth() { return state.drawableWidth; }
int DrawableHeight() { return state.drawableHeight; }

bool FrameSizeSteady() {
    // The driver learns the window's size from the X server on the same
    // connection as SDL, so any size it took for this frame's buffer came
    // with (or after) an event that is in the queue by now.
    SDL_PumpEvents();
    return state.sizeEvents == state.sizeEventsAtFrameStart;
}

}  // namespace gfx
}  // namespace platform

using namespace platform::gfx;

extern "C" void SetConfigFlags(unsigned int flags) { state.flags = flags; }

extern "C" void InitWindow(int width, int height, const char *title) {
    if (state.ready) {
        TraceLog(LOG_WARNING, "DISPLAY: InitWindow called while a window is open: ignored");
        return;
    }
    if (width <= 0 || height <= 0) {
        TraceLog(LOG_ERROR, "DISPLAY: Window size %ix%i is not usable: running without a window",
                 width, height);
        SetWindowFailed(true);
        return;
    }
    state.width = width;
    state.height = height;
    state.drawableWidth = state.drawableHeight = 0;
    state.closeRequested = false;
    state.inFrame = false;
    if (!OpenWindow(width, height, title)) {
        TearDown();
        SetWindowFailed(true);
        return;
    }
    LogDisplay();
    SetSwapInterval();
    InstallStopSignals();  // after SDL's own, for SIGINT and SIGTERM

    state.ready = true;  // the GPU set-up below checks it
    if (!InitBatch() || !InitDefaultTexture() || !InitDefaultShader()) {
        TraceLog(LOG_ERROR, "GL: Could not set up drawing: running without a window");
        ShutdownDefaultShader();
        ShutdownDefaultTexture();
        ShutdownBatch();
        TearDown();
        SetWindowFailed(true);
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // flipped and rotated quads face either way
    glEnable(GL_BLEND);
    RefreshDrawableSize();
    BindTarget(0, width, height);
    StartClock();
    SetWindowFailed(false);
    TraceLog(LOG_INFO, "DISPLAY: Ready: %ix%i, origin top-left, y down", width, height);
}

extern "C" bool WindowShouldClose(void) {
    if (!state.ready) return true;
    if (!state.closeRequested && !HangUpSeen()) return false;
    // An F12 seen by the same event poll as the close still gets its frame.
    return !CloseWaitsForCaptures(state.framesDone);
}

extern "C" bool IsWindowReady(void) { return state.ready; }

extern "C" int GetScreenWidth(void) { return state.width; }

extern "C" int GetScreenHeight(void) { return state.height; }

extern "C" void BeginDrawing(void) {
    if (!state.ready) return;
    state.inFrame = true;
    // A frame that will be captured starts from every size event that has
    // arrived, so that FrameSizeSteady judges this frame alone.
    if (CapturePending()) SDL_PumpEvents();
    RefreshDrawableSize();  // a size set since the last event poll
    state.sizeEventsAtFrameStart = state.sizeEvents;
    MarkFrameBegin();
}

extern "C" void EndDrawing(void) {
    if (!state.ready) return;
    state.inFrame = true;  // the captures read the frame, even one never begun
    FlushBatch();
    // The captures read the frame as the scene drew it; the files are made
    // on the capture worker.
    RunCaptures();
    // Shown on screen but kept out of every capture: drawn after the
    // captures' reads and before the swap.
    if (GifRecording()) DrawRecordingMarker(ClockNow());
    state.inFrame = false;
    {
        const DriverTime driver;
        SDL_GL_SwapWindow(state.window);
    }
    MarkFrameEnd();
    FinishFrameStats();
    PollEvents();
    state.sizeEventsAtFrameStart = state.sizeEvents;  // also for a frame never begun
    // A benchmark's or test's hook (platform_stats.h); the demo has none.
    ++state.framesDone;
    if (PlatformOnFrameEnd && PlatformOnFrameEnd(state.framesDone)) state.closeRequested = true;
}

extern "C" void CloseWindow(void) {
    if (!state.window) return;  // never opened: nothing to say
    if (state.ready) {
        FinishCaptures();  // every capture complete on disk, a recording finished whole
        ShutdownBatch();
        ShutdownDefaultShader();
        ShutdownDefaultTexture();
    }
    TearDown();
    state.inFrame = false;
    TraceLog(LOG_INFO, "Window closed successfully");
}
