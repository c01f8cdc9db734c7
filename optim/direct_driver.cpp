// Driver of the boxpart plug-in: state arrays, root evaluation, level sizes
// and the loop of boxpart calls.
#include "direct_driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

namespace direct {

namespace {

const char *kBadValue = "The objective must return a non-empty numeric value.";
const char *kComplexValue = "The objective returned a complex value; it must return a real number.";

// Stand-in while no finite value has been found: far above any value an
// objective is likely to return, yet below kNoValue, so its boxes are still
// divided.
constexpr double kNoFiniteStandIn = 1e300;

mexhost::ArrayPtr column(mxClassID cls, long long count) {
    return mexhost::make_array({size_t(count), 1}, cls);
}

template <class T> T *data(const mexhost::ArrayPtr &a) { return static_cast<T *>(mxGetData(a.get())); }

// Copies the first `count` elements of `from` into a new column of `size`.
template <class T> mexhost::ArrayPtr regrow(const mexhost::ArrayPtr &from, mxClassID cls, long long size, long long count) {
    mexhost::ArrayPtr to = column(cls, size);
    std::memcpy(mxGetData(to.get()), mxGetData(from.get()), size_t(count) * sizeof(T));
    return to;
}

// A stand-in worse than every finite value in [least, most] (search sign):
// above the largest by the spread of the values, at least by 1, and below
// kNoValue.
double stand_in_above(double most, double least) {
    double s = most + std::max(1.0, most - least);
    if (!(s < kNoValue)) s = std::nextafter(most, kNoValue);
    if (!(s < kNoValue)) s = most;
    return s;
}

std::string check_options(const Options &o) {
    const size_t n = o.lower.size();
    if (n == 0) return "The search box needs at least one dimension.";
    if (o.upper.size() != n) return "The lower and upper bounds differ in length.";
    if (n > 32767) return "The search box has more than 32767 dimensions.";
    for (size_t d = 0; d < n; ++d)
        if (!(std::isfinite(o.lower[d]) && std::isfinite(o.upper[d]) && o.lower[d] < o.upper[d]))
            return "Every lower bound must be finite and below its finite upper bound.";
    if (o.max_evaluations < 1 || o.max_evaluations > std::numeric_limits<int32_t>::max())
        return "max_evaluations must be a whole number from 1 to 2147483647.";
    if (o.max_iterations < 0) return "max_iterations must be a whole number, not negative.";
    if (o.level_capacity < 0 || o.level_capacity > max_level_capacity((long long)n))
        return "level_capacity must be a whole number from 0 to " + std::to_string(max_level_capacity((long long)n)) +
               " for this number of dimensions.";
    if (o.size_stop_level < 0) return "size_stop_level must be a whole number, not negative.";
    if (o.size_stop_min_evaluations < 0) return "size_stop_evaluations must be a whole number, not negative.";
    if (!(o.epsilon >= 0) || std::isinf(o.epsilon)) return "epsilon must be a finite number, 0 or above.";
    if (std::isnan(o.target_tolerance)) return "target_tolerance must be a number, not NaN.";
    if (!(o.volume_tolerance >= 0 && o.volume_tolerance <= 1)) return "volume_tolerance must be between 0 and 1.";
    if (!(o.length_tolerance >= 0 && o.length_tolerance <= 1)) return "length_tolerance must be between 0 and 1.";
    if (o.use_target && std::isnan(o.target)) return "target must be a number, not NaN.";
    return std::string();
}

} // namespace

// The objective as boxpart calls it: the user's function, whose NaN and
// infinite values are replaced by a finite stand-in worse than every finite
// value found so far. Values are compared in the search sign (negated when
// maximising), where smaller is better.
struct Search::Evaluator {
    Objective f;                 // a C++ objective, or else
    BatchObjective batch;        // a C++ batch objective, or else
    mexhost::ArrayPtr objective; // a host function handle or name
    std::vector<mexhost::ArrayPtr> extra;
    double sign = 1.0;

