// A stand-in for the C library's clock, preloaded into the program by the
// end-to-end tests: time() gives the seconds in COLONY_TEST_CLOCK; with
// COLONY_TEST_TICK, the monotonic clock moves on by that many milliseconds at
// every reading, so that what waits for time to pass is reached without
// waiting, in the same way on every run.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

extern "C" std::time_t time(std::time_t* out) noexcept {
    const char* text = std::getenv("COLONY_TEST_CLOCK");
    const std::time_t now =
        text != nullptr ? static_cast<std::time_t>(std::strtoll(text, nullptr, 10)) : 0;
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

namespace {

long long readings = 0;  // of the monotonic clock, by this process

}  // namespace

extern "C" int clock_gettime(clockid_t id, struct timespec* out) noexcept {
    const char* tick = std::getenv("COLONY_TEST_TICK");
    if (tick == nullptr || id != CLOCK_MONOTONIC) {
        return static_cast<int>(syscall(SYS_clock_gettime, id, out));
    }
    const long long ms =
        __atomic_add_fetch(&readings, 1, __ATOMIC_RELAXED) * std::strtoll(tick, nullptr, 10);
    out->tv_sec = static_cast<std::time_t>(ms / 1000);
    out->tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    return 0;
}
