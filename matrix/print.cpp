// The console layout of a matrix, with a printer that writes exactly what
// "%0.2lf " gives, many times faster than printf.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "matrix/matrix.h"

namespace colony {

namespace {

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The bits of 1e15: below it (in magnitude) the integer path is exact.
constexpr std::uint64_t bits_of_1e15 = std::bit_cast<std::uint64_t>(1e15);

// Writes the digits of `whole`, which has `count` of them, two at a time.
char* write_digits(char* out, std::uint64_t whole, int count) {
    char* at = out + count;
    while (whole >= 100) {
        at -= 2;
        std::memcpy(at, digit_pairs + 2 * (whole % 100), 2);
        whole /= 100;
    }
    if (whole >= 10) {
        std::memcpy(at - 2, digit_pairs + 2 * whole, 2);
    } else {
        at[-1] = static_cast<char>('0' + whole);
    }
    return out + count;
}

int digit_count(std::uint64_t v) {
    int count = 1;
    while (v >= 10) {
        v /= 10;
        ++count;
    }
    return count;
}

// Writes v with two decimals, as "%0.2lf" does: the exact binary value rounded
// to the nearest hundredth, ties to even, a minus sign whenever the sign bit is
// set. Values below 1e15 in magnitude are done in integers; the rest (large
// values, infinities, NaN) by the library.
char* write_fixed2(char* out, char* limit, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const std::uint64_t magnitude_bits = bits & ~(std::uint64_t{1} << 63);
    if (magnitude_bits >= bits_of_1e15) {  // NaN and infinities too
        return std::to_chars(out, limit, v, std::chars_format::fixed, 2).ptr;
    }
    const auto exponent_field = static_cast<int>(magnitude_bits >> 52);
    std::uint64_t mantissa = magnitude_bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (exponent_field != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = exponent_field - 1075;
    }
    // magnitude = mantissa * 2^exponent, with exponent < -2 below 1e15, and
    // mantissa * 100 < 2^60.
    const std::uint64_t scaled = mantissa * 100;
    const int shift = -exponent;
    std::uint64_t hundredths = 0;
    if (shift < 64) {
        hundredths = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        const std::uint64_t round_up = static_cast<std::uint64_t>(rest > half) |
                                       (static_cast<std::uint64_t>(rest == half) & hundredths & 1);
        hundredths += round_up;
    } else if (shift == 64 && scaled > (std::uint64_t{1} << 63)) {
        hundredths = 1;  // more than half a hundredth
    }
    *out = '-';
    out += bits >> 63;
    const std::uint64_t whole = hundredths / 100;
    const auto cents = static_cast<std::size_t>(hundredths % 100);
    if (whole < 100) {
        // One digit or two, without a branch: a single digit drops the pair's '0'.
        const char* pair = digit_pairs + 2 * whole;
        const std::size_t single = whole < 10 ? 1 : 0;
        out[0] = pair[single];
        out[1] = pair[1];
        out += 2 - single;
    } else {
        out = write_digits(out, whole, digit_count(whole));
    }
    *out = '.';
    std::memcpy(out + 1, digit_pairs + 2 * cents, 2);
    return out + 3;
}

// Collects the printed text and hands it to the stream in large blocks.
class line_writer {
  public:
    explicit line_writer(std::FILE* out) : out_(out) {}
    line_writer(const line_writer&) = delete;
    line_writer& operator=(const line_writer&) = delete;

    void text(const char* s, std::size_t n) {
        reserve(n);
        std::memcpy(buf_ + used_, s, n);
        used_ += n;
    }
    template <std::size_t N>
    void text(const char (&s)[N]) {
        text(s, N - 1);
    }
    void number(int v) {
        reserve(16);
        used_ += static_cast<std::size_t>(std::to_chars(buf_ + used_, buf_ + buffer_size, v).ptr -
                                          (buf_ + used_));
    }
    // Each of the cells as "%0.2lf " prints it, for every double. A cell like
    // the one before it (the common case: rows of 0.00 and 1.00) is copied
    // from it. The state lives in locals while the row is written: the
    // compiler must assume that every byte written could change a member.
    void cells(const double* values, int count) {
        std::size_t used = used_;
        std::uint64_t last_bits = 0;
        std::size_t last_at = 0;
        std::size_t last_size = 0;  // no cell yet
        for (int i = 0; i < count; ++i) {
            if (buffer_size - used < max_cell) {
                used_ = used;
                flush();
                used = 0;
                last_size = 0;  // the last cell's text is gone
            }
            char* at = buf_ + used;
            const auto bits = std::bit_cast<std::uint64_t>(values[i]);
            if (bits == last_bits && last_size != 0) {
                // A fixed-size copy is a few register moves; only last_size
                // of its bytes count, the rest are overwritten or unused.
                char text[copied];
                std::memcpy(text, buf_ + last_at, copied);
                std::memcpy(at, text, copied);
                used += last_size;
                continue;
            }
            char* end = write_fixed2(at, buf_ + buffer_size, values[i]);
            *end++ = ' ';
            const auto size = static_cast<std::size_t>(end - at);
            last_bits = bits;
            last_at = used;
            last_size = size <= copied ? size : 0;  // long cells are not copied
            used += size;
        }
        used_ = used;
    }
    bool finish() {
        flush();
        return !failed_;
    }

  private:
    // The longest fixed-point form of a double: 309 integer digits, a sign,
    // the point, two decimals and the blank.
    static constexpr std::size_t max_cell = 320;
    static constexpr std::size_t buffer_size = 1 << 14;
    // The bytes moved to copy a cell: more than any cell below 1e15 takes.
    static constexpr std::size_t copied = 24;

    void reserve(std::size_t n) {
        if (buffer_size - used_ < n) {
            flush();
        }
    }
    void flush() {
        if (used_ != 0 && std::fwrite(buf_, 1, used_, out_) != used_) {
            failed_ = true;
        }
        used_ = 0;
    }

    std::FILE* out_;
    std::size_t used_ = 0;
    bool failed_ = false;
    char buf_[buffer_size] = {};  // all bytes defined, for the fixed-size moves
};

}  // namespace

namespace {

// The header line and the rule.
void write_header(line_writer& w, int cols) {
    w.text("    ");
    for (int i = 0; i < cols; ++i) {
        w.number(i);
        w.text("    ");
    }
    w.text("\n    - - - - -\n");
}

void write_row(line_writer& w, int row, const double* cells, int cols) {
    w.number(row);
    w.text(" | ");
    w.cells(cells, cols);
    w.text("\n");
}

}  // namespace

error_code matrix_write(const matrix& mat, std::FILE* out) {
    line_writer w(out);
    write_header(w, mat.cols);
    for (int row = 0; row < mat.rows; ++row) {
        write_row(w, row, mat.data[row], mat.cols);
    }
    return w.finish() ? ok : err;
}

error_code matrix_write_rows(int rows, int cols, std::FILE* out,
                             const std::function<void(int row, double* cells)>& fill) {
    std::vector<double> cells;
    try {
        cells.resize(static_cast<std::size_t>(cols > 0 ? cols : 0));
    } catch (const std::bad_alloc&) {
        return err;
    }
    line_writer w(out);
    write_header(w, cols);
    for (int row = 0; row < rows; ++row) {
        fill(row, cells.data());
        write_row(w, row, cells.data(), cols);
    }
    return w.finish() ? ok : err;
}

error_code matrix_print(const matrix mat) {
    matrix_write(mat, stdout);
    return ok;
}

}  // namespace colony
