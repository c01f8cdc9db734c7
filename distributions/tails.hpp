// The two tails of a distribution function at one point, and how the
// plug-ins turn them into their result.
#ifndef DISTRIBUTIONS_TAILS_HPP
#define DISTRIBUTIONS_TAILS_HPP

#include <limits>

namespace dist {

enum class TailsStatus {
    ok,
    ratio_failed, // the incomplete gamma or beta ratio reported a failure
};

// lower = P(X <= x), upper = P(X > x); the smaller one is computed
// directly, the other as its complement. Both are NaN on failure.
struct Tails {
    double lower = 0.0;
    double upper = 0.0;
    TailsStatus status = TailsStatus::ok;
    bool ok() const { return status == TailsStatus::ok; }
};

inline Tails failed_tails() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return Tails{nan, nan, TailsStatus::ratio_failed};
}

// The tails of the complementary event: lower and upper exchanged.
inline Tails swapped(const Tails &t) { return Tails{t.upper, t.lower, t.status}; }

// What every CDF plug-in returns for one point: the lower tail, or NaN when
// the evaluation failed.
inline double lower_tail_or_nan(const Tails &t) {
    return t.ok() ? t.lower : std::numeric_limits<double>::quiet_NaN();
}

} // namespace dist

#endif
