// Memory of recent results of a function of the distribution
// parameters only (log-beta, log-gamma and Gamma values of the shapes).
// A CDF call evaluates such a function with the same arguments at every
// point of its column, or, where a point enters a parameter (the count of
// the negative binomial), with the few values that recur; the memory makes
// that work happen once per distinct argument set. The same memory serves
// the count CDFs, whose whole result is a function of a count that recurs
// along the column (cdf_gateway.hpp).
//
// Arguments are matched by their bit patterns, so +0 and -0 are told
// apart and a NaN argument is remembered like any other; a remembered
// result is the one the function returned for exactly those arguments, so
// every result is bit for bit that of the plain function.
//
// The memory belongs to one call: a CDF gateway (or a column function)
// creates a ParameterMemos and passes it to the functions that form
// parameter parts; a null pointer there means computing afresh. Nothing is
// kept from one call to the next, and concurrent calls never share one.
#ifndef DISTRIBUTIONS_PARAMETER_MEMO_HPP
#define DISTRIBUTIONS_PARAMETER_MEMO_HPP

#include "log_gamma.hpp"

#include <cstdint>
#include <cstring>

namespace dist {

// Entries (a power of two) slots, each argument set going to one slot
// picked from its bits; a new result replaces the slot's previous one.
template <int Args, int Entries> struct ParameterMemo {
    static_assert(Entries > 0 && (Entries & (Entries - 1)) == 0, "a power of two of entries");
    std::uint64_t keys[Entries][Args];
    double values[Entries];
    bool used[Entries];
};

inline std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

template <int Entries> inline int memo_slot(std::uint64_t key) {
    // Fibonacci hashing: the top bits of the product mix every input bit.
    int bits = 0;
    while ((1 << bits) < Entries) ++bits;
    if (bits == 0) return 0;
    return static_cast<int>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

// fn(args...) through the memory. Memo is a zero-initialised ParameterMemo
// (no slot used) that belongs to fn alone.
template <int Entries, class Fn>
inline double remembered(ParameterMemo<1, Entries> &memo, Fn fn, double a) {
    const std::uint64_t ka = bits_of(a);
    const int e = memo_slot<Entries>(ka);
    if (memo.used[e] && memo.keys[e][0] == ka) return memo.values[e];
    const double v = fn(a);
    memo.keys[e][0] = ka;
    memo.values[e] = v;
    memo.used[e] = true;
    return v;
}

template <int Entries, class Fn>
inline double remembered(ParameterMemo<2, Entries> &memo, Fn fn, double a, double b) {
    const std::uint64_t ka = bits_of(a), kb = bits_of(b);
    const int e = memo_slot<Entries>(ka ^ (kb * 0xC2B2AE3D27D4EB4FULL));
    if (memo.used[e] && memo.keys[e][0] == ka && memo.keys[e][1] == kb) return memo.values[e];
    const double v = fn(a, b);
    memo.keys[e][0] = ka;
    memo.keys[e][1] = kb;
    memo.values[e] = v;
    memo.used[e] = true;
    return v;
}

template <int Entries, class Fn>
inline double remembered(ParameterMemo<3, Entries> &memo, Fn fn, double a, double b, double c) {
    const std::uint64_t ka = bits_of(a), kb = bits_of(b), kc = bits_of(c);
    const int e = memo_slot<Entries>(ka ^ (kb * 0xC2B2AE3D27D4EB4FULL) ^ (kc * 0x165667B19E3779F9ULL));
    if (memo.used[e] && memo.keys[e][0] == ka && memo.keys[e][1] == kb && memo.keys[e][2] == kc)
        return memo.values[e];
    const double v = fn(a, b, c);
    memo.keys[e][0] = ka;
    memo.keys[e][1] = kb;
    memo.keys[e][2] = kc;
    memo.values[e] = v;
    memo.used[e] = true;
    return v;
}

// The memories of one call for the parameter functions below and those of
// the gamma-family and negative binomial functions.
struct ParameterMemos {
    ParameterMemo<1, 16> log_gamma_one_plus;
    ParameterMemo<2, 64> log_gamma_quotient;
    ParameterMemo<2, 16> stirling_corr_diff;
    ParameterMemo<2, 64> log_beta;
    // The gamma-family functions (gamma_functions.hpp): ln Gamma(a); the
    // log normaliser of the gamma density (gamma_log_norm); Gamma(a) for
    // small shapes; the Poisson tails keyed by (count, mean), which recur
    // along a column of counts.
    ParameterMemo<1, 16> log_gamma;
    ParameterMemo<1, 16> gamma_log_norm;
    ParameterMemo<1, 16> gamma_value;
    ParameterMemo<2, 64> poisson_lower;
    ParameterMemo<2, 64> poisson_upper;
    // Negative binomial tails at a whole count (count, r, p): counts recur
    // along an array (negbinomial_functions.cpp).
    ParameterMemo<3, 256> negbinomial_lower;
    ParameterMemo<3, 256> negbinomial_upper;
    // The noncentral mixtures (noncentral_mixture.hpp): the Poisson weight
    // of a sum's starting index keyed by (index, mean), and Gamma(A + 1) of
    // the gamma side's starting drop below the Stirling range. A column
    // starts its sums at few distinct indices.
    ParameterMemo<2, 16> poisson_weight;
    ParameterMemo<1, 16> tgamma_value;
};

// The parameter functions of log_gamma.hpp through a call's memories, or
// computed afresh when memos is null.
inline double log_gamma_one_plus_of(ParameterMemos *memos, double a) {
    return memos ? remembered(memos->log_gamma_one_plus, log_gamma_one_plus, a) : log_gamma_one_plus(a);
}
inline double log_gamma_quotient_of(ParameterMemos *memos, double a, double b) {
    return memos ? remembered(memos->log_gamma_quotient, log_gamma_quotient, a, b) : log_gamma_quotient(a, b);
}
inline double stirling_corr_diff_of(ParameterMemos *memos, double a, double b) {
    return memos ? remembered(memos->stirling_corr_diff, stirling_corr_diff, a, b) : stirling_corr_diff(a, b);
}
inline double log_beta_of(ParameterMemos *memos, double a, double b) {
    return memos ? remembered(memos->log_beta, log_beta, a, b) : log_beta(a, b);
}

} // namespace dist

#endif
