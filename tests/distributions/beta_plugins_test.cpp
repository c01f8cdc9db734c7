// The five beta-side CDF plug-ins end to end through the host: messages in
// order, shapes of the result, edge values, recurring counts (with the
// gamma side's Poisson), infinite parameters, and the
// accuracy figures of beta_accuracy over the reference grids.
#include "beta_accuracy_grid.hpp"
#include "noncentral_f.hpp"
#include "cdf_plugin_test_util.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <limits>
#include <vector>

using mexhost::make_scalar;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// Each row gives the first message a plugin reports when more than one check could fail. For
// example, beta_lower with two inputs and two outputs reports the input count, so inputs are
// counted before outputs. NaN parameters are refused with the same message as values below 1e-37.
TEST(BetaPlugins, MessagesInOrder) {
    auto x = testutil::col({0.5, 0.7});
    // tiny (1e-38) sits just below the 1e-37 floor; big (1.5) and neg (-0.1) lie outside [0, 1]
    // for a probability.
    auto one = make_scalar(1), zero = make_scalar(0), nan = make_scalar(kNaN), tiny = make_scalar(1e-38),
         big = make_scalar(1.5), neg = make_scalar(-0.1);
    // Only the class of this array matters: a call with it as x is refused for not being double.
    auto i32 = mexhost::make_array({2, 1}, mxINT32_CLASS);
    const mxArray *X = x.get(), *P1 = one.get(), *P0 = zero.get(), *PN = nan.get(), *PT = tiny.get(),
                  *PB = big.get(), *PM = neg.get(), *I = i32.get();
    // Where two arguments are bad in the same call, the message shows which is checked first.
    // negbinomial_lower with trials 1e-38 and prob 1.5 reports the trials. noncentralf_lower with
    // b and c both 0 reports a or b.
    const std::vector<testutil::PluginMessageCase> cases = {
        {"beta_lower", 1, {X, P1}, "beta_lower: 3 inputs required."},
        {"beta_lower", 2, {X, P1}, "beta_lower: 3 inputs required."}, // input count first
        {"beta_lower", 2, {X, P1, P1}, "beta_lower: 1 output argument"},
        {"beta_lower", 0, {X, P1, P1}, "beta_lower: 1 output argument"},
        {"beta_lower", 1, {I, P1, P1}, "beta_lower: x must be a double array."},
        {"beta_lower", 1, {X, P0, P1}, "beta_lower: a or b < 1e-37"},
        {"beta_lower", 1, {X, P1, PT}, "beta_lower: a or b < 1e-37"},
        {"beta_lower", 1, {X, P1, PN}, "beta_lower: a or b < 1e-37"},
        {"negbinomial_lower", 1, {X, P1, P1, P1}, "negbinomial_lower: 3 inputs required."},
        {"negbinomial_lower", 2, {X, P1, P1}, "negbinomial_lower: 1 output argument"},
        {"negbinomial_lower", 1, {X, PT, PB}, "negbinomial_lower: # of trials < 1e-37"}, // trials first
        {"negbinomial_lower", 1, {X, P1, PB}, "negbinomial_lower: 0 < prob < 1"},
        {"negbinomial_lower", 1, {X, P1, PM}, "negbinomial_lower: 0 < prob < 1"},
        {"negbinomial_lower", 1, {X, P1, PN}, "negbinomial_lower: 0 < prob < 1"},
        {"fisherf_lower", 1, {X}, "fisherf_lower: 3 inputs required."},
        {"fisherf_lower", 2, {X, P1, P1}, "fisherf_lower: 1 output argument"},
        {"fisherf_lower", 1, {X, P0, P0}, "fisherf_lower: a < 1e-37"},
        {"fisherf_lower", 1, {X, P1, PN}, "fisherf_lower: b < 1e-37"},
        {"studentt_lower", 1, {X, P1, P1}, "studentt_lower: 2 inputs required."},
        {"studentt_lower", 3, {X, P1}, "studentt_lower: 1 output argument"},
        {"studentt_lower", 1, {X, PT}, "studentt_lower: a < 1e-37"},
        {"noncentralf_lower", 1, {X, P1, P1}, "noncentralf_lower: 4 inputs required."},
        {"noncentralf_lower", 2, {X, P1, P1, P1}, "noncentralf_lower: 1 output argument"},
        {"noncentralf_lower", 1, {X, P1, P0, P0}, "noncentralf_lower: a or b < 1e-37"}, // before c
        {"noncentralf_lower", 1, {X, PN, P1, P1}, "noncentralf_lower: a or b < 1e-37"},
        {"noncentralf_lower", 1, {X, P1, P1, P0}, "noncentralf_lower: c < 1e-37"},
    };
    // Each case goes through testutil::call and must fail with exactly the text given.
    testutil::expect_messages(cases);
    // Boundary parameters that pass: 1e-37, probabilities 0 and 1, +inf.
    auto lim = make_scalar(1e-37), inf = make_scalar(kInf);
    // The refusal is only for values strictly below 1e-37, so 1e-37 itself is accepted for both
    // shapes.
    EXPECT_TRUE(testutil::call("beta_lower", 1, {X, lim.get(), lim.get()}).ok);
    // Probabilities 0 and 1 pass despite the wording "0 < prob < 1"; the message covers only
    // values outside [0, 1] and NaN.
    EXPECT_TRUE(testutil::call("negbinomial_lower", 1, {X, P1, P0}).ok);
    EXPECT_TRUE(testutil::call("negbinomial_lower", 1, {X, P1, P1}).ok);
    EXPECT_TRUE(testutil::call("noncentralf_lower", 1, {X, P1, P1, lim.get()}).ok);
    // Infinite degrees of freedom are accepted and handled as a limit (see the infinite-parameter
    // test below).
    EXPECT_TRUE(testutil::call("studentt_lower", 1, {X, inf.get()}).ok);
}

