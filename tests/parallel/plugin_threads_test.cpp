// The plug-ins that split their work over threads give the same bits for
// every thread count, on sizes around the slice boundaries, and stay
// correct when several host threads call them at once. The test runs with
// MEXTOOLBOX_PARALLEL_MIN_NS=0, so even the smallest calls are split.
#include "test_util.hpp"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using mexhost::ArrayPtr;

// Deterministic data in [lo, hi).
std::vector<double> data(size_t count, double lo, double hi, unsigned seed) {
    std::vector<double> v(count);
    // Seed 0 still gets a nonzero state, because the constant is multiplied by seed + 1, and each
    // seed starts its own sequence.
    std::uint64_t s = 0x9e3779b97f4a7c15ULL * (seed + 1);
    for (double &x : v) {
        // One 64-bit linear congruential step. Unsigned arithmetic wraps modulo 2^64, so the same
        // seed gives the same values on every run and platform.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state, times 2^-53, give a fraction in [0, 1) that a double holds
        // exactly. That fraction is then scaled onto the range.
        x = lo + (hi - lo) * double(s >> 11) * 0x1.0p-53;
    }
    return v;
}

ArrayPtr matrix(size_t m, size_t n, double lo, double hi, unsigned seed) {
    // Draws exactly m*n values, so every element of the m-by-n array is filled.
    return mexhost::make_double(m, n, data(m * n, lo, hi, seed));
}

// A plug-in call on m items (elements or rows); the inputs are kept alive
// by the case.
struct Case {
    // The plug-in handed to testutil::call. Several labelled configurations can share it.
    std::string name;
    // How many outputs the call asks for. The comparison in run covers every output that comes
    // back.
    int nargout;
    // Shared owners of the inputs. They keep the raw pointers that run passes to the plug-in valid
    // for as long as the case lives.
    std::vector<std::shared_ptr<mxArray>> in;
};

using Maker = std::function<Case(size_t)>;

