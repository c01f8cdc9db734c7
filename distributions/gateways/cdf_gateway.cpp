#include "cdf_gateway.hpp"

#include "mex_args.hpp"

#include <cstdio>
#include <limits>

namespace cdfgate {

namespace {

bool passes(ParamRule rule, double p) {
    // Written so that a NaN parameter fails both rules.
    switch (rule) {
    case ParamRule::AtLeastTiny: return p >= 1e-37;
    case ParamRule::UnitInterval: return p >= 0.0 && p <= 1.0;
    }
    return false;
}

// Copies the first m entries of the first column of x (its full equivalent
// when sparse) into out. Only the real part of a complex array is read.
void first_column(const mxArray *x, std::size_t m, double *out) {
    if (m == 0) return; // no column to read (a sparse x with no columns has no jc[1])
    if (mxIsSparse(x)) {
        mexargs::sparse_column_to_full(x, 0, out);
        return;
    }
    const double *pr = mxGetPr(x);
    for (std::size_t i = 0; i < m; ++i) out[i] = pr[i];
}

// Refuses a parameter of a class that holds no number (cell, struct,
// function handle), before mxGetScalar reads it: hosts differ in what that
// read gives or raises. The parameters are named a, b, c... after x.
void check_param_class(const GatewaySpec &spec, int k, const mxArray *p) {
    if (mxIsNumeric(p) || mxIsChar(p) || mxGetClassID(p) == mxLOGICAL_CLASS) return;
    char message[96];
    std::snprintf(message, sizeof message, "%s: %c must be a number", spec.name, static_cast<char>('a' + k - 1));
    mexErrMsgTxt(message);
}

} // namespace

GatewayCall open_gateway(const GatewaySpec &spec, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs != spec.ninputs) mexErrMsgTxt(spec.inputs_message);
    if (nlhs != 1) mexErrMsgTxt(spec.outputs_message);
    const mxArray *x = prhs[0];
    // Other classes hold no doubles to read; a sparse double is read through
    // its full equivalent.
    if (!mxIsDouble(x)) mexErrMsgTxt(spec.class_message);

    for (int k = 1; k < spec.ninputs && k <= kMaxParams; ++k) check_param_class(spec, k, prhs[k]);

    GatewayCall call{};
    const std::size_t rows = mxGetM(x);
    // A first input with rows but no columns has no points to evaluate.
    call.m = mxGetN(x) == 0 ? 0 : rows;
    // An empty parameter has no value: NaN, which fails its range check
    // (some hosts refuse mxGetScalar of an empty array outright).
    for (int k = 1; k < spec.ninputs && k <= kMaxParams; ++k)
        call.param[k - 1] = mxIsEmpty(prhs[k]) ? std::numeric_limits<double>::quiet_NaN() : mxGetScalar(prhs[k]);

    for (int c = 0; c < spec.nchecks; ++c) {
        const ParamCheck &chk = spec.checks[c];
        if (!passes(chk.rule, call.param[chk.param])) mexErrMsgTxt(chk.message);
    }

    plhs[0] = mxCreateDoubleMatrix(rows, call.m == 0 && rows > 0 ? 0 : 1, mxREAL);
    call.values = mxGetPr(plhs[0]);
    first_column(x, call.m, call.values);
    return call;
}

} // namespace cdfgate
