// The progress indicator: "ants: DONE of TOTAL (P%)", rewritten in place,
// with the time elapsed and left where it is timed.
#include "output/output.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace colony {

namespace {

// Whole seconds as "M:SS", or "H:MM:SS" from an hour.
std::string clock_text(double seconds) {
    // Clamping first keeps the cast in range and the hours at 1000000 or fewer, so the text fits
    // the buffer.
    const auto whole = static_cast<long long>(std::max(0.0, std::min(seconds, 3.6e9)));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

}  // namespace

progress_meter::progress_meter(std::FILE* out, bool enabled, clock::time_point start,
                               const char* what, bool timed)
    : out_(out), enabled_(enabled), what_(what), timed_(timed), start_(start), last_(start) {}

progress_meter progress_meter::on_standard_error(const char* what, bool wanted, bool timed) {
    return progress_meter(stderr, wanted && standard_error_is_terminal(), clock::now(), what,
                          timed);
}

void progress_meter::update(long long done, long long total, clock::time_point now,
                            const std::string& current) {
    using std::chrono::milliseconds;
    // Nothing is drawn in the first second, so a short run shows no line; later redraws are at
    // least 100 ms apart and calls in between are dropped.
    if (!enabled_ || now - start_ < std::chrono::seconds(1) ||
        (shown_width_ > 0 && now - last_ < milliseconds(100))) {
        return;
    }
    last_ = now;
    // Rounds down, so 999 of 1000 shows 99%; a total of zero counts as complete instead of
    // dividing by zero.
    const long long percent = total > 0 ? done * 100 / total : 100;
    std::string times;
    if (timed_) {
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        times = ", " + clock_text(elapsed) + " elapsed";
        // The rest is taken at the average pace so far: 25 of 100 in 30 s leaves 30 * 75 / 25 = 90
        // s, "1:30".
        if (done > 0 && done < total) {
            const double left =
                elapsed * static_cast<double>(total - done) / static_cast<double>(done);
            times += ", about " + clock_text(left) + " left";
        }
        if (!current.empty()) {
            times += "; " + current;
        }
    }
    const int width = std::fprintf(out_, "\r%s: %lld of %lld (%lld%%)%s", what_, done, total,
                                   percent, times.c_str());
    // Spaces cover what a longer earlier line left: after a width of 40, one of 36 gets four. The
    // widest is kept for finish() to blank.
    if (width > 0) {
        for (int i = width; i < shown_width_; ++i) {
            std::fputc(' ', out_);
        }
        shown_width_ = std::max(shown_width_, width);
    }
    std::fflush(out_);
}

// Does nothing when no line was drawn; resetting the width makes a second call harmless.
void progress_meter::finish() {
    if (shown_width_ == 0) {
        return;
    }
    std::fputc('\r', out_);
    for (int i = 0; i < shown_width_; ++i) {
        std::fputc(' ', out_);
    }
    std::fputc('\r', out_);
    std::fflush(out_);
    shown_width_ = 0;
}

}  // namespace colony