// Returns one labelled maker per configuration to test. The label separates configurations of one
// plug-in by output count, kernel type, system size or shape. Each maker takes the item count m
// and builds fresh inputs from fixed seeds, so the same m always gives bit-identical inputs.
std::vector<std::pair<std::string, Maker>> makers() {
    using mexhost::make_scalar;
    std::vector<std::pair<std::string, Maker>> v;
    v.push_back({"gausscum", [](size_t m) {
                     auto x = data(m, -10.0, 10.0, 1);
                     // From four elements upward, a NaN at index 3 sends the NaN path through
                     // whichever slice holds that element.
                     if (m > 3) x[3] = std::nan("");
                     return Case{"gausscum", 1, {mexhost::make_double(m, 1, x)}};
                 }});
    // The CDFs: points of the first column (a few repeated counts for the
    // discrete ones) and scalar parameters.
    struct Cdf {
        const char *name;
        double lo, hi;
        std::vector<double> params;
        // When true, the points are floored to whole numbers, which gives many repeated values.
        bool counts;
    };
    // One row per CDF: the range of the points, the scalar parameters in the order they are
    // passed, and whether the points are counts.
    const Cdf cdfs[] = {
        {"gamma_lower", 0.0, 12.0, {3.5}, false},
        {"chisquare_lower", 0.0, 20.0, {4.0}, false},
        {"poisson_lower", 0.0, 15.0, {6.5}, true},
        {"noncentralchi2_lower", 0.0, 30.0, {3.0, 5.0}, false},
        {"beta_lower", -0.1, 1.1, {2.5, 0.7}, false},
        {"negbinomial_lower", 0.0, 40.0, {3.0, 0.2}, true},
        {"fisherf_lower", 0.0, 6.0, {3.0, 7.0}, false},
        {"studentt_lower", -6.0, 6.0, {2.5}, false},
        {"noncentralf_lower", 0.0, 8.0, {3.0, 7.0, 2.0}, false},
    };
    for (const Cdf &d : cdfs)
        v.push_back({d.name, [d](size_t m) {
                         // Every CDF uses seed 45, so for one m the points differ only by their
                         // range.
                         auto x = data(m, d.lo, d.hi, 45);
                         if (d.counts)
                             for (double &c : x) c = std::floor(c);
                         Case c{d.name, 1, {mexhost::make_double(m, 1, x)}};
                         // The parameters follow the points as separate 1-by-1 inputs.
                         for (double p : d.params) c.in.push_back(mexhost::make_scalar(p));
                         return c;
                     }});
    // gaussquant gets a 1-by-m row of probabilities in [0, 1), so a row shape is split as well as
    // columns.
    v.push_back({"gaussquant", [](size_t m) { return Case{"gaussquant", 1, {matrix(1, m, 0.0, 1.0, 2)}}; }});
    // The range starts at -2, so negative arguments are part of every split.
    v.push_back({"digamma", [](size_t m) { return Case{"digamma", 1, {matrix(m, 1, -2.0, 30.0, 3)}}; }});
    for (int nargout : {1, 3})
        for (const char *name : {"euoption", "amoption"}) {
            // This leaves three configurations: euoption/1, amoption/1 and amoption/3.
            if (nargout == 3 && std::string(name) == "euoption") continue;
            // name points to a string literal, which lasts for the whole program, so capturing the
            // pointer is enough.
            v.push_back({std::string(name) + "/" + std::to_string(nargout), [name, nargout](size_t m) {
                             auto put = data(m, 0.0, 2.0, 9);
                             // Turns the draws into 0/1 flags, so both kinds of rows fall in every
                             // slice.
                             for (double &p : put) p = p < 1.0 ? 0.0 : 1.0;
                             // Seven inputs: five m-row columns with distinct seeds, and fixed
                             // scalars in the third and fourth places.
                             return Case{name,
                                         nargout,
                                         {matrix(m, 1, 0.1, 0.6, 4), matrix(m, 1, 50, 150, 5), make_scalar(100.0),
                                          make_scalar(0.05), matrix(m, 1, 0.0, 0.08, 6), matrix(m, 1, 0.0, 3.0, 7),
                                          mexhost::make_double(m, 1, put)}};
                         }});
        }
    for (double ktype : {1.0, 2.0})
        v.push_back({"kerndens/" + std::to_string(int(ktype)), [ktype](size_t m) {
                         // Only the first input has m rows. The second stays at 40 rows for every
                         // m, and the call asks for two outputs.
                         return Case{"kerndens",
                                     2,
                                     {matrix(m, 1, -3.0, 3.0, 10), matrix(40, 1, -2.0, 2.0, 11), make_scalar(0.0),
                                      make_scalar(ktype)}};
                     }});
    v.push_back({"tpolybasis", [](size_t m) {
                     return Case{"tpolybasis",
                                 1,
                                 {make_scalar(6.0), make_scalar(-1.0), make_scalar(2.0), matrix(m, 1, -1.0, 2.0, 12)}};
                 }});
    v.push_back({"tpolyeval", [](size_t m) {
                     return Case{"tpolyeval",
                                 1,
                                 {matrix(12, 2, -1.0, 1.0, 13), matrix(m, 2, -1.0, 1.0, 14), mexhost::make_double(1, 2, {3, 4}),
                                  mexhost::make_double(1, 2, {-1, -1}), mexhost::make_double(1, 2, {1, 1})}};
                 }});
    v.push_back({"lookup", [](size_t m) {
                     std::vector<double> t(30);
                     // Integer division gives 0, 0, 1, 1, ..., 14, 14. The queries in [-2, 17)
                     // fall below, on, between and above these entries.
                     for (size_t i = 0; i < t.size(); ++i) t[i] = double(i / 2); // repeated entries
                     return Case{"lookup", 1, {mexhost::make_double(1, t.size(), t), matrix(m, 1, -2.0, 17.0, 15)}};
                 }});
    v.push_back({"rowlocate", [](size_t m) {
                     auto a = data(m * 3, 0.0, 4.0, 16);
                     for (double &x : a) x = std::floor(x); // some rows match B exactly
                     auto b = data(30, 0.0, 4.0, 17);
                     for (double &x : b) x = std::floor(x);
                     // A is m-by-3 and B is 10-by-3. Both hold values 0 to 3 after flooring, so
                     // matches and misses both occur.
                     return Case{"rowlocate", 1, {mexhost::make_double(m, 3, a), mexhost::make_double(10, 3, b)}};
                 }});
    // Both outputs of leastvals are compared. leastidx below has one output and a different seed.
    v.push_back({"leastvals", [](size_t m) { return Case{"leastvals", 2, {matrix(m, 5, 0.0, 1.0, 18)}}; }});
    v.push_back({"leastidx", [](size_t m) { return Case{"leastidx", 1, {matrix(m, 5, 0.0, 1.0, 19)}}; }});
    for (size_t n : {1, 3, 4, 7, 9})
        v.push_back({"batchsolve/" + std::to_string(n), [n](size_t m) {
                         // The second input holds m*n*n values, n*n per item. The five values of n
                         // give a range of per-item sizes.
                         return Case{"batchsolve", 1, {matrix(m, n, -1.0, 1.0, 20), matrix(m * n * n, 1, -1.0, 1.0, 21)}};
                     }});
    v.push_back({"batchsolvebox", [](size_t m) {
                     return Case{"batchsolvebox",
                                 1,
                                 {matrix(m, 3, -1.0, 1.0, 22), matrix(m * 9, 1, -1.0, 1.0, 23), matrix(m, 3, 0.0, 1.0, 24),
                                  matrix(m, 3, 0.0, 0.3, 25), matrix(m, 3, 0.7, 1.0, 26)}};
                 }});
    // Asking for one and for two outputs runs two configurations of batchminmax.
    for (int nargout : {1, 2})
        v.push_back({"batchminmax/" + std::to_string(nargout), [nargout](size_t m) {
                         return Case{"batchminmax",
                                     nargout,
                                     {matrix(m, 3, 0.0, 1.0, 27), matrix(m, 3, 0.0, 0.3, 28), matrix(m, 3, 0.7, 1.0, 29),
                                      matrix(m, 3, -1.0, 1.0, 30), matrix(m * 9, 1, -1.0, 1.0, 31)}};
                     }});
    v.push_back({"batchsmooth", [](size_t m) {
                     return Case{"batchsmooth",
                                 3,
                                 {matrix(m, 2, 0.0, 1.0, 32), make_scalar(0.0), matrix(m, 2, 0.5, 1.5, 33),
                                  matrix(m, 2, -1.0, 1.0, 34)}};
                 }});
    v.push_back({"batchmatmul", [](size_t m) {
                     // m itself is also passed in, as the third input.
                     const double md = double(m);
                     return Case{"batchmatmul",
                                 1,
                                 {matrix(m * 6, 1, -1.0, 1.0, 35), matrix(m * 9, 1, -1.0, 1.0, 36), make_scalar(md),
                                  make_scalar(2.0), make_scalar(3.0), make_scalar(3.0)}};
                 }});
    v.push_back({"rowkron", [](size_t m) {
                     return Case{"rowkron", 1, {matrix(m, 3, -1.0, 1.0, 37), matrix(m, 2, -1.0, 1.0, 38)}};
                 }});
    // X*diag(y), diag(x)*Y and s*Y, the columns (or values) split.
    v.push_back({"rowcolscale/xd", [](size_t m) {
                     // Three rows and m+1 columns, so the split runs over m+1 columns.
                     return Case{"rowcolscale", 1, {matrix(3, m + 1, -1.0, 1.0, 40), matrix(1, m + 1, -1.0, 1.0, 41)}};
                 }});
    v.push_back({"rowcolscale/dx", [](size_t m) {
                     // A 5-by-1 first input and a 5-by-m second input. Here the split runs over m
                     // columns.
                     return Case{"rowcolscale", 1, {matrix(5, 1, -1.0, 1.0, 42), matrix(5, m, -1.0, 1.0, 43)}};
                 }});
    v.push_back({"rowcolscale/s", [](size_t m) {
                     return Case{"rowcolscale", 1, {make_scalar(-1.5), matrix(m, 2, -1.0, 1.0, 44)}};
                 }});
    v.push_back({"rowlowstack", [](size_t m) {
                     return Case{"rowlowstack", 1, {matrix(m, 6, -1.0, 1.0, 39), make_scalar(2.0), make_scalar(3.0)}};
                 }});
    return v;
}