    bool any_finite = false;
    double most = 0.0, least = 0.0;     // largest and smallest finite value
    double stand_in = kNoFiniteStandIn; // value handed out for the next non-finite point
    double lowest_stand_in = kNoValue;  // least stand-in stored since the last rewrite
    std::set<double> issued;            // stand-ins handed out since the last boundary
    long long nonfinite = 0;
    bool stale = false; // a finite value reached a stored stand-in

    // The user's value at x (an n-by-1 double array).
    double user_value(const mxArray *x) {
        if (f) return f(mxGetPr(x), mxGetNumberOfElements(x));
        if (batch) {
            double v = 0.0;
            batch(mxGetPr(x), 1, mxGetNumberOfElements(x), &v);
            return v;
        }
        std::vector<mxArray *> args{objective.get(), const_cast<mxArray *>(x)};
        for (auto &e : extra) args.push_back(e.get());
        mxArray *out[1] = {nullptr};
        mexCallMATLAB(1, out, int(args.size()), args.data(), "feval");
        mexhost::ArrayPtr value(out[0]);
        if (!value || mxIsEmpty(value.get()) ||
            !(mxIsNumeric(value.get()) || mxGetClassID(value.get()) == mxLOGICAL_CLASS))
            throw mexhost::Error(kBadValue);
        if (mxIsComplex(value.get())) throw mexhost::Error(kComplexValue);
        return mxGetScalar(value.get());
    }

    // The value boxpart receives (user sign) for the user's value v.
    double screen(double v) {
        if (std::isfinite(v)) {
            const double s = sign * v;
            if (!any_finite) {
                most = least = s;
                any_finite = true;
            } else {
                most = std::max(most, s);
                least = std::min(least, s);
            }
            if (s >= lowest_stand_in) stale = true;
            return v;
        }
        ++nonfinite;
        if (any_finite && !(stand_in > most)) stand_in = stand_in_above(most, least);
        issued.insert(stand_in);
        lowest_stand_in = std::min(lowest_stand_in, stand_in);
        return sign * stand_in;
    }

    // Kernel callbacks: the value at the trial vector, and the values of a
    // batch, screened in point order as one at a time would be.
    static double evaluate_one(void *ctx);
    static void progress(void *ctx, long long iteration, double fbest, long long nf);
    static void evaluate_batch(void *ctx, const double *points, long long count, double *values) {
        Evaluator &e = *static_cast<Search *>(ctx)->evaluator_;
        e.batch(points, size_t(count), size_t(static_cast<Search *>(ctx)->n_), values);
        for (long long i = 0; i < count; ++i) values[i] = e.screen(values[i]);
    }

