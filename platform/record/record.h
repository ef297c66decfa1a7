// record.h - a recording stand-in for the platform's window, drawing and audio.
//
// Tests link the scene against platform_record instead of the real platform:
// every drawing, mode, load and audio call is appended to `Recorded()` with its
// exact arguments, and nothing touches a display, a sound card or a file.
// GetImageColor and TraceLog stay the real platform_core ones, so the scene
// reads real pixels from the images a test builds. Fade is the real one too,
// but each call's colour and alpha, as passed, go to `RecordedFades()`, a
// list of its own (the sequences of Recorded() stay as they are).
// platform_record brings platform_core after itself; a test that names
// platform_core too must name it after platform_record (CMakeLists.txt here
// says why, and how Fade is reached).
//
//     ResetRecording();
//     SetRecordedScreenWidth(1224);
//     DrawSceneFrame();
//     for (const RecordedCall &c : Recorded()) ...
//
// Calls that return a resource return fixed fakes: texture id 7 (64 x 64
// from LoadTexture, the image's size from LoadTextureFromImage), shader id 3
// with no location table, render texture id 5 whose colour texture, id 6,
// has the size asked for. LoadImage returns an empty image and
// LoadMusicStream an all-zero Music, as failed loads would; UnloadImage frees
// nothing: the images the scene reads are the tests' own. GetFrameTime and
// WindowShouldClose are recorded and answer from the settings below. Not
// recorded: LoadTextureFromImage, StopMusicStream, TakeScreenshot (which
// does nothing) and the queries: the window is ready, GetScreenWidth follows
// its setter, the height is 672, GetTime is 0, no music is playing and no
// audio device is ready.
#ifndef PLATFORM_RECORD_H
#define PLATFORM_RECORD_H

#include "platform.h"

#include <string>
#include <vector>

enum class CallKind {
    SetConfigFlags, InitWindow, CloseWindow, WindowShouldClose, GetFrameTime,
    BeginDrawing, EndDrawing, ClearBackground, BeginTextureMode, EndTextureMode,
    BeginShaderMode, EndShaderMode, BeginBlendMode, EndBlendMode,
    DrawRectangle, DrawRing, DrawTextureRec, DrawTexturePro,
    LoadImage, UnloadImage, LoadTexture, UnloadTexture, LoadRenderTexture, UnloadRenderTexture,
    LoadShader, UnloadShader,
    InitAudioDevice, CloseAudioDevice, SetMasterVolume, LoadMusicStream,
    UnloadMusicStream, PlayMusicStream, UpdateMusicStream, SetMusicVolume
};

struct RecordedCall {
    CallKind kind = CallKind::SetConfigFlags;
    int i[4] = {0, 0, 0, 0};   // ints: rectangle x, y, w, h; ring segments; blend mode; flags
    float f[11] = {};          // floats: see below
    Color color{0, 0, 0, 0};   // colour or tint
    unsigned id = 0;           // texture, shader or target id
    const void *data = nullptr;  // UnloadImage: the image's pixels
    std::string text;          // file names and titles
};
// Argument layouts:
//   DrawRing:        f = cx, cy, inner, outer, startAngle, endAngle
//   DrawTextureRec:  f = src x, y, w, h, pos x, y
//   DrawTexturePro:  f = src x, y, w, h, dst x, y, w, h, origin x, y, rotation
//   SetMasterVolume, SetMusicVolume: f[0] = volume
//   InitWindow / LoadRenderTexture: i[0] = width, i[1] = height

struct RecordedFade {
    Color color;  // the colour passed
    float alpha;  // the alpha passed, before clamping
};

const std::vector<RecordedCall> &Recorded();
std::vector<CallKind> RecordedKinds();  // the kinds of Recorded(), in order
const std::vector<RecordedFade> &RecordedFades();  // every Fade call, in order
void ResetRecording();                  // clears both lists; keeps the settings below
void SetRecording(bool on);             // off: calls and fades are not stored (still served)
void SetRecordedScreenWidth(int width); // what GetScreenWidth returns (default 1224)
void SetRecordedFrameTimes(const std::vector<float> &times);  // GetFrameTime, in turn; then 0
void SetRecordedCloseAfter(int passes); // WindowShouldClose is true from call N+1 on

#endif
