// Every plug-in that exports its element-wise kernel, over a grid of
// arguments that crosses ordinary values, domain edges, infinities and NaN:
// the call and the exported loop agree bit for bit, the thread count does
// not change a bit, and, for each distribution, the two tails add up to 1
// and the quantiles invert the distribution functions.
#include "mex_elementwise.h"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using mexhost::ArrayPtr;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> ufunc_plugins() {
    std::vector<std::string> names;
    std::stringstream list(UFUNC_PLUGINS);
    std::string name;
    while (std::getline(list, name, ',')) names.push_back(name);
    return names;
}

const mextoolbox_elementwise *descriptor_of(const std::string &name) {
    const std::string path = std::string(MEX_PLUGIN_DIR) + "/" + name + ".mexa64";
    // Kept loaded for the whole run: the descriptor lives in the library.
    void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    auto get = reinterpret_cast<mextoolbox_elementwise_getter>(dlsym(lib, MEXTOOLBOX_ELEMENTWISE_SYMBOL));
    return get ? get() : nullptr;
}

// Values for the first argument (points, probabilities) and for parameters.
const std::vector<double> kFirst = {-kInf, -1e300, -40.0, -3.5, -1.0, -0.0, 0.0,  1e-300, 1e-12, 1e-3, 0.25,
                                    0.5,   0.999,  1.0,   1.5,  2.0,  7.0,  41.0, 1e5,    1e300, kInf,  kNaN};
const std::vector<double> kParams = {kNaN, -1.0, 0.0, 1e-3, 0.5, 1.0, 3.5, 40.0, 1e4, kInf};
const std::vector<double> kParamsFew = {kNaN, -1.0, 0.0, 0.5, 3.5, 40.0, kInf};

// The arguments as arrays of the dimensions 1..nin: argument k varies
// along dimension k, so the call's result is the whole grid.
std::vector<ArrayPtr> grid_arguments(int nin) {
    std::vector<ArrayPtr> args;
    const std::vector<double> &params = nin > 3 ? kParamsFew : kParams;
    for (int k = 0; k < nin; ++k) {
        const std::vector<double> &values = k == 0 ? kFirst : params;
        std::vector<size_t> dims(static_cast<size_t>(std::max(2, k + 1)), 1);
        dims[static_cast<size_t>(k)] = values.size();
        ArrayPtr a = mexhost::make_array(dims, mxDOUBLE_CLASS);
        std::memcpy(mxGetPr(a.get()), values.data(), values.size() * sizeof(double));
        args.push_back(std::move(a));
    }
    return args;
}

std::vector<double> call_values(const std::string &name, const std::vector<ArrayPtr> &args) {
    std::vector<const mxArray *> in;
    for (const ArrayPtr &a : args) in.push_back(a.get());
    auto r = testutil::call(name, 1, in);
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return r.ok ? testutil::values(r.outputs[0].get()) : std::vector<double>();
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(UfuncPlugins, CallLoopAndThreadCountsAgreeBitForBit) {
    for (const std::string &name : ufunc_plugins()) {
        SCOPED_TRACE(name);
        const mextoolbox_elementwise *d = descriptor_of(name);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->abi, MEXTOOLBOX_ELEMENTWISE_ABI);
        ASSERT_GE(d->nin, 1);
        ASSERT_LE(d->nin, MEXTOOLBOX_ELEMENTWISE_MAX_INPUTS);
        const std::vector<ArrayPtr> args = grid_arguments(d->nin);

        mexhost::set_num_threads(1);
        const std::vector<double> serial = call_values(name, args);
        mexhost::set_num_threads(3);
        const std::vector<double> split = call_values(name, args);
        mexhost::set_num_threads(0);
        ASSERT_EQ(serial.size(), split.size());

        // The loop over the grid written out element by element.
        const size_t n = serial.size();
        std::vector<std::vector<double>> columns(static_cast<size_t>(d->nin), std::vector<double>(n));
        std::vector<size_t> extent;
        for (const ArrayPtr &a : args) extent.push_back(mxGetNumberOfElements(a.get()));
        for (size_t i = 0; i < n; ++i) {
            size_t rest = i;
            for (size_t k = 0; k < extent.size(); ++k) {
                columns[k][i] = mxGetPr(args[k].get())[rest % extent[k]];
                rest /= extent[k];
            }
        }
        std::vector<double> looped(n);
        std::vector<char *> ptrs;
        std::vector<std::ptrdiff_t> steps;
        for (auto &c : columns) {
            ptrs.push_back(reinterpret_cast<char *>(c.data()));
            steps.push_back(sizeof(double));
        }
        ptrs.push_back(reinterpret_cast<char *>(looped.data()));
        steps.push_back(sizeof(double));
        const std::ptrdiff_t count[] = {static_cast<std::ptrdiff_t>(n)};
        d->loop(ptrs.data(), count, steps.data(), nullptr);

        int mismatches = 0;
        for (size_t i = 0; i < n && mismatches < 5; ++i) {
            if (!same_bits(serial[i], split[i]) || !same_bits(serial[i], looped[i])) {
                ++mismatches;
                ADD_FAILURE() << "element " << i << ": call " << serial[i] << ", 3 threads " << split[i] << ", loop "
                              << looped[i];
            }
        }
    }
}

