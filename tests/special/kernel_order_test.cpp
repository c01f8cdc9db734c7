// Restructured special-function kernels give bit for bit the results of
// their plain form.
#include "digamma.hpp"
#include "kernel_density.hpp"
#include "lanes.hpp"
#include "normal_cdf.hpp"
#include "normal_cdf_lanes.hpp"
#include "normal_quantile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#include <random>

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The quantile in its plain form: guess, then two Newton steps each calling
// erf and forming exp(-b*b) anew.
double plain_gaussquant(double p) {
    const double x = (p + p) - 1.0;
    double b;
    if (x > 0.7) {
        const double t = std::sqrt(-std::log((1.0 - x) * 0.5));
        b = (((1.641345311 * t + 3.429567803) * t - 1.624906493) * t - 1.970840454) /
            ((1.6370678 * t + 3.5438892) * t + 1.0);
    } else if (x < -0.7) {
        const double t = std::sqrt(-std::log((1.0 + x) * 0.5));
        b = -((((1.641345311 * t + 3.429567803) * t - 1.624906493) * t - 1.970840454) /
              ((1.6370678 * t + 3.5438892) * t + 1.0));
    } else {
        const double z = x * x;
        b = x * (((-0.140543331 * z + 0.914624893) * z - 1.645349621) * z + 0.886226899) /
            ((((0.012229801 * z - 0.329097515) * z + 1.442710462) * z - 2.118377725) * z + 1.0);
    }
    for (int i = 0; i < 2; ++i) b = b + (special::erf(b) - x) / (std::exp(-b * b) * -special::kTwoOverSqrtPi);
    return b * 1.414213562373095;
}

TEST(KernelOrder, GaussquantSharesTheExponentialOfErf) {
    // Every range of erf is reached by the Newton iterates: the centre, both
    // middle ranges and, from the guesses near p = 1e-9, beyond 4.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(0.0, 1.0), e(std::log(1e-9), std::log(0.5));
    for (int k = 0; k < 200000; ++k) {
        double p = (k & 1) ? u(rng) : std::exp(e(rng));
        if (k & 2) p = 1.0 - p;
        if (p < 1e-9 || 1.0 - p < 1e-9) continue; // the tail solver, unchanged
        ASSERT_TRUE(same_bits(special::gaussquant(p), plain_gaussquant(p))) << p;
    }
    for (double p : {0.5, 0.15, 0.85, 1e-9, 0.25, std::nan("")})
        EXPECT_TRUE(same_bits(special::gaussquant(p), plain_gaussquant(p))) << p;
}

// Distance in units in the last place between two finite non-negative
// doubles (ordered by their bit patterns).
int64_t ulps(double a, double b) {
    int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? ia - ib : ib - ia;
}

double lane_exp(double t) {
    typedef simd::Lanes<4>::D D;
    const D v = simd::exp_nonpositive<4>(D{} + t);
    return v[3];
}

