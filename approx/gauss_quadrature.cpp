#include "gauss_quadrature.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace approx {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = std::numeric_limits<double>::epsilon();
// Newton steps allowed per node: the starting values below are close
// enough for quadratic convergence, so a handful suffice; the cap only
// bounds the work.
constexpr int kMaxNewtonSteps = 12;

// ---------------------------------------------------------------- Legendre

// P_n and P_(n-1) at x = cos(theta).
struct LegendrePair {
    double pn, pn1, x;
};

// The recurrence coefficients (2k+1)/(k+1) and k/(k+1), k = 0 .. n-1:
// P_(k+1) = ((2k+1) x P_k - k P_(k-1)) / (k+1).
struct LegendreRecurrence {
    std::vector<double> alpha, beta;
    explicit LegendreRecurrence(std::size_t n) : alpha(n), beta(n) {
        for (std::size_t k = 0; k < n; ++k) {
            const double kd = double(k);
            alpha[k] = (2.0 * kd + 1.0) / (kd + 1.0);
            beta[k] = kd / (kd + 1.0);
        }
    }
};

// Below this angle (x above 1/2) the recurrence runs on u = 1 - x and the
// differences D_k = P_k - P_(k-1), D_(k+1) = (k D_k - (2k+1) u P_k)/(k+1),
// so that u, known to full relative accuracy from the angle, is never
// rounded into x (the modification of the recurrence that Reinsch made for
// Clenshaw's sum near x = 1).
constexpr double kDifferenceAngle = kPi / 3.0;

LegendrePair legendre_at(const LegendreRecurrence &rec, std::size_t n, double theta) {
    const double x = std::cos(theta);
    double p_prev = 1.0, p = x;
    if (theta < kDifferenceAngle) {
        const double s = std::sin(0.5 * theta), u = 2.0 * s * s;
        double diff = -u; // D_1 = P_1 - P_0
        p = 1.0 - u;
        for (std::size_t k = 1; k < n; ++k) {
            diff = rec.beta[k] * diff - rec.alpha[k] * u * p;
            p_prev = p;
            p = p + diff;
        }
    } else {
        for (std::size_t k = 1; k < n; ++k) {
            const double next = rec.alpha[k] * x * p - rec.beta[k] * p_prev;
            p_prev = p;
            p = next;
        }
    }
    return {p, p_prev, x};
}

// The angle of the k-th zero of P_n counted from x = 1 (k = 1, 2, ...) and
// its weight, by Newton's method in the angle from Tricomi's start
// x = (1 - (n-1)/(8 n^3)) cos(pi (4k - 1)/(4n + 2)).
void legendre_zero(const LegendreRecurrence &rec, std::size_t n, std::size_t k, double *theta_out, double *weight) {
    const double nd = double(n);
    const double t0 = kPi * (4.0 * double(k) - 1.0) / (4.0 * nd + 2.0);
    double theta = std::acos((1.0 - (nd - 1.0) / (8.0 * nd * nd * nd)) * std::cos(t0));
    LegendrePair v{};
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        v = legendre_at(rec, n, theta);
        // d/dtheta P_n(cos theta) = -n (P_(n-1) - x P_n) / sin(theta).
        const double delta = v.pn * std::sin(theta) / (nd * (v.pn1 - v.x * v.pn));
        theta += delta;
        if (std::fabs(delta) <= 2.0 * kEps * theta) break;
    }
    v = legendre_at(rec, n, theta);
    const double s = std::sin(theta), dp = nd * (v.pn1 - v.x * v.pn);
    *theta_out = theta;
    *weight = 2.0 * s * s / (dp * dp);
}

// ----------------------------------------------------------------- Hermite

