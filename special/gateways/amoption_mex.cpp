// [V, VE, Sstar] = amoption(sigma, S, K, r, delta, T[, put]): American option
// values, with the European values and critical prices, with scalar
// expansion over the parameters.
#include "mex.h"
#include "option_gateway.hpp"
#include "option_value.hpp"
#include "pool.hpp"

#include <limits>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 6) mexErrMsgTxt("Not enough input arguments.");
    if (nrhs > 7) mexErrMsgTxt("Too many input arguments.");
    if (nlhs > 3) mexErrMsgTxt("amoption: too many output arguments.");

    void *scratch[7];
    const special::OptionInputs in = special::read_option_inputs(nrhs, prhs, scratch);
    plhs[0] = in.value;
    double *v = mxGetPr(in.value);

    // The European value and S* go to the second and third outputs when
    // requested; otherwise each slice writes them to two doubles of its own
    // that every element overwrites.
    double *ve = nullptr, *sstar = nullptr;
    if (nlhs >= 2) {
        plhs[1] = mxDuplicateArray(in.value);
        ve = mxGetPr(plhs[1]);
    }
    if (nlhs >= 3) {
        plhs[2] = mxDuplicateArray(in.value);
        sstar = mxGetPr(plhs[2]);
    }

    parallel::for_slices(in.count, 400.0, [&](size_t begin, size_t end) {
        double spare[2];
        double *e = ve ? ve + begin : spare;
        double *s = sstar ? sstar + begin : spare + 1;
        const size_t e_stride = ve ? 1 : 0, s_stride = sstar ? 1 : 0;
        const double *p[6];
        for (int k = 0; k < 6; ++k) p[k] = in.data[k] + begin * in.stride[k];
        const unsigned char *put = in.put + begin * in.put_stride;
        for (size_t i = begin; i < end; ++i) {
            if (*put == special::kNoContract) {
                v[i] = *e = *s = std::numeric_limits<double>::quiet_NaN();
            } else {
                v[i] = special::amoption(*put == special::kPut, *p[0], *p[1], *p[2], *p[3], *p[4], *p[5], e, s);
            }
            e += e_stride;
            s += s_stride;
            for (int k = 0; k < 6; ++k) p[k] += in.stride[k];
            put += in.put_stride;
        }
    });
    special::free_option_scratch(scratch);
}
