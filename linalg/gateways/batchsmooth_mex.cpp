// [phi, dphi_f, dphi_b] = batchsmooth(x, a, b, f): the smoothed (Fischer-
// Burmeister) residual of box-constrained problems, element by element.
#include "mex.h"
#include "pool.hpp"

#include "mex_args.hpp"
#include "size_arith.hpp"
#include "fischer_burmeister.hpp"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 4) mexErrMsgTxt("4 input arguments must be passed");
    for (int k = 0; k < 3; ++k)
        if (!mexargs::is_full_double(prhs[k])) mexErrMsgTxt("All inputs must be full matrices");
    if (nlhs > 3) mexErrMsgTxt("batchsmooth: too many output arguments.");
    const mxArray *x = prhs[0], *a = prhs[1], *b = prhs[2], *f = prhs[3];
    const size_t N = mxGetNumberOfElements(x);
    const size_t na = mxGetNumberOfElements(a), nb = mxGetNumberOfElements(b);
    if (na != N && na != 1) mexErrMsgTxt("Lower bound matrix is improperly specified");
    if (nb != N && nb != 1) mexErrMsgTxt("Upper bound matrix is improperly specified");
    if (mxGetNumberOfElements(f) != N) mexErrMsgTxt("Function value matrix is improperly specified");
    // f is read as doubles and its copies receive the results: any other
    // class or a sparse f would be misread and its copies overrun.
    if (!mexargs::is_full_double(f)) mexErrMsgTxt("All inputs must be full matrices");

    plhs[0] = mxDuplicateArray(f);
    double *dphi_f = nullptr, *dphi_b = nullptr;
    if (nlhs >= 2) {
        plhs[1] = mxDuplicateArray(f);
        dphi_f = mxGetPr(plhs[1]);
    }
    if (nlhs >= 3) {
        plhs[2] = mxDuplicateArray(f);
        dphi_b = mxGetPr(plhs[2]);
    }
    const double *xv = mxGetPr(x), *av = mxGetPr(a), *bv = mxGetPr(b), *fv = mxGetPr(f);
    double *phi = mxGetPr(plhs[0]);
    parallel::for_slices(N, 15.0, [&](size_t begin, size_t end) {
        const size_t len = end - begin;
        linalg::fischer_burmeister(xv + begin, na == 1 ? av : av + begin, na == 1 ? 1 : len,
                                   nb == 1 ? bv : bv + begin, nb == 1 ? 1 : len, fv + begin, len, phi + begin,
                                   dphi_f ? dphi_f + begin : nullptr, dphi_b ? dphi_b + begin : nullptr);
    });
}
