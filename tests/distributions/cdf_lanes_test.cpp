// The column evaluations of the CDFs (points gathered by method, series in
// vector lanes) give, bit for bit, the one-point functions' results for
// every lane width: over the reference tables' points and over generated
// points that cross every method region, its boundaries and the special
// values (NaN, signed zeros, infinities, points outside the support).
#include "beta_family.hpp"
#include "beta_family_columns.hpp"
#include "incbeta_ratio.hpp"
#include "lanes.hpp"
#include "log_gamma.hpp"
#include "parameter_memo.hpp"
#include "lane_test.hpp"
#include "tails.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Points in (0, 1) with the method boundaries of the ratio (0.1, 0.3, 0.5
// and the ulps around them, 0.7/b, 1/b and 0.7^(1/a)/b for the parameters
// used), tiny
// and near-1 values, uniform and log-uniform ones, and the end points.
std::vector<double> unit_points(std::mt19937_64 &rng, const std::vector<double> &params) {
    std::vector<double> x{0.0, -0.0, 1.0, 1e-300, 4.9e-324, 1e-17, 1 - 1e-16, 0.999999, 1.5, -0.5, kNaN, kInf, -kInf};
    for (double edge : {0.1, 0.3, 0.5, 0.7}) {
        x.push_back(edge);
        x.push_back(std::nextafter(edge, 0.0));
        x.push_back(std::nextafter(edge, 1.0));
    }
    for (double p : params)
        for (double c : {0.7, 1.0})
            if (p > 0 && c / p < 1) {
                x.push_back(c / p);
                x.push_back(std::nextafter(c / p, 0.0));
                x.push_back(std::nextafter(c / p, 1.0));
            }
    // Where (x0 b0)^a0 = 0.7 decides between the power series and the
    // large-a expansion, x0 being x or y = 1 - x.
    if (params.size() == 2)
        for (int k = 0; k < 2; ++k) {
            const double a0 = params[k], b0 = params[1 - k];
            const double edge = std::pow(0.7, 1.0 / a0) / b0;
            if (!(edge > 0.0 && edge < 1.0)) continue;
            for (double e : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1.0)}) {
                x.push_back(e);
                x.push_back(1.0 - e);
            }
        }
    std::uniform_real_distribution<double> u(0.0, 1.0), e(-30.0, 0.0);
    for (int i = 0; i < 120; ++i) x.push_back(u(rng));
    for (int i = 0; i < 40; ++i) x.push_back(std::pow(10.0, e(rng)));
    for (int i = 0; i < 20; ++i) x.push_back(1.0 - std::pow(10.0, e(rng) / 2));
    std::shuffle(x.begin(), x.end(), rng);
    return x;
}

const std::vector<double> kShapes = {1e-20, 1e-3, 0.2, 0.5, 0.9, 1.0, 1.5, 2.0, 2.5,
                                     5.0,   15.0, 30.0, 39.5, 40.0, 150.0, 1e3, kInf};

// Each test runs at one lane width; widths the processor lacks are skipped.
class CdfLanes : public testutil::LaneTest {};

TEST_P(CdfLanes, IncbetaRatioColumnMatchesOnePointRatio) {
    const int w = lanes();
    std::mt19937_64 rng(20261212);
    std::map<std::pair<double, double>, std::vector<double>> cases;
    for (const auto &row : testutil::read_table("beta_incbeta.txt")) cases[{row[0], row[1]}].push_back(row[2]);
    for (double a : kShapes)
        for (double b : kShapes) cases[{a, b}];
    cases[{0.0, 2.0}];
    cases[{-1.0, 2.0}];
    cases[{kNaN, 2.0}];
    for (auto &c : cases) {
        const double a = c.first.first, b = c.first.second;
        std::vector<double> x = unit_points(rng, {a, b});
        x.insert(x.end(), c.second.begin(), c.second.end());
        std::vector<double> y(x.size());
        for (size_t i = 0; i < x.size(); ++i) y[i] = 1.0 - x[i];
        y[0] = 0.25; // x + y off 1: a rejected combination
        {
            std::vector<dist::IncbetaResult> got(x.size());
            dist::incbeta_ratio_column(a, b, x.data(), y.data(), x.size(), got.data(), w);
            for (size_t i = 0; i < x.size(); ++i) {
                const dist::IncbetaResult want = dist::incbeta_ratio(a, b, x[i], y[i]);
                ASSERT_TRUE(same_bits(got[i].w, want.w) && same_bits(got[i].w1, want.w1) &&
                            got[i].status == want.status && got[i].method == want.method)
                    << "width " << w << " a=" << a << " b=" << b << " x=" << x[i] << ": " << got[i].w << " vs "
                    << want.w;
            }
        }
    }
}

// Evaluates fill's column form at width w against one(point).
template <class Column, class One>
void expect_column_matches(int w, const std::vector<double> &points, Column column, One one, const char *what) {
    {
        std::vector<double> v = points;
        column(v.data(), v.size(), w);
        for (size_t i = 0; i < v.size(); ++i) {
            const double want = one(points[i]);
            ASSERT_TRUE(same_bits(v[i], want))
                << what << " width " << w << " at " << points[i] << ": " << v[i] << " vs " << want;
        }
    }
}

