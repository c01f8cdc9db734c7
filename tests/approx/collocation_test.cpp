// Chebyshev nodes (chebnodes), derivatives of tensor Chebyshev expansions
// (tpolyderiv) and Gaussian quadrature (gausslegendre, gausshermite):
// against the mpmath tables of tools/refdata/gen_quadrature.py and
// gen_chebyshev_deriv.py, the exactness of the rules on polynomials for
// every n up to a few hundred, and the grids and messages of the plug-ins.
#include "chebyshev_deriv.hpp"
#include "chebyshev_eval.hpp"
#include "chebyshev_nodes.hpp"
#include "gauss_quadrature.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

using mexhost::ArrayPtr;
using mexhost::make_double;
using mexhost::make_scalar;
using mexhost::make_string;

namespace {

const double kEps = std::numeric_limits<double>::epsilon();

// Rows "n x w" of a table, grouped by n.
std::map<std::size_t, std::vector<std::vector<double>>> rules(const char *file) {
    // Each table row holds n, a node and its weight, so every rule collects its rows in file
    // order. The tests compare ref[i] with output i, so the table must list nodes in the order the
    // routine returns them. The cast truncates the stored n.
    std::map<std::size_t, std::vector<std::vector<double>>> by_n;
    for (const auto &r : testutil::read_table(file)) by_n[std::size_t(r[0])].push_back({r[1], r[2]});
    return by_n;
}

// Weighted sum of x_i^power. For a rule that is exact on x^power, it equals the integral against
// the rule's measure: for Legendre on [0, 1] and power 1 that is 0.5.
double moment(const std::vector<double> &x, const std::vector<double> &w, int power) {
    double s = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) s += w[i] * std::pow(x[i], power);
    return s;
}

std::vector<double> eval(const std::vector<double> &c, std::size_t p, const std::vector<double> &x, std::size_t m,
                         const std::vector<std::size_t> &n, const std::vector<double> &a,
                         const std::vector<double> &b) {
    // N is the product of the per-dimension counts, which is the number of coefficient rows per
    // column: n = {4, 5} gives N = 20.
    std::size_t N = 1;
    for (auto k : n) N *= k;
    // y holds m points for each of the p columns. The work size comes from N, p and the first
    // count. counts has one slot more than there are dimensions, and x is read as m points laid
    // out coordinate by coordinate.
    std::vector<double> y(m * p), work(approx::chebyshev_eval_work_size(N, p, n[0]));
    std::vector<std::size_t> counts(n.size() + 1);
    approx::chebyshev_eval(c.data(), N, p, x.data(), m, n.size(), n.data(), a.data(), b.data(), y.data(),
                           work.data(), counts.data());
    return y;
}

} // namespace

TEST(GaussLegendre, MatchesMpmathNodesAndWeights) {
    // The table's rules are on [-1, 1], so nodes and weights are computed on that interval and
    // compared unscaled.
    for (const auto &[n, ref] : rules("quadrature_legendre.txt")) {
        std::vector<double> x(n), w(n);
        approx::gauss_legendre(n, -1.0, 1.0, x.data(), w.data());
        // Weights lose about an ulp per ten nodes (40 at n = 600).
        const double wtol = (16.0 + double(n) / 10.0) * kEps;
        // Nodes get an absolute bound of 2 ulps because |x| <= 1. Weights get the relative bound
        // wtol, which grows with n: n = 100 gives (16 + 10) eps = 26 eps.
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i], ref[i][0], 2 * kEps) << "n = " << n << ", node " << i;
            EXPECT_LE(testutil::rel_err(w[i], ref[i][1]), wtol) << "n = " << n << ", weight " << i;
        }
    }
}

TEST(GaussHermite, MatchesMpmathNodesAndWeights) {
    for (const auto &[n, ref] : rules("quadrature_hermite.txt")) {
        std::vector<double> z(n), w(n);
        // The moments checked later (1, 1 and 3 for powers 0, 2 and 4) are those of the standard
        // normal, which is the measure these weights belong to.
        approx::gauss_hermite_normal(n, z.data(), w.data());
        for (std::size_t i = 0; i < n; ++i) {
            const double zi = ref[i][0];
            // The node bound is absolute for |z| <= 1 and relative beyond it, so outer nodes near
            // 40 get about 80 eps.
            EXPECT_NEAR(z[i], zi, 2 * kEps * std::max(1.0, std::fabs(zi))) << "n = " << n << ", node " << i;
            // The outer weights lose a little with the square of their node
            // (about 180 ulps at z = 40, n = 400).
            if (ref[i][1] > 1e-300) {
                // The bound widens with z squared: at z = 10 it is (32 + 25) eps = 57 eps.
                EXPECT_LE(testutil::rel_err(w[i], ref[i][1]), (32.0 + 0.25 * zi * zi) * kEps)
                    << "n = " << n << ", weight " << i;
            } else {
                // Reference weights at or below 1e-300 are too close to the bottom of the double
                // range for a relative error to mean anything. The test only requires the computed
                // weight to be tiny as well.
                EXPECT_LE(w[i], 1e-299) << "n = " << n << ", weight " << i;
            }
        }
    }
}

