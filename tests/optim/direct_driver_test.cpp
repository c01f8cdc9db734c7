// The C++ DIRECT driver: the standard test problems in both variants,
// stopping rules, maximisation, resuming, progress lines, errors, and batch
// evaluation against one point at a time.
#include "direct_driver.hpp"
#include "direct_problems.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Points the embedded host at the plug-in directory before any search runs, then copies only the
// problem's bounds. Every other option keeps the Options default, so each test sets just the
// options it checks.
direct::Options options_for(const direct::TestProblem &p) {
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    direct::Options o;
    o.lower = p.lower;
    o.upper = p.upper;
    return o;
}

// Adapts the problem's one-argument function to the driver's objective signature by ignoring the
// dimension count. The function is copied into `f` first, so the lambda holds its own copy rather
// than a reference into the problem.
direct::Objective objective_of(const direct::TestProblem &p) {
    const auto f = p.f;
    return [f](const double *x, size_t) { return f(x); };
}

// A misspelt case name throws with that name instead of dereferencing the null that `find_problem`
// returns for an unknown problem.
const direct::TestProblem &problem(const char *name) {
    const direct::TestProblem *p = direct::find_problem(name);
    if (!p) throw std::runtime_error(name);
    return *p;
}

// Status 4 is the stop on coming within the target tolerance. Status 3 is meeting the target
// outright, as in `StoppingRules`. So each budget here is just large enough for the tolerance test
// to fire on its last evaluation.
TEST(DirectDriver, SolvesTheTestProblemsWithinTheirBudgets) {
    // Evaluations needed to come within 0.01% of the global minimum (the
    // figures in docs/direct.md); each run gets exactly that budget.
    struct Case {
        const char *name;
        long long evaluations;
    } cases[] = {{"branin", 195},  {"goldstein-price", 191}, {"camel6", 285},  {"shubert", 2967}, {"hartman3", 199},
                 {"hartman6", 571}, {"shekel5", 155},         {"shekel7", 145}, {"shekel10", 145},
                 // Hidden constraints: +Inf on half the box, NaN at the centre.
                 {"branin-left", 427}, {"camel6-hole", 249}};
    // Every registered problem must have a budget in this list, so adding a problem without one
    // fails here rather than going untested.
    ASSERT_EQ(std::size(cases), direct::test_problems().size());
    for (const auto &c : cases) {
        const auto &p = problem(c.name);
        direct::Options o = options_for(p);
        o.max_evaluations = c.evaluations;
        o.use_target = true;
        o.target = p.minimum;
        const direct::Result r = direct::solve(objective_of(p), o);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.status, 4) << c.name;
        EXPECT_EQ(r.evaluations, c.evaluations) << c.name;
        // A relative error of 1e-4 is the 0.01% the budgets were set for; the error is measured
        // against the problem's stored minimum.
        EXPECT_LT(std::fabs(r.f - p.minimum) / std::fabs(p.minimum), 1e-4) << c.name;
        EXPECT_EQ(p.f(r.x.data()), r.f) << c.name; // the reported point is the one evaluated
        // Each coordinate of the reported point must lie in the closed box `[lower, upper]`.
        for (size_t d = 0; d < p.dimensions(); ++d) {
            EXPECT_GE(r.x[d], p.lower[d]);
            EXPECT_LE(r.x[d], p.upper[d]);
        }
    }
    // The problems' own minima are right: their minimisers give them.
    for (const auto &p : direct::test_problems())
        EXPECT_LT(testutil::rel_err(p.f(p.minimiser.data()), p.minimum), 1e-14) << p.name;
}

// The two runs share every option except the sign, so any difference in the visited points would
// show in the counts and `x` compared below.
TEST(DirectDriver, MaximisingTheNegatedObjectiveRepeatsTheMinimisation) {
    // Maximising -f must visit exactly the points minimising f visits: the
    // root's value and every later one must reach boxpart in the right sign.
    const auto &p = problem("camel6");
    direct::Options o = options_for(p);
    o.use_target = true;
    o.target = p.minimum;
    const direct::Result low = direct::solve(objective_of(p), o);

    // The target is given in the user's sign: maximising `-f` aims at `-minimum`, just as
    // boxpart's `TargetTests` flip it for maximisation.
    o.maximise = true;
    o.target = -p.minimum;
    const auto f = p.f;
    const direct::Result high = direct::solve([f](const double *x, size_t) { return -f(x); }, o);
    ASSERT_TRUE(low.ok && high.ok);
    EXPECT_EQ(high.evaluations, low.evaluations);
    EXPECT_EQ(high.iterations, low.iterations);
    EXPECT_EQ(high.x, low.x);
    EXPECT_EQ(high.f, -low.f);
    // A positive bound also shows that `high.f` is reported in the user's sign, not the negated
    // search sign.
    EXPECT_GT(high.f, 1.03);
}

