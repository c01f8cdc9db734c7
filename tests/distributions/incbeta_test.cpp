// Log-gamma and log-beta functions, the prefactors and expansions of the
// incomplete beta ratio, and its driver: values against mpmath, the status
// codes, the choice of every method, and termination for extreme inputs.
#include "incbeta_methods.hpp"
#include "incbeta_ratio.hpp"
#include "incomplete_gamma.hpp"
#include "log_gamma.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>

using namespace dist;
using testutil::rel_err;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kEps = 1e-15;

using Ratio = IncbetaResult;

Ratio ratio(double a, double b, double x, double y) { return incbeta_ratio(a, b, x, y); }

// Relative error, or the absolute one for references below 1e-300 (their
// relative accuracy is not claimed).
double err(double got, double want) { return std::fabs(want) < 1e-300 ? std::fabs(got - want) : rel_err(got, want); }
} // namespace

TEST(LogGamma, SmallArgumentFunctionsMatchReference) {
    struct Case {
        double x, want;
    };
    // x - ln(1 + x): both ends of the rational branch, its shifted parts and
    // the cancelling region near 0.
    for (const Case &c : {Case{0.57, 0.11892438063978329288}, Case{-0.39, 0.1042963218147801278},
                          Case{1e-5, 4.9999666669166654847e-11}, Case{0.3, 0.037635735532508945402},
                          Case{-0.2, 0.023143551314209758542}, Case{0.18, 0.014485561522426606987},
                          Case{-0.18, 0.01845093872383825329}}) {
        EXPECT_LT(rel_err(x_minus_log_one_plus(c.x), c.want), 2e-15) << c.x;
    }
    const double zero = 0.0;
    EXPECT_EQ(x_minus_log_one_plus(zero), 0.0);
    // ln(1 + a): the rational branch up to |a| = 0.375, the logarithm above.
    for (double a : {0.375, -0.375, 1e-10, -0.2, 0.376, 3.0}) {
        EXPECT_LT(rel_err(log_one_plus(a), std::log1p(a)), 5e-16) << a;
    }
    // ln Gamma(1 + a) on both branches.
    for (const Case &c : {Case{-0.2, 0.15205967839983759949}, Case{0.1, -0.049872441259839726501},
                          Case{0.59, -0.11380920090284143158}, Case{0.6, -0.11259176569675578639},
                          Case{1.25, 0.1248717148923965943}}) {
        EXPECT_LT(rel_err(log_gamma_one_plus(c.x), c.want), 3e-15) << c.x;
    }
}

TEST(LogGamma, ExpSumAvoidsIntermediateOverflowOnlyWhenCompensated) {
    // exp(mu + x) within rounding wherever it is a finite double, even when
    // exp(mu) or exp(x) alone is not; where mu does not compensate x the
    // factors are multiplied and may overflow.
    struct Case {
        int mu;
        double x, want;
    } cases[] = {
        {1, 2.0, std::exp(3.0)},
        {708, -750.0, std::exp(-42.0)}, // exp(-750) alone underflows
        {-708, 750.0, std::exp(42.0)},  // exp(750) alone overflows
        {0, -3.0, std::exp(-3.0)},
    };
    for (const auto &c : cases) EXPECT_LT(rel_err(exp_sum(c.mu, c.x), c.want), 1e-15) << c.mu << " " << c.x;
    EXPECT_TRUE(std::isinf(exp_sum(750, -60.0))); // exp(690) is finite, but exp(750) is formed first
}

