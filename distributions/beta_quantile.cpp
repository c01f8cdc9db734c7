// Quantiles of the beta and F distributions (beta_functions.hpp): Newton
// steps on the logarithm of the smaller tail against the logarithm of the
// variable, inside a bracket that every evaluation narrows.
#include "beta_density.hpp"
#include "beta_functions.hpp"

#include "beta_family.hpp"
#include "gamma_family.hpp"
#include "incbeta_methods.hpp"
#include "incbeta_ratio.hpp"
#include "log_gamma.hpp"
#include "normal_quantile.hpp"
#include "numeric_foundations.hpp"
#include "parameter_memo.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Newton steps (in ln t) below this size end the iteration: the step after
// it would change t by about its square, far below a unit in the last place.
constexpr double kStepTol = 1e-10;

// Relative accuracy of a computed tail: a step smaller than this over the
// slope is rounding noise, and the iteration ends there too.
constexpr double kTailNoise = 16.0 * kEpsilon;

// A bound on the evaluations; the bracket makes every one of them progress.
constexpr int kMaxSteps = 200;

// Target tails below this are evaluated through their logarithm (the
// continued fraction with the prefactor's logarithm), where the ratio itself
// would lose digits as its value approaches the subnormal range.
constexpr double kLogTailTarget = 1e-290;

// Terms of that fraction before it is abandoned (right of the mean, where
// it converges slowly and the ratio takes over).
constexpr int kMaxFractionTerms = 100000;

// The power-series start is taken where it puts t below this fraction of
// the mean: there its leading term dominates.
constexpr double kPowerStartShare = 0.2;

// ln of a tail, its derivative S against ln t (signed: positive for the
// lower tail, negative for the upper) and its second derivative, or NaN
// where that is not formed. With the density f, both tails have the second
// derivative S (1 + t f'(t)/f(t) - S).
struct LogTail {
    double log_tail;
    double slope;
    double curve = std::numeric_limits<double>::quiet_NaN();
    double tail = std::numeric_limits<double>::quiet_NaN(); // the tail itself, where formed
};

// A residual of ln(tail) below this ends the iteration after one more
// Halley step, which leaves about its cube.
constexpr double kHalleyResidual = 1e-5;

// The next point when a Newton step leaves the bracket: the middle (the
// geometric one over wide brackets), or a jump by a growing factor towards
// an open end.
double bracket_point(double lo, double hi, double &open_factor) {
    if (lo > 0.0 && hi < kInf) {
        if (hi > 4.0 * lo) return std::sqrt(lo) * std::sqrt(hi);
        return lo + 0.5 * (hi - lo);
    }
    open_factor *= open_factor;
    if (lo > 0.0) return lo * open_factor; // hi = +Inf
    return hi / open_factor;               // lo = 0
}

// The t in (lo, hi) at which tail(t) = target, tail increasing in t (the
// lower tail) or decreasing (the upper), from t0 inside the bracket. The
// residual is ln(tail/target) where the tail is formed (its logarithm
// would round away the last digits of a small tail), ln(tail) - ln(target)
// otherwise.
template <class Eval>
double solve_log_tail(Eval eval, double target, bool increasing, double t0, double lo, double hi) {
    const double log_target = std::log(target);
    double t = t0;
    double open_factor = 4.0;
    double last_ds = kInf;
    for (int step = 0; step < kMaxSteps; ++step) {
        const LogTail e = eval(t);
        const double ratio = e.tail / target;
        const double r = ratio > 0.0 && ratio < kInf ? std::log(ratio) : e.log_tail - log_target;
        if (r == 0.0) return t;
        if (std::isnan(r)) return kNaN;
        if ((r > 0.0) == increasing) {
            hi = t;
        } else {
            lo = t;
        }
        double ds = -r / e.slope;
        // Halley's correction where the curvature is known and the step is
        // short enough for it to help: ds / (1 + ds g''/(2 g')).
        const double halley = 1.0 + 0.5 * ds * e.curve / e.slope;
        const bool cubic = halley > 0.5 && halley < 2.0;
        if (cubic) ds /= halley;
        double next = t * std::exp(ds);
        const bool converged = std::fabs(ds) <= kStepTol || std::fabs(ds) * std::fabs(e.slope) <= kTailNoise ||
                               (cubic && std::fabs(r) <= kHalleyResidual);
        if (converged) {
            // The last step, kept inside the bracket (a step below the
            // spacing of doubles leaves t where it is).
            return next > lo && next < hi ? next : t;
        }
        // A step that has not shrunk to half the previous one is not
        // converging fast (a tail far out, nearly linear in t rather than
        // in ln t): a bracket point then.
        const bool slow = std::fabs(ds) > 0.5 * last_ds && lo > 0.0 && hi < kInf;
        last_ds = std::fabs(ds);
        if (!(next > lo && next < hi) || slow) next = bracket_point(lo, hi, open_factor);
        if (!(next > lo && next < hi)) return t; // the bracket holds no further double
        t = next;
    }
    return t;
}

