#include "tensor_grid.hpp"

namespace approx {

namespace {

std::size_t product(std::size_t d, const std::size_t *n) {
    std::size_t N = 1;
    for (std::size_t k = 0; k < d; ++k) N *= n[k];
    return N;
}

} // namespace

void tensor_grid(std::size_t d, const std::size_t *n, const double *const *points, double *X) {
    const std::size_t N = product(d, n);
    // Column k repeats each point of dimension k `inner` times (the product
    // of the counts before it) and the whole run N / (inner n[k]) times.
    std::size_t inner = 1;
    for (std::size_t k = 0; k < d; ++k) {
        double *col = X + N * k;
        const std::size_t nk = n[k];
        for (std::size_t i = 0; i < N; ++i) col[i] = points[k][(i / inner) % nk];
        inner *= nk;
    }
}

void tensor_weights(std::size_t d, const std::size_t *n, const double *const *weights, double *W) {
    const std::size_t N = product(d, n);
    for (std::size_t i = 0; i < N; ++i) {
        double w = 1.0;
        std::size_t rest = i;
        for (std::size_t k = 0; k < d; ++k) {
            w *= weights[k][rest % n[k]];
            rest /= n[k];
        }
        W[i] = w;
    }
}

} // namespace approx
