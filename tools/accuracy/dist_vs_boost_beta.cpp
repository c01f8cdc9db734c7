// dist_vs_boost_beta: the beta and F kernels and Boost.Math's beta and
// fisher_f distributions (double precision throughout, no promotion to
// long double) on the rows of the mpmath tables tests/data/dist/beta.txt
// and fisherf.txt; prints, per function, the maximum and median relative
// error of each against the reference, as a Markdown table. Boost.Math is
// a peer here, used through its public interface. A row Boost does not
// evaluate (an infinite degree of freedom, a domain or evaluation error)
// counts in its "not evaluated" column and not in its error figures.
// Usage: dist_vs_boost_beta [data_dir]
#include "beta_functions.hpp"
#include "dist_table.hpp"

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/fisher_f.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace boost::math::policies;
using Policy = policy<promote_float<false>, promote_double<false>, domain_error<errno_on_error>,
                      overflow_error<errno_on_error>, underflow_error<ignore_error>, denorm_error<ignore_error>,
                      evaluation_error<errno_on_error>, rounding_error<errno_on_error>>;
using BoostBeta = boost::math::beta_distribution<double, Policy>;
using BoostF = boost::math::fisher_f_distribution<double, Policy>;

double ours(const std::string &fn, double v, double a, double b) {
    static const std::map<std::string, double (*)(double, double, double, dist::ParameterMemos *)> k = {
        {"beta_cdf", dist::beta_cdf},       {"beta_sf", dist::beta_sf},         {"beta_pdf", dist::beta_pdf},
        {"beta_ppf", dist::beta_ppf},       {"beta_isf", dist::beta_isf},       {"fisherf_cdf", dist::fisherf_cdf},
        {"fisherf_sf", dist::fisherf_sf},   {"fisherf_pdf", dist::fisherf_pdf}, {"fisherf_ppf", dist::fisherf_ppf},
        {"fisherf_isf", dist::fisherf_isf},
    };
    return k.at(fn)(v, a, b, nullptr);
}

template <class D> double boost_eval(const std::string &what, const D &d, double v) {
    if (what == "cdf") return cdf(d, v);
    if (what == "sf") return cdf(complement(d, v));
    if (what == "pdf") return pdf(d, v);
    if (what == "ppf") return quantile(d, v);
    return quantile(complement(d, v));
}

double theirs(const std::string &fn, double v, double a, double b) {
    const std::size_t us = fn.find('_');
    const std::string family = fn.substr(0, us), what = fn.substr(us + 1);
    errno = 0;
    double r;
    if (family == "beta") {
        r = boost_eval(what, BoostBeta(a, b), v);
    } else {
        if (!std::isfinite(a) || !std::isfinite(b)) return std::nan("");
        r = boost_eval(what, BoostF(a, b), v);
    }
    if (errno != 0) return std::nan("");
    return r;
}

struct Figures {
    std::vector<double> errors;
    int missing = 0;
};

void summarise(const char *who, Figures &f, std::string &cell_max, std::string &cell_median) {
    (void)who;
    std::sort(f.errors.begin(), f.errors.end());
    char buf[64];
    if (f.errors.empty()) {
        cell_max = cell_median = "-";
        return;
    }
    std::snprintf(buf, sizeof buf, "%.2e", f.errors.back());
    cell_max = buf;
    std::snprintf(buf, sizeof buf, "%.2e", f.errors[f.errors.size() / 2]);
    cell_median = buf;
}

} // namespace

int main(int argc, char **argv) {
    const std::string data = argc > 1 ? argv[1] : DIST_TABLE_DIR;
    std::map<std::string, Figures> mine, boost;
    std::vector<std::string> order;
    for (const char *file : {"beta.txt", "fisherf.txt"}) {
        for (const dist_table::Row &r : dist_table::read(data + "/" + file)) {
            if (mine.find(r.function) == mine.end()) order.push_back(r.function);
            const double a = r.args[1], b = r.args[2];
            mine[r.function].errors.push_back(dist_table::relative_error(ours(r.function, r.args[0], a, b), r.expected));
            double t;
            try {
                t = theirs(r.function, r.args[0], a, b);
            } catch (const std::exception &) {
                t = std::nan("");
            }
            if (std::isnan(t)) {
                ++boost[r.function].missing;
            } else {
                boost[r.function].errors.push_back(dist_table::relative_error(t, r.expected));
            }
        }
    }
    std::printf("| function | rows | max (ours) | median (ours) | max (Boost) | median (Boost) | not evaluated by Boost |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (const std::string &fn : order) {
        std::string m1, d1, m2, d2;
        const std::size_t rows = mine[fn].errors.size();
        summarise("ours", mine[fn], m1, d1);
        summarise("boost", boost[fn], m2, d2);
        std::printf("| %s | %zu | %s | %s | %s | %s | %d |\n", fn.c_str(), rows, m1.c_str(), d1.c_str(), m2.c_str(),
                    d2.c_str(), boost[fn].missing);
    }
    return 0;
}
