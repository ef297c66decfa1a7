// The exit handler, registered with atexit once everything is loaded.
//
// CloseScene releases what start-up loaded (star texture, font image, music,
// shader) and closes the window last. The render texture and the audio device
// are not released here: the end of the process takes them.
#ifndef ZEK_SHUTDOWN_H
#define ZEK_SHUTDOWN_H

void CloseScene();

#endif
