// C = batchmatmul(A, B, n, p, q, r): the n products C_l = A_l * B_l of p-by-q
// and q-by-r matrices stored with the batch index running fastest.
#include "mex.h"
#include "pool.hpp"

#include "mex_args.hpp"
#include "size_arith.hpp"
#include "batch_matmul.hpp"

#include <cmath>

namespace {

// Sizes are exact integers in doubles only up to 2^53, far above any array
// the host can hold.
constexpr double kMaxSize = 9007199254740992.0;

size_t size_arg(const mxArray *a) {
    const double v = mxGetScalar(a);
    // Negative, NaN and infinite values have no size; converting them (or a
    // value beyond every size type) would be undefined.
    if (!(v >= 0.0) || std::isinf(v)) mexErrMsgTxt("n, p, q, and r must be finite and non-negative");
    if (v > kMaxSize) mexErrMsgTxt("n, p, q, and r are too large");
    return static_cast<size_t>(v); // truncation toward zero
}

} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs != 6) mexErrMsgTxt("Six arguments must be passed");
    if (nlhs > 1) mexErrMsgTxt("batchmatmul: too many output arguments.");
    for (int k = 0; k < 6; ++k)
        if (!mexargs::is_full_double(prhs[k])) mexErrMsgTxt("Input arguments of inproper type");
    for (int k = 2; k < 6; ++k)
        if (mxGetNumberOfElements(prhs[k]) != 1) mexErrMsgTxt("n, p, q, and r must be scalars");
    const size_t n = size_arg(prhs[2]), p = size_arg(prhs[3]), q = size_arg(prhs[4]), r = size_arg(prhs[5]);
    size_t count;
    if (!sizes::count_product(n, p, q, &count) || count != mxGetNumberOfElements(prhs[0]))
        mexErrMsgTxt("A is of improper size");
    if (!sizes::count_product(n, q, r, &count) || count != mxGetNumberOfElements(prhs[1]))
        mexErrMsgTxt("B is of improper size");
    // With q = 0 the inputs are empty and say nothing about n*p*r.
    if (!sizes::count_product(n, p, r, &count)) mexErrMsgTxt("BatchMatMul output is too large");

    mwSize *dims = static_cast<mwSize *>(mxCalloc(3, sizeof(mwSize)));
    dims[0] = n;
    dims[1] = p;
    dims[2] = r;
    plhs[0] = mxCreateNumericArray(3, dims, mxDOUBLE_CLASS, mxREAL);
    mxFree(dims);
    const double *A = mxGetPr(prhs[0]), *B = mxGetPr(prhs[1]);
    double *C = mxGetPr(plhs[0]);
    // Per batch member: p*q + q*r doubles read, p*r written, p*q*r products.
    const double cost = 0.25 * static_cast<double>(p * q + q * r + p * r) + 0.15 * static_cast<double>(p * q * r);
    parallel::for_slices(
        n, cost, [&](size_t begin, size_t end) { linalg::batch_matmul_rows(A, B, C, n, p, q, r, begin, end); }, 8);
}
