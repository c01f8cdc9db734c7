// [f, F] = kerndens(x, xi, h[, ktype]): kernel estimates of the density and
// the distribution function of the sample xi at the points x.
#include "kernel_density.hpp"
#include "mex.h"
#include "pool.hpp"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    // Without ktype (or with an empty one) the kernel is Epanechnikov.
    if (nrhs < 3) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 4) mexErrMsgTxt("Too many input arguments.");
    if (nlhs > 2) mexErrMsgTxt("kerndens: too many output arguments.");
    for (int k = 0; k < nrhs; ++k) {
        if (!mxIsDouble(prhs[k])) mexErrMsgTxt("Function not defined for variables of input class");
        if (mxIsSparse(prhs[k])) mexErrMsgTxt("Function not defined for sparse matrices");
        // Only real parts would be read: refuse complex data rather than
        // silently dropping its imaginary part.
        if (mxIsComplex(prhs[k])) mexErrMsgTxt("X must be real.");
    }
    const size_t m = mxGetNumberOfElements(prhs[0]);
    const size_t n = mxGetNumberOfElements(prhs[1]);
    const size_t nh = mxGetNumberOfElements(prhs[2]);
    if (nh != 1 && nh != n) mexErrMsgTxt("xi and h are incompatible");
    // A negative or NaN bandwidth would give negative densities and a
    // decreasing distribution estimate; 0 asks for the rule of thumb.
    const double *h = mxGetPr(prhs[2]);
    for (size_t j = 0; j < nh; ++j)
        if (!(h[j] >= 0.0)) mexErrMsgTxt("Bandwidths h must be positive, or 0 for the rule-of-thumb bandwidth");

    const special::Kernel kernel = nrhs < 4 || mxIsEmpty(prhs[3]) ? special::Kernel::Epanechnikov
                                                                  : special::kernel_from_selector(mxGetPr(prhs[3])[0]);

    // Outputs keep the dimensions of x and start from zeros.
    plhs[0] = mxDuplicateArray(prhs[0]);
    double *f = mxGetPr(plhs[0]);
    for (size_t k = 0; k < m; ++k) f[k] = 0.0;
    double *F = nullptr;
    if (nlhs >= 2) {
        plhs[1] = mxDuplicateArray(plhs[0]);
        F = mxGetPr(plhs[1]);
    }
    // Each point's estimates sum over the sample in the same order whatever
    // the slice it falls in.
    const double *x = mxGetPr(prhs[0]), *xi = mxGetPr(prhs[1]);
    const double cost = 4.0 * static_cast<double>(n) + 10.0;
    parallel::for_slices(
        m, cost,
        [&](size_t begin, size_t end) {
            special::kernel_density(x + begin, end - begin, xi, n, h, nh, kernel, f + begin, F ? F + begin : nullptr);
        },
        8);
}
