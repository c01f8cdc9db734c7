// Frame of the plug-ins that are element-wise over every argument:
// Y = name(X1, ..., Xn) with Y(i) = kernel(X1(i), ..., Xn(i)).
//
// The arguments expand implicitly: along each dimension the sizes are equal
// or 1, a size of 1 standing for any; Y has the expanded size. Double,
// single, integer and logical arrays (full or sparse) are read as numbers;
// Y is single when any argument is single, double otherwise. Complex
// arrays, text, cells, structs, handles and incompatible sizes are refused
// with a message that starts with the plug-in's name. Trailing optional
// arguments take their defaults. The kernel decides every value, NaN
// included: the frame never refuses a number.
//
// A plug-in file is the kernel's name and a Plugin record:
//
//     constexpr ewgate::Plugin<3> kPlugin{"gamma_cdf", 2, {0.0, 0.0, 1.0}, 40.0};
//     MEXTOOLBOX_ELEMENTWISE_PLUGIN(kPlugin, dist::gamma_cdf)
//
// which defines mexFunction and exports the same kernel as a strided loop
// (mex_elementwise.h) for hosts that loop over arrays themselves. The
// kernel has the form double kernel(double x1, ..., double xn,
// dist::ParameterMemos *memos): memos is the running slice's memory of
// parameter functions (null for a short slice), never shared between threads.
#ifndef DISTRIBUTIONS_ELEMENTWISE_GATEWAY_HPP
#define DISTRIBUTIONS_ELEMENTWISE_GATEWAY_HPP

#include "mex.h"
#include "mex_elementwise.h"
#include "parameter_memo.hpp"
#include "pool.hpp"

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#ifndef MEXHOST_EXPORT
#define MEXHOST_EXPORT __attribute__((visibility("default")))
#endif