// Orthonormal Hermite recurrence for the weight exp(-y^2), divided by its
// constant p_0 = pi^(-1/4): q_0 = 1, q_1 = sqrt(2) y,
// q_(k+1) = sqrt(2/(k+1)) y q_k - sqrt(k/(k+1)) q_(k-1).
struct HermiteRecurrence {
    std::vector<double> alpha, beta; // sqrt(2/(k+1)), sqrt(k/(k+1))
    explicit HermiteRecurrence(std::size_t n) : alpha(n), beta(n) {
        for (std::size_t k = 0; k < n; ++k) {
            alpha[k] = std::sqrt(2.0 / double(k + 1));
            beta[k] = std::sqrt(double(k) / double(k + 1));
        }
    }
};

// q_n(y) and q_(n-1)(y), both times 2^(-scale): the values grow like
// exp(y^2/2) and are brought down by an exact power of two whenever they
// pass 2^kRescaleBits.
struct HermitePair {
    double qn, qn1;
    int scale;
};
constexpr int kRescaleBits = 300;
const double kRescaleAbove = std::ldexp(1.0, kRescaleBits);

HermitePair hermite_at(const HermiteRecurrence &rec, std::size_t n, double y) {
    double q_prev = 1.0, q = 1.0;
    int scale = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double next = rec.alpha[k] * y * q - rec.beta[k] * q_prev;
        q_prev = q;
        q = next;
        if (std::fabs(q) > kRescaleAbove) {
            q = std::ldexp(q, -kRescaleBits);
            q_prev = std::ldexp(q_prev, -kRescaleBits);
            scale += kRescaleBits;
        }
    }
    return {q, q_prev, scale};
}

// Weight of the zero y (normal weights, summing to 1): 1/(n q_(n-1)(y)^2),
// formed from the mantissa of q_(n-1) and then scaled by an exact power of
// two, so that it underflows only where the weight itself is below the
// smallest double.
double hermite_weight(std::size_t n, const HermitePair &v) {
    int e = 0;
    const double m = std::frexp(v.qn1, &e);
    return std::ldexp(1.0 / (double(n) * m * m), -2 * (e + v.scale));
}

// The k-th largest zero-phase angle 2 phi of the Plancherel-Rotach form
// y = sqrt(nu) cos(phi): the root of beta - sin(beta) = r on (0, pi], by
// Newton's method from the side where the function is convex.
double kepler_angle(double r) {
    double beta = kPi;
    for (int step = 0; step < 60; ++step) {
        const double f = beta - std::sin(beta) - r, df = 1.0 - std::cos(beta);
        if (df <= 0.0) break;
        const double next = beta - f / df;
        if (!(next < beta)) break; // monotone from the right: stop once it stalls
        beta = next;
    }
    return beta;
}

// The k-th (k = 1, 2, ...) zero of the Airy function, a_k < 0, by its
// asymptotic series in t = 3 pi (4k - 1)/8 (Abramowitz and Stegun 10.4.94,
// 10.4.105); the first is tabulated.
double airy_zero(std::size_t k) {
    if (k == 1) return -2.338107410459767;
    const double t = 3.0 * kPi * (4.0 * double(k) - 1.0) / 8.0, t2 = 1.0 / (t * t);
    return -std::cbrt(t * t) * (1.0 + t2 * (5.0 / 48.0 + t2 * (-5.0 / 36.0 + t2 * (77125.0 / 82944.0))));
}

// Zeros counted from the largest that start from the Airy form
// y = sqrt(nu) + a_k / (2^(1/3) nu^(1/6)) rather than the phase condition,
// which loses accuracy next to the turning point.
constexpr std::size_t kAiryStarts = 3;

