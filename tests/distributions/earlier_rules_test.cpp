// The copy of the noncentral F sum with its earlier stopping rule that the
// accuracy command compares against: it must reproduce the lower tails that
// rule gave, bit for bit (rows of rule 0 in the bit table).
#include "earlier_rules.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(EarlierNoncentralFRule, ReproducesItsBitTable) {
    const auto table = testutil::read_table("beta_noncentral_f_bits.txt");
    int checked = 0;
    for (const auto &r : table) {
        if (r[0] != 0) continue;
        const double got = accuracy::noncentral_f_latest_term(r[1], r[2], r[3], r[4]);
        const std::string what = "f=" + std::to_string(r[1]) + " params " + std::to_string(r[2]) + " " +
                                 std::to_string(r[3]) + " " + std::to_string(r[4]);
        if (std::isnan(r[5])) {
            EXPECT_TRUE(std::isnan(got)) << what;
        } else {
            EXPECT_EQ(got, r[5]) << what;
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);
}
