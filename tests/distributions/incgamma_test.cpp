// Incomplete gamma ratio: every method region against mpmath with the
// region each reference row is meant to reach, the closed forms, the zero
// rule, failures and infinite arguments.
#include "incomplete_gamma.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

using dist::IncgammaMethod;
using dist::IncgammaResult;
using dist::IncgammaStatus;
using dist::incgamma_ratio;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(IncGammaRatio, EveryMethodRegionReachedAndMatchesReference) {
    // Both tails carry nearly full relative accuracy whichever one is formed
    // directly. Two effects of the arithmetic set the bounds: a prefactor
    // exp(E) carries the rounding of E (|E| up to a few hundred), and for
    // large a the rounding of x/a (1e-16) moves P by about sqrt(a)*1e-16,
    // the condition of P in x near the centre. The last column of each row
    // names the method region the point was chosen to exercise.
    std::map<int, int> seen;
    for (const auto &r : testutil::read_table("gamma_incgamma.txt")) {
        const double a = r[0], x = r[1], p = r[2], q = r[3];
        const int region = static_cast<int>(r[4]);
        const IncgammaResult got = incgamma_ratio(a, x);
        ASSERT_TRUE(got.ok()) << "a=" << a << " x=" << x;
        EXPECT_EQ(static_cast<int>(got.method), region) << "a=" << a << " x=" << x;
        ++seen[static_cast<int>(got.method)];
        const double tol = 5e-14 + 1e-16 * std::sqrt(a);
        for (auto [g, w, what] : {std::tuple{got.p, p, "P"}, std::tuple{got.q, q, "Q"}}) {
            if (w < 1e-300) {
                EXPECT_LT(g, 1e-300) << what << " a=" << a << " x=" << x;
            } else {
                EXPECT_LT(testutil::rel_err(g, w), tol) << what << " a=" << a << " x=" << x << " region " << region;
            }
        }
    }
    for (int region = 0; region <= 17; ++region) EXPECT_GT(seen[region], 0) << "region " << region;
}

TEST(IncGammaRatio, FiniteSumsAndHalfShapeAgreeWithClosedForms) {
    // mpmath (30 digits): Q(3, 5) = e^-5 (1 + 5 + 25/2), Q(5/2, 4), and
    // P(1/2, x) = erf(sqrt(x)) on both sides of x = 1/4.
    struct Case {
        double a, x, p, q;
    } cases[] = {
        {3, 5, 0.875347980516918858712233104172, 0.124652019483081141287766895828},
        {2.5, 4, 0.843764372422277672543563686786, 0.156235627577722327456436313214},
        {0.5, 0.2, 0.472910743134461914867517463137, 0.527089256865538085132482536863},
        {0.5, 0.25, 0.520499877813046537682746653892, 0.479500122186953462317253346108},
    };
    for (const auto &c : cases) {
        const IncgammaResult got = incgamma_ratio(c.a, c.x);
        EXPECT_LT(testutil::rel_err(got.p, c.p), 3e-15) << c.a << " " << c.x;
        EXPECT_LT(testutil::rel_err(got.q, c.q), 3e-15) << c.a << " " << c.x;
        // The tail not formed directly is the complement of the other.
        EXPECT_TRUE(got.p == 0.5 + (0.5 - got.q) || got.q == 0.5 + (0.5 - got.p));
    }
    EXPECT_EQ(incgamma_ratio(0.5, 0.2).method, IncgammaMethod::erf_half);
    EXPECT_EQ(incgamma_ratio(0.5, 0.25).method, IncgammaMethod::erfc_half);
}

TEST(IncGammaRatio, ZeroRuleOnlyForExactZeros) {
    struct Case {
        double a, x, p, q;
    } cases[] = {
        {0, 5, 1, 0}, {3, 0, 0, 1}, {1e-300, 0, 0, 1}, {0, 1e-300, 1, 0},
        // a*x underflows to 0 but neither is 0: P(1e-37, 1e-300) is 1 to
        // double precision, and P(1e-300, 1e-37) as well (mpmath values of Q).
        {1e-37, 1e-300, 1, 6.9019828095314776e-35}, {1e-300, 1e-37, 1, 8.4618e-299},
        // x = +Inf: the prefactor is NaN and the zero rule gives (1, 0) in
        // every region.
        {0.3, kInf, 1, 0}, {0.5, kInf, 1, 0}, {3, kInf, 1, 0}, {2.5, kInf, 1, 0}, {1e5, kInf, 1, 0},
    };
    for (const auto &c : cases) {
        const IncgammaResult got = incgamma_ratio(c.a, c.x);
        EXPECT_TRUE(got.ok());
        EXPECT_EQ(got.p, c.p) << c.a << " " << c.x;
        EXPECT_LT(testutil::rel_err(got.q, c.q), c.q == 0 ? 1e-300 : 1e-4) << c.a << " " << c.x;
    }
}

TEST(IncGammaRatio, FailuresReportAStatusAndNaN) {
    struct Case {
        double a, x;
        IncgammaStatus status;
    } cases[] = {
        {0, 0, IncgammaStatus::domain_error}, {-1, 2, IncgammaStatus::domain_error},
        {2, -1, IncgammaStatus::domain_error}, {kNaN, 1, IncgammaStatus::domain_error},
        {1, kNaN, IncgammaStatus::domain_error}, {-kInf, 1, IncgammaStatus::domain_error},
        // Large a with x within rounding of a: the expansion cannot meet the
        // accuracy.
        {1e30, 1e30, IncgammaStatus::no_accuracy}, {1e29, 1e29, IncgammaStatus::no_accuracy},
    };
    for (const auto &c : cases) {
        const IncgammaResult got = incgamma_ratio(c.a, c.x);
        EXPECT_EQ(got.status, c.status) << c.a << " " << c.x;
        EXPECT_EQ(got.method, IncgammaMethod::failure) << c.a << " " << c.x;
        EXPECT_TRUE(std::isnan(got.p) && std::isnan(got.q)) << c.a << " " << c.x;
    }
    // A large shape away from x is no failure: the tail underflows.
    const IncgammaResult far = incgamma_ratio(1e30, 2e30);
    EXPECT_TRUE(far.ok());
    EXPECT_EQ(far.p, 1.0);
}
