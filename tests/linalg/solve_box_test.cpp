// Min-max residuals and Newton steps of box-constrained problems:
// batchminmax and batchsolvebox, and their batched kernel.
#include "backslash.hpp"
#include "batch_solve.hpp"
#include "lane_test.hpp"
#include "solve_test_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using solvetest::array;
using solvetest::same;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char *kWarning = "Backslash: Matrix is singular to working precision.";

} // namespace

TEST(MinMaxResidual, SelectsTheActiveBound) {
    struct Case {
        const char *what;
        double x, xl, xu, fx, phi;
    } cases[] = {
        {"interior", 0.5, 0, 1, 0.2, 0.2},
        {"below the lower difference", 0.5, 0, 1, -0.7, -0.5},
        {"above the upper difference", 0.5, 0, 1, 3, 0.5},
        // 0.3 - 0.1 rounds to 0.19999999999999998 before the comparison.
        {"just above the rounded lower difference", 0.1, 0.3, 1, 0.2, 0.2},
        {"no bounds", 7, -kInf, kInf, -1e300, -1e300},
        {"NaN value is interior", 0.5, 0, 1, kNaN, kNaN},
        {"NaN lower bound: upper still tested", 0.5, kNaN, 1, 2, 0.5},
        {"NaN point: interior", kNaN, 0, 1, 0.25, 0.25},
        {"lower bound tested first", 0.5, 1, 0, 0.2, 0.5},
    };
    for (const auto &c : cases) {
        double phi = c.fx;
        linalg::minmax_residual(&c.x, &c.xl, &c.xu, &phi, 1);
        EXPECT_TRUE(same(phi, c.phi)) << c.what << ": " << phi;
    }
}

namespace {

// m problems of n variables with a mix of active and interior components,
// singular and NaN cases; vectors m-by-n, J in the matrix batch layout.
struct BoxBatch {
    size_t m, n;
    std::vector<double> f, J, x, xl, xu;
};

BoxBatch make_box_batch(size_t m, size_t n, unsigned long long seed) {
    solvetest::Lcg g(seed);
    BoxBatch b{m, n, std::vector<double>(m * n), std::vector<double>(m * n * n), std::vector<double>(m * n),
               std::vector<double>(m * n), std::vector<double>(m * n)};
    for (size_t t = 0; t < m * n * n; ++t) b.J[t] = g.uniform();
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = 0; j < n; ++j) {
            const size_t k = i + m * j;
            b.J[i + m * (j + n * j)] += 2.0;
            b.x[k] = g.uniform();
            b.xl[k] = g.below(5) == 0 ? -kInf : b.x[k] - 0.5 + 0.5 * g.uniform();
            b.xu[k] = g.below(5) == 0 ? kInf : b.x[k] + 0.5 + 0.5 * g.uniform();
            b.f[k] = 2.0 * g.uniform();
            if (g.below(10) == 0) b.f[k] = b.xl[k] - b.x[k]; // ties with a bound
            if (g.below(30) == 0) b.f[k] = kNaN;
        }
        if (g.below(6) == 0 && n > 1) // interior components with equal Jacobian rows
            for (size_t c = 0; c < n; ++c) b.J[i + m * (1 + n * c)] = b.J[i + m * (0 + n * c)];
    }
    return b;
}

} // namespace

class BoxSolveLanes : public testutil::LaneTest {};

