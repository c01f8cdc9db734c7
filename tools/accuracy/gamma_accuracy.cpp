// gamma_accuracy: prints, as Markdown tables, the maximum and median
// relative error of gamma_lower, chisquare_lower, poisson_lower and
// noncentralchi2_lower against the mpmath reference grids, region by region.
// Usage: gamma_accuracy [data_dir [plugin_dir]]
#include "gamma_accuracy_grid.hpp"

#include <cstdio>

namespace {

// Prints one Markdown table per grouping. The worst point shows x, then each parameter after a
// space.
void print_table(const char *plugin, const char *what, const std::vector<gamma_accuracy::Stats> &stats) {
    std::printf("\n#### %s, %s\n\n| group | points | max rel. error | median rel. error | worst at (x; parameters) |\n",
                plugin, what);
    std::printf("|---|---:|---:|---:|---|\n");
    for (const auto &s : stats) {
        std::printf("| %s | %zu | %.2e | %.2e | %.6g;", s.region.c_str(), s.n, s.max, s.median, s.worst_x);
        for (double p : s.worst_params) std::printf(" %.6g", p);
        std::printf(" |\n");
    }
}

} // namespace

int main(int argc, char **argv) {
    const std::string data = argc > 1 ? argv[1] : GAMMA_ACCURACY_DATA_DIR;
    // The plug-in directory is set before any evaluation.
    mexhost::set_plugin_dir(argc > 2 ? argv[2] : MEX_PLUGIN_DIR);
    try {
        for (const char *plugin : {"gamma_lower", "chisquare_lower", "poisson_lower", "noncentralchi2_lower"}) {
            const auto rows = gamma_accuracy::evaluate(plugin, data);
            // The noncentral plug-in gets one table, grouped by noncentrality. The others get two:
            // by method region, and by shape band when summarise's second argument is true.
            if (std::string(plugin) == "noncentralchi2_lower") {
                print_table(plugin, "by noncentrality", gamma_accuracy::summarise(rows));
            } else {
                print_table(plugin, "by method region", gamma_accuracy::summarise(rows));
                print_table(plugin, "by shape band", gamma_accuracy::summarise(rows, true));
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gamma_accuracy: %s\n", e.what());
        return 1;
    }
    return 0;
}
