// V = euoption(sigma, S, K, r, delta, T[, put]): European option values with
// scalar expansion over the parameters.
#include "mex.h"
#include "option_gateway.hpp"
#include "option_value.hpp"
#include "pool.hpp"

#include <limits>

// Prices European options element by element. read_option_inputs checks and scalar-expands the six
// parameters and the put selectors; for_slices then splits the N outputs into slices, and each
// slice walks one pointer per parameter by its stride. A NaN selector (kNoContract) gives NaN.
void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 6) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 7) mexErrMsgTxt("Too many input arguments.");
    if (nlhs > 1) mexErrMsgTxt("euoption: too many output arguments.");

    void *scratch[7];
    const special::OptionInputs in = special::read_option_inputs(nrhs, prhs, scratch);
    plhs[0] = in.value;
    double *v = mxGetPr(in.value);
    parallel::for_slices(in.count, 60.0, [&](size_t begin, size_t end) {
        const double *p[6];
        // A stride of 0 keeps a scalar's pointer on its single value for every element.
        for (int k = 0; k < 6; ++k) p[k] = in.data[k] + begin * in.stride[k];
        const unsigned char *put = in.put + begin * in.put_stride;
        for (size_t i = begin; i < end; ++i) {
            v[i] = *put == special::kNoContract
                       ? std::numeric_limits<double>::quiet_NaN()
                       : special::euoption(*put == special::kPut, *p[0], *p[1], *p[2], *p[3], *p[4], *p[5]);
            for (int k = 0; k < 6; ++k) p[k] += in.stride[k];
            put += in.put_stride;
        }
    });
    // Frees the expanded sparse copies and the put bytes; in.value is kept as the output.
    special::free_option_scratch(scratch);
}
