// Y = digamma(X): psi of every element of a real array.
// A sparse X gives the full result (psi(0) is NaN). The same kernel is
// exported for hosts that loop over arrays themselves.
#include "digamma.hpp"
#include "mex.h"
#include "mex_args.hpp"
#include "mex_elementwise_export.hpp"
#include "pool.hpp"

namespace {

void digamma_threaded(const double *x, double *y, size_t n) {
    parallel::for_slices(
        n, 10.0, [&](size_t begin, size_t end) { special::digamma_array(x + begin, y + begin, end - begin); }, 8);
}

} // namespace

MEXTOOLBOX_EXPORT_UNARY_ELEMENTWISE(digamma_threaded)

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    mexargs::elementwise_gateway(nlhs, plhs, nrhs, prhs, "digamma: too many output arguments.", digamma_threaded);
}