// The same options run twice, once quietly through `solve` and once with a sink through a `Search`
// object, so that `calls()` can be read afterwards.
TEST(DirectDriver, ProgressLinesDoNotChangeTheSearch) {
    const auto &p = problem("hartman3");
    direct::Options o = options_for(p);
    o.max_evaluations = 600;
    const direct::Result quiet = direct::solve(objective_of(p), o);

    std::string printed;
    o.show_progress = true;
    // The sink is handed each batch of progress text and concatenates the batches into `printed`.
    o.progress_sink = [&](const std::string &s) { printed += s; };
    direct::Search loud(objective_of(p), o);
    const direct::Result r = loud.run();
    ASSERT_TRUE(quiet.ok && r.ok);
    EXPECT_EQ(r.x, quiet.x);
    EXPECT_EQ(r.f, quiet.f);
    EXPECT_EQ(r.evaluations, quiet.evaluations);
    EXPECT_EQ(r.iterations, quiet.iterations);
    EXPECT_EQ(r.status, 1);
    // More than three calls means the lines came back from several separate calls. Their
    // concatenation must still hold exactly one line per iteration.
    EXPECT_GT(loud.calls(), 3); // the lines arrive in batches
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), r.iterations);
    // The format matches boxpart's own progress line. The last line must show the final iteration,
    // best value and evaluation count of the result.
    char last[128];
    std::snprintf(last, sizeof last, "Iter: %4lld   fbest: %15.10f    fn evals: %8lld\n", r.iterations, r.f,
                  r.evaluations);
    EXPECT_EQ(printed.substr(printed.size() - std::string(last).size()), last);
}

// Each case leaves every other rule out of reach: an iteration limit of 100000, a budget of 5000,
// or no target, so the case's own status is the only one that can occur.
TEST(DirectDriver, StoppingRules) {
    const auto &p = problem("branin");
    struct Case {
        const char *what;
        long long evaluations, iterations;
        bool use_target;
        double target;
        int size_level;
        long long size_evaluations;
        int status;
    } cases[] = {
        {"evaluation budget", 150, 100000, false, 0, 0, 0, 1},
        {"iteration limit", 5000, 7, false, 0, 0, 0, 6},
        {"target reached outright", 5000, 100000, true, 1e9, 0, 0, 3},
        {"size stop", 5000, 100000, false, 0, 12, 60, 5},
    };
    // Options start from the problem bounds each time, so no setting leaks from one case into the
    // next.
    for (const auto &c : cases) {
        direct::Options o = options_for(p);
        o.max_evaluations = c.evaluations;
        o.max_iterations = c.iterations;
        o.use_target = c.use_target;
        o.target = c.target;
        o.size_stop_level = c.size_level;
        o.size_stop_min_evaluations = c.size_evaluations;
        const direct::Result r = direct::solve(objective_of(p), o);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_STREQ(r.status_text.c_str(), direct::status_text(c.status));
        EXPECT_LE(r.evaluations, c.evaluations) << c.what;
        // A division that would pass the budget is not made. In two dimensions a division adds at
        // most four points (a pair per long side), so the count ends no more than four short.
        if (c.status == 1) {
            EXPECT_GT(r.evaluations, c.evaluations - 5) << c.what;
        }
        if (c.status == 6) {
            EXPECT_EQ(r.iterations, 7) << c.what;
        }
        // A target of 1e9 lies far above the values found, so the check after the first iteration
        // already meets it.
        if (c.status == 3) {
            EXPECT_EQ(r.iterations, 1) << c.what;
        }
        // The size stop is held back until `size_stop_min_evaluations` have been spent, so a
        // status-5 run has used at least 60.
        if (c.status == 5) {
            EXPECT_GE(r.evaluations, 60) << c.what;
        }
    }
}

