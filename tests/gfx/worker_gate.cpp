// The gate of worker_gate.h, and the hook that puts it in the worker's way.
#include "worker_gate.h"

#include "platform_stats.h"

#include <condition_variable>
#include <mutex>

namespace {

struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool closed = false;
    int waiting = -1;  // the kind of work held, or -1
};

// Never destroyed: a worker may still pass it while the process exits.
Gate &TheGate() {
    static Gate &gate = *new Gate;
    return gate;
}

}  // namespace

extern "C" void PlatformOnCaptureWork(int work) {
    Gate &g = TheGate();
    std::unique_lock<std::mutex> hold(g.lock);
    if (!g.closed) return;
    g.waiting = work;
    g.changed.notify_all();
    g.changed.wait(hold, [&g] { return !g.closed; });
    g.waiting = -1;
}

HeldWorker::HeldWorker() {
    std::lock_guard<std::mutex> hold(TheGate().lock);
    TheGate().closed = true;
}

HeldWorker::~HeldWorker() { Release(); }

int HeldWorker::AwaitWaiting() const {
    Gate &g = TheGate();
    std::unique_lock<std::mutex> hold(g.lock);
    g.changed.wait(hold, [&g] { return g.waiting >= 0; });
    return g.waiting;
}

void HeldWorker::Release() const {
    Gate &g = TheGate();
    {
        std::lock_guard<std::mutex> hold(g.lock);
        g.closed = false;
    }
    g.changed.notify_all();
}
