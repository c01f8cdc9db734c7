// The beta and F distribution kernels against the mpmath tables of
// tests/data/dist/ (tools/refdata/gen_dist_beta.py), their conventions at
// the edges of the domains, and their agreement with and without the
// memories of parameter functions.
#include "beta_functions.hpp"
#include "dist_table.hpp"
#include "parameter_memo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Kernel = double (*)(double, double, double, dist::ParameterMemos *);

const std::map<std::string, Kernel> &kernels() {
    static const std::map<std::string, Kernel> k = {
        {"beta_cdf", dist::beta_cdf},       {"beta_sf", dist::beta_sf},         {"beta_pdf", dist::beta_pdf},
        {"beta_ppf", dist::beta_ppf},       {"beta_isf", dist::beta_isf},       {"fisherf_cdf", dist::fisherf_cdf},
        {"fisherf_sf", dist::fisherf_sf},   {"fisherf_pdf", dist::fisherf_pdf}, {"fisherf_ppf", dist::fisherf_ppf},
        {"fisherf_isf", dist::fisherf_isf},
    };
    return k;
}

bool is_quantile(const std::string &fn) {
    return fn.size() > 4 && (fn.compare(fn.size() - 4, 4, "_ppf") == 0 || fn.compare(fn.size() - 4, 4, "_isf") == 0);
}

// The tail a quantile row targets, at the point x: the cdf for ppf, the sf
// for isf, whichever is the smaller of the two being compared with the
// smaller of p and 1 - p.
double round_trip_error(const std::string &fn, double prob, double x, double a, double b) {
    const std::string family = fn.substr(0, fn.size() - 4);
    const bool ppf = fn.compare(fn.size() - 3, 3, "ppf") == 0;
    const double lower = kernels().at(family + "_cdf")(x, a, b, nullptr);
    const double upper = kernels().at(family + "_sf")(x, a, b, nullptr);
    const double p = ppf ? prob : 1.0 - prob, q = ppf ? 1.0 - prob : prob;
    return p <= q ? dist_table::relative_error(lower, p) : dist_table::relative_error(upper, q);
}

struct Bound {
    double max, median;
};

// Error bounds per function: the tails as in their own tail (for F at
// d1 = d2 = 1e8 the rounding of the beta argument formed from f shows,
// where the distribution function is steep), densities with the rounding
// of their exponent at tails near 1e-300, quantiles in x or, where x is
// ill-conditioned (a flat or steep distribution function), in the tail at
// the returned x.
const std::map<std::string, Bound> kBounds = {
    {"beta_cdf", {3e-13, 1e-15}},    {"beta_sf", {3e-13, 1e-15}},    {"beta_pdf", {1e-12, 2e-15}},
    {"beta_ppf", {2e-13, 1e-15}},    {"beta_isf", {2e-13, 1e-15}},   {"fisherf_cdf", {1e-11, 1e-15}},
    {"fisherf_sf", {1e-11, 1e-15}},  {"fisherf_pdf", {1e-13, 2e-15}}, {"fisherf_ppf", {2e-13, 1e-15}},
    {"fisherf_isf", {1e-12, 1e-15}},
};

void check_table(const std::string &file) {
    const std::vector<dist_table::Row> rows = dist_table::read(std::string(TEST_DATA_DIR) + "/dist/" + file);
    std::map<std::string, std::vector<double>> errors;
    auto memos = std::make_unique<dist::ParameterMemos>();
    std::memset(memos.get(), 0, sizeof(dist::ParameterMemos));
    for (const dist_table::Row &r : rows) {
        ASSERT_EQ(r.args.size(), 3u) << file << ":" << r.line;
        const Kernel k = kernels().at(r.function);
        const double got = k(r.args[0], r.args[1], r.args[2], nullptr);
        const double with_memos = k(r.args[0], r.args[1], r.args[2], memos.get());
        EXPECT_EQ(std::memcmp(&got, &with_memos, sizeof got), 0) << file << ":" << r.line << " memories change the result";
        double err = dist_table::relative_error(got, r.expected);
        const Bound bound = kBounds.at(r.function);
        if (is_quantile(r.function) && err > bound.max) {
            err = std::min(err, round_trip_error(r.function, r.args[0], got, r.args[1], r.args[2]));
        }
        EXPECT_LE(err, bound.max) << file << ":" << r.line << " " << r.function << "(" << r.args[0] << ", "
                                  << r.args[1] << ", " << r.args[2] << ") = " << got << ", expected " << r.expected;
        errors[r.function].push_back(err);
    }
    for (auto &[fn, e] : errors) {
        std::sort(e.begin(), e.end());
        const double median = e[e.size() / 2];
        std::printf("%-12s %4zu rows  max %.3g  median %.3g\n", fn.c_str(), e.size(), e.back(), median);
        EXPECT_LE(median, kBounds.at(fn).median) << fn;
    }
}

TEST(BetaFunctions, AgainstMpmathTable) { check_table("beta.txt"); }

