// What the boxpart and boxpart_batch gateways share: the objective called
// through feval, the progress line, the checks and reading of the state
// arrays (arguments 2 to 12), and the callback argument list and workspace
// of a search. Messages go through mexErrMsgTxt.
#ifndef OPTIM_BOXPART_GATEWAY_HPP
#define OPTIM_BOXPART_GATEWAY_HPP

#include "direct_search.hpp"
#include "mex.h"

#include <cstddef>
#include <cstdint>

namespace boxpart_gateway {

// The feval argument list: the objective, the trial vector, the extras.
struct Feval {
    int nargs;
    mxArray **args;
    mxArray **result;
};

// Objective value at the trial vector. The result array is the plug-in's
// and is destroyed as soon as its first element is read.
inline double evaluate(void *ctx) {
    Feval *f = static_cast<Feval *>(ctx);
    f->result[0] = nullptr;
    mexCallMATLAB(1, f->result, f->nargs, f->args, "feval");
    mxArray *r = f->result[0];
    if (r == nullptr || mxIsEmpty(r) || !(mxIsNumeric(r) || mxGetClassID(r) == mxLOGICAL_CLASS)) {
        if (r != nullptr) mxDestroyArray(r);
        f->result[0] = nullptr;
        mexErrMsgTxt("The objective must return a non-empty numeric value.");
    }
    // A full double result is read straight from its real data; any other
    // numeric class is converted from its first element (a sparse result
    // gives its first stored value, as the real data would).
    const double v = (mxIsDouble(r) && !mxIsSparse(r)) ? mxGetPr(r)[0] : mxGetScalar(r);
    mxDestroyArray(r);
    f->result[0] = nullptr;
    return v;
}

inline void progress(void *, long long iteration, double fbest, long long nf) {
    mexPrintf("Iter: %4lld   fbest: %15.10f    fn evals: %8lld\n", iteration, fbest, nf);
}

// The state arrays, arguments 2 to 12, after their class checks (the search
// reads and writes their data as the class named, so any other class would
// be misread) and the search's own checks of their lengths.
inline direct::SearchArrays read_state(const mxArray *const prhs[], direct::ArrayLengths *len) {
    static_assert(sizeof(int16_t) == 2, "levels and dimensions are read as 2-byte integers");
    static const struct {
        int arg;
        mxClassID cls;
        const char *text;
    } classes[] = {
        {1, mxDOUBLE_CLASS, "box_width (argument 2) must be a full double array."},
        {2, mxDOUBLE_CLASS, "root_center (argument 3) must be a full double array."},
        {3, mxINT32_CLASS, "parent (argument 4) must be an int32 array."},
        {4, mxDOUBLE_CLASS, "offset (argument 5) must be a full double array."},
        {5, mxINT16_CLASS, "cut_dim (argument 6) must be an int16 array."},
        {6, mxINT16_CLASS, "level (argument 7) must be an int16 array."},
        {7, mxDOUBLE_CLASS, "fval (argument 8) must be a full double array."},
        {8, mxDOUBLE_CLASS, "level_size (argument 9) must be a full double array."},
        {9, mxDOUBLE_CLASS, "level_min (argument 10) must be a full double array."},
        {10, mxDOUBLE_CLASS, "params (argument 11) must be a full double array."},
        {11, mxDOUBLE_CLASS, "intarray (argument 12) must be a full double array."},
    };
    for (const auto &c : classes) {
        const mxArray *a = prhs[c.arg];
        const bool ok = c.cls == mxDOUBLE_CLASS ? mxIsDouble(a) && !mxIsSparse(a) : mxGetClassID(a) == c.cls;
        if (!ok) mexErrMsgTxt(c.text);
    }

    direct::SearchArrays s;
    s.box_width = mxGetPr(prhs[1]);
    s.root_center = mxGetPr(prhs[2]);
    s.parent = static_cast<int32_t *>(mxGetData(prhs[3]));
    s.offset = mxGetPr(prhs[4]);
    s.cut_dim = static_cast<int16_t *>(mxGetData(prhs[5]));
    s.level = static_cast<int16_t *>(mxGetData(prhs[6]));
    s.fval = mxGetPr(prhs[7]);
    s.level_size = mxGetPr(prhs[8]);
    s.level_min = mxGetPr(prhs[9]);
    s.params = mxGetPr(prhs[10]);
    s.intarray = mxGetPr(prhs[11]);

    len->box_width = mxGetNumberOfElements(prhs[1]);
    len->root_center = mxGetNumberOfElements(prhs[2]);
    len->parent = mxGetNumberOfElements(prhs[3]);
    len->offset = mxGetNumberOfElements(prhs[4]);
    len->cut_dim = mxGetNumberOfElements(prhs[5]);
    len->level = mxGetNumberOfElements(prhs[6]);
    len->fval = mxGetNumberOfElements(prhs[7]);
    len->level_size = mxGetNumberOfElements(prhs[8]);
    len->level_min = mxGetNumberOfElements(prhs[9]);
    char message[200];
    if (!direct::check_state(s, *len, message, sizeof message)) mexErrMsgTxt(message);
    return s;
}

// The objective's argument list and the workspace of one search. The
// callback passes the objective, the trial vector and the extra arguments
// prhs[first_extra..nrhs-1] unchanged; the trial vector is reclaimed by the
// host when the call returns. release() frees the rest.
struct SearchCall {
    Feval feval;
    mxArray *trial;
    void *block;
    direct::Workspace work;
    long long dimensions;

    SearchCall(int nrhs, const mxArray *const prhs[], int first_extra, const direct::SearchArrays &s,
               std::size_t box_width_length) {
        const int nargs = nrhs - first_extra + kCallbackArgsBeyondExtras;
        mxArray **args = static_cast<mxArray **>(mxCalloc(std::size_t(nargs), sizeof(mxArray *)));
        mxArray **result = static_cast<mxArray **>(mxCalloc(1, sizeof(mxArray *)));
        trial = mxCreateDoubleMatrix(box_width_length, 1, mxREAL);
        args[0] = const_cast<mxArray *>(prhs[0]);
        args[1] = trial;
        for (int i = first_extra; i < nrhs; ++i)
            args[i - first_extra + kCallbackArgsBeyondExtras] = const_cast<mxArray *>(prhs[i]);
        feval = Feval{nargs, args, result};

        dimensions = direct::control_value(s.intarray[direct::kDimensions]);
        const long long points = direct::control_value(s.intarray[direct::kPointCapacity]);
        const long long levels = direct::control_value(s.intarray[direct::kLevelCapacity]);
        block = mxCalloc(direct::workspace_bytes(dimensions, points, levels), 1);
        work = direct::workspace_partition(block, dimensions, points, levels);
    }
    SearchCall(const SearchCall &) = delete;
    SearchCall &operator=(const SearchCall &) = delete;

    void release() {
        mxFree(block);
        mxFree(feval.result);
        mxFree(feval.args);
    }

private:
    // The callback's list has the objective and the trial vector before the
    // extras.
    static constexpr int kCallbackArgsBeyondExtras = 2;
};

} // namespace boxpart_gateway

#endif
