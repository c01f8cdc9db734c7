// Standard normal CDF: the scalar function and the gausscum plug-in gateway.
#include "normal_cdf.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using special::gausscum;
using special::normal_cdf;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(NormalCdf, NegativeArgumentsMatchReferenceDownToUnderflow) {
    // All three ranges, and the lower tail in the asymptotic range down to
    // the subnormals, where only the absolute spacing is left.
    auto table = testutil::read_table("gausscum.txt");
    ASSERT_GT(table.size(), 100u);
    double worst = 0;
    for (const auto &r : table) {
        // Each row holds x and the reference value of the CDF.
        const double x = r[0], want = r[1], got = normal_cdf(x);
        // Below DBL_MIN the results are subnormal and the relative error is meaningless. An
        // absolute bound is used instead, about 20 steps of the smallest subnormal.
        if (want >= DBL_MIN) {
            worst = std::max(worst, testutil::rel_err(got, want));
        } else {
            EXPECT_LT(std::fabs(got - want), 1e-9 * want + 1e-322) << x;
        }
    }
    EXPECT_LT(worst, 2e-13);
}

TEST(NormalCdf, SpecialValues) {
    struct Case {
        double x, want;
    } cases[] = {
        {0.0, 0.5}, {-0.0, 0.5}, {kInf, 1.0}, {-kInf, 0.0},
        {-38.5, 0.0}, // below the smallest subnormal
        {9.0, 1.0},   // upper tail rounds to 1 early
        {-1e300, 0.0},
    };
    // Exact equality. -0.0 must give 0.5 as well.
    for (const auto &c : cases) EXPECT_EQ(normal_cdf(c.x), c.want) << c.x;
    // With -38.5 giving 0, the underflow to zero lies between -38.5 and -38.4.
    EXPECT_GT(normal_cdf(-38.4), 0.0);
    EXPECT_TRUE(std::isnan(normal_cdf(kNaN)));
}

TEST(Gausscum, ExactZeroFromItsCutOffOnly) {
    // gausscum is normal_cdf down to |x|/sqrt(2) = 8.3 and exactly 0 from
    // there; its upper tail and NaN are normal_cdf's.
    const double cut = -8.3 / 0.7071067811865476;
    // Steps one double toward zero, then shrinks by a relative 1e-15, so inside is just above the
    // cut.
    const double inside = std::nextafter(cut, 0.0) * (1.0 - 1e-15);
    EXPECT_GT(gausscum(inside), 0.0);
    EXPECT_EQ(gausscum(inside), normal_cdf(inside));
    for (double x : {-11.75, -12.0, -20.0, -38.0, -kInf}) EXPECT_EQ(gausscum(x), 0.0) << x;
    for (double x : {-11.7, -5.0, -1.0, 0.0, 3.0, 9.0, kInf}) EXPECT_EQ(gausscum(x), normal_cdf(x)) << x;
    EXPECT_TRUE(std::isnan(gausscum(kNaN)));
}

TEST(GausscumPlugin, KeepsDimensionsAndValues) {
    // A 2-by-1-by-3 array of six elements, which tests that the third dimension is kept.
    auto x = mexhost::make_array({2, 1, 3}, mxDOUBLE_CLASS);
    double *p = mxGetPr(x.get());
    const double in[6] = {-1.96, 0.0, 1.96, kNaN, -kInf, kInf};
    std::copy(in, in + 6, p);
    auto r = testutil::call("gausscum", 1, {x.get()});
    ASSERT_TRUE(r.ok) << r.error;
    const mxArray *o = r.outputs[0].get();
    ASSERT_EQ(mxGetNumberOfDimensions(o), 3u);
    EXPECT_EQ(mxGetDimensions(o)[2], 3u);
    for (int i = 0; i < 6; ++i) {
        const double got = mxGetPr(o)[i], want = gausscum(in[i]);
        // A NaN result is checked with isnan, since NaN never equals itself.
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, want);
        }
    }

    auto empty = mexhost::make_double(0, 3);
    // Even with nargout 0 the call returns an output, and it keeps the 0-by-3 shape.
    auto re = testutil::call("gausscum", 0, {empty.get()});
    ASSERT_TRUE(re.ok) << re.error;
    EXPECT_EQ(mxGetM(re.outputs[0].get()), 0u);
    EXPECT_EQ(mxGetN(re.outputs[0].get()), 3u);
}

TEST(GausscumPlugin, SparseInputGivesTheFullResult) {
    // Column pointers {0, 0, 1} leave column 0 empty and put -1 at row 1 of column 1. That is the
    // last element in column-major order, and the three zeros give 0.5.
    auto sp = mexhost::make_sparse(2, 2, {1}, {0, 0, 1}, {-1.0});
    auto r = testutil::call("gausscum", 1, {sp.get()});
    ASSERT_TRUE(r.ok) << r.error;
    const mxArray *o = r.outputs[0].get();
    EXPECT_FALSE(mxIsSparse(o));
    EXPECT_EQ(testutil::values(o), (std::vector<double>{0.5, 0.5, 0.5, gausscum(-1.0)}));
}

TEST(GausscumPlugin, MessagesInOrder) {
    auto d = testutil::row({1});
    auto i32 = mexhost::make_array({1, 1}, mxINT32_CLASS);
    auto cplx = mexhost::make_double(1, 1, {1}, {1});
    // Each case gives the nargout, the inputs and the expected message.
    const std::vector<testutil::MessageCase> cases = {
        {1, {}, "Not enough input arguments."},
        {3, {d.get(), d.get()}, "Too many input arguments."},
        {2, {d.get()}, "gausscum: too many output arguments."},
        {1, {i32.get()}, "Function not defined for variables of input class"},
        {1, {cplx.get()}, "X must be real."},
    };
    testutil::expect_messages("gausscum", cases);
}
