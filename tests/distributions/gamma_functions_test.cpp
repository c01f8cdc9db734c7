// The gamma, chi-square and Poisson kernels (gamma_functions.hpp) against
// the mpmath tables of tools/refdata/gen_dist_gamma.py, and their rules at
// the edges of their domains.
#include "dist_table.hpp"
#include "gamma_functions.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace dist;

namespace {

// Kept as the expected value for rejected inputs; any comparison with NaN is false, so the domain
// checks below test it with std::isnan rather than with equality.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using Kernel = std::function<double(const std::vector<double> &, ParameterMemos *)>;

// Adapts a two-parameter kernel (point and one parameter, plus the memo pointer) to the shared
// Kernel signature by reading the row's argument vector by position; v.at throws std::out_of_range
// if a row holds too few arguments, instead of reading past its end.
template <class F>
Kernel two(F f) {
    return [f](const std::vector<double> &v, ParameterMemos *m) { return f(v.at(0), v.at(1), m); };
}
// The same adapter for kernels of three arguments, the gamma functions with their point, shape and
// scale in that order.
template <class F>
Kernel three(F f) {
    return [f](const std::vector<double> &v, ParameterMemos *m) { return f(v.at(0), v.at(1), v.at(2), m); };
}

// Maps each function name as it is spelt in the table rows to its adapter; the function-local
// static is built once on the first call, and callers use .at(), so an unknown name throws rather
// than inserting an empty function.
const std::map<std::string, Kernel> &kernels() {
    static const std::map<std::string, Kernel> k = {
        {"gamma_cdf", three(gamma_cdf)},         {"gamma_sf", three(gamma_sf)},
        {"gamma_pdf", three(gamma_pdf)},         {"gamma_ppf", three(gamma_ppf)},
        {"gamma_isf", three(gamma_isf)},         {"chisquare_cdf", two(chisquare_cdf)},
        {"chisquare_sf", two(chisquare_sf)},     {"chisquare_pdf", two(chisquare_pdf)},
        {"chisquare_ppf", two(chisquare_ppf)},   {"chisquare_isf", two(chisquare_isf)},
        {"poisson_cdf", two(poisson_cdf)},       {"poisson_sf", two(poisson_sf)},
        {"poisson_pdf", two(poisson_pdf)},       {"poisson_ppf", two(poisson_ppf)},
        {"poisson_isf", two(poisson_isf)},
    };
    return k;
}

// One function's error summary; worst_line keeps the table line of the row with the largest error,
// so a broken bound can be traced back to its row.
struct ErrorFigures {
    double max = 0.0;
    double median = 0.0;
    int worst_line = 0;
    std::size_t count = 0;
};

// Max and median relative error of one function over its rows.
ErrorFigures figures(const std::vector<disttable::Row> &rows) {
    ErrorFigures f;
    std::vector<double> errs;
    for (const auto &r : rows) {
        const double e = testutil::rel_err(kernels().at(r.function)(r.args, nullptr), r.expected);
        // The empty test lets the first row always set max and worst_line, so worst_line names an
        // actual row even when every error is exactly 0.
        if (e > f.max || errs.empty()) {
            f.max = e;
            f.worst_line = r.line;
        }
        errs.push_back(e);
    }
    f.count = errs.size();
    if (!errs.empty()) {
        // nth_element leaves at index size/2 the value a full sort would put there, without
        // sorting the rest: with 11 errors that is the 6th smallest, and with 10 it is index 5,
        // the upper of the two middle values rather than their mean.
        std::nth_element(errs.begin(), errs.begin() + static_cast<long>(errs.size() / 2), errs.end());
        f.median = errs[errs.size() / 2];
    }
    return f;
}

} // namespace