// The plug-ins of one distribution, by function.
std::map<std::string, std::set<std::string>> distributions() {
    std::map<std::string, std::set<std::string>> found;
    for (const std::string &name : ufunc_plugins()) {
        const size_t cut = name.rfind('_');
        if (cut == std::string::npos) continue;
        found[name.substr(0, cut)].insert(name.substr(cut + 1));
    }
    return found;
}

// Evaluates D_fn over the same grid of parameters as grid_arguments, with
// the first argument given.
std::vector<double> over_parameters(const std::string &name, int nin, const std::vector<double> &first) {
    std::vector<ArrayPtr> args = grid_arguments(nin);
    ArrayPtr x = mexhost::make_double(first.size(), 1, first);
    args[0] = std::move(x);
    return call_values(name, args);
}

bool is_discrete(const std::string &dist) { return dist == "poisson" || dist == "negbinomial"; }

TEST(UfuncPlugins, TailsAddUpAndQuantilesInvert) {
    const std::vector<double> probabilities = {1e-300, 1e-40, 1e-8, 0.01, 0.3, 0.5, 0.75, 0.99, 1 - 1e-9};
    for (const auto &[dist, fns] : distributions()) {
        SCOPED_TRACE(dist);
        const mextoolbox_elementwise *d = descriptor_of(dist + "_cdf");
        if (!d || !fns.count("sf")) continue;
        const int nin = d->nin;
        const std::vector<double> cdf = over_parameters(dist + "_cdf", nin, kFirst);
        const std::vector<double> sf = over_parameters(dist + "_sf", nin, kFirst);
        ASSERT_EQ(cdf.size(), sf.size());
        for (size_t i = 0; i < cdf.size(); ++i) {
            if (std::isnan(cdf[i]) || std::isnan(sf[i])) {
                EXPECT_TRUE(std::isnan(cdf[i]) && std::isnan(sf[i])) << "element " << i;
                continue;
            }
            EXPECT_TRUE(cdf[i] >= 0.0 && sf[i] >= 0.0) << "element " << i;
            EXPECT_NEAR(cdf[i] + sf[i], 1.0, 4e-15) << "element " << i;
        }

        // ppf(p) is the smallest x with cdf(x) >= p; isf(q) the smallest x
        // with sf(x) <= q. For a continuous distribution the tail at x is p
        // up to what the last bit of x moves it (the density times x's
        // spacing); for a discrete one the tail at x - 1 falls short.
        for (const std::string inverse : {"ppf", "isf"}) {
            if (!fns.count(inverse)) continue;
            const bool lower = inverse == "ppf";
            const std::string tail = dist + (lower ? "_cdf" : "_sf");
            const std::vector<double> x = over_parameters(dist + "_" + inverse, nin, probabilities);
            const std::vector<ArrayPtr> grid = grid_arguments(nin);
            const size_t np = probabilities.size();
            for (size_t set = 0; set < x.size() / np; ++set) {
                std::vector<double> params;
                size_t rest = set;
                for (int k = 1; k < nin; ++k) {
                    const mxArray *g = grid[static_cast<size_t>(k)].get();
                    params.push_back(mxGetPr(g)[rest % mxGetNumberOfElements(g)]);
                    rest /= mxGetNumberOfElements(g);
                }
                const std::vector<double> xs(x.begin() + static_cast<std::ptrdiff_t>(set * np),
                                             x.begin() + static_cast<std::ptrdiff_t>((set + 1) * np));
                auto tail_at = [&](const std::string &fn, const std::vector<double> &points) {
                    std::vector<ArrayPtr> at;
                    at.push_back(mexhost::make_double(points.size(), 1, points));
                    for (double v : params) at.push_back(mexhost::make_scalar(v));
                    return call_values(fn, at);
                };
                std::vector<double> xs_less(xs);
                for (double &v : xs_less) v -= 1.0;
                const std::vector<double> t = tail_at(tail, xs);
                const std::vector<double> t_less = tail_at(tail, xs_less);
                const std::vector<double> dens = tail_at(dist + "_pdf", xs);
                for (size_t j = 0; j < np; ++j) {
                    const double p = probabilities[j];
                    // NaN parameters, ends of the support and quantiles that
                    // underflow or overflow have no neighbourhood to check.
                    if (!std::isfinite(xs[j]) || std::isnan(t[j]) || std::fabs(xs[j]) < 1e-280) continue;
                    std::ostringstream where;
                    where << dist << "_" << inverse << "(" << p << ") = " << xs[j] << " at";
                    for (double v : params) where << " " << v;
                    where << ": tail " << t[j] << ", below " << t_less[j];
                    if (is_discrete(dist)) {
                        EXPECT_EQ(xs[j], std::floor(xs[j])) << where.str();
                        if (lower)
                            EXPECT_TRUE(t[j] >= p * (1 - 1e-14) && !(t_less[j] >= p * (1 + 1e-14))) << where.str();
                        else
                            EXPECT_TRUE(t[j] <= p * (1 + 1e-14) && !(t_less[j] <= p * (1 - 1e-14))) << where.str();
                    } else {
                        const double slack = 1e-10 * p + 1e-10 * std::fabs(xs[j]) * std::fabs(dens[j]);
                        EXPECT_NEAR(t[j], p, slack) << where.str();
                    }
                }
            }
        }
    }
}

} // namespace