// ln of the lower tail I_t(a, b) and its slope from the continued fraction
// (NIST Digital Library of Mathematical Functions, 8.17.22)
// I_t(a, b) = t^a u^b / (a Beta(a, b)) / (1 + d1/(1 + d2/(1 + ...))),
// d(2m+1) = -(a+m)(a+b+m) t / ((a+2m)(a+2m+1)), d(2m) = m(b-m) t / ((a+2m-1)(a+2m)),
// which converges fast left of the mean, where a tiny lower tail lies;
// evaluated by the modified Lentz method. ok = false where it does not
// settle in kMaxFractionTerms terms.
struct FractionTail {
    LogTail v;
    bool ok;
};
FractionTail log_lower_by_fraction(double a, double b, double t, double u, ParameterMemos *memos) {
    constexpr double kFloor = 1e-300; // keeps the Lentz ratios away from zero
    double f = 1.0, c = 1.0, d = 0.0;
    for (int n = 1; n < kMaxFractionTerms; ++n) {
        const int m = n / 2;
        const double dm = m;
        const double num = (n % 2 == 1) ? -(a + dm) * (a + b + dm) * t / ((a + 2.0 * dm) * (a + 2.0 * dm + 1.0))
                                        : dm * (b - dm) * t / ((a + 2.0 * dm - 1.0) * (a + 2.0 * dm));
        d = 1.0 + num * d;
        if (std::fabs(d) < kFloor) d = kFloor;
        c = 1.0 + num / c;
        if (std::fabs(c) < kFloor) c = kFloor;
        d = 1.0 / d;
        const double delta = c * d;
        f *= delta;
        if (std::fabs(delta - 1.0) <= kEpsilon) {
            if (!(f > 0.0)) break;
            const double log_tail = log_beta_prefactor(a, b, t, u, memos) - std::log(a) - std::log(f);
            // d ln I / d ln t = t density / I = a f / u.
            return FractionTail{LogTail{log_tail, a * f / u}, true};
        }
    }
    return FractionTail{LogTail{0.0, 0.0}, false};
}

// ln of the lower (or upper) tail of Beta(a, b) at t and its slope.
LogTail beta_log_tail(double a, double b, double t, bool lower, bool tiny_target, ParameterMemos *memos) {
    const double u = 1.0 - t;
    if (tiny_target) {
        // The upper tail at t is the lower tail of Beta(b, a) at u.
        const FractionTail s =
            lower ? log_lower_by_fraction(a, b, t, u, memos) : log_lower_by_fraction(b, a, u, t, memos);
        if (s.ok) {
            // The slope of the upper tail against ln t: -(t/u) times that of
            // the lower tail of Beta(b, a) against ln u.
            return lower ? s.v : LogTail{s.v.log_tail, -s.v.slope * t / u};
        }
    }
    const IncbetaResult r = incbeta_ratio(a, b, t, u, memos);
    if (!r.ok()) return LogTail{kNaN, kNaN};
    const double tail = lower ? r.w : r.w1;
    // d ln(tail) / d ln t = +-t density / tail = +-prefactor / (u tail).
    const double dens_t = beta_prefactor_over(a, b, t, u, u, memos);
    const double slope = lower ? dens_t / tail : -dens_t / tail;
    // t f'/f = (a - 1) - (b - 1) t/u for the beta density.
    const double log_deriv = (a - 1.0) - (b - 1.0) * (t / u);
    return LogTail{std::log(tail), slope, slope * (1.0 + log_deriv - slope), tail};
}

