// platform.h - the demo's window, drawing, image and audio layer.
//
// This is the only header the scene includes. It offers a small immediate-mode
// API in the style of the well-known raylib 5.5 interface (same function names,
// same value types, same behaviour for the calls the scene makes), implemented
// from scratch on SDL2, OpenGL 3.3 core (through libepoxy), libpng, libmpg123
// and giflib. The scene (src/) never touches those libraries, nor do the
// benchmarks or the asset tools (which write PNG files through png_io.h).
// Only tests do, to check the library from outside: tests/gfx (SDL windows,
// events and key codes; GL calls through libepoxy; giflib to read
// recordings back; Xlib to resize the window), tests/e2e (Xlib, to find and
// read the demo's windows), tests/support (libpng, to write and read PNG
// files of every colour type) and tests/assets (libmpg123, to decode the
// shipped MP3).
//
// How it is used:
//
//     SetConfigFlags(FLAG_VSYNC_HINT);
//     InitWindow(1224, 672, "title");          // window + GL context
//     InitAudioDevice();
//     Texture2D t = LoadTexture("gfx/x.png");  // values returned by copy
//     while (!WindowShouldClose()) {            // close button or Esc
//         BeginDrawing();
//         ClearBackground(color);
//         DrawTexturePro(t, src, dst, origin, degrees, tint);
//         EndDrawing();                         // flush, swap, time, events
//     }
//     UnloadTexture(t);
//     CloseWindow();
//
// What holds for every call:
//   - One thread: the library is called from the program's main thread, the
//     one that opens the window. Audio is mixed on a thread of SDL's, and
//     capture files are written on a worker thread of the library's (see
//     captures); nothing here exposes either.
//   - Loads never throw and are never fatal: a failure is logged
//     ("WARNING: ...") and an empty value comes back (id 0, data NULL, an
//     all-zero Music), which every other call accepts; unloading it does
//     nothing.
//   - Without a window (see InitWindow) every window, drawing and GPU call
//     does nothing; images, audio and logging work all the same.
// Each section below opens with what its calls promise.
//
// The platform's files, by folder (and the target each one makes):
//   include/  platform_api (headers only): this file, and platform_stats.h
//             with what tests and benchmarks ask of the library itself
//   png/      platform_png: png_io.cpp, PNG files through libpng
//             (include/png_io.h; also used by the asset tools and tests)
//   core/     platform_core: log.cpp (TraceLog), log_repeats.cpp
//             (include/log_repeats.h: how a line that keeps recurring is cut
//             down to its first lines and a count), color.cpp (Fade),
//             image.cpp (GetImageColor), image_load.cpp (LoadImage, UnloadImage);
//             platform_input: input_file.cpp (include/input_file.h), the one
//             way every loader opens a file (regular files only, never
//             blocking), the PNG reader's too
//   gfx/      platform_gfx: window.cpp (SDL window, GL context, the frame,
//             events), frame_clock.cpp (GetTime, GetFrameTime, the test
//             clock), gl_batch.cpp (the vertex batch, GL state, draw counts),
//             draw.cpp (clears, shapes, textured quads, blend modes),
//             texture.cpp (textures, the default white texture, render
//             textures), shader.cpp (default shader, LoadShader, shader mode),
//             capture.cpp (pixel reads, F12 screenshots, what a close and the
//             shut-down owe the captures), gif_recorder.cpp (Ctrl+F12 GIF
//             recordings: the frames taken), gl_errors.cpp (each GL step
//             clears and takes its own errors), video_driver.cpp (which SDL
//             video driver opens the window), exit_status.cpp (exit status 1
//             after an InitWindow that opened no window), stop_signals.cpp
//             (a hang-up asks to close, SIGPIPE ignored), recording_marker.cpp
//             (recording_marker.h: the blinking marker over a recording
//             window) in pixel_font.cpp (pixel_font.h, the library's own
//             font); gfx_internal.h between them. platform_gfx_fakeclock is
//             the same built with the test clock.
//             platform_capture, no GL: capture_queue.cpp (the capture worker
//             thread and its bounds, capture_queue.h), capture_files.cpp
//             (files created and removed in a shared folder),
//             screenshot_file.cpp (PNG), gif_file.cpp (GIF, its delays);
//             capture_files.h between them
//   audio/    platform_audio: audio_device.cpp (SDL output device, the mixer
//             on the audio thread, master volume), audio_stream.cpp (each
//             stream's ring of buffers, its level through the pan law),
//             resampler.cpp (rate and channel conversion), mp3_decoder.cpp
//             (libmpg123, seamless looping), mp3_length.cpp (mp3_length.h:
//             how long a file really is, cut short or not), music_stream.cpp
//             (the Music calls); audio_internal.h between them
//   record/   platform_record: record.cpp, a recording stand-in for tests
//             (record.h) in place of gfx, audio and the image loads
// The demo links the interface target `platform`: gfx, audio and core.
#ifndef PLATFORM_H
#define PLATFORM_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------- value types

