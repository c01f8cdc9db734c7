// Gamma, chi-square and Poisson tails built on the incomplete gamma ratio.
#include "gamma_family.hpp"
#include "incomplete_gamma.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dist;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Calls f with the two arguments and returns its Tails, so each case can name the function as a
// value.
template <class F>
Tails tails(F f, double u, double v) {
    return f(u, v);
}
} // namespace

TEST(GammaFamily, ClosedFormsAndSupportEnds) {
    const double e1 = std::exp(-1.0);
    // A tolerance of 0 demands the exact end value; the closed forms allow 1e-15, e.g. P(N <= 2)
    // for mean 4 is e^-4 (1 + 4 + 8) = 13 e^-4.
    struct Case {
        const char *what;
        Tails got;
        double cum, ccum, tol;
    } cases[] = {
        {"gamma x=0", tails(gamma_tails, 0, 2), 0, 1, 0},
        {"gamma x<0", tails(gamma_tails, -3, 2), 0, 1, 0},
        {"gamma x NaN", tails(gamma_tails, kNaN, 2), 0, 1, 0},
        {"gamma x=Inf", tails(gamma_tails, kInf, 2), 1, 0, 0},
        {"gamma shape 0", tails(gamma_tails, 0.5, 0), 1, 0, 0},
        {"chi2(2, 2)", tails(chisquare_tails, 2, 2), 1 - e1, e1, 1e-15},
        {"chi2 df 0", tails(chisquare_tails, 2, 0), 1, 0, 0},
        {"poisson(0, 1)", tails(poisson_tails, 0, 1), e1, 1 - e1, 1e-15},
        {"poisson(2, 4)", tails(poisson_tails, 2, 4), std::exp(-4.0) * 13, 1 - std::exp(-4.0) * 13, 1e-15},
        {"poisson(-1, 3)", tails(poisson_tails, -1, 3), 0, 1, 0},
    };
    // Both tails are checked by relative error, so a wrong upper tail fails even when the lower
    // one is right.
    for (const auto &c : cases) {
        EXPECT_LE(testutil::rel_err(c.got.lower, c.cum), c.tol) << c.what;
        EXPECT_LE(testutil::rel_err(c.got.upper, c.ccum), c.tol) << c.what;
    }
}

TEST(GammaFamily, PoissonInterpolatesFractionalCountsAndKeepsSmallUpperTail) {
    const Tails t2 = tails(poisson_tails, 2, 1), t25 = tails(poisson_tails, 2.5, 1), t3 = tails(poisson_tails, 3, 1);
    EXPECT_LT(t2.lower, t25.lower);
    EXPECT_LT(t25.lower, t3.lower);
    // A count of 2.5 gives the upper gamma ratio at 3.5 with mean 1, the same form that integer
    // counts k take as Q(k + 1, mean).
    EXPECT_EQ(t25.lower, incgamma_ratio(3.5, 1).q);

    // P(N > 30) for mean 1 is about 1e-34: formed directly, not as 1 - cum.
    const Tails far = tails(poisson_tails, 30, 1);
    // The lower tail rounds to exactly 1, so an upper tail of 1 - lower would be 0 instead of
    // about 4.6e-35.
    EXPECT_EQ(far.lower, 1.0);
    EXPECT_LT(testutil::rel_err(far.upper, 4.6180474610271923e-35), 1e-13); // mpmath
}

TEST(GammaFamily, FailuresOfTheRatioGiveFailedTails) {
    struct Case {
        const char *what;
        Tails got;
    } cases[] = {
        {"gamma shape -1", tails(gamma_tails, 1, -1)},
        {"gamma shape NaN", tails(gamma_tails, 1, kNaN)},
        {"chi2 df -2", tails(chisquare_tails, 1, -2)},
        {"poisson count -2", tails(poisson_tails, -2, 1)},
        {"poisson count NaN", tails(poisson_tails, kNaN, 1)},
        {"gamma shape 1e29 at its mean", tails(gamma_tails, 1e29, 1e29)},
    };
    // Every failing case must carry the ratio_failed status, and lower_tail_or_nan must turn that
    // status into NaN.
    for (const auto &c : cases) {
        EXPECT_EQ(c.got.status, TailsStatus::ratio_failed) << c.what;
        EXPECT_TRUE(std::isnan(lower_tail_or_nan(c.got))) << c.what;
    }
}