// ln of a tail of Gamma(h) at z and its slope against ln z, for targets too
// small for the ratio: the lower tail from its series
// P = z^h e^-z / Gamma(h + 1) sum_n z^n / ((h+1)...(h+n)), the upper tail
// (z > h) from Legendre's continued fraction Q = z^h e^-z / Gamma(h) /
// (z+1-h- 1(1-h)/(z+3-h- 2(2-h)/(z+5-h- ...))) (DLMF 8.11.2 and 8.9.2),
// by the modified Lentz method. ok = false where they do not settle.
FractionTail log_gamma_tail(double h, double z, bool lower) {
    const double log_z_density = std::log(z) + log_gamma_density(z, h);
    if (lower) {
        double term = 1.0, sum = 1.0;
        for (int n = 1; n < kMaxFractionTerms; ++n) {
            term *= z / (h + n);
            sum += term;
            // d ln P / d ln z = z density / P = h / sum.
            if (term <= kEpsilon * sum) return FractionTail{LogTail{log_z_density - std::log(h) + std::log(sum), h / sum}, true};
        }
        return FractionTail{LogTail{0.0, 0.0}, false};
    }
    if (!(z > h)) return FractionTail{LogTail{0.0, 0.0}, false};
    constexpr double kFloor = 1e-300;
    double bn = z + 1.0 - h;
    double c = 1.0 / kFloor, d = 1.0 / bn, f = d;
    for (int n = 1; n < kMaxFractionTerms; ++n) {
        const double an = -n * (n - h);
        bn += 2.0;
        d = an * d + bn;
        if (std::fabs(d) < kFloor) d = kFloor;
        c = bn + an / c;
        if (std::fabs(c) < kFloor) c = kFloor;
        d = 1.0 / d;
        const double delta = d * c;
        f *= delta;
        // d ln Q / d ln z = -z density / Q = -1 / f.
        if (std::fabs(delta - 1.0) <= kEpsilon) return FractionTail{LogTail{log_z_density + std::log(f), -1.0 / f}, f > 0.0};
    }
    return FractionTail{LogTail{0.0, 0.0}, false};
}

// Where to start: the variable t (x, or y = 1 - x when swapped) and its
// value.
struct Start {
    bool swapped;
    double t;
};

Start beta_start(double p, double q, double a, double b, ParameterMemos *memos) {
    const double lb = log_beta_of(memos, a, b);
    // Leading terms of the power series at each end: I_x ~ x^a / (a Beta),
    // 1 - I_x ~ y^b / (b Beta).
    const double x_end = std::exp((std::log(p) + std::log(a) + lb) / a);
    const double y_end = std::exp((std::log(q) + std::log(b) + lb) / b);
    if (min_of(a, b) < 1.0) {
        // A shape below 1 piles the mass against an end: the power law of
        // the nearer end.
        if (x_end <= y_end) return Start{false, min_of(x_end, 0.5)};
        return Start{true, min_of(y_end, 0.5)};
    }
    const double mean = a / (a + b);
    if (x_end < kPowerStartShare * mean) return Start{false, x_end};
    if (y_end < kPowerStartShare * (1.0 - mean)) return Start{true, y_end};
    // Abramowitz and Stegun 26.5.22: x = a / (a + b exp(2w)) with w from the
    // upper-tail normal quantile z.
    const double z = p <= q ? -special::gaussquant(p) : special::gaussquant(q);
    const double lambda = (z * z - 3.0) / 6.0;
    const double ra = 1.0 / (2.0 * a - 1.0), rb = 1.0 / (2.0 * b - 1.0);
    const double h = 2.0 / (ra + rb);
    const double w = z * std::sqrt(h + lambda) / h - (rb - ra) * (lambda + 5.0 / 6.0 - 2.0 / (3.0 * h));
    // x = a / (a + b e^(2w)), y = b e^(2w) / (a + b e^(2w)), with the
    // exponential taken where it cannot overflow.
    double x, y;
    if (w > 0.0) {
        const double e = a * std::exp(-2.0 * w);
        x = e / (e + b);
        y = b / (e + b);
    } else {
        const double e = b * std::exp(2.0 * w);
        x = a / (a + e);
        y = e / (a + e);
    }
    if (x <= y) return Start{false, x};
    return Start{true, y};
}

// The t in (0, 1) with the tails (lower, upper) of Beta(a, b) at t, from t0.
double beta_solve(double lower, double upper, double a, double b, double t0, ParameterMemos *memos) {
    const bool on_lower = lower <= upper;
    const double target = on_lower ? lower : upper;
    const bool tiny = target < kLogTailTarget;
    auto eval = [&](double t) { return beta_log_tail(a, b, t, on_lower, tiny, memos); };
    return solve_log_tail(eval, target, on_lower, t0, 0.0, 1.0);
}

