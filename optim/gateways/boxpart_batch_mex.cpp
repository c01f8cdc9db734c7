// boxpart_batch(objective, box_width, root_center, parent, offset, cut_dim,
//               level, fval, level_size, level_min, params, intarray, modes,
//               extra...)
//
// boxpart with two more ways to run, chosen by the 2-element `modes`:
// modes(1) = 1 evaluates the points of each iteration as one batch, calling
// objective(X, extra...) once per iteration with X the n-by-k matrix of the
// iteration's points (k values back, in column order); modes(2) = 1 selects
// boxes as the locally biased variant of Gablonsky and Kelley (2001) does:
// adjacent levels of equal level_size form one group, and each group offers
// one box. With modes = [0 0] the search is boxpart's, and a batch search
// visits the points, takes the values and follows the path of the
// one-at-a-time search.
#include "boxpart_gateway.hpp"
#include "direct_search.hpp"
#include "mex.h"

#include <cstring>

namespace {

// Values of a batch: one call with the n-by-count matrix of points.
struct Batch {
    boxpart_gateway::Feval *feval;
    long long n;
};

void evaluate_batch(void *ctx, const double *points, long long count, double *values) {
    Batch *b = static_cast<Batch *>(ctx);
    boxpart_gateway::Feval *f = b->feval;
    mxArray *trial = mxCreateDoubleMatrix(size_t(b->n), size_t(count), mxREAL);
    std::memcpy(mxGetPr(trial), points, size_t(b->n) * size_t(count) * sizeof(double));
    mxArray *single = f->args[1];
    f->args[1] = trial;
    f->result[0] = nullptr;
    mexCallMATLAB(1, f->result, f->nargs, f->args, "feval");
    f->args[1] = single;
    mxDestroyArray(trial);
    mxArray *r = f->result[0];
    if (r == nullptr || mxIsEmpty(r) || !(mxIsNumeric(r) || mxGetClassID(r) == mxLOGICAL_CLASS)) {
        if (r != nullptr) mxDestroyArray(r);
        f->result[0] = nullptr;
        mexErrMsgTxt("The objective must return a non-empty numeric value.");
    }
    if (mxGetNumberOfElements(r) != size_t(count)) {
        mxDestroyArray(r);
        f->result[0] = nullptr;
        mexErrMsgTxt("The vectorised objective must return one value per column of its argument.");
    }
    if (mxIsSparse(r) || mxIsComplex(r) || !(mxIsDouble(r) || mxGetClassID(r) == mxLOGICAL_CLASS)) {
        mxDestroyArray(r);
        f->result[0] = nullptr;
        mexErrMsgTxt("The vectorised objective must return full real double or logical values.");
    }
    if (mxIsDouble(r)) {
        std::memcpy(values, mxGetPr(r), size_t(count) * sizeof(double));
    } else {
        const unsigned char *bytes = static_cast<const unsigned char *>(mxGetData(r));
        for (long long i = 0; i < count; ++i) values[i] = bytes[i] ? 1.0 : 0.0;
    }
    mxDestroyArray(r);
    f->result[0] = nullptr;
}

// The objective, the eleven state arrays and the modes come first; extra
// arguments for the objective follow.
constexpr int kFixedArgs = 13;

} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    (void)plhs;
    if (nrhs < kFixedArgs) mexErrMsgTxt("Incorrect number of input arguments.");
    if (nlhs != 0) mexErrMsgTxt("boxpart_batch: Incorrect number of output arguments.");
    if (mxGetNumberOfElements(prhs[10]) != direct::kParamCount) mexErrMsgTxt("Parameters vector is the wrong size.");
    if (mxGetNumberOfElements(prhs[11]) != direct::kControlCount) mexErrMsgTxt("Intarray vector is the wrong size.");
    if (!mxIsDouble(prhs[12]) || mxIsSparse(prhs[12]) || mxGetNumberOfElements(prhs[12]) != 2)
        mexErrMsgTxt("modes (argument 13) must be a full double vector of 2 elements.");
    const double *modes = mxGetPr(prhs[12]);
    for (int k = 0; k < 2; ++k)
        if (!(modes[k] == 0 || modes[k] == 1)) mexErrMsgTxt("Each element of modes (argument 13) must be 0 or 1.");

    direct::ArrayLengths len;
    direct::SearchArrays s = boxpart_gateway::read_state(prhs, &len);
    boxpart_gateway::SearchCall call(nrhs, prhs, kFixedArgs, s, len.box_width);
    const direct::Callbacks cb{boxpart_gateway::evaluate, boxpart_gateway::progress, &call.feval};
    Batch batch{&call.feval, call.dimensions};
    direct::Extensions ext;
    if (modes[0] == 1) {
        ext.evaluate_batch = evaluate_batch;
        ext.ctx = &batch;
    }
    ext.group_equal_sizes = modes[1] == 1;
    direct::run(mxGetPr(call.trial), s, call.work, cb, &ext);
    call.release();
}
