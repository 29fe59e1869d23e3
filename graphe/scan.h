// Reading numbers as formatted input does: the one white-space rule and the
// one integer scanner of the graph reader and the console dialogue.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace colony {

// White space as formatted input skips it (the program keeps the C locale).
// EOF is not white space.
inline bool is_space(int c) {
    return c != EOF && std::isspace(static_cast<unsigned char>(c)) != 0;
}

inline bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

enum class scan { good, missing, out_of_range };

// Reads a decimal int as "%d" does: white space, an optional sign, digits. A
// number beyond the int range is read to its end and reported out_of_range
// (where "%d" would be undefined). `in` gives characters with get() (EOF at
// the end) and takes back the one that ended the number with unget(c).
template <class Source>
scan scan_int(Source& in, int& out) {
    using limits = std::numeric_limits<int>;
    int c = in.get();
    while (is_space(c)) {
        c = in.get();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = in.get();
    }
    if (!is_digit(c)) {
        in.unget(c);
        return scan::missing;
    }
    // Magnitudes are gathered up to one beyond the most negative int.
    constexpr std::int64_t most = -static_cast<std::int64_t>(limits::min());
    std::int64_t magnitude = 0;
    bool too_big = false;
    for (; is_digit(c); c = in.get()) {
        if (!too_big) {
            magnitude = magnitude * 10 + (c - '0');
            too_big = magnitude > most;
        }
    }
    in.unget(c);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (too_big || value > limits::max() || value < limits::min()) {
        return scan::out_of_range;
    }
    out = static_cast<int>(value);
    return scan::good;
}

// Characters of a NUL-terminated text, for scan_int.
struct text_source {
    const char* at;
    int get() { return *at != '\0' ? static_cast<unsigned char>(*at++) : EOF; }
    void unget(int c) {
        if (c != EOF) {
            --at;
        }
    }
};

// A word that is wholly an int, as typed answers and option values must be:
// good only when scan_int reads all of it and it does not start with white
// space; out_of_range whenever its number lies beyond the int range.
inline scan scan_whole_int(const std::string& word, int& out) {
    text_source source{word.c_str()};
    int value = 0;
    const scan s = scan_int(source, value);
    if (s == scan::out_of_range) {
        return s;
    }
    if (s != scan::good || source.at != word.c_str() + word.size() || is_space(word[0])) {
        return scan::missing;
    }
    out = value;
    return scan::good;
}

// A word that is wholly a double in a form strtod takes, without white space
// before it. False otherwise, and `out` is left as it was.
inline bool scan_whole_double(const std::string& word, double& out) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size() || is_space(word[0])) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace colony
