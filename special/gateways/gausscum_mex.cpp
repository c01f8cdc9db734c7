// P = gausscum(X): standard normal CDF of every element of a real array.
// A sparse X gives the full result (Phi(0) = 0.5). The same kernel is
// exported for hosts that loop over arrays themselves.
#include "mex.h"
#include "mex_args.hpp"
#include "mex_elementwise_export.hpp"
#include "normal_cdf.hpp"
#include "pool.hpp"

namespace {

void gausscum_array(const double *x, double *y, size_t n) {
    // The pointers by value: stores through y cannot then alias them.
    parallel::for_slices(n, 8.0, [x, y](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) y[i] = special::gausscum(x[i]);
    });
}

} // namespace

MEXTOOLBOX_EXPORT_UNARY_ELEMENTWISE(gausscum_array)

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    mexargs::elementwise_gateway(nlhs, plhs, nrhs, prhs, "gausscum: too many output arguments.", gausscum_array);
}