TEST(BetaPlugins, FirstColumnAndEdgeValues) {
    auto p2 = make_scalar(2), p3 = make_scalar(3), half = make_scalar(0.5), p0 = make_scalar(0),
         p1 = make_scalar(1), c = make_scalar(4), p10 = make_scalar(10);
    // Points of the first column only; the result is m-by-1.
    auto m = mexhost::make_double(3, 2, {0.4, 1.0, 0.0, 9, 9, 9});
    // m is 3-by-2 and stored by column, so its first column is {0.4, 1.0, 0.0}. The 9s of the
    // second column are ignored. At 0.4, I(2,3) = 6(0.16)(0.36) + 4(0.064)(0.6) + 0.0256 = 0.5248.
    auto v = run("beta_lower", {m.get(), p2.get(), p3.get()}, 3);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0], 0.5248, 1e-15);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], 0.0);
    // A 1-by-3 row has one element in its first column: 1.5, above the support, so the result is
    // the single value 1.
    auto row = testutil::row({1.5, -0.1, 0.2});
    EXPECT_EQ(run("beta_lower", {row.get(), p2.get(), p3.get()}, 1).at(0), 1.0);
    // A 0-by-1 input gives an empty result rather than an error.
    auto empty = mexhost::make_double(0, 1, {});
    EXPECT_TRUE(run("beta_lower", {empty.get(), p2.get(), p3.get()}, 0).empty());

    // Outside [0, 1], x clamps to 0 below and 1 above. NaN and 0 both give 0, and +inf gives 1.
    auto pts = testutil::col({1.5, -0.1, kNaN, 0.0, kInf});
    auto b = run("beta_lower", {pts.get(), p2.get(), p3.get()}, 5);
    EXPECT_EQ(b, (std::vector<double>{1, 0, 0, 0, 1}));
    auto nb = testutil::col({2});
    // Two failures before the third success at prob 0.5 is the median, 0.5. Prob 0 gives 0 and
    // prob 1 gives 1.
    EXPECT_NEAR(run("negbinomial_lower", {nb.get(), p3.get(), half.get()}, 1).at(0), 0.5, 1e-15);
    EXPECT_EQ(run("negbinomial_lower", {nb.get(), p3.get(), p0.get()}, 1).at(0), 0.0);
    EXPECT_EQ(run("negbinomial_lower", {nb.get(), p3.get(), p1.get()}, 1).at(0), 1.0);
    // The same points feed both t and F. t with 1 df is Cauchy, so P(T <= 1) = 1/2 + atan(1)/pi =
    // 0.75. F(3,3) at 1 is 0.5 because F and 1/F share a distribution when the two dfs are equal.
    auto tf = testutil::col({0.0, kInf, kNaN, 1.0});
    auto t = run("studentt_lower", {tf.get(), p1.get()}, 4);
    EXPECT_EQ(t[0], 0.5);
    EXPECT_EQ(t[1], 1.0);
    EXPECT_EQ(t[2], 0.0);
    EXPECT_NEAR(t[3], 0.75, 1e-15);
    auto f = run("fisherf_lower", {tf.get(), p3.get(), p3.get()}, 4);
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(f[1], 1.0);
    EXPECT_EQ(f[2], 0.0);
    EXPECT_NEAR(f[3], 0.5, 1e-15);
    auto nf = testutil::col({2.0, kNaN, 0.0});
    // 0.46636 is a reference value at five digits; NaN and 0 both give a lower tail of 0.
    auto n = run("noncentralf_lower", {nf.get(), p3.get(), p10.get(), c.get()}, 3);
    EXPECT_NEAR(n[0], 0.46636, 5e-6);
    EXPECT_EQ(n[1], 0.0);
    EXPECT_EQ(n[2], 0.0);
}