TEST(LogGamma, LogGammaAndLogBetaMatchReferenceOnEveryBranch) {
    for (double a : {0.8, 0.81, 2.25, 2.26, 9.99, 10.0, 1e-8, 0.3, 5.5, 150.0, 1e10}) {
        EXPECT_LT(std::fabs(log_gamma_positive(a) - std::lgamma(a)), 2e-15 * std::max(1.0, std::fabs(std::lgamma(a))))
            << a;
    }
    const double one = 1.0, two = 2.0;
    EXPECT_EQ(log_gamma_positive(one), 0.0);
    EXPECT_EQ(log_gamma_positive(two), 0.0);

    struct Pair {
        double a, b, want;
    };
    for (const Pair &c : {Pair{1, 1, 0.0}, Pair{1.3, 1.1, 0.21685932244884171885},
                          Pair{1.2, 1.8, 0.69314718055994530942}, Pair{2, 2, 1.7917594692280550008}}) {
        EXPECT_LT(std::fabs(log_gamma_sum(c.a, c.b) - c.want), 3e-16) << c.a << " " << c.b;
    }
    for (const Pair &c : {Pair{0.5, 8, -1.0241058962355834116}, Pair{3, 8, -6.5792512120101009951},
                          Pair{0.001, 100, -0.0046001668778045849849}, Pair{20, 9, -57.285140234436284754}}) {
        EXPECT_LT(rel_err(log_gamma_quotient(c.a, c.b), c.want), 1e-14) << c.a << " " << c.b;
    }
    for (const Pair &c : {Pair{8, 8, 0.015614874604334552554}, Pair{8, 1e4, 0.010411271923309686431},
                          Pair{45.5, 30, 0.0035054009708072703516}}) {
        EXPECT_LT(rel_err(stirling_corr_diff(c.a, c.b), c.want), 1e-14) << c.a << " " << c.b;
    }
    for (const Pair &c : {Pair{3.5, 2000, -25.40437141309705031}, Pair{3.5, 1000, -22.980540505459587928},
                          Pair{0.3, 5, 0.63421575609933531887}, Pair{0.3, 50, -0.075706136389551792079},
                          Pair{1.5, 1.7, -1.1019947621972199977}, Pair{1.5, 5.5, -2.7422194820266299235},
                          Pair{1.5, 20, -4.6328239111109117903}, Pair{4.5, 5.5, -6.3902769416203110968},
                          Pair{4.5, 50, -15.303824940983842521}, Pair{10, 20, -19.115327299887045363},
                          Pair{1e-10, 1e10, 23.025850927580150144}, Pair{1e6, 1e7, -3351003.0120031909289}}) {
        const double got = log_beta(c.a, c.b);
        EXPECT_LT(rel_err(got, c.want), 2e-14) << c.a << " " << c.b;
        EXPECT_EQ(log_beta(c.b, c.a), got); // arguments are ordered first
    }
}

TEST(IncbetaParts, PrefactorEndPointsValueAndScaling) {
    EXPECT_EQ(beta_prefactor(2, 3, 0, 1), 0.0);
    EXPECT_EQ(beta_prefactor(2, 3, 1, 0), 0.0);
    EXPECT_LT(rel_err(beta_prefactor(2, 3, 0.4, 0.6), 0.41472), 1e-15); // 12 x^2 y^3

    // The scaled form with mu = 0 is the plain one on every branch, and with
    // mu = 708 it is exp(708) times it.
    struct Case {
        double a, b, x;
    } cases[] = {{20, 30, 0.3}, {2, 3, 0.4}, {0.5, 20, 0.01}, {0.5, 3.5, 0.2}, {0.5, 0.7, 0.6}, {3, 4, 0.9}};
    for (const auto &c : cases) {
        const double cy = 1 - c.x;
        const double plain = beta_prefactor(c.a, c.b, c.x, cy);
        EXPECT_EQ(beta_prefactor_scaled(0, c.a, c.b, c.x, cy), plain) << c.a;
        EXPECT_LT(rel_err(beta_prefactor_scaled(708, c.a, c.b, c.x, cy), std::exp(708.0) * plain), 1e-13) << c.a;
    }
    // A prefactor far below the double range stays finite when scaled.
    EXPECT_EQ(beta_prefactor(300, 300, 0.01, 0.99), 0.0);
    EXPECT_GT(beta_prefactor_scaled(708, 300, 300, 0.01, 0.99), 0.0);
}

TEST(IncbetaParts, SmallShapeIncompleteGammaUnderBothRules) {
    // The small-shape pieces of the incomplete gamma ratio, under the
    // tolerances of the beta side's large-a expansion and of the gamma side;
    // reference values (and r = x^a e^-x / Gamma(a)) from mpmath.
    const SmallShapeRule rules[] = {{0.1 * kEps, kEps}, {3 * 5e-15, 5e-15}};
    struct Case {
        double a, x, p, q, r;
    } cases[] = {
        {0.3, 0.5, 0.81381180467439266535, 0.18618819532560733465, 0.16468147110855227113},    // P directly
        {0.3, 0.05, 0.4484368621065927628, 0.5515631378934072372, 0.12944260808535243707},     // P, x < 0.25
        {0.01, 0.5, 0.99437324380603281585, 0.005626756193967184147, 0.0060577832276139885846}, // Q directly
        {0.02, 0.001, 0.88077223254644779442, 0.11922776745355220558, 0.017598182986376379369},
        {0.7, 3.0, 0.97444738771635648885, 0.025552612283643511152, 0.082757664681542599099},   // continued fraction
    };
    for (const auto &rule : rules) {
        for (const auto &c : cases) {
            const IncgammaResult g = c.x < 1.1 ? incgamma_small_x(c.a, c.x, rule)
                                               : incgamma_cont_frac(c.a, c.x, c.r, rule.cont_frac_tol);
            ASSERT_TRUE(g.ok());
            EXPECT_LT(rel_err(g.p, c.p), 2e-14) << c.a << " " << c.x;
            EXPECT_LT(rel_err(g.q, c.q), 2e-14) << c.a << " " << c.x;
        }
    }
    // a = 1/2: erf below x = 1/4, erfc from there on.
    EXPECT_LT(rel_err(incgamma_half(0.2).p, 0.47291074313446192633), 2e-15);
    EXPECT_LT(rel_err(incgamma_half(0.25).q, 0.47950012218695346232), 2e-15);
}

