// The vector-lane layer of the kernels: vectors of W doubles (GCC vector
// extensions), the one check of which widths the processor supports and the
// one choice of the width to run, and the lane operations the kernels are
// built from (loads, stores, splat, select, masks, an exponential). Every
// kernel whose inner loop goes W elements at a time is written once as a
// template on W from the pieces here (always inlined), compiled once per
// width for its instruction set, and the version to run is picked at run
// time:
//
//   template <int W> LANE_INLINE void kernel(const double *x, size_t n);
//   LANES_VERSIONS(void, kernel_w, (const double *x, size_t n), kernel, (x, n))
//   ... lane_version(requested, kernel_w2, kernel_w4, kernel_w8)(x, n);
//
// GCC translates a lane template for the generic target first and inlines
// it into the width's function (compiled for AVX2 or AVX-512) afterwards.
// Some forms are fixed in that first translation in a way the wider target
// cannot undo, and the pieces here are written to avoid them: loads and
// stores go through a vector type at a double's alignment (a memcpy of the
// vector stays a copy through memory), splat copies one lane by a shuffle
// (a - D{} becomes one insert per lane), and comparison results that are
// combined by logical operations pass through opaque() first (or they are
// compared lane by lane). A kernel that uses these pieces keeps the full
// vector form at every width.
//
// Each lane performs exactly the IEEE operations written, in the order
// written (the build contracts nothing into fused multiply-adds), so every
// width gives the same results as the scalar code.
#ifndef SIMD_LANES_HPP
#define SIMD_LANES_HPP

#include <cstddef>
#include <cstring>
#include <utility>

#define LANE_INLINE inline __attribute__((always_inline))
#define LANE_INLINE_LAMBDA __attribute__((always_inline))

// The one guard: GCC on x86, where the wider instruction sets can be
// selected per function while the build stays generic x86-64. Elsewhere
// the 4- and 8-lane versions are built with the compiler's generic vectors
// and never chosen.
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#define LANES_X86 1
#define LANES_AVX2 __attribute__((target("avx2")))
#define LANES_AVX512 __attribute__((target("avx512f")))
#else
#define LANES_AVX2
#define LANES_AVX512
#endif

// Defines name2, name4 and name8, each running kernel<W> args for its W
// (2 lanes with the baseline instruction set, 4 with AVX2, 8 with AVX-512).
// LANES_VERSIONS_TO_4 defines name2 and name4 only, for kernels whose 8
// lanes measured no faster than 4.
#define LANES_VERSIONS_TO_4(ret, name, params, kernel, args)                                                         \
    ret name##2 params { return kernel<2> args; }                                                                    \
    LANES_AVX2 ret name##4 params { return kernel<4> args; }
#define LANES_VERSIONS(ret, name, params, kernel, args)                                                              \
    LANES_VERSIONS_TO_4(ret, name, params, kernel, args)                                                             \
    LANES_AVX512 ret name##8 params { return kernel<8> args; }