TEST(FisherFFunctions, AgainstMpmathTable) { check_table("fisherf.txt"); }

struct EdgeCase {
    const char *function;
    double x, a, b, expected;
};

// NaN in, domains, probabilities outside [0, 1], ends of the support and
// the limits of the densities at the ends.
const EdgeCase kEdges[] = {
    {"beta_cdf", kNaN, 2, 3, kNaN},
    {"beta_cdf", 0.5, kNaN, 3, kNaN},
    {"beta_sf", 0.5, 2, kNaN, kNaN},
    {"beta_cdf", 0.5, 0, 3, kNaN},
    {"beta_cdf", 0.5, -1, 3, kNaN},
    {"beta_pdf", 0.5, kInf, 3, kNaN},
    {"beta_ppf", 0.5, 2, 0, kNaN},
    {"beta_cdf", -kInf, 2, 3, 0},
    {"beta_cdf", 1.5, 2, 3, 1},
    {"beta_sf", -0.5, 2, 3, 1},
    {"beta_sf", kInf, 2, 3, 0},
    {"beta_pdf", -0.1, 2, 3, 0},
    {"beta_pdf", 1.1, 2, 3, 0},
    {"beta_pdf", 0, 0.5, 3, kInf},
    {"beta_pdf", 0, 1, 3, 3},
    {"beta_pdf", 0, 2, 3, 0},
    {"beta_pdf", 1, 2, 0.5, kInf},
    {"beta_pdf", 1, 2, 1, 2},
    {"beta_pdf", 1, 2, 3, 0},
    {"beta_ppf", -0.1, 2, 3, kNaN},
    {"beta_ppf", 1.1, 2, 3, kNaN},
    {"beta_isf", kNaN, 2, 3, kNaN},
    {"beta_ppf", 0, 2, 3, 0},
    {"beta_ppf", 1, 2, 3, 1},
    {"beta_isf", 1, 2, 3, 0},
    {"beta_isf", 0, 2, 3, 1},
    {"beta_ppf", 0.25, 1, 1, 0.25},
    {"beta_isf", 0.25, 1, 1, 0.75},
    {"fisherf_cdf", kNaN, 2, 3, kNaN},
    {"fisherf_cdf", 1, 0, 3, kNaN},
    {"fisherf_cdf", 1, 2, -3, kNaN},
    {"fisherf_pdf", 1, kNaN, 3, kNaN},
    {"fisherf_cdf", -1, 2, 3, 0},
    {"fisherf_cdf", kInf, 2, 3, 1},
    {"fisherf_sf", 0, 2, 3, 1},
    {"fisherf_sf", kInf, 2, 3, 0},
    {"fisherf_pdf", -1, 2, 3, 0},
    {"fisherf_pdf", kInf, 2, 3, 0},
    {"fisherf_pdf", 0, 1, 3, kInf},
    {"fisherf_pdf", 0, 2, 3, 1},
    {"fisherf_pdf", 0, 2, kInf, 1},
    {"fisherf_pdf", 0, 3, 3, 0},
    {"fisherf_ppf", 0, 2, 3, 0},
    {"fisherf_ppf", 1, 2, 3, kInf},
    {"fisherf_isf", 0, 2, 3, kInf},
    {"fisherf_isf", 1, 2, 3, 0},
    {"fisherf_ppf", 2, 2, 3, kNaN},
    // Both degrees of freedom infinite: all mass at 1.
    {"fisherf_cdf", 0.999, kInf, kInf, 0},
    {"fisherf_cdf", 1, kInf, kInf, 1},
    {"fisherf_sf", 1, kInf, kInf, 0},
    {"fisherf_pdf", 0.5, kInf, kInf, 0},
    {"fisherf_pdf", 1, kInf, kInf, kInf},
    {"fisherf_ppf", 0.3, kInf, kInf, 1},
    {"fisherf_isf", 1e-300, kInf, kInf, 1},
    // F(2, d2) has the closed form P(F > f) = (1 + 2f/d2)^(-d2/2).
    {"fisherf_sf", 6, 2, 4, 0.0625},
    {"fisherf_isf", 0.0625, 2, 4, 6},
    // Power laws in a far tail: Beta(2, 1) has P(X <= x) = x^2, and
    // F(2, 4) has the upper tail above, here at f = 2e100.
    {"beta_ppf", 1e-200, 2, 1, 1e-100},
    {"fisherf_isf", 1e-200, 2, 4, 2e100},
};

TEST(BetaFisherFEdges, Conventions) {
    for (const EdgeCase &c : kEdges) {
        const double got = kernels().at(c.function)(c.x, c.a, c.b, nullptr);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << c.function << "(" << c.x << ", " << c.a << ", " << c.b << ") = " << got;
        } else {
            EXPECT_LE(dist_table::relative_error(got, c.expected), 2e-15)
                << got << " from " << c.function << "(" << c.x << ", " << c.a << ", " << c.b << ")";
        }
    }
}

} // namespace