TEST(IncbetaRatio, RejectedArgumentsReportTheirStatusAndNaN) {
    using S = IncbetaStatus;
    struct Case {
        double a, b, x, y;
        IncbetaStatus status;
    } cases[] = {
        {-1, 2, 0.5, 0.5, S::negative_parameter},  {2, kNaN, 0.5, 0.5, S::negative_parameter},
        {0, 0, 0.3, 0.7, S::both_parameters_zero}, {2, 3, -0.1, 1.1, S::x_outside_unit},
        {2, 3, kNaN, 0.5, S::x_outside_unit},      {2, 3, 0.5, 1.5, S::y_outside_unit},
        {2, 3, 0.3, 0.7 + 1e-15, S::x_plus_y_not_one}, {0, 1, 0, 1, S::x_zero_and_a_zero},
        {1, 0, 1, 0, S::y_zero_and_b_zero},
    };
    for (const auto &c : cases) {
        const Ratio r = ratio(c.a, c.b, c.x, c.y);
        EXPECT_EQ(r.status, c.status) << c.a << " " << c.b << " " << c.x;
        EXPECT_EQ(r.method, IncbetaMethod::failure);
        EXPECT_TRUE(std::isnan(r.w) && std::isnan(r.w1));
    }
    EXPECT_TRUE(ratio(2, 3, 0.3, 0.7).ok()); // the double nearest 0.7 passes the consistency check
}

TEST(IncbetaRatio, SpecialCases) {
    struct Case {
        double a, b, x, y, w, w1;
    } cases[] = {
        {1, 0, 0, 1, 0, 1},  {2, 3, 0, 1, 0, 1},         {2, 3, 1, 0, 1, 0},          {0, 3, 0.4, 0.6, 1, 0},
        {3, 0, 0.4, 0.6, 0, 1}, {1e-19, 1e-19, 0.3, 0.7, 0.5, 0.5}, {1e-19, 1e-19, 0.99, 0.01, 0.5, 0.5},
        {1e-19, 3e-19, 0.5, 0.5, 0.75, 0.25},
    };
    for (const auto &c : cases) {
        const Ratio r = ratio(c.a, c.b, c.x, c.y);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.w, c.w) << c.a << " " << c.b << " " << c.x;
        EXPECT_EQ(r.w1, c.w1) << c.a << " " << c.b << " " << c.x;
    }
    // (1, 1): I_x = x through the power series, up to the rounding of exp(ln x).
    for (double x : {1e-300, 0.2, 0.37, 0.5, 0.8}) EXPECT_LT(rel_err(ratio(1, 1, x, 1 - x).w, x), 1e-13) << x;
}

TEST(IncbetaRatio, MatchesReferenceAndReachesEveryMethod) {
    const auto table = testutil::read_table("beta_incbeta.txt");
    ASSERT_GT(table.size(), 150u);
    std::set<IncbetaMethod> seen;
    double worst = 0, worst_swap = 0;
    for (const auto &row : table) {
        const double a = row[0], b = row[1], x = row[2], y = row[3];
        const Ratio r = ratio(a, b, x, y);
        ASSERT_TRUE(r.ok());
        seen.insert(r.method);
        const double e = std::max(err(r.w, row[4]), err(r.w1, row[5]));
        worst = std::max(worst, e);
        EXPECT_LT(e, 1e-13) << "a=" << a << " b=" << b << " x=" << x << " method " << static_cast<int>(r.method);
        // Exchanging the roles of (a, x) and (b, y) exchanges the tails.
        const Ratio s = ratio(b, a, y, x);
        worst_swap = std::max({worst_swap, err(s.w, r.w1), err(s.w1, r.w)});
    }
    EXPECT_LT(worst_swap, 1e-13);
    for (IncbetaMethod m : {IncbetaMethod::special_case, IncbetaMethod::power_series, IncbetaMethod::power_series_compl,
                            IncbetaMethod::small_a_series, IncbetaMethod::small_b_series,
                            IncbetaMethod::large_a_expansion, IncbetaMethod::shift20_large_a,
                            IncbetaMethod::shift_power, IncbetaMethod::shift_large_a,
                            IncbetaMethod::shift_shift20_large_a, IncbetaMethod::cont_frac,
                            IncbetaMethod::asymptotic}) {
        EXPECT_TRUE(seen.count(m)) << "method " << static_cast<int>(m) << " never chosen";
    }
}

