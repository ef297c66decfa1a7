// See heap_meter.h. Only the thread that started the meter is measured
// (the loaders run on the caller's thread).
#include "heap_meter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, std::size_t),
                                              void (*onFree)(const volatile void *));
std::size_t __sanitizer_get_allocated_size(const volatile void *p);
}
#else
#include <malloc.h>
#endif

namespace {

// Atomic so that an allocation on any thread can read the flag without a data race.
std::atomic<bool> metering{false};
// Thread-local, so allocations made by other threads never count, even while `metering` is set.
thread_local bool meteredThread = false;
// Only the metered thread writes these while metering.
long long held = 0;
long long mostHeld = 0;
std::size_t largest = 0;
std::size_t requests = 0;

// Both must hold: this thread started the meter, and the meter has not been stopped.
inline bool Metered() { return meteredThread && metering.load(std::memory_order_relaxed); }

// `largest` records the requested size, while `held` adds the size the allocator really reserved,
// so mostHeld can exceed the sum of the requests.
void Took(std::size_t requested, std::size_t size) {
    ++requests;
    if (requested > largest) largest = requested;
    held += (long long)size;
    if (held > mostHeld) mostHeld = held;
}

// Freeing blocks allocated before the meter started can push `held` below zero; mostHeld, which
// starts at 0, then rises only once held climbs back above its starting level.
void Gave(std::size_t size) { held -= (long long)size; }

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

namespace {
// The hook is given only the requested size, so here the request and the held size are the same
// number.
void OnMalloc(const volatile void *, std::size_t size) {
    if (Metered()) Took(size, size);
}
void OnFree(const volatile void *p) {
    // Called before the block is released: its size is still known.
    if (Metered() && p) Gave(__sanitizer_get_allocated_size(p));
}
}  // namespace

static void InstallHooks() {
    // A static local: the hooks are installed once per process, on the first StartHeapMeter.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
}

#else

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);

// These definitions replace the C allocator and forward to glibc's __libc_ entry points, so every
// C allocation in the program passes through here; only successful calls are counted.
void *malloc(std::size_t n) {
    void *p = __libc_malloc(n);
    if (p && Metered()) Took(n, malloc_usable_size(p));
    return p;
}
void *calloc(std::size_t n, std::size_t size) {
    void *p = __libc_calloc(n, size);
    if (p && Metered()) Took(n * size, malloc_usable_size(p));
    return p;
}
void *realloc(void *old, std::size_t n) {
    // The old block's usable size is read before realloc, which may free it, and is given back
    // only if realloc succeeds, because on failure the old block is still held.
    const std::size_t before = old && Metered() ? malloc_usable_size(old) : 0;
    void *p = __libc_realloc(old, n);
    if (p && Metered()) {
        Gave(before);
        Took(n, malloc_usable_size(p));
    }
    return p;
}
void *memalign(std::size_t alignment, std::size_t n) {
    void *p = __libc_memalign(alignment, n);
    if (p && Metered()) Took(n, malloc_usable_size(p));
    return p;
}
// Both route through memalign, so each such request is counted once.
void *aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void **out, std::size_t alignment, std::size_t n) {
    *out = memalign(alignment, n);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void *p) {
    if (p && Metered()) Gave(malloc_usable_size(p));
    __libc_free(p);
}
}

// Nothing to install: the replaced functions above are linked in directly.
static void InstallHooks() {}

#endif

void StartHeapMeter() {
    InstallHooks();
    // Every count is reset, so each Start/Stop pair measures only its own span.
    held = mostHeld = 0;
    largest = requests = 0;
    meteredThread = true;
    metering = true;
}

HeapPeak StopHeapMeter() {
    // Cleared first, so nothing allocated after this point is counted.
    metering = false;
    meteredThread = false;
    HeapPeak peak;
    peak.mostHeld = mostHeld > 0 ? std::size_t(mostHeld) : 0;
    peak.largest = largest;
    peak.requests = requests;
    return peak;
}
