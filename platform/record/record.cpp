// The recording stand-in: see record.h.
#include "record.h"

namespace {
// Every recorded call, in the order the scene made it. Add returns a pointer to the last element,
// and a later push_back may move the vector, so each caller fills in its arguments at once.
std::vector<RecordedCall> calls;
std::vector<RecordedFade> fades;
// Read by Add and by __wrap_Fade. While it is false neither list grows, but every call still
// returns its usual answer.
bool recording = true;
int screenWidth = 1224;
std::vector<float> frameTimes;
// Index into frameTimes of the next value GetFrameTime returns; SetRecordedFrameTimes sets it back
// to 0.
std::size_t nextFrameTime = 0;
// WindowShouldClose returns false while closeTests is below closeAfter. With closeAfter 2, calls 1
// and 2 return false and call 3 returns true. With the default 0, the first call already returns
// true.
int closeAfter = 0;
int closeTests = 0;

// Appends a call with only its kind set and returns it so the caller can fill in the arguments. It
// returns null when recording is off, so every caller checks the pointer before writing.
RecordedCall *Add(CallKind kind) {
    if (!recording) return nullptr;
    RecordedCall call;
    call.kind = kind;
    calls.push_back(call);
    return &calls.back();
}

void AddPlain(CallKind kind) { Add(kind); }

void AddText(CallKind kind, const char *text) {
    // A null name is stored as the text "(null)", so the std::string is never built from a null
    // pointer.
    if (RecordedCall *c = Add(kind)) c->text = text ? text : "(null)";
}
}  // namespace

const std::vector<RecordedCall> &Recorded() { return calls; }
// Copies only the kinds, so a test can compare a whole sequence in one step.
std::vector<CallKind> RecordedKinds() {
    std::vector<CallKind> kinds;
    for (const RecordedCall &c : calls) kinds.push_back(c.kind);
    return kinds;
}
const std::vector<RecordedFade> &RecordedFades() { return fades; }
// Leaves the recording switch, the screen width, the frame times and the close count unchanged.
void ResetRecording() {
    calls.clear();
    fades.clear();
}
void SetRecording(bool on) { recording = on; }
void SetRecordedScreenWidth(int width) { screenWidth = width; }
void SetRecordedFrameTimes(const std::vector<float> &times) {
    // Starts again from the first time; once the list runs out, GetFrameTime returns 0.
    frameTimes = times;
    nextFrameTime = 0;
}
void SetRecordedCloseAfter(int passes) {
    // Also resets the count of WindowShouldClose calls, so N counts from this setting on.
    closeAfter = passes;
    closeTests = 0;
}

extern "C" {

// Every reference to Fade is bound here (--wrap=Fade, see CMakeLists.txt);
// the answer is the real one's.
Color __real_Fade(Color color, float alpha);
Color __wrap_Fade(Color color, float alpha) {
    // Stored before the real Fade runs, so the alpha is kept exactly as passed, even when it is
    // out of range.
    if (recording) fades.push_back(RecordedFade{color, alpha});
    return __real_Fade(color, alpha);
}

void SetConfigFlags(unsigned int flags) {
    if (RecordedCall *c = Add(CallKind::SetConfigFlags)) c->i[0] = int(flags);
}
void InitWindow(int width, int height, const char *title) {
    if (RecordedCall *c = Add(CallKind::InitWindow)) {
        c->i[0] = width;
        c->i[1] = height;
        c->text = title ? title : "(null)";
    }
}
bool WindowShouldClose(void) {
    AddPlain(CallKind::WindowShouldClose);
    // Post-increment: the comparison sees the number of earlier calls, not counting this one.
    return closeTests++ >= closeAfter;
}
void CloseWindow(void) { AddPlain(CallKind::CloseWindow); }
bool IsWindowReady(void) { return true; }
int GetScreenWidth(void) { return screenWidth; }
int GetScreenHeight(void) { return 672; }
float GetFrameTime(void) {
    AddPlain(CallKind::GetFrameTime);
    // Each call uses up one entry; an empty or used-up list gives 0.
    return nextFrameTime < frameTimes.size() ? frameTimes[nextFrameTime++] : 0.0f;
}
double GetTime(void) { return 0.0; }
void TakeScreenshot(const char *) {}

void BeginDrawing(void) { AddPlain(CallKind::BeginDrawing); }
void EndDrawing(void) { AddPlain(CallKind::EndDrawing); }
void ClearBackground(Color color) {
    if (RecordedCall *c = Add(CallKind::ClearBackground)) c->color = color;
}
void BeginTextureMode(RenderTexture2D target) {
    if (RecordedCall *c = Add(CallKind::BeginTextureMode)) c->id = target.id;
}
void EndTextureMode(void) { AddPlain(CallKind::EndTextureMode); }
void BeginShaderMode(Shader shader) {
    if (RecordedCall *c = Add(CallKind::BeginShaderMode)) c->id = shader.id;
}
void EndShaderMode(void) { AddPlain(CallKind::EndShaderMode); }
void BeginBlendMode(int mode) {
    if (RecordedCall *c = Add(CallKind::BeginBlendMode)) c->i[0] = mode;
}
void EndBlendMode(void) { AddPlain(CallKind::EndBlendMode); }

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    if (RecordedCall *c = Add(CallKind::DrawRectangle)) {
        c->i[0] = posX;
        c->i[1] = posY;
        c->i[2] = width;
        c->i[3] = height;
        c->color = color;
    }
}
void DrawRing(Vector2 center, float innerRadius, float outerRadius, float startAngle,
              float endAngle, int segments, Color color) {
    if (RecordedCall *c = Add(CallKind::DrawRing)) {
        // Copied into f in the order record.h lists for DrawRing, so a test reads them by index.
        const float f[6] = {center.x, center.y, innerRadius, outerRadius, startAngle, endAngle};
        for (int k = 0; k < 6; ++k) c->f[k] = f[k];
        c->i[0] = segments;
        c->color = color;
    }
}
void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    if (RecordedCall *c = Add(CallKind::DrawTextureRec)) {
        const float f[6] = {source.x, source.y, source.width, source.height, position.x, position.y};
        for (int k = 0; k < 6; ++k) c->f[k] = f[k];
        c->id = texture.id;
        c->color = tint;
    }
}
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint) {
    if (RecordedCall *c = Add(CallKind::DrawTexturePro)) {
        const float f[11] = {source.x, source.y, source.width, source.height, dest.x, dest.y,
                             dest.width, dest.height, origin.x, origin.y, rotation};
        for (int k = 0; k < 11; ++k) c->f[k] = f[k];
        c->id = texture.id;
        c->color = tint;
    }
}