    // The stand-in every stored non-finite point gets at a boundary.
    double current_stand_in() const { return any_finite ? stand_in_above(most, least) : kNoFiniteStandIn; }
};

const char *status_text(int status) {
    switch (status) {
    case kCapacityFull: return "evaluation budget reached";
    case kLevelsExhausted: return "level capacity reached";
    case kTargetReached: return "target value reached";
    case kTargetGapSmall: return "within the relative tolerance of the target";
    case kBoxSmall: return "best box reached the size-stop level";
    case kIterationLimitReached: return "iteration limit reached";
    case kNoFiniteValue: return "no finite objective value found";
    case kVolumeSmall: return "best box's volume below the volume tolerance";
    case kLengthSmall: return "best box's size below the length tolerance";
    default: return "not run";
    }
}

int max_level_capacity(long long n) {
    // A box divided at level L <= W produces levels up to
    // ((W-1)/n + 1)*n + 1, which must stay within 32767.
    return n < 1 ? 0 : int(n * (32766 / n));
}

Search::Search(Objective f, Options options) : Search(nullptr, {}, std::move(options)) {
    evaluator_->f = std::move(f);
}

Search::Search(BatchObjective f, Options options) : Search(nullptr, {}, std::move(options)) {
    evaluator_->batch = std::move(f);
}

Search::Search(mexhost::ArrayPtr objective, std::vector<mexhost::ArrayPtr> extra, Options options)
    : options_(std::move(options)), evaluator_(std::make_shared<Evaluator>()) {
    evaluator_->objective = std::move(objective);
    evaluator_->extra = std::move(extra);
    evaluator_->sign = options_.maximise ? -1.0 : 1.0;
    if (options_.locally_biased) options_.size_measure = SizeMeasure::LongestSide;
    setup_error_ = check_options(options_);
    if (!options_.progress_sink)
        options_.progress_sink = [](const std::string &s) {
            std::fwrite(s.data(), 1, s.size(), stdout);
            std::fflush(stdout);
        };
}

Result Search::failure(const std::string &message) {
    Result r = result();
    r.ok = false;
    r.error = message;
    return r;
}

namespace {

// Size of a box at level L in units where the search box is the unit
// cube: at level L, r = (L-1) mod n sides are 3^-(m+1) and the other
// n - r sides 3^-m long, with m = floor((L-1)/n).
double level_measure(long long L, long long n, SizeMeasure measure) {
    const long long m = (L - 1) / n, r = (L - 1) % n;
    const double long_side = std::pow(3.0, -double(m)), short_side = long_side / 3.0;
    if (measure == SizeMeasure::LongestSide) return long_side;
    return 0.5 * std::sqrt(double(r) * short_side * short_side + double(n - r) * long_side * long_side);
}

// The length a length tolerance is compared with: half the longest side
// for the longest-side measure, else half the diagonal, in the unit cube.
double level_length(long long L, long long n, SizeMeasure measure) {
    const double size = level_measure(L, n, measure);
    return measure == SizeMeasure::LongestSide ? 0.5 * size : size;
}

bool volume_small(long long L, double tolerance) {
    return tolerance > 0 && std::pow(3.0, -double(L - 1)) < tolerance;
}

} // namespace

void Search::make_level_arrays(long long levels) {
    levels_ = levels;
    level_size_ = column(mxDOUBLE_CLASS, levels);
    level_min_ = column(mxDOUBLE_CLASS, levels);
    double *size = data<double>(level_size_);
    for (long long L = 1; L <= levels; ++L) size[L - 1] = level_measure(L, n_, options_.size_measure);
}

bool Search::grow_points(long long capacity, std::string &error) {
    const long long nf = (long long)mxGetPr(intarray_.get())[kNumPoints];
    try {
        // All five arrays are made before any replaces the old one, so a
        // failure leaves the search as it was.
        mexhost::ArrayPtr parent = regrow<int32_t>(parent_, mxINT32_CLASS, capacity, nf);
        mexhost::ArrayPtr offset = regrow<double>(offset_, mxDOUBLE_CLASS, capacity, nf);
        mexhost::ArrayPtr cut_dim = regrow<int16_t>(cut_dim_, mxINT16_CLASS, capacity, nf);
        mexhost::ArrayPtr level = regrow<int16_t>(level_, mxINT16_CLASS, capacity, nf);
        mexhost::ArrayPtr fval = regrow<double>(fval_, mxDOUBLE_CLASS, capacity, nf);
        stand_in_.reserve(size_t(capacity));
        parent_ = std::move(parent);
        offset_ = std::move(offset);
        cut_dim_ = std::move(cut_dim);
        level_ = std::move(level);
        fval_ = std::move(fval);
    } catch (const std::exception &e) {
        error = "The evaluation budget of " + std::to_string(options_.max_evaluations) +
                " points cannot be met: no memory for " + std::to_string(capacity) + " points (" + e.what() + ")";
        return false;
    }
    capacity_ = capacity;
    return true;
}

bool Search::grow_levels() {
    const long long most = max_level_capacity(n_);
    if (levels_ >= most) return false;
    // After the level capacity was exceeded the recorded highest level is
    // clamped; the new arrays must cover every level actually stored.
    const double *ia = mxGetPr(intarray_.get());
    const long long nf = (long long)ia[kNumPoints];
    const int16_t *level = data<int16_t>(level_);
    long long highest = 1;
    for (long long p = 0; p < nf; ++p) highest = std::max<long long>(highest, level[p]);
    if (highest > most) return false;
    make_level_arrays(std::min(most, std::max(2 * levels_, highest)));
    data<double>(intarray_)[kHighestLevel] = double(highest);
    return true;
}

bool Search::start() {
    const Options &o = options_;
    n_ = (long long)o.lower.size();
    box_width_ = column(mxDOUBLE_CLASS, n_);
    root_center_ = column(mxDOUBLE_CLASS, n_);
    for (long long d = 0; d < n_; ++d) {
        data<double>(box_width_)[d] = o.upper[size_t(d)] - o.lower[size_t(d)];
        data<double>(root_center_)[d] = 0.5 * (o.lower[size_t(d)] + o.upper[size_t(d)]);
    }
    // Under the after-iteration rule the arrays grow past the budget as the
    // last iteration needs.
    capacity_ = o.budget_rule == BudgetRule::AfterIteration ? kInitialCapacity / 16
                                                            : std::min(o.max_evaluations, kInitialCapacity);
    parent_ = column(mxINT32_CLASS, capacity_);
    offset_ = column(mxDOUBLE_CLASS, capacity_);
    cut_dim_ = column(mxINT16_CLASS, capacity_);
    level_ = column(mxINT16_CLASS, capacity_);
    fval_ = column(mxDOUBLE_CLASS, capacity_);
    // By default keep levels until the boxes shrink to 3^-32 of the search
    // box, far below what double coordinates can resolve.
    const long long levels = o.level_capacity > 0 ? o.level_capacity
                                                  : std::min<long long>(32 * n_ + 1, max_level_capacity(n_));
    make_level_arrays(levels);

    params_ = column(mxDOUBLE_CLASS, kParamCount);
    double *p = data<double>(params_);
    p[kEpsilon] = o.epsilon;
    p[kTarget] = o.use_target ? o.target : std::numeric_limits<double>::quiet_NaN(); // NaN never stops
    p[kTargetTolerance] = o.target_tolerance;
    p[kSign] = o.maximise ? -1.0 : 1.0;

    intarray_ = column(mxDOUBLE_CLASS, kControlCount);
    double *ia = data<double>(intarray_);
    ia[kNumPoints] = 1;
    ia[kIterations] = 0;
    ia[kHighestLevel] = 1;
    ia[kBestPoint] = 1;
    ia[kDimensions] = double(n_);
    ia[kSizeStopPoints] = double(o.size_stop_min_evaluations);
    // The size stops become one level: the first at which any holds.
    size_stop_level_ = o.size_stop_level;
    for (long long L = 1; L <= max_level_capacity(n_) + 1; ++L) {
        if (size_stop_level_ > 0 && L >= size_stop_level_) break;
        if (volume_small(L, o.volume_tolerance) ||
            (o.length_tolerance > 0 && level_length(L, n_, o.size_measure) < o.length_tolerance)) {
            size_stop_level_ = int(L);
            break;
        }
    }
    ia[kSizeStopLevel] = size_stop_level_ > 0 ? double(size_stop_level_) : 1e9;
    ia[kFirstTieOnly] = o.first_tie_only ? 1 : 0;
    ia[kSkipHull] = o.skip_hull ? 1 : 0;

    // The root: its value is stored in the user's sign, as boxpart expects
    // of every value on entry (it negates them itself when maximising).
    trial_ = column(mxDOUBLE_CLASS, n_);
    std::memcpy(mxGetPr(trial_.get()), mxGetPr(root_center_.get()), size_t(n_) * sizeof(double));
    double value;
    try {
        value = evaluator_->screen(evaluator_->user_value(trial_.get()));
    } catch (const std::exception &e) {
        last_error_ = e.what();
        return false;
    }
    data<int16_t>(level_)[0] = 1;
    data<double>(fval_)[0] = value;
    stand_in_.assign(1, evaluator_->nonfinite > 0 ? 1 : 0);
    evaluator_->issued.clear();
    fval_in_user_sign_ = true;
    started_ = true;
    return true;
}

void Search::to_user_sign() {
    if (fval_in_user_sign_) return;
    if (options_.maximise) {
        const long long nf = (long long)mxGetPr(intarray_.get())[kNumPoints];
        double *f = data<double>(fval_);
        for (long long p = 0; p < nf; ++p) f[p] = -f[p];
    }
    fval_in_user_sign_ = true;
}

double Search::Evaluator::evaluate_one(void *ctx) {
    Search &s = *static_cast<Search *>(ctx);
    return s.evaluator_->screen(s.evaluator_->user_value(s.trial_.get()));
}

void Search::Evaluator::progress(void *ctx, long long iteration, double fbest, long long nf) {
    char line[128];
    std::snprintf(line, sizeof line, "Iter: %4lld   fbest: %15.10f    fn evals: %8lld\n", iteration, fbest, nf);
    static_cast<Search *>(ctx)->options_.progress_sink(line);
}

std::vector<double> Search::point_of(long long best) const {
    // The point's centre, rebuilt exactly as the kernel builds it: the root
    // centre plus the offsets along the path, added from the root down.
    const int32_t *parent = static_cast<const int32_t *>(mxGetData(parent_.get()));
    const int16_t *cut = static_cast<const int16_t *>(mxGetData(cut_dim_.get()));
    const double *offset = mxGetPr(offset_.get());
    std::vector<long long> path;
    for (long long j = best; j > 1; j = parent[j - 1]) path.push_back(j);
    std::vector<double> x(mxGetPr(root_center_.get()), mxGetPr(root_center_.get()) + n_);
    for (auto it = path.rbegin(); it != path.rend(); ++it) x[size_t(cut[*it - 1] - 1)] += offset[*it - 1];
    return x;
}

void Search::iteration_end(void *ctx, long long iteration, long long best, long long nf) {
    Search &s = *static_cast<Search *>(ctx);
    const double v = mxGetPr(s.fval_.get())[best - 1];
    // While no finite value is known the best point holds a stand-in.
    const double f = s.evaluator_->any_finite ? s.evaluator_->sign * v : std::numeric_limits<double>::quiet_NaN();
    s.options_.on_iteration(s.point_of(best), f, iteration, nf);
}

bool Search::call_kernel(long long iteration_limit, std::string &error) {
    double *ia = data<double>(intarray_);
    ia[kIterationLimit] = double(iteration_limit);
    ia[kPrintProgress] = options_.show_progress ? 1 : 0;
    ia[kPointCapacity] = double(capacity_);
    ia[kLevelCapacity] = double(levels_);
    to_user_sign();

    SearchArrays a;
    a.box_width = mxGetPr(box_width_.get());
    a.root_center = mxGetPr(root_center_.get());
    a.parent = data<int32_t>(parent_);
    a.offset = mxGetPr(offset_.get());
    a.cut_dim = data<int16_t>(cut_dim_);
    a.level = data<int16_t>(level_);
    a.fval = mxGetPr(fval_.get());
    a.level_size = mxGetPr(level_size_.get());
    a.level_min = mxGetPr(level_min_.get());
    a.params = mxGetPr(params_.get());
    a.intarray = ia;

    Extensions ext;
    ext.ctx = this;
    if (evaluator_->batch) ext.evaluate_batch = Evaluator::evaluate_batch;
    if (options_.on_iteration) ext.iteration_end = iteration_end;
    ext.group_equal_sizes = options_.locally_biased;
    if (options_.budget_rule == BudgetRule::AfterIteration) {
        ext.whole_iterations = true;
        ext.stop_points = options_.max_evaluations;
    }
    const Callbacks cb{Evaluator::evaluate_one, Evaluator::progress, this};
    bool ok = true;
    try {
        // A zero-filled working block per call, in doubles for alignment.
        std::vector<double> block(workspace_bytes(n_, capacity_, levels_) / sizeof(double) + 1, 0.0);
        const Workspace w = workspace_partition(block.data(), n_, capacity_, levels_);
        direct::run(mxGetPr(trial_.get()), a, w, cb, &ext);
    } catch (const std::exception &e) {
        error = e.what();
        ok = false;
    }
    needed_ = ext.needed;
    ++calls_;
    fval_in_user_sign_ = false;
    return ok;
}

// Marks the points stored since first_new that hold stand-ins, brings every
// stand-in above the finite values and makes the best point a finite one
// where there is one. Returns true when boxpart judged the call's stopping
// tests on a stand-in.
bool Search::after_call(long long first_new) {
    Evaluator &e = *evaluator_;
    double *ia = data<double>(intarray_);
    const long long nf = (long long)ia[kNumPoints];
    double *f = data<double>(fval_);
    // Values of the new points are in the search sign here. A point holds a
    // stand-in when its value is one handed out in this call (a finite value
    // exactly equal to a stand-in handed out earlier in the same call would
    // be taken for one).
    const double to_search = fval_in_user_sign_ ? e.sign : 1.0;
    stand_in_.resize(size_t(nf), 0);
    if (!e.issued.empty())
        for (long long p = first_new; p < nf; ++p) stand_in_[size_t(p)] = e.issued.count(to_search * f[p]) ? 1 : 0;
    e.issued.clear();
    e.stale = false;
    if (e.nonfinite == 0) return false;

    // Every stand-in becomes the same value, worse than every finite value
    // found so far.
    const double s = e.current_stand_in();
    e.stand_in = s;
    e.lowest_stand_in = s;
    for (long long p = 0; p < nf; ++p)
        if (stand_in_[size_t(p)]) f[p] = s / to_search;

    // The best point is a stand-in while no finite value is known, or when
    // finite values reach the stand-in's range; then the best finite point
    // takes its place.
    if (!e.any_finite) return true;
    const long long best = (long long)ia[kBestPoint];
    if (!stand_in_[size_t(best - 1)]) return false;
    long long found = 0;
    for (long long p = 0; p < nf; ++p)
        if (!stand_in_[size_t(p)] && (found == 0 || to_search * f[p] < to_search * f[found - 1])) found = p + 1;
    ia[kBestPoint] = double(found);
    return true;
}

Result Search::run() { return resume(options_.max_evaluations, options_.max_iterations); }

Result Search::resume(long long max_evaluations, long long max_iterations) {
    if (!setup_error_.empty()) return failure(setup_error_);
    if (failed_) return failure("The search stopped with an error earlier: " + last_error_);
    if (max_evaluations > std::numeric_limits<int32_t>::max())
        return failure("max_evaluations must be a whole number from 1 to 2147483647.");
    const bool budget_raised = max_evaluations > options_.max_evaluations;
    options_.max_evaluations = std::max(options_.max_evaluations, max_evaluations);
    options_.max_iterations = std::max(options_.max_iterations, max_iterations);

    if (!started_ && !start()) {
        failed_ = true;
        return failure(last_error_);
    }
    double *ia = data<double>(intarray_);

    // Nothing to do when the budget or iteration limit that stopped the
    // search has not been raised.
    const int last = int(ia[kStatus]);
    if (last == kCapacityFull && !budget_raised) return result();
    if (last != kRunning && ia[kIterations] >= double(options_.max_iterations)) return result();

    // With progress shown, or once non-finite values have turned up, the
    // iterations run in growing batches: the lines appear as the search
    // goes, and the stand-ins are brought back above every finite value
    // between calls (a call in which a finite value reached one starts the
    // batches again at one iteration). The search itself does not depend on
    // how its iterations are split between calls as long as every value is
    // finite.
    long long batch = 1;
    const bool after_iteration = options_.budget_rule == BudgetRule::AfterIteration;
    needed_ = 0;
    for (;;) {
        if ((long long)ia[kStatus] == kLevelsExhausted && !grow_levels()) return result();
        // More room when the last call ran out of it or the next division
        // might not fit, up to the budget: at least the initial capacity,
        // else twice the current one.
        const bool full = (long long)ia[kStatus] == kCapacityFull || ia[kNumPoints] + double(2 * n_) > double(capacity_);
        if (after_iteration && (needed_ > 0 || ia[kNumPoints] + double(2 * n_) > double(capacity_))) {
            // Room for the whole next iteration, whatever the budget.
            std::string error;
            const long long want = std::max((long long)ia[kNumPoints] + std::max(needed_, 2 * n_), 2 * capacity_);
            const long long next = std::min<long long>(want, std::numeric_limits<int32_t>::max());
            if (next <= capacity_) {
                ia[kStatus] = kCapacityFull;
                return result();
            }
            if (!grow_points(next, error)) return failure(error);
            needed_ = 0;
        } else if (!after_iteration && full && capacity_ < options_.max_evaluations) {
            std::string error;
            const long long next = std::min(options_.max_evaluations, std::max(2 * capacity_, kInitialCapacity));
            if (!grow_points(next, error)) return failure(error);
        }
        long long limit = options_.max_iterations;
        const bool batched = options_.show_progress || evaluator_->nonfinite > 0;
        if (batched) {
            limit = std::min(limit, (long long)ia[kIterations] + batch);
            batch = std::min<long long>(2 * batch, 1 << 20);
        }
        const long long first_new = (long long)ia[kNumPoints];
        std::string error;
        const bool ok = call_kernel(limit, error);
        if (!ok) {
            failed_ = true;
            last_error_ = error;
            return failure(error);
        }
        if (evaluator_->stale) batch = 1;
        const bool judged_on_stand_in = after_call(first_new);
        const int status = int(ia[kStatus]);
        // A target or size stop judged on a stand-in is not a stop. It can
        // hide a full capacity, though: a call that stored nothing had no
        // room for its first division.
        if (judged_on_stand_in && (status == kTargetReached || status == kTargetGapSmall || status == kBoxSmall)) {
            if ((long long)ia[kNumPoints] > first_new || capacity_ < options_.max_evaluations) continue;
            ia[kStatus] = kCapacityFull;
            return result();
        }
        if (status == kIterationLimitReached && ia[kIterations] < double(options_.max_iterations)) continue;
        if (status == kLevelsExhausted && levels_ < max_level_capacity(n_)) continue;
        if (status == kCapacityFull && (after_iteration ? needed_ > 0 : capacity_ < options_.max_evaluations)) continue;
        return result();
    }
}

Result Search::result() const {
    Result r;
    if (!started_) return r;
    const double *ia = mxGetPr(intarray_.get());
    const long long best = (long long)ia[kBestPoint];
    r.ok = true;
    r.evaluations = (long long)ia[kNumPoints];
    r.iterations = (long long)ia[kIterations];
    r.nonfinite = evaluator_->nonfinite;
    r.status = int(ia[kStatus]);
    if (!evaluator_->any_finite) {
        // No minimum to report: every value so far was NaN or infinite.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        r.status = kNoFiniteValue;
        r.status_text = status_text(r.status);
        r.x.assign(size_t(n_), nan);
        r.f = nan;
        return r;
    }
    if (r.status == kBoxSmall) {
        const long long L = data<int16_t>(level_)[best - 1];
        if (volume_small(L, options_.volume_tolerance)) r.status = kVolumeSmall;
        else if (options_.length_tolerance > 0 && level_length(L, n_, options_.size_measure) < options_.length_tolerance)
            r.status = kLengthSmall;
    }
    r.status_text = status_text(r.status);
    r.x = point_of(best);
    const double v = mxGetPr(fval_.get())[best - 1];
    r.f = (options_.maximise && !fval_in_user_sign_) ? -v : v;
    return r;
}

Result solve(Objective f, const Options &options) {
    Search s(std::move(f), options);
    return s.run();
}

Result solve(BatchObjective f, const Options &options) {
    Search s(std::move(f), options);
    return s.run();
}

} // namespace direct
