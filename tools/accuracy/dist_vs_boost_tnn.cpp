// The normal, Student t and negative binomial kernels beside Boost.Math on
// the rows of their reference tables (tests/data/dist/): the largest and
// the median relative error of each against mpmath, per function, printed
// as the Markdown table of docs/accuracy.md. Boost.Math in plain double
// precision (no promotion to long double); its discrete quantiles rounded
// up, the convention of these plug-ins (the smallest count with enough
// probability).
//
//     cmake --build build --target dist_vs_boost_tnn && build/bin/dist_vs_boost_tnn
#include "dist_table.hpp"
#include "negbinomial_functions.hpp"
#include "studentt_functions.hpp"
#if __has_include("normal_functions.hpp")
#include "normal_functions.hpp"
// Set only when normal_functions.hpp is found; without it the normal rows are left out of the
// table.
#define HAVE_NORMAL_FUNCTIONS 1
#endif

#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace boost::math::policies;
using Policy = policy<promote_double<false>, promote_float<false>, discrete_quantile<integer_round_up>,
                      overflow_error<ignore_error>, underflow_error<ignore_error>, domain_error<ignore_error>,
                      pole_error<ignore_error>, evaluation_error<ignore_error>>;
using Args = std::vector<double>;
using Fn = std::function<double(const Args &)>;

// Stands for any failed evaluation.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Boost throws or returns NaN where we give a limit; a failure counts as NaN.
double guarded(const Fn &f, const Args &a) {
    // Calls either side, and any exception, from Boost or from a kernel, becomes NaN. The Policy
    // sets ignore_error for Boost's error kinds, so Boost returns a value there instead of
    // throwing.
    try {
        return f(a);
    } catch (...) {
        return kNaN;
    }
}

// One output line. table names the data file; function is the label to print and selects the rows;
// ours and boost evaluate a row's args.
struct Row {
    const char *table, *function;
    Fn ours, boost;
};

// which is the index into names: 0 cdf, 1 sf, 2 pdf, 3 ppf, 4 isf. Rows hold x then df. An
// infinite df uses the standard normal, the limit of the t distribution.
double t_boost(const Args &a, int which) {
    const double x = a[0], df = a[1];
    if (std::isinf(df)) {
        boost::math::normal_distribution<double, Policy> n;
        switch (which) {
        case 0: return cdf(n, x);
        case 1: return cdf(complement(n, x));
        case 2: return pdf(n, x);
        case 3: return quantile(n, x);
        default: return quantile(complement(n, x));
        }
    }
    boost::math::students_t_distribution<double, Policy> d(df);
    switch (which) {
    case 0: return cdf(d, x);
    case 1: return cdf(complement(d, x));
    case 2: return pdf(d, x);
    case 3: return quantile(d, x);
    default: return quantile(complement(d, x));
    }
}

// Rows hold x, then Boost's r (successes) and success probability. Below zero the cdf is 0 and the
// sf is 1. A non-integer x uses the count below it (x = 3.6 uses 3), and its mass is 0.
double nb_boost(const Args &a, int which) {
    boost::math::negative_binomial_distribution<double, Policy> d(a[1], a[2]);
    const double x = a[0];
    switch (which) {
    case 0: return x < 0 ? 0.0 : cdf(d, std::floor(x));
    case 1: return x < 0 ? 1.0 : cdf(complement(d, std::floor(x)));
    case 2: return x != std::floor(x) ? 0.0 : pdf(d, x);
    case 3: return quantile(d, x);
    default: return quantile(complement(d, x));
    }
}

#ifdef HAVE_NORMAL_FUNCTIONS
// Rows hold x, then the mean and the standard deviation.
double normal_boost(const Args &a, int which) {
    boost::math::normal_distribution<double, Policy> d(a[1], a[2]);
    switch (which) {
    case 0: return cdf(d, a[0]);
    case 1: return cdf(complement(d, a[0]));
    case 2: return pdf(d, a[0]);
    case 3: return quantile(d, a[0]);
    default: return quantile(complement(d, a[0]));
    }
}
#endif

} // namespace