// The count CDFs evaluate each distinct count of a column once and reuse the
// result: every element equals the one-element call, bit for bit, with
// signed zeros, NaN, fractional and negative counts among the repeats and
// more distinct counts than the memory holds.
TEST(BetaPlugins, RecurringCountsGiveTheOneElementResults) {
    std::vector<double> counts;
    // Every third i contributes i % 4099, so up to 4098 distinct values. The rest contribute (7i)
    // % 31, which repeats values 0 to 30. For example, i = 1 gives 7, i = 2 gives 14 and i = 3
    // gives 3.
    for (int i = 0; i < 6000; ++i) counts.push_back(i % 3 == 0 ? double(i % 4099) : double((i * 7) % 31));
    // Each special value goes in as an adjacent pair at index 40. Later pairs land in front of
    // earlier ones, so -inf comes first, and the column grows to 6018 elements.
    for (double v : {0.0, -0.0, kNaN, 2.5, -1.0, -2.0, 1e6, kInf, -kInf}) counts.insert(counts.begin() + 40, {v, v});
    auto col = testutil::col(counts);
    auto r = make_scalar(5), p = make_scalar(0.4), mean = make_scalar(10);
    // Each call list gets its first argument swapped for a one-element column below; the
    // parameters stay shared.
    const std::vector<std::vector<const mxArray *>> calls = {{col.get(), r.get(), p.get()}, {col.get(), mean.get()}};
    const char *names[] = {"negbinomial_lower", "poisson_lower"};
    for (int k = 0; k < 2; ++k) {
        auto got = run(names[k], calls[k], counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i) {
            auto one = testutil::col({counts[i]});
            std::vector<const mxArray *> args = calls[k];
            args[0] = one.get();
            const double want = run(names[k], args, 1).at(0);
            // memcmp compares bits, so 0.0 against -0.0 fails and NaN against NaN can pass.
            // EXPECT_EQ would do the opposite in both cases.
            ASSERT_EQ(std::memcmp(&got[i], &want, sizeof want), 0) << names[k] << " at " << counts[i];
        }
    }
}

TEST(BetaPlugins, InfiniteParametersEndWithTheLimitOrNaN) {
    auto inf = make_scalar(kInf), p2 = make_scalar(2), half = make_scalar(0.5), c = make_scalar(3);
    auto x = testutil::col({0.3, 0.999});
    // A = inf puts all mass at 1, so the lower tail is 0 below 1. B = inf puts all mass at 0,
    // giving 1. Both infinite has no limit, giving NaN.
    EXPECT_EQ(run("beta_lower", {x.get(), inf.get(), p2.get()}, 2), (std::vector<double>{0, 0}));
    EXPECT_EQ(run("beta_lower", {x.get(), p2.get(), inf.get()}, 2), (std::vector<double>{1, 1}));
    for (double v : run("beta_lower", {x.get(), inf.get(), inf.get()}, 2)) EXPECT_TRUE(std::isnan(v));
    auto s = testutil::col({4, 1e6});
    // With infinitely many successes required, the lower tail is 0 even at 1e6 failures.
    EXPECT_EQ(run("negbinomial_lower", {s.get(), inf.get(), half.get()}, 2), (std::vector<double>{0, 0}));
    auto t = testutil::col({-1.96});
    // With infinite df, t is the standard normal, so this is Phi(-1.96).
    EXPECT_NEAR(run("studentt_lower", {t.get(), inf.get()}, 1).at(0), 0.024997895148220435, 1e-15);
    auto f = testutil::col({1.5});
    // F(2, inf) is chi2(2)/2, and P(chi2(2) <= 3) = 1 - e^-1.5.
    EXPECT_NEAR(run("fisherf_lower", {f.get(), p2.get(), inf.get()}, 1).at(0), 1 - std::exp(-1.5), 1e-15);
    // For noncentralf_lower, an infinite value at any parameter position gives NaN, not a limit.
    for (const auto &args : {std::vector<const mxArray *>{f.get(), inf.get(), p2.get(), c.get()},
                             std::vector<const mxArray *>{f.get(), p2.get(), inf.get(), c.get()},
                             std::vector<const mxArray *>{f.get(), p2.get(), p2.get(), inf.get()}}) {
        EXPECT_TRUE(std::isnan(run("noncentralf_lower", args, 1).at(0)));
    }
}

