/*
 * Reads and checks the arguments of an element-wise plug-in call, finds their expanded size, and
 * prepares the output and the per-operand strides that the kernel loops walk. open_call ends the
 * call through mexErrMsgIdAndTxt on a bad count, class, complex input, dimension count, size or
 * element count. It then creates plhs[0] and copies every input that is not a full double into an
 * mxMalloc buffer recorded in owned. After the kernels fill call.result, close_call must run: it
 * narrows the results into a single output and frees the buffers. offsets_at turns a linear result
 * index into each operand's offset, the starting point for run_general.
 */
#include "elementwise_gateway.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ewgate {

namespace {

// The size of a as kMaxDims entries, 1 beyond its own dimensions.
void padded_size(const mxArray *a, std::size_t *size) {
    const std::size_t nd = mxGetNumberOfDimensions(a);
    const mwSize *dims = mxGetDimensions(a);
    for (std::size_t d = 0; d < static_cast<std::size_t>(kMaxDims); ++d) size[d] = d < nd ? dims[d] : 1;
}

// Builds the input's own size as text for the incompatible-size message, so dimensions {2,3} give
// "2x3".
std::string size_text(const mxArray *a) {
    const std::size_t nd = mxGetNumberOfDimensions(a);
    const mwSize *dims = mxGetDimensions(a);
    std::string s;
    for (std::size_t d = 0; d < nd; ++d) {
        if (d > 0) s += 'x';
        s += std::to_string(dims[d]);
    }
    return s;
}

bool reads_as_numbers(const mxArray *a) { return mxIsNumeric(a) || mxGetClassID(a) == mxLOGICAL_CLASS; }

template <class T> void convert(const void *from, std::size_t n, double *to) {
    const T *p = static_cast<const T *>(from);
    for (std::size_t i = 0; i < n; ++i) to[i] = static_cast<double>(p[i]);
}

// The full equivalent of a sparse double or logical array.
void sparse_to_doubles(const mxArray *a, double *to) {
    const std::size_t m = mxGetM(a), n = mxGetN(a);
    // Zeroed first because sparse storage lists only the nonzero entries.
    for (std::size_t i = 0; i < m * n; ++i) to[i] = 0.0;
    const mwIndex *ir = mxGetIr(a), *jc = mxGetJc(a);
    const bool logical = mxGetClassID(a) == mxLOGICAL_CLASS;
    const double *pr = logical ? nullptr : mxGetPr(a);
    // Logical elements are stored one byte each, 0 or not.
    const std::uint8_t *pl = logical ? static_cast<const std::uint8_t *>(mxGetData(a)) : nullptr;
    // Column j's entries are k in [jc[j], jc[j+1]), at row ir[k], so with m = 3 an entry at row 2
    // of column 1 lands at to[5].
    for (std::size_t j = 0; j < n; ++j)
        for (mwIndex k = jc[j]; k < jc[j + 1]; ++k) to[ir[k] + m * j] = logical ? (pl[k] != 0 ? 1.0 : 0.0) : pr[k];
}

// The values of a numeric or logical array as doubles, into to[0 .. n-1].
void to_doubles(const mxArray *a, std::size_t n, double *to) {
    if (mxIsSparse(a)) {
        sparse_to_doubles(a, to);
        return;
    }
    const void *p = mxGetData(a);
    switch (mxGetClassID(a)) {
    case mxDOUBLE_CLASS: convert<double>(p, n, to); break;
    case mxSINGLE_CLASS: convert<float>(p, n, to); break;
    case mxINT8_CLASS: convert<std::int8_t>(p, n, to); break;
    case mxUINT8_CLASS: convert<std::uint8_t>(p, n, to); break;
    case mxINT16_CLASS: convert<std::int16_t>(p, n, to); break;
    case mxUINT16_CLASS: convert<std::uint16_t>(p, n, to); break;
    case mxINT32_CLASS: convert<std::int32_t>(p, n, to); break;
    case mxUINT32_CLASS: convert<std::uint32_t>(p, n, to); break;
    case mxINT64_CLASS: convert<std::int64_t>(p, n, to); break;
    case mxUINT64_CLASS: convert<std::uint64_t>(p, n, to); break;
    case mxLOGICAL_CLASS: {
        const std::uint8_t *b = static_cast<const std::uint8_t *>(p);
        for (std::size_t i = 0; i < n; ++i) to[i] = b[i] != 0 ? 1.0 : 0.0;
        break;
    }
    default: break; // refused before: reads_as_numbers
    }
}

} // namespace