// A call's memories of parameter functions change no result: every row of
// the reference table (every method) through one set of memories, twice
// (the second time from remembered values, after the other rows evicted
// some), against the ratio computed afresh, bit for bit.
TEST(IncbetaRatio, ParameterMemoriesChangeNoBit) {
    const auto table = testutil::read_table("beta_incbeta.txt");
    const auto bits = [](double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    ParameterMemos memos{};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto &row : table) {
            const double a = row[0], b = row[1], x = row[2], y = row[3];
            const Ratio want = ratio(a, b, x, y), got = incbeta_ratio(a, b, x, y, &memos);
            ASSERT_TRUE(bits(got.w) == bits(want.w) && bits(got.w1) == bits(want.w1) && got.method == want.method)
                << "a=" << a << " b=" << b << " x=" << x << " pass " << pass;
        }
    }
}

TEST(IncbetaRatio, MethodsChosenForTheNamedRegions) {
    struct Case {
        double a, b, x;
        IncbetaMethod m;
    } cases[] = {
        {1e-20, 2, 0.2, IncbetaMethod::small_a_series},
        {2, 1e-20, 0.2, IncbetaMethod::small_b_series},
        {200, 150, 200.0 / 350.0, IncbetaMethod::asymptotic},
        {50, 60, 0.05, IncbetaMethod::cont_frac},
        {50, 60, 0.5, IncbetaMethod::cont_frac}, // the smaller parameter is not above 100
        {50, 60, 0.95, IncbetaMethod::cont_frac},
        {1e6, 0.5, 0.99999, IncbetaMethod::large_a_expansion}, // after the swap to x0 = y
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ratio(c.a, c.b, c.x, 1 - c.x).method, c.m) << c.a << " " << c.b << " " << c.x;
    }
    const double w = ratio(200, 150, 200.0 / 350.0, 150.0 / 350.0).w;
    EXPECT_NEAR(w, 0.49795, 5e-6);
}

TEST(IncbetaRatio, InfiniteParametersGiveTheLimitOrNaN) {
    struct Case {
        double a, b, x, w;
    } cases[] = {
        {kInf, 2, 0.3, 0.0}, {kInf, 2, 0.999, 0.0}, {kInf, 1e-5, 0.5, 0.0},
        {2, kInf, 0.3, 1.0}, {2, kInf, 1e-300, 1.0}, {1e-5, kInf, 0.5, 1.0},
        {kInf, 2, 0.0, 0.0}, {2, kInf, 1.0, 1.0}, // end points keep their values
    };
    for (const auto &c : cases) {
        const Ratio r = ratio(c.a, c.b, c.x, 1 - c.x);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.w, c.w) << c.a << " " << c.b << " " << c.x;
        EXPECT_EQ(r.w1, 1 - c.w) << c.a << " " << c.b << " " << c.x;
    }
    const Ratio both = ratio(kInf, kInf, 0.5, 0.5);
    EXPECT_TRUE(std::isnan(both.w));
    EXPECT_TRUE(std::isnan(both.w1));
}

TEST(IncbetaRatio, ExtremeFiniteParametersTerminateWithProbabilities) {
    // Every combination of huge, tiny and ordinary parameters at points
    // across (0, 1) must return; the result is a probability pair or NaN.
    const double shapes[] = {1e-300, 1e-37, 1e-10, 0.5, 1, 3, 1e10, 1e15, 1e100, 1e300, 1.7e308};
    const double xs[] = {1e-300, 1e-20, 0.1, 0.5, 0.9, 1 - 1e-12};
    for (double a : shapes)
        for (double b : shapes)
            for (double x : xs) {
                const Ratio r = ratio(a, b, x, 1 - x);
                ASSERT_TRUE(r.ok());
                if (std::isnan(r.w)) continue;
                EXPECT_TRUE(r.w >= 0 && r.w <= 1 && r.w1 >= 0 && r.w1 <= 1) << a << " " << b << " " << x;
            }
}
