// beta_accuracy: prints, as Markdown tables, the maximum and median relative
// error of beta_lower, negbinomial_lower, fisherf_lower, studentt_lower and
// noncentralf_lower against the mpmath reference grids, region by region.
// Usage: beta_accuracy [data_dir [plugin_dir]]
#include "beta_accuracy_grid.hpp"

#include <cstdio>

namespace {

// The worst column prints x and then only the first nparams entries of worst.params, so the count
// passed in decides how many parameters appear.
void print_table(const char *plugin, const std::vector<beta_accuracy::Stats> &stats, int nparams) {
    std::printf("\n#### %s\n\n| region | points | max rel. error | median rel. error | worst at (x; parameters) |\n",
                plugin);
    std::printf("|---|---:|---:|---:|---|\n");
    for (const auto &s : stats) {
        std::printf("| %s | %zu | %.2e | %.2e | %.6g;", s.region.c_str(), s.n, s.max, s.median, s.worst.x);
        for (int k = 0; k < nparams; ++k) std::printf(" %.6g", s.worst.params[k]);
        std::printf(" |\n");
    }
}

} // namespace

int main(int argc, char **argv) {
    // Command-line arguments override the compiled-in directories, and the plugin directory is set
    // before any evaluate call needs it.
    const std::string data = argc > 1 ? argv[1] : BETA_ACCURACY_DATA_DIR;
    mexhost::set_plugin_dir(argc > 2 ? argv[2] : MEX_PLUGIN_DIR);
    try {
        // The kinds are indexed 0 to 3: kinds 0 to 2 take two parameters and kind 3 takes one.
        // This array and the loop bound must stay in step with plugin_name.
        const int nparams[] = {2, 2, 2, 1};
        for (int kind = 0; kind < 4; ++kind) {
            auto rows = beta_accuracy::load_central(data, kind);
            beta_accuracy::evaluate(beta_accuracy::plugin_name(kind), nparams[kind], rows);
            print_table(beta_accuracy::plugin_name(kind), beta_accuracy::central_stats(rows), nparams[kind]);
        }
        auto rows = beta_accuracy::load_noncentral(data);
        beta_accuracy::evaluate("noncentralf_lower", 3, rows);
        print_table("noncentralf_lower (values >= 1e-15)", beta_accuracy::noncentral_stats(rows), 3);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "beta_accuracy: %s\n", e.what());
        return 1;
    }
    return 0;
}
