// A stand-in for the C library's clock, preloaded into the program by the
// end-to-end tests: time() gives the seconds in COLONY_TEST_CLOCK.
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