TEST(KernelOrder, LaneExponentialAgainstTheLibrary) {
    // Over the whole range where exp(t) is a normal number, and into the
    // subnormal range, the lanes' exponential stays within 2 units in the
    // last place of the library's (measured on 4e6 points: 61% equal, 38%
    // 1 ulp apart, 0.5% 2 ulps, none further).
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> body(-708.0, 0.0), low(-746.0, -708.0), near0(-1e-3, 0.0);
    int64_t worst = 0;
    for (int k = 0; k < 300000; ++k) {
        const double t = k % 3 == 0 ? body(rng) : (k % 3 == 1 ? near0(rng) : low(rng));
        const double want = std::exp(t), got = lane_exp(t);
        if (want >= std::numeric_limits<double>::min())
            worst = std::max(worst, ulps(got, want));
        else // subnormal: one rounding, so at most one step of the subnormal spacing
            ASSERT_LE(ulps(got, want), 1) << t;
    }
    EXPECT_LE(worst, 2);
    EXPECT_EQ(lane_exp(0.0), 1.0);
    EXPECT_EQ(lane_exp(-0.0), 1.0);
    EXPECT_EQ(lane_exp(-746.0), 0.0);
    EXPECT_EQ(lane_exp(-1e300), 0.0);
    EXPECT_EQ(lane_exp(-std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_TRUE(std::isnan(lane_exp(std::nan(""))));
}

// The estimator in its plain form: one scalar loop over the pairs (and NaN at
// NaN evaluation points).
void plain_density(const std::vector<double> &x, const std::vector<double> &xi, const std::vector<double> &h,
                   bool epan, std::vector<double> &f, std::vector<double> *F) {
    const size_t m = x.size(), n = xi.size();
    const double dn = double(n);
    double sum = 0.0, ss = 0.0;
    for (double v : xi) sum += v;
    const double mean = sum / dn;
    for (double v : xi) ss += (v - mean) * (v - mean);
    const double sd = std::sqrt(ss / (dn - 1.0));
    const double c = (epan ? 0.06708203932499368 : 0.3989422804014327) / dn;
    for (size_t j = 0; j < n; ++j) {
        const double w = sd * h[h.size() == 1 ? 0 : j], cw = c / w;
        for (size_t k = 0; k < m; ++k) {
            const double u = (x[k] - xi[j]) / w;
            if (epan && !F) {
                if (std::fabs(u) < 2.23606797749979) f[k] += (5.0 - u * u) * cw;
            } else if (epan) {
                if (u * u < 5.0) {
                    f[k] += (5.0 - u * u) * cw;
                    (*F)[k] += ((15.0 - u * u) * u + 22.360679774997898) * c / 3.0;
                } else if (u >= 2.23606797749979) {
                    (*F)[k] += 1.0 / dn;
                }
            } else {
                f[k] += std::exp(u * (-0.5) * u) * cw;
                if (F) (*F)[k] += special::gausscum(u) / dn;
            }
        }
    }
    // A NaN evaluation point has no estimate.
    for (size_t k = 0; k < m; ++k)
        if (std::isnan(x[k])) {
            f[k] = std::nan("");
            if (F) (*F)[k] = std::nan("");
        }
}

TEST(KernelOrder, KernelDensityLanesMatchThePlainLoop) {
    // Evaluation counts that leave every remainder of the lane widths, points
    // on the support edges, NaN and infinite points, common and per-point
    // bandwidths.
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> d(-3.0, 3.0);
    for (size_t m : {1, 2, 3, 5, 7, 8, 9, 15, 17, 64, 203}) {
        std::vector<double> x(m), xi(37), hs(37);
        for (auto &v : x) v = d(rng);
        for (auto &v : xi) v = d(rng);
        for (auto &v : hs) v = 0.1 + 0.3 * std::fabs(d(rng));
        if (m > 3) {
            x[0] = std::nan("");
            x[1] = std::numeric_limits<double>::infinity();
            x[2] = xi[5]; // u = 0 exactly
        }
        for (const std::vector<double> &h : {std::vector<double>{0.4}, hs})
            for (bool epan : {true, false})
                for (bool two : {false, true}) {
                    std::vector<double> f(m, 0.0), F(m, 0.0), pf(m, 0.0), pF(m, 0.0);
                    special::kernel_density(x.data(), m, xi.data(), xi.size(), h.data(), h.size(),
                                            epan ? special::Kernel::Epanechnikov : special::Kernel::Gaussian,
                                            f.data(), two ? F.data() : nullptr);
                    plain_density(x, xi, h, epan, pf, two ? &pF : nullptr);
                    for (size_t k = 0; k < m; ++k) {
                        const std::string what = std::string(epan ? "epanechnikov" : "gaussian") +
                                                 (two ? " f,F" : " f") + " m=" + std::to_string(m) +
                                                 " k=" + std::to_string(k);
                        // The Gaussian kernel's exponential is the lanes': a few ulps
                        // over sums of positive terms.
                        for (const auto &v : {std::make_pair(f[k], pf[k]), std::make_pair(F[k], pF[k])}) {
                            if (epan || std::isnan(v.second) || v.second == 0.0)
                                EXPECT_TRUE(same_bits(v.first, v.second)) << what;
                            else
                                EXPECT_LT(std::fabs(v.first - v.second), 1e-15 * v.second) << what;
                        }
                    }
                }
    }
}

TEST(KernelOrder, DigammaLanesMatchTheScalarFunction) {
    // Arguments in every shift count 1 to 10 and none, the shift boundary,
    // tiny and huge ones, non-positive ones, infinities and NaN; lengths that
    // leave every remainder of the lane widths.
    std::vector<double> x = {10.0, std::nextafter(10.0, 0.0), 9.0, 1.0, 0.5, 1e-300, 5e-324, 1e-8,
                             0.0,  -0.0, -2.5, -1e300, 1e300, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan(""), 2.0, 3.75};
    std::mt19937_64 rng(13);
    std::uniform_real_distribution<double> body(0.0, 12.0), wide(-30.0, 40.0);
    for (int k = 0; k < 5000; ++k) x.push_back(k % 2 ? body(rng) : std::exp(wide(rng)));
    for (size_t count : {size_t(1), size_t(3), size_t(7), size_t(9), size_t(17), x.size()}) {
        std::vector<double> y(count), in(x.begin(), x.begin() + long(count));
        special::digamma_array(in.data(), y.data(), count);
        for (size_t i = 0; i < count; ++i) ASSERT_TRUE(same_bits(y[i], special::digamma(in[i]))) << in[i];
        special::digamma_array(in.data(), in.data(), count); // in place
        for (size_t i = 0; i < count; ++i) ASSERT_TRUE(same_bits(in[i], y[i])) << x[i];
    }
}

TEST(KernelOrder, NormalCdfLanesAgainstTheScalarFunction) {
    // Bit for bit in the central range, at +-Inf and for NaN; within 5
    // ulps in the two ranges that use exp(-y^2), whose 2 ulps the rational
    // factor and the halving carry on (measured on 4e6 points of [-40, 13]
    // with normal results: 75% equal, 20% 1 ulp apart, 5% 2 ulps, 0.6%
    // 3 ulps, 0.03% 4 ulps, 0.003% 5 ulps).
    typedef simd::Lanes<4>::D D;
    std::vector<double> u = {0.0, -0.0, 0.6629126073623883, -0.6629126073623883, 8.0, -8.0, 11.7, -11.7, 12.0,
                             -12.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan(""), 1e-300};
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> d(-13.0, 13.0);
    for (int k = 0; k < 100000; ++k) u.push_back(d(rng));
    for (double v : u) {
        const D got = special::normal_cdf_lanes<4>(D{} + v);
        const double want = special::gausscum(v);
        const double y = std::fabs(v) * special::kRecipSqrt2;
        if (std::isnan(want) || !(y > 0.46875) || std::isinf(y)) {
            ASSERT_TRUE(same_bits(got[2], want)) << v;
        } else if (want >= std::numeric_limits<double>::min()) {
            ASSERT_LE(ulps(got[2], want), 5) << v;
        }
    }
}

TEST(KernelOrder, GaussquantLanesMatchTheScalarFunction) {
    // Both guess branches and their switch points, every range of erf met by
    // the iterates, the far tails and the refused values, in lengths that
    // leave every remainder of the lane widths.
    std::vector<double> p = {0.5, 0.15, 0.85, 0.975, 0.025, 1e-9, 1.0 - 1e-9, 0.0, 1.0, -0.0, -0.1, 1.5,
                             1e-300, 5e-324, std::nan(""), 1e-8, 0.9999999, 2.5e-9, 1.0 - 1.1102230246251565e-16};
    std::mt19937_64 rng(19);
    std::uniform_real_distribution<double> u(0.0, 1.0), e(std::log(1e-12), std::log(0.5));
    for (int k = 0; k < 20000; ++k) {
        double v = (k & 1) ? u(rng) : std::exp(e(rng));
        if (k & 2) v = 1.0 - v;
        p.push_back(v);
    }
    for (size_t count : {size_t(1), size_t(3), size_t(7), size_t(9), size_t(19), p.size()}) {
        std::vector<double> x(count), in(p.begin(), p.begin() + long(count));
        special::gaussquant_array(in.data(), x.data(), count);
        for (size_t i = 0; i < count; ++i) ASSERT_TRUE(same_bits(x[i], special::gaussquant(in[i]))) << in[i];
        special::gaussquant_array(in.data(), in.data(), count); // in place
        for (size_t i = 0; i < count; ++i) ASSERT_TRUE(same_bits(in[i], x[i])) << p[i];
    }
}

} // namespace
