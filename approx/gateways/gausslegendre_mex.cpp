// [x, w] = gausslegendre(n[, a, b]): the n-point Gauss-Legendre rule on
// [a, b] (default [-1, 1]), nodes ascending; with d-vectors n, a, b the
// tensor-product rule on the box, one row per node, first dimension fastest.
#include "gauss_quadrature.hpp"
#include "mex.h"
#include "tensor_grid.hpp"

#include <cmath>
#include <vector>

// Validates the counts n and the optional bounds a and b, builds one Gauss-Legendre rule per
// dimension, and expands them into the tensor-product nodes X and weights W. Scalar bounds apply
// to every dimension, and omitted bounds mean [-1, 1]. All checks run before either output is
// created, so an error leaves no partial result.
void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 3) mexErrMsgTxt("Too many input arguments.");
    if (nrhs == 2) mexErrMsgTxt("a and b must be given together");
    if (nlhs > 2) mexErrMsgTxt("gausslegendre: too many output arguments.");
    for (int i = 0; i < nrhs; ++i)
        if (!mxIsDouble(prhs[i]) || mxIsSparse(prhs[i]) || mxIsComplex(prhs[i]))
            mexErrMsgTxt("n, a and b must be real double arrays");

    const size_t d = mxGetNumberOfElements(prhs[0]);
    if (d == 0) mexErrMsgTxt("n must not be empty");
    // Without bounds, av and bv point at these locals and na = nb = 1, so every dimension reads
    // entry 0 and gets [-1, 1].
    const double unit_a = -1.0, unit_b = 1.0;
    const size_t na = nrhs == 3 ? mxGetNumberOfElements(prhs[1]) : 1;
    const size_t nb = nrhs == 3 ? mxGetNumberOfElements(prhs[2]) : 1;
    if (na != d && na != 1) mexErrMsgTxt("a must be a scalar or have one entry per entry of n");
    if (nb != d && nb != 1) mexErrMsgTxt("b must be a scalar or have one entry per entry of n");
    const double *nv = mxGetPr(prhs[0]);
    const double *av = nrhs == 3 ? mxGetPr(prhs[1]) : &unit_a, *bv = nrhs == 3 ? mxGetPr(prhs[2]) : &unit_b;

    // Scratch before the last check is the host's (mxCalloc): an error
    // leaves nothing behind.
    size_t *n = static_cast<size_t *>(mxCalloc(d, sizeof(size_t)));
    size_t N = 1;
    // Comparing n[k] with kMaxGridPoints / N refuses every grid whose size would pass the limit,
    // without forming the product: with N = 6, n[k] passes only while 6 * n[k] stays within the
    // limit.
    for (size_t k = 0; k < d; ++k) {
        // The negated test also rejects NaN, which fails every comparison.
        if (!(nv[k] >= 1.0) || nv[k] != std::floor(nv[k])) mexErrMsgTxt("n must contain positive integers");
        if (nv[k] > double(approx::kMaxQuadratureNodes)) mexErrMsgTxt("n must not exceed 10000");
        n[k] = size_t(nv[k]);
        if (n[k] > approx::kMaxGridPoints / N) mexErrMsgTxt("The grid has more than 2^24 points");
        N *= n[k];
    }
    for (size_t k = 0; k < d; ++k) {
        const double ak = av[na == 1 ? 0 : k], bk = bv[nb == 1 ? 0 : k];
        if (!(ak < bk) || !std::isfinite(ak) || !std::isfinite(bk)) mexErrMsgTxt("a and b must be finite with a < b");
    }

    plhs[0] = mxCreateDoubleMatrix(N, d, mxREAL);
    // The weights are always computed; the array is returned only for a second output and
    // destroyed otherwise.
    mxArray *w_out = mxCreateDoubleMatrix(N, 1, mxREAL);
    if (nlhs > 1) plhs[1] = w_out;
    double *X = mxGetPr(plhs[0]), *W = mxGetPr(w_out);
    // With d = 1 the rule itself is the grid, and na = nb = 1 makes av[0] and bv[0] the bounds.
    if (d == 1) {
        approx::gauss_legendre(n[0], av[0], bv[0], X, W);
    } else {
        std::vector<std::vector<double>> nodes(d), weights(d);
        std::vector<const double *> node_ptrs(d), weight_ptrs(d);
        for (size_t k = 0; k < d; ++k) {
            nodes[k].resize(n[k]);
            weights[k].resize(n[k]);
            approx::gauss_legendre(n[k], av[na == 1 ? 0 : k], bv[nb == 1 ? 0 : k], nodes[k].data(),
                                   weights[k].data());
            node_ptrs[k] = nodes[k].data();
            weight_ptrs[k] = weights[k].data();
        }
        approx::tensor_grid(d, n, node_ptrs.data(), X);
        approx::tensor_weights(d, n, weight_ptrs.data(), W);
    }
    if (nlhs < 2) mxDestroyArray(w_out);
    mxFree(n);
}
