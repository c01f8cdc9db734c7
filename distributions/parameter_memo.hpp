// Memory of the last few results of a function of the distribution
// parameters only (log-beta, log-gamma and Gamma values of the shapes).
// A CDF call evaluates such a function with the same arguments at every
// point of its column; the memory makes that work happen once per call
// (once per distinct argument set) without a change to the callers.
//
// Arguments are matched by their bit patterns, so +0 and -0 are told
// apart and a NaN argument is remembered like any other; a remembered
// result is the one the function returned for exactly those arguments, so
// every result is bit for bit that of the plain function. The memory is
// per thread: concurrent calls never see each other's entries.
#ifndef DISTRIBUTIONS_PARAMETER_MEMO_HPP
#define DISTRIBUTIONS_PARAMETER_MEMO_HPP

#include <cstdint>
#include <cstring>

namespace dist {

template <int Args, int Entries> struct ParameterMemo {
    std::uint64_t keys[Entries][Args];
    double values[Entries];
    int filled;   // entries in use, from 0 up to Entries
    int next;     // the entry the next new result replaces once all are in use

    // The entry a new result goes to: a free one while there is one, else
    // the oldest.
    int new_entry() {
        if (filled < Entries) return filled++;
        const int e = next;
        next = (next + 1) % Entries;
        return e;
    }
};

inline std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// fn(args...) through the memory. Memo is a zero-initialised ParameterMemo
// (zero entries in use) that belongs to fn alone.
template <int Entries, class Fn>
inline double remembered(ParameterMemo<1, Entries> &memo, Fn fn, double a) {
    const std::uint64_t ka = bits_of(a);
    for (int e = 0; e < memo.filled; ++e)
        if (memo.keys[e][0] == ka) return memo.values[e];
    const double v = fn(a);
    const int e = memo.new_entry();
    memo.keys[e][0] = ka;
    memo.values[e] = v;
    return v;
}

template <int Entries, class Fn>
inline double remembered(ParameterMemo<2, Entries> &memo, Fn fn, double a, double b) {
    const std::uint64_t ka = bits_of(a), kb = bits_of(b);
    for (int e = 0; e < memo.filled; ++e)
        if (memo.keys[e][0] == ka && memo.keys[e][1] == kb) return memo.values[e];
    const double v = fn(a, b);
    const int e = memo.new_entry();
    memo.keys[e][0] = ka;
    memo.keys[e][1] = kb;
    memo.values[e] = v;
    return v;
}

} // namespace dist

#endif
