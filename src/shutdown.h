#ifndef ZEK_SHUTDOWN_H
#define ZEK_SHUTDOWN_H

// The exit handler, registered with atexit once everything is loaded.
void CloseScene();

#endif
