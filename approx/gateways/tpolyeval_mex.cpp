// Y = tpolyeval(c, x, n, a, b): tensor-product Chebyshev expansions (the
// columns of c) evaluated at the points (rows of x) of the box [a, b].
#include "chebyshev_eval.hpp"
#include "mex.h"
#include "pool.hpp"

#include <cmath>
#include <vector>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 5) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 5) mexErrMsgTxt("Too many input arguments.");
    if (nlhs > 1) mexErrMsgTxt("tpolyeval: too many output arguments.");
    for (int i = 0; i < 5; ++i) {
        if (!mxIsDouble(prhs[i]) || mxIsSparse(prhs[i]))
            mexErrMsgTxt("Function not defined for variables of input class");
        if (mxIsComplex(prhs[i])) mexErrMsgTxt("Arguments must be real.");
    }
    const mxArray *c = prhs[0], *x = prhs[1], *narr = prhs[2], *a = prhs[3], *b = prhs[4];
    const size_t m = mxGetM(x), d = mxGetN(x);
    if (mxGetNumberOfElements(narr) != d) mexErrMsgTxt("n has improper dimension");
    if (mxGetNumberOfElements(a) != d) mexErrMsgTxt("a has improper dimension");
    if (mxGetNumberOfElements(b) != d) mexErrMsgTxt("b has improper dimension");

    // A count that truncates to 0 or less (or is NaN) leaves no coefficients
    // in its dimension.
    const double *nv = mxGetPr(narr);
    for (size_t k = 0; k < d; ++k)
        if (!(std::trunc(nv[k]) >= 1.0)) mexErrMsgTxt("n must contain positive integers");

    // The product is compared with the row count of c step by step, so huge
    // counts are refused before they could overflow.
    const size_t N = mxGetM(c), p = mxGetN(c);
    size_t *n = static_cast<size_t *>(mxCalloc(d, sizeof(size_t)));
    size_t prod = 1;
    for (size_t k = 0; k < d; ++k) {
        const double nk = std::trunc(nv[k]);
        // 2^64 exceeds every row count; below it the integral nk converts exactly.
        if (nk >= 18446744073709551616.0) mexErrMsgTxt("c has improper number of rows");
        n[k] = size_t(nk);
        if (n[k] > N / prod) mexErrMsgTxt("c has improper number of rows");
        prod *= n[k];
    }
    if (prod != N) mexErrMsgTxt("c has improper number of rows");

    plhs[0] = mxCreateDoubleMatrix(m, p, mxREAL);
    const size_t work_size = d == 0 ? N * p : approx::chebyshev_eval_work_size(N, p, n[0]);
    const double *cv = mxGetPr(c), *xv = mxGetPr(x), *av = mxGetPr(a), *bv = mxGetPr(b);
    double *y = mxGetPr(plhs[0]);
    // Every point contracts all N*p coefficients, several points at a time
    // in vector lanes; the slices of points each have scratch of their own.
    parallel::for_slices(
        m, 0.1 * static_cast<double>(N * p) + 10.0,
        [&](size_t begin, size_t end) {
            std::vector<double> work(work_size);
            std::vector<size_t> counts(d + 1);
            approx::chebyshev_eval_rows(8, cv, N, p, xv, m, d, n, av, bv, y, work.data(), counts.data(), begin,
                                        end);
        },
        32);
    mxFree(n);
}
