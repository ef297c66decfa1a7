// The exit handler (shutdown.h says what it releases). main() returns
// without releasing anything: the release happens here, at exit, however the
// program ends normally. The GPU objects go while the GL context still
// exists, which is why CloseWindow comes last. Nothing is checked first:
// every unload is safe on what a failed load returned.
#include "shutdown.h"

#include "resources.h"

void CloseScene() {
    UnloadTexture(starTexture);
    UnloadImage(fontImage);
    UnloadMusicStream(music);  // still playing: it falls silent here
    UnloadShader(crtShader);
    CloseWindow();
}