// The figures of the beta_accuracy command (docs/accuracy.md), asserted.
TEST(BetaPlugins, AccuracyOverTheReferenceGrids) {
    // The grid evaluation takes only plugin names, so the directory that testutil::call would set
    // is set here.
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    // Parameter counts for kinds 0 to 3, in the order that plugin_name(kind) is paired with here.
    const int nparams[] = {2, 2, 2, 1};
    for (int kind = 0; kind < 4; ++kind) {
        auto rows = beta_accuracy::load_central(TEST_DATA_DIR, kind);
        // More than 100 rows must load, so the statistics below cannot pass on an empty or missing
        // grid.
        ASSERT_GT(rows.size(), 100u);
        beta_accuracy::evaluate(beta_accuracy::plugin_name(kind), nparams[kind], rows);
        for (const auto &s : beta_accuracy::central_stats(rows)) {
            EXPECT_LT(s.max, 1e-12) << beta_accuracy::plugin_name(kind) << " " << s.region << " worst at x="
                                    << s.worst.x << " " << s.worst.params[0] << " " << s.worst.params[1];
            EXPECT_LT(s.median, 1e-13) << beta_accuracy::plugin_name(kind) << " " << s.region;
        }
    }
    // The noncentral grid has looser bounds: each region must hold at least one row, with worst
    // error at most 1e-4.
    auto rows = beta_accuracy::load_noncentral(TEST_DATA_DIR);
    beta_accuracy::evaluate("noncentralf_lower", 3, rows);
    for (const auto &s : beta_accuracy::noncentral_stats(rows)) {
        EXPECT_GT(s.n, 0u) << s.region;
        EXPECT_LE(s.max, 1e-4) << s.region << " worst at f=" << s.worst.x;
    }
}

// A parameter that holds no number (a cell, a function handle) is refused
// with the plug-in's name before it is read, in every CDF and at every
// parameter position; numbers of the other classes are read as before.
TEST(CdfPlugins, ParameterClassesCheckedBeforeReading) {
    const struct {
        const char *name;
        int nparams;
    } plugins[] = {{"gamma_lower", 1},       {"chisquare_lower", 1}, {"poisson_lower", 1},
                   {"noncentralchi2_lower", 2}, {"beta_lower", 2},   {"negbinomial_lower", 2},
                   {"fisherf_lower", 2},     {"studentt_lower", 1},  {"noncentralf_lower", 3}};
    auto x = testutil::col({0.25, 2});
    auto half = make_scalar(0.5);
    std::vector<mexhost::ArrayPtr> cell_items;
    cell_items.push_back(make_scalar(3));
    auto cell = mexhost::make_cell(1, 1, std::move(cell_items));
    auto handle = mexhost::make_function_handle("sin");
    auto i32 = mexhost::make_array({1, 1}, mxINT32_CLASS);
    static_cast<int32_t *>(mxGetData(i32.get()))[0] = 2;
    auto two = make_scalar(2);
    for (const auto &p : plugins) {
        for (int k = 0; k < p.nparams; ++k) {
            for (const mxArray *bad : std::vector<const mxArray *>{cell.get(), handle.get()}) {
                // Every parameter defaults to 0.5, which each plugin accepts, even as a
                // probability, so only the bad one can cause refusal.
                std::vector<const mxArray *> in(size_t(p.nparams) + 1, half.get());
                in[0] = x.get();
                in[size_t(k) + 1] = bad;
                auto r = testutil::call(p.name, 1, in);
                EXPECT_FALSE(r.ok) << p.name;
                // Position k names the parameter by letter: 0 is a, 1 is b, 2 is c.
                EXPECT_EQ(r.error, std::string(p.name) + ": " + char('a' + k) + " must be a number");
            }
        }
        // The first parameter as int32 is read as the double it holds (no
        // first parameter is a probability, which 2 would fail).
        std::vector<const mxArray *> as_int(size_t(p.nparams) + 1, half.get()), as_double = as_int;
        // The two calls differ only in the first parameter: int32 2 versus double 2.
        as_int[0] = as_double[0] = x.get();
        as_int[1] = i32.get();
        as_double[1] = two.get();
        auto ri = testutil::call(p.name, 1, as_int), rd = testutil::call(p.name, 1, as_double);
        ASSERT_TRUE(ri.ok && rd.ok) << p.name << ": " << ri.error << rd.error;
        // The int32 input must give the same outputs as the double input, element by element.
        EXPECT_EQ(testutil::values(ri.outputs[0].get()), testutil::values(rd.outputs[0].get())) << p.name;
    }
}