Call open_call(const char *name, int nargs, int required, const double *defaults, int nlhs, mxArray *plhs[],
               int nrhs, const mxArray *prhs[]) {
    // Example: nargs 3 and required 2 give "3 to ..." no, "2 to 3 inputs required."; when required
    // equals nargs the first call does not return, so the second is reached only otherwise.
    if (nrhs < required || nrhs > nargs) {
        if (required == nargs)
            mexErrMsgIdAndTxt("mextoolbox:nargin", "%s: %d inputs required.", name, nargs);
        mexErrMsgIdAndTxt("mextoolbox:nargin", "%s: %d to %d inputs required.", name, required, nargs);
    }
    if (nlhs > 1) mexErrMsgIdAndTxt("mextoolbox:nargout", "%s: too many output arguments.", name);

    // The inputs are checked one by one in the order class, complex, dimensions, so the first
    // failing input decides the message; char fails the class check.
    for (int k = 0; k < nrhs; ++k) {
        const mxArray *a = prhs[k];
        if (!reads_as_numbers(a))
            mexErrMsgIdAndTxt("mextoolbox:class", "%s: input %d is of class %s; numbers expected.", name, k + 1,
                              mxGetClassName(a));
        if (mxIsComplex(a))
            mexErrMsgIdAndTxt("mextoolbox:complex", "%s: input %d is complex; real numbers expected.", name, k + 1);
        if (mxGetNumberOfDimensions(a) > static_cast<std::size_t>(kMaxDims))
            mexErrMsgIdAndTxt("mextoolbox:size", "%s: input %d has more than %d dimensions.", name, k + 1, kMaxDims);
    }

    // The expanded size: along each dimension the common size of the inputs
    // whose size there is not 1 (whose first one is `from`).
    Call call{};
    call.nargs = nargs;
    call.ndims = 2;
    std::size_t size[kMaxDims];
    for (int d = 0; d < kMaxDims; ++d) call.dims[d] = 1;
    // A size of 1 takes any size; any other size must equal the one already set. Inputs 3x1 and
    // 1x4 give dims {3,4}, while 3x1 and 2x1 fail at d = 0.
    for (int k = 0; k < nrhs; ++k) {
        padded_size(prhs[k], size);
        // ndims is at least 2 and is the largest dimension count among the inputs; only those
        // dimensions shape the output and the count.
        call.ndims = std::max(call.ndims, static_cast<int>(mxGetNumberOfDimensions(prhs[k])));
        for (int d = 0; d < kMaxDims; ++d) {
            if (size[d] == 1 || size[d] == call.dims[d]) continue;
            if (call.dims[d] == 1) {
                call.dims[d] = size[d];
                continue;
            }
            // The search stops at the first earlier input whose size at d is not 1, which is the
            // one that set call.dims[d], so first is always an earlier input.
            int first = 0;
            while (first < k) {
                std::size_t other[kMaxDims];
                padded_size(prhs[first], other);
                if (other[d] != 1) break;
                ++first;
            }
            mexErrMsgIdAndTxt("mextoolbox:size", "%s: inputs %d and %d have incompatible sizes (%s and %s).", name,
                              first + 1, k + 1, size_text(prhs[first]).c_str(), size_text(prhs[k]).c_str());
        }
    }
    // A zero dimension makes count 0, and run then calls no kernel.
    call.count = 1;
    for (int d = 0; d < call.ndims; ++d)
        if (__builtin_mul_overflow(call.count, call.dims[d], &call.count))
            mexErrMsgIdAndTxt("mextoolbox:size", "%s: the expanded inputs have too many elements.", name);

    bool single = false;
    for (int k = 0; k < nrhs; ++k) single = single || mxGetClassID(prhs[k]) == mxSINGLE_CLASS;
    mwSize out_dims[kMaxDims];
    for (int d = 0; d < call.ndims; ++d) out_dims[d] = call.dims[d];
    plhs[0] = mxCreateNumericArray(static_cast<mwSize>(call.ndims), out_dims, single ? mxSINGLE_CLASS : mxDOUBLE_CLASS,
                                   mxREAL);
    // The kernels always write doubles. A single output gets an mxMalloc buffer with one extra
    // double, so a count of 0 still allocates; close_call converts and frees it.
    call.result = single ? static_cast<double *>(mxMalloc(call.count * sizeof(double) + sizeof(double)))
                         : mxGetPr(plhs[0]);

    for (int k = 0; k < nargs; ++k) {
        Operand &o = call.operand[k];
        if (k >= nrhs) {
            // A missing trailing input reads defaults[k]. Its strides and whole stay 0 and false
            // from Call call{}, so is_simple treats it as a scalar.
            o.data = &defaults[k];
            continue; // strides 0: one value for every element
        }
        const mxArray *a = prhs[k];
        const std::size_t n = mxGetNumberOfElements(a);
        // A full double input is read in place, with no copy.
        if (mxGetClassID(a) == mxDOUBLE_CLASS && !mxIsSparse(a)) {
            o.data = mxGetPr(a);
        } else {
            // One more than needed: an empty input still gets a buffer.
            double *buffer = static_cast<double *>(mxMalloc((n + 1) * sizeof(double)));
            to_doubles(a, n, buffer);
            o.data = buffer;
            call.owned[k] = buffer;
        }
        padded_size(a, size);
        std::size_t stride = 1;
        o.whole = true;
        // Strides are column-major, in elements; a size-1 dimension gets stride 0, so its one
        // element repeats. For a 3x4 result, a 3x1 input gets {1,0} and whole false, and a 3x4
        // input gets {1,3} and whole true.
        for (int d = 0; d < kMaxDims; ++d) {
            o.stride[d] = size[d] == 1 ? 0 : stride;
            stride *= size[d];
            if (size[d] != call.dims[d]) o.whole = false;
        }
    }
    return call;
}