TEST_P(CdfLanes, BetaFamilyColumnsMatchOnePointFunctions) {
    const int width = lanes();
    std::mt19937_64 rng(7);
    // Points and parameters of the reference table, by kind: 0 beta, 2 F, 3 t.
    std::map<std::vector<double>, std::vector<double>> table[4];
    for (const auto &row : testutil::read_table("beta_central.txt")) {
        const int kind = static_cast<int>(row[0]);
        if (kind == 3) table[3][{row[2]}].push_back(row[1]);
        else table[kind][{row[2], row[3]}].push_back(row[1]);
    }
    for (double a : kShapes)
        for (double b : kShapes) table[0][{a, b}];
    for (double dfn : {0.5, 1.0, 3.0, 5.0, 10.0, 80.0, 1e4, kInf})
        for (double dfd : {0.5, 1.0, 4.0, 12.0, 79.0, 1e5, kInf}) table[2][{dfn, dfd}];
    for (double df : {1e-37, 0.1, 0.5, 1.0, 2.0, 5.0, 7.0, 7.5, 30.0, 79.0, 80.0, 1e5, 1e12, kInf, kNaN})
        table[3][{df}];

    std::uniform_real_distribution<double> u(-10.0, 10.0), e(-20.0, 20.0);
    const auto real_points = [&](std::vector<double> v) {
        for (double s : {0.0, -0.0, kNaN, kInf, -kInf, 1.0, -1.0, 1e-300, -1e-300, 1e300}) v.push_back(s);
        for (int i = 0; i < 150; ++i) v.push_back(u(rng));
        for (int i = 0; i < 60; ++i) v.push_back((i % 2 ? -1 : 1) * std::pow(10.0, e(rng)));
        std::shuffle(v.begin(), v.end(), rng);
        return v;
    };

    for (const auto &c : table[0]) {
        const double a = c.first[0], b = c.first[1];
        std::vector<double> x = unit_points(rng, {a, b});
        x.insert(x.end(), c.second.begin(), c.second.end());
        expect_column_matches(width,
            x, [&](double *v, size_t m, int w) { dist::beta_lower_column(v, m, a, b, w); },
            [&](double p) { return dist::lower_tail_or_nan(dist::beta_tails(p, 1.0 - p, a, b)); }, "beta");
    }
    for (const auto &c : table[2]) {
        const double dfn = c.first[0], dfd = c.first[1];
        std::vector<double> f = real_points(c.second);
        for (double q : {dfd / dfn, 0.7 * dfd / dfn}) f.push_back(q); // x near 0.5 and other edges
        expect_column_matches(width,
            f, [&](double *v, size_t m, int w) { dist::fisher_f_lower_column(v, m, dfn, dfd, w); },
            [&](double p) { return dist::lower_tail_or_nan(dist::fisher_f_tails(p, dfn, dfd)); }, "F");
    }
    for (const auto &c : table[3]) {
        const double df = c.first[0];
        expect_column_matches(width,
            real_points(c.second), [&](double *v, size_t m, int w) { dist::student_t_lower_column(v, m, df, w); },
            [&](double p) { return dist::lower_tail_or_nan(dist::student_t_tails(p, df)); }, "t");
    }
}

// The remembered log-gamma and log-beta values are those computed afresh:
// all argument sets through one call's memories, in an order that makes
// them share and evict each other's slots (twice over), against each one
// computed with no memories. +0 and -0 are told apart.
TEST(CdfMemos, RememberedParameterValuesEqualFreshOnes) {
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::pair<double, double>> args;
    for (int i = 0; i < 300; ++i) {
        const double a = i % 3 == 0 ? std::floor(40 * u(rng)) + 1 : 20 * u(rng) + 1e-3;
        const double b = i % 5 == 0 ? a : 50 * u(rng) + 8;
        args.push_back({a, b});
    }
    args.push_back({0.0, 9.0});
    args.push_back({-0.0, 9.0});
    const auto all = [](dist::ParameterMemos *memos, double a, double b) {
        const double a1 = std::fabs(a) < 1.25 ? a : 1.0; // log_gamma_one_plus's range
        return std::vector<double>{
            dist::log_beta_of(memos, a + 1e-3, b), dist::log_gamma_quotient_of(memos, a + 1e-3, b),
            dist::log_gamma_one_plus_of(memos, a1), dist::stirling_corr_diff_of(memos, a + 8, b)};
    };
    for (int pass = 0; pass < 2; ++pass) {
        std::shuffle(args.begin(), args.end(), rng);
        std::vector<std::vector<double>> again(args.size());
        {
            dist::ParameterMemos memos{};
            for (size_t i = 0; i < args.size(); ++i) again[i] = all(&memos, args[i].first, args[i].second);
            for (size_t i = 0; i < args.size(); ++i) again[i] = all(&memos, args[i].first, args[i].second);
        }
        for (size_t i = 0; i < args.size(); ++i) {
            const std::vector<double> want = all(nullptr, args[i].first, args[i].second);
            for (size_t k = 0; k < 4; ++k)
                ASSERT_TRUE(same_bits(again[i][k], want[k]))
                    << "function " << k << " at (" << args[i].first << ", " << args[i].second << ")";
        }
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Widths, CdfLanes, testutil::lane_widths(), testutil::lane_name);