TEST(GammaFunctions, AgreeWithTheMpmathTables) {
    // Bounds on the max relative error per function; the medians are near
    // 1e-16 throughout. Quantile errors of small shapes are bounded by the
    // condition of the problem (about 1e-15/a in x for P near its leading
    // term); the tables keep shapes where that stays below these bounds.
    struct Bound {
        const char *table;
        const char *function;
        // Largest relative error allowed over the function's rows; 0.0 for the Poisson quantiles
        // means each of their rows must be reproduced exactly.
        double max_rel;
    } bounds[] = {
        {"gamma", "gamma_cdf", 3e-13},         {"gamma", "gamma_sf", 3e-13},
        {"gamma", "gamma_pdf", 3e-13},         {"gamma", "gamma_ppf", 2e-13},
        {"gamma", "gamma_isf", 2e-13},          {"chisquare", "chisquare_cdf", 3e-13},
        {"chisquare", "chisquare_sf", 3e-13},  {"chisquare", "chisquare_pdf", 3e-13},
        {"chisquare", "chisquare_ppf", 2e-13},  {"chisquare", "chisquare_isf", 2e-13},
        {"poisson", "poisson_cdf", 3e-13},     {"poisson", "poisson_sf", 3e-13},
        {"poisson", "poisson_pdf", 3e-13},     {"poisson", "poisson_ppf", 0.0},
        {"poisson", "poisson_isf", 0.0},
    };
    std::map<std::string, std::vector<disttable::Row>> tables;
    for (const auto &b : bounds) {
        // Five functions share each table, so each file is read once and cached here; the count
        // check keeps a later function from reading it again.
        if (!tables.count(b.table)) tables[b.table] = disttable::read_rows(b.table);
        const auto rows = disttable::rows_of(tables[b.table], b.function);
        // Fewer than 10 rows would make the max and median meaningless, and ASSERT stops the test
        // rather than reporting bounds on nothing.
        ASSERT_GE(rows.size(), 10u) << b.function;
        const ErrorFigures f = figures(rows);
        std::printf("%-14s %4zu rows  max %.3g (line %d)  median %.3g\n", b.function, f.count, f.max, f.worst_line,
                    f.median);
        EXPECT_LE(f.max, b.max_rel) << b.function << ", worst at line " << f.worst_line << " of " << b.table;
        // The median bound holds for every function, on top of its own max bound, so a uniformly
        // worse approximation fails even if its worst row stays under the max.
        EXPECT_LE(f.median, 1e-15) << b.function;
    }
}