Image LoadImage(const char *fileName) {
    AddText(CallKind::LoadImage, fileName);
    return Image{};
}
void UnloadImage(Image image) {
    if (RecordedCall *c = Add(CallKind::UnloadImage)) c->data = image.data;
}

Texture2D LoadTexture(const char *fileName) {
    AddText(CallKind::LoadTexture, fileName);
    // Every file gets the same texture id 7 and size 64 x 64, so the id alone does not say which
    // file was loaded.
    return Texture2D{7, 64, 64, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}
Texture2D LoadTextureFromImage(Image image) {
    // Not recorded; the size comes from the image passed in.
    return Texture2D{7, image.width, image.height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}
void UnloadTexture(Texture2D texture) {
    if (RecordedCall *c = Add(CallKind::UnloadTexture)) c->id = texture.id;
}
RenderTexture2D LoadRenderTexture(int width, int height) {
    if (RecordedCall *c = Add(CallKind::LoadRenderTexture)) {
        c->i[0] = width;
        c->i[1] = height;
    }
    RenderTexture2D target{};
    // The target id 5 and its colour texture id 6 are fixed; only the size follows the arguments.
    target.id = 5;
    target.texture = Texture2D{6, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return target;
}
void UnloadRenderTexture(RenderTexture2D target) {
    if (RecordedCall *c = Add(CallKind::UnloadRenderTexture)) c->id = target.id;
}
Shader LoadShader(const char *vsFileName, const char *fsFileName) {
    if (RecordedCall *c = Add(CallKind::LoadShader)) {
        // Both names go into one text joined by "|", with a null name written as "(null)": for
        // example "a.vs|(null)".
        c->text = std::string(vsFileName ? vsFileName : "(null)") + "|" +
                  (fsFileName ? fsFileName : "(null)");
    }
    // Shader id 3 with a null location table.
    return Shader{3, nullptr};
}
void UnloadShader(Shader shader) {
    if (RecordedCall *c = Add(CallKind::UnloadShader)) c->id = shader.id;
}

void InitAudioDevice(void) { AddPlain(CallKind::InitAudioDevice); }
void CloseAudioDevice(void) { AddPlain(CallKind::CloseAudioDevice); }
// No audio device is ever reported ready, whether or not InitAudioDevice was called.
bool IsAudioDeviceReady(void) { return false; }
void SetMasterVolume(float volume) {
    if (RecordedCall *c = Add(CallKind::SetMasterVolume)) c->f[0] = volume;
}
Music LoadMusicStream(const char *fileName) {
    AddText(CallKind::LoadMusicStream, fileName);
    return Music{};
}
// Only the call is recorded; the Music passed in is not looked at.
void UnloadMusicStream(Music) { AddPlain(CallKind::UnloadMusicStream); }
void PlayMusicStream(Music) { AddPlain(CallKind::PlayMusicStream); }
void StopMusicStream(Music) {}
bool IsMusicStreamPlaying(Music) { return false; }
void UpdateMusicStream(Music) { AddPlain(CallKind::UpdateMusicStream); }
void SetMusicVolume(Music, float volume) {
    if (RecordedCall *c = Add(CallKind::SetMusicVolume)) c->f[0] = volume;
}

}  // extern "C"
