// Mathematical constants shared by the special functions and the
// distribution library, each the double nearest to its exact value (checked
// against 300-bit values). Only constants in use are listed.
#ifndef SPECIAL_CONSTANTS_HPP
#define SPECIAL_CONSTANTS_HPP

namespace special {

constexpr double kTwoPi = 6.283185307179586;               // 2 pi
constexpr double kRecipSqrt2 = 0.7071067811865476;         // 1/sqrt(2)
constexpr double kSqrtPi = 1.772453850905516;              // sqrt(pi)
constexpr double kRecipSqrtPi = 0.5641895835477563;        // 1/sqrt(pi)
constexpr double kTwoOverSqrtPi = 1.1283791670955126;      // 2/sqrt(pi)
constexpr double kSqrt2Pi = 2.5066282746310007;            // sqrt(2 pi)
constexpr double kRecipSqrt2Pi = 0.3989422804014327;       // 1/sqrt(2 pi)
constexpr double kLnSqrt2Pi = 0.9189385332046728;          // ln sqrt(2 pi)
constexpr double kLnSqrt2PiMinusHalf = 0.4189385332046727; // ln sqrt(2 pi) - 1/2
constexpr double kLn2 = 0.6931471805599453;                // ln 2
constexpr double kLn10 = 2.302585092994046;                // ln 10
constexpr double kEulerGamma = 0.5772156649015329;         // Euler's constant

} // namespace special

#endif
