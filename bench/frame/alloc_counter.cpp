// Counts heap allocations by interposing the C allocator in this executable
// (alloc_counter.h says how they are attributed). Every allocation path of C
// and C++ (operator new, strdup, ...) ends in one of these, so nothing is
// missed, and the call stack, read with backtrace and dladdr, says who
// asked.
#include "alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstddef>
#include <cstring>

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<unsigned long long> ours{0};
std::atomic<unsigned long long> system{0};
thread_local bool attributing = false;  // backtrace() may allocate itself

bool IsRuntime(const char *file) {
    return std::strstr(file, "/libc.so") || std::strstr(file, "/libstdc++.so") ||
           std::strstr(file, "/libgcc_s.so");
}

void Count() {
    if (!counting.load(std::memory_order_relaxed) || attributing) return;
    attributing = true;
    void *frames[16];
    const int n = backtrace(frames, 16);
    Dl_info self{}, info{};
    dladdr(reinterpret_cast<void *>(&Count), &self);
    bool mine = false;
    for (int i = 1; i < n; ++i) {  // frame 0 is Count itself
        if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
        if (info.dli_fbase == self.dli_fbase) {
            // Our interposers are in the executable too; look past them.
            if (info.dli_sname && (std::strcmp(info.dli_sname, "malloc") == 0 ||
                                   std::strcmp(info.dli_sname, "calloc") == 0 ||
                                   std::strcmp(info.dli_sname, "realloc") == 0 ||
                                   std::strcmp(info.dli_sname, "memalign") == 0 ||
                                   std::strcmp(info.dli_sname, "aligned_alloc") == 0 ||
                                   std::strcmp(info.dli_sname, "posix_memalign") == 0))
                continue;
            mine = true;
            break;
        }
        if (!IsRuntime(info.dli_fname)) break;
    }
    (mine ? ours : system).fetch_add(1, std::memory_order_relaxed);
    attributing = false;
}
}  // namespace

void StartCountingAllocations() { counting = true; }
void StopCountingAllocations() { counting = false; }
unsigned long long OwnAllocations() { return ours.load(); }
unsigned long long SystemAllocations() { return system.load(); }

extern "C" {
void *malloc(std::size_t n) {
    Count();
    return __libc_malloc(n);
}
void *calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void *realloc(void *p, std::size_t n) {
    Count();
    return __libc_realloc(p, n);
}
void *memalign(std::size_t alignment, std::size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
void *aligned_alloc(std::size_t alignment, std::size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void **out, std::size_t alignment, std::size_t n) {
    Count();
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void *p) { __libc_free(p); }
}