void close_call(Call &call, mxArray *plhs[]) {
    // The output is single exactly when open_call made result a separate buffer.
    if (mxGetClassID(plhs[0]) == mxSINGLE_CLASS) {
        float *out = static_cast<float *>(mxGetData(plhs[0]));
        for (std::size_t i = 0; i < call.count; ++i) out[i] = static_cast<float>(call.result[i]);
        mxFree(call.result);
        call.result = nullptr;
    }
    // Unused slots were left null by the zero-initialised Call, so looping over every kMaxArgs
    // slot frees only the copies.
    for (int k = 0; k < kMaxArgs; ++k) {
        if (call.owned[k]) mxFree(call.owned[k]);
        call.owned[k] = nullptr;
    }
}

// Splits the index column-major: with dims {3,4}, index 7 gives i0 = 1 and i1 = 2, so strides
// {1,0} give offset 1 and strides {1,3} give offset 7.
void offsets_at(const Call &call, std::size_t index, std::size_t *offset) {
    for (int k = 0; k < call.nargs; ++k) offset[k] = 0;
    for (int d = 0; d < call.ndims; ++d) {
        const std::size_t i = index % call.dims[d];
        index /= call.dims[d];
        for (int k = 0; k < call.nargs; ++k) offset[k] += i * call.operand[k].stride[d];
    }
}

} // namespace ewgate