// Each sign runs the same search: the user's objective is `s * f`, and comparisons below are made
// in the search sign `s`.
TEST(DirectDriver, ResumesWithALargerBudgetInEitherSign) {
    const auto &p = problem("shekel7");
    const auto f = p.f;
    double low_f = 0;
    for (bool maximise : {false, true}) {
        direct::Options o = options_for(p);
        o.max_evaluations = 100;
        o.maximise = maximise;
        const double s = maximise ? -1.0 : 1.0;
        direct::Search search([f, s](const double *x, size_t) { return s * f(x); }, o);
        const direct::Result first = search.run();
        ASSERT_TRUE(first.ok);
        EXPECT_EQ(first.status, 1);
        const long long calls = search.calls();
        // With the budget not raised there is nothing to do: the call count and the evaluation
        // count stay as the first run left them.
        const direct::Result same = search.resume(100, 0); // nothing raised: nothing to do
        EXPECT_EQ(search.calls(), calls);
        EXPECT_EQ(same.evaluations, first.evaluations);
        // Raising the budget to 400 continues from the stored state. The result must end within
        // the new budget and add iterations without worsening the best value.
        const direct::Result more = search.resume(400, 0);
        ASSERT_TRUE(more.ok);
        EXPECT_EQ(more.status, 1);
        EXPECT_GT(more.evaluations, 300);
        EXPECT_LE(more.evaluations, 400);
        EXPECT_GT(more.iterations, first.iterations);
        // Multiplied by `s`, both values are in the minimising sign, where the best may only fall
        // or stay.
        EXPECT_LE(s * more.f, s * first.f);
        // The reported value is exactly the objective at the reported point, in the user's sign.
        EXPECT_EQ(s * f(more.x.data()), more.f);
        // Both signs make the same search.
        if (!maximise) low_f = more.f;
        else EXPECT_EQ(more.f, -low_f);
    }
}

// A target stop makes both runs end on the same rule, so their counts and points can be compared
// directly.
TEST(DirectDriver, GrowsTheLevelArraysWhenTheyRunOut) {
    const auto &p = problem("goldstein-price");
    direct::Options o = options_for(p);
    o.use_target = true;
    o.target = p.minimum;
    direct::Search roomy(objective_of(p), o);
    // This is set after `roomy` is built; `tight` starts with room for only three levels and must
    // grow the level arrays mid-search.
    o.level_capacity = 3;
    direct::Search tight(objective_of(p), o);
    const direct::Result a = roomy.run(), b = tight.run();
    ASSERT_TRUE(a.ok && b.ok) << b.error;
    EXPECT_EQ(b.status, 4);
    EXPECT_EQ(b.evaluations, a.evaluations);
    EXPECT_EQ(b.x, a.x);
    // Growing the level arrays costs extra calls but must not change the search: the evaluations
    // and the point match the roomy run.
    EXPECT_GT(tight.calls(), roomy.calls());
}

// The objective is reached through a registered name, with one extra argument passed after the
// trial vector.
TEST(DirectDriver, ObjectiveByNameWithExtraArguments) {
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    mexhost::register_function("driver_test_shifted", [](int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
        // `prhs` holds the trial vector first, then the single extra argument.
        ASSERT_EQ(nrhs, 2);
        const double *x = mxGetPr(prhs[0]);
        const double shift = mxGetScalar(prhs[1]);
        // The minimum 0 lies at `(shift, -shift)`, that is `(0.25, -0.25)`, which the checks below
        // look for within 0.01.
        plhs[0] = mxCreateDoubleScalar((x[0] - shift) * (x[0] - shift) + (x[1] + shift) * (x[1] + shift));
    });
    direct::Options o;
    o.lower = {-1, -1};
    o.upper = {1, 1};
    o.use_target = true;
    o.target = 0.0;
    o.target_tolerance = 0.0;
    o.max_evaluations = 400;
    std::vector<mexhost::ArrayPtr> extra;
    extra.push_back(mexhost::make_scalar(0.25));
    // The `Search` takes the name string and the extra arguments. `extra` is moved in, so the test
    // keeps no handle to the shift array.
    direct::Search s(mexhost::make_string("driver_test_shifted"), std::move(extra), o);
    const direct::Result r = s.run();
    // Unregistering before the assertions keeps a failing `ASSERT`, which leaves the test early,
    // from leaving the name registered for later tests.
    mexhost::unregister_function("driver_test_shifted");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NEAR(r.x[0], 0.25, 0.01);
    EXPECT_NEAR(r.x[1], -0.25, 0.01);
}

