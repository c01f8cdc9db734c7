#include "studentt_functions.hpp"

#include "beta_family.hpp"
#include "log_gamma.hpp"
#include "parameter_memo.hpp"
#include "standard_normal.hpp"

#include "constants.hpp"

#include <cmath>
#include <limits>

namespace dist {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.141592653589793;

// From this |t| on t*t may overflow: the beta arguments are formed from
// df/t^2 instead.
constexpr double kLargeT = 1e150;
// From this df on the density's constant comes from the Stirling
// remainders (df/2 >= 8, where kStirling holds).
constexpr double kStirlingDf = 16.0;
// Below this tail probability the quantile is sought in the tail itself,
// above it through the central mass P(0 < T < t) = 1/2 - q, which keeps
// the relative accuracy of a quantile near 0.
constexpr double kCentralFrom = 0.25;
constexpr int kMaxSteps = 60;
// From here on the quantile is Fisher's expansion about the normal one.
constexpr double kFisherDf = 1e7;
// The tail's power series: where it is used, and when it stops.
constexpr double kSeriesMaxX = 0.1;
constexpr double kSeriesMaxXTiny = 0.75; // when the tail is below kTinyTail
constexpr double kTinyTail = 1e-290;
constexpr int kSeriesMaxTerms = 200;
constexpr double kSeriesTolerance = 1e-17;
// A Halley step below this (in ln t) leaves an error far below rounding.
constexpr double kConverged = 1e-7;

bool valid_df(double df) { return df > 0.0; } // false for NaN

// The two beta arguments x = df/(df + t^2) and y = t^2/(df + t^2), t >= 0.
BetaArgument t_beta_argument(double t, double df) {
    BetaArgument r;
    if (t <= kLargeT) {
        const double tt = t * t;
        const double dfptt = df + tt;
        r.x = df / dfptt;
        r.y = tt / dfptt;
    } else {
        const double ratio = df / t / t;
        r.x = ratio / (1.0 + ratio);
        r.y = 1.0 / (1.0 + ratio);
    }
    return r;
}

// The two-sided tails at |t|: lower = P(|T| >= |t|) = I_x(df/2, 1/2),
// upper = P(|T| < |t|). Finite df only.
Tails two_sided_tails(double t, double df, ParameterMemos *memos) {
    const BetaArgument arg = t_beta_argument(std::fabs(t), df);
    return beta_tails(arg.x, arg.y, df / 2, 0.5, memos);
}

// ln P(T > t), t > 0, from the power series of the small tail,
// I_x(a, b) = x^a y^b/(a B(a, b)) sum_n (a + b)_n/(a + 1)_n x^n with
// a = df/2, b = 1/2, each ratio of terms below x: the tail in logarithms,
// so that neither x nor the tail underflows. For x <= kSeriesMaxX.
double log_far_tail(double t, double df, ParameterMemos *memos) {
    const double a = 0.5 * df;
    double log_x, log_y, x;
    if (t <= kLargeT) {
        const BetaArgument arg = t_beta_argument(t, df);
        x = arg.x;
        log_x = std::log(arg.x);
        log_y = std::log(arg.y);
    } else {
        const double ratio = df / t / t; // x = ratio/(1 + ratio)
        const double log_t = std::log(t);
        x = ratio / (1.0 + ratio);
        log_x = (std::log(df) - 2.0 * log_t) - std::log1p(ratio);
        log_y = -std::log1p(ratio);
    }
    double term = 1.0, sum = 1.0;
    for (int n = 0; n < kSeriesMaxTerms; ++n) {
        term *= x * (a + 0.5 + n) / (a + 1.0 + n);
        sum += term;
        if (term <= kSeriesTolerance * sum) break;
    }
    return (a * log_x + 0.5 * log_y) - std::log(a) - log_beta_of(memos, a, 0.5) + std::log(0.5 * sum);
}

// Both tails of T at t (student_t_tails, with large |t| through the
// overflow-free arguments).
Tails t_tails(double t, double df, ParameterMemos *memos) {
    // The normal limit with the square of t taken exactly (standard_normal.hpp).
    if (df == kInf) {
        if (std::isnan(t)) return failed_tails();
        return Tails{standard_normal_sf(-t), standard_normal_sf(t)};
    }
    if (std::fabs(t) <= kLargeT) return student_t_tails(t, df, memos);
    // Far out, where x = df/(df + t^2) may underflow: the series.
    const double far = std::exp(log_far_tail(std::fabs(t), df, memos));
    const double near = 0.5 + (0.5 - far);
    if (t < 0.0) return Tails{far, near};
    return Tails{near, far};
}

// ln C(df), C(df) = Gamma((df+1)/2)/(sqrt(df pi) Gamma(df/2)) the density at 0.
double log_density_at_zero(double df, ParameterMemos *memos) {
    if (df < kStirlingDf) return -(0.5 * std::log(df) + log_beta_of(memos, df / 2, 0.5));
    // With h = df/2 and del the Stirling remainder,
    // ln(Gamma(h + 1/2)/(Gamma(h) sqrt(h))) = -h (u - ln(1 + u)) + del(h + 1/2) - del(h),
    // u = 1/(2h); and C = that ratio / sqrt(2 pi).
    const double h = df / 2;
    auto del = [](double v) {
        const double t = 1.0 / (v * v);
        const double *c = kStirling;
        return (((((c[5] * t + c[4]) * t + c[3]) * t + c[2]) * t + c[1]) * t + c[0]) / v;
    };
    const double ratio = -h * x_minus_log_one_plus(0.5 / h) + (del(h + 0.5) - del(h));
    return ratio - special::kLnSqrt2Pi;
}

double density(double t, double df, ParameterMemos *memos) {
    if (df == kInf) return standard_normal_pdf(t);
    const double c = std::exp(log_density_at_zero(df, memos));
    const double w = std::fabs(t) / std::sqrt(df); // |t|/sqrt(df)
    const double half_power = 0.5 * (df + 1.0);
    if (w <= 1.0) return c * std::exp(-half_power * std::log1p(w * w));
    // (1 + w^2)^(-(df+1)/2) = w^(-(df+1)) (1 + 1/w^2)^(-(df+1)/2): no
    // overflow, and the large factor by pow.
    const double inv = 1.0 / w;
    return c * std::pow(w, -(df + 1.0)) * std::exp(-half_power * std::log1p(inv * inv));
}

// ln of the density at t >= 0, finite df: the same form in logarithms, for
// the quantile iteration, where density and tail may both be subnormal.
double log_density(double t, double df, ParameterMemos *memos) {
    const double w = t / std::sqrt(df);
    const double half_power = 0.5 * (df + 1.0);
    const double log_c = log_density_at_zero(df, memos);
    if (w <= 1.0) return log_c - half_power * std::log1p(w * w);
    const double inv = 1.0 / w;
    return log_c - (df + 1.0) * std::log(w) - half_power * std::log1p(inv * inv);
}

// Hill's (1970) approximation to the t > 0 with P(|T| > t) = two_sided,
// for df >= 1; q = two_sided/2 gives the normal deviate Hill's formula
// starts from when the tail is close to normal.
double hill_start(double two_sided, double q, double n) {
    const double a = 1.0 / (n - 0.5);
    const double b = 48.0 / (a * a);
    double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
    const double d = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(a * kPi / 2) * n;
    const double log_y = (2.0 / n) * (std::log(d) + std::log(two_sided));
    double y = std::exp(log_y);
    if (y > 0.05 + a) {
        // Close to normal: a correction of the normal deviate.
        const double x = standard_normal_upper_quantile(q);
        y = x * x;
        if (n < 5.0) c += 0.3 * (n - 4.5) * (x + 0.6);
        c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
        y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
        y = a * y * y;
        y = y > 0.002 ? std::expm1(y) : 0.5 * y * y + y;
        return std::sqrt(n * y);
    }
    // Far in a heavy tail: t ~ sqrt(n / y); in logarithms once 1/y overflows.
    if (log_y < -600.0) return std::exp(0.5 * (std::log(n) - log_y));
    y = ((1.0 / (((n + 6.0) / (n * y) - 0.089 * d - 0.822) * (n + 2.0) * 3.0) + 0.5 / (n + 4.0)) * y - 1.0) *
            (n + 1.0) / (n + 2.0) +
        1.0 / y;
    return std::sqrt(n * y);
}

// For df < 1: the tail q ~ K t^(-df)/df of the leading power-series term,
// ln K = (df/2) ln df - ln B(df/2, 1/2); near the median the line through
// the density at 0.
double small_df_start(double q, double central, double df, ParameterMemos *memos) {
    const double log_k = 0.5 * df * std::log(df) - log_beta_of(memos, df / 2, 0.5);
    const double log_t = (log_k - std::log(df * q)) / df;
    if (log_t > 0.0) return log_t > 710.0 ? kInf : std::exp(log_t);
    return central / std::exp(log_density_at_zero(df, memos));
}

// The t > 0 with P(T > t) = q (tail, q <= kCentralFrom) or with
// P(0 < T < t) = central (q = 1/2 - central above kCentralFrom), finite df.
double positive_quantile(double q, double central, double df, ParameterMemos *memos) {
    const bool tail = q <= kCentralFrom;
    // Closed forms.
    if (df == 1.0) return tail ? 1.0 / std::tan(kPi * q) : std::tan(kPi * central);
    if (df == 2.0) {
        if (tail) return (1.0 - 2.0 * q) / std::sqrt(2.0 * q * (1.0 - q));
        return 2.0 * central / std::sqrt(0.5 - 2.0 * central * central);
    }
    double t = df >= 1.0 ? hill_start(tail ? q + q : 1.0 - 2.0 * central, q, df)
                         : small_df_start(q, central, df, memos);
    const double target = tail ? q : central;
    const double log_target = std::log(target);
    const double sigma = tail ? -1.0 : 1.0; // sign of d(mass)/dt
    const double max_t = std::numeric_limits<double>::max();
    double lo = 0.0, hi = kInf; // t below lo is too small, above hi too large
    if (!(t > 0.0)) t = 1.0;
    // The mass m at t (the tail, or the central mass 1/2 - tail) and ln m;
    // where x is small, from the series of the tail in logarithms (the
    // central mass then as -expm1(ln(2 tail))/2, which keeps its digits).
    auto mass_at = [&](double at, double &log_m) {
        const BetaArgument arg = t_beta_argument(at, df);
        if (arg.x <= kSeriesMaxX || (tail && target < kTinyTail && arg.x <= kSeriesMaxXTiny)) {
            const double log_tail = log_far_tail(at, df, memos);
            if (tail) {
                log_m = log_tail;
                return std::exp(log_tail);
            }
            const double m = -0.5 * std::expm1(log_tail + special::kLn2);
            log_m = std::log(m);
            return m;
        }
        const Tails two = two_sided_tails(at, df, memos);
        if (!two.ok()) return kNaN;
        const double m = tail ? 0.5 * two.lower : 0.5 * two.upper;
        log_m = std::log(m);
        return m;
    };
    for (int step = 0; step < kMaxSteps; ++step) {
        if (t > max_t) {
            // Is the quantile beyond the largest double?
            double log_top = 0.0;
            mass_at(max_t, log_top);
            if (sigma * (log_top - log_target) < 0.0) return kInf;
            t = max_t;
        }
        // G = ln m - ln target.
        double log_m;
        const double m = mass_at(t, log_m);
        if (std::isnan(m)) return kNaN;
        // Near the root with the cancellation taken exactly.
        const double g = (m > 0.5 * target && m < 2.0 * target && target > kTinyTail)
                             ? std::log1p((m - target) / target)
                             : log_m - log_target;
        const BetaArgument arg = t_beta_argument(t, df);
        if (g == 0.0) return t;
        if (sigma * g < 0.0) lo = t; else hi = t;
        // |dG/ds| = t f(t)/m, s = ln t.
        const double w = std::exp((std::log(t) + log_density(t, df, memos)) - log_m);
        const double g1 = sigma * w;
        const double g2 = sigma * w * (1.0 - (df + 1.0) * arg.y) - w * w;
        double ds = -g / g1;
        const double halley = 1.0 - 0.5 * ds * g2 / g1;
        if (halley > 0.5 && halley < 2.0) ds /= halley;
        // Halley's error is of the order of the cube of the step.
        if (std::fabs(ds) < kConverged) return t * std::exp(ds);
        double next = t * std::exp(ds);
        if (!(next > lo && next < hi)) {
            // Outside the bracket (or no step): split it in ln t, or widen it.
            if (hi == kInf) next = lo > 0.0 ? lo * 16.0 : 1.0;
            else if (lo == 0.0) next = hi / 16.0;
            else next = std::sqrt(lo) * std::sqrt(hi);
            if (next == lo || next == hi) return t;
        }
        t = next;
    }
    return t;
}

// Fisher's expansion of the t quantile in the normal one z, to the term in
// 1/df^4 (Abramowitz and Stegun 26.7.5): for df >= kFisherDf the next term
// is below 1e-19 of t for every z of a double probability (|z| <= 38.5).
double fisher_expansion(double z, double df) {
    const double z2 = z * z;
    const double g1 = (z2 + 1.0) * z / 4.0;
    const double g2 = ((5.0 * z2 + 16.0) * z2 + 3.0) * z / 96.0;
    const double g3 = (((3.0 * z2 + 19.0) * z2 + 17.0) * z2 - 15.0) * z / 384.0;
    const double g4 = ((((79.0 * z2 + 776.0) * z2 + 1482.0) * z2 - 1920.0) * z2 - 945.0) * z / 92160.0;
    const double v = 1.0 / df;
    return z + (((g4 * v + g3) * v + g2) * v + g1) * v;
}

} // namespace