// Every n up to 400 (and the largest admitted): n distinct ascending nodes
// and the moments the rule must integrate exactly. A start that converges
// to a neighbouring zero shows as a repeated node or a wrong moment.
TEST(GaussRules, ExactOnLowMomentsForEveryCount) {
    std::vector<std::size_t> counts;
    for (std::size_t n = 1; n <= 400; ++n) counts.push_back(n);
    // Besides 1 to 400, the list holds two larger counts and the largest count the routines admit.
    counts.insert(counts.end(), {1000, 4097, approx::kMaxQuadratureNodes});
    for (std::size_t n : counts) {
        std::vector<double> x(n), w(n), z(n), v(n);
        // On [0, 1] the power-k moment is 1/(k+1), giving the targets 1, 0.5 and 0.25 used below.
        approx::gauss_legendre(n, 0.0, 1.0, x.data(), w.data());
        approx::gauss_hermite_normal(n, z.data(), v.data());
        // ASSERT stops at the first node that is not strictly above its predecessor, which is how
        // a duplicated zero shows up.
        for (std::size_t i = 1; i < n; ++i) {
            ASSERT_LT(x[i - 1], x[i]) << "Legendre n = " << n;
            ASSERT_LT(z[i - 1], z[i]) << "Hermite n = " << n;
        }
        // The tolerance grows with the number of summands: n = 400 gives 2e-13.
        const double tol = 1e-14 * std::sqrt(double(n));
        EXPECT_NEAR(moment(x, w, 0), 1.0, tol) << n;
        EXPECT_NEAR(moment(x, w, 1), 0.5, tol) << n;
        // An n-node Gauss rule is exact up to degree 2n - 1. With n = 1 only degrees 0 and 1 are
        // exact, so the cubic and the Hermite second moment wait for n >= 2.
        if (n >= 2) {
            EXPECT_NEAR(moment(x, w, 3), 0.25, tol) << n;
            EXPECT_NEAR(moment(z, v, 2), 1.0, tol) << n;
        }
        EXPECT_NEAR(moment(z, v, 0), 1.0, tol) << n;
        // Degree 4 needs 2n - 1 >= 4, that is n >= 3. The target 3 is E[z^4] for a standard
        // normal, and its larger summands get three times the tolerance.
        if (n >= 3) {
            EXPECT_NEAR(moment(z, v, 4), 3.0, 3 * tol) << n;
        }
    }
}

TEST(GaussLegendre, NodesNearTheEndsKeepTheirDistanceFromThem) {
    // On [1, 1 + 2^-30] rounding x into the interval would leave only
    // 2^-22 of relative resolution; the distance to the nearer end is
    // computed first, so the first node's offset matches the table's 1 + x.
    const auto ref = rules("quadrature_legendre.txt").at(600);
    // The interval is [0, 2^-30] and the 600-node rule is the table's, so the first node is the
    // one nearest the left end.
    std::vector<double> x(600), w(600);
    const double width = std::ldexp(1.0, -30);
    approx::gauss_legendre(600, 0.0, width, x.data(), w.data());
    // The affine map from [-1, 1] to [0, width] sends x to (1 + x) * width / 2. Using the table's
    // 1 + x keeps the reference as close to the end as the computed node should be.
    EXPECT_LE(testutil::rel_err(x[0], (1.0 + ref[0][0]) * width / 2), 1e-10);
    // Weights scale by the half-width width / 2.
    EXPECT_LE(testutil::rel_err(w[0], ref[0][1] * width / 2), 1e-13);
}

