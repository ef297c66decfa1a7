// See alloc_meter.h. Who asked is read from the call stack (backtrace, then
// dladdr for the file of each frame). The meter's own functions that can be
// on the stack then lie in a section of their own, so that the walk steps
// over them whatever the compiler inlined, without needing the program's
// symbols. Counting while counting (backtrace may allocate) is not counted.
#include "alloc_meter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEK_METER_HOOKS 1
// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, std::size_t),
                                              void (*onFree)(const volatile void *));
std::size_t __sanitizer_get_allocated_size(const volatile void *p);
}
#else
#define ZEK_METER_HOOKS 0
#include <malloc.h>
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);
}
#endif

// The linker marks where the section starts and ends.
#define METER_CODE __attribute__((section("zek_alloc_meter")))
extern "C" const char __start_zek_alloc_meter[];
extern "C" const char __stop_zek_alloc_meter[];

namespace {

std::atomic<bool> metering{false};
std::atomic<bool> allThreads{false};
thread_local bool meteredThread = false;
thread_local bool busy = false;  // in the meter on this thread
const void *programBase = nullptr;

std::atomic<unsigned long long> ours{0};
std::atomic<unsigned long long> system{0};
std::atomic<long long> held{0};
std::atomic<long long> mostHeld{0};
std::atomic<std::size_t> largest{0};

inline bool Metered() {
    return metering.load(std::memory_order_relaxed) && (meteredThread || allThreads.load(std::memory_order_relaxed)) &&
           !busy;
}

template <typename T> void RaiseTo(std::atomic<T> &most, T value) {
    T seen = most.load(std::memory_order_relaxed);
    while (value > seen && !most.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

bool IsRuntime(const char *file) {
    static const char *const kRuntimes[] = {"/libc.so",    "/libstdc++.so", "/libgcc_s.so",
                                            "/libasan.so", "/libubsan.so",  "/libtsan.so"};
    for (const char *runtime : kRuntimes)
        if (std::strstr(file, runtime)) return true;
    return false;
}

// Whether the first caller outside the meter and the runtimes is in this
// program. Frames hold return addresses: the call is the byte before. This
// and every meter function that calls it lie in the meter's section.
METER_CODE bool AskedByThisProgram() {
    void *frames[32];
    const int n = backtrace(frames, 32);
    for (int i = 0; i < n; ++i) {
        const char *at = static_cast<const char *>(frames[i]) - 1;
        if (at >= __start_zek_alloc_meter && at < __stop_zek_alloc_meter) continue;
        Dl_info info{};
        if (!dladdr(at, &info)) continue;
        if (info.dli_fbase == programBase) return true;
        if (!info.dli_fname || !IsRuntime(info.dli_fname)) return false;
    }
    return false;
}

METER_CODE void Took(std::size_t requested, std::size_t size) {
    busy = true;
    (AskedByThisProgram() ? ours : system).fetch_add(1, std::memory_order_relaxed);
    RaiseTo(largest, requested);
    RaiseTo(mostHeld, held.fetch_add((long long)size, std::memory_order_relaxed) + (long long)size);
    busy = false;
}

void Gave(std::size_t size) { held.fetch_sub((long long)size, std::memory_order_relaxed); }

}  // namespace

#if ZEK_METER_HOOKS

namespace {
METER_CODE void OnMalloc(const volatile void *, std::size_t size) {
    if (Metered()) Took(size, size);
}
void OnFree(const volatile void *p) {
    // Called before the block is released: its size is still known.
    if (p && Metered()) Gave(__sanitizer_get_allocated_size(p));
}
}  // namespace

bool AllocationMeterAvailable() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

#else

extern "C" {
METER_CODE void *malloc(std::size_t n) {
    void *p = __libc_malloc(n);
    if (p && Metered()) Took(n, malloc_usable_size(p));
    return p;
}
METER_CODE void *calloc(std::size_t n, std::size_t size) {
    void *p = __libc_calloc(n, size);
    if (p && Metered()) Took(n * size, malloc_usable_size(p));
    return p;
}
METER_CODE void *realloc(void *old, std::size_t n) {
    const std::size_t before = old && Metered() ? malloc_usable_size(old) : 0;
    void *p = __libc_realloc(old, n);
    if (Metered()) {
        if (p) {
            Gave(before);
            Took(n, malloc_usable_size(p));
        } else if (n == 0) {
            Gave(before);  // realloc(old, 0) frees
        }
    }
    return p;
}
METER_CODE void *memalign(std::size_t alignment, std::size_t n) {
    void *p = __libc_memalign(alignment, n);
    if (p && Metered()) Took(n, malloc_usable_size(p));
    return p;
}
METER_CODE void *aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
METER_CODE int posix_memalign(void **out, std::size_t alignment, std::size_t n) {
    *out = memalign(alignment, n);
    return *out ? 0 : ENOMEM;
}
void free(void *p) {
    if (p && Metered()) Gave(malloc_usable_size(p));
    __libc_free(p);
}
}

bool AllocationMeterAvailable() { return true; }

#endif

void StartAllocationMeter(MeteredThreads threads) {
    if (!AllocationMeterAvailable()) return;
    // Once before counting: the first backtrace loads the unwinder.
    busy = true;
    void *frames[4];
    backtrace(frames, 4);
    Dl_info self{};
    dladdr(reinterpret_cast<const void *>(&StartAllocationMeter), &self);
    programBase = self.dli_fbase;
    busy = false;

    ours = 0;
    system = 0;
    held = 0;
    mostHeld = 0;
    largest = 0;
    allThreads = threads == MeteredThreads::kAll;
    meteredThread = true;
    metering = true;
}

AllocationCounts StopAllocationMeter() {
    metering = false;
    meteredThread = false;
    AllocationCounts counts;
    counts.ours = ours.load();
    counts.system = system.load();
    counts.mostHeld = mostHeld.load() > 0 ? std::size_t(mostHeld.load()) : 0;
    counts.largest = largest.load();
    return counts;
}
