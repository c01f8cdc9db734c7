// The element-wise kernels gausscum, gaussquant and digamma export beside
// mexFunction (mex_elementwise_export.hpp), reached through
// mexhost::plugin_symbol: the same bits as mexFunction for contiguous runs
// (long enough to split over threads), strided runs and in-place runs.
#include "mex_elementwise.h"
#include "mexhost.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const mextoolbox_elementwise *descriptor(const char *plugin) {
    // Sets the plug-in directory before every lookup, so each call of descriptor finds the built
    // plug-ins.
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    const void *sym = mexhost::plugin_symbol(plugin, MEXTOOLBOX_ELEMENTWISE_SYMBOL);
    if (!sym) return nullptr;
    // plugin_symbol gives a const void*. The pointer is cast to the getter type and called, and
    // the descriptor it returns is used.
    return reinterpret_cast<mextoolbox_elementwise_getter>(const_cast<void *>(sym))();
}

void expect_bits(double got, double want, const char *plugin, size_t i) {
    // memcmp compares the bit patterns, so a NaN matches only a NaN with the same bits, and -0
    // does not match +0.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << plugin << " element " << i << ": " << got << " vs " << want;
}

} // namespace

TEST(ElementwiseExport, LoopsGiveTheBitsOfMexFunction) {
    // Inputs covering each kernel's special values; 100003 elements so that
    // a contiguous run splits over the plug-in's threads.
    const size_t n = 100003;
    std::vector<double> x(n);
    // Evenly spaced from -12 to 12 inclusive. The first nine values are then replaced by the
    // special values.
    for (size_t i = 0; i < n; ++i) x[i] = -12.0 + 24.0 * double(i) / double(n - 1);
    const double special[] = {0.0, -0.0, 1.0, 0.5, 1e-300, -1.0, INFINITY, -INFINITY, NAN};
    for (size_t k = 0; k < sizeof special / sizeof special[0]; ++k) x[k] = special[k];
    for (const char *plugin : {"gausscum", "gaussquant", "digamma"}) {
        const mextoolbox_elementwise *d = descriptor(plugin);
        ASSERT_NE(d, nullptr) << plugin;
        EXPECT_EQ(d->abi, MEXTOOLBOX_ELEMENTWISE_ABI);
        EXPECT_EQ(d->nin, 1);
        EXPECT_EQ(d->required, 1);
        auto in = testutil::col(x);
        auto r = testutil::call(plugin, 1, {in.get()});
        ASSERT_TRUE(r.ok) << r.error;
        const double *want = mxGetPr(r.outputs[0].get());

        // Pre-filled with -7 so that any slot the loop fails to write shows up.
        std::vector<double> y(n, -7.0);
        char *args[2] = {reinterpret_cast<char *>(x.data()), reinterpret_cast<char *>(y.data())};
        // An 8-byte step for input and output means adjacent doubles.
        const ptrdiff_t count = ptrdiff_t(n), contiguous[2] = {8, 8};
        d->loop(args, &count, contiguous, nullptr);
        for (size_t i = 0; i < n; ++i) expect_bits(y[i], want[i], plugin, i);

        // Every third input into every second output slot.
        const ptrdiff_t m = ptrdiff_t(n / 3);
        std::vector<double> z(size_t(2 * m), -7.0);
        char *strided_args[2] = {reinterpret_cast<char *>(x.data()), reinterpret_cast<char *>(z.data())};
        // Byte steps of 24 and 16 are 3 and 2 doubles, so element i reads x[3i] and writes z[2i].
        const ptrdiff_t strided[2] = {24, 16};
        d->loop(strided_args, &m, strided, nullptr);
        for (size_t i = 0; i < size_t(m); ++i) {
            expect_bits(z[2 * i], want[3 * i], plugin, 3 * i);
            // The odd slots between strided writes must stay untouched.
            EXPECT_EQ(z[2 * i + 1], -7.0);
        }

        std::vector<double> inplace(x);
        char *same[2] = {reinterpret_cast<char *>(inplace.data()), reinterpret_cast<char *>(inplace.data())};
        // The input and output point at one buffer, so each element is overwritten with its own
        // result.
        d->loop(same, &count, contiguous, nullptr);
        for (size_t i = 0; i < n; ++i) expect_bits(inplace[i], want[i], plugin, i);
    }
}

TEST(ElementwiseExport, PluginSymbolFindsOnlyThePluginsOwnSymbols) {
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    EXPECT_NE(mexhost::plugin_symbol("gausscum", "mexFunction"), nullptr);
    EXPECT_EQ(mexhost::plugin_symbol("gausscum", "no_such_symbol"), nullptr);
    // The symbol exists in the process, but not in the plug-in, so the lookup returns null.
    EXPECT_EQ(mexhost::plugin_symbol("gausscum", "mxCreateDoubleMatrix"), nullptr) << "a host library symbol";
    EXPECT_EQ(mexhost::plugin_symbol("batchsolve", MEXTOOLBOX_ELEMENTWISE_SYMBOL), nullptr) << "not element-wise";
    // An unknown plug-in throws, while an unknown symbol in a known plug-in gives null.
    EXPECT_THROW(mexhost::plugin_symbol("no_such_plugin", "mexFunction"), mexhost::Error);
}