// Each case breaks one input rule with otherwise valid options. The error comes back in the
// result, with `ok` false, rather than as an exception.
TEST(DirectDriver, ReportsErrors) {
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    auto quad = [](const double *x, size_t) { return x[0] * x[0]; };
    struct Case {
        const char *what;
        std::vector<double> lower, upper;
        long long budget;
        const char *error;
    } cases[] = {
        {"no dimensions", {}, {}, 10, "The search box needs at least one dimension."},
        {"bounds of different lengths", {0, 0}, {1}, 10, "The lower and upper bounds differ in length."},
        {"empty interval", {1}, {1}, 10, "Every lower bound must be finite and below its finite upper bound."},
        {"infinite bound", {0}, {INFINITY}, 10, "Every lower bound must be finite and below its finite upper bound."},
        {"no budget", {0}, {1}, 0, "max_evaluations must be a whole number from 1 to 2147483647."},
        {"budget beyond 32-bit point indices", {0}, {1}, 3000000000LL,
         "max_evaluations must be a whole number from 1 to 2147483647."},
    };
    // Bounds and budget are checked per case. The last budget, 3000000000, is just above the
    // 32-bit limit named in the message.
    for (const auto &c : cases) {
        direct::Options o;
        o.lower = c.lower;
        o.upper = c.upper;
        o.max_evaluations = c.budget;
        const direct::Result r = direct::solve(quad, o);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }

    // Options out of range, each named in its message.
    struct OptionCase {
        const char *error;
        std::function<void(direct::Options &)> set;
    } option_cases[] = {
        {"max_iterations must be a whole number, not negative.", [](direct::Options &o) { o.max_iterations = -1; }},
        {"epsilon must be a finite number, 0 or above.", [](direct::Options &o) { o.epsilon = -1e-4; }},
        {"epsilon must be a finite number, 0 or above.", [](direct::Options &o) { o.epsilon = NAN; }},
        {"size_stop_level must be a whole number, not negative.", [](direct::Options &o) { o.size_stop_level = -2; }},
        {"size_stop_evaluations must be a whole number, not negative.",
         [](direct::Options &o) { o.size_stop_min_evaluations = -1; }},
        {"level_capacity must be a whole number from 0 to 32766 for this number of dimensions.",
         [](direct::Options &o) { o.level_capacity = 40000; }},
        {"target must be a number, not NaN.", [](direct::Options &o) { o.use_target = true, o.target = NAN; }},
        {"target_tolerance must be a number, not NaN.", [](direct::Options &o) { o.target_tolerance = NAN; }},
    };
    // Valid two-dimensional bounds and the default budget make the changed option the only fault,
    // so its message must name exactly that option.
    for (const auto &c : option_cases) {
        direct::Options o;
        o.lower = {0, 0};
        o.upper = {1, 1};
        c.set(o);
        const direct::Result r = direct::solve(quad, o);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_EQ(r.error, c.error);
    }

    // An objective that throws ends the search with its message; the search
    // cannot be resumed after that.
    for (int failing_call : {1, 30}) {
        int calls = 0;
        direct::Options o;
        o.lower = {0, 0};
        o.upper = {1, 1};
        o.max_evaluations = 200;
        direct::Search s(
            [&](const double *x, size_t) {
                if (++calls == failing_call) throw std::runtime_error("model diverged");
                return x[0] + x[1];
            },
            o);
        const direct::Result r = s.run();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "model diverged");
        // After an objective error the search refuses to resume. It repeats the stored message
        // behind a fixed prefix, and no further objective calls are made.
        const direct::Result again = s.resume(400, 0);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.error, "The search stopped with an error earlier: model diverged");
    }
}

