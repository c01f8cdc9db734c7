// phi = batchminmax(x, xl, xu, fx) or [phi, dx] = batchminmax(x, xl, xu, fx, J):
// the min-max residual of m box-constrained problems and its Newton step.
#include "mex.h"

#include "backslash.hpp"
#include "mex_args.hpp"
#include "size_arith.hpp"
#include "batch_solve.hpp"
#include "pool.hpp"

#include <atomic>
#include <vector>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs != 4 && nrhs != 5) mexErrMsgTxt("Four or five arguments must be passed");
    if (nlhs > 2) mexErrMsgTxt("batchminmax: too many output arguments.");
    const mxArray *x = prhs[0], *xl = prhs[1], *xu = prhs[2], *fx = prhs[3];
    if (!mxIsDouble(x) || !mxIsDouble(xl)) mexErrMsgTxt("Input arguments of inproper type");
    if (mxIsSparse(x) || mxIsSparse(xl)) mexErrMsgTxt("Input arguments of inproper type");
    const bool step = nlhs == 2;
    if (step && nrhs == 4) mexErrMsgTxt("Must pass a Jacobian to compute the newton step");
    const size_t m = mxGetM(x), n = mxGetN(x), mn = m * n;
    if (mxGetNumberOfElements(xl) != mn) mexErrMsgTxt("xl is of improper size");
    if (mxGetNumberOfElements(xu) != mn) mexErrMsgTxt("xu is of improper size");
    if (mxGetNumberOfElements(fx) != mn) mexErrMsgTxt("fx is of improper size");

    plhs[0] = mxDuplicateArray(fx);
    const mxArray *J = step ? prhs[4] : nullptr;
    size_t mnn;
    if (step && (!sizes::count_product(m, n, n, &mnn) || mnn != mxGetNumberOfElements(J)))
        mexErrMsgTxt("Inputs are not compatible");
    // xu, fx and (for the step) J are read as doubles: any other class or a
    // sparse array would be misread, or phi written past its end.
    if (!mexargs::is_full_double(xu) || !mexargs::is_full_double(fx) || (step && !mexargs::is_full_double(J)))
        mexErrMsgTxt("Input arguments of inproper type");

    double *phi = mxGetPr(plhs[0]);
    if (!step) {
        const double *xv = mxGetPr(x), *lo = mxGetPr(xl), *hi = mxGetPr(xu);
        parallel::for_slices(mn, 1.5, [&](size_t begin, size_t end) {
            linalg::minmax_residual(xv + begin, lo + begin, hi + begin, phi + begin, end - begin);
        });
        return;
    }
    plhs[1] = mxCreateDoubleMatrix(m, n, mxREAL);
    if (m == 0 || n == 0) return;
    const double *f = mxGetPr(fx), *jac = mxGetPr(J), *xv = mxGetPr(x), *lo = mxGetPr(xl), *hi = mxGetPr(xu);
    double *d = mxGetPr(plhs[1]);
    std::atomic<size_t> singular{0};
    const double cost = linalg::solve_cost_ns(n);
    parallel::for_slices(
        m, cost,
        [&](size_t begin, size_t end) {
            std::vector<double> work(linalg::batch_solve_work_size(n));
            singular += linalg::box_solve_rows(f, jac, xv, lo, hi, m, n, d, phi, true, begin, end, work.data());
        },
        8);
    for (size_t s = 0; s < singular; ++s) mexWarnMsgTxt(linalg::kSingularWarning);
}
