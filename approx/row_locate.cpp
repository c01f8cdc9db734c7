/*
 * For each row of A, finds the first row of B equal to it, or else the row nearest in the sum of
 * absolute differences, and stores that 1-based row number as a double; rowlocate simply runs
 * rowlocate_rows over all m rows.
 */
#include "row_locate.hpp"

#include <cmath>
#include <limits>

namespace approx {

void rowlocate(const double *A, std::size_t m, const double *B, std::size_t k, std::size_t n, double *out) {
    rowlocate_rows(A, m, B, k, n, out, 0, m);
}

void rowlocate_rows(const double *A, std::size_t m, const double *B, std::size_t k, std::size_t n, double *out,
                    std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
        double best = std::numeric_limits<double>::infinity();
        // Starting at 1 means that when B has no rows, or every distance is NaN or +Inf, the row
        // still gets 1.
        std::size_t result = 1;
        for (std::size_t r = 0; r < k; ++r) {
            double dist = 0.0;
            // Column-major storage: A(i,j) is at i + m*j and B(r,j) at r + k*j.
            for (std::size_t j = 0; j < n; ++j) dist += std::fabs(A[i + m * j] - B[r + k * j]);
            if (dist == 0.0) {
                result = r + 1; // an exact match ends the scan
                break;
            }
            // Strict: ties keep the earlier row, and NaN distances never win.
            if (dist < best) {
                best = dist;
                result = r + 1;
            }
        }
        out[i] = double(result);
    }
}

} // namespace approx