// NaN and infinite values are a hidden constraint: the search goes on around
// them, counts them and never reports one as the minimum.
TEST(DirectDriver, NonFiniteValuesAreAHiddenConstraint) {
    // Each case keeps the problem's box but changes the objective; the target is the best finite
    // value left.
    const auto &p = problem("branin");
    const auto &camel = problem("camel6");
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Branin without the half x1 >= 2.5 (the centre included): the least
    // value left is the minimum at (-pi, 12.275).
    auto branin_left = [f = p.f, inf](const double *x, size_t) { return x[0] >= 2.5 ? inf : f(x); };
    struct Case {
        const char *what;
        direct::Objective f;
        // The problem is held by reference; it names the search box for `options_for`.
        const direct::TestProblem &box;
        double minimum;
        bool maximise;
    } cases[] = {
        {"NaN at the centre", [f = camel.f, nan](const double *x, size_t) { return x[0] == 0 && x[1] == 0 ? nan : f(x); },
         camel, camel.minimum, false},
        {"Inf on half the box", branin_left, p, p.minimum, false},
        {"-Inf on half the box, maximised",
         [branin_left](const double *x, size_t n) { return -branin_left(x, n); }, p, -p.minimum, true},
    };
    // A budget of 5000 leaves ample room, so status 4, the target-tolerance stop, is the expected
    // end.
    for (const auto &c : cases) {
        direct::Options o = options_for(c.box);
        o.max_evaluations = 5000;
        o.maximise = c.maximise;
        o.use_target = true;
        o.target = c.minimum;
        direct::Search s(c.f, o);
        const direct::Result r = s.run();
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.status, 4) << c.what;
        // At least one non-finite value must have been met and counted, yet not every value, or no
        // finite best would exist.
        EXPECT_GE(r.nonfinite, 1) << c.what;
        EXPECT_LT(r.nonfinite, r.evaluations) << c.what;
        EXPECT_LT(std::fabs(r.f - c.minimum) / std::fabs(c.minimum), 1e-4) << c.what;
        EXPECT_EQ(c.f(r.x.data(), r.x.size()), r.f) << c.what; // a value the objective gave
    }

    // 1/x1: Inf at the centre; the search still descends along x1 < 0.
    int evaluations = 0, infinite = 0;
    // At the centre `x1 = 0`, so the root value `1 / 0` is `+Inf`. Every later point with `x1 < 0`
    // gives a finite negative value.
    direct::Options o;
    o.lower = {-1, -1};
    o.upper = {1, 1};
    o.max_evaluations = 300;
    const direct::Result r = direct::solve(
        [&](const double *x, size_t) {
            ++evaluations;
            const double v = 1 / x[0];
            infinite += std::isinf(v);
            return v;
        },
        o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 1);
    // `nonfinite` must match the test's own count of infinite values exactly, and the evaluation
    // count must match too.
    EXPECT_EQ(r.evaluations, evaluations);
    EXPECT_EQ(r.nonfinite, infinite);
    EXPECT_GE(r.nonfinite, 1);
    // A value below -5 needs `x1` above -0.2, so the search must have descended towards the side
    // of the discontinuity with negative values.
    EXPECT_LT(r.f, -5);
    EXPECT_EQ(r.f, 1 / r.x[0]);

    // Nothing finite anywhere: the search explores the whole budget (a
    // target or size stop met by a stand-in does not count) and says it
    // found no value, without reporting a point.
    for (double bad : {nan, inf, -inf}) {
        direct::Options q;
        q.lower = {0, 0, 0};
        q.upper = {1, 2, 3};
        q.max_evaluations = 200;
        q.use_target = true;
        q.target = 1e301;
        q.size_stop_level = 30;
        const direct::Result all = direct::solve([bad](const double *, size_t) { return bad; }, q);
        ASSERT_TRUE(all.ok) << all.error;
        EXPECT_EQ(all.status, direct::kNoFiniteValue) << bad;
        EXPECT_STREQ(all.status_text.c_str(), "no finite objective value found");
        // The budget rule can stop a few points short of 200, hence the check for more than 190.
        EXPECT_GT(all.evaluations, 190);
        EXPECT_LT(all.iterations, 50); // it stops when the budget is spent
        EXPECT_EQ(all.nonfinite, all.evaluations);
        // With no finite value, the reported value and every coordinate of the reported point are
        // NaN.
        EXPECT_TRUE(std::isnan(all.f));
        ASSERT_EQ(all.x.size(), 3u);
        EXPECT_TRUE(std::isnan(all.x[0]));
    }
}

// Stand-ins stay worse than every finite value as larger finite values turn
// up: a search whose finite values keep growing never reports a stand-in
// point, and its best value is the least the objective returned.
TEST(DirectDriver, StandInsStayAboveGrowingFiniteValues) {
    // `least` records the smallest finite value the objective returned, which must equal the
    // reported best exactly.
    double least = std::numeric_limits<double>::infinity();
    long long calls = 0;
    direct::Options o;
    o.lower = {-1, -1};
    o.upper = {1, 1};
    o.max_evaluations = 2000;
    const direct::Result r = direct::solve(
        [&](const double *x, size_t) {
            ++calls;
            // Undefined on the disc of radius 0.3; elsewhere steep, so the
            // finite values soon exceed any stand-in chosen early on.
            const double r2 = x[0] * x[0] + x[1] * x[1];
            // The disc `r2 < 0.09` has radius 0.3 and holds the centre, so the root evaluation is
            // already NaN.
            if (r2 < 0.09) return std::numeric_limits<double>::quiet_NaN();
            // Along `x1` the value runs from `e^0 = 1` at `x1 = -1` through `e^40`, about 2.4e17,
            // at `x1 = 0`, to `e^80`, about 5.5e34, at `x1 = 1`. Finite values therefore keep
            // growing as the search spreads out.
            const double v = std::exp(40 * (x[0] + 1)) * (1 + x[1] * x[1]);
            least = std::min(least, v);
            return v;
        },
        o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.f, least);
    EXPECT_GT(r.nonfinite, 0);
}