// The bytes of every output, and the warnings, of one call.
struct Result {
    // The raw data block of each output returned, in output order.
    std::vector<std::vector<unsigned char>> bytes;
    std::vector<std::string> warnings;
    // Comparing bytes, not doubles, makes NaNs with equal bits match and tells -0 from +0.
    bool operator==(const Result &o) const { return bytes == o.bytes && warnings == o.warnings; }
};

Result run(const Case &c) {
    std::vector<const mxArray *> in;
    for (const auto &a : c.in) in.push_back(a.get());
    auto r = testutil::call(c.name, c.nargout, in);
    // Non-fatal, so a failed call still yields a Result whose comparison fails, and the loop goes
    // on.
    EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
    Result out;
    out.warnings = r.warnings;
    for (const auto &o : r.outputs) {
        // Outputs that were not returned add no entry, so the bytes vector stays aligned only with
        // the outputs that were produced.
        if (!o) continue;
        const unsigned char *p = static_cast<const unsigned char *>(mxGetData(o.get()));
        // Element count times element size covers the whole data block. Dimensions and class are
        // not compared.
        const size_t bytes = mxGetNumberOfElements(o.get()) * mxGetElementSize(o.get());
        out.bytes.emplace_back(p, p + bytes);
    }
    return out;
}

// Sizes on, just below and just above multiples of 8 up to 33, then around 64 and 256, plus the
// uneven 97 and 1001.
const size_t kSizes[] = {1, 2, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 63, 64, 65, 97, 255, 256, 257, 1000, 1001};

