// platform.h - the demo's window, drawing, image and audio layer.
//
// This is the only header the scene includes. It offers a small immediate-mode
// API in the style of the well-known raylib 5.5 interface (same function names,
// same value types, same behaviour for the calls the scene makes), implemented
// from scratch on SDL2, OpenGL 3.3 core (through libepoxy), libpng, libmpg123
// and giflib. Nothing outside platform/ touches those libraries.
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
//     CloseWindow();
//
// Drawing is batched: shapes and sprites go into one vertex buffer that is sent
// to GL only when the texture, blend mode, shader or target changes, or when
// the buffer is full. Loads never throw and are never fatal: a failure is
// logged ("WARNING: ...") and an empty value comes back, which every other call
// accepts (unloading it does nothing).
//
// Log lines go to standard output as "LEVEL: TAG: message". Of a line that
// keeps recurring (same format string) only the first 1000 are written, then
// a count every 5 s: "WARNING: LOG: N more lines like "..." in the last 5.0 s".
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
//             capture.cpp (pixel reads, F12 screenshots), gif_recorder.cpp
//             (Ctrl+F12 GIF recordings); gfx_internal.h between them.
//             platform_gfx_fakeclock is the same built with the test clock.
//   audio/    platform_audio: audio_device.cpp (SDL output device, the mixer
//             on the audio thread, master volume), audio_stream.cpp (each
//             stream's ring of buffers), resampler.cpp (rate and channel
//             conversion), mp3_decoder.cpp (libmpg123, seamless looping),
//             music_stream.cpp (the Music calls); audio_internal.h between them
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

void SetConfigFlags(unsigned int flags);      // before InitWindow
void InitWindow(int width, int height, const char *title);
bool WindowShouldClose(void);                 // close button or Esc seen
void CloseWindow(void);                       // logs "Window closed successfully" last
bool IsWindowReady(void);
int GetScreenWidth(void);
int GetScreenHeight(void);
float GetFrameTime(void);                     // seconds of the last whole frame; 0 before
double GetTime(void);                         // seconds since InitWindow
void TakeScreenshot(const char *fileName);    // PNG of the frame being drawn (between frames: the next one)

// ------------------------------------------------------------------- drawing

void BeginDrawing(void);
void EndDrawing(void);                        // flush, F12/Ctrl+F12, swap, timing, events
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

// ------------------------------------------------------------------- resources

Image LoadImage(const char *fileName);        // PNG
void UnloadImage(Image image);
Color GetImageColor(Image image, int x, int y);

Texture2D LoadTexture(const char *fileName);
Texture2D LoadTextureFromImage(Image image);
void UnloadTexture(Texture2D texture);
RenderTexture2D LoadRenderTexture(int width, int height);
void UnloadRenderTexture(RenderTexture2D target);

Shader LoadShader(const char *vsFileName, const char *fsFileName);  // NULL = default stage
void UnloadShader(Shader shader);

// ----------------------------------------------------------------------- audio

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