TEST(DirectDriver, ComplexValuesAreRefused) {
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    // Call 1 makes the root value complex; call 25 makes a later evaluation complex.
    for (int failing_call : {1, 25}) {
        int calls = 0;
        // The lambda captures `calls` and `failing_call` by reference and is registered again in
        // each loop pass with that pass's failing call.
        mexhost::register_function("driver_test_complex", [&](int, mxArray *plhs[], int, const mxArray *prhs[]) {
            const double *x = mxGetPr(prhs[0]);
            // Only the failing call returns a complex matrix; its imaginary part is set to 0.5
            // below.
            plhs[0] = mxCreateDoubleMatrix(1, 1, ++calls == failing_call ? mxCOMPLEX : mxREAL);
            mxGetPr(plhs[0])[0] = x[0] * x[0] + x[1];
            if (mxIsComplex(plhs[0])) mxGetPi(plhs[0])[0] = 0.5;
        });
        direct::Options o;
        o.lower = {-1, -1};
        o.upper = {1, 1};
        direct::Search s(mexhost::make_string("driver_test_complex"), {}, o);
        const direct::Result r = s.run();
        mexhost::unregister_function("driver_test_complex");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "The objective returned a complex value; it must return a real number.");
        // The search stops on the complex value: exactly `failing_call` evaluations were made.
        EXPECT_EQ(calls, failing_call);
    }
}

// The point arrays start small and double as the search needs them, so a
// huge budget costs only what the evaluations use; the search is the one a
// budget-sized allocation would make.
TEST(DirectDriver, PointArraysGrowWithTheSearch) {
    const auto &p = problem("branin");
    direct::Options o = options_for(p);
    o.use_target = true;
    o.target = p.minimum;
    // A budget of one billion must not make the search allocate for one billion points.
    o.max_evaluations = 1000000000;
    direct::Search huge(objective_of(p), o);
    const direct::Result a = huge.run();
    ASSERT_TRUE(a.ok) << a.error;
    // This is the same 195-evaluation search as in the budget test, so a small initial allocation
    // leaves the result unchanged.
    EXPECT_EQ(a.evaluations, 195);
    // The capacity never grew, so the first arrays already held all 195 points.
    EXPECT_EQ(huge.capacity(), direct::Search::kInitialCapacity);

    // Beyond the first arrays: the capacity follows the evaluations and
    // stops at the budget.
    const auto &s = problem("shubert");
    direct::Options q = options_for(s);
    q.max_evaluations = 150000;
    direct::Search grown(objective_of(s), q);
    const direct::Result b = grown.run();
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.status, 1);
    EXPECT_GT(b.evaluations, 150000 - 4);
    EXPECT_LE(b.evaluations, 150000);
    // The capacity follows the evaluations upwards but stops at the budget of 150000 exactly,
    // never a doubled size past it.
    EXPECT_EQ(grown.capacity(), 150000);
    EXPECT_EQ(s.f(b.x.data()), b.f);

    q.max_evaluations = 1000000000;
    // The budget is unlimited here, so the iteration limit, status 6, ends the run at about half
    // of the earlier iterations.
    q.max_iterations = b.iterations / 2;
    direct::Search part(objective_of(s), q);
    const direct::Result c = part.run();
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.status, 6);
    EXPECT_GT(c.evaluations, direct::Search::kInitialCapacity);
    // Doubling never leaves the capacity above twice the evaluations used.
    EXPECT_LE(part.capacity(), 2 * c.evaluations);
}

} // namespace

