// Shared helpers for the C++ tests: reference tables, relative errors,
// plug-in calls through the embedded host, and the checks of refused calls
// and of element-wise results.
#ifndef TESTS_TEST_UTIL_HPP
#define TESTS_TEST_UTIL_HPP

#include "mexhost.hpp"
#include "reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace testutil {

// The committed reference table TEST_DATA_DIR/<file> (format in
// tools/accuracy/reference_table.hpp).
inline std::vector<std::vector<double>> read_table(const std::string &file) {
    return accuracy::read_numbers(std::string(TEST_DATA_DIR) + "/" + file);
}

// |got - want| / |want|, with exact agreement (including both NaN or both
// the same infinity) giving 0 and want == 0 giving the absolute error.
inline double rel_err(double got, double want) {
    if (got == want) return 0.0;
    if (std::isnan(got) && std::isnan(want)) return 0.0;
    if (std::isnan(got) || std::isnan(want)) return std::numeric_limits<double>::infinity();
    if (want == 0.0) return std::fabs(got);
    return std::fabs(got - want) / std::fabs(want);
}

inline std::vector<double> values(const mxArray *a) {
    const double *p = mxGetPr(a);
    return std::vector<double>(p, p + mxGetNumberOfElements(a));
}

// Calls a plug-in from the build's plug-in directory with the given inputs.
inline mexhost::CallResult call(const std::string &name, int nargout, const std::vector<const mxArray *> &in) {
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    return mexhost::call(name, nargout, in);
}

inline mexhost::ArrayPtr row(const std::vector<double> &v) { return mexhost::make_double(1, v.size(), v); }
inline mexhost::ArrayPtr col(const std::vector<double> &v) { return mexhost::make_double(v.size(), 1, v); }

// A call that a plug-in must refuse with exactly the message msg.
struct MessageCase {
    int nargout;
    std::vector<const mxArray *> in;
    const char *msg;
};

// The same for a named plug-in, for tables that cover several.
struct PluginMessageCase {
    const char *name;
    int nargout;
    std::vector<const mxArray *> in;
    const char *msg;
};

inline void expect_messages(const std::string &plugin, const std::vector<MessageCase> &cases) {
    for (const auto &c : cases) {
        auto r = call(plugin, c.nargout, c.in);
        EXPECT_FALSE(r.ok) << plugin << ": expected " << c.msg;
        EXPECT_EQ(r.error, c.msg) << plugin;
    }
}

inline void expect_messages(const std::vector<PluginMessageCase> &cases) {
    for (const auto &c : cases) {
        auto r = call(c.name, c.nargout, c.in);
        EXPECT_FALSE(r.ok) << c.name << ": expected " << c.msg;
        EXPECT_EQ(r.error, c.msg) << c.name;
    }
}

// got equals want element by element, NaN matching NaN.
inline void expect_same(const std::vector<double> &got, const std::vector<double> &want, const std::string &what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(want[i])) {
            EXPECT_TRUE(std::isnan(got[i])) << what << " [" << i << "] = " << got[i];
        } else {
            EXPECT_EQ(got[i], want[i]) << what << " [" << i << "]";
        }
    }
}

} // namespace testutil

#endif