TEST_P(BoxSolveLanes, BitIdenticalToOneAtATime) {
    const size_t width = size_t(lanes());
    for (size_t n = 0; n <= 18; ++n) {
        for (size_t m : {1, 7, 13, 40}) {
            const BoxBatch b = make_box_batch(m, n, 77 * n + m);
            for (bool negate : {false, true}) {
                std::vector<double> D1(m * n), D2(m * n), phi1 = b.f, phi2 = b.f;
                std::vector<double> w(linalg::batch_solve_work_size(n));
                const size_t s1 = linalg::box_solve(b.f.data(), b.J.data(), b.x.data(), b.xl.data(), b.xu.data(),
                                                    m, n, D1.data(), phi1.data(), negate, w.data(), width);
                const size_t s2 = linalg::box_solve_each(b.f.data(), b.J.data(), b.x.data(), b.xl.data(),
                                                         b.xu.data(), m, n, D2.data(), phi2.data(), negate, w.data());
                EXPECT_EQ(s1, s2) << "n=" << n << " m=" << m << " negate=" << negate;
                EXPECT_TRUE(same(D1, D2)) << "n=" << n << " m=" << m << " negate=" << negate;
                EXPECT_TRUE(same(phi1, phi2)) << "n=" << n << " m=" << m << " negate=" << negate;
                // phi holds the complete residual.
                std::vector<double> phi3 = b.f;
                linalg::minmax_residual(b.x.data(), b.xl.data(), b.xu.data(), phi3.data(), m * n);
                EXPECT_TRUE(same(phi1, phi3)) << "n=" << n << " m=" << m;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, BoxSolveLanes, testutil::lane_widths(), testutil::lane_name);

namespace {

// Problem 0 has both components active (the lower bound of component 0, the
// upper one of component 1, whose value equals xu - x); problem 1 has
// component 0 interior and component 1 at its lower bound (value equal to
// xl - x); problem 2 is interior with a singular
// Jacobian. m = 3, n = 2.
struct Fixture {
    mexhost::ArrayPtr x, xl, xu, fx, J;
    Fixture() {
        x = array({3, 2}, {0.5, 0.5, 0.5, 0.5, 0.25, 0.5});
        xl = array({3, 2}, {0, 0, 0, 0, 0, 0});
        xu = array({3, 2}, {1, 1, 1, 1, 1, 1});
        fx = array({3, 2}, {-2, 0.125, 0.1, 0.5, -0.25, 0.2});
        // J_0 = [1 2; 3 4], J_1 = [4 1; 1 3], J_2 = [0 2; 0 4] (zero first column)
        J = array({3, 2, 2}, {1, 4, 0, 3, 1, 0, 2, 1, 2, 4, 3, 4});
    }
};

} // namespace

TEST(BatchMinMaxPlugin, ResidualAndNewtonStep) {
    Fixture s;
    auto r = testutil::call("batchminmax", 2, {s.x.get(), s.xl.get(), s.xu.get(), s.fx.get(), s.J.get()});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.warnings, std::vector<std::string>{kWarning}); // problem 2
    const std::vector<double> phi = testutil::values(r.outputs[0].get());
    EXPECT_EQ(phi, (std::vector<double>{-0.5, 0.125, 0.1, 0.5, -0.25, 0.2}));
    const std::vector<double> dx = testutil::values(r.outputs[1].get());
    // All active: dx = phi.
    EXPECT_EQ(dx[0], -0.5);
    EXPECT_EQ(dx[3], 0.5);
    // Problem 1: dx_1 = phi_1 = -0.25; row 0 of J_1 times dx = -phi_0.
    EXPECT_EQ(dx[4], -0.25);
    EXPECT_NEAR(4 * dx[1] + 1 * dx[4], -0.125, 1e-16);
    // Singular problem: -Inf after negation.
    EXPECT_EQ(dx[2], -kInf);
    EXPECT_EQ(dx[5], -kInf);

    // The residual alone, with the Jacobian neither checked nor read.
    auto bad_J = mexhost::make_array({1, 1}, mxINT16_CLASS);
    auto r1 = testutil::call("batchminmax", 1, {s.x.get(), s.xl.get(), s.xu.get(), s.fx.get(), bad_J.get()});
    ASSERT_TRUE(r1.ok) << r1.error;
    EXPECT_EQ(testutil::values(r1.outputs[0].get()), phi);
    EXPECT_TRUE(r1.warnings.empty());
}

TEST(BatchMinMaxPlugin, PhiHasTheShapeOfFx) {
    Fixture s;
    auto fx = array({1, 3, 2}, testutil::values(s.fx.get()));
    auto r = testutil::call("batchminmax", 2, {s.x.get(), s.xl.get(), s.xu.get(), fx.get(), s.J.get()});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(solvetest::dims(r.outputs[0].get()), (std::vector<size_t>{1, 3, 2}));
    EXPECT_EQ(solvetest::dims(r.outputs[1].get()), (std::vector<size_t>{3, 2}));

    for (auto shape : {std::vector<size_t>{0, 3}, std::vector<size_t>{3, 0}}) {
        auto e = mexhost::make_array(shape, mxDOUBLE_CLASS);
        auto j = mexhost::make_double(0, 0);
        auto re = testutil::call("batchminmax", 2, {e.get(), e.get(), e.get(), e.get(), j.get()});
        ASSERT_TRUE(re.ok) << re.error;
        EXPECT_EQ(solvetest::dims(re.outputs[0].get()), shape);
        EXPECT_EQ(solvetest::dims(re.outputs[1].get()), shape);
    }
}

TEST(BatchSolveBoxPlugin, SolutionWithoutNegation) {
    Fixture s;
    auto r = testutil::call("batchsolvebox", 1, {s.fx.get(), s.J.get(), s.x.get(), s.xl.get(), s.xu.get()});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.warnings, std::vector<std::string>{kWarning});
    auto rm = testutil::call("batchminmax", 2, {s.x.get(), s.xl.get(), s.xu.get(), s.fx.get(), s.J.get()});
    ASSERT_TRUE(rm.ok) << rm.error;
    const auto d = testutil::values(r.outputs[0].get()), dx = testutil::values(rm.outputs[1].get());
    for (size_t t = 0; t < d.size(); ++t) EXPECT_TRUE(same(d[t], -dx[t])) << t;
    // All active: W = -I, so d = x - xl or x - xu.
    EXPECT_EQ(d[0], 0.5);
    EXPECT_EQ(d[3], -0.5);
    EXPECT_EQ(d[2], kInf);

    auto e = mexhost::make_double(0, 2);
    auto j = mexhost::make_double(0, 0);
    auto re = testutil::call("batchsolvebox", 1, {e.get(), j.get(), e.get(), e.get(), e.get()});
    ASSERT_TRUE(re.ok) << re.error;
    EXPECT_EQ(solvetest::dims(re.outputs[0].get()), (std::vector<size_t>{0, 2}));
}

using testutil::expect_messages;

TEST(BatchMinMaxPlugin, MessagesInOrder) {
    Fixture s;
    auto v = s.x.get(), J = s.J.get();
    auto i16 = mexhost::make_array({3, 2}, mxINT16_CLASS);
    auto i16_J = mexhost::make_array({3, 4}, mxINT16_CLASS);
    auto sp = mexhost::make_sparse(3, 2, {0}, {0, 1, 1}, {1.0});
    auto sp_J = mexhost::make_sparse(3, 4, {0}, {0, 1, 1, 1, 1}, {1.0});
    auto short_v = array({5, 1}, {0, 0, 0, 0, 0});
    auto short_J = array({3, 3}, std::vector<double>(9, 1.0));
    std::vector<mexhost::ArrayPtr> elems;
    elems.push_back(mexhost::make_scalar(1));
    auto cell = mexhost::make_cell(1, 1, std::move(elems));
    expect_messages("batchminmax", {
        {1, {v, v, v}, "Four or five arguments must be passed"},
        {3, {v, v, v, v, J, J}, "Four or five arguments must be passed"},
        {3, {i16.get(), v, v, v}, "batchminmax: too many output arguments."},
        {1, {i16.get(), v, v, v}, "Input arguments of inproper type"},
        {1, {v, cell.get(), v, v}, "Input arguments of inproper type"},
        {1, {sp.get(), v, v, v}, "Input arguments of inproper type"},
        {1, {v, sp.get(), v, v}, "Input arguments of inproper type"},
        {2, {v, v, v, short_v.get()}, "Must pass a Jacobian to compute the newton step"},
        {1, {v, short_v.get(), i16.get(), v}, "xl is of improper size"},
        {1, {v, v, short_v.get(), i16.get()}, "xu is of improper size"},
        {1, {v, v, i16.get(), short_v.get()}, "fx is of improper size"},
        {2, {v, v, i16.get(), v, short_J.get()}, "Inputs are not compatible"},
        // xu, fx and J are read as doubles: other classes and sparse arrays
        // are refused after every size check.
        {1, {v, v, i16.get(), v}, "Input arguments of inproper type"},
        {1, {v, v, v, i16.get()}, "Input arguments of inproper type"},
        {1, {v, v, sp.get(), v}, "Input arguments of inproper type"},
        {1, {v, v, v, sp.get()}, "Input arguments of inproper type"},
        {2, {v, v, v, v, i16_J.get()}, "Input arguments of inproper type"},
        {2, {v, v, v, v, sp_J.get()}, "Input arguments of inproper type"},
    });
}

TEST(BatchSolveBoxPlugin, MessagesInOrder) {
    Fixture s;
    auto v = s.x.get(), J = s.J.get();
    auto i16 = mexhost::make_array({3, 2}, mxINT16_CLASS);
    auto i16_J = mexhost::make_array({3, 4}, mxINT16_CLASS);
    auto sp = mexhost::make_sparse(3, 2, {0}, {0, 1, 1}, {1.0});
    auto sp_J = mexhost::make_sparse(3, 4, {0}, {0, 1, 1, 1, 1}, {1.0});
    auto short_v = array({5, 1}, {0, 0, 0, 0, 0});
    auto short_J = array({3, 3}, std::vector<double>(9, 1.0));
    expect_messages("batchsolvebox", {
        {1, {v, J, v, v}, "Five arguments must be passed"},
        {2, {v, J, v, v, v, v}, "Five arguments must be passed"},
        {2, {i16.get(), J, v, v, v}, "batchsolvebox: too many output arguments."},
        {1, {i16.get(), J, v, v, v}, "Input arguments of inproper type"},
        {1, {v, i16_J.get(), v, v, v}, "Input arguments of inproper type"},
        {1, {sp.get(), J, v, v, v}, "Input arguments of inproper type"},
        {1, {v, sp_J.get(), v, v, v}, "Input arguments of inproper type"},
        {1, {v, short_J.get(), i16.get(), v, v}, "Inputs are not compatible"},
        {1, {v, J, short_v.get(), i16.get(), v}, "x is of improper size"},
        {1, {v, J, i16.get(), short_v.get(), v}, "xl is of improper size"},
        {1, {v, J, v, i16.get(), short_v.get()}, "xu is of improper size"},
        // x, xl and xu are read as doubles: refused after the size checks.
        {1, {v, J, i16.get(), v, v}, "Input arguments of inproper type"},
        {1, {v, J, v, i16.get(), v}, "Input arguments of inproper type"},
        {1, {v, J, v, v, sp.get()}, "Input arguments of inproper type"},
    });
}

// The batch of matrices is read by element order: the m-by-n-by-n array
// whose A(i, :, :) is matrix i, the m-by-(n*n) matrix whose row i is A_i(:)'
// and a column of the same values give the same bits in all three batched
// solvers. A page stack P(:, :, i) = A_i converted as
// reshape(permute(P, [3 1 2]), m, []) is that layout; unconverted, it has
// the right element count and is read as other matrices.
TEST(BatchLayout, ThreeDimensionalTwoDimensionalAndColumnFormsAgree) {
    const size_t m = 5, n = 3;
    solvetest::Lcg rng(20261213);
    std::vector<double> pages(m * n * n), batch(m * n * n), B(m * n), lo(m * n, -0.5), hi(m * n, 0.5), x(m * n);
    for (size_t i = 0; i < m; ++i)
        for (size_t c = 0; c < n; ++c)
            for (size_t r = 0; r < n; ++r) {
                const double v = rng.uniform() + (r == c ? 4.0 : 0.0);
                pages[r + n * c + n * n * i] = v;  // P(r, c, i)
                batch[i + m * (r + n * c)] = v;    // permute(P, [3 1 2])(i, r, c)
            }
    for (size_t k = 0; k < m * n; ++k) B[k] = rng.uniform(), x[k] = 0.3 * rng.uniform();
    auto b = array({m, n}, B), xa = array({m, n}, x), xl = array({m, n}, lo), xu = array({m, n}, hi);
    const std::vector<std::vector<size_t>> shapes = {{m, n, n}, {m, n * n}, {m * n * n, 1}};
    const struct {
        const char *name;
        int nargout;
        int output;
    } plugins[] = {{"batchsolve", 1, 0}, {"batchsolvebox", 1, 0}, {"batchminmax", 2, 1}};
    for (const auto &p : plugins) {
        std::vector<std::vector<double>> got;
        for (const auto &shape : shapes) {
            auto A = array(shape, batch);
            std::vector<const mxArray *> in;
            if (std::string(p.name) == "batchsolve") in = {b.get(), A.get()};
            else if (std::string(p.name) == "batchsolvebox") in = {b.get(), A.get(), xa.get(), xl.get(), xu.get()};
            else in = {xa.get(), xl.get(), xu.get(), b.get(), A.get()};
            auto r = testutil::call(p.name, p.nargout, in);
            ASSERT_TRUE(r.ok) << p.name << ": " << r.error;
            got.push_back(testutil::values(r.outputs[size_t(p.output)].get()));
        }
        EXPECT_TRUE(same(got[0], got[1]) && same(got[0], got[2])) << p.name;
    }
    // batchsolve's rows solve the page stack's systems; the page stack
    // passed as it is solves other systems.
    auto A = array({m, n, n}, batch), P = array({n, n, m}, pages);
    auto r = testutil::call("batchsolve", 1, {b.get(), A.get()});
    auto wrong = testutil::call("batchsolve", 1, {b.get(), P.get()});
    ASSERT_TRUE(r.ok && wrong.ok);
    const double *X = mxGetPr(r.outputs[0].get());
    double worst = 0, wrong_worst = 0;
    for (size_t i = 0; i < m; ++i)
        for (size_t row = 0; row < n; ++row) {
            double res = -B[i + m * row], wrong_res = res;
            for (size_t c = 0; c < n; ++c) {
                res += pages[row + n * c + n * n * i] * X[i + m * c];
                wrong_res += pages[row + n * c + n * n * i] * mxGetPr(wrong.outputs[0].get())[i + m * c];
            }
            worst = std::max(worst, std::fabs(res));
            wrong_worst = std::max(wrong_worst, std::fabs(wrong_res));
        }
    EXPECT_LT(worst, 1e-14);
    EXPECT_GT(wrong_worst, 1e-3);
}
