// X = batchsolve(B, A): solves the m systems A_i * x = B(i, :)' of a batch.
#include "mex.h"

#include "backslash.hpp"
#include "mex_args.hpp"
#include "size_arith.hpp"
#include "batch_solve.hpp"
#include "pool.hpp"

#include <atomic>
#include <vector>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs != 2) mexErrMsgTxt("Two arguments must be passed");
    if (nlhs > 1) mexErrMsgTxt("batchsolve: too many output arguments.");
    const mxArray *B = prhs[0], *A = prhs[1];
    if (!mxIsDouble(B) || !mxIsDouble(A)) mexErrMsgTxt("Input arguments of inproper type");
    if (mxIsSparse(B) || mxIsSparse(A)) mexErrMsgTxt("Input arguments of inproper type");
    const size_t m = mxGetM(B), n = mxGetN(B);
    size_t mnn;
    if (!sizes::count_product(m, n, n, &mnn) || mnn != mxGetNumberOfElements(A))
        mexErrMsgTxt("Inputs are not compatible");

    plhs[0] = mxCreateDoubleMatrix(m, n, mxREAL);
    if (m == 0 || n == 0) return;
    const double *a = mxGetPr(A), *b = mxGetPr(B);
    double *x = mxGetPr(plhs[0]);
    // Each slice solves its systems with scratch of its own; the singular
    // counts are summed after the join, and warned about here.
    std::atomic<size_t> singular{0};
    const double cost = linalg::solve_cost_ns(n);
    parallel::for_slices(
        m, cost,
        [&](size_t begin, size_t end) {
            std::vector<double> work(linalg::batch_solve_work_size(n));
            singular += linalg::batch_solve_rows(a, b, x, m, n, begin, end, work.data());
        },
        8);
    for (size_t s = 0; s < singular; ++s) mexWarnMsgTxt(linalg::kSingularWarning);
}
