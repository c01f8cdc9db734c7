// Scalar foundations of the distribution library: exponent limits, the
// error functions it uses, exp(x) - 1, 1/Gamma(a+1) - 1, log-gamma,
// x - 1 - ln x, Gamma, and the small utilities.
#include "error_function.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

using namespace dist;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

double call1(int code, double x) {
    switch (code) {
    case 1: return special::erf(x);
    case 2: return special::erfc(x);
    case 3: return special::erfcx(x);
    case 4: return exp_minus_one(x);
    case 5: return recip_gamma_minus_one(x);
    case 6: return log_gamma_positive(x);
    case 7: return x_minus_one_minus_log(x);
    case 8: return gamma_function(x);
    }
    return kNaN;
}
} // namespace

TEST(NumericFoundations, MatchReferenceValues) {
    // Relative error bounds per function, at the design accuracy of each
    // approximation (Gamma(x) = exp(g) magnifies the rounding of g ~ 360 at
    // x = 100; ln Gamma is small near its zeros at 1 and 2).
    const double tol[9] = {0, 2e-14, 2e-14, 2e-14, 2e-15, 1e-14, 5e-14, 2e-14, 1e-13};
    const char *name[9] = {"", "erf", "erfc", "erfcx", "expm1", "rgam1", "lgamma", "xm1ml", "gamma"};
    int seen[9] = {};
    for (const auto &r : testutil::read_table("gamma_foundations.txt")) {
        const int code = static_cast<int>(r[0]);
        const double x = r[1], want = r[2], got = call1(code, x);
        ++seen[code];
        if (code == 2 && want < DBL_MIN) {
            // Subnormal results, to within their spacing.
            EXPECT_LT(std::fabs(got - want), 1e-6 * want + 1e-322) << x;
        } else if (want == 0.0) {
            EXPECT_LT(std::fabs(got), 1e-17) << name[code] << "(" << x << ")";
        } else {
            EXPECT_LT(testutil::rel_err(got, want), tol[code]) << name[code] << "(" << x << ") = " << got;
        }
    }
    for (int c = 1; c <= 8; ++c) EXPECT_GT(seen[c], 5) << name[c];
}

TEST(NumericFoundations, ExactValuesAndCutOffs) {
    EXPECT_EQ(special::erf(5.95), 1.0);
    EXPECT_EQ(special::erf(-6), -1.0);
    EXPECT_EQ(special::erfc(27.3), 0.0);   // below the smallest subnormal
    EXPECT_GT(special::erfc(27.2), 0.0);   // a subnormal value
    EXPECT_EQ(special::erfc(-6), 2.0);
    EXPECT_EQ(special::erfc(kInf), 0.0);
    EXPECT_EQ(special::erfc(-kInf), 2.0);
    EXPECT_EQ(special::erfcx(kInf), 0.0);
    EXPECT_EQ(special::erfcx(-27.0), kInf);
    EXPECT_NEAR(special::erfcx(30), 0.018795888861416751, 1e-17); // mpmath
    EXPECT_LT(testutil::rel_err(special::erfcx(-5.6), 83273141368680.425602), 4e-16); // mpmath
    EXPECT_LT(testutil::rel_err(special::erfcx(1e300), 0.5641895835477563e-300), 1e-15);
    EXPECT_EQ(recip_gamma_minus_one(1), 0.0);
    EXPECT_EQ(recip_gamma_minus_one(0), 0.0);
    EXPECT_EQ(log_gamma_positive(1), 0.0);
    EXPECT_EQ(log_gamma_positive(2), 0.0);
    for (double (*f)(double) : {special::erfc, special::erfcx}) EXPECT_TRUE(std::isnan(f(kNaN)));
    EXPECT_EQ(gamma_function(1000), 0.0);
    EXPECT_EQ(gamma_function(171.7), 0.0); // would overflow
}

TEST(NumericFoundations, ExponentLimitsKeepExpFiniteAndNormal) {
    // The limits sit within 1e-4 relative inside the true range of exp.
    EXPECT_TRUE(std::isfinite(std::exp(kExpArgMax)));
    EXPECT_LT(std::fabs(kExpArgMax / std::log(DBL_MAX) - 1), 1e-4);
    EXPECT_GT(std::exp(kExpArgMin), DBL_MIN);
    EXPECT_LT(std::fabs(kExpArgMin / std::log(DBL_MIN) - 1), 1e-4);
    EXPECT_EQ(kEpsilon, DBL_EPSILON);
}

TEST(NumericFoundations, UtilitiesAndTruncation) {
    struct { double a, b, max, min, sign; } cases[] = {
        {1, 2, 2, 1, 1}, {2, 1, 2, 1, 2}, {-3, -0.0, -0.0, -3, 3}, {3, -1, 3, -1, -3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(max_of(c.a, c.b), c.max);
        EXPECT_EQ(min_of(c.a, c.b), c.min);
        EXPECT_EQ(sign_transfer(c.a, c.b), c.sign);
    }
    // An unordered comparison picks b for max_of and a for min_of.
    EXPECT_TRUE(std::isnan(max_of(1, kNaN)));
    EXPECT_EQ(max_of(kNaN, 1), 1.0);
    EXPECT_TRUE(std::isnan(min_of(kNaN, 1)));
    EXPECT_EQ(min_of(1, kNaN), 1.0);

    struct { double x; int n; } trunc[] = {
        {0.999, 0}, {-3.7, 0}, {3.7, 3}, {kNaN, 0}, {-kInf, 0}, {2147483647.9, INT_MAX},
        // at and above 2^31 the value saturates instead of overflowing
        {2147483648.0, INT_MAX}, {1e300, INT_MAX}, {kInf, INT_MAX},
    };
    for (const auto &c : trunc) EXPECT_EQ(trunc_to_int(c.x), c.n) << c.x;
}

TEST(NumericFoundations, PolynomialEvaluatorTakesLowestPowerFirst) {
    const double c[] = {1, -2, 3}; // 1 - 2x + 3x^2
    EXPECT_EQ(poly_eval(c, 2.0), 9.0);
    EXPECT_EQ(poly_eval(c, 2, 2.0), -3.0); // only the first two coefficients
    EXPECT_EQ(poly_eval(c, 0.0), 1.0);
}
