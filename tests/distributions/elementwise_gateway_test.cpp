// The frame of the plug-ins that are element-wise over every argument,
// through one of them (normal_cdf): implicit expansion, classes, refusals,
// and the exported loop against mexFunction.
#include "mex_elementwise.h"
#include "normal_functions.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using mexhost::ArrayPtr;

// A double array of the given size holding start, start + step, ...
ArrayPtr ramp(const std::vector<size_t> &dims, double start, double step) {
    // Values follow the linear element index, so they run in column-major order; with a zero among
    // the sizes the loop runs no times and the array holds nothing.
    ArrayPtr a = mexhost::make_array(dims, mxDOUBLE_CLASS);
    double *p = mxGetPr(a.get());
    for (size_t i = 0; i < mxGetNumberOfElements(a.get()); ++i) p[i] = start + step * static_cast<double>(i);
    return a;
}

std::vector<size_t> dims_of(const mxArray *a) {
    const mwSize *d = mxGetDimensions(a);
    // Copies every size the host reports, so a 2-D array gives two entries and only an array with
    // a third dimension gives a third.
    return std::vector<size_t>(d, d + mxGetNumberOfDimensions(a));
}

// Element (i, j, k) of a with the expansion rule: a size of 1 stands for any.
double at(const mxArray *a, size_t i, size_t j, size_t k) {
    const std::vector<size_t> d = dims_of(a);
    // A page count of 1 is assumed when the array has only two dimensions, so 2-D operands can be
    // read at any page k.
    const size_t m = d[0], n = d[1], p = d.size() > 2 ? d[2] : 1;
    // A size of 1 pins that index to 0, which is the expansion: a 1x4 mu read at (2, 3, 0) gives
    // ii = 0 and jj = 3.
    const size_t ii = m == 1 ? 0 : i, jj = n == 1 ? 0 : j, kk = p == 1 ? 0 : k;
    // The offset is column-major; for m = 2 and n = 4 the element (1, 3, 2) sits at 1 + 2*(3 +
    // 4*2) = 23.
    return mxGetPr(a)[ii + m * (jj + n * kk)];
}

TEST(ElementwiseGateway, ExpandsEveryArgumentLikeTheHost) {
    struct Case {
        std::vector<size_t> x, mu, sigma, want;
    };
    // Each expected size takes, per dimension, the larger of the input sizes, except that a 1
    // against a 0 gives 0, as the last case shows.
    const std::vector<Case> cases = {
        {{3, 1}, {1, 1}, {1, 1}, {3, 1}},          // scalars beside a column
        {{3, 1}, {1, 4}, {1, 1}, {3, 4}},          // column against row
        {{2, 3}, {2, 3}, {2, 3}, {2, 3}},          // equal sizes
        {{1, 1}, {2, 1, 3}, {1, 4}, {2, 4, 3}},    // three dimensions from three inputs
        {{2, 1, 3}, {1, 5}, {1, 1, 3}, {2, 5, 3}}, // a page-wise parameter
        {{0, 3}, {1, 3}, {1, 1}, {0, 3}},          // empty stays empty
        {{1, 0}, {4, 1}, {1, 1}, {4, 0}},          // 1 against 0 gives 0
    };
    for (const Case &c : cases) {
        ArrayPtr x = ramp(c.x, -2.0, 0.37), mu = ramp(c.mu, 0.5, -0.11), sigma = ramp(c.sigma, 0.7, 0.05);
        auto r = testutil::call("normal_cdf", 1, {x.get(), mu.get(), sigma.get()});
        ASSERT_TRUE(r.ok) << r.error;
        const mxArray *y = r.outputs[0].get();
        std::vector<size_t> got = dims_of(y);
        // A result whose trailing page count is 1 may report only two dimensions; appending the 1
        // lets it compare with a three-entry expectation.
        if (got.size() == 2 && c.want.size() == 3) got.push_back(1);
        ASSERT_EQ(got, c.want);
        const size_t m = c.want[0], n = c.want[1], p = c.want.size() > 2 ? c.want[2] : 1;
        for (size_t k = 0; k < p; ++k)
            for (size_t j = 0; j < n; ++j)
                for (size_t i = 0; i < m; ++i) {
                    // The one-point function at each expanded index is the reference, and
                    // ASSERT_EQ demands the gateway give exactly its value.
                    const double want = dist::normal_cdf(at(x.get(), i, j, k), at(mu.get(), i, j, k),
                                                         at(sigma.get(), i, j, k), nullptr);
                    ASSERT_EQ(mxGetPr(y)[i + m * (j + n * k)], want) << i << "," << j << "," << k;
                }
    }
}

