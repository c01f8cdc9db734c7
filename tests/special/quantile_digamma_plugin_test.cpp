// The gaussquant and digamma plug-ins: one element-wise gateway each, with
// the same checks, shapes and sparse treatment.
#include "digamma.hpp"
#include "normal_quantile.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
// Each entry pairs a gateway name with the scalar function its output must match element by
// element, so every test below runs once per gateway through kPlugins.
struct Plugin {
    const char *name;
    double (*fn)(double);
};
const Plugin kPlugins[] = {{"gaussquant", special::gaussquant}, {"digamma", special::digamma}};

// NaN never compares equal, so a NaN reference only requires a NaN result; otherwise EXPECT_EQ
// demands the same value, though with doubles +0 and -0 still pass as equal.
void expect_same(double got, double want, const char *name, size_t i) {
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << name << " element " << i;
    } else {
        EXPECT_EQ(got, want) << name << " element " << i;
    }
}
} // namespace

TEST(QuantileDigammaPlugins, KeepDimensionsAndApplyTheScalarFunction) {
    // The eight values fill the 2x2x2 array in column-major order and include both ends of [0, 1],
    // points outside it and NaN, so results at the edges of the domain are compared too.
    const double in[8] = {0.5, 0.975, 1e-20, 0.0, 1.0, -0.5, 3.0, std::nan("")};
    for (const auto &pl : kPlugins) {
        auto x = mexhost::make_array({2, 2, 2}, mxDOUBLE_CLASS);
        std::memcpy(mxGetPr(x.get()), in, sizeof in);
        auto r = testutil::call(pl.name, 1, {x.get()});
        ASSERT_TRUE(r.ok) << pl.name << ": " << r.error;
        const mxArray *o = r.outputs[0].get();
        ASSERT_EQ(mxGetNumberOfDimensions(o), 3u);
        EXPECT_EQ(mxGetDimensions(o)[2], 2u);
        for (size_t i = 0; i < 8; ++i) expect_same(mxGetPr(o)[i], pl.fn(in[i]), pl.name, i);
        // The input must still hold its original data, which shows the gateway wrote a separate
        // output array.
        EXPECT_EQ(mxGetPr(x.get())[1], 0.975) << "input left unchanged";

        // A 0x4 input called with nargout 0 must still return one output that keeps both extents,
        // 0 rows and 4 columns.
        auto empty = mexhost::make_double(0, 4);
        auto re = testutil::call(pl.name, 0, {empty.get()});
        ASSERT_TRUE(re.ok) << re.error;
        EXPECT_EQ(mxGetM(re.outputs[0].get()), 0u);
        EXPECT_EQ(mxGetN(re.outputs[0].get()), 4u);
    }
}

TEST(QuantileDigammaPlugins, SparseInputGivesTheFullResult) {
    // 3x2 with stored entries (1,0) = 0.25 and (2,1) = 0.9.
    auto sp = mexhost::make_sparse(3, 2, {1, 2}, {0, 1, 2}, {0.25, 0.9});
    // Dense column-major form at index row + 3*col: entry (1,0) lands at 1 and (2,1) at 2 + 3 = 5.
    // The four unstored zeros are evaluated as well, which is why the output must be full.
    const double full[6] = {0, 0.25, 0, 0, 0, 0.9};
    for (const auto &pl : kPlugins) {
        auto r = testutil::call(pl.name, 1, {sp.get()});
        ASSERT_TRUE(r.ok) << pl.name << ": " << r.error;
        const mxArray *o = r.outputs[0].get();
        EXPECT_FALSE(mxIsSparse(o));
        ASSERT_EQ(mxGetM(o), 3u);
        ASSERT_EQ(mxGetN(o), 2u);
        for (size_t i = 0; i < 6; ++i) expect_same(mxGetPr(o)[i], pl.fn(full[i]), pl.name, i);
    }
}

TEST(QuantileDigammaPlugins, MessagesInOrder) {
    auto d = testutil::row({0.5});
    auto i32 = mexhost::make_array({1, 1}, mxINT32_CLASS);
    auto str = mexhost::make_string("a");
    auto cplx = mexhost::make_double(1, 1, {0.5}, {1});
    auto spc = mexhost::make_sparse(1, 1, {0}, {0, 1}, {0.5}, {1});
    const std::vector<testutil::MessageCase> cases = {
        {1, {}, "Not enough input arguments."},
        {3, {i32.get(), d.get()}, "Too many input arguments."},
        {1, {i32.get()}, "Function not defined for variables of input class"},
        {1, {str.get()}, "Function not defined for variables of input class"},
        {1, {cplx.get()}, "X must be real."},
        {1, {spc.get()}, "X must be real."},
    };
    for (const auto &pl : kPlugins) {
        std::vector<testutil::MessageCase> named = cases;
        const std::string outputs = std::string(pl.name) + ": too many output arguments.";
        // The output-count case goes in at index 2, after the two input-count cases and before the
        // class cases. Its text carries the gateway name, so it is built per plugin, and outputs
        // must outlive named because only its c_str pointer is stored.
        named.insert(named.begin() + 2, {2, {i32.get()}, outputs.c_str()});
        testutil::expect_messages(pl.name, named);
    }
}