namespace {

// The points an objective was called at, in order, and the values returned.
struct Trace {
    // `points` holds `n` coordinates per call, one call after another; `values` holds one entry
    // per call.
    std::vector<double> points, values;
};

// The returned objective keeps a reference to `t`, so the `Trace` must outlive every search using
// it.
direct::Objective traced(const direct::TestProblem &p, double sign, Trace &t) {
    const auto f = p.f;
    return [f, sign, &t](const double *x, size_t n) {
        t.points.insert(t.points.end(), x, x + n);
        t.values.push_back(sign * f(x));
        return t.values.back();
    };
}

// `x` holds `count` points one after another, `n` coordinates each. Each value is written to
// `values[i]` and traced in the same order as the one-at-a-time objective.
direct::BatchObjective traced_batch(const direct::TestProblem &p, double sign, Trace &t, std::vector<size_t> &sizes) {
    const auto f = p.f;
    return [f, sign, &t, &sizes](const double *x, size_t count, size_t n, double *values) {
        // Each batch size is recorded so the tests can check how evaluations were grouped.
        sizes.push_back(count);
        for (size_t i = 0; i < count; ++i) {
            t.points.insert(t.points.end(), x + i * n, x + (i + 1) * n);
            values[i] = sign * f(x + i * n);
            t.values.push_back(values[i]);
        }
    };
}

// `memcmp` compares bit patterns: NaN equals a NaN with the same bits, and -0 differs from +0,
// unlike `==`. The empty case skips `memcmp` on data that may be null.
bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

} // namespace

// The same problems and budgets check as the first test, with `locally_biased` set; each variant
// has its own evaluation counts.
TEST(DirectDriver, LocallyBiasedVariantCounts) {
    // Gablonsky and Kelley's variant: evaluations to come within 0.01% of
    // the minimum (docs/direct.md), each run with exactly that budget.
    struct Case {
        const char *name;
        long long evaluations;
    } cases[] = {{"branin", 159},  {"goldstein-price", 115}, {"camel6", 191},  {"shubert", 2043}, {"hartman3", 111},
                 {"hartman6", 295}, {"shekel5", 147},         {"shekel7", 141}, {"shekel10", 139},
                 {"branin-left", 383}, {"camel6-hole", 161}};
    // The case list must again cover every registered problem.
    ASSERT_EQ(std::size(cases), direct::test_problems().size());
    for (const auto &c : cases) {
        const auto &p = problem(c.name);
        direct::Options o = options_for(p);
        o.locally_biased = true;
        o.max_evaluations = c.evaluations;
        o.use_target = true;
        o.target = p.minimum;
        const direct::Result r = direct::solve(objective_of(p), o);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.status, 4) << c.name;
        EXPECT_EQ(r.evaluations, c.evaluations) << c.name;
        EXPECT_LT(std::fabs(r.f - p.minimum) / std::fabs(p.minimum), 1e-4) << c.name;
        EXPECT_EQ(p.f(r.x.data()), r.f) << c.name;
    }
}

// Each case solves the same problem twice: once through a per-point objective and once through a
// batch objective. Both are traced into separate `Trace`s for comparison.
TEST(DirectDriver, BatchEvaluationMakesTheOneAtATimeSearch) {
    // Same points in the same order, same values, same result: both
    // variants, a hidden constraint, maximisation, a capacity that stops
    // an iteration part-way and both budget rules.
    struct Case {
        const char *name;
        bool locally_biased, maximise;
        long long budget;
        direct::BudgetRule rule;
    } cases[] = {{"shekel5", false, false, 700, direct::BudgetRule::BeforeDivision},
                 {"shekel5", true, false, 700, direct::BudgetRule::BeforeDivision},
                 {"hartman6", false, false, 1000, direct::BudgetRule::AfterIteration},
                 {"hartman6", true, true, 1000, direct::BudgetRule::AfterIteration},
                 {"branin-left", false, false, 500, direct::BudgetRule::BeforeDivision},
                 {"camel6-hole", true, true, 400, direct::BudgetRule::AfterIteration}};
    for (const auto &c : cases) {
        const auto &p = problem(c.name);
        direct::Options o = options_for(p);
        o.locally_biased = c.locally_biased;
        o.max_evaluations = c.budget;
        o.budget_rule = c.rule;
        o.maximise = c.maximise;
        // Maximisation cases hand the search the negated function, so the traced values are in the
        // user's sign.
        const double sign = c.maximise ? -1.0 : 1.0;
        Trace one, many;
        std::vector<size_t> sizes;
        const direct::Result a = direct::solve(traced(p, sign, one), o);
        const direct::Result b = direct::solve(traced_batch(p, sign, many, sizes), o);
        ASSERT_TRUE(a.ok && b.ok) << c.name << ": " << a.error << b.error;
        EXPECT_EQ(one.points, many.points) << c.name;
        // Bitwise comparison is used because hidden-constraint cases return NaN, which `==` would
        // never find equal.
        EXPECT_TRUE(same_bits(one.values, many.values)) << c.name;
        EXPECT_EQ(a.x, b.x) << c.name;
        EXPECT_TRUE(same_bits({a.f}, {b.f})) << c.name;
        EXPECT_EQ(std::make_tuple(a.evaluations, a.iterations, a.status, a.nonfinite),
                  std::make_tuple(b.evaluations, b.iterations, b.status, b.nonfinite))
            << c.name;
        // The root alone, then one batch per iteration.
        ASSERT_FALSE(sizes.empty());
        // The first batch holds the root alone; each later batch gathers one iteration's new
        // points.
        EXPECT_EQ(sizes[0], 1u) << c.name;
        EXPECT_LE(sizes.size(), size_t(b.iterations) + 1) << c.name;
        // Some batch must exceed `2n` points, the most a single division adds, so at least one
        // iteration divided several boxes at once.
        EXPECT_GT(*std::max_element(sizes.begin(), sizes.end()), 2 * p.dimensions()) << c.name;
    }
}

