/*
 * Writes Chebyshev zeros or extrema on [a, b] from sines of angles symmetric about the middle,
 * clamped into [a, b]; extrema also get a and b written exactly at the ends.
 */
#include "chebyshev_nodes.hpp"

#include <algorithm>
#include <cmath>

namespace approx {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void chebyshev_points(std::size_t n, ChebyshevPoints kind, double a, double b, double *x) {
    const double mid = 0.5 * a + 0.5 * b, half = 0.5 * b - 0.5 * a;
    // With one extremum m would be 0 and the angle would divide by zero.
    if (kind == ChebyshevPoints::extrema && n == 1) {
        x[0] = mid;
        return;
    }
    // Angles pi (2k - n + 1) / (2 m), symmetric about k = (n - 1)/2.
    const double m = kind == ChebyshevPoints::zeros ? double(n) : double(n - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const double j = 2.0 * double(k) - double(n) + 1.0;
        const double t = std::sin(kPi * j / (2.0 * m));
        x[k] = std::min(b, std::max(a, mid + half * t));
    }
    if (kind == ChebyshevPoints::extrema) {
        x[0] = a;
        x[n - 1] = b;
    }
}

} // namespace approx
