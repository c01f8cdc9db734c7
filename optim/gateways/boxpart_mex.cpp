// boxpart(objective, box_width, root_center, parent, offset, cut_dim, level,
//         fval, level_size, level_min, params, intarray, extra...)
//
// Runs DIRECT iterations on search state owned by the caller, updating the
// state arrays in place; returns nothing. The objective is called through
// feval as objective(x, extra...) once per new point.
#include "boxpart_gateway.hpp"
#include "direct_search.hpp"
#include "mex.h"

namespace {

// The objective and the eleven state arrays come first; extra arguments for
// the objective follow.
constexpr int kFixedArgs = 12;

} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    (void)plhs;
    if (nrhs < kFixedArgs) mexErrMsgTxt("Incorrect number of input arguments.");
    if (nlhs != 0) mexErrMsgTxt("boxpart: Incorrect number of output arguments.");
    if (mxGetNumberOfElements(prhs[10]) != direct::kParamCount) mexErrMsgTxt("Parameters vector is the wrong size.");
    if (mxGetNumberOfElements(prhs[11]) != direct::kControlCount) mexErrMsgTxt("Intarray vector is the wrong size.");

    direct::ArrayLengths len;
    direct::SearchArrays s = boxpart_gateway::read_state(prhs, &len);
    boxpart_gateway::SearchCall call(nrhs, prhs, kFixedArgs, s, len.box_width);
    const direct::Callbacks cb{boxpart_gateway::evaluate, boxpart_gateway::progress, &call.feval};
    direct::run(mxGetPr(call.trial), s, call.work, cb);
    call.release();
}