TEST(ChebyshevPoints, MatchMpmath) {
    // The key is (kind code, n). The point values follow in file order.
    std::map<std::pair<int, std::size_t>, std::vector<double>> ref;
    for (const auto &r : testutil::read_table("chebyshev_nodes.txt"))
        ref[{int(r[0]), std::size_t(r[1])}].push_back(r[2]);
    for (const auto &[key, want] : ref) {
        // Code 0 selects zeros, and any other code selects extrema.
        const auto kind = key.first == 0 ? approx::ChebyshevPoints::zeros : approx::ChebyshevPoints::extrema;
        std::vector<double> x(key.second);
        approx::chebyshev_points(key.second, kind, -1.0, 1.0, x.data());
        // Points lie in [-1, 1], so a one-ulp absolute bound is used.
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], want[i], kEps) << "kind " << key.first << " n " << key.second << " point " << i;
        // Exactly symmetric.
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], -x[x.size() - 1 - i]);
    }
}

TEST(Chebnodes, GridRowsRunTheFirstDimensionFastest) {
    // Here n = [2 3], a = [0 -1] and b = [1 1]: two zeros on [0, 1] in the first dimension and
    // three on [-1, 1] in the second.
    auto n = testutil::row({2, 3}), a = testutil::row({0, -1}), b = testutil::row({1, 1});
    auto r = testutil::call("chebnodes", 1, {n.get(), a.get(), b.get()});
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<double> x1(2), x2(3);
    approx::chebyshev_points(2, approx::ChebyshevPoints::zeros, 0, 1, x1.data());
    approx::chebyshev_points(3, approx::ChebyshevPoints::zeros, -1, 1, x2.data());
    std::vector<double> want;
    // First column: the two first-dimension points repeat once for each of the three
    // second-dimension points.
    for (int j = 0; j < 3; ++j) want.insert(want.end(), {x1[0], x1[1]});
    // Second column: each second-dimension point stays fixed for two rows while the first
    // dimension cycles.
    for (int j = 0; j < 3; ++j) want.insert(want.end(), {x2[j], x2[j]});
    // 2 * 3 = 6 grid points, one per row.
    ASSERT_EQ(mxGetM(r.outputs[0].get()), 6u);
    testutil::expect_same(testutil::values(r.outputs[0].get()), want, "chebnodes grid");
}

// The derivative coefficients of integer expansions, one and several
// dimensions, orders 1 to 4, several columns: the table was computed in
// exact rational arithmetic from the closed form of T_k'.
TEST(Tpolyderiv, MatchesExactCoefficients) {
    const auto rows = testutil::read_table("chebyshev_deriv_poly.txt");
    // Each case takes three rows: a header, the input coefficients and the expected derivative
    // coefficients.
    ASSERT_EQ(rows.size() % 3, 0u);
    for (std::size_t r = 0; r < rows.size(); r += 3) {
        const auto &h = rows[r];
        // Header layout: d, then d counts, d lower ends and d upper ends, then dim, order and p.
        const std::size_t d = std::size_t(h[0]);
        std::vector<double> n(h.begin() + 1, h.begin() + 1 + long(d)), a(h.begin() + 1 + long(d), h.begin() + 1 + 2 * long(d)),
            b(h.begin() + 1 + 2 * long(d), h.begin() + 1 + 3 * long(d));
        const double dim = h[1 + 3 * d], order = h[2 + 3 * d], p = h[3 + 3 * d];
        // The coefficient row holds N * p values column by column: 24 values with p = 2 give N =
        // 12.
        const std::size_t N = rows[r + 1].size() / std::size_t(p);
        auto c = make_double(N, std::size_t(p), rows[r + 1]);
        auto na = testutil::row(n), aa = testutil::row(a), ba = testutil::row(b);
        auto da = make_scalar(dim), oa = make_scalar(order);
        auto res = testutil::call("tpolyderiv", 1, {c.get(), na.get(), aa.get(), ba.get(), da.get(), oa.get()});
        ASSERT_TRUE(res.ok) << res.error;
        const auto got = testutil::values(res.outputs[0].get());
        const auto &want = rows[r + 2];
        // The bound scales with the largest expected magnitude because many expected entries are
        // zero, where a relative error is undefined.
        double scale = 0.0;
        for (double v : want) scale = std::max(scale, std::fabs(v));
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 4 * kEps * scale) << "case " << r / 3 << " coefficient " << i;
    }
}