// 8-bit RGBA colour. As a 32-bit little-endian word red is the lowest byte.
typedef struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
} Color;

typedef struct Vector2 {
    float x;
    float y;
} Vector2;

typedef struct Rectangle {
    float x;
    float y;
    float width;
    float height;
} Rectangle;

// GPU texture. id 0 means "no texture" (a failed load); drawing it does nothing.
typedef struct Texture {
    unsigned int id;
    int width;
    int height;
    int mipmaps;
    int format;  // PixelFormat
} Texture;
typedef Texture Texture2D;

// CPU-side pixels. data == NULL means an empty image (a failed load).
typedef struct Image {
    void *data;
    int width;
    int height;
    int mipmaps;
    int format;  // PixelFormat
} Image;

// GPU program plus its table of standard locations (ShaderLocationIndex).
// id 0 with locs == NULL is a program that failed to compile.
typedef struct Shader {
    unsigned int id;
    int *locs;
} Shader;

// Off-screen frame buffer: colour texture and depth attachment.
typedef struct RenderTexture {
    unsigned int id;
    Texture texture;
    Texture depth;
} RenderTexture;
typedef RenderTexture RenderTexture2D;

// Streamed audio: a ring of buffers that the mixing thread reads.
typedef struct AudioStream {
    struct AudioBuffer *buffer;  // opaque; NULL when the stream does not exist
    unsigned int sampleRate;
    unsigned int sampleSize;     // bits per sample
    unsigned int channels;
} AudioStream;

// A music stream: an AudioStream fed by a decoder.
typedef struct Music {
    AudioStream stream;
    unsigned int frameCount;  // total frames of the decoded track
    bool looping;             // starts over at the end (the default)
    int ctxType;              // MusicContextType
    void *ctxData;            // decoder state; NULL when nothing loaded
} Music;

// ------------------------------------------------------------------ constants

enum ConfigFlags {
    FLAG_VSYNC_HINT = 0x00000040
};

enum BlendMode {
    BLEND_ALPHA = 0,     // src * srcAlpha + dst * (1 - srcAlpha), alpha alike
    BLEND_ADDITIVE = 1   // src * srcAlpha + dst
};

enum TraceLogLevel {
    LOG_ALL = 0,
    LOG_TRACE,
    LOG_DEBUG,
    LOG_INFO,
    LOG_WARNING,
    LOG_ERROR,
    LOG_FATAL,
    LOG_NONE
};

enum PixelFormat {
    PIXELFORMAT_UNCOMPRESSED_GRAYSCALE = 1,  // 8-bit grey
    PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA = 2, // 8-bit grey + 8-bit alpha
    PIXELFORMAT_UNCOMPRESSED_R8G8B8 = 4,     // 24 bpp
    PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 = 7    // 32 bpp
};

enum MusicContextType {
    MUSIC_AUDIO_NONE = 0,
    MUSIC_AUDIO_MP3 = 5
};

// Indices into Shader.locs; -1 where the program has no such input.
enum ShaderLocationIndex {
    SHADER_LOC_VERTEX_POSITION = 0,
    SHADER_LOC_VERTEX_TEXCOORD01 = 1,
    SHADER_LOC_VERTEX_COLOR = 2,
    SHADER_LOC_MATRIX_MVP = 3,
    SHADER_LOC_COLOR_DIFFUSE = 4,
    SHADER_LOC_MAP_DIFFUSE = 5,  // sampler texture0
    SHADER_LOC_COUNT = 6
};