int main() {
    using dist::ParameterMemos;
    const char *names[] = {"cdf", "sf", "pdf", "ppf", "isf"};
    // Listed in the order of names, so index w picks the kernel and the Boost case for the same
    // function.
    double (*t_fn[])(double, double, ParameterMemos *) = {dist::studentt_cdf, dist::studentt_sf, dist::studentt_pdf,
                                                         dist::studentt_ppf, dist::studentt_isf};
    double (*nb_fn[])(double, double, double, ParameterMemos *) = {
        dist::negbinomial_cdf, dist::negbinomial_sf, dist::negbinomial_pdf, dist::negbinomial_ppf,
        dist::negbinomial_isf};
    std::vector<Row> rows;
    std::vector<std::string> labels;
    // Each Row keeps the c_str() of a label, so labels must not reallocate; the reserve covers all
    // fifteen (three families of five).
    labels.reserve(15);
#ifdef HAVE_NORMAL_FUNCTIONS
    double (*n_fn[])(double, double, double, ParameterMemos *) = {dist::normal_cdf, dist::normal_sf, dist::normal_pdf,
                                                                 dist::normal_ppf, dist::normal_isf};
    for (int w = 0; w < 5; ++w) {
        labels.push_back(std::string("normal_") + names[w]);
        // [=] copies the array and w into the lambda, so each row still calls its own kernel after
        // the loop ends.
        rows.push_back({"normal", labels.back().c_str(), [=](const Args &a) { return n_fn[w](a[0], a[1], a[2], nullptr); },
                        [=](const Args &a) { return normal_boost(a, w); }});
    }
#endif
    for (int w = 0; w < 5; ++w) {
        labels.push_back(std::string("studentt_") + names[w]);
        rows.push_back({"studentt", labels.back().c_str(), [=](const Args &a) { return t_fn[w](a[0], a[1], nullptr); },
                        [=](const Args &a) { return t_boost(a, w); }});
    }
    for (int w = 0; w < 5; ++w) {
        labels.push_back(std::string("negbinomial_") + names[w]);
        rows.push_back({"negbinomial", labels.back().c_str(),
                        [=](const Args &a) { return nb_fn[w](a[0], a[1], a[2], nullptr); },
                        [=](const Args &a) { return nb_boost(a, w); }});
    }
    std::printf("| function | rows | max (ours) | median (ours) | max (Boost.Math) | median (Boost.Math) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row &r : rows) {
        // The file is read afresh for each function, five times per table, and filtered to this
        // function's rows.
        const auto table = disttable::rows_of(
            disttable::read(std::string(DIST_TABLE_DIR) + "/" + r.table + ".txt"), r.function);
        std::vector<std::pair<double, int>> ours, theirs;
        for (const auto &row : table) {
            // Each error is paired with its source line number.
            ours.emplace_back(disttable::relative_error(guarded(r.ours, row.args), row.expected), row.line);
            theirs.emplace_back(disttable::relative_error(guarded(r.boost, row.args), row.expected), row.line);
        }
        const auto a = disttable::summarise(ours), b = disttable::summarise(theirs);
        // Character 12 is the first one after "negbinomial_". So every negbinomial suffix
        // beginning with 'p' or 'i' takes this branch, which prints counts of inexact rows in
        // place of max and median.
        if (std::string(r.table) == "negbinomial" && (r.function[12] == 'p' || r.function[12] == 'i')) {
            // Whole counts: how many differ from the reference count.
            auto differ = [](const std::vector<std::pair<double, int>> &e) {
                int n = 0;
                // A row counts when its error is anything but exactly 0.
                for (const auto &v : e) n += v.first != 0.0;
                return n;
            };
            std::printf("| `%s` | %zu | %d counts differ | | %d counts differ | |\n", r.function, a.count,
                        differ(ours), differ(theirs));
            continue;
        }
        // Other functions print the row count, then max and median for both sides.
        std::printf("| `%s` | %zu | %.2g | %.2g | %.2g | %.2g |\n", r.function, a.count, a.max, a.median, b.max,
                    b.median);
    }
    return 0;
}
