// [x, w] = gausshermite(n[, mu, Sigma]): Gauss-Hermite nodes and weights for
// the normal distribution N(mu, Sigma) in d dimensions: the tensor product
// of n (a scalar, or one count per dimension) standard normal nodes per
// dimension, one row per node, first dimension fastest, mapped by
// x = mu + L z with L the lower Cholesky factor of Sigma; weights sum to 1.
#include "gauss_quadrature.hpp"
#include "mex.h"
#include "tensor_grid.hpp"

#include <cmath>
#include <vector>

namespace {
// Sigma(i, j) and Sigma(j, i) may differ by this much relative to their
// size (a product A*A' rounds the two sides alike, but not every caller
// forms Sigma so).
constexpr double kSymmetryTolerance = 1e-12;
} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 3) mexErrMsgTxt("Too many input arguments.");
    if (nlhs > 2) mexErrMsgTxt("gausshermite: too many output arguments.");
    for (int i = 0; i < nrhs; ++i)
        if (!mxIsDouble(prhs[i]) || mxIsSparse(prhs[i]) || mxIsComplex(prhs[i]))
            mexErrMsgTxt("n, mu and Sigma must be real double arrays");

    // The dimension: mu's length when mu is given (and not empty), else n's.
    const bool has_mu = nrhs >= 2 && !mxIsEmpty(prhs[1]);
    const bool has_sigma = nrhs >= 3 && !mxIsEmpty(prhs[2]);
    const size_t count_entries = mxGetNumberOfElements(prhs[0]);
    if (count_entries == 0) mexErrMsgTxt("n must not be empty");
    const size_t d = has_mu ? mxGetNumberOfElements(prhs[1]) : count_entries;
    if (count_entries != 1 && count_entries != d) mexErrMsgTxt("n must be a scalar or have one entry per dimension");
    if (has_sigma && (mxGetM(prhs[2]) != d || mxGetN(prhs[2]) != d))
        mexErrMsgTxt("Sigma must be d-by-d, d the length of mu");
    const double *nv = mxGetPr(prhs[0]);

    // Scratch before the last check is the host's (mxCalloc): an error
    // leaves nothing behind.
    size_t *n = static_cast<size_t *>(mxCalloc(d, sizeof(size_t)));
    size_t N = 1;
    for (size_t k = 0; k < d; ++k) {
        const double nk = nv[count_entries == 1 ? 0 : k];
        if (!(nk >= 1.0) || nk != std::floor(nk)) mexErrMsgTxt("n must contain positive integers");
        if (nk > double(approx::kMaxQuadratureNodes)) mexErrMsgTxt("n must not exceed 10000");
        n[k] = size_t(nk);
        if (n[k] > approx::kMaxGridPoints / N) mexErrMsgTxt("The grid has more than 2^24 points");
        N *= n[k];
    }
    // Without Sigma the factor is the identity and is not formed.
    double *L = nullptr;
    if (has_sigma) {
        L = static_cast<double *>(mxCalloc(d * d, sizeof(double)));
        const double *S = mxGetPr(prhs[2]);
        for (size_t j = 0; j < d; ++j)
            for (size_t i = j + 1; i < d; ++i) {
                const double lo = S[i + d * j], up = S[j + d * i];
                if (!(std::fabs(lo - up) <= kSymmetryTolerance * (std::fabs(lo) + std::fabs(up))))
                    mexErrMsgTxt("Sigma must be symmetric");
            }
        if (approx::cholesky_lower(d, S, L) != approx::CholeskyStatus::ok)
            mexErrMsgTxt("Sigma must be positive definite");
    }
    const double *mu = has_mu ? mxGetPr(prhs[1]) : nullptr;

    plhs[0] = mxCreateDoubleMatrix(N, d, mxREAL);
    mxArray *w_out = mxCreateDoubleMatrix(N, 1, mxREAL);
    if (nlhs > 1) plhs[1] = w_out;
    double *X = mxGetPr(plhs[0]), *W = mxGetPr(w_out);
    {
        // Standard normal nodes per dimension (a count equal to the previous
        // dimension's reuses its rule), their grid Z and weights, then
        // x = mu + L z row by row.
        std::vector<std::vector<double>> nodes(d), weights(d);
        std::vector<const double *> node_ptrs(d), weight_ptrs(d);
        for (size_t k = 0; k < d; ++k) {
            const size_t same = k > 0 && n[k - 1] == n[k] ? k - 1 : k;
            if (same == k) {
                nodes[k].resize(n[k]);
                weights[k].resize(n[k]);
                approx::gauss_hermite_normal(n[k], nodes[k].data(), weights[k].data());
            }
            node_ptrs[k] = same == k ? nodes[k].data() : node_ptrs[same];
            weight_ptrs[k] = same == k ? weights[k].data() : weight_ptrs[same];
        }
        std::vector<double> Z(N * d);
        approx::tensor_grid(d, n, node_ptrs.data(), Z.data());
        approx::tensor_weights(d, n, weight_ptrs.data(), W);
        for (size_t r = 0; r < d; ++r) {
            double *col = X + N * r;
            const double shift = mu ? mu[r] : 0.0;
            if (!L) {
                for (size_t i = 0; i < N; ++i) col[i] = shift + Z[i + N * r];
                continue;
            }
            for (size_t i = 0; i < N; ++i) {
                double s = 0.0;
                for (size_t c = 0; c <= r; ++c) s += L[r + d * c] * Z[i + N * c];
                col[i] = shift + s;
            }
        }
    }
    if (nlhs < 2) mxDestroyArray(w_out);
    mxFree(n);
    if (L) mxFree(L);
}