enum KeyboardKey {
    KEY_ESCAPE = 256,
    KEY_F12 = 301,
    KEY_LEFT_CONTROL = 341,
    KEY_RIGHT_CONTROL = 345
};

#ifdef __cplusplus
#define PLATFORM_COLOR(r, g, b, a) Color{r, g, b, a}
#else
#define PLATFORM_COLOR(r, g, b, a) ((Color){r, g, b, a})
#endif

#define WHITE  PLATFORM_COLOR(255, 255, 255, 255)
#define BLACK  PLATFORM_COLOR(0, 0, 0, 255)
#define BLUE   PLATFORM_COLOR(0, 121, 241, 255)
#define PURPLE PLATFORM_COLOR(200, 122, 255, 255)
#define BLANK  PLATFORM_COLOR(0, 0, 0, 0)

// ------------------------------------------------------------ window and time
//
// InitWindow opens one window of the given size with an OpenGL 3.3 core
// context, vsync if FLAG_VSYNC_HINT was set, and everything drawing needs.
// Its video driver is the first, in SDL's order, that starts among those that
// can show a window (x11, wayland, KMSDRM, ...), never one that shows nothing
// (offscreen, dummy), unless SDL_VIDEODRIVER names a driver: that one is used
// as named. A second InitWindow while the window is open is ignored with a
// WARNING.
//
// When no window can be had (no driver that shows one, no OpenGL 3.3, a size
// that is not positive), InitWindow logs an ERROR with the reason (for each
// driver tried, what it lacked, as far as can be told) and the library stays
// not ready: IsWindowReady() is false, WindowShouldClose() is true so the
// program's loop ends at once, drawing calls do nothing and GPU loads return
// id 0. The process then ends with exit status 1, whatever main returns. The
// exit handlers registered after that InitWindow (the program's shut-down,
// say) run first; what would run after them does not: handlers and static
// destructors registered before it, the destructors of the program and its
// libraries, tools that hook the exit the same way (a sanitizer's leak check,
// coverage counters). C streams are flushed first. A later InitWindow that
// opens its window cancels this.
//
// EndDrawing finishes a frame in a fixed order: it draws what is pending,
// reads the frame just drawn for the captures asked for (see captures),
// swaps, takes the frame time, then polls events for the next frame: the
// close button and Esc (WindowShouldClose), F12 and Ctrl+F12. The library
// never clears anything by itself.
//
// WindowShouldClose also turns true on Ctrl+C (SIGINT), SIGTERM and a
// hang-up (SIGHUP, as when the terminal is closed), so that every way of
// stopping the program runs its normal shut-down. Whatever the way, it
// turns true only once the captures asked for have had their frame (see
// captures). From InitWindow on the library catches those signals and
// ignores SIGPIPE (a log line written to a pipe nobody reads any more fails
// instead of ending the process), each only if it still has its default
// action: under nohup a hang-up is still ignored.
//
// The window is not resizable, but a window manager or another X client can
// still change its size; it is put back as soon as the change is seen. Until
// then, or for good where the window system refuses, the scene keeps its size
// (GetScreenWidth/Height say what InitWindow was given) and its top-left
// stays at the window's top-left.
//
// GetTime counts seconds since InitWindow on a monotonic clock. GetFrameTime
// is the last whole frame, from the end of one EndDrawing to the end of the
// next, both taken after the swap, so the swap and any vsync wait are part of
// it; the very first frame counts from its BeginDrawing. It is 0 until a
// frame has finished.

void SetConfigFlags(unsigned int flags);      // before InitWindow
void InitWindow(int width, int height, const char *title);
bool WindowShouldClose(void);                 // close button, Esc or a stop signal seen
void CloseWindow(void);                       // finishes every capture; logs "Window closed successfully" last
bool IsWindowReady(void);
int GetScreenWidth(void);
int GetScreenHeight(void);
float GetFrameTime(void);
double GetTime(void);

