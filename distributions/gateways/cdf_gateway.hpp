// Frame shared by the CDF plug-ins: p = name(x, parameters...) evaluates one
// distribution function at the points of the first column of x, with scalar
// parameters, and returns the lower tails as an m-by-1 column.
//
// open_gateway checks, in this order, the input count, the output count, the
// class of the points (a double array, full or sparse), the class of every
// parameter (numeric, logical or char: a cell, struct or function handle
// holds no number and is refused as "<name>: a must be a number"), reads
// every parameter with mxGetScalar and then runs the parameter checks in the
// order given. The first failure ends the call through mexErrMsgTxt. On success it
// creates the m-by-1 result (m = row count of x), stores it in plhs[0] and
// fills it with the points, which gateway_loop then replaces one by one with
// the distribution function's value.
#ifndef DISTRIBUTIONS_CDF_GATEWAY_HPP
#define DISTRIBUTIONS_CDF_GATEWAY_HPP

#include "mex.h"
#include "parameter_memo.hpp"
#include "pool.hpp"

#include <cstddef>
#include <memory>

namespace cdfgate {

enum class ParamRule {
    AtLeastTiny,  // p >= 1e-37; fails below and for NaN, +Inf passes
    UnitInterval, // 0 <= p <= 1; fails outside and for NaN
};

struct ParamCheck {
    int param; // 0 for the first parameter (the second input), 1 for the next...
    ParamRule rule;
    const char *message;
};

constexpr int kMaxParams = 4;

struct GatewaySpec {
    int ninputs;                 // the points and the parameters
    const char *inputs_message;  // wrong input count
    const char *outputs_message; // output count other than 1
    const char *class_message;   // points not a double array
    const ParamCheck *checks;
    int nchecks;
    const char *name; // the plug-in's name, which begins the parameter class message
};

struct GatewayCall {
    double *values;  // m entries: the points on entry to gateway_loop, the results after it
    std::size_t m;   // number of points; 0 when x has no rows or no columns
    double param[kMaxParams];
};

GatewayCall open_gateway(const GatewaySpec &spec, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

// Runs column(v, n) on contiguous slices (v, n) of the points, on the
// caller's thread alone or, for a call of enough work at cost_ns per point,
// split over threads (parallel/pool.hpp). column must be reentrant: any
// memory of parameter results belongs to one slice.
template <class Column>
void gateway_slices(const GatewayCall &call, double cost_ns, Column column) {
    double *const values = call.values;
    parallel::for_slices(
        call.m, cost_ns, [values, &column](std::size_t begin, std::size_t end) { column(values + begin, end - begin); },
        8);
}

// Replaces every point v[i], i < m, by element(v[i]).
template <class Element>
void loop_points(double *v, std::size_t m, Element &element) {
    for (std::size_t i = 0; i < m; ++i) v[i] = element(v[i]);
}

// loop_points for points that recur, as the counts of a discrete
// distribution do (a column of a million counts may hold a few dozen
// distinct values): each distinct point, told by its bits, is evaluated
// once among the recent ones and its result reused, which is the result
// element gives for it. Short columns take the plain loop.
template <class Element>
void loop_recurring(double *v, std::size_t m, Element &element) {
    constexpr std::size_t kShortColumn = 64;
    if (m < kShortColumn) {
        loop_points(v, m, element);
        return;
    }
    // About 34 KB: on the heap, which keeps the call's stack small.
    const std::unique_ptr<dist::ParameterMemo<1, 2048>> seen(new dist::ParameterMemo<1, 2048>());
    for (std::size_t i = 0; i < m; ++i) v[i] = dist::remembered(*seen, element, v[i]);
}

// Every point x replaced by element(x), in slices; element is reentrant.
template <class Element>
void gateway_loop(const GatewayCall &call, double cost_ns, Element element) {
    gateway_slices(call, cost_ns, [&element](double *v, std::size_t m) { loop_points(v, m, element); });
}

// The same through loop_recurring, with a memory of recent points per slice.
template <class Element>
void gateway_loop_recurring(const GatewayCall &call, double cost_ns, Element element) {
    gateway_slices(call, cost_ns, [&element](double *v, std::size_t m) { loop_recurring(v, m, element); });
}

} // namespace cdfgate

#endif
