// X = gaussquant(P): standard normal quantile of every element of a real array.
// A sparse P gives the full result (the quantile of 0 is -Inf). The same
// kernel is exported for hosts that loop over arrays themselves.
#include "mex.h"
#include "mex_args.hpp"
#include "mex_elementwise_export.hpp"
#include "normal_quantile.hpp"
#include "pool.hpp"

namespace {

void gaussquant_threaded(const double *p, double *x, size_t n) {
    parallel::for_slices(
        n, 20.0, [&](size_t begin, size_t end) { special::gaussquant_array(p + begin, x + begin, end - begin); }, 8);
}

} // namespace

MEXTOOLBOX_EXPORT_UNARY_ELEMENTWISE(gaussquant_threaded)

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    mexargs::elementwise_gateway(nlhs, plhs, nrhs, prhs, "gaussquant: too many output arguments.", gaussquant_threaded);
}
