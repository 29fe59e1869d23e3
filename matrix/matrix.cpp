// The matrix operations and the fast fixed-point printer behind matrix_print.
#include "matrix/matrix.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

namespace colony {

namespace {

void release_rows(double** data, int count) {
    for (int row = 0; row < count; ++row) {
        delete[] data[row];
    }
    delete[] data;
}

// Writes v with two decimals, as "%0.2lf" does: the exact binary value rounded
// to the nearest hundredth, ties to even, a minus sign whenever the sign bit is
// set. Values below 1e15 in magnitude are done in integers; the rest (large
// values, infinities, NaN) by the library.
char* write_fixed2(char* out, char* limit, double v) {
    const double magnitude = std::fabs(v);
    if (!(magnitude < 1e15)) {
        return std::to_chars(out, limit, v, std::chars_format::fixed, 2).ptr;
    }
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const auto exponent_field = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (exponent_field != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = exponent_field - 1075;
    }
    // magnitude = mantissa * 2^exponent, with exponent < 0 below 1e15, and
    // mantissa * 100 < 2^60.
    const std::uint64_t scaled = mantissa * 100;
    const int shift = -exponent;
    std::uint64_t hundredths = 0;
    if (shift < 64) {
        hundredths = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (hundredths & 1) != 0)) {
            ++hundredths;
        }
    } else if (shift == 64 && scaled > (std::uint64_t{1} << 63)) {
        hundredths = 1;  // more than half a hundredth
    }
    if ((bits >> 63) != 0) {
        *out++ = '-';
    }
    char digits[24];
    char* d = digits + sizeof digits;
    std::uint64_t whole = hundredths / 100;
    const auto cents = static_cast<unsigned>(hundredths % 100);
    do {
        *--d = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    out = std::copy(d, digits + sizeof digits, out);
    *out++ = '.';
    *out++ = static_cast<char>('0' + cents / 10);
    *out++ = static_cast<char>('0' + cents % 10);
    return out;
}

// Collects the printed text and hands it to the stream in large blocks.
class line_writer {
  public:
    explicit line_writer(std::FILE* out) : out_(out) {}
    line_writer(const line_writer&) = delete;
    line_writer& operator=(const line_writer&) = delete;

    void text(const char* s, std::size_t n) {
        reserve(n);
        std::copy(s, s + n, buf_ + used_);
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
    // Exactly what "%0.2lf" prints, for every double.
    void cell(double v) {
        reserve(max_cell);
        char* end = write_fixed2(buf_ + used_, buf_ + buffer_size, v);
        *end++ = ' ';
        used_ = static_cast<std::size_t>(end - buf_);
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
    char buf_[buffer_size];
};

}  // namespace

error_code matrix_alloc(matrix* mat, int li, int co) {
    mat->data = li >= 0 ? new (std::nothrow) double*[static_cast<std::size_t>(li)] : nullptr;
    if (mat->data == nullptr) {
        return err;
    }
    for (int row = 0; row < li; ++row) {
        mat->data[row] =
            co >= 0 ? new (std::nothrow) double[static_cast<std::size_t>(co)] : nullptr;
        if (mat->data[row] == nullptr) {
            release_rows(mat->data, row);
            mat->data = nullptr;
            return err;
        }
    }
    return ok;
}

error_code matrix_init(matrix* mat, int li, int co, double val) {
    if (matrix_alloc(mat, li, co) == err) {
        return err;
    }
    mat->rows = li;
    mat->cols = co;
    for (int row = 0; row < li; ++row) {
        std::fill(mat->data[row], mat->data[row] + co, val);
    }
    return ok;
}

error_code matrix_write(const matrix& mat, std::FILE* out) {
    line_writer w(out);
    w.text("    ");
    for (int i = 0; i < mat.cols; ++i) {
        w.number(i);
        w.text("    ");
    }
    w.text("\n    - - - - -\n");
    for (int row = 0; row < mat.rows; ++row) {
        w.number(row);
        w.text(" | ");
        const double* cells = mat.data[row];
        for (int col = 0; col < mat.cols; ++col) {
            w.cell(cells[col]);
        }
        w.text("\n");
    }
    return w.finish() ? ok : err;
}

error_code matrix_print(const matrix mat) {
    matrix_write(mat, stdout);
    return ok;
}

matrix* matrix_create(int li, int co, double val) {
    matrix* mat = new (std::nothrow) matrix{};
    if (mat != nullptr && matrix_init(mat, li, co, val) != ok) {
        delete mat;  // matrix_init released what it had obtained
        mat = nullptr;
    }
    return mat;
}

error_code matrix_destroy(matrix* mat) {
    if (mat == nullptr) {
        return ok;
    }
    if (mat->data != nullptr) {
        release_rows(mat->data, mat->rows);
    }
    mat->rows = -1;
    mat->cols = -1;
    mat->data = nullptr;
    delete mat;
    return ok;
}

}  // namespace colony
