// Size arithmetic that reports overflow instead of wrapping, for the element
// counts and byte sizes that decide how much memory an array needs. Shared
// by the host library, the gateways and the kernels that size their own
// results; it depends on nothing else.
#ifndef MEXHOST_SIZE_ARITH_HPP
#define MEXHOST_SIZE_ARITH_HPP

#include <cstddef>

namespace sizes {

// a*b in *r, or false (leaving *r alone) when it does not fit in a size_t.
inline bool checked_mul(std::size_t a, std::size_t b, std::size_t *r) {
    std::size_t v;
    if (__builtin_mul_overflow(a, b, &v)) return false;
    *r = v;
    return true;
}

// a+b in *r, or false when it does not fit in a size_t.
inline bool checked_add(std::size_t a, std::size_t b, std::size_t *r) {
    std::size_t v;
    if (__builtin_add_overflow(a, b, &v)) return false;
    *r = v;
    return true;
}

// The element count a*b*c, or false when it does not fit in a size_t (and
// so cannot be the element count of any array). A zero factor gives 0 even
// when the other two overflow together.
inline bool count_product(std::size_t a, std::size_t b, std::size_t c, std::size_t *out) {
    if (a == 0 || b == 0 || c == 0) {
        *out = 0;
        return true;
    }
    std::size_t ab;
    return checked_mul(a, b, &ab) && checked_mul(ab, c, out);
}

} // namespace sizes

#endif
