// The gamma, chi-square and Poisson kernels (distributions/gamma_functions.hpp)
// and Boost.Math's distributions (double precision, no promotion) on the rows
// of tests/data/dist/{gamma,chisquare,poisson}.txt: max and median relative
// error per function for both, as in docs/accuracy.md.
//
//     dist_vs_boost_gamma [--worst N | --worst-boost N]
//
// --worst N also lists each function's N worst rows of the kernels,
// --worst-boost N those of Boost.
#include "dist_table.hpp"
#include "gamma_functions.hpp"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/poisson.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace boost::math::policies;
using Policy = policy<promote_double<false>, discrete_quantile<integer_round_up>, domain_error<errno_on_error>,
                      overflow_error<errno_on_error>, evaluation_error<errno_on_error>,
                      pole_error<errno_on_error>>;

// Returned for unknown function names and for Boost evaluations that fail. rel_err turns it into
// an infinite error, so such rows top the max column and the worst list.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Exact equality scores 0, which also covers matching infinities and zeros. A NaN on either side
// scores infinity. A zero reference falls back to absolute error (got 1e-300, want 0 gives
// 1e-300). Otherwise the error is relative: got 1.0000001, want 1 gives about 1e-7.
double rel_err(double got, double want) {
    if (got == want) return 0.0;
    if (std::isnan(got) || std::isnan(want)) return std::numeric_limits<double>::infinity();
    if (want == 0.0) return std::fabs(got);
    return std::fabs(got - want) / std::fabs(want);
}

// Boost's value for one row, NaN where it refuses.
double boost_value(const disttable::Row &r) {
    namespace bm = boost::math;
    const std::string &f = r.function;
    const std::vector<double> &v = r.args;
    // Policy makes Boost report errors through errno and a returned value rather than by throwing;
    // the catch-all still maps any exception to NaN.
    try {
        // rfind(prefix, 0) == 0 is a starts-with test. Rows hold the point (x or a probability) in
        // v[0] and the parameters after it.
        if (f.rfind("gamma_", 0) == 0) {
            // Boost's gamma takes shape then scale, so v[1] is the shape and v[2] the scale.
            const bm::gamma_distribution<double, Policy> d(v[1], v[2]);
            if (f == "gamma_cdf") return bm::cdf(d, v[0]);
            // complement evaluates the upper tail directly instead of as 1 - cdf.
            if (f == "gamma_sf") return bm::cdf(bm::complement(d, v[0]));
            if (f == "gamma_pdf") return bm::pdf(d, v[0]);
            if (f == "gamma_ppf") return bm::quantile(d, v[0]);
            if (f == "gamma_isf") return bm::quantile(bm::complement(d, v[0]));
        } else if (f.rfind("chisquare_", 0) == 0) {
            const bm::chi_squared_distribution<double, Policy> d(v[1]);
            if (f == "chisquare_cdf") return bm::cdf(d, v[0]);
            if (f == "chisquare_sf") return bm::cdf(bm::complement(d, v[0]));
            if (f == "chisquare_pdf") return bm::pdf(d, v[0]);
            if (f == "chisquare_ppf") return bm::quantile(d, v[0]);
            if (f == "chisquare_isf") return bm::quantile(bm::complement(d, v[0]));
        } else if (f.rfind("poisson_", 0) == 0) {
            const bm::poisson_distribution<double, Policy> d(v[1]);
            // Cumulative Poisson values at a non-integer x use the count below it: x = 2.7 gives k
            // = 2.
            const double k = std::floor(v[0]);
            if (f == "poisson_cdf") return bm::cdf(d, k);
            if (f == "poisson_sf") return bm::cdf(bm::complement(d, k));
            // The mass at a non-integer x is 0, e.g. at x = 2.5.
            if (f == "poisson_pdf") return v[0] == k ? bm::pdf(d, k) : 0.0;
            // Discrete quantiles are rounded up to a whole count, by the Policy's
            // integer_round_up.
            if (f == "poisson_ppf") return bm::quantile(d, v[0]);
            if (f == "poisson_isf") return bm::quantile(bm::complement(d, v[0]));
        }
    } catch (...) {
    }
    // Reached for a name of none of the five kinds, or after an exception.
    return kNaN;
}

