// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program measured: at the first picture sent to the X
// server (the first paint of the first window), writes the time, the CPU time
// and the peak resident size so far to the descriptor named by
// PALVOS_PROBE_FD, then lets the program go on (or ends it at once with
// PALVOS_PROBE_EXIT=1, for a profiler's run). Any Qt program, untouched,
// is so measured the same way. The XCB types are declared here from the
// protocol library's public interface, so no development package is needed.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Cookie {
    unsigned int sequence;
};
struct Connection;

// The real function, from the XCB library the platform plug-in loaded: that
// library is local to the plug-in, so the global scope does not see it.
template <typename F>
F Real(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) handle = dlopen(library, RTLD_LAZY);
    void* function = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (function == nullptr) {
        std::fprintf(stderr, "first paint probe: no %s in %s\n", name, library);
        _exit(122);
    }
    return reinterpret_cast<F>(function);
}

std::atomic_flag reported = ATOMIC_FLAG_INIT;

void Report(Connection* connection) {
    if (reported.test_and_set()) return;
    // The picture is on its way to the server only once the queue is flushed.
    static const auto flush = Real<int (*)(Connection*)>("libxcb.so.1", "xcb_flush");
    flush(connection);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const char* fd = std::getenv("PALVOS_PROBE_FD");
    const char* exit = std::getenv("PALVOS_PROBE_EXIT");
    const bool ends = exit != nullptr && exit[0] == '1';
    if (fd == nullptr) {
        if (ends) _exit(0);
        return;
    }
    char line[160];
    const long long cpuUs =
        (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000LL +
        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    const int length = std::snprintf(
        line, sizeof line, "%lld %lld %ld\n",
        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, cpuUs, usage.ru_maxrss);
    if (write(std::atoi(fd), line, static_cast<size_t>(length)) != length) _exit(121);
    if (ends) _exit(0);
}

}  // namespace

extern "C" {

Cookie xcb_shm_put_image(Connection* c, uint32_t drawable, uint32_t gc, uint16_t totalWidth,
                         uint16_t totalHeight, uint16_t srcX, uint16_t srcY, uint16_t srcWidth,
                         uint16_t srcHeight, int16_t dstX, int16_t dstY, uint8_t depth,
                         uint8_t format, uint8_t sendEvent, uint32_t segment, uint32_t offset) {
    using Function = Cookie (*)(Connection*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t,
                                uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                                uint8_t, uint32_t, uint32_t);
    static const auto real = Real<Function>("libxcb-shm.so.0", "xcb_shm_put_image");
    const Cookie cookie = real(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth,
                               srcHeight, dstX, dstY, depth, format, sendEvent, segment, offset);
    Report(c);
    return cookie;
}

Cookie xcb_put_image(Connection* c, uint8_t format, uint32_t drawable, uint32_t gc, uint16_t width,
                     uint16_t height, int16_t dstX, int16_t dstY, uint8_t leftPad, uint8_t depth,
                     uint32_t dataLength, const uint8_t* data) {
    using Function = Cookie (*)(Connection*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t,
                                int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*);
    static const auto real = Real<Function>("libxcb.so.1", "xcb_put_image");
    const Cookie cookie =
        real(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, dataLength, data);
    Report(c);
    return cookie;
}

}  // extern "C"