// The k-th largest zero of H_n (physicists' normalisation, weight
// exp(-y^2)) and its normal weight.
void hermite_zero(const HermiteRecurrence &rec, std::size_t n, std::size_t k, double *zero, double *weight) {
    const double nu = 2.0 * double(n) + 1.0;
    double y;
    if (k <= kAiryStarts) {
        y = std::sqrt(nu) + airy_zero(k) / (std::cbrt(2.0) * std::pow(nu, 1.0 / 6.0));
    } else {
        // Phase (nu/4)(2 phi - sin 2 phi) = pi (k - 1/4) at the k-th zero.
        y = std::sqrt(nu) * std::cos(0.5 * kepler_angle(kPi * (4.0 * double(k) - 1.0) / nu));
    }
    const double two_n = std::sqrt(2.0 * double(n));
    HermitePair v{};
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        v = hermite_at(rec, n, y);
        // q_n' = sqrt(2n) q_(n-1); the common power of two cancels.
        const double delta = v.qn / (two_n * v.qn1);
        y -= delta;
        if (std::fabs(delta) <= 2.0 * kEps * std::fabs(y)) break;
    }
    v = hermite_at(rec, n, y);
    *zero = y;
    // y is the zero rounded to double, off by the sub-ulp Newton step
    // delta; the weight moves by d log w / dy = -4y there (q_(n-1)' =
    // 2y q_(n-1) at a zero of q_n), which for the outer nodes is many ulps.
    const double delta = v.qn / (two_n * v.qn1);
    *weight = hermite_weight(n, v) * (1.0 + 4.0 * y * delta);
}

} // namespace

void gauss_legendre(std::size_t n, double a, double b, double *x, double *w) {
    const double half = 0.5 * b - 0.5 * a;
    const LegendreRecurrence rec(n);
    // Zero k from the right end at angle theta sits u = 1 - cos(theta) =
    // 2 sin^2(theta/2) from the end (in units of the half-width); its mirror
    // image is the same distance from the left end.
    for (std::size_t k = 1; 2 * k <= n; ++k) {
        double theta = 0.0, weight = 0.0;
        legendre_zero(rec, n, k, &theta, &weight);
        const double s = std::sin(0.5 * theta), u = 2.0 * s * s;
        x[n - k] = b - half * u;
        x[k - 1] = a + half * u;
        w[n - k] = w[k - 1] = weight * half;
    }
    if (n % 2 == 1) {
        // The middle zero is x = 0; its weight from P_(n-1)(0) there.
        const LegendrePair v = legendre_at(rec, n, 0.5 * kPi);
        const double dp = double(n) * v.pn1;
        x[n / 2] = 0.5 * a + 0.5 * b;
        w[n / 2] = 2.0 / (dp * dp) * half;
    }
}

void gauss_hermite_normal(std::size_t n, double *z, double *w) {
    const HermiteRecurrence rec(n);
    // Probabilists' nodes are sqrt(2) times the zeros of H_n; the weights
    // are the same.
    const double root2 = std::sqrt(2.0);
    for (std::size_t k = 1; 2 * k <= n; ++k) {
        double y = 0.0, weight = 0.0;
        hermite_zero(rec, n, k, &y, &weight);
        z[n - k] = root2 * y;
        z[k - 1] = -root2 * y;
        w[n - k] = w[k - 1] = weight;
    }
    if (n % 2 == 1) {
        z[n / 2] = 0.0;
        w[n / 2] = hermite_weight(n, hermite_at(rec, n, 0.0));
    }
}

CholeskyStatus cholesky_lower(std::size_t d, const double *S, double *L) {
    for (std::size_t j = 0; j < d; ++j) {
        for (std::size_t i = 0; i < j; ++i) L[i + d * j] = 0.0;
        double pivot = S[j + d * j];
        for (std::size_t k = 0; k < j; ++k) pivot -= L[j + d * k] * L[j + d * k];
        if (!(pivot > 0.0)) return CholeskyStatus::not_positive_definite;
        const double ljj = std::sqrt(pivot);
        L[j + d * j] = ljj;
        for (std::size_t i = j + 1; i < d; ++i) {
            double s = S[i + d * j];
            for (std::size_t k = 0; k < j; ++k) s -= L[i + d * k] * L[j + d * k];
            L[i + d * j] = s / ljj;
        }
    }
    return CholeskyStatus::ok;
}

} // namespace approx
