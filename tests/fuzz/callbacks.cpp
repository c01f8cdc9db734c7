/*
 * Defines the host-side functions that test calls name as objectives, so plug-ins that call back
 * into the host meet every kind of result: a real value, an error, NaN, a vector, text and an
 * empty array. register_fuzz_callbacks must run before any plug-in call that names them.
 */
#include "callbacks.hpp"

#include "mexhost.hpp"

#include <cstddef>
#include <limits>

namespace fuzz {

void register_fuzz_callbacks() {
    mexhost::register_function("fuzz_objective", [](int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
        double s = 0;
        // The checks guard mxGetPr. A missing, sparse or non-double first argument leaves s at 0.
        // For example, x = [0.3 1.3] gives 0 + 1 = 1.
        if (nrhs > 0 && mxIsDouble(prhs[0]) && !mxIsSparse(prhs[0])) {
            const double *x = mxGetPr(prhs[0]);
            for (std::size_t i = 0; i < mxGetNumberOfElements(prhs[0]); ++i) s += (x[i] - 0.3) * (x[i] - 0.3);
        }
        plhs[0] = mxCreateDoubleScalar(s);
    });
    mexhost::register_function("fuzz_failing",
                               [](int, mxArray *[], int, const mxArray *[]) { mexErrMsgTxt("objective failed"); });
    mexhost::register_function("fuzz_nan", [](int, mxArray *plhs[], int, const mxArray *[]) {
        plhs[0] = mxCreateDoubleScalar(std::numeric_limits<double>::quiet_NaN());
    });
    mexhost::register_function("fuzz_vector", [](int, mxArray *plhs[], int, const mxArray *[]) {
        // A 1x3 matrix of zeros stands where a plug-in may expect a scalar objective value.
        plhs[0] = mxCreateDoubleMatrix(1, 3, mxREAL);
    });
    mexhost::register_function("fuzz_text",
                               [](int, mxArray *plhs[], int, const mxArray *[]) { plhs[0] = mxCreateString("x"); });
    mexhost::register_function("fuzz_empty", [](int, mxArray *plhs[], int, const mxArray *[]) {
        plhs[0] = mxCreateDoubleMatrix(0, 0, mxREAL);
    });
}

} // namespace fuzz
