// The exit handler. main() returns without releasing anything; at process
// exit this releases what start-up loaded, GPU objects while the GL context
// still exists, and closes the window last. Every unload is safe on what a
// failed load returned. The render texture and the audio device are left to
// the end of the process.
#include "shutdown.h"

#include "resources.h"

void CloseScene() {
    UnloadTexture(starTexture);
    UnloadImage(fontImage);
    UnloadMusicStream(music);  // still playing: it falls silent here
    UnloadShader(crtShader);
    CloseWindow();
}
