// X = gaussquant(P): standard normal quantile of every element of a real array.
// A sparse P gives the full result (the quantile of 0 is -Inf).
#include "mex.h"
#include "mex_args.hpp"
#include "normal_quantile.hpp"
#include "pool.hpp"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    const char *const kTooManyOutputs = "gaussquant: too many output arguments.";
    mexargs::elementwise_gateway(nlhs, plhs, nrhs, prhs, kTooManyOutputs, [](const double *p, double *x, size_t n) {
        parallel::for_slices(
            n, 20.0, [&](size_t begin, size_t end) { special::gaussquant_array(p + begin, x + begin, end - begin); },
            8);
    });
}