TEST(GammaFunctions, DomainsEndsAndNaN) {
    struct Case {
        const char *what;
        // got is evaluated when the array is initialised, so every kernel runs before any case is
        // checked and a failure message shows its label and value.
        double got, want;
    } cases[] = {
        // NaN anywhere, parameters outside their domains, probabilities outside [0, 1].
        {"gamma_cdf NaN x", gamma_cdf(kNaN, 2, 1, nullptr), kNaN},
        {"gamma_sf NaN a", gamma_sf(1, kNaN, 1, nullptr), kNaN},
        {"gamma_pdf NaN scale", gamma_pdf(1, 2, kNaN, nullptr), kNaN},
        {"gamma_ppf NaN p", gamma_ppf(kNaN, 2, 1, nullptr), kNaN},
        {"gamma_cdf a 0", gamma_cdf(1, 0, 1, nullptr), kNaN},
        {"gamma_sf a Inf", gamma_sf(1, kInf, 1, nullptr), kNaN},
        {"gamma_pdf scale 0", gamma_pdf(1, 2, 0, nullptr), kNaN},
        {"gamma_isf scale -1", gamma_isf(0.5, 2, -1, nullptr), kNaN},
        {"gamma_ppf scale Inf", gamma_ppf(0.5, 2, kInf, nullptr), kNaN},
        {"gamma_ppf p > 1", gamma_ppf(1.5, 2, 1, nullptr), kNaN},
        {"gamma_isf q < 0", gamma_isf(-0.1, 2, 1, nullptr), kNaN},
        {"chisquare_cdf df 0", chisquare_cdf(1, 0, nullptr), kNaN},
        {"chisquare_ppf df -1", chisquare_ppf(0.5, -1, nullptr), kNaN},
        {"chisquare_isf NaN q", chisquare_isf(kNaN, 3, nullptr), kNaN},
        {"poisson_cdf mean -1", poisson_cdf(1, -1, nullptr), kNaN},
        {"poisson_pdf mean Inf", poisson_pdf(1, kInf, nullptr), kNaN},
        {"poisson_sf NaN x", poisson_sf(kNaN, 2, nullptr), kNaN},
        {"poisson_ppf p > 1", poisson_ppf(2, 3, nullptr), kNaN},
        {"poisson_isf NaN mean", poisson_isf(0.5, kNaN, nullptr), kNaN},
        {"gamma_cdf huge shape at its mean (ratio fails)", gamma_cdf(1e30, 1e30, 1, nullptr), kNaN},
        // Ends of the support and of the probabilities.
        {"gamma_cdf -Inf", gamma_cdf(-kInf, 2, 1, nullptr), 0},
        {"gamma_cdf x < 0", gamma_cdf(-1, 2, 1, nullptr), 0},
        {"gamma_sf x < 0", gamma_sf(-1, 2, 1, nullptr), 1},
        {"gamma_cdf +Inf", gamma_cdf(kInf, 2, 1, nullptr), 1},
        {"gamma_sf +Inf", gamma_sf(kInf, 2, 1, nullptr), 0},
        {"gamma_pdf +Inf", gamma_pdf(kInf, 2, 1, nullptr), 0},
        {"gamma_pdf x < 0", gamma_pdf(-1, 0.5, 1, nullptr), 0},
        {"gamma_pdf 0, a < 1", gamma_pdf(0, 0.5, 1, nullptr), kInf},
        {"gamma_pdf 0, a = 1", gamma_pdf(0, 1, 4, nullptr), 0.25},
        {"gamma_pdf 0, a > 1", gamma_pdf(0, 1.5, 1, nullptr), 0},
        {"chisquare_pdf 0, df 2", chisquare_pdf(0, 2, nullptr), 0.5},
        {"gamma_ppf 0", gamma_ppf(0, 2, 3, nullptr), 0},
        {"gamma_ppf 1", gamma_ppf(1, 2, 3, nullptr), kInf},
        {"gamma_isf 1", gamma_isf(1, 2, 3, nullptr), 0},
        {"gamma_isf 0", gamma_isf(0, 2, 3, nullptr), kInf},
        {"poisson_cdf x < 0", poisson_cdf(-0.5, 2, nullptr), 0},
        {"poisson_sf +Inf", poisson_sf(kInf, 2, nullptr), 0},
        {"poisson_pdf non-integer", poisson_pdf(2.5, 2, nullptr), 0},
        {"poisson_pdf x < 0", poisson_pdf(-1, 2, nullptr), 0},
        {"poisson_pdf +Inf", poisson_pdf(kInf, 2, nullptr), 0},
        {"poisson_ppf 0", poisson_ppf(0, 2, nullptr), 0},
        {"poisson_ppf 1", poisson_ppf(1, 2, nullptr), kInf},
        {"poisson_isf 1", poisson_isf(1, 2, nullptr), 0},
        {"poisson_isf 0", poisson_isf(0, 2, nullptr), kInf},
        // Poisson mean 0: the point mass at 0.
        {"poisson_cdf mean 0", poisson_cdf(0, 0, nullptr), 1},
        {"poisson_sf mean 0", poisson_sf(3, 0, nullptr), 0},
        {"poisson_pdf mean 0 at 0", poisson_pdf(0, 0, nullptr), 1},
        {"poisson_pdf mean 0 at 1", poisson_pdf(1, 0, nullptr), 0},
        {"poisson_ppf mean 0", poisson_ppf(0.5, 0, nullptr), 0},
        {"poisson_ppf mean 0, p = 1", poisson_ppf(1, 0, nullptr), 0},
        {"poisson_isf mean 0, q = 0", poisson_isf(0, 0, nullptr), 0},
        // Counts are floored; closed forms.
        {"poisson_cdf floors x", poisson_cdf(2.9, 4, nullptr), std::exp(-4.0) * 13},
        {"poisson_pdf at 2", poisson_pdf(2, 4, nullptr), std::exp(-4.0) * 8},
        {"poisson_ppf below cdf(0)", poisson_ppf(0.5 * std::exp(-4.0), 4, nullptr), 0},
        {"gamma_sf exponential", gamma_sf(3, 1, 2, nullptr), std::exp(-1.5)},
        {"gamma_ppf exponential", gamma_ppf(0.5, 1, 2, nullptr), 2 * std::log(2.0)},
        {"gamma_isf exponential, subnormal q", gamma_isf(0x1p-1074, 1, 1, nullptr), 1074 * std::log(2.0)},
        {"gamma_sf subnormal", gamma_sf(740, 1, 1, nullptr), std::exp(-740.0)},
    };
    for (const auto &c : cases) {
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.what << ": " << c.got;
        } else {
            // Closed forms are checked this way, e.g. poisson_cdf(2.9, 4) floors the count to 2
            // and gives e^-4 (1 + 4 + 16/2) = 13 e^-4, and gamma_isf(2^-1074, 1, 1) is
            // -ln(2^-1074) = 1074 ln 2, the exponential quantile of the smallest subnormal.
            EXPECT_LE(testutil::rel_err(c.got, c.want), 4e-15) << c.what << ": " << c.got;
        }
    }
}

