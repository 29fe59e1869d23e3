// The progress indicator: "ants: DONE of TOTAL (P%)", rewritten in place.
#include "output/output.h"

#include <algorithm>

namespace colony {

progress_meter::progress_meter(std::FILE* out, bool enabled, clock::time_point start,
                               const char* what)
    : out_(out), enabled_(enabled), what_(what), start_(start), last_(start) {}

progress_meter progress_meter::on_standard_error(const char* what, bool wanted) {
    return progress_meter(stderr, wanted && standard_error_is_terminal(), clock::now(), what);
}

void progress_meter::update(long long done, long long total, clock::time_point now) {
    using std::chrono::milliseconds;
    if (!enabled_ || now - start_ < std::chrono::seconds(1) ||
        (shown_width_ > 0 && now - last_ < milliseconds(100))) {
        return;
    }
    last_ = now;
    const long long percent = total > 0 ? done * 100 / total : 100;
    const int width =
        std::fprintf(out_, "\r%s: %lld of %lld (%lld%%)", what_, done, total, percent);
    if (width > 0) {
        for (int i = width; i < shown_width_; ++i) {
            std::fputc(' ', out_);
        }
        shown_width_ = std::max(shown_width_, width);
    }
    std::fflush(out_);
}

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
