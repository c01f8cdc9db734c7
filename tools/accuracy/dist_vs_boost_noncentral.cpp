// Relative errors of the noncentral chi-square and F functions and of
// Boost.Math's non_central_chi_squared / non_central_f (double precision,
// no promotion to long double) on the rows of the mpmath tables
// tests/data/dist/noncentralchi2.txt and noncentralf.txt: max and median per
// function, for docs/accuracy.md. A Boost evaluation that throws is counted
// apart and left out of its figures.
//
//   dist_vs_boost_noncentral [data_dir]
#include "dist_table.hpp"
#include "noncentral_functions.hpp"

#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/non_central_f.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace bm = boost::math;
using NoPromote = bm::policies::policy<bm::policies::promote_double<false>>;

// Exact equality scores 0, and a NaN result scores infinity, so it shows as the max. Otherwise the
// error is |got - want| / |want|: got 0.5001, want 0.5 gives 2e-4.
double rel_err(double got, double want) {
    if (got == want) return 0.0;
    if (std::isnan(got)) return INFINITY;
    return std::fabs(got - want) / std::fabs(want);
}

// Collects one function's errors; text renders them as two Markdown cells.
struct Stats {
    std::vector<double> errs;
    void add(double e) { errs.push_back(e); }
    // Sorts in place, then takes the last error as max and the upper middle as median (five errors
    // use index 2). With no errors, both cells show dashes.
    std::string text() {
        if (errs.empty()) return "- | -";
        std::sort(errs.begin(), errs.end());
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2e | %.2e", errs.back(), errs[errs.size() / 2]);
        return buf;
    }
};

// Dispatches on the full name. Chi-square rows hold x, df and noncentrality; F rows hold x, two
// degrees of freedom and noncentrality. Any name not matched above is evaluated as
// noncentralf_isf.
double ours(const dist_table::Row &r) {
    const auto &a = r.args;
    const std::string &f = r.function;
    if (f == "noncentralchi2_cdf") return dist::noncentralchi2_cdf(a[0], a[1], a[2], nullptr);
    if (f == "noncentralchi2_sf") return dist::noncentralchi2_sf(a[0], a[1], a[2], nullptr);
    if (f == "noncentralchi2_pdf") return dist::noncentralchi2_pdf(a[0], a[1], a[2], nullptr);
    if (f == "noncentralchi2_ppf") return dist::noncentralchi2_ppf(a[0], a[1], a[2], nullptr);
    if (f == "noncentralchi2_isf") return dist::noncentralchi2_isf(a[0], a[1], a[2], nullptr);
    if (f == "noncentralf_cdf") return dist::noncentralf_cdf(a[0], a[1], a[2], a[3], nullptr);
    if (f == "noncentralf_sf") return dist::noncentralf_sf(a[0], a[1], a[2], a[3], nullptr);
    if (f == "noncentralf_pdf") return dist::noncentralf_pdf(a[0], a[1], a[2], a[3], nullptr);
    if (f == "noncentralf_ppf") return dist::noncentralf_ppf(a[0], a[1], a[2], a[3], nullptr);
    return dist::noncentralf_isf(a[0], a[1], a[2], a[3], nullptr);
}

// kind is the suffix of the function name, and any kind other than the first four is taken as isf.
// complement gives Boost's upper tail and upper quantile.
template <class D> double boost_of(const D &d, const std::string &kind, double v) {
    if (kind == "cdf") return bm::cdf(d, v);
    if (kind == "sf") return bm::cdf(bm::complement(d, v));
    if (kind == "pdf") return bm::pdf(d, v);
    if (kind == "ppf") return bm::quantile(d, v);
    return bm::quantile(bm::complement(d, v));
}

double peer(const dist_table::Row &r) {
    const auto &a = r.args;
    // Takes the text after the last underscore: "noncentralf_ppf" gives "ppf".
    const std::string kind = r.function.substr(r.function.rfind('_') + 1);
    if (r.function.rfind("noncentralchi2", 0) == 0)
        return boost_of(bm::non_central_chi_squared_distribution<double, NoPromote>(a[1], a[2]), kind, a[0]);
    return boost_of(bm::non_central_f_distribution<double, NoPromote>(a[1], a[2], a[3]), kind, a[0]);
}

} // namespace

int main(int argc, char **argv) {
    // The default is TEST_DATA_DIR plus "/dist"; the first argument replaces it.
    const std::string dir = argc > 1 ? argv[1] : std::string(TEST_DATA_DIR) + "/dist";
    std::printf("| function | rows | ours max | ours median | Boost max | Boost median | Boost failures |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const char *table : {"noncentralchi2", "noncentralf"}) {
        const auto rows = dist_table::read(dir + "/" + table + ".txt");
        for (const char *kind : {"cdf", "sf", "pdf", "ppf", "isf"}) {
            const std::string fn = std::string(table) + "_" + kind;
            Stats mine, theirs;
            int failures = 0;
            size_t count = 0;
            for (const auto &r : dist_table::of(rows, fn)) {
                ++count;
                mine.add(rel_err(ours(r), r.expected));
                // NoPromote changes only double promotion, so Boost keeps its default error
                // handling and throws on failure. Such rows count in the failures column and add
                // nothing to Boost's max or median.
                try {
                    theirs.add(rel_err(peer(r), r.expected));
                } catch (const std::exception &) {
                    ++failures;
                }
            }
            std::string m = mine.text(), t = theirs.text();
            // m and t each fill two cells, so the row has seven columns to match the header.
            std::printf("| %s | %zu | %s | %s | %d |\n", fn.c_str(), count, m.c_str(), t.c_str(), failures);
        }
    }
    return 0;
}