// Looks the row's function up by name in two tables. Gamma kernels take the point and two
// parameters; chi-square and Poisson kernels take the point and one. No memo object is passed
// (nullptr), and an unknown name gives NaN.
double kernel_value(const disttable::Row &r) {
    const std::string &f = r.function;
    const std::vector<double> &v = r.args;
    using Three = double (*)(double, double, double, dist::ParameterMemos *);
    using Two = double (*)(double, double, dist::ParameterMemos *);
    static const struct {
        const char *name;
        Three fn;
    } threes[] = {{"gamma_cdf", dist::gamma_cdf},
                  {"gamma_sf", dist::gamma_sf},
                  {"gamma_pdf", dist::gamma_pdf},
                  {"gamma_ppf", dist::gamma_ppf},
                  {"gamma_isf", dist::gamma_isf}};
    static const struct {
        const char *name;
        Two fn;
    } twos[] = {{"chisquare_cdf", dist::chisquare_cdf}, {"chisquare_sf", dist::chisquare_sf},
                {"chisquare_pdf", dist::chisquare_pdf}, {"chisquare_ppf", dist::chisquare_ppf},
                {"chisquare_isf", dist::chisquare_isf}, {"poisson_cdf", dist::poisson_cdf},
                {"poisson_sf", dist::poisson_sf},       {"poisson_pdf", dist::poisson_pdf},
                {"poisson_ppf", dist::poisson_ppf},     {"poisson_isf", dist::poisson_isf}};
    // Linear scan: the first entry whose name equals the row's function is called.
    for (const auto &t : threes)
        if (f == t.name) return t.fn(v[0], v[1], v[2], nullptr);
    for (const auto &t : twos)
        if (f == t.name) return t.fn(v[0], v[1], nullptr);
    return kNaN;
}

// Both figures stay 0 when a function has no rows.
struct Figures {
    double max = 0.0, median = 0.0;
};

// Takes the errors by value, so the sort leaves the caller's order alone. For an even count the
// median is the upper middle: four errors give index 2, the third smallest.
Figures figures(std::vector<double> errs) {
    Figures f;
    if (errs.empty()) return f;
    f.max = *std::max_element(errs.begin(), errs.end());
    std::sort(errs.begin(), errs.end());
    f.median = errs[errs.size() / 2];
    return f;
}

} // namespace

int main(int argc, char **argv) {
    int worst = 0;
    bool rank_boost = false;
    // Only the exact form "option N" is recognised, and any other arguments are ignored. A
    // non-numeric N reads as 0 and lists nothing.
    if (argc == 3 && std::strcmp(argv[1], "--worst") == 0) worst = std::atoi(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--worst-boost") == 0) {
        worst = std::atoi(argv[2]);
        rank_boost = true;
    }
    const char *tables[] = {"gamma", "chisquare", "poisson"};
    const char *suffixes[] = {"cdf", "sf", "pdf", "ppf", "isf"};
    std::printf("| function | rows | max (ours) | median (ours) | max (Boost) | median (Boost) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const char *table : tables) {
        std::vector<disttable::Row> rows;
        try {
            // A table that cannot be read prints its message on a line of its own and is skipped;
            // the other tables still run.
            rows = disttable::read_rows(table);
        } catch (const std::exception &e) {
            std::printf("(%s)\n", e.what());
            continue;
        }
        for (const char *suffix : suffixes) {
            const std::string fn = std::string(table) + "_" + suffix;
            const auto mine = disttable::rows_of(rows, fn);
            std::vector<double> ours, theirs;
            // Holds pointers into mine. They stay valid because mine is neither changed nor
            // destroyed before the listing ends.
            std::vector<std::pair<double, const disttable::Row *>> ranked;
            for (const auto &r : mine) {
                const double e = rel_err(kernel_value(r), r.expected);
                const double eb = rel_err(boost_value(r), r.expected);
                ours.push_back(e);
                theirs.push_back(eb);
                // The key is Boost's error under --worst-boost and the kernel's error otherwise.
                ranked.emplace_back(rank_boost ? eb : e, &r);
            }
            const Figures o = figures(ours), b = figures(theirs);
            std::printf("| `%s` | %zu | %.2g | %.2g | %.2g | %.2g |\n", fn.c_str(), mine.size(), o.max, o.median, b.max,
                        b.median);
            // Sorts descending by error, so infinite errors (NaN results) come first.
            std::sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
            for (int i = 0; i < worst && i < static_cast<int>(ranked.size()); ++i) {
                const disttable::Row &r = *ranked[static_cast<std::size_t>(i)].second;
                std::printf("    %.3g  line %d:", ranked[static_cast<std::size_t>(i)].first, r.line);
                for (double a : r.args) std::printf(" %.17g", a);
                // Both values are recomputed for the listing and printed with 17 significant
                // digits, so the doubles print in full.
                std::printf(" -> %.17g (want %.17g, Boost %.17g)\n", kernel_value(r), r.expected, boost_value(r));
            }
        }
    }
    return 0;
}
