// The element-wise kernel export (mex_elementwise.h) of a plug-in with one
// input and one output, Y = f(X), built from the same array kernel its
// mexFunction calls:
//
//     void kernel(const double *x, double *y, size_t n); // y[i] = f(x[i])
//     MEXTOOLBOX_EXPORT_UNARY_ELEMENTWISE(kernel)
//
// Contiguous runs go to the kernel as they are (one call, which may split
// the run over the plug-in's threads); strided runs are gathered into a
// buffer, block by block. Either way every element gets the value
// mexFunction gives it.
#ifndef MEX_ELEMENTWISE_EXPORT_HPP
#define MEX_ELEMENTWISE_EXPORT_HPP

#include "mex_elementwise.h"

#include <cstddef>
#include <cstring>

namespace mexelementwise {

using ArrayKernel = void (*)(const double *x, double *y, size_t n);

// Elements gathered per block for strided runs (two buffers on the stack).
constexpr size_t kStridedBlock = 256;

template <ArrayKernel Kernel>
void unary_loop(char **args, const ptrdiff_t *dimensions, const ptrdiff_t *steps, void *) {
    const ptrdiff_t n = dimensions[0];
    char *in = args[0];
    char *out = args[1];
    const ptrdiff_t sin = steps[0], sout = steps[1];
    constexpr ptrdiff_t kItem = ptrdiff_t(sizeof(double));
    if (sin == kItem && sout == kItem) {
        Kernel(reinterpret_cast<const double *>(in), reinterpret_cast<double *>(out), size_t(n));
        return;
    }
    double x[kStridedBlock], y[kStridedBlock];
    for (ptrdiff_t start = 0; start < n; start += ptrdiff_t(kStridedBlock)) {
        const ptrdiff_t count = n - start < ptrdiff_t(kStridedBlock) ? n - start : ptrdiff_t(kStridedBlock);
        for (ptrdiff_t i = 0; i < count; ++i) std::memcpy(&x[i], in + (start + i) * sin, sizeof(double));
        Kernel(x, y, size_t(count));
        for (ptrdiff_t i = 0; i < count; ++i) std::memcpy(out + (start + i) * sout, &y[i], sizeof(double));
    }
}

} // namespace mexelementwise

#define MEXTOOLBOX_EXPORT_UNARY_ELEMENTWISE(kernel)                                                         \
    extern "C" __attribute__((visibility("default"))) const struct mextoolbox_elementwise *                  \
    mextoolbox_elementwise_kernel(void) {                                                                    \
        static const struct mextoolbox_elementwise descriptor = {                                            \
            MEXTOOLBOX_ELEMENTWISE_ABI, 1, 1, {0.0, 0.0, 0.0, 0.0}, &mexelementwise::unary_loop<kernel>};     \
        return &descriptor;                                                                                  \
    }

#endif