namespace ewgate {

constexpr int kMaxArgs = MEXTOOLBOX_ELEMENTWISE_MAX_INPUTS;
constexpr int kMaxDims = 32;

// What a plug-in declares: its name (the prefix of its messages), how many
// arguments a caller must give, the defaults of the others, and the work
// of one element in nanoseconds (which decides when a call is worth
// splitting over threads).
template <int N> struct Plugin {
    static_assert(N >= 1 && N <= kMaxArgs, "1 to 4 arguments");
    const char *name;
    int required;
    double defaults[N];
    double cost_ns;
};

// One argument as the loop reads it: data[offset] for an element whose
// multi-index gives the offset through stride[] (0 along an expanded
// dimension).
struct Operand {
    const double *data;
    std::size_t stride[kMaxDims];
    bool whole; // data has the result's size and layout: offset = linear index
};

// One call after its arguments are read and expanded.
struct Call {
    int nargs;
    int ndims;
    std::size_t dims[kMaxDims]; // the result's size
    std::size_t count;          // its element count
    Operand operand[kMaxArgs];
    double *result;             // count doubles: the output itself, or a buffer for a single output
    void *owned[kMaxArgs];      // converted copies of inputs, freed by close_call
};

// Checks counts, classes and sizes, reads the arguments (converting where
// they are not double), creates plhs[0] and returns the call. Every refusal
// ends the call through mexErrMsgTxt before anything is allocated.
Call open_call(const char *name, int nargs, int required, const double *defaults, int nlhs, mxArray *plhs[],
               int nrhs, const mxArray *prhs[]);

// Stores the double results into a single plhs[0] and frees what open_call
// allocated.
void close_call(Call &call, mxArray *plhs[]);

// The offsets of element `index` of the result in every operand.
void offsets_at(const Call &call, std::size_t index, std::size_t *offset);

namespace detail {

template <auto Kernel, std::size_t... I>
inline double apply(const double *v, dist::ParameterMemos *memos, std::index_sequence<I...>) {
    return Kernel(v[I]..., memos);
}

// Results [begin, end) of a call whose operands are scalars or whole.
template <auto Kernel, int N>
void run_simple(const Call &call, std::size_t begin, std::size_t end, dist::ParameterMemos *memos) {
    double v[N];
    for (int k = 0; k < N; ++k) v[k] = call.operand[k].data[0];
    for (std::size_t i = begin; i < end; ++i) {
        for (int k = 0; k < N; ++k)
            if (call.operand[k].whole) v[k] = call.operand[k].data[i];
        call.result[i] = apply<Kernel>(v, memos, std::make_index_sequence<N>());
    }
}

// Results [begin, end) of any call: the multi-index advanced like an
// odometer, each operand's offset with it.
template <auto Kernel, int N>
void run_general(const Call &call, std::size_t begin, std::size_t end, dist::ParameterMemos *memos) {
    std::size_t idx[kMaxDims];
    std::size_t off[kMaxArgs];
    offsets_at(call, begin, off);
    std::size_t rest = begin;
    for (int d = 0; d < call.ndims; ++d) {
        idx[d] = rest % call.dims[d];
        rest /= call.dims[d];
    }
    double v[N];
    for (std::size_t i = begin; i < end; ++i) {
        for (int k = 0; k < N; ++k) v[k] = call.operand[k].data[off[k]];
        call.result[i] = apply<Kernel>(v, memos, std::make_index_sequence<N>());
        for (int d = 0; d < call.ndims; ++d) {
            for (int k = 0; k < N; ++k) off[k] += call.operand[k].stride[d];
            if (++idx[d] < call.dims[d]) break;
            for (int k = 0; k < N; ++k) off[k] -= call.operand[k].stride[d] * call.dims[d];
            idx[d] = 0;
        }
    }
}

inline bool is_simple(const Call &call) {
    for (int k = 0; k < call.nargs; ++k) {
        const Operand &o = call.operand[k];
        if (o.whole) continue;
        for (int d = 0; d < call.ndims; ++d)
            if (o.stride[d] != 0) return false;
    }
    return true;
}

// Slices shorter than this go without memories: clearing them (about 25 KB)
// would cost more than the few repeated parameter functions they save, and
// the kernels give the same bits either way.
constexpr std::size_t kMemosFrom = 64;

// A slice's memory of parameter functions: zero-initialised (no slot used),
// on the heap; null for a short slice.
inline std::unique_ptr<dist::ParameterMemos> slice_memos(std::size_t count) {
    if (count < kMemosFrom) return nullptr;
    return std::unique_ptr<dist::ParameterMemos>(new dist::ParameterMemos());
}

} // namespace detail

template <auto Kernel, int N>
void run(const Plugin<N> &plugin, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    Call call = open_call(plugin.name, N, plugin.required, plugin.defaults, nlhs, plhs, nrhs, prhs);
    const bool simple = detail::is_simple(call);
    if (call.count > 0)
        parallel::for_slices(
        call.count, plugin.cost_ns,
        [&call, simple](std::size_t begin, std::size_t end) {
            const std::unique_ptr<dist::ParameterMemos> memos = detail::slice_memos(end - begin);
            if (simple)
                detail::run_simple<Kernel, N>(call, begin, end, memos.get());
            else
                detail::run_general<Kernel, N>(call, begin, end, memos.get());
        },
        8);
    close_call(call, plhs);
}

// The exported loop: NumPy's inner-loop conventions (mex_elementwise.h).
template <auto Kernel, int N>
void strided_loop(char **args, const std::ptrdiff_t *dimensions, const std::ptrdiff_t *steps, double cost_ns) {
    const std::size_t n = dimensions[0] > 0 ? static_cast<std::size_t>(dimensions[0]) : 0;
    parallel::for_slices(
        n, cost_ns,
        [args, steps](std::size_t begin, std::size_t end) {
            const std::unique_ptr<dist::ParameterMemos> memos = detail::slice_memos(end - begin);
            const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(begin);
            const char *in[N];
            for (int k = 0; k < N; ++k) in[k] = args[k] + first * steps[k];
            char *out = args[N] + first * steps[N];
            double v[N];
            for (std::size_t i = begin; i < end; ++i) {
                for (int k = 0; k < N; ++k) {
                    std::memcpy(&v[k], in[k], sizeof(double));
                    in[k] += steps[k];
                }
                const double y = detail::apply<Kernel>(v, memos.get(), std::make_index_sequence<N>());
                std::memcpy(out, &y, sizeof(double));
                out += steps[N];
            }
        },
        8);
}

template <int N>
constexpr struct mextoolbox_elementwise descriptor(const Plugin<N> &plugin, mextoolbox_elementwise_loop loop) {
    struct mextoolbox_elementwise d{MEXTOOLBOX_ELEMENTWISE_ABI, N, plugin.required, {0.0, 0.0, 0.0, 0.0}, loop};
    for (int k = 0; k < N; ++k) d.defaults[k] = plugin.defaults[k];
    return d;
}

} // namespace ewgate

// mexFunction and the exported loop of the plug-in `plugin` (an
// ewgate::Plugin<N> constant) over `kernel`.
#define MEXTOOLBOX_ELEMENTWISE_PLUGIN(plugin, kernel)                                                              \
    namespace {                                                                                                    \
    constexpr int kElementwiseArgs = static_cast<int>(sizeof(plugin.defaults) / sizeof(double));                   \
    void elementwise_loop(char **args, const std::ptrdiff_t *dimensions, const std::ptrdiff_t *steps, void *) {    \
        ewgate::strided_loop<kernel, kElementwiseArgs>(args, dimensions, steps, plugin.cost_ns);                   \
    }                                                                                                              \
    const struct mextoolbox_elementwise kElementwiseDescriptor = ewgate::descriptor(plugin, &elementwise_loop);           \
    }                                                                                                              \
    void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {                                 \
        ewgate::run<kernel, kElementwiseArgs>(plugin, nlhs, plhs, nrhs, prhs);                                     \
    }                                                                                                              \
    extern "C" MEXHOST_EXPORT const struct mextoolbox_elementwise *mextoolbox_elementwise_kernel(void) {                  \
        return &kElementwiseDescriptor;                                                                            \
    }

#endif