// Chi-square with df is the unit gamma at shape df/2 taken at x/2; the checks use exact equality
// because halving and doubling a double is exact away from overflow and underflow, and the pdf's
// factor 1/2 is the derivative of x/2.
TEST(GammaFunctions, ChisquareAndScaleAreExactReductionsOfTheUnitGamma) {
    const double xs[] = {1e-300, 0.01, 0.7, 3, 40, 900};
    // 1 - 1e-16 rounds to 1 - 2^-53, the largest double below 1, so the upper end is probed as
    // closely as a double allows.
    const double ps[] = {1e-300, 1e-20, 0.01, 0.5, 0.99, 1 - 1e-16};
    for (double df : {0.1, 1.0, 7.0, 300.0}) {
        for (double x : xs) {
            EXPECT_EQ(chisquare_cdf(x, df, nullptr), gamma_cdf(x / 2, df / 2, 1, nullptr)) << x << " " << df;
            EXPECT_EQ(chisquare_sf(x, df, nullptr), gamma_sf(x / 2, df / 2, 1, nullptr)) << x << " " << df;
            EXPECT_EQ(chisquare_pdf(x, df, nullptr), gamma_pdf(x / 2, df / 2, 1, nullptr) / 2) << x << " " << df;
        }
        for (double p : ps) {
            EXPECT_EQ(chisquare_ppf(p, df, nullptr), 2 * gamma_ppf(p, df / 2, 1, nullptr)) << p << " " << df;
            EXPECT_EQ(chisquare_isf(p, df, nullptr), 2 * gamma_isf(p, df / 2, 1, nullptr)) << p << " " << df;
        }
    }
}