// ------------------------------------------------------------------- captures
//
// F12 saves the frame as screenshot000.png, screenshot001.png, ... and
// Ctrl+F12 starts or stops a GIF recording, screenrec000.gif, ... (CloseWindow
// stops one too), in the working directory. A key is acted on at the next
// EndDrawing, after its drawing and before its swap, so a capture holds
// exactly the frame about to be shown. Every press counts: presses seen by
// the same event poll are a screenshot each, all of that one frame. A
// numbered capture takes the first number, 000 to 999, with no file under
// it: an existing file is never overwritten, not even one that appears
// meanwhile, and a link planted under the name is not followed. A capture
// that cannot be written logs a WARNING and the program carries on; its
// unfinished file is removed, unless the name has meanwhile become someone
// else's file, which is left alone.
//
// The drawing thread only reads the frame. The files are created, encoded
// and written on a worker thread of the library's, at a lower priority, in
// the order they were asked for, so a capture never stalls the animation;
// each log line ("SYSTEM: [screenshot000.png] Screenshot taken
// successfully", "SYSTEM: Started GIF recording: ...", "SYSTEM: Stopped GIF
// recording: ... (N frames)") comes once its file is done. Screenshots on
// their way to disk hold at most 32 MiB of frames (always at least one); a
// press beyond that is served by a
// later frame, never lost. Nothing is lost at the end either: a close asked
// for (Esc, the close button, a stop signal) while a capture is still owed
// waits for it, WindowShouldClose staying false for the frames it needs, at
// most 60; what still could not be taken is logged as not saved. CloseWindow,
// and the exit of a program that never calls it, return only once every
// capture in hand is complete on disk, a recording running then finished as
// a whole GIF.
//
// A recording takes a frame once at least 40 ms have passed since the last
// (at most 25 a second), shows each frame for as long as it was on screen
// (the delays add up to the time recorded), loops for ever and uses a fixed
// palette (a 6x7x6 colour cube, 4x4 ordered dither). At most 3 of its frames
// wait for the worker; when all 3 do, the frame is not taken, and the one
// before stays on screen longer: a busy machine costs the recording frames,
// never its real speed nor the animation's. It keeps the size the window
// showed when it started: while the window shows another size no frame is
// taken, and the last one stays on screen longer. While it runs, the window
// (never the recording: it is drawn after the frame is taken) shows a
// blinking marker in its bottom-left corner in every odd half second since
// InitWindow: a maroon disc of radius 10 at (30, height - 20) and "GIF
// RECORDING" in red, in the library's own 10-pixel font, from (50, height - 25).
//
// TakeScreenshot writes an opaque PNG under the given name, replacing that
// file: inside a frame, of what has been drawn so far; outside one, of the
// next frame, at its EndDrawing (or a later one, while the screenshots on
// their way hold their bound). While the window is resized from outside,
// every capture holds the part of the scene the window shows, never pixels
// the scene did not draw: a frame during which the window's size changed is
// not captured, and what was asked of it is taken from the next frame.

void TakeScreenshot(const char *fileName);

// ------------------------------------------------------------------- drawing
//
// Coordinates are pixels of the current target (the window, or a render
// texture in texture mode), origin top-left, y down. Angles are degrees with
// 0 along +x, so positive angles turn clockwise on screen.
//
// Drawing is batched: shapes and sprites go into one vertex buffer that is
// sent to GL when something is drawn under another texture, blend mode or
// shader than what is pending, and at a change of target, ClearBackground, a
// pixel read (platform_stats.h), the end of a frame or a full buffer. Setting
// a mode costs nothing by itself: a mode set and undone with nothing drawn in
// between costs no draw call. Shapes are drawn with a 1x1 white texture, so
// rectangles and rings mixed are one draw call. Drawing allocates nothing. A
// GL step that fails logs a WARNING the first time, not every frame.
//
// DrawRing fills the band between the two radii (inner 0: a disc, or a pie
// slice) from startAngle to endAngle, either pair in either order; a sweep or
// an outer radius that is not above 0 (or NaN) draws nothing. Fewer segments
// than one per 90 degrees of sweep ask for a count chosen here: enough that
// no chord strays more than half a pixel from the circle, and at least that
// minimum. Never more than 4096.
//
// DrawTexturePro draws the `source` texels (a negative width or height flips
// them) into `dest`, turned by `rotation` degrees about `origin`, a point
// relative to dest's top-left that lands on (dest.x, dest.y). DrawTextureRec
// draws the source at its own size with its top-left at `position`. A texture
// with id 0 draws nothing.
//
// BeginBlendMode takes BLEND_ALPHA (the default) or BLEND_ADDITIVE; any other
// value is alpha. Shader mode draws with the shader's program until
// EndShaderMode; a shader with id 0 (a failed load) draws with the default
// one, with a WARNING once per failed load, not every frame.
//
// Texture mode draws into a render texture with the same top-left, y-down
// coordinates as the window; a render texture with id 0 is no target, and
// drawing stays where it was. Like any GL framebuffer the texture then holds
// the top of the picture at t = 1, so it is shown upright by drawing it with
// a negative source height:
//     BeginTextureMode(rt); ... EndTextureMode();
//     DrawTextureRec(rt.texture, Rectangle{0, 0, w, -h}, Vector2{0, 0}, WHITE);

