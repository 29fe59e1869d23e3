// The environment's settings, each read where the driver asks, once a run.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "sys/sys.h"

namespace colony {

// Turns environment variables into answers for the caller: a time limit in seconds, and whether a
// display is named. The two functions share no state and keep none, so each call reads the
// environment afresh. A bad time limit does not stop the run: default_render_seconds takes its
// place.
int render_time_limit(std::FILE* warn) {
    const char* setting = std::getenv("COLONY_RENDER_TIMEOUT");
    if (setting == nullptr) {
        return default_render_seconds;
    }
    bool digits = *setting != '\0';
    // Stricter than strtol, which would take "-5" whole and the 30 of "30s"; both are refused
    // here, as is an empty value.
    for (const char* c = setting; *c != '\0'; ++c) {
        digits = digits && *c >= '0' && *c <= '9';
    }
    // strtol tells of an overflow through errno alone, so an older error must not linger there.
    errno = 0;
    const long seconds = digits ? std::strtol(setting, nullptr, 10) : -1;
    if (!digits || errno != 0 || seconds > INT_MAX) {
        if (warn != nullptr && digits) {
            std::fprintf(warn,
                         "colony: warning: COLONY_RENDER_TIMEOUT='%s' is out of range (0 .. %d "
                         "seconds): the renderer gets %d s\n",
                         setting, INT_MAX, default_render_seconds);
        } else if (warn != nullptr) {
            std::fprintf(warn,
                         "colony: warning: COLONY_RENDER_TIMEOUT='%s' is not a whole number of "
                         "seconds: the renderer gets %d s\n",
                         setting, default_render_seconds);
        }
        return default_render_seconds;
    }
    return static_cast<int>(seconds);
}

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace colony