namespace simd {

// The widest lane count the processor running the code supports: 8 with
// AVX-512, 4 with AVX2, else 2.
inline int lane_width() {
#ifdef LANES_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return 8;
    if (__builtin_cpu_supports("avx2")) return 4;
#endif
    return 2;
}

// A request for the widest lanes the processor supports.
constexpr int kWidestLanes = 0;

// The lane count a kernel runs for a requested count: kWidestLanes, or a
// count beyond what the processor supports, gives the processor's widest;
// other counts are rounded down to 2, 4 or 8 (1 gives 2). `most` is the
// widest version the kernel has (4 or 8). This is the one place where
// widths are chosen; every kernel picks its version through it.
inline int lane_count(int requested = kWidestLanes, int most = 8) {
    const int widest = lane_width() < most ? lane_width() : most;
    if (requested <= 0 || requested >= widest) return widest;
    return requested >= 4 ? 4 : 2;
}

// The version of a kernel for lane_count(requested): fn2, fn4 or fn8; for a
// kernel built up to 4 lanes, fn2 or fn4.
template <class Fn> Fn lane_version(int requested, Fn fn2, Fn fn4, Fn fn8) {
    const int width = lane_count(requested);
    return width == 8 ? fn8 : width == 4 ? fn4 : fn2;
}
template <class Fn> Fn lane_version(int requested, Fn fn2, Fn fn4) {
    return lane_count(requested, 4) == 4 ? fn4 : fn2;
}

template <int W> struct Lanes {
    typedef double D __attribute__((vector_size(W * sizeof(double))));
    typedef long long L __attribute__((vector_size(W * sizeof(double))));
    typedef unsigned long long U __attribute__((vector_size(W * sizeof(double))));
};

// The mask m unchanged, hidden from the optimiser. A lane template is
// compiled for the generic target before it is inlined into a width's
// function, and there GCC folds a logical operation on two comparison
// results into a form it then builds lane by lane (one scalar comparison
// per lane); comparison results passed through this before they are
// combined stay vector masks.
template <class L> LANE_INLINE L opaque(L m) {
#ifdef LANES_X86
    __asm__("" : "+x"(m)); // kept in its vector register
#endif
    return m;
}

// Whether any lane of a mask (all ones or all zeros per lane) is set: the
// halves are combined until one lane is left, a few vector operations in
// place of one extraction per lane.
template <int W> LANE_INLINE bool any_lane(const typename Lanes<W>::L &m) {
    if constexpr (W == 1) {
        return m[0] != 0;
    } else {
        typename Lanes<W / 2>::L lo, hi;
        std::memcpy(&lo, &m, sizeof lo);
        std::memcpy(&hi, reinterpret_cast<const char *>(&m) + sizeof lo, sizeof hi);
        return any_lane<W / 2>(lo | hi);
    }
}

// The vector type D at any address of a double, and aliasing doubles.
template <class D> struct Unaligned {
    typedef double U __attribute__((vector_size(sizeof(D)), aligned(alignof(double)), may_alias));
};

// W lanes from p, or into p: one vector load or store. (A memcpy of the
// vector, compiled in a lane template for the generic target, is kept as a
// copy through memory: the 4- and 8-lane values go to the stack and are
// moved in 16-byte pieces.)
template <class D> LANE_INLINE D load_full(const double *p) {
    return *reinterpret_cast<const typename Unaligned<D>::U *>(p);
}
template <class D> LANE_INLINE void store_full(double *p, const D &v) {
    *reinterpret_cast<typename Unaligned<D>::U *>(p) = v;
}

// The value a in every lane: a in the first lane, then copied to all by a
// shuffle. (Formed as a - D{} in a lane template compiled for the generic
// target, GCC builds the vector one lane at a time, eight masked broadcasts
// for eight lanes.)
#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)
template <class D, std::size_t... Lane> LANE_INLINE D splat_lanes(double a, std::index_sequence<Lane...>) {
    D v{};
    v[0] = a;
    return __builtin_shufflevector(v, v, (Lane * 0)...);
}
template <class D> LANE_INLINE D splat(double a) {
    return splat_lanes<D>(a, std::make_index_sequence<sizeof(D) / sizeof(double)>{});
}
#else
template <class D> LANE_INLINE D splat(double a) { return a - D{}; } // compilers without the shuffle
#endif

// The first n (1 to W) elements at p, and zeros in the other lanes.
template <class D> LANE_INLINE D load(const double *p, size_t n) {
    D v = D{} + 0.0;
    if (n * sizeof(double) == sizeof v)
        v = load_full<D>(p); // one vector load
    else
        for (size_t k = 0; k < n; ++k) v[k] = p[k];
    return v;
}

// Stores the first n lanes of v at p.
template <class D> LANE_INLINE void store(double *p, const D &v, size_t n) {
    if (n * sizeof(double) == sizeof v)
        store_full(p, v);
    else
        for (size_t k = 0; k < n; ++k) p[k] = v[k];
}

// m ? a : b lane by lane, for a mask m (all ones or all zeros per lane).
template <class D, class L> LANE_INLINE D select(const L &m, const D &a, const D &b) {
    return (D)((m & (L)a) | (~m & (L)b));
}

// |x| lane by lane (the sign bit cleared).
template <class D> LANE_INLINE D abs_lanes(const D &x) {
    typedef long long L __attribute__((vector_size(sizeof(D))));
    return (D)((L)x & (0x7fffffffffffffffLL - L{}));
}

// The number of lanes of a mask that are set.
template <int W> LANE_INLINE std::size_t count_lanes(const typename Lanes<W>::L &m) {
    std::size_t k = 0;
    for (int l = 0; l < W; ++l) k += m[l] != 0;
    return k;
}

// body(k, len) for k = 0, W, 2W, ... with len = W, then once for the 1 to
// W-1 elements left over.
template <int W, class Body> LANE_INLINE void for_lanes(size_t m, Body body) {
    size_t k = 0;
    for (; k + W <= m; k += W) body(k, size_t(W));
    if (k < m) body(k, m - k);
}

// exp(t) for t <= 0, the Gaussian kernel's exponent, without a library
// call, so that it runs in the lanes. t = n ln2 + r with n the nearest
// integer to t/ln2 (found by the 1.5*2^52 shift) and |r| <= ln2/2, reduced in
// two parts of ln2 whose first has 32 significant bits, so n*ln2_hi is exact;
// exp(r) by a polynomial of degree 11 (near-minimax on [-ln2/2, ln2/2],
// relative error 1.7e-17 with its coefficients rounded to double) in
// Estrin's scheme, which keeps the chain of dependent operations short; then
// times 2^n, built in the exponent bits. Arguments below -746 give 0 (exp(-746) rounds to 0), NaN
// gives NaN. Against the C library's exp the result differs by a few units
// in the last place at most (measured by the tests and in
// docs/performance.md).
template <int W> LANE_INLINE typename Lanes<W>::D exp_nonpositive(const typename Lanes<W>::D &arg) {
    typedef typename Lanes<W>::D D;
    typedef typename Lanes<W>::L L;
    typedef typename Lanes<W>::U U;
    const double kLog2e = 1.4426950408889634;
    const double kShift = 6755399441055744.0;      // 1.5 * 2^52
    const double kLn2Hi = 0.693147180369123816490; // 0x1.62e42fee00000p-1
    const double kLn2Lo = 1.90821492927058770002e-10;
    const D t = arg < -746.0 ? D{} - 746.0 : arg;
    const D kd = t * kLog2e + kShift;
    const D n = kd - kShift;
    const D r = (t - n * kLn2Hi) - n * kLn2Lo;
    const D r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const D q0 = 1.0 + r, q1 = 0.5000000000000019 + r * 0.1666666666666668,
            q2 = 0.0416666666664881 + r * 0.008333333333319601,
            q3 = 0.0013888888952314775 + r * 0.00019841269890047113,
            q4 = 2.4801485482328494e-05 + r * 2.755724091857897e-06,
            q5 = 2.763263963904103e-07 + r * 2.5110037605963777e-08;
    const D p = (q0 + q1 * r2) + (q2 + q3 * r2) * r4 + (q4 + q5 * r2) * r8;
    // n lies in [-1076, 0] and sits, signed, in the low 51 bits of kd. 2^n
    // is applied as 2^(n - n/2) * 2^(n/2), each factor a normal number, so
    // that results in the subnormal range are rounded once (and no lane
    // needs a branch of its own).
    U bits;
    std::memcpy(&bits, &kd, sizeof bits);
    const L ni = L(bits << 13) >> 13;
    const L half = ni >> 1, rest = ni - half;
    const U e1 = U(half + 1023) << 52, e2 = U(rest + 1023) << 52;
    D s1, s2;
    std::memcpy(&s1, &e1, sizeof s1);
    std::memcpy(&s2, &e2, sizeof s2);
    return (p * s1) * s2;
}

} // namespace simd

#endif