// f(x, y) = exp(x) sin(y) from its Chebyshev series: the derivative
// coefficients evaluated by Clenshaw's sum give f_y, f_xx and f_xy.
TEST(Tpolyderiv, DerivativesOfExpSinMatchMpmath) {
    const auto rows = testutil::read_table("chebyshev_deriv_exp_sin.txt");
    // Row 0 holds n1, n2, a1, a2, b1, b2. Row 1 holds the coefficients. Each later row holds x, y,
    // f_y, f_xx and f_xy.
    const std::vector<std::size_t> n = {std::size_t(rows[0][0]), std::size_t(rows[0][1])};
    const std::vector<double> a = {rows[0][2], rows[0][3]}, b = {rows[0][4], rows[0][5]};
    const std::vector<double> &c = rows[1];
    // Derivatives keep the input layout, so each output is as long as c.
    std::vector<double> dy(c.size()), dxx(c.size()), dxy(c.size()), scratch(30);
    // After b come a 0-based dimension (0 = x, 1 = y) and an order. Dimension 1 with order 1
    // yields f_y.
    approx::chebyshev_deriv(c.data(), c.size(), 1, n.data(), a.data(), b.data(), 1, 1, dy.data(), scratch.data());
    approx::chebyshev_deriv(c.data(), c.size(), 1, n.data(), a.data(), b.data(), 0, 2, dxx.data(), scratch.data());
    // f_xy differentiates the f_y coefficients in x, so dy must be filled before this call.
    approx::chebyshev_deriv(dy.data(), c.size(), 1, n.data(), a.data(), b.data(), 0, 1, dxy.data(),
                            scratch.data());
    std::vector<double> pts;
    const std::size_t m = rows.size() - 2;
    // pts is m x 2 by columns: all x coordinates first, then all y coordinates.
    for (std::size_t i = 0; i < m; ++i) pts.push_back(rows[2 + i][0]);
    for (std::size_t i = 0; i < m; ++i) pts.push_back(rows[2 + i][1]);
    const auto fy = eval(dy, 1, pts, m, n, a, b), fxx = eval(dxx, 1, pts, m, n, a, b),
               fxy = eval(dxy, 1, pts, m, n, a, b);
    for (std::size_t i = 0; i < m; ++i) {
        const auto &r = rows[2 + i];
        // First derivatives get 8e-13 and second derivatives the looser 8e-12.
        EXPECT_NEAR(fy[i], r[2], 1e-13 * 8) << "f_y at point " << i;
        EXPECT_NEAR(fxx[i], r[3], 1e-12 * 8) << "f_xx at point " << i;
        EXPECT_NEAR(fxy[i], r[4], 1e-12 * 8) << "f_xy at point " << i;
    }
}

TEST(Tpolyderiv, OrderZeroCopiesAndHighOrdersVanish) {
    // Three coefficients form a series of degree 2. Order 0 returns it unchanged, and any order of
    // 3 or more leaves only zeros, including the huge 1e300.
    auto c = testutil::col({1, 2, 3});
    auto n = make_scalar(3), a = make_scalar(0), b = make_scalar(1), dim = make_scalar(1);
    for (double order : {0.0, 3.0, 1e300}) {
        auto o = make_scalar(order);
        auto r = testutil::call("tpolyderiv", 1, {c.get(), n.get(), a.get(), b.get(), dim.get(), o.get()});
        ASSERT_TRUE(r.ok) << r.error;
        testutil::expect_same(testutil::values(r.outputs[0].get()),
                              order == 0 ? std::vector<double>{1, 2, 3} : std::vector<double>{0, 0, 0},
                              "order " + std::to_string(order));
    }
}

TEST(Gausshermite, ReproducesMeanAndCovarianceOfACorrelatedNormal) {
    // n = [5 4] gives 20 points, with mu = [0.5; -1] and Sigma = [2 0.6; 0.6 0.5].
    auto n = testutil::row({5, 4}), mu = testutil::col({0.5, -1});
    auto S = make_double(2, 2, {2.0, 0.6, 0.6, 0.5});
    auto r = testutil::call("gausshermite", 2, {n.get(), mu.get(), S.get()});
    ASSERT_TRUE(r.ok) << r.error;
    const mxArray *X = r.outputs[0].get(), *W = r.outputs[1].get();
    // Each row of X is one point, so the second coordinate of point i sits at x[i + 20].
    ASSERT_EQ(mxGetM(X), 20u);
    ASSERT_EQ(mxGetN(X), 2u);
    const double *x = mxGetPr(X), *w = mxGetPr(W);
    // The weights sum to 1, and the weighted mean must equal mu.
    double sw = 0, m1 = 0, m2 = 0;
    for (int i = 0; i < 20; ++i) {
        sw += w[i];
        m1 += w[i] * x[i];
        m2 += w[i] * x[i + 20];
    }
    EXPECT_NEAR(sw, 1.0, 1e-15);
    EXPECT_NEAR(m1, 0.5, 1e-15);
    EXPECT_NEAR(m2, -1.0, 1e-15);
    // Each dimension has at least two nodes, so the degree-2 central moments are integrated
    // exactly and must return Sigma entry by entry.
    double c11 = 0, c12 = 0, c22 = 0;
    for (int i = 0; i < 20; ++i) {
        const double u = x[i] - 0.5, v = x[i + 20] + 1.0;
        c11 += w[i] * u * u;
        c12 += w[i] * u * v;
        c22 += w[i] * v * v;
    }
    EXPECT_NEAR(c11, 2.0, 1e-14);
    EXPECT_NEAR(c12, 0.6, 1e-14);
    EXPECT_NEAR(c22, 0.5, 1e-14);
    // First dimension fastest: each block of five rows runs through the
    // first dimension's rule once.
    for (int i = 1; i < 5; ++i) EXPECT_NE(x[i], x[0]);
    // Rows 0-1 and 5-6 differ only in the first dimension's node. Their weight ratios match when
    // each weight is a product of one weight per dimension.
    EXPECT_NEAR(w[1] / w[0], w[6] / w[5], 1e-13);
}

