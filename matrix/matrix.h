// A rows-by-columns matrix of doubles, addressed data[row][col].
#pragma once

#include <cstdio>
#include <functional>

#include "matrix/owned.h"

namespace colony {

enum _error_code { ok = 0, err = 1 };
typedef enum _error_code error_code;

struct _matrix {
    int rows;
    int cols;
    double** data;
};
typedef struct _matrix matrix;

// Obtains the row array and the rows. On failure everything obtained so far is
// released again, `data` is null and `err` is returned. Sets neither `rows` nor `cols`.
error_code matrix_alloc(matrix* mat, int li, int co);

// Allocates li rows of co cells and sets every cell to val. On `err` nothing
// but `data` (null) has been written.
error_code matrix_init(matrix* mat, int li, int co, double val);

// Prints the matrix on standard output: a header of column indices, a rule of
// five dashes, then one line per row, every cell as "%0.2lf ".
error_code matrix_print(const matrix mat);

// The same layout, written to `out`. Returns `err` when the stream reports an error.
error_code matrix_write(const matrix& mat, std::FILE* out);

// Releases the rows, the row array and the record itself (obtained with new).
// Does nothing for a null record.
error_code matrix_destroy(matrix* mat);

// A matrix record obtained with new and initialised by matrix_init, or null
// when memory runs out (nothing is left obtained). Release it with matrix_destroy.
matrix* matrix_create(int li, int co, double val);

inline void release_matrix(matrix* m) {
    matrix_destroy(m);
}
using matrix_handle = owned<matrix, release_matrix>;

// Writes rows x cols cells in the layout of matrix_write, row by row: fill(row,
// cells) puts row `row`'s values into cells[0 .. cols-1]. Only one row is held
// at a time. Returns `err` when the stream reports an error or memory runs out.
error_code matrix_write_rows(int rows, int cols, std::FILE* out,
                             const std::function<void(int row, double* cells)>& fill);

}  // namespace colony