void BeginDrawing(void);
void EndDrawing(void);
void ClearBackground(Color color);            // colour and depth of the current target
void BeginTextureMode(RenderTexture2D target);
void EndTextureMode(void);
void BeginShaderMode(Shader shader);
void EndShaderMode(void);
void BeginBlendMode(int mode);
void EndBlendMode(void);                      // back to BLEND_ALPHA

Color Fade(Color color, float alpha);         // alpha clamped to 0..1, byte = 255*alpha truncated

void DrawRectangle(int posX, int posY, int width, int height, Color color);
void DrawRing(Vector2 center, float innerRadius, float outerRadius,
              float startAngle, float endAngle, int segments, Color color);
void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint);
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest,
                    Vector2 origin, float rotation, Color tint);

// --------------------------------------------------------------------- images
//
// CPU-side pixels; no window needed. LoadImage reads a PNG and keeps the
// file's channel layout (grey, grey+alpha, RGB or RGBA: the PixelFormat), so
// a file without alpha reads as opaque everywhere. Palette images come as RGB
// (RGBA with a transparency chunk), 16-bit samples as 8-bit. GetImageColor
// reads one pixel as RGBA, grey as (g, g, g, 255) or (g, g, g, a); outside
// the image, or from an empty one, it logs a WARNING and gives {0, 0, 0, 0}.

Image LoadImage(const char *fileName);        // PNG
void UnloadImage(Image image);
Color GetImageColor(Image image, int x, int y);

// ------------------------------------------------------- textures and shaders
//
// Textures keep their image's channel layout too, and any shader reads grey
// as (g, g, g, 1) and grey+alpha as (g, g, g, a). Every texture, the colour
// texture of a render texture included, samples nearest-neighbour and repeats
// on both axes: a sprite drawn at any size shows its texels' own colours, and
// a source rectangle reaching past an edge reads the texture again from the
// other side. There is one level, no mipmaps; a shader that wants a smoother
// look filters in its own code. A render texture is an RGBA8 colour texture
// with a depth buffer. Unloading what pending drawing still uses draws that
// first; unloading the render texture being drawn into returns drawing to the
// window. The default texture and the default shader cannot be unloaded.
//
// Every shader program has the same inputs, so a custom stage is written
// against these names: vertex inputs vertexPosition, vertexTexCoord and
// vertexColor, the uniform mat4 mvp (set at each draw); in the fragment stage
// fragTexCoord, fragColor, sampler2D texture0 (unit 0), vec4 colDiffuse
// (white) and the output finalColor. A NULL file name takes the default
// stage, which a custom fragment stage works with:
//     Shader crt = LoadShader(NULL, "gfx/crt.fs");
// A uniform of those names declared with another type (a vec3 colDiffuse,
// say) is left unset with a WARNING, and the program is used all the same. A
// file that cannot be read, or a program that does not link, gives the
// default shader back; a stage that does not compile gives {0, NULL}. The
// WARNING for a failed build quotes the driver's log up to its first 4 KB
// (whole lines) and counts the bytes it leaves out.