// The chi-square value w with lower tail p and upper tail q, k finite.
double chisquare_quantile(double p, double q, double k) {
    const bool on_lower = p <= q;
    const double target = on_lower ? p : q;
    const double h = 0.5 * k;
    // Power-series start P ~ (w/2)^h / Gamma(h + 1), or Wilson-Hilferty:
    // (w/k)^(1/3) is close to normal with mean 1 - c and variance c.
    const double w_end = 2.0 * std::exp((std::log(p) + log_gamma_positive(h + 1.0)) / h);
    double w0 = w_end;
    if (!(w_end < kPowerStartShare * k)) {
        const double z = on_lower ? special::gaussquant(p) : -special::gaussquant(q); // lower-tail quantile
        const double c = 2.0 / (9.0 * k);
        const double r = 1.0 - c + z * std::sqrt(c);
        if (r > 0.0) w0 = k * r * r * r;
    }
    if (!(w0 > 0.0) || w0 == kInf) w0 = k;
    if (w_end == 0.0 && on_lower) return 0.0; // below the smallest double
    const bool tiny = target < kLogTailTarget;
    auto eval = [&](double w) {
        if (tiny) {
            const FractionTail g = log_gamma_tail(h, 0.5 * w, on_lower);
            if (g.ok) return g.v;
        }
        const Tails t = chisquare_tails(w, k);
        if (!t.ok()) return LogTail{kNaN, kNaN};
        const double tail = on_lower ? t.lower : t.upper;
        const double dens_w = w * chisquare_density(w, k) / tail;
        const double slope = on_lower ? dens_w : -dens_w;
        // w f'/f = (h - 1) - w/2 for the chi-square density.
        const double log_deriv = (h - 1.0) - 0.5 * w;
        return LogTail{std::log(tail), slope, slope * (1.0 + log_deriv - slope), tail};
    };
    return solve_log_tail(eval, target, on_lower, w0, 0.0, kInf);
}

bool beta_shape_ok(double a) { return a > 0.0 && a < kInf; }
bool fisher_dof_ok(double d) { return d > 0.0; }
bool probability_ok(double p) { return p >= 0.0 && p <= 1.0; }

// F quantile with tails (p, q), 0 < p < 1, valid degrees of freedom.
double fisher_quantile(double p, double q, double d1, double d2, ParameterMemos *memos) {
    if (d1 == kInf && d2 == kInf) return 1.0;
    if (d2 == kInf) return chisquare_quantile(p, q, d1) / d1; // F = chi2(d1)/d1
    if (d1 == kInf) return d2 / chisquare_quantile(q, p, d2); // F = d2/chi2(d2)
    // u = d1 f/(d2 + d1 f) ~ Beta(d1/2, d2/2): f = (d2/d1) u/(1 - u), from
    // whichever of u and 1 - u the quantile found directly.
    const BetaQuantile u = beta_quantile(p, q, 0.5 * d1, 0.5 * d2, memos);
    return (u.x / u.y) * (d2 / d1);
}

} // namespace

BetaQuantile beta_quantile(double p, double q, double a, double b, ParameterMemos *memos) {
    Start s = beta_start(p, q, a, b, memos);
    if (s.t == 0.0) {
        // The leading power-series term already puts the quantile below the
        // smallest double, where that term is exact to far beyond it.
        return s.swapped ? BetaQuantile{1.0, 0.0} : BetaQuantile{0.0, 1.0};
    }
    auto solve = [&](const Start &st) {
        return st.swapped ? beta_solve(q, p, b, a, st.t, memos) : beta_solve(p, q, a, b, st.t, memos);
    };
    double t = solve(s);
    if (t > 0.5) {
        // The start was on the far side of 1/2: solve again for the
        // complement, which is the small coordinate there.
        s = Start{!s.swapped, 1.0 - t};
        t = solve(s);
    }
    const double other = 1.0 - t;
    return s.swapped ? BetaQuantile{other, t} : BetaQuantile{t, other};
}

double beta_ppf(double p, double a, double b, ParameterMemos *memos) {
    if (!probability_ok(p) || !beta_shape_ok(a) || !beta_shape_ok(b)) return kNaN;
    if (p == 0.0) return 0.0;
    if (p == 1.0) return 1.0;
    return beta_quantile(p, 1.0 - p, a, b, memos).x;
}

double beta_isf(double q, double a, double b, ParameterMemos *memos) {
    if (!probability_ok(q) || !beta_shape_ok(a) || !beta_shape_ok(b)) return kNaN;
    if (q == 0.0) return 1.0;
    if (q == 1.0) return 0.0;
    return beta_quantile(1.0 - q, q, a, b, memos).x;
}

double fisherf_ppf(double p, double d1, double d2, ParameterMemos *memos) {
    if (!probability_ok(p) || !fisher_dof_ok(d1) || !fisher_dof_ok(d2)) return kNaN;
    if (p == 0.0) return 0.0;
    if (p == 1.0) return kInf;
    return fisher_quantile(p, 1.0 - p, d1, d2, memos);
}

double fisherf_isf(double q, double d1, double d2, ParameterMemos *memos) {
    if (!probability_ok(q) || !fisher_dof_ok(d1) || !fisher_dof_ok(d2)) return kNaN;
    if (q == 0.0) return kInf;
    if (q == 1.0) return 0.0;
    return fisher_quantile(1.0 - q, q, d1, d2, memos);
}

} // namespace dist
