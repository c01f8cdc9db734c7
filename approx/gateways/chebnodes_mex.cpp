// x = chebnodes(n, a, b[, kind]): the n zeros (or, with 'extrema', the n
// extrema) of the Chebyshev polynomials mapped onto [a, b], ascending; with
// d-vectors n, a, b their tensor grid, one row per point, first dimension
// fastest.
#include "chebyshev_nodes.hpp"
#include "mex.h"
#include "tensor_grid.hpp"

#include <cmath>
#include <cstring>
#include <vector>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 3) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 4) mexErrMsgTxt("Too many input arguments.");
    if (nlhs > 1) mexErrMsgTxt("chebnodes: too many output arguments.");
    for (int i = 0; i < 3; ++i)
        if (!mxIsDouble(prhs[i]) || mxIsSparse(prhs[i]) || mxIsComplex(prhs[i]))
            mexErrMsgTxt("n, a and b must be real double arrays");
    approx::ChebyshevPoints kind = approx::ChebyshevPoints::zeros;
    if (nrhs == 4 && !mxIsEmpty(prhs[3])) {
        char word[8] = {0};
        if (!mxIsChar(prhs[3]) || mxGetNumberOfElements(prhs[3]) >= sizeof word ||
            mxGetString(prhs[3], word, sizeof word) != 0)
            mexErrMsgTxt("kind must be 'zeros' or 'extrema'");
        if (std::strcmp(word, "extrema") == 0)
            kind = approx::ChebyshevPoints::extrema;
        else if (std::strcmp(word, "zeros") != 0)
            mexErrMsgTxt("kind must be 'zeros' or 'extrema'");
    }

    const size_t d = mxGetNumberOfElements(prhs[0]);
    if (d == 0) mexErrMsgTxt("n must not be empty");
    const size_t na = mxGetNumberOfElements(prhs[1]), nb = mxGetNumberOfElements(prhs[2]);
    if (na != d && na != 1) mexErrMsgTxt("a must be a scalar or have one entry per entry of n");
    if (nb != d && nb != 1) mexErrMsgTxt("b must be a scalar or have one entry per entry of n");
    const double *nv = mxGetPr(prhs[0]), *av = mxGetPr(prhs[1]), *bv = mxGetPr(prhs[2]);

    // Counts and the grid size, step by step so that no product overflows.
    // Scratch before the last check is the host's (mxCalloc): an error
    // leaves nothing behind.
    size_t *n = static_cast<size_t *>(mxCalloc(d, sizeof(size_t)));
    size_t N = 1;
    for (size_t k = 0; k < d; ++k) {
        if (!(nv[k] >= 1.0) || nv[k] != std::floor(nv[k])) mexErrMsgTxt("n must contain positive integers");
        if (nv[k] > double(approx::kMaxGridPoints)) mexErrMsgTxt("The grid has more than 2^24 points");
        n[k] = size_t(nv[k]);
        if (n[k] > approx::kMaxGridPoints / N) mexErrMsgTxt("The grid has more than 2^24 points");
        N *= n[k];
    }
    double *a = static_cast<double *>(mxCalloc(d, sizeof(double)));
    double *b = static_cast<double *>(mxCalloc(d, sizeof(double)));
    for (size_t k = 0; k < d; ++k) {
        a[k] = av[na == 1 ? 0 : k];
        b[k] = bv[nb == 1 ? 0 : k];
        if (!(a[k] < b[k]) || !std::isfinite(a[k]) || !std::isfinite(b[k]))
            mexErrMsgTxt("a and b must be finite with a < b");
    }

    plhs[0] = mxCreateDoubleMatrix(N, d, mxREAL);
    double *X = mxGetPr(plhs[0]);
    if (d == 1) {
        approx::chebyshev_points(n[0], kind, a[0], b[0], X);
    } else {
        std::vector<std::vector<double>> points(d);
        std::vector<const double *> ptrs(d);
        for (size_t k = 0; k < d; ++k) {
            points[k].resize(n[k]);
            approx::chebyshev_points(n[k], kind, a[k], b[k], points[k].data());
            ptrs[k] = points[k].data();
        }
        approx::tensor_grid(d, n, ptrs.data(), X);
    }
    mxFree(n);
    mxFree(a);
    mxFree(b);
}
