/*
 * Finds each row's minimum and, optionally, the 1-based column where it first occurs, in one
 * column-by-column scan that every entry point shares. The _rows variants offset the pointers by
 * first but keep the column stride at m, so that a slice of rows still reads the right elements.
 */
#include "row_minima.hpp"

#include <limits>

namespace approx {

namespace {

// Shared scan; Column is the type of the column numbers.
// Rows 0..m-1 of a matrix whose columns lie ld apart.
template <typename Column>
void scan(const double *X, std::size_t ld, double *minima, Column *columns, std::size_t m, std::size_t n) {
    // With no columns, every minimum is NaN and every column number is 0.
    if (n == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t i = 0; i < m; ++i) minima[i] = nan;
        if (columns)
            for (std::size_t i = 0; i < m; ++i) columns[i] = Column(0);
        return;
    }
    // Column 1 seeds the minima. Later columns replace a minimum only when strictly less, so ties
    // keep the earlier column, and a NaN in column 1 is never replaced.
    for (std::size_t i = 0; i < m; ++i) minima[i] = X[i];
    if (columns)
        for (std::size_t i = 0; i < m; ++i) columns[i] = Column(1);
    for (std::size_t c = 1; c < n; ++c) {
        const double *col = X + ld * c;
        if (columns) {
            // Column numbers are 1-based; for example, c = 2 stores 3.
            const Column number = Column(c + 1);
            for (std::size_t i = 0; i < m; ++i)
                if (col[i] < minima[i]) {
                    minima[i] = col[i];
                    columns[i] = number;
                }
        } else {
            for (std::size_t i = 0; i < m; ++i)
                if (col[i] < minima[i]) minima[i] = col[i];
        }
    }
}

} // namespace

void leastvals(const double *X, double *minima, std::size_t m, std::size_t n) {
    scan<double>(X, m, minima, nullptr, m, n);
}

void leastvals2(const double *X, double *minima, double *columns, std::size_t m, std::size_t n) {
    scan(X, m, minima, columns, m, n);
}

// Minima go into scratch, which must hold m doubles.
void leastidx(const double *X, std::uint32_t *columns, std::size_t m, std::size_t n, double *scratch) {
    scan(X, m, scratch, columns, m, n);
}

void leastvals_rows(const double *X, double *minima, double *columns, std::size_t m, std::size_t n,
                    std::size_t first, std::size_t last) {
    // An empty or reversed range writes nothing.
    if (last <= first) return;
    if (columns)
        scan(X + first, m, minima + first, columns + first, last - first, n);
    else
        scan<double>(X + first, m, minima + first, nullptr, last - first, n);
}

void leastidx_rows(const double *X, std::uint32_t *columns, std::size_t m, std::size_t n, double *scratch,
                   std::size_t first, std::size_t last) {
    if (last <= first) return;
    scan(X + first, m, scratch + first, columns + first, last - first, n);
}

} // namespace approx