TEST(GammaFunctions, QuantilesInvertTheirOwnTails) {
    // cdf(ppf(p)) = p and sf(isf(q)) = q over shapes from 1e-6 to 1e8 and
    // probabilities down to subnormal, to the condition of the problem: a
    // relative error d in x moves the tail by d times its elasticity e.
    const double shapes[] = {1e-6, 0.01, 0.3, 1, 4.5, 25, 180, 5e3, 1e6, 1e8};
    // 0x1p-1074 is the smallest positive subnormal double and 1e-310 is also subnormal, so the
    // quantiles are driven into the subnormal tail.
    const double probs[] = {0x1p-1074, 1e-310, 1e-300, 1e-120, 1e-12, 1e-4, 0.05, 0.3, 0.5, 0.8, 0.999, 1 - 1e-12};
    for (double a : shapes) {
        for (double t : probs) {
            const double x = gamma_ppf(t, a, 1, nullptr), y = gamma_isf(t, a, 1, nullptr);
            ASSERT_FALSE(std::isnan(x) || std::isnan(y)) << a << " " << t;
            if (x > 1e-300 && x < kInf) {
                const double c = gamma_cdf(x, a, 1, nullptr);
                // e = x f(x) / F(x) is the elasticity of the cdf: a relative change d in x moves F
                // by about e d relative. With a = 1 at p = 0.5, x = ln 2 and f = F = 0.5, so e =
                // 0.693 and the allowance is 1e-13 + 2.1e-16.
                const double e = x * gamma_pdf(x, a, 1, nullptr) / c;
                EXPECT_LE(testutil::rel_err(c, t), 1e-13 + 3e-16 * e) << "ppf a=" << a << " p=" << t;
            }
            // Unlike the ppf check, this one also skips probabilities at or below 1e-300, which
            // leaves out the subnormal q values of probs.
            if (y > 1e-300 && y < kInf && t > 1e-300) {
                const double s = gamma_sf(y, a, 1, nullptr);
                const double e = y * gamma_pdf(y, a, 1, nullptr) / s;
                EXPECT_LE(testutil::rel_err(s, t), 1e-13 + 3e-16 * e) << "isf a=" << a << " q=" << t;
            }
        }
    }
}

TEST(GammaFunctions, PoissonQuantilesGiveBackTheirCounts) {
    // A probability of at most 1/2 is compared with the tail it names, so
    // the library's own tail value at k gives back k; above 1/2 the exact
    // complement decides, and the rounded complement may name k or k + 1.
    for (double lambda : {1e-3, 0.7, 6.0, 95.5, 2e4, 3e7}) {
        const double mid = std::floor(lambda);
        for (double off : {-400.0, -30.0, -3.0, 0.0, 1.0, 4.0, 30.0, 400.0}) {
            // The step grows with the spread of the distribution so the offsets reach its tails:
            // lambda = 2e4 gives floor(1 + 14.14) = 15, so k runs from 20000 - 6000 to 20000 +
            // 6000; lambda = 0.7 gives step 1 and mid 0, so the negative k are skipped.
            const double k = mid + off * std::floor(1 + std::sqrt(lambda) / 10);
            if (k < 0) continue;
            const double c = poisson_cdf(k, lambda, nullptr), s = poisson_sf(k, lambda, nullptr);
            const double from_c = poisson_ppf(c, lambda, nullptr), from_s = poisson_isf(s, lambda, nullptr);
            // Tails of exactly 0 or 1 are not checked, since at those values many counts share the
            // same tail and the count cannot be recovered.
            if (c > 0 && c <= 0.5) {
                EXPECT_EQ(from_c, k) << lambda << " " << k;
            } else if (c > 0.5 && c < 1) {
                EXPECT_TRUE(from_c == k || from_c == k + 1) << lambda << " " << k << " " << from_c;
            }
            if (s > 0 && s <= 0.5) {
                EXPECT_EQ(from_s, k) << lambda << " " << k;
            } else if (s > 0.5 && s < 1) {
                EXPECT_TRUE(from_s == k || from_s == k + 1) << lambda << " " << k << " " << from_s;
            }
        }
    }
}