TEST(ElementwiseGateway, ReadsEveryNumericClassAndGivesSingleForSingle) {
    ArrayPtr i8 = mexhost::make_array({1, 3}, mxINT8_CLASS);
    const std::int8_t iv[] = {-3, 0, 2};
    // The int8 values go in as raw bytes, so the plug-in must convert them from the int8 class to
    // read -3, 0 and 2.
    std::memcpy(mxGetData(i8.get()), iv, sizeof iv);
    ArrayPtr u64 = mexhost::make_array({1, 1}, mxUINT64_CLASS);
    *static_cast<std::uint64_t *>(mxGetData(u64.get())) = 1;
    ArrayPtr lg = mexhost::make_array({1, 3}, mxLOGICAL_CLASS);
    // Only the middle logical element is set; the expected {0, 1, 0} assumes the other two start
    // at zero.
    static_cast<std::uint8_t *>(mxGetData(lg.get()))[1] = 1;
    ArrayPtr sg = mexhost::make_array({1, 3}, mxSINGLE_CLASS);
    const float sv[] = {-1.5f, 0.25f, 3.0f};
    std::memcpy(mxGetData(sg.get()), sv, sizeof sv);
    // One stored value, 2.5, with column starts {0, 0, 1, 1}, places it in the second column, so
    // the dense mean is {0, 2.5, 0}.
    ArrayPtr sp = mexhost::make_sparse(1, 3, {0}, {0, 0, 1, 1}, {2.5});

    struct Case {
        const char *what;
        const mxArray *x, *mu;
        mxClassID cls;
        std::vector<double> args_x, args_mu;
    };
    // Only a single input among the points gives a single result; integer, logical and sparse
    // inputs give double.
    const std::vector<Case> cases = {
        {"int8 points, uint64 mean", i8.get(), u64.get(), mxDOUBLE_CLASS, {-3, 0, 2}, {1}},
        {"logical points", lg.get(), u64.get(), mxDOUBLE_CLASS, {0, 1, 0}, {1}},
        {"single points", sg.get(), u64.get(), mxSINGLE_CLASS, {-1.5, 0.25, 3.0}, {1}},
        {"sparse mean", sg.get(), sp.get(), mxSINGLE_CLASS, {-1.5, 0.25, 3.0}, {0, 2.5, 0}},
    };
    for (const Case &c : cases) {
        auto r = testutil::call("normal_cdf", 1, {c.x, c.mu});
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        const mxArray *y = r.outputs[0].get();
        ASSERT_EQ(mxGetClassID(y), c.cls) << c.what;
        ASSERT_EQ(mxGetNumberOfElements(y), 3u) << c.what;
        for (size_t i = 0; i < 3; ++i) {
            // A one-element expected mean is reused for every point, as the scalar is expanded.
            const double want =
                dist::normal_cdf(c.args_x[i], c.args_mu[c.args_mu.size() == 1 ? 0 : i], 1.0, nullptr);
            const double got = c.cls == mxSINGLE_CLASS ? static_cast<const float *>(mxGetData(y))[i] : mxGetPr(y)[i];
            // For single results the double reference is rounded once to float, so equality holds
            // only if the plug-in's float equals that rounding.
            EXPECT_EQ(got, c.cls == mxSINGLE_CLASS ? static_cast<double>(static_cast<float>(want)) : want)
                << c.what << " [" << i << "]";
        }
    }
}

