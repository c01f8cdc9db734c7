// v = leastvals(X) or [v, j] = leastvals(X): the minimum of every row of X
// and the (first) column where it occurs, as doubles.
#include "mex.h"
#include "pool.hpp"
#include "row_minima.hpp"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) mexErrMsgTxt("No input argument passed.");
    if (nlhs > 2) mexErrMsgTxt("leastvals: too many output arguments.");
    const mxArray *X = prhs[0];
    if (!mxIsDouble(X)) mexErrMsgTxt("Matrix must be double");
    if (mxIsSparse(X)) mexErrMsgTxt("Matrix must be full (not sparse)");
    if (mxIsComplex(X)) mexErrMsgTxt("Matrix must be real");
    const size_t m = mxGetM(X), n = mxGetN(X);
    plhs[0] = mxCreateDoubleMatrix(m, 1, mxREAL);
    double *columns = nullptr;
    if (nlhs >= 2) {
        plhs[1] = mxCreateDoubleMatrix(m, 1, mxREAL);
        columns = mxGetPr(plhs[1]);
    }
    const double *x = mxGetPr(X);
    double *minima = mxGetPr(plhs[0]);
    parallel::for_slices(
        m, 0.7 * static_cast<double>(n) + 1.0,
        [&](size_t begin, size_t end) { approx::leastvals_rows(x, minima, columns, m, n, begin, end); }, 64);
}
