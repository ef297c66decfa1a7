// worker_gate.h - holds the platform's capture worker where a test wants it.
//
// The test executable's PlatformOnCaptureWork hook (platform_stats.h) takes
// the worker through a gate before each piece of work. The gate is open
// unless a test holds it, so the worker runs as usual; held, the worker
// waits before its next piece until the test lets it go: a worker as slow as
// the test needs, without a sleep.
//
//     {
//         const HeldWorker held;            // the gate closes
//         ... hand over captures ...
//         held.AwaitWaiting();              // the worker waits at the gate
//     }                                     // it opens again
#ifndef ZEK_TEST_WORKER_GATE_H
#define ZEK_TEST_WORKER_GATE_H

class HeldWorker {
public:
    HeldWorker();   // closes the gate
    ~HeldWorker();  // opens it
    HeldWorker(const HeldWorker &) = delete;
    HeldWorker &operator=(const HeldWorker &) = delete;

    // Until the worker waits at the gate; the kind of work it holds
    // (CaptureWork).
    int AwaitWaiting() const;
    void Release() const;  // opens the gate before the destructor would
};

#endif