Texture2D LoadTexture(const char *fileName);
Texture2D LoadTextureFromImage(Image image);
void UnloadTexture(Texture2D texture);
RenderTexture2D LoadRenderTexture(int width, int height);
void UnloadRenderTexture(RenderTexture2D target);

Shader LoadShader(const char *vsFileName, const char *fsFileName);  // NULL = default stage
void UnloadShader(Shader shader);

// ----------------------------------------------------------------------- audio
//
// InitAudioDevice opens SDL's default output at 44.1 kHz, stereo, 32-bit
// float (SDL converts for the hardware). A thread of SDL's then mixes every
// playing stream through a pan law: each output channel gets the stream's
// samples times volume x 0.5 x p x (3 - p x p), with p the pan for the left
// channel and 1 - pan for the right. Every stream sits at the centre (pan
// 0.5; there is no pan call), so both channels get volume x 0.6875. The
// streams are summed, the sum is scaled by the master volume, then clipped to
// -1..1, all in single precision in that order: music at volume 0.5 under a
// master volume of 0.5 plays at 0.171875 of its decoded level. On mono
// hardware SDL mixes the two channels down, so the pan law holds there too.
// Volumes below 0 (and NaN) count as 0; there is no upper limit but the
// clipping. Without a usable output (no sound card, a
// headless machine, a bogus SDL_AUDIODRIVER) it logs a WARNING and the device
// stays closed: music still loads, plays, refills and unloads, in silence.
// CloseAudioDevice returns once the audio thread has stopped; streams stay
// loaded.
//
//     Music music = LoadMusicStream("sfx/music.mp3");  // opens, decodes nothing
//     SetMusicVolume(music, 0.5f);
//     PlayMusicStream(music);                           // from the start
//     while (running) UpdateMusicStream(music);         // once per frame: refills
//     UnloadMusicStream(music);                         // may be playing
//
// A Music is a handle: its copies share one stream and one decoder, and
// `looping` (true after a load) is read from the copy each call is given. Any
// sample rate, mono or stereo, is converted to the mixer's; a looping track
// restarts seamlessly at its end (an MP3 with a LAME/Info tag has its encoder
// delay and padding cut), and one that does not loop stops by itself.
// LoadMusicStream logs the length the track plays for, which frameCount
// gives too: a file cut short after its tag was written plays, and loops,
// where its data ends, and says so in a WARNING next to the length its tag
// gives. Working that out (as for a file without a tag) walks the frames;
// on a file of more than 16 MiB it would take too long, and the length is
// an estimate, logged as "about".
// PlayMusicStream decodes a whole ring of about 370 ms, so sound starts on the
// next device callback; UpdateMusicStream refills what has been played and
// must come again within that time, or the sound drops out (silence, never
// old samples). A file that cannot be played gives an all-zero Music after a
// WARNING; every call accepts it and does nothing (UnloadMusicStream still
// logs its line).

void InitAudioDevice(void);
void CloseAudioDevice(void);
bool IsAudioDeviceReady(void);
void SetMasterVolume(float volume);

Music LoadMusicStream(const char *fileName);  // MP3
void UnloadMusicStream(Music music);
void PlayMusicStream(Music music);
void StopMusicStream(Music music);
bool IsMusicStreamPlaying(Music music);
void UpdateMusicStream(Music music);          // refill played buffers (main thread)
void SetMusicVolume(Music music, float volume);

// ------------------------------------------------------------------- logging
//
// TraceLog writes one line to standard output, "LEVEL: TAG: message" (the
// tag is part of the text, as in every line the library logs), and flushes
// it at once, so the output of a killed or crashed process is complete up to
// its end. Levels below SetTraceLogLevel's are dropped; LOG_FATAL is logged
// like any other level and does not end the program. A line that keeps
// recurring (the same format string, whatever its numbers) is written as it
// comes only its first 1000 times; after that a count is written every 5 s,
// "WARNING: LOG: N more lines like "<format>" in the last 5.0 s", and any
// count still owed is written before the next line that is written, so
// nothing is reordered and the last line of a run stays the last.

void TraceLog(int logLevel, const char *text, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void SetTraceLogLevel(int logLevel);          // default LOG_INFO

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_H
