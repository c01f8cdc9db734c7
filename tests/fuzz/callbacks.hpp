// Host-side functions that generated calls of boxpart name as objectives.
#ifndef TESTS_FUZZ_CALLBACKS_HPP
#define TESTS_FUZZ_CALLBACKS_HPP

namespace fuzz {

// Registers with the embedded host: fuzz_objective (sum of (x - 0.3)^2 of a
// full double argument, else 0), fuzz_failing (raises an error), and
// objectives that return NaN, a 1x3 vector, a string and an empty array.
void register_fuzz_callbacks();

} // namespace fuzz

#endif
