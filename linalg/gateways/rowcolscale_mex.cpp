// C = rowcolscale(X, Y): product with a diagonal matrix given as a vector.
// X a matrix: C = X*diag(Y). X a scalar: C = X*Y. X any other vector:
// C = diag(X)*Y. The result keeps the storage and the exact sparsity
// structure of the matrix operand; an entry scaled to zero stays stored.
#include "mex.h"
#include "pool.hpp"
#include "mex_args.hpp"
#include "rowcolscale_kernels.hpp"

#include <cstddef>
#include <cstring>

namespace {

// The vector operand as full doubles: a sparse one is expanded into scratch
// (returned in *scratch for release) so that every position is read from
// its full equivalent.
const double *full_values(const mxArray *a, double **scratch) {
    if (!mxIsSparse(a)) return mxGetPr(a);
    *scratch = static_cast<double *>(mxCalloc(mxGetNumberOfElements(a) + 1, sizeof(double)));
    mexargs::sparse_to_full(a, *scratch);
    return *scratch;
}

// A result with the shape and storage of the matrix operand a: a full array
// of the same dimensions, or a sparse matrix with the same room, row indices
// and column starts. Values are left for the caller to write.
mxArray *result_like(const mxArray *a) {
    if (!mxIsSparse(a))
        return mxCreateNumericArray(mxGetNumberOfDimensions(a), mxGetDimensions(a), mxDOUBLE_CLASS, mxREAL);
    const std::size_t n = mxGetN(a);
    mxArray *c = mxCreateSparse(mxGetM(a), n, mxGetNzmax(a), mxREAL);
    const mwIndex *jc = mxGetJc(a);
    std::memcpy(mxGetJc(c), jc, (n + 1) * sizeof(mwIndex));
    std::memcpy(mxGetIr(c), mxGetIr(a), std::size_t(jc[n]) * sizeof(mwIndex));
    return c;
}

std::size_t stored_count(const mxArray *a) {
    return mxIsSparse(a) ? std::size_t(mxGetJc(a)[mxGetN(a)]) : mxGetNumberOfElements(a);
}

} // namespace

// A full m-by-n product split over the threads by columns: f(C_j0, X_j0, j0,
// count) forms columns j0 .. j0+count-1.
template <class F> void by_columns(double *C, const double *X, std::size_t m, std::size_t n, F f) {
    parallel::for_slices(n, 0.5 * static_cast<double>(m) + 1.0, [&](std::size_t begin, std::size_t end) {
        f(C + m * begin, X + m * begin, begin, end - begin);
    });
}

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs != 2) mexErrMsgTxt("Two parameters must be passed");
    if (nlhs > 1) mexErrMsgTxt("rowcolscale: too many output arguments.");
    const mxArray *X = prhs[0], *Y = prhs[1];
    if (!mxIsDouble(X)) mexErrMsgTxt("Inputs must be matrices");
    if (!mxIsDouble(Y)) mexErrMsgTxt("Inputs must be matrices");
    if (mxIsComplex(X) || mxIsComplex(Y)) mexErrMsgTxt("Inputs must be real");

    const std::size_t r = mxGetM(X), c = mxGetN(X);
    double *scratch = nullptr;
    if (r != 1 && c != 1) { // X*diag(Y)
        const std::size_t yr = mxGetM(Y), yc = mxGetN(Y);
        if (yr > 1 && yc > 1) mexErrMsgTxt("One of the inputs must be a vector");
        const std::size_t len = yc == 1 ? yr : yc;
        // A Y with no rows but c columns has no entries to scale with.
        if (len != c || mxGetNumberOfElements(Y) != c) mexErrMsgTxt("Inputs are not comformable");
        const double *y = full_values(Y, &scratch);
        mxArray *C = result_like(X);
        if (mxIsSparse(X))
            linalg::axdbs(mxGetPr(C), mxGetPr(X), mxGetJc(X), y, c);
        else
            by_columns(mxGetPr(C), mxGetPr(X), r, c, [&](double *Cj, const double *Xj, std::size_t j0, std::size_t cols) {
                linalg::axdbf(Cj, Xj, y + j0, r, cols);
            });
        plhs[0] = C;
    } else if (r == 1 && c == 1) { // X*Y
        const double s = full_values(X, &scratch)[0];
        mxArray *C = result_like(Y);
        double *cv = mxGetPr(C);
        const double *yv = mxGetPr(Y);
        parallel::for_slices(stored_count(Y), 0.5, [&](std::size_t begin, std::size_t end) {
            linalg::scale_values(cv + begin, yv + begin, s, end - begin);
        }, 8);
        plhs[0] = C;
    } else { // diag(X)*Y
        // An empty X is a diagonal of length 0, whatever its orientation.
        const std::size_t len = mxIsEmpty(X) ? 0 : (r == 1 && c >= 2 ? c : r);
        if (mxGetM(Y) != len) mexErrMsgTxt("Inputs are not comformable");
        const double *x = full_values(X, &scratch);
        mxArray *C = result_like(Y);
        if (mxIsSparse(Y))
            linalg::daxbs(mxGetPr(C), mxGetPr(Y), mxGetIr(Y), x, stored_count(Y));
        else
            by_columns(mxGetPr(C), mxGetPr(Y), len, mxGetNumberOfElements(Y) / (len ? len : 1),
                       [&](double *Cj, const double *Yj, std::size_t, std::size_t cols) {
                           linalg::daxbf(Cj, Yj, x, len, cols);
                       });
        plhs[0] = C;
    }
    mxFree(scratch);
}
