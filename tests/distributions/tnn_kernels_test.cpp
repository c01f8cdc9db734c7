// The normal, Student t and negative binomial kernels against the mpmath tables
// (tests/data/dist/), their conventions at the ends of the domains, and
// the exactness of the discrete quantiles.
#include "dist_table.hpp"
#include "negbinomial_functions.hpp"
#include "normal_functions.hpp"
#include "parameter_memo.hpp"
#include "studentt_functions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <limits>
#include <string>

namespace {

using Args = std::vector<double>;
using Kernel = std::function<double(const Args &, dist::ParameterMemos *)>;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Bound {
    const char *table;    // tests/data/dist/<table>.txt
    const char *function; // plug-in name
    Kernel kernel;
    double max_error;     // largest relative error allowed
    double median_error;  // median relative error allowed
    Kernel inverse;       // for a quantile: its distribution function (p side), else null
};

// GoogleTest finds this overload by argument-dependent lookup and prints only the plug-in name
// when it reports a failing parameter.
void PrintTo(const Bound &b, std::ostream *os) { *os << b.function; }

// Adapts a two-argument kernel to the shared Kernel signature by reading a[0] and a[1]; the row
// must carry at least two arguments, since nothing checks the size.
Kernel t_kernel(double (*f)(double, double, dist::ParameterMemos *)) {
    return [f](const Args &a, dist::ParameterMemos *m) { return f(a[0], a[1], m); };
}
// The three-argument form of t_kernel; it wraps the normal kernels as well as the negative
// binomial ones, since both take three doubles and a memo pointer.
Kernel nb_kernel(double (*f)(double, double, double, dist::ParameterMemos *)) {
    return [f](const Args &a, dist::ParameterMemos *m) { return f(a[0], a[1], a[2], m); };
}

// A quantile is right when x is close to the reference, or, where the
// distribution function is so steep or flat that x is ill-conditioned, when
// the probability at the computed x is close to the one asked for.
double quantile_error(const Bound &b, const disttable::Row &row, double got) {
    const double e = disttable::relative_error(got, row.expected);
    // A subnormal probability cannot tell neighbouring quantiles apart.
    if (!b.inverse || e <= b.max_error || row.args[0] < std::numeric_limits<double>::min()) return e;
    // Evaluates the distribution function at the computed quantile with the other arguments
    // unchanged, then keeps whichever error is smaller, so a quantile passes if either x or the
    // probability it maps back to is close enough.
    Args at = row.args;
    at[0] = got;
    const double back = b.inverse(at, nullptr);
    return std::fmin(e, disttable::relative_error(back, row.args[0]));
}

// A whole-number quantile is exact when it is the reference count. It may
// differ only where the probability lies within the accuracy of the tails
// (kTailAccuracy relative, or a subnormal) of the tail at every count
// between the two answers: there the decision rests on the last digits of
// the tail.
constexpr double kTailAccuracy = 1e-13;

// Returns only 0 or infinity, so whole-number quantiles are judged pass or fail, never by degree.
double count_error(const Bound &b, const disttable::Row &row, double got) {
    if (got == row.expected) return 0.0;
    // Without an inverse, or when either answer is infinite, there is no finite run of counts to
    // walk, so any difference fails.
    if (!b.inverse || !std::isfinite(got) || !std::isfinite(row.expected)) return kInf;
    const double target = row.args[0];
    Args at = row.args;
    // Walks every count from the smaller answer up to, but not including, the larger one; for got
    // 5 and expected 7 it checks the tails at 5 and 6. Each must match the target within the
    // slack.
    for (double k = std::fmin(got, row.expected); k < std::fmax(got, row.expected); k += 1.0) {
        at[0] = k;
        const double tail = b.inverse(at, nullptr);
        // For target 0.3 the slack is 3e-14. For a subnormal target, 1e-13 times the target would
        // fall below the smallest normal double, so the slack is raised to that value instead.
        const double slack = std::fmax(kTailAccuracy * target, std::numeric_limits<double>::min());
        // The comparison is written negated so that a NaN tail also returns infinity.
        if (!(std::fabs(tail - target) <= slack)) return kInf;
    }
    return 0.0;
}

class Tables : public ::testing::TestWithParam<Bound> {};

// Each row is evaluated once without memos and once with a set of memos that persists across rows,
// so a memo left by one row must not change the result for any later row.
TEST_P(Tables, WithinBoundsAndTheSameWithMemories) {
    const Bound &b = GetParam();
    const auto rows = disttable::rows_of(disttable::read(std::string(TEST_DATA_DIR) + "/dist/" + b.table + ".txt"),
                                         b.function);
    // Requires more than 20 rows, so a table that yields few or no rows for this function fails
    // instead of passing with nothing checked.
    ASSERT_GT(rows.size(), 20u) << b.function;
    std::vector<std::pair<double, int>> errors;
    dist::ParameterMemos memos{};
    for (const auto &row : rows) {
        const double plain = b.kernel(row.args, nullptr);
        const double remembered = b.kernel(row.args, &memos);
        // Compares bytes rather than values, so a difference between +0 and -0, or between NaN
        // payloads, also fails.
        ASSERT_EQ(std::memcmp(&plain, &remembered, sizeof plain), 0) << b.function << " line " << row.line;
        // A zero max_error marks the whole-count quantiles; they take the exact count_error, and
        // every other kernel takes quantile_error.
        const double e = b.max_error == 0.0 ? count_error(b, row, plain) : quantile_error(b, row, plain);
        EXPECT_LE(e, b.max_error) << b.function << " line " << row.line << ": got " << plain << ", expected "
                                  << row.expected;
        errors.emplace_back(e, row.line);
    }
    const auto s = disttable::summarise(errors);
    EXPECT_LE(s.median, b.median_error) << b.function;
    std::printf("%-18s %4zu rows: max %.2e (line %d), median %.2e\n", b.function, s.count, s.max, s.worst_line,
                s.median);
}

// The cdf and sf kernels are named so that the quantile rows below can reuse them as their
// inverse.
const Kernel kNCdf = nb_kernel(dist::normal_cdf), kNSf = nb_kernel(dist::normal_sf);
const Kernel kTCdf = t_kernel(dist::studentt_cdf), kTSf = t_kernel(dist::studentt_sf);
const Kernel kNbCdf = nb_kernel(dist::negbinomial_cdf), kNbSf = nb_kernel(dist::negbinomial_sf);

// The generator names each instance after its function, so each test reads, for example,
// Kernels/Tables.WithinBoundsAndTheSameWithMemories/normal_ppf.
INSTANTIATE_TEST_SUITE_P(
    Kernels, Tables,
    ::testing::Values(Bound{"normal", "normal_cdf", kNCdf, 1e-13, 1e-16, nullptr},
                      Bound{"normal", "normal_sf", kNSf, 1e-13, 1e-16, nullptr},
                      Bound{"normal", "normal_pdf", nb_kernel(dist::normal_pdf), 1e-15, 2e-16, nullptr},
                      Bound{"normal", "normal_ppf", nb_kernel(dist::normal_ppf), 1e-15, 2e-16, kNCdf},
                      Bound{"normal", "normal_isf", nb_kernel(dist::normal_isf), 1e-15, 2e-16, kNSf},
                      Bound{"studentt", "studentt_cdf", kTCdf, 1e-13, 1e-16, nullptr},
                      Bound{"studentt", "studentt_sf", kTSf, 1e-13, 1e-16, nullptr},
                      Bound{"studentt", "studentt_pdf", t_kernel(dist::studentt_pdf), 1e-13, 4e-16, nullptr},
                      Bound{"studentt", "studentt_ppf", t_kernel(dist::studentt_ppf), 1e-13, 4e-16, kTCdf},
                      Bound{"studentt", "studentt_isf", t_kernel(dist::studentt_isf), 1e-13, 4e-16, kTSf},
                      Bound{"negbinomial", "negbinomial_cdf", kNbCdf, 1e-13, 1e-16, nullptr},
                      Bound{"negbinomial", "negbinomial_sf", kNbSf, 1e-13, 4e-16, nullptr},
                      Bound{"negbinomial", "negbinomial_pdf", nb_kernel(dist::negbinomial_pdf), 3e-13, 4e-16,
                            nullptr},
                      // Whole counts: exact (count_error).
                      Bound{"negbinomial", "negbinomial_ppf", nb_kernel(dist::negbinomial_ppf), 0.0, 0.0, kNbCdf},
                      Bound{"negbinomial", "negbinomial_isf", nb_kernel(dist::negbinomial_isf), 0.0, 0.0, kNbSf}),
    [](const ::testing::TestParamInfo<Bound> &param) { return std::string(param.param.function); });

// Ends of the domains and the NaN rules: {kernel, args, expected}.
struct EndCase {
    const char *what;
    Kernel kernel;
    Args args;
    double expected;
};

TEST(Ends, DomainsNaNAndLimits) {
    const Kernel tppf = t_kernel(dist::studentt_ppf), tisf = t_kernel(dist::studentt_isf),
                 tpdf = t_kernel(dist::studentt_pdf);
    const Kernel nbppf = nb_kernel(dist::negbinomial_ppf), nbisf = nb_kernel(dist::negbinomial_isf),
                 nbpdf = nb_kernel(dist::negbinomial_pdf);
    // The negative binomial cases show the convention pmf(0) = p^r, with r = 2 and p = 0.5 giving
    // 0.25. A fractional x counts as its floor in the cdf: cdf(0.75) with r = 1 is pmf(0) = 0.5.
    // The pmf itself is 0 at any fraction.
    const EndCase cases[] = {
        {"t cdf NaN x", kTCdf, {kNaN, 3.0}, kNaN},
        {"t cdf df 0", kTCdf, {1.0, 0.0}, kNaN},
        {"t cdf df < 0", kTCdf, {1.0, -2.0}, kNaN},
        {"t sf df NaN", kTSf, {1.0, kNaN}, kNaN},
        {"t cdf +Inf", kTCdf, {kInf, 3.0}, 1.0},
        {"t cdf -Inf", kTCdf, {-kInf, 0.5}, 0.0},
        {"t sf -Inf", kTSf, {-kInf, 1e-6}, 1.0},
        {"t sf +Inf, df Inf", kTSf, {kInf, kInf}, 0.0},
        {"t pdf Inf", tpdf, {kInf, 2.0}, 0.0},
        {"t pdf Inf, df Inf", tpdf, {-kInf, kInf}, 0.0},
        {"t ppf 0", tppf, {0.0, 4.0}, -kInf},
        {"t ppf 1", tppf, {1.0, 4.0}, kInf},
        {"t isf 0", tisf, {0.0, 4.0}, kInf},
        {"t isf 1", tisf, {1.0, kInf}, -kInf},
        {"t ppf 1/2", tppf, {0.5, 4.0}, 0.0},
        {"t ppf p < 0", tppf, {-0.1, 4.0}, kNaN},
        {"t isf q > 1", tisf, {1.5, 4.0}, kNaN},
        {"t ppf NaN", tppf, {kNaN, 4.0}, kNaN},
        {"nb cdf below 0", kNbCdf, {-0.5, 2.0, 0.5}, 0.0},
        {"nb cdf +Inf", kNbCdf, {kInf, 2.0, 0.5}, 1.0},
        {"nb sf below 0", kNbSf, {-3.0, 2.0, 0.5}, 1.0},
        {"nb cdf fraction", kNbCdf, {0.75, 1.0, 0.5}, 0.5},
        {"nb pdf fraction", nbpdf, {1.5, 2.0, 0.5}, 0.0},
        {"nb pdf negative", nbpdf, {-1.0, 2.0, 0.5}, 0.0},
        {"nb pdf at 0", nbpdf, {0.0, 2.0, 0.5}, 0.25},
        {"nb p = 1 cdf", kNbCdf, {0.0, 3.0, 1.0}, 1.0},
        {"nb p = 1 pdf 0", nbpdf, {0.0, 3.0, 1.0}, 1.0},
        {"nb p = 1 pdf 2", nbpdf, {2.0, 3.0, 1.0}, 0.0},
        {"nb p = 1 ppf", nbppf, {0.999, 3.0, 1.0}, 0.0},
        {"nb p = 1 isf 0", nbisf, {0.0, 3.0, 1.0}, 0.0},
        {"nb p = 0", kNbCdf, {1.0, 3.0, 0.0}, kNaN},
        {"nb p > 1", nbpdf, {1.0, 3.0, 1.5}, kNaN},
        {"nb r = 0", kNbSf, {1.0, 0.0, 0.5}, kNaN},
        {"nb r = Inf", nbppf, {0.5, kInf, 0.5}, kNaN},
        {"nb r NaN", nbisf, {0.5, kNaN, 0.5}, kNaN},
        {"nb ppf 0", nbppf, {0.0, 3.0, 0.5}, 0.0},
        {"nb ppf 1", nbppf, {1.0, 3.0, 0.5}, kInf},
        {"nb isf 0", nbisf, {0.0, 3.0, 0.5}, kInf},
        {"nb isf 1", nbisf, {1.0, 3.0, 0.5}, 0.0},
        {"nb ppf p > 1", nbppf, {1.0 + 1e-15, 3.0, 0.5}, kNaN},
        {"nb isf NaN", nbisf, {kNaN, 3.0, 0.5}, kNaN},
    };
    for (const EndCase &c : cases) {
        const double got = c.kernel(c.args, nullptr);
        // NaN never compares equal, so expected NaN is checked with isnan. EXPECT_EQ treats -0 and
        // +0 as equal, so zero results may carry either sign.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.what << ": " << got;
        else
            EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(StudentT, QuantilesAreSymmetricAndInvertTheTails) {
    for (double df : {1e-3, 0.7, 1.0, 2.0, 3.3, 25.0, 4e6, kInf}) {
        for (double p : {1e-250, 1e-20, 0.01, 0.2, 0.3, 0.49, 0.5, 0.51, 0.8, 0.999}) {
            const double x = dist::studentt_ppf(p, df, nullptr);
            const double y = dist::studentt_isf(p, df, nullptr);
            // Requires exact antisymmetry, ppf(p) = -isf(p), for every degree of freedom,
            // including df = Inf and the extreme p = 1e-250.
            EXPECT_EQ(x, 0.0 - y) << df << " " << p;
            // The inversion check runs only on finite quantiles below 1e150 in magnitude.
            if (std::isfinite(x) && std::fabs(x) < 1e150) {
                // Checks whichever tail is at most 0.5, so the relative tolerance applies to the
                // smaller probability. For p = 0.8 the ppf lies above 0, and its sf must come back
                // as 0.2.
                const double back = p < 0.5 ? dist::studentt_cdf(x, df, nullptr) : dist::studentt_sf(x, df, nullptr);
                const double want = p < 0.5 ? p : 1.0 - p;
                EXPECT_NEAR(back, want, 1e-12 * want) << df << " " << p;
            }
        }
    }
}

// ppf and isf against the kernels' own tails: the count found has enough
// probability, the one below it not.
TEST(NegativeBinomial, QuantilesAreTheFirstCountsOnTheRightSide) {
    // The pairs span tiny and huge r with p from 0.05 to 0.8, each run against probabilities from
    // 1e-200 to 0.999999.
    const double params[][2] = {{0.3, 0.2}, {1.0, 0.5}, {7.5, 0.05}, {40.0, 0.8}, {2500.0, 0.3}, {1e-4, 0.4}};
    for (const auto &rp : params) {
        const double r = rp[0], p = rp[1];
        for (double prob : {1e-200, 1e-9, 0.003, 0.2, 0.5, 0.77, 0.999999}) {
            const double k = dist::negbinomial_ppf(prob, r, p, nullptr);
            ASSERT_EQ(k, std::floor(k));
            // Together with the check below, this defines ppf as the smallest count k with cdf(k)
            // >= prob. At k = 0 there is no count below, so only the first check applies.
            EXPECT_GE(dist::negbinomial_cdf(k, r, p, nullptr), prob) << r << " " << p << " " << prob;
            if (k > 0) {
                EXPECT_LT(dist::negbinomial_cdf(k - 1, r, p, nullptr), prob) << r << " " << p << " " << prob;
            }
            const double j = dist::negbinomial_isf(prob, r, p, nullptr);
            ASSERT_EQ(j, std::floor(j));
            // isf mirrors ppf: j is the smallest count with sf(j) <= prob, so sf(j - 1) must still
            // exceed prob.
            EXPECT_LE(dist::negbinomial_sf(j, r, p, nullptr), prob) << r << " " << p << " " << prob;
            if (j > 0) {
                EXPECT_GT(dist::negbinomial_sf(j - 1, r, p, nullptr), prob) << r << " " << p << " " << prob;
            }
        }
    }
}

} // namespace