// A single memory object is shared by every row of all three tables, so values remembered from
// earlier rows and parameters are reused and must not change any later result.
TEST(GammaFunctions, MemosGiveTheSameBits) {
    // One memory for the whole run, as a slice of a gateway call keeps it.
    auto memos = std::make_unique<ParameterMemos>();
    for (const char *table : {"gamma", "chisquare", "poisson"}) {
        for (const auto &r : disttable::read_rows(table)) {
            const double plain = kernels().at(r.function)(r.args, nullptr);
            const double remembered = kernels().at(r.function)(r.args, memos.get());
            // memcmp compares bit patterns, so NaN results and the sign of zero must agree too,
            // which == would not enforce.
            EXPECT_EQ(0, std::memcmp(&plain, &remembered, sizeof plain)) << table << " line " << r.line;
        }
    }
}

TEST(GammaFunctions, PluginsGiveTheKernelValues) {
    // Every table row of each plug-in in one call, the arguments as columns
    // (the gamma rows once more with the scale left to its default where it
    // is 1): the plug-in's values are the kernel's, bit for bit.
    for (const char *table : {"gamma", "chisquare", "poisson"}) {
        const auto all = disttable::read_rows(table);
        for (const char *suffix : {"cdf", "sf", "pdf", "ppf", "isf"}) {
            const std::string name = std::string(table) + "_" + suffix;
            const auto rows = disttable::rows_of(all, name);
            ASSERT_FALSE(rows.empty()) << name;
            const std::size_t nargs = rows[0].args.size();
            // given counts down from the full argument count; for the three-argument gamma
            // functions the second pass drops the scale and keeps only rows whose scale is 1, so
            // the plug-in's default scale must give the kernel's values at scale 1.
            for (std::size_t given = nargs; given >= 2; --given) {
                std::vector<double> want;
                std::vector<std::vector<double>> cols(given);
                for (const auto &r : rows) {
                    if (given < nargs && r.args.back() != 1.0) continue;
                    for (std::size_t k = 0; k < given; ++k) cols[k].push_back(r.args[k]);
                    want.push_back(kernels().at(name)(r.args, nullptr));
                }
                // held owns the input arrays for the call while in passes raw pointers; the
                // pointers address the arrays themselves, not held's slots, so they stay valid
                // when held grows.
                std::vector<mexhost::ArrayPtr> held;
                std::vector<const mxArray *> in;
                for (const auto &c : cols) {
                    held.push_back(testutil::col(c));
                    in.push_back(held.back().get());
                }
                const auto res = testutil::call(name, 1, in);
                ASSERT_TRUE(res.ok) << name << ": " << res.error;
                const std::vector<double> got = testutil::values(res.outputs.at(0).get());
                ASSERT_EQ(got.size(), want.size()) << name;
                for (std::size_t i = 0; i < got.size(); ++i)
                    EXPECT_EQ(0, std::memcmp(&got[i], &want[i], sizeof got[i])) << name << " row " << i;
                // The two-argument functions have no optional argument, so the single full pass is
                // the whole check for them.
                if (nargs == 2) break; // no optional argument
            }
        }
    }
    // Expansion: a row of points against a column of shapes.
    auto x = testutil::row({0.5, 2.0, 7.0});
    // A 1x3 row of points against a 2x1 column of shapes expands to a 2x3 result whose element (i,
    // j) uses shape i and point j.
    auto a = testutil::col({1.0, 3.0});
    const auto res = testutil::call("gamma_sf", 1, {x.get(), a.get()});
    ASSERT_TRUE(res.ok) << res.error;
    ASSERT_EQ(mxGetM(res.outputs.at(0).get()), 2u);
    ASSERT_EQ(mxGetN(res.outputs.at(0).get()), 3u);
    const std::vector<double> got = testutil::values(res.outputs.at(0).get());
    // Column-major storage puts element (i, j) of a 2-row result at index (i - 1) + 2 (j - 1): (2,
    // 1) is index 1 and (1, 3) is index 4.
    EXPECT_EQ(got[1], gamma_sf(0.5, 3.0, 1.0, nullptr)); // column-major: (2, 1)
    EXPECT_EQ(got[4], gamma_sf(7.0, 1.0, 1.0, nullptr)); // (1, 3)
}
