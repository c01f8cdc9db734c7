// p = negbinomial_lower(x, a, b): probability of at most x failures before
// the a-th success, each trial succeeding with probability b, at every point
// of the first column of x. A fractional x interpolates continuously.
#include "beta_family.hpp"
#include "cdf_gateway.hpp"
#include "parameter_memo.hpp"

namespace {
const cdfgate::ParamCheck kChecks[] = {
    {0, cdfgate::ParamRule::AtLeastTiny, "negbinomial_lower: # of trials < 1e-37"},
    {1, cdfgate::ParamRule::UnitInterval, "negbinomial_lower: 0 < prob < 1"},
};
const cdfgate::GatewaySpec kSpec = {3, "negbinomial_lower: 3 inputs required.", "negbinomial_lower: 1 output argument",
                                    "negbinomial_lower: x must be a double array.", kChecks, 2, "negbinomial_lower"};
} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    const cdfgate::GatewayCall call = cdfgate::open_gateway(kSpec, nlhs, plhs, nrhs, prhs);
    const double successes = call.param[0], pr = call.param[1];
    const double ompr = 1.0 - pr;
    cdfgate::gateway_slices(call, 4.0, [&](double *v, std::size_t m) {
        // Functions of the parameters alone (log-beta, log-gamma values) are
        // worked out once in this slice and remembered until it ends.
        dist::ParameterMemos memos{};
        auto element = [&](double s) {
            return dist::lower_tail_or_nan(dist::negbinomial_tails(s, successes, pr, ompr, &memos));
        };
        // Counts recur: each distinct one is evaluated once.
        cdfgate::loop_recurring(v, m, element);
    });
}
