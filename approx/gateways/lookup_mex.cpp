// I = lookup(table, x[, endadj]): for every element of x the position of the
// last entry of the sorted table not greater than it. endadj 1 or 3 puts
// values below the table on the end of its leading run; endadj 2 or 3 keeps
// values at or above the top on the last entry before its trailing run.
#include "mex.h"
#include "pool.hpp"
#include "table_lookup.hpp"

#include <cmath>

#ifdef HAVE_OCTAVE
// Under GNU Octave this plug-in shares its name with Octave's built-in
// lookup, which Octave's own functions call (interp1, ppval, ismember, the
// handling of undefined names...). Every call the built-in accepts and this
// plug-in's form does not goes to the built-in, so those functions behave as
// without the toolbox. The built-in takes two or three arguments, the third
// a text option; table and values both numeric (any class, complex or
// sparse), both text, or a cell array of strings with a string or a cell
// array of strings; and it accepts an empty or a descending table.
namespace {

bool is_cellstr(const mxArray *a) {
    if (!mxIsCell(a)) return false;
    const size_t n = mxGetNumberOfElements(a);
    for (size_t i = 0; i < n; ++i) {
        const mxArray *c = mxGetCell(a, i);
        if (!c || !mxIsChar(c)) return false;
    }
    return true;
}

bool builtin_accepts(int nrhs, const mxArray *prhs[]) {
    if (nrhs != 2 && nrhs != 3) return false;
    if (nrhs == 3 && !mxIsChar(prhs[2])) return false;
    const mxArray *table = prhs[0], *y = prhs[1];
    if (mxIsNumeric(table) && mxIsNumeric(y)) return true;
    if (mxIsChar(table) && mxIsChar(y)) return true;
    return is_cellstr(table) && (mxIsChar(y) || is_cellstr(y));
}

// This plug-in's own form: real full double table (non-empty, not
// descending) and values, and no text option.
bool own_form(int nrhs, const mxArray *prhs[]) {
    if (nrhs == 3 && mxIsChar(prhs[2])) return false;
    const mxArray *table = prhs[0], *y = prhs[1];
    for (const mxArray *a : {table, y})
        if (!mxIsDouble(a) || mxIsSparse(a) || mxIsComplex(a)) return false;
    const size_t n = mxGetNumberOfElements(table);
    if (n == 0) return false;
    const double *t = mxGetPr(table);
    return !(t[n - 1] < t[0]);
}

void call_builtin(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    mxArray *args[4];
    args[0] = mxCreateString("lookup");
    for (int i = 0; i < nrhs; ++i) args[i + 1] = const_cast<mxArray *>(prhs[i]);
    mexCallMATLAB(nlhs < 1 ? 1 : nlhs, plhs, nrhs + 1, args, "builtin");
    mxDestroyArray(args[0]);
}

} // namespace
#endif

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
#ifdef HAVE_OCTAVE
    if (builtin_accepts(nrhs, prhs) && !own_form(nrhs, prhs)) {
        call_builtin(nlhs, plhs, nrhs, prhs);
        return;
    }
#endif
    if (nrhs < 2) mexErrMsgTxt("Two arguments must be passed");
    if (nlhs > 1) mexErrMsgTxt("lookup: too many output arguments.");
    const mxArray *table = prhs[0], *x = prhs[1];
    if (!mxIsDouble(table) || !mxIsDouble(x)) mexErrMsgTxt("Input arguments of inproper type");
    if (mxIsSparse(table) || mxIsSparse(x)) mexErrMsgTxt("Input arguments of inproper type");
    // A complex x would come back as a complex array of positions.
    if (mxIsComplex(table) || mxIsComplex(x)) mexErrMsgTxt("Input arguments of inproper type");

    // endadj is taken from its first element, of any numeric class; an empty
    // one means the default. Compared as a double, so NaN or huge values
    // clamp nothing at the bottom (and NaN nothing at the top). A text option
    // (another lookup's 'm', 'b', 'lr'...) is refused rather than read as
    // its character code.
    if (nrhs >= 3 && !mxIsNumeric(prhs[2])) mexErrMsgTxt("Input arguments of inproper type");
    double endadj = 0.0;
    if (nrhs >= 3 && !mxIsEmpty(prhs[2])) endadj = std::trunc(mxGetScalar(prhs[2]));
    const bool clamp_below = endadj == 1.0 || endadj == 3.0;
    const bool clamp_top = endadj > 1.0;

    const size_t n = mxGetNumberOfElements(table);
    if (n == 0) mexErrMsgTxt("Table must contain at least one element");

    plhs[0] = mxDuplicateArray(x);
    double *out = mxGetPr(plhs[0]);
    const double *t = mxGetPr(table);
    const size_t count = mxGetNumberOfElements(x);
    // A search may start anywhere in a sorted table without NaN and find
    // the same entry, so the values split into slices; in any other table
    // the hunt from the previous value decides, and the call stays whole.
    const double cost = 3.0 + 2.0 * std::log2(static_cast<double>(n) + 1.0);
    bool sorted = parallel::would_split(count, cost, 8);
    for (size_t i = 0; sorted && i < n; ++i) sorted = !std::isnan(t[i]) && (i == 0 || t[i - 1] <= t[i]);
    if (!sorted) {
        approx::lookup(t, n, out, count, clamp_below, clamp_top, out);
        return;
    }
    parallel::for_slices(
        count, cost,
        [&](size_t begin, size_t end) {
            approx::lookup(t, n, out + begin, end - begin, clamp_below, clamp_top, out + begin);
        },
        8);
}
