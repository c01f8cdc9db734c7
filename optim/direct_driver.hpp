// DIRECT driver for programs using the embedded host.
//
// A Search owns the state arrays of one DIRECT search over a box (the
// arrays boxpart works on), evaluates the root, fills the per-level box
// sizes and runs the search kernel (direct_search.hpp) on them until one of
// its stopping rules holds. A finished search can be resumed
// with a larger evaluation budget or iteration limit.
//
// The point arrays grow with the search (the kernel stops when they are full
// and the driver resumes it with larger ones), so memory follows the
// evaluations made, not the budget. NaN and infinite objective values are a
// hidden constraint: the kernel receives a finite stand-in worse than every
// finite value found, and the result counts such points.
//
// Two variants: the original method of Jones, Perttunen and Stuckman
// (boxes measured centre to vertex, every box of a level's least value
// divided), and the locally biased form of J. M. Gablonsky and
// C. T. Kelley, "A locally-biased form of the DIRECT algorithm", Journal of
// Global Optimization 21 (2001) 27-37: boxes measured by their longest
// side, and one box, of least value, divided per box size.
//
// An objective may take the points of one iteration as a batch (to
// evaluate them in parallel); the search is the same as with one point at
// a time: same points, same values, same path.
#ifndef OPTIM_DIRECT_DRIVER_HPP
#define OPTIM_DIRECT_DRIVER_HPP

#include "direct_search.hpp"
#include "mexhost.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace direct {

// Objective in the user's sign at x[0..n-1]. It may throw to abandon the
// search; the exception's message becomes the search error. NaN and +-Inf
// mark points outside the objective's domain.
using Objective = std::function<double(const double *x, size_t n)>;

// Objective at `count` points stored one after another (n values each):
// writes their values, in the user's sign, to values[0..count-1].
using BatchObjective = std::function<void(const double *points, size_t count, size_t n, double *values)>;

// When the evaluation budget stops the search.
enum class BudgetRule {
    BeforeDivision, // no division beyond the budget (at most max_evaluations points)
    AfterIteration  // the iteration that reaches the budget is finished (SciPy's rule)
};

// How the size of a box at each level is measured, in units where the
// search box is the unit cube.
enum class SizeMeasure {
    CentreToVertex, // half the diagonal
    LongestSide
};

struct Options {
    std::vector<double> lower, upper; // the search box
    long long max_evaluations = 2000; // budget, the root included
    long long max_iterations = 100000;
    bool use_target = false;          // stop on reaching the target value
    double target = 0.0;              // in the user's sign
    double target_tolerance = 1e-4;   // relative gap to the target that stops
    int size_stop_level = 0;          // stop once the best box reaches this level (0: never)
    long long size_stop_min_evaluations = 0; // ... and at least this many points exist
    double epsilon = 1e-4;            // potential-optimality tolerance (relative)
    bool maximise = false;
    SizeMeasure size_measure = SizeMeasure::CentreToVertex;
    int level_capacity = 0;           // levels kept (0: enough to reach 3^-32 of the box)
    bool first_tie_only = false;      // divide only the lowest-index point of a tied level minimum
    bool skip_hull = false;           // skip the convex-hull pruning of candidate levels
    bool locally_biased = false;      // Gablonsky and Kelley's variant (sets the longest-side measure)
    BudgetRule budget_rule = BudgetRule::BeforeDivision;
    double volume_tolerance = 0.0;    // stop once the best box's volume is below this share of the box (0: never)
    double length_tolerance = 0.0;    // stop once the best box's size measure, halved, is below this (0: never)
    bool show_progress = false;       // one line per iteration
    // Called after every iteration with the best point so far, its value
    // (user's sign), the iteration and the evaluations. May throw to stop.
    std::function<void(const std::vector<double> &x, double f, long long iteration, long long evaluations)> on_iteration;
    // Receives the progress lines; by default they go to standard output.
    std::function<void(const std::string &)> progress_sink;
};

// Status of a search that stopped without finding any finite objective
// value (boxpart's own codes are 1 to 6), and the size stops of the
// volume and length tolerances.
constexpr int kNoFiniteValue = 7;
constexpr int kVolumeSmall = 8;
constexpr int kLengthSmall = 9;

struct Result {
    bool ok = false;
    std::string error;      // when !ok
    std::vector<double> x;  // best point (NaN when status is kNoFiniteValue)
    double f = 0.0;         // its value, in the user's sign (NaN likewise)
    long long evaluations = 0;
    long long iterations = 0;
    long long nonfinite = 0; // points whose objective value was NaN or +-Inf
    int status = 0;          // boxpart status code, 1 to 6, kNoFiniteValue, kVolumeSmall or kLengthSmall
    std::string status_text;
};

// Text of a status code.
const char *status_text(int status);

class Search {
public:
    Search(Objective f, Options options);
    Search(BatchObjective f, Options options);
    // Objective given as a host function handle or function name, called
    // as objective(x, extra...).
    Search(mexhost::ArrayPtr objective, std::vector<mexhost::ArrayPtr> extra, Options options);

    // Runs until a stopping rule holds (the first call evaluates the root).
    Result run();
    // Continues a finished search with a new budget and iteration limit
    // (values below the current ones keep the current ones).
    Result resume(long long max_evaluations, long long max_iterations);

    const Options &options() const { return options_; }
    // Number of kernel calls made so far.
    long long calls() const { return calls_; }

    // Points the state arrays currently hold room for.
    long long capacity() const { return capacity_; }

    // Points allocated when a search starts, when the budget allows (the
    // arrays then double as needed, up to the budget).
    static constexpr long long kInitialCapacity = 65536;

    struct Evaluator; // the objective as boxpart sees it (defined in the .cpp)

private:
    bool start();
    bool grow_points(long long capacity, std::string &error);
    void make_level_arrays(long long levels);
    bool grow_levels();
    bool call_kernel(long long iteration_limit, std::string &error);
    static void iteration_end(void *ctx, long long iteration, long long best, long long nf);
    std::vector<double> point_of(long long p) const;
    bool after_call(long long first_new);
    void to_user_sign();
    Result result() const;
    Result failure(const std::string &message);

    Options options_;
    std::shared_ptr<Evaluator> evaluator_;
    mexhost::ArrayPtr trial_;  // the point the one-at-a-time objective receives
    long long needed_ = 0;     // points an iteration that did not fit needs
    std::string setup_error_;
    bool started_ = false;
    bool failed_ = false;
    long long calls_ = 0;
    long long n_ = 0, capacity_ = 0, levels_ = 0;

    mexhost::ArrayPtr box_width_, root_center_, parent_, offset_, cut_dim_, level_, fval_;
    mexhost::ArrayPtr level_size_, level_min_, params_, intarray_;
    std::vector<unsigned char> stand_in_; // 1 for each stored point whose value was not finite
    std::string last_error_;
    bool fval_in_user_sign_ = true; // the kernel hands values back in the search sign
    int size_stop_level_ = 0;       // level at which a size stop holds (0: none)
};

// One search from start to stop.
Result solve(Objective f, const Options &options);
Result solve(BatchObjective f, const Options &options);

// Largest level capacity boxpart accepts for n dimensions (the levels of
// divided boxes must stay within 16 bits).
int max_level_capacity(long long n);

} // namespace direct

#endif
