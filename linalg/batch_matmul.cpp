#include "batch_matmul.hpp"

#include "lanes.hpp"

namespace linalg {
namespace {

// Distance, in batch members, at which the streams of A and B are
// prefetched (2 KB ahead in each).
constexpr std::size_t kPrefetchAhead = 256;

// The lane code for one vector width, every function compiled with that
// width's instruction set (TARGET). It is written once, as this macro, and
// expanded per width below: a template on the width compiled for the
// generic target before it is inlined keeps its 4- and 8-lane stores as
// byte copies, which leaves the sums of a block in memory and stores them
// in 16-byte pieces.
//
// The batch index runs in the lanes of vector registers. Each lane performs
// exactly the scalar operations c = a*b + c, k = 0..q-1 in increasing order
// from c = +0, so every width gives the same results.
//
// product_block forms a block of IB x JB entries of C (rows i.., columns
// j..) for the 2*WIDTH batch members from l on: two vectors per entry, so
// that each loaded entry feeds two independent sums. Each loaded slice of A
// serves JB products and each slice of B serves IB, which keeps the loop
// from being load-bound.
//
// product_lanes does batch members l0 .. l1 - (l1 - l0) % (2*WIDTH) - 1 and
// returns the first one left. Every stream of A and B (one per matrix entry, n
// doubles apart) is prefetched a fixed distance ahead: with tens of streams
// the hardware prefetchers lose track of them.
#define LANE_PRODUCTS(WIDTH, TARGET)                                                                                 \
    namespace lanes##WIDTH {                                                                                         \
    typedef simd::Lanes<WIDTH>::D Vd;                                                                                \
                                                                                                                     \
    LANE_INLINE TARGET Vd load(const double *p) {                                                                    \
        Vd v;                                                                                                        \
        __builtin_memcpy(&v, p, sizeof v);                                                                           \
        return v;                                                                                                    \
    }                                                                                                                \
    LANE_INLINE TARGET void store(double *p, Vd v) { __builtin_memcpy(p, &v, sizeof v); }                            \
                                                                                                                     \
    template <int IB, int JB>                                                                                        \
    LANE_INLINE TARGET void product_block(const double *A, const double *B, double *C, std::size_t n, std::size_t p, \
                                          std::size_t q, std::size_t l, std::size_t i, std::size_t j) {              \
        Vd acc[IB][JB][2] = {};                                                                                      \
        for (std::size_t k = 0; k < q; ++k) {                                                                        \
            Vd a[IB][2], b[JB][2];                                                                                   \
            for (int u = 0; u < IB; ++u)                                                                             \
                for (int h = 0; h < 2; ++h) a[u][h] = load(A + l + h * WIDTH + n * (i + u + p * k));                 \
            for (int v = 0; v < JB; ++v)                                                                             \
                for (int h = 0; h < 2; ++h) b[v][h] = load(B + l + h * WIDTH + n * (k + q * (j + v)));               \
            for (int u = 0; u < IB; ++u)                                                                             \
                for (int v = 0; v < JB; ++v)                                                                         \
                    for (int h = 0; h < 2; ++h) acc[u][v][h] = a[u][h] * b[v][h] + acc[u][v][h];                     \
        }                                                                                                            \
        for (int u = 0; u < IB; ++u)                                                                                 \
            for (int v = 0; v < JB; ++v)                                                                             \
                for (int h = 0; h < 2; ++h) store(C + l + h * WIDTH + n * (i + u + p * (j + v)), acc[u][v][h]);     \
    }                                                                                                                \
                                                                                                                     \
    TARGET std::size_t product_lanes(const double *A, const double *B, double *C, std::size_t n, std::size_t p,      \
                                     std::size_t q, std::size_t r, std::size_t l0, std::size_t l1) {                 \
        constexpr std::size_t kStep = 2 * WIDTH;                                                                     \
        std::size_t l = l0;                                                                                          \
        for (; l + kStep <= l1; l += kStep) {                                                                        \
            if ((l - l0) % 8 == 0 && l + kPrefetchAhead < l1) {                                                      \
                for (std::size_t t = 0; t < p * q; ++t) __builtin_prefetch(A + l + kPrefetchAhead + n * t, 0, 0);    \
                for (std::size_t t = 0; t < q * r; ++t) __builtin_prefetch(B + l + kPrefetchAhead + n * t, 0, 0);    \
            }                                                                                                        \
            std::size_t j = 0;                                                                                       \
            for (; j + 2 <= r; j += 2) {                                                                             \
                std::size_t i = 0;                                                                                   \
                for (; i + 2 <= p; i += 2) product_block<2, 2>(A, B, C, n, p, q, l, i, j);                           \
                if (i < p) product_block<1, 2>(A, B, C, n, p, q, l, i, j);                                           \
            }                                                                                                        \
            if (j < r) {                                                                                             \
                std::size_t i = 0;                                                                                   \
                for (; i + 2 <= p; i += 2) product_block<2, 1>(A, B, C, n, p, q, l, i, j);                           \
                if (i < p) product_block<1, 1>(A, B, C, n, p, q, l, i, j);                                           \
            }                                                                                                        \
        }                                                                                                            \
        return l;                                                                                                    \
    }                                                                                                                \
    }

// 2 lanes everywhere, 4 with AVX2; the 8-lane version is built but not
// chosen (choose_lanes stops at 4 for the products).
LANE_PRODUCTS(2, )
LANE_PRODUCTS(4, LANES_AVX2)
LANE_PRODUCTS(8, LANES_AVX512)
#undef LANE_PRODUCTS

std::size_t choose_lanes(std::size_t lanes) {
    const std::size_t widest = simd::lane_width() >= 4 ? 4 : 2;
    return lanes == 0 || lanes > widest ? widest : lanes;
}

} // namespace

void batch_matmul_rows(const double *A, const double *B, double *C, std::size_t n, std::size_t p, std::size_t q,
                       std::size_t r, std::size_t l0, std::size_t l1, std::size_t lanes) {
    if (l1 <= l0 || p == 0 || r == 0) return;
    lanes = choose_lanes(lanes);
    std::size_t done = 0;
    done = simd::lane_version(static_cast<int>(lanes), lanes2::product_lanes, lanes4::product_lanes,
                              lanes8::product_lanes)(A, B, C, n, p, q, r, l0, l1);
    // The last batch members, one at a time.
    for (std::size_t l = done; l < l1; ++l)
        for (std::size_t j = 0; j < r; ++j)
            for (std::size_t i = 0; i < p; ++i) {
                double c = 0.0;
                for (std::size_t k = 0; k < q; ++k) c = A[l + n * (i + p * k)] * B[l + n * (k + q * j)] + c;
                C[l + n * (i + p * j)] = c;
            }
}

void batch_matmul(const double *A, const double *B, double *C, std::size_t n, std::size_t p, std::size_t q,
                  std::size_t r, std::size_t lanes) {
    batch_matmul_rows(A, B, C, n, p, q, r, 0, n, lanes);
}

} // namespace linalg
