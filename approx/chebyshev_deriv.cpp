#include "chebyshev_deriv.hpp"

namespace approx {

void chebyshev_deriv(const double *c, std::size_t N, std::size_t p, const std::size_t *n,
                     const double *a, const double *b, std::size_t dim, std::size_t order, double *D,
                     double *scratch) {
    const std::size_t total = N * p;
    if (D != c)
        for (std::size_t r = 0; r < total; ++r) D[r] = c[r];
    // Fibres along dim: len coefficients `stride` apart (the product of the
    // counts before dim), in `outer` blocks of stride * len per column.
    std::size_t stride = 1;
    for (std::size_t k = 0; k < dim; ++k) stride *= n[k];
    const std::size_t len = n[dim];
    const std::size_t outer = total / (stride * len);
    const double scale = 2.0 / (b[dim] - a[dim]);
    // After len passes every coefficient along dim is zero.
    const std::size_t passes = order < len ? order : len;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (std::size_t o = 0; o < outer; ++o) {
            for (std::size_t s = 0; s < stride; ++s) {
                double *g = D + o * stride * len + s;
                // g'_(j-1) = g'_(j+1) + 2 j g_j, from the top down.
                double above = 0.0, here = 0.0; // g'_(j+1), g'_j
                for (std::size_t j = len; j-- > 1;) {
                    const double next = above + 2.0 * double(j) * g[j * stride];
                    scratch[j - 1] = next;
                    above = here;
                    here = next;
                }
                if (len > 1) scratch[0] *= 0.5;
                g[(len - 1) * stride] = 0.0;
                for (std::size_t j = 0; j + 1 < len; ++j) g[j * stride] = scratch[j] * scale;
            }
        }
    }
}

} // namespace approx
