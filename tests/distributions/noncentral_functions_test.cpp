// The noncentral chi-square and F functions against the mpmath tables
// (tools/refdata/gen_dist_noncentral.py), their limits and the rules every
// distribution function follows.
#include "dist_table.hpp"
#include "noncentral_functions.hpp"
#include "parameter_memo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Fn = std::function<double(const std::vector<double> &, dist::ParameterMemos *)>;

std::map<std::string, Fn> functions() {
    std::map<std::string, Fn> m;
    m["noncentralchi2_cdf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralchi2_cdf(a[0], a[1], a[2], c); };
    m["noncentralchi2_sf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralchi2_sf(a[0], a[1], a[2], c); };
    m["noncentralchi2_pdf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralchi2_pdf(a[0], a[1], a[2], c); };
    m["noncentralchi2_ppf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralchi2_ppf(a[0], a[1], a[2], c); };
    m["noncentralchi2_isf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralchi2_isf(a[0], a[1], a[2], c); };
    m["noncentralf_cdf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralf_cdf(a[0], a[1], a[2], a[3], c); };
    m["noncentralf_sf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralf_sf(a[0], a[1], a[2], a[3], c); };
    m["noncentralf_pdf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralf_pdf(a[0], a[1], a[2], a[3], c); };
    m["noncentralf_ppf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralf_ppf(a[0], a[1], a[2], a[3], c); };
    m["noncentralf_isf"] = [](const std::vector<double> &a, dist::ParameterMemos *c) { return dist::noncentralf_isf(a[0], a[1], a[2], a[3], c); };
    return m;
}

double rel_err(double got, double want) {
    if (got == want) return 0.0;
    return std::fabs(got - want) / std::fabs(want);
}

struct Bound {
    const char *table;
    const char *function;
    double max_rel;      // largest relative error allowed where the value is above kFarTail
    double max_rel_far;  // and below it, down to 1e-300
};

// Below this the values of large parameters reach exponents of several
// hundred, whose rounding (about 700 units at 1e-300) alone moves them by
// a few 1e-13: the conditioning of the function at a rounded argument.
const double kFarTail = 1e-90;

// cdf, sf and pdf to 1e-13 relative (5e-13 in the far tails); the
// quantiles to 1e-12 relative in x.
const Bound kBounds[] = {
    {"noncentralchi2", "noncentralchi2_cdf", 1e-13, 5e-13}, {"noncentralchi2", "noncentralchi2_sf", 1e-13, 5e-13},
    {"noncentralchi2", "noncentralchi2_pdf", 1e-13, 5e-13}, {"noncentralchi2", "noncentralchi2_ppf", 1e-12, 1e-12},
    {"noncentralchi2", "noncentralchi2_isf", 1e-12, 1e-12}, {"noncentralf", "noncentralf_cdf", 1e-13, 5e-13},
    {"noncentralf", "noncentralf_sf", 1e-13, 5e-13},        {"noncentralf", "noncentralf_pdf", 1e-13, 5e-13},
    {"noncentralf", "noncentralf_ppf", 1e-12, 1e-12},       {"noncentralf", "noncentralf_isf", 1e-12, 1e-12},
};

TEST(NoncentralFunctions, MatchReferenceTables) {
    const auto fns = functions();
    for (const Bound &b : kBounds) {
        const auto rows = dist_table::of(dist_table::read(std::string(TEST_DATA_DIR) + "/dist/" + b.table + ".txt"), b.function);
        ASSERT_FALSE(rows.empty()) << b.function;
        const Fn &fn = fns.at(b.function);
        std::vector<double> errs;
        double worst = 0.0;
        int worst_line = 0;
        auto memos = std::make_unique<dist::ParameterMemos>();
        for (const auto &r : rows) {
            const double got = fn(r.args, nullptr);
            const double e = rel_err(got, r.expected);
            errs.push_back(e);
            const bool far = std::fabs(r.expected) < kFarTail && (r.function.find("_ppf") == std::string::npos) &&
                             (r.function.find("_isf") == std::string::npos);
            EXPECT_LE(e, far ? b.max_rel_far : b.max_rel) << b.function << " line " << r.line;
            if (!(e <= worst)) {
                worst = e;
                worst_line = r.line;
            }
            // The memories never change a result.
            const double remembered = fn(r.args, memos.get());
            EXPECT_TRUE(remembered == got || (std::isnan(remembered) && std::isnan(got))) << b.function << " line " << r.line;
        }
        std::sort(errs.begin(), errs.end());
        std::printf("%-20s rows %4zu  max %.2e (line %d)  median %.2e\n", b.function, rows.size(), worst, worst_line,
                    errs[errs.size() / 2]);
    }
}

// Each tail is summed on its own: their sum is 1 and neither is rounded to
// 0 where the other is close to 1.
TEST(NoncentralFunctions, TailsAddToOneAndKeepTheirSmallValues) {
    for (double x : {0.5, 5.0, 50.0, 200.0, 2000.0}) {
        const double lo = dist::noncentralchi2_cdf(x, 3.0, 10.0, nullptr), up = dist::noncentralchi2_sf(x, 3.0, 10.0, nullptr);
        EXPECT_NEAR(lo + up, 1.0, 1e-15) << x;
        const double flo = dist::noncentralf_cdf(x, 3.0, 10.0, 4.0, nullptr), fup = dist::noncentralf_sf(x, 3.0, 10.0, 4.0, nullptr);
        EXPECT_NEAR(flo + fup, 1.0, 1e-15) << x;
    }
    // Extreme points: a drop that starts below the normal range, a shape
    // a + j whose rounding |ln x| would magnify, a start index beyond exact
    // whole numbers, and an F argument whose beta complement underflows.
    struct Extreme {
        double x, k, lambda;
    } const extremes[] = {{1e-300, 1e-3, 40.0}, {1e-300, 1e-3, 3.5}, {1e300, 0.5, 3.5}};
    for (const auto &e : extremes) {
        const double lo = dist::noncentralchi2_cdf(e.x, e.k, e.lambda, nullptr), up = dist::noncentralchi2_sf(e.x, e.k, e.lambda, nullptr);
        EXPECT_NEAR(lo + up, 1.0, 2e-15) << e.x << " " << e.k << " " << e.lambda;
    }
    // sf(x; 40, 0.5, 3.5) falls like x^(-1/4): about 1.7e-77 at 4.5e306.
    const double far = dist::noncentralf_sf(4.49423e306, 40.0, 0.5, 3.5, nullptr);
    EXPECT_GT(far, 1e-78);
    EXPECT_LT(far, 1e-76);
    EXPECT_EQ(dist::noncentralf_isf(1e-300, 40.0, 0.5, 3.5, nullptr), kInf);
    // The users' cases: upper tails far below what 1 - cdf can show.
    EXPECT_NEAR(dist::noncentralchi2_sf(200.0, 3.0, 10.0, nullptr) / 1.074881143731290e-27, 1.0, 1e-13);
    EXPECT_NEAR(dist::noncentralf_sf(1e4, 3.0, 10.0, 4.0, nullptr) / 2.874811113535026e-16, 1.0, 1e-13);
}

// lambda = 0 is the central distribution and d2 = Inf the chi-square
// limit: both agree with the neighbouring evaluations.
TEST(NoncentralFunctions, Limits) {
    for (double x : {0.01, 1.0, 7.0, 40.0}) {
        // chi2(k, 0) = Gamma(k/2, 2): P(x) for k = 2 is 1 - e^(-x/2).
        EXPECT_NEAR(dist::noncentralchi2_cdf(x, 2.0, 0.0, nullptr) / -std::expm1(-x / 2), 1.0, 1e-15);
        EXPECT_NEAR(dist::noncentralchi2_sf(x, 2.0, 0.0, nullptr) / std::exp(-x / 2), 1.0, 1e-15);
        EXPECT_NEAR(dist::noncentralchi2_pdf(x, 2.0, 0.0, nullptr) / (0.5 * std::exp(-x / 2)), 1.0, 1e-15);
        // A tiny noncentrality is close to the central value.
        EXPECT_NEAR(dist::noncentralchi2_cdf(x, 3.0, 1e-300, nullptr), dist::noncentralchi2_cdf(x, 3.0, 0.0, nullptr), 1e-16);
        // F(d1, Inf, lambda) = chi2(d1, lambda)/d1, and a huge d2 is close to it.
        const double lim = dist::noncentralf_cdf(x / 5, 5.0, kInf, 3.0, nullptr);
        EXPECT_EQ(lim, dist::noncentralchi2_cdf(x, 5.0, 3.0, nullptr));
        EXPECT_NEAR(dist::noncentralf_cdf(x / 5, 5.0, 1e12, 3.0, nullptr), lim, 1e-10);
        EXPECT_NEAR(dist::noncentralf_pdf(x / 5, 5.0, kInf, 3.0, nullptr), 5.0 * dist::noncentralchi2_pdf(x, 5.0, 3.0, nullptr), 1e-15);
    }
}

// Quantiles invert the tails across the whole range of probabilities; at
// the smallest denormal the tail can only come back within a few units.
TEST(NoncentralFunctions, QuantilesInvertTheTails) {
    const double probs[] = {5e-324, 1e-300, 1e-100, 1e-20, 1e-6, 0.01, 0.3, 0.5, 0.7, 0.99, 1 - 1e-10, 1 - 1e-16};
    struct Params {
        double k, lambda;
    } const chi2_cases[] = {{0.5, 0.01}, {3, 10}, {10, 200}, {100, 1e3}, {1e4, 1e4}};
    for (const auto &c : chi2_cases) {
        for (double p : probs) {
            const double x = dist::noncentralchi2_ppf(p, c.k, c.lambda, nullptr);
            const double xi = dist::noncentralchi2_isf(p, c.k, c.lambda, nullptr);
            if (p < 1e-300) {
                EXPECT_TRUE(xi > 0 && xi < kInf) << c.k << " " << c.lambda;
                EXPECT_LE(dist::noncentralchi2_sf(xi, c.k, c.lambda, nullptr), 8 * p) << c.k << " " << c.lambda;
                continue;
            }
            ASSERT_TRUE(x >= 0 && x < kInf) << c.k << " " << c.lambda << " p " << p;
            if (x > 1e-300) {
                const double back = p <= 0.5 ? dist::noncentralchi2_cdf(x, c.k, c.lambda, nullptr) : 1 - dist::noncentralchi2_sf(x, c.k, c.lambda, nullptr);
                EXPECT_NEAR(back / p, 1.0, 1e-9) << c.k << " " << c.lambda << " p " << p;
            }
            ASSERT_TRUE(xi >= 0 && xi < kInf) << c.k << " " << c.lambda << " q " << p;
            if (xi > 1e-300 && p <= 0.5) {
                EXPECT_NEAR(dist::noncentralchi2_sf(xi, c.k, c.lambda, nullptr) / p, 1.0, 1e-9) << c.k << " " << c.lambda << " q " << p;
            }
        }
    }
    struct FParams {
        double d1, d2, lambda;
    } const f_cases[] = {{1, 1, 1}, {3, 2, 80}, {10, 30, 1e3}, {5, kInf, 4}};
    for (const auto &c : f_cases) {
        for (double p : probs) {
            if (p < 1e-300) continue;
            const double x = dist::noncentralf_ppf(p, c.d1, c.d2, c.lambda, nullptr);
            ASSERT_TRUE(x >= 0 && x < kInf) << c.d1 << " " << c.d2 << " p " << p;
            if (x > 1e-300 && p <= 0.5) {
                EXPECT_NEAR(dist::noncentralf_cdf(x, c.d1, c.d2, c.lambda, nullptr) / p, 1.0, 1e-9) << c.d1 << " " << c.d2 << " p " << p;
            }
            const double xi = dist::noncentralf_isf(p, c.d1, c.d2, c.lambda, nullptr);
            if (xi == kInf) {
                // Beyond the largest double: the tail there is still above q.
                EXPECT_GT(dist::noncentralf_sf(std::numeric_limits<double>::max(), c.d1, c.d2, c.lambda, nullptr), p);
                continue;
            }
            ASSERT_TRUE(xi >= 0) << c.d1 << " " << c.d2 << " q " << p;
            if (xi > 1e-300 && p <= 0.5) {
                EXPECT_NEAR(dist::noncentralf_sf(xi, c.d1, c.d2, c.lambda, nullptr) / p, 1.0, 1e-9) << c.d1 << " " << c.d2 << " q " << p;
            }
        }
    }
}

// NaN, domains, ends of the support and of the probability range.
TEST(NoncentralFunctions, EdgeRules) {
    using dist::noncentralchi2_cdf;
    using dist::noncentralf_cdf;
    struct Case {
        const char *what;
        double got, want;
    } const cases[] = {
        {"NaN point", noncentralchi2_cdf(kNaN, 3, 1, nullptr), kNaN},
        {"NaN lambda", dist::noncentralchi2_sf(1, 3, kNaN, nullptr), kNaN},
        {"k = 0", noncentralchi2_cdf(1, 0, 1, nullptr), kNaN},
        {"k = Inf", noncentralchi2_cdf(1, kInf, 1, nullptr), kNaN},
        {"lambda < 0", noncentralchi2_cdf(1, 3, -1, nullptr), kNaN},
        {"lambda = Inf", dist::noncentralchi2_pdf(1, 3, kInf, nullptr), kNaN},
        {"lambda too large", noncentralchi2_cdf(1, 3, 2 * dist::kMaxNoncentralSum, nullptr), kNaN},
        {"d1 = Inf", noncentralf_cdf(1, kInf, 3, 1, nullptr), kNaN},
        {"d2 = 0", noncentralf_cdf(1, 3, 0, 1, nullptr), kNaN},
        {"x < 0 cdf", noncentralchi2_cdf(-1, 3, 1, nullptr), 0.0},
        {"x < 0 sf", dist::noncentralf_sf(-1, 3, 4, 1, nullptr), 1.0},
        {"x < 0 pdf", dist::noncentralf_pdf(-1, 3, 4, 1, nullptr), 0.0},
        {"x = Inf cdf", noncentralf_cdf(kInf, 3, 4, 1, nullptr), 1.0},
        {"x = Inf sf", dist::noncentralchi2_sf(kInf, 3, 1, nullptr), 0.0},
        {"x = Inf pdf", dist::noncentralchi2_pdf(kInf, 3, 1, nullptr), 0.0},
        {"pdf at 0, k < 2", dist::noncentralchi2_pdf(0, 1, 1, nullptr), kInf},
        {"pdf at 0, k = 2", dist::noncentralchi2_pdf(0, 2, 1, nullptr), 0.5 * std::exp(-0.5)},
        {"pdf at 0, k > 2", dist::noncentralchi2_pdf(0, 3, 1, nullptr), 0.0},
        {"F pdf at 0, d1 = 2", dist::noncentralf_pdf(0, 2, 5, 1, nullptr), std::exp(-0.5)},
        {"ppf(0)", dist::noncentralchi2_ppf(0, 3, 1, nullptr), 0.0},
        {"ppf(1)", dist::noncentralf_ppf(1, 3, 4, 1, nullptr), kInf},
        {"isf(0)", dist::noncentralchi2_isf(0, 3, 1, nullptr), kInf},
        {"isf(1)", dist::noncentralf_isf(1, 3, 4, 1, nullptr), 0.0},
        {"p < 0", dist::noncentralchi2_ppf(-0.1, 3, 1, nullptr), kNaN},
        {"q > 1", dist::noncentralf_isf(1.5, 3, 4, 1, nullptr), kNaN},
        {"NaN p", dist::noncentralf_ppf(kNaN, 3, 4, 1, nullptr), kNaN},
        {"ppf bad k", dist::noncentralchi2_ppf(0.5, -3, 1, nullptr), kNaN},
    };
    for (const Case &c : cases) {
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.what << ": " << c.got;
        } else {
            EXPECT_EQ(c.got, c.want) << c.what;
        }
    }
}

// Large noncentralities: the sum stays accurate and its work grows like
// the square root of lambda.
TEST(NoncentralFunctions, LargeNoncentrality) {
    for (double lambda : {1e6, 1e8, 1e10}) {
        const double sd = std::sqrt(4 * lambda + 6);
        const double x = lambda + 3 + sd;
        const double lo = dist::noncentralchi2_cdf(x, 3, lambda, nullptr), up = dist::noncentralchi2_sf(x, 3, lambda, nullptr);
        EXPECT_NEAR(lo + up, 1.0, 1e-14) << lambda;
        EXPECT_NEAR(lo, 0.841, 0.01) << lambda; // about Phi(1)
    }
}

} // namespace