TEST(ElementwiseGateway, RefusesWhatHoldsNoRealNumbers) {
    ArrayPtr one = mexhost::make_scalar(1.0), row2 = testutil::row({1, 2}), row3 = testutil::row({1, 2, 3});
    ArrayPtr text = mexhost::make_string("4");
    std::vector<ArrayPtr> held;
    held.push_back(mexhost::make_scalar(1.0));
    ArrayPtr cell = mexhost::make_cell(1, 1, std::move(held));
    ArrayPtr cplx = mexhost::make_array({1, 1}, mxDOUBLE_CLASS, true);
    // Each entry gives the number of outputs asked for, the inputs and the exact message; input
    // positions in the messages count from 1.
    testutil::expect_messages("normal_cdf", {
        {1, {}, "normal_cdf: 1 to 3 inputs required."},
        {1, {one.get(), one.get(), one.get(), one.get()}, "normal_cdf: 1 to 3 inputs required."},
        {2, {one.get()}, "normal_cdf: too many output arguments."},
        {1, {one.get(), text.get()}, "normal_cdf: input 2 is of class char; numbers expected."},
        {1, {cell.get()}, "normal_cdf: input 1 is of class cell; numbers expected."},
        {1, {one.get(), one.get(), cplx.get()}, "normal_cdf: input 3 is complex; real numbers expected."},
        {1, {row2.get(), one.get(), row3.get()}, "normal_cdf: inputs 1 and 3 have incompatible sizes (1x2 and 1x3)."},
    });
}

// The exported loop: the values of mexFunction, read and written through
// byte strides (a broadcast scalar has stride 0).
TEST(ElementwiseGateway, ExportedLoopGivesTheValuesOfTheCall) {
    // The plug-in file is opened as a shared library to reach the exported loop without going
    // through mexFunction.
    const std::string path = std::string(MEX_PLUGIN_DIR) + "/normal_cdf.mexa64";
    void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto get = reinterpret_cast<mextoolbox_elementwise_getter>(dlsym(lib, MEXTOOLBOX_ELEMENTWISE_SYMBOL));
    ASSERT_NE(get, nullptr);
    const mextoolbox_elementwise *d = get();
    // The descriptor must report three inputs with one required, and the defaults 0 and 1 that
    // stand in for the two optional ones.
    EXPECT_EQ(d->abi, MEXTOOLBOX_ELEMENTWISE_ABI);
    EXPECT_EQ(d->nin, 3);
    EXPECT_EQ(d->required, 1);
    EXPECT_EQ(d->defaults[1], 0.0);
    EXPECT_EQ(d->defaults[2], 1.0);

    const size_t n = 100000; // long enough for the loop to split over threads
    std::vector<double> x(2 * n), out(n);
    // Only the even-indexed entries are read, through the 16-byte stride below; they run from -40
    // in steps of 0.002.
    for (size_t i = 0; i < x.size(); ++i) x[i] = -40.0 + 1e-3 * static_cast<double>(i);
    const double mu = 0.25, sigma[] = {2.0};
    char *args[] = {reinterpret_cast<char *>(x.data()), reinterpret_cast<char *>(const_cast<double *>(&mu)),
                    reinterpret_cast<char *>(const_cast<double *>(sigma)), reinterpret_cast<char *>(out.data())};
    const std::ptrdiff_t dims[] = {static_cast<std::ptrdiff_t>(n)};
    // The x stride skips every odd element, the mean and sigma strides of 0 reuse one value for
    // all n points, and the output is written contiguously.
    const std::ptrdiff_t steps[] = {2 * sizeof(double), 0, 0, sizeof(double)};
    d->loop(args, dims, steps, nullptr);

    ArrayPtr xs = mexhost::make_double(n, 1);
    // The reference call gets the same even-indexed points as a dense column, so both paths see
    // identical inputs.
    for (size_t i = 0; i < n; ++i) mxGetPr(xs.get())[i] = x[2 * i];
    ArrayPtr mus = mexhost::make_scalar(mu), sigmas = mexhost::make_scalar(sigma[0]);
    auto r = testutil::call("normal_cdf", 1, {xs.get(), mus.get(), sigmas.get()});
    ASSERT_TRUE(r.ok) << r.error;
    testutil::expect_same(out, testutil::values(r.outputs[0].get()), "exported loop");
    dlclose(lib);
}

} // namespace