TEST(CollocationPlugins, RefuseBadArgumentsByName) {
    // Each message case names the plug-in, the output count, the inputs and the expected message.
    auto one = make_scalar(1), three = make_scalar(3), zero = make_scalar(0), half = make_scalar(2.5);
    // 1e10 points exceed the 2^24 grid limit, and 20000 nodes exceed the 10000 cap.
    auto big = make_scalar(1e10), many = make_scalar(20000), pair = testutil::row({1, 2});
    // [1 2; 2 1] has eigenvalues 3 and -1, so it is not positive definite. [2 1; 0 2] is not
    // symmetric.
    auto notpd = make_double(2, 2, {1, 2, 2, 1}), asym = make_double(2, 2, {2, 0, 1, 2});
    auto word = make_string("roots"), col2 = testutil::col({1, 2}), mu2 = testutil::col({0, 0});
    // 1000^3 = 1e9 points, far above 2^24 = 16777216.
    auto three3 = testutil::row({1000, 1000, 1000});
    testutil::expect_messages({
        {"chebnodes", 1, {three.get(), one.get()}, "Not enough input arguments."},
        {"chebnodes", 1, {three.get(), one.get(), zero.get()}, "a and b must be finite with a < b"},
        {"chebnodes", 1, {half.get(), zero.get(), one.get()}, "n must contain positive integers"},
        {"chebnodes", 1, {big.get(), zero.get(), one.get()}, "The grid has more than 2^24 points"},
        {"chebnodes", 1, {three.get(), zero.get(), one.get(), word.get()}, "kind must be 'zeros' or 'extrema'"},
        {"chebnodes", 1, {three.get(), pair.get(), one.get()}, "a must be a scalar or have one entry per entry of n"},
        {"chebnodes", 2, {three.get(), zero.get(), one.get()}, "chebnodes: too many output arguments."},
        {"gausslegendre", 1, {many.get()}, "n must not exceed 10000"},
        {"gausslegendre", 1, {three3.get()}, "The grid has more than 2^24 points"},
        {"gausslegendre", 1, {three.get(), zero.get()}, "a and b must be given together"},
        {"gausslegendre", 3, {three.get()}, "gausslegendre: too many output arguments."},
        {"gausshermite", 1, {three.get(), mu2.get(), notpd.get()}, "Sigma must be positive definite"},
        {"gausshermite", 1, {three.get(), mu2.get(), asym.get()}, "Sigma must be symmetric"},
        {"gausshermite", 1, {three.get(), mu2.get(), one.get()}, "Sigma must be d-by-d, d the length of mu"},
        {"gausshermite", 1, {testutil::row({3, 4, 5}).get(), mu2.get()},
         "n must be a scalar or have one entry per dimension"},
        {"tpolyderiv", 1, {col2.get(), testutil::row({2}).get(), zero.get(), one.get(), three.get()},
         "dim must be an integer from 1 to numel(n)"},
        {"tpolyderiv", 1, {col2.get(), three.get(), zero.get(), one.get(), one.get()}, "c has improper number of rows"},
        {"tpolyderiv", 1, {col2.get(), testutil::row({2}).get(), zero.get(), zero.get(), one.get()},
         "a(dim) and b(dim) must differ"},
        {"tpolyderiv", 1, {col2.get(), testutil::row({2}).get(), zero.get(), one.get(), one.get(), half.get()},
         "order must be a nonnegative integer"},
    });
}
