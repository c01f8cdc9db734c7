// D = tpolyderiv(c, n, a, b, dim[, order]): the coefficients, in tpolyeval's
// layout and with the same counts n, of the partial derivative of the given
// order (default 1) along dimension dim of the tensor-product Chebyshev
// expansions in the columns of c over the box [a, b].
#include "chebyshev_deriv.hpp"
#include "mex.h"

#include <cmath>
#include <vector>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 5) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 6) mexErrMsgTxt("Too many input arguments.");
    if (nlhs > 1) mexErrMsgTxt("tpolyderiv: too many output arguments.");
    for (int i = 0; i < nrhs; ++i)
        if (!mxIsDouble(prhs[i]) || mxIsSparse(prhs[i]) || mxIsComplex(prhs[i]))
            mexErrMsgTxt("Arguments must be real double arrays");
    const mxArray *c = prhs[0], *narr = prhs[1], *a = prhs[2], *b = prhs[3];
    const size_t d = mxGetNumberOfElements(narr);
    if (d == 0) mexErrMsgTxt("n must not be empty");
    if (mxGetNumberOfElements(a) != d) mexErrMsgTxt("a has improper dimension");
    if (mxGetNumberOfElements(b) != d) mexErrMsgTxt("b has improper dimension");
    if (mxGetNumberOfElements(prhs[4]) != 1) mexErrMsgTxt("dim must be a scalar");
    const double dimv = mxGetScalar(prhs[4]);
    if (!(dimv >= 1.0 && dimv <= double(d)) || dimv != std::floor(dimv))
        mexErrMsgTxt("dim must be an integer from 1 to numel(n)");
    const size_t dim = size_t(dimv) - 1;
    double orderv = 1.0;
    if (nrhs == 6 && !mxIsEmpty(prhs[5])) {
        if (mxGetNumberOfElements(prhs[5]) != 1) mexErrMsgTxt("order must be a scalar");
        orderv = mxGetScalar(prhs[5]);
        if (!(orderv >= 0.0) || orderv != std::floor(orderv) || std::isinf(orderv))
            mexErrMsgTxt("order must be a nonnegative integer");
    }
    const double *nv = mxGetPr(narr), *av = mxGetPr(a), *bv = mxGetPr(b);
    if (!(av[dim] < bv[dim]) && !(av[dim] > bv[dim])) mexErrMsgTxt("a(dim) and b(dim) must differ");

    // Counts as in tpolyeval: truncated, at least 1, their product equal to
    // the row count of c (compared step by step so that none overflows).
    const size_t N = mxGetM(c), p = mxGetN(c);
    size_t *n = static_cast<size_t *>(mxCalloc(d, sizeof(size_t)));
    size_t prod = 1;
    for (size_t k = 0; k < d; ++k) {
        const double nk = std::trunc(nv[k]);
        if (!(nk >= 1.0)) mexErrMsgTxt("n must contain positive integers");
        // 2^64 exceeds every row count; below it the integral nk converts exactly.
        if (nk >= 18446744073709551616.0) mexErrMsgTxt("c has improper number of rows");
        n[k] = size_t(nk);
        if (n[k] > N / prod) mexErrMsgTxt("c has improper number of rows");
        prod *= n[k];
    }
    if (prod != N) mexErrMsgTxt("c has improper number of rows");
    // Orders beyond the count leave zeros, as the count itself does.
    const size_t order = orderv >= double(n[dim]) ? n[dim] : size_t(orderv);

    plhs[0] = mxCreateDoubleMatrix(N, p, mxREAL);
    {
        std::vector<double> scratch(n[dim]);
        approx::chebyshev_deriv(mxGetPr(c), N, p, n, av, bv, dim, order, mxGetPr(plhs[0]), scratch.data());
    }
    mxFree(n);
}