// The run with `AfterIteration` is compared with a run that has an unlimited budget but is capped
// at the same iteration count.
TEST(DirectDriver, AfterIterationBudgetFinishesTheIteration) {
    // The iteration that reaches the budget is finished, whatever room the
    // arrays had: the search is the one an unlimited budget makes, cut at
    // the end of that iteration.
    const auto &p = problem("hartman6");
    direct::Options o = options_for(p);
    o.budget_rule = direct::BudgetRule::AfterIteration;
    o.max_evaluations = 9000; // past the arrays' first size
    const direct::Result r = direct::solve(objective_of(p), o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 1);
    // With `AfterIteration` the last iteration is completed, so the count may pass 9000.
    EXPECT_GE(r.evaluations, 9000);
    direct::Options free = options_for(p);
    free.max_evaluations = 1000000;
    free.max_iterations = r.iterations;
    const direct::Result u = direct::solve(objective_of(p), free);
    ASSERT_TRUE(u.ok) << u.error;
    EXPECT_EQ(u.status, 6);
    // The capped unlimited run must reach the same evaluation count, iteration and point, so the
    // budget only decided where to stop.
    EXPECT_EQ(std::make_tuple(u.evaluations, u.iterations), std::make_tuple(r.evaluations, r.iterations));
    EXPECT_EQ(u.x, r.x);
    free.max_iterations = r.iterations - 1;
    // One iteration fewer stays under 9000, so the budget was crossed in the final iteration.
    EXPECT_LT(direct::solve(objective_of(p), free).evaluations, 9000);
}

// Each case sets one size tolerance, or a tiny volume with a length, and the last of these must
// decide the status.
TEST(DirectDriver, VolumeAndLengthStops) {
    const auto &p = problem("shekel5");
    struct Case {
        bool locally_biased;
        double volume, length;
        int status;
    } cases[] = {{true, 1e-8, 0, direct::kVolumeSmall},
                 {false, 1e-8, 0, direct::kVolumeSmall},
                 {true, 0, 1e-3, direct::kLengthSmall},
                 {false, 0, 1e-3, direct::kLengthSmall},
                 {true, 1e-30, 1e-3, direct::kLengthSmall}};
    for (const auto &c : cases) {
        direct::Options o = options_for(p);
        o.locally_biased = c.locally_biased;
        o.max_evaluations = 100000;
        o.volume_tolerance = c.volume;
        o.length_tolerance = c.length;
        std::vector<long long> iterations;
        // The callback runs once per iteration with the current best point, its value and the
        // iteration number. Its value must be the objective at that point.
        o.on_iteration = [&](const std::vector<double> &x, double f, long long it, long long) {
            EXPECT_EQ(p.f(x.data()), f);
            iterations.push_back(it);
        };
        const direct::Result r = direct::solve(objective_of(p), o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.status_text, direct::status_text(c.status));
        ASSERT_EQ(iterations.size(), size_t(r.iterations));
        EXPECT_EQ(iterations.back(), r.iterations);
        // One iteration less does not stop on size.
        o.max_iterations = r.iterations - 1;
        EXPECT_EQ(direct::solve(objective_of(p), o).status, 6);
    }
    direct::Options bad = options_for(p);
    // A volume tolerance of 2 is outside `[0, 1]` and is refused with a message naming the option.
    bad.volume_tolerance = 2;
    EXPECT_EQ(direct::solve(objective_of(p), bad).error, "volume_tolerance must be between 0 and 1.");
}
