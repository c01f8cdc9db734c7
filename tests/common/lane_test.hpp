// Tests of vector-lane kernels, run once per lane width. A width the
// processor lacks is reported as skipped, with the reason, rather than run:
// the kernels would quietly take a narrower width, and the test would pass
// without having run the width it names.
//
//   class SolveLanes : public testutil::LaneTest {};
//   TEST_P(SolveLanes, MatchOneAtATime) { ... kernel(..., lanes()) ... }
//   INSTANTIATE_TEST_SUITE_P(Widths, SolveLanes, testutil::lane_widths(), testutil::lane_name);
#ifndef TESTS_LANE_TEST_HPP
#define TESTS_LANE_TEST_HPP

#include "lanes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testutil {

// The lane widths a kernel is built for: 2, 4 and 8, or 2 and 4 for a
// kernel whose widest version has 4 lanes.
inline auto lane_widths(int most = 8) {
    std::vector<int> w;
    for (int k = 2; k <= most; k *= 2) w.push_back(k);
    return ::testing::ValuesIn(w);
}

// Names the instances "lanes2", "lanes4", "lanes8".
inline std::string lane_name(const ::testing::TestParamInfo<int> &info) {
    return "lanes" + std::to_string(info.param);
}

// A test run at the lane width of its parameter, skipped when the processor
// cannot run that width.
class LaneTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (simd::lane_width() < lanes())
            GTEST_SKIP() << "this processor has no " << lanes() << "-lane vectors (its widest have "
                         << simd::lane_width() << " lanes)";
    }
    int lanes() const { return GetParam(); }
};

} // namespace testutil

#endif