TEST(PluginThreads, SameBitsForEveryThreadCount) {
    for (const auto &[label, make] : makers())
        for (size_t m : kSizes) {
            const Case c = make(m);
            // The single-thread result is the reference for this case and size.
            mexhost::set_num_threads(1);
            const Result one = run(c);
            for (int threads : {2, 3, 7}) {
                mexhost::set_num_threads(threads);
                EXPECT_TRUE(run(c) == one) << label << " m=" << m << " threads=" << threads;
            }
        }
    // 0 clears the host's setting, so later tests fall back to the environment's count.
    mexhost::set_num_threads(0);
}

TEST(PluginThreads, ConcurrentCallersGetTheirOwnResults) {
    // Every caller thread runs every plug-in on a size of its own; all
    // results must be those of one thread.
    const auto all = makers();
    // Larger than the sizes above and distinct for each caller, so a result handed to the wrong
    // caller would not match.
    const size_t sizes[] = {1000, 1777, 2049, 4000};
    std::vector<std::vector<Result>> expected(std::size(sizes));
    std::vector<std::vector<Case>> cases(std::size(sizes));
    // Every expected result is computed on one thread before any caller thread starts. The callers
    // only read cases and expected.
    mexhost::set_num_threads(1);
    for (size_t t = 0; t < std::size(sizes); ++t)
        for (const auto &entry : all) {
            cases[t].push_back(entry.second(sizes[t]));
            expected[t].push_back(run(cases[t].back()));
        }
    mexhost::set_num_threads(3);
    // One counter per caller, each written only by its own thread, so no atomic is needed.
    std::vector<int> wrong(std::size(sizes), 0);
    std::vector<std::thread> callers;
    for (size_t t = 0; t < std::size(sizes); ++t)
        callers.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t k = 0; k < cases[t].size(); ++k)
                    if (!(run(cases[t][k]) == expected[t][k])) ++wrong[t];
        });
    // All callers must finish before wrong is read.
    for (auto &c : callers) c.join();
    mexhost::set_num_threads(0);
    for (size_t t = 0; t < std::size(sizes); ++t) EXPECT_EQ(wrong[t], 0) << "caller " << t;
}

} // namespace
