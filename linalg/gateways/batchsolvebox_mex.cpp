// d = batchsolvebox(F, J, x, xl, xu): for m box-constrained problems, the
// solution of the linear system of the min-max residual (not negated).
#include "mex.h"

#include "backslash.hpp"
#include "mex_args.hpp"
#include "size_arith.hpp"
#include "batch_solve.hpp"
#include "pool.hpp"

#include <atomic>
#include <vector>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs != 5) mexErrMsgTxt("Five arguments must be passed");
    if (nlhs > 1) mexErrMsgTxt("batchsolvebox: too many output arguments.");
    const mxArray *F = prhs[0], *J = prhs[1], *x = prhs[2], *xl = prhs[3], *xu = prhs[4];
    if (!mxIsDouble(F) || !mxIsDouble(J)) mexErrMsgTxt("Input arguments of inproper type");
    if (mxIsSparse(F) || mxIsSparse(J)) mexErrMsgTxt("Input arguments of inproper type");
    const size_t m = mxGetM(F), n = mxGetN(F), mn = m * n;
    size_t mnn;
    if (!sizes::count_product(m, n, n, &mnn) || mnn != mxGetNumberOfElements(J))
        mexErrMsgTxt("Inputs are not compatible");
    if (mxGetNumberOfElements(x) != mn) mexErrMsgTxt("x is of improper size");
    if (mxGetNumberOfElements(xl) != mn) mexErrMsgTxt("xl is of improper size");
    if (mxGetNumberOfElements(xu) != mn) mexErrMsgTxt("xu is of improper size");
    // x, xl and xu are read as m*n doubles: any other class or a sparse
    // array would be misread (or read past its end).
    if (!mexargs::is_full_double(x) || !mexargs::is_full_double(xl) || !mexargs::is_full_double(xu))
        mexErrMsgTxt("Input arguments of inproper type");

    plhs[0] = mxCreateDoubleMatrix(m, n, mxREAL);
    if (m == 0 || n == 0) return;
    const double *f = mxGetPr(F), *jac = mxGetPr(J), *xv = mxGetPr(x), *lo = mxGetPr(xl), *hi = mxGetPr(xu);
    double *d = mxGetPr(plhs[0]);
    std::atomic<size_t> singular{0};
    const double cost = linalg::solve_cost_ns(n);
    parallel::for_slices(
        m, cost,
        [&](size_t begin, size_t end) {
            std::vector<double> work(linalg::batch_solve_work_size(n));
            singular += linalg::box_solve_rows(f, jac, xv, lo, hi, m, n, d, nullptr, false, begin, end, work.data());
        },
        8);
    for (size_t s = 0; s < singular; ++s) mexWarnMsgTxt(linalg::kSingularWarning);
}
