// The matrix operations: allocation, initialisation, creation and release.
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

// Builds and frees matrices held as an array of pointers to separately allocated rows.
// matrix_create goes through matrix_init to matrix_alloc, and a failed allocation is passed up as
// err, or as null from matrix_create, with nothing left allocated. release_rows serves both that
// undoing and matrix_destroy.
void release_rows(double** data, int count) {
    for (int row = 0; row < count; ++row) {
        delete[] data[row];
    }
    delete[] data;
}

}  // namespace

error_code matrix_alloc(matrix* mat, int li, int co) {
    // A negative size gives err, while zero is accepted, since new of zero elements still returns
    // a non-null pointer.
    mat->data = li >= 0 ? new (std::nothrow) double*[static_cast<std::size_t>(li)] : nullptr;
    if (mat->data == nullptr) {
        return err;
    }
    for (int row = 0; row < li; ++row) {
        mat->data[row] =
            co >= 0 ? new (std::nothrow) double[static_cast<std::size_t>(co)] : nullptr;
        if (mat->data[row] == nullptr) {
            // Only the rows before this one exist: if row 2 fails, rows 0 and 1 are freed.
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
        // Relies on rows being the allocated count, which matrix_init sets and matrix_alloc does
        // not.
        release_rows(mat->data, mat->rows);
    }
    mat->rows = -1;
    mat->cols = -1;
    mat->data = nullptr;
    delete mat;
    return ok;
}

}  // namespace colony
