/* The element-wise kernel a plug-in may export beside mexFunction, for
 * hosts that loop over arrays themselves (the Python package registers each
 * one as a NumPy ufunc).
 *
 * A plug-in Y = name(X1, ..., Xn) that is element-wise over every argument
 * exports
 *
 *     const struct mextoolbox_elementwise *mextoolbox_elementwise_kernel(void);
 *
 * (C linkage, default visibility). The descriptor lives as long as the
 * plug-in stays loaded. Its loop has the signature and conventions of a
 * NumPy ufunc inner loop for nin double inputs and one double output:
 * args[0 .. nin-1] point at the first element of each input, args[nin] at
 * the first output element, dimensions[0] is the element count and
 * steps[k] the byte stride of args[k] (0 for a broadcast scalar). Every
 * argument is passed: the host fills optional trailing ones from defaults.
 * The loop gives, element by element, exactly the value mexFunction gives
 * for the same doubles, and may split a long loop over the plug-in's
 * threads. It never throws and never calls back into a host.
 */
#ifndef MEX_ELEMENTWISE_H
#define MEX_ELEMENTWISE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MEXTOOLBOX_ELEMENTWISE_ABI 1
#define MEXTOOLBOX_ELEMENTWISE_SYMBOL "mextoolbox_elementwise_kernel"
#define MEXTOOLBOX_ELEMENTWISE_MAX_INPUTS 4

typedef void (*mextoolbox_elementwise_loop)(char **args, const ptrdiff_t *dimensions, const ptrdiff_t *steps,
                                            void *data);

struct mextoolbox_elementwise {
    int abi;          /* MEXTOOLBOX_ELEMENTWISE_ABI */
    int nin;          /* inputs of the loop, optional ones included */
    int required;     /* inputs a caller must give; the rest take defaults */
    double defaults[MEXTOOLBOX_ELEMENTWISE_MAX_INPUTS]; /* defaults[k] for required <= k < nin */
    mextoolbox_elementwise_loop loop;
};

typedef const struct mextoolbox_elementwise *(*mextoolbox_elementwise_getter)(void);

#ifdef __cplusplus
}
#endif

#endif
