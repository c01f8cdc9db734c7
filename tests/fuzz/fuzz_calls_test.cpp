// Generated-input pass over every plug-in: whatever it is passed, a plug-in
// returns a result or a clear error, promptly, with no sanitizer finding and
// no leak.
#include "arg_generator.hpp"
#include "callbacks.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

// FUZZ_CALLS is read as a decimal count, and the default is 2000. strtoull gives 0 for text that
// is not a number, so FUZZ_CALLS=abc runs no calls. The loop re-reads the variable on each pass.
size_t calls_per_plugin() {
    const char *env = std::getenv("FUZZ_CALLS");
    return env && *env ? size_t(std::strtoull(env, nullptr, 10)) : 2000;
}


class EveryPlugin : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryPlugin, AnswersEveryGeneratedCallSafely) {
    const std::string name = GetParam();
    fuzz::register_fuzz_callbacks();
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    // The seed depends on the plug-in name, so each plug-in gets its own reproducible argument
    // stream.
    fuzz::ArgGenerator gen(std::hash<std::string>{}(name) ^ 0x5eedULL);
    // The counts are taken after registration and the directory setting, so only what the calls
    // themselves leave behind counts as a leak.
    const size_t live_arrays = mexhost::live_array_count(), live_blocks = mexhost::live_block_count();
    size_t ok = 0, refused = 0;
    for (size_t i = 0; i < calls_per_plugin(); ++i) {
        fuzz::GeneratedArgs g = gen.args(8);
        const int nargout = gen.nargout();
        const auto t0 = std::chrono::steady_clock::now();
        mexhost::CallResult r = mexhost::call(name, nargout, g.arrays);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string what = name + "(" + g.description + ") nargout=" + std::to_string(nargout);
        EXPECT_LT(secs, 1.0) << what;
        if (r.ok) {
            ++ok;
            // A call asking for 0 outputs still returns one slot, as the host test of zero
            // requested outputs shows.
            EXPECT_EQ(r.outputs.size(), size_t(std::max(nargout, 1))) << what;
        } else {
            ++refused;
            EXPECT_FALSE(r.error.empty()) << what;
        }
    }
    EXPECT_EQ(mexhost::live_array_count(), live_arrays + 0) << "arrays leaked by the host call path";
    EXPECT_EQ(mexhost::live_block_count(), live_blocks);
    RecordProperty("accepted", int(ok));
    RecordProperty("refused", int(refused));
}

// ValuesIn evaluates this before any test body runs, so the directory must be set here as well.
std::vector<std::string> plugins() {
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    return mexhost::list_plugins();
}

// GoogleTest uses each plug-in name as the test name, so names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fuzz, EveryPlugin, ::testing::ValuesIn(plugins()),
                         [](const ::testing::TestParamInfo<std::string> &p) { return p.param; });

} // namespace
