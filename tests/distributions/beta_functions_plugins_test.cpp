// The ten beta and F plug-ins through the embedded host: each calls its own
// kernel with its arguments in order (bit for bit, single in giving single
// out), and refuses a call short of an argument with its own name.
#include "beta_functions.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kernel = double (*)(double, double, double, dist::ParameterMemos *);

struct PluginCase {
    const char *name;
    Kernel kernel;
    std::vector<double> first; // x, f, p or q
    std::vector<double> p1, p2; // a column and a row: the result is a table
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const std::vector<PluginCase> kCases = {
    {"beta_cdf", dist::beta_cdf, {0.1, 0.5, 0.99}, {0.5, 2.0, kNaN}, {3.0, 40.0}},
    {"beta_sf", dist::beta_sf, {0.1, 0.5, 0.99}, {0.5, 2.0, -1.0}, {3.0, 40.0}},
    {"beta_pdf", dist::beta_pdf, {0.0, 0.5, 1.0}, {0.5, 2.0, 1.0}, {3.0, 0.25}},
    {"beta_ppf", dist::beta_ppf, {1e-300, 0.5, 0.99}, {0.5, 2.0, 0.0}, {3.0, 40.0}},
    {"beta_isf", dist::beta_isf, {5e-324, 0.5, 0.99}, {0.5, 2.0, 1e8}, {3.0, 40.0}},
    {"fisherf_cdf", dist::fisherf_cdf, {0.1, 1.0, 30.0}, {1.0, 5.0, kInf}, {3.0, kInf}},
    {"fisherf_sf", dist::fisherf_sf, {0.1, 1.0, 30.0}, {1.0, 5.0, kInf}, {3.0, kInf}},
    {"fisherf_pdf", dist::fisherf_pdf, {0.0, 1.0, 30.0}, {1.0, 2.0, kInf}, {3.0, kInf}},
    {"fisherf_ppf", dist::fisherf_ppf, {1e-300, 0.5, 1.0}, {1.0, 5.0, kInf}, {3.0, kInf}},
    {"fisherf_isf", dist::fisherf_isf, {5e-324, 0.5, 0.0}, {1.0, 5.0, kInf}, {3.0, kInf}},
};

TEST(BetaFisherFPlugins, CallTheirKernelsElementwise) {
    for (const PluginCase &c : kCases) {
        // first as a 1x1x3 page vector, p1 a column, p2 a row: an m-by-n-by-3 table.
        mexhost::ArrayPtr first = mexhost::make_array({1, 1, c.first.size()}, mxDOUBLE_CLASS);
        for (size_t i = 0; i < c.first.size(); ++i) mxGetPr(first.get())[i] = c.first[i];
        const mexhost::ArrayPtr p1 = testutil::col(c.p1), p2 = testutil::row(c.p2);
        const mexhost::CallResult r = testutil::call(c.name, 1, {first.get(), p1.get(), p2.get()});
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        const std::vector<double> got = testutil::values(r.outputs[0].get());
        std::vector<double> want;
        for (double v : c.first)
            for (double b : c.p2)
                for (double a : c.p1) want.push_back(c.kernel(v, a, b, nullptr));
        testutil::expect_same(got, want, c.name);

        // Single in, single out, the kernel's value rounded.
        mexhost::ArrayPtr single = mexhost::make_array({1, 1}, mxSINGLE_CLASS);
        *static_cast<float *>(mxGetData(single.get())) = static_cast<float>(c.first[1]);
        const mexhost::CallResult s = testutil::call(c.name, 1, {single.get(), p1.get(), p2.get()});
        ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
        ASSERT_EQ(mxGetClassID(s.outputs[0].get()), mxSINGLE_CLASS) << c.name;
        const float v = static_cast<const float *>(mxGetData(s.outputs[0].get()))[0];
        const float w = static_cast<float>(c.kernel(static_cast<float>(c.first[1]), c.p1[0], c.p2[0], nullptr));
        EXPECT_EQ(v, w) << c.name;
    }
}

TEST(BetaFisherFPlugins, RefuseMissingArguments) {
    const mexhost::ArrayPtr one = testutil::row({0.5}), two = testutil::row({2.0});
    for (const PluginCase &c : kCases) {
        const mexhost::CallResult r = testutil::call(c.name, 1, {one.get(), two.get()});
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error, std::string(c.name) + ": 3 inputs required.");
    }
}

} // namespace