double studentt_cdf(double x, double df, ParameterMemos *memos) {
    if (!valid_df(df) || std::isnan(x)) return kNaN;
    return lower_tail_or_nan(t_tails(x, df, memos));
}

double studentt_sf(double x, double df, ParameterMemos *memos) {
    if (!valid_df(df) || std::isnan(x)) return kNaN;
    return lower_tail_or_nan(swapped(t_tails(x, df, memos)));
}

double studentt_pdf(double x, double df, ParameterMemos *memos) {
    if (!valid_df(df) || std::isnan(x)) return kNaN;
    return density(x, df, memos);
}

double studentt_isf(double q, double df, ParameterMemos *memos) {
    if (!valid_df(df) || !(q >= 0.0 && q <= 1.0)) return kNaN;
    if (q == 0.0) return kInf;
    if (q == 1.0) return -kInf;
    if (df == kInf) return standard_normal_upper_quantile(q);
    if (q == 0.5) return 0.0;
    if (df >= kFisherDf) return fisher_expansion(standard_normal_upper_quantile(q), df);
    // By symmetry, with each probability taken where it is exact: q in
    // the upper tail, 1/2 - q near the median, 1 - q in the lower tail.
    if (q > 0.5) return -positive_quantile(1.0 - q, q - 0.5, df, memos);
    return positive_quantile(q, 0.5 - q, df, memos);
}

double studentt_ppf(double p, double df, ParameterMemos *memos) {
    // 0 - x rather than -x: the median is +0 on both sides.
    return 0.0 - studentt_isf(p, df, memos);
}

} // namespace dist
