// DIRECT iterations: candidate selection, division of the selected boxes and
// the stopping tests, on the caller's state arrays.
#include "direct_search.hpp"

#include "direct_level_heap.hpp"

#include <cmath>
#include <vector>

namespace direct {

namespace {

// Everything one call works with; point and level numbers are 1-based.
struct Search {
    const SearchArrays &a;
    const Workspace &w;
    const Callbacks &cb;
    double *x;
    LevelHeaps heaps;

    double sign;
    long long n, X, W;
    long long nf, hl, best;
    double fbest;

    Search(double *x_, const SearchArrays &a_, const Workspace &w_, const Callbacks &cb_)
        : a(a_), w(w_), cb(cb_), x(x_), heaps(static_cast<HeapNode *>(w_.heap_nodes), w_.level_top) {}

    double evaluate() { return sign * cb.evaluate(cb.ctx); }

    // A point takes part in the per-level minima only with a value below
    // kNoValue (never when NaN); levels past W are never searched again in
    // this call, since reaching them ends it.
    void enter(long long p) {
        const long long L = a.level[p - 1];
        const double v = a.fval[p - 1];
        if (L <= W && v < kNoValue) heaps.push(L, int32_t(p), v);
    }

    // Centre of point p into x(1..n): the root centre plus the offsets along
    // the path, added from the root's child down to p. The walk up stops at
    // the nearest ancestor whose centre is cached; that centre is exactly
    // the partial sum the full walk would have reached there, so the result
    // is the same to the last bit. Centres built on the way down are cached.
    void centre_of(long long p) {
        long long depth = 0, j = p;
        while (j > 1 && w.cache_tag[j & w.cache_mask] != j) {
            w.walk[depth++] = int32_t(j);
            j = a.parent[j - 1];
        }
        const double *from = j > 1 ? w.cache + (j & w.cache_mask) * n : a.root_center;
        for (long long d = 0; d < n; ++d) x[d] = from[d];
        while (depth > 0) {
            j = w.walk[--depth];
            x[a.cut_dim[j - 1] - 1] += a.offset[j - 1];
            double *slot = w.cache + (j & w.cache_mask) * n;
            for (long long d = 0; d < n; ++d) slot[d] = x[d];
            w.cache_tag[j & w.cache_mask] = int32_t(j);
        }
    }

    // Long sides of box p into w.long_dims; returns their count.
    long long long_sides(long long p) const {
        const long long L = a.level[p - 1];
        const long long r = (L - 1) % n;
        const long long c = n - r;
        if (r != 0) {
            // A box made by a division and not divided since keeps as long
            // sides exactly the dimensions of the sibling pairs after its own.
            for (long long k = 1; k <= c; ++k) w.long_dims[k - 1] = a.cut_dim[p + 2 * k - 1];
        } else {
            for (long long k = 1; k <= c; ++k) w.long_dims[k - 1] = int32_t(k);
        }
        return c;
    }

    // Children box p would add.
    long long children(long long p) const { return 2 * (n - (a.level[p - 1] - 1) % n); }

    // Trisects every long side of box p, best side first. Returns false,
    // changing nothing, when the children would not fit in X.
    bool divide(long long p) {
        if (nf + children(p) > X) return false;
        const long long c = long_sides(p);
        const double q = w.third_pow[(a.level[p - 1] - 1) / n];

        centre_of(p);
        for (long long k = 0; k < c; ++k) {
            const long long d = w.long_dims[k] - 1;
            const double v = x[d];
            const double step = q * a.box_width[d];
            x[d] = v + step;
            w.f_plus[k] = evaluate();
            x[d] = v - step;
            w.f_minus[k] = evaluate();
            x[d] = v;
        }
        store(p, c);
        return true;
    }

    // Trial points of box p (two per long side, + then -) appended to pts.
    void trial_points(long long p, std::vector<double> &pts) {
        const long long c = long_sides(p);
        const double q = w.third_pow[(a.level[p - 1] - 1) / n];
        centre_of(p);
        for (long long k = 0; k < c; ++k) {
            const long long d = w.long_dims[k] - 1;
            const double v = x[d];
            const double step = q * a.box_width[d];
            x[d] = v + step;
            pts.insert(pts.end(), x, x + n);
            x[d] = v - step;
            pts.insert(pts.end(), x, x + n);
            x[d] = v;
        }
    }

    // Stores the children of box p, whose c long sides are in w.long_dims
    // and whose side values are in w.f_plus and w.f_minus (search sign).
    void store(long long p, long long c) {
        const long long L = a.level[p - 1];
        const double q = w.third_pow[(L - 1) / n];
        for (long long k = 0; k < c; ++k) {
            const double fp = w.f_plus[k], fm = w.f_minus[k];
            w.side_best[k] = fp <= fm ? fp : fm; // NaN on either side gives f_minus
            w.perm[k] = int32_t(k + 1);
        }
        quicksortind(w.side_best, w.perm, 1, long(c));

        if (fbest > w.side_best[0]) {
            fbest = w.side_best[0];
            best = w.side_best[0] == w.f_plus[w.perm[0] - 1] ? nf + 1 : nf + 2;
        }

        // The side with the best value is cut first, so its pair keeps the
        // largest boxes (lowest level).
        for (long long j = 1; j <= c; ++j) {
            const int32_t k = w.perm[j - 1];
            const int32_t d = w.long_dims[k - 1];
            const double step = q * a.box_width[d - 1];
            const long long plus = nf + 2 * j - 1, minus = nf + 2 * j;
            const int16_t child_level = int16_t(L + j);
            a.parent[plus - 1] = int32_t(p);
            a.offset[plus - 1] = step;
            a.cut_dim[plus - 1] = int16_t(d);
            a.fval[plus - 1] = w.f_plus[k - 1];
            a.level[plus - 1] = child_level;
            a.parent[minus - 1] = int32_t(p);
            a.offset[minus - 1] = -step;
            a.cut_dim[minus - 1] = int16_t(d);
            a.fval[minus - 1] = w.f_minus[k - 1];
            a.level[minus - 1] = child_level;
        }
        const long long first = nf + 1;
        nf += 2 * c;
        a.level[p - 1] = int16_t(L + c);
        if (L + c > hl) hl = L + c;
        enter(p);
        for (long long child = first; child <= nf; ++child) enter(child);
    }
};

} // namespace

void run(double *x, const SearchArrays &a, const Workspace &w, const Callbacks &cb, Extensions *ext) {
    Search s(x, a, w, cb);
    double *ia = a.intarray;
    const double epsilon = a.params[kEpsilon];
    const double tolerance = a.params[kTargetTolerance];
    s.sign = a.params[kSign];

    s.nf = control_value(ia[kNumPoints]);
    long long iterations = control_value(ia[kIterations]);
    s.hl = control_value(ia[kHighestLevel]);
    s.best = control_value(ia[kBestPoint]);
    const long long limit = control_value(ia[kIterationLimit]);
    const bool print = control_value(ia[kPrintProgress]) == 1;
    s.n = control_value(ia[kDimensions]);
    s.X = control_value(ia[kPointCapacity]);
    s.W = control_value(ia[kLevelCapacity]);
    const long long stop_points = control_value(ia[kSizeStopPoints]);
    const long long stop_level = control_value(ia[kSizeStopLevel]);
    const bool first_tie_only = control_value(ia[kFirstTieOnly]) == 1;
    const bool skip_hull = control_value(ia[kSkipHull]) == 1;
    const bool group = ext && ext->group_equal_sizes;
    const bool whole = ext && ext->whole_iterations;
    const bool batch = ext && ext->evaluate_batch;
    const long long budget_points = ext ? ext->stop_points : 0;
    std::vector<double> points, values;

    // Maximisation works on the negated values; the caller hands them over
    // in its own sign and receives them in the search sign.
    if (s.sign == -1.0)
        for (long long p = 0; p < s.nf; ++p) a.fval[p] = -a.fval[p];

    s.fbest = a.fval[s.best - 1];
    const double target = a.params[kTarget] * s.sign;

    for (long long p = 1; p <= s.nf; ++p) s.enter(p);

    int status = kRunning;
    while (iterations < limit && status == kRunning) {
        ++iterations;

        for (long long k = 1; k <= s.hl; ++k)
            a.level_min[k - 1] = s.heaps.top(k) != 0 ? s.heaps.top_value(k) : kNoValue;

        const double product = epsilon * std::fabs(s.fbest);
        const double eps_abs = product >= 1e-8 ? product : 1e-8;

        // Candidate levels, from the best point's level down to the largest
        // boxes: the level of least slope heads the list, followed by every
        // larger-box level after it. Grouping equal sizes, a group stands
        // for its levels through the one whose top point comes first by
        // (value, index), and the scan starts at the smallest level of the
        // best point's group.
        long count = 0;
        double least = kNoValue;
        long long start = a.level[s.best - 1];
        if (group)
            while (start < s.hl && a.level_size[start] == a.level_size[start - 1]) ++start;
        for (long long k = start; k >= 1; --k) {
            long long rep = k;
            if (group) {
                for (; k > 1 && a.level_size[k - 2] == a.level_size[k - 1]; --k) {
                    const long long j = k - 1;
                    const double mj = a.level_min[j - 1], mr = a.level_min[rep - 1];
                    if (mj < mr || (mj == mr && mj < kNoValue && s.heaps.top(j) < s.heaps.top(rep))) rep = j;
                }
            }
            const double m = a.level_min[rep - 1];
            if (m >= kNoValue) continue;
            const double slope = ((m - s.fbest) + eps_abs) / a.level_size[rep - 1];
            if (least > slope) {
                least = slope;
                w.hull_list[0] = int32_t(rep);
                count = 1;
            } else {
                w.hull_list[count++] = int32_t(rep);
            }
        }
        if (!skip_hull) count = lconvhull(a.level_size, a.level_min, w.hull_list, count);

        // Smallest boxes first; within a level, the points of its minimal
        // value in index order.
        long long selected = 0;
        for (long i = 0; i < count; ++i) {
            const long long k = w.hull_list[i];
            const double m = s.heaps.top_value(k);
            w.selected[selected++] = s.heaps.pop(k);
            if (!first_tie_only && !group)
                while (s.heaps.top(k) != 0 && s.heaps.top_value(k) == m) w.selected[selected++] = s.heaps.pop(k);
        }

        if (whole && selected > 0) {
            long long needed = 0;
            for (long long i = 0; i < selected; ++i) needed += s.children(w.selected[i]);
            if (s.nf + needed > s.X) {
                ext->needed = needed;
                --iterations;
                status = kCapacityFull;
                break;
            }
        }

        if (batch) {
            // The divisions that fit, their points, then their values.
            long long fit = 0, room = s.nf;
            while (fit < selected && room + s.children(w.selected[fit]) <= s.X) room += s.children(w.selected[fit++]);
            points.clear();
            for (long long i = 0; i < fit; ++i) s.trial_points(w.selected[i], points);
            const long long total = room - s.nf;
            values.assign(size_t(total), 0.0);
            if (total > 0) ext->evaluate_batch(ext->ctx, points.data(), total, values.data());
            long long at = 0;
            for (long long i = 0; i < fit; ++i) {
                const long long p = w.selected[i];
                const long long c = s.long_sides(p);
                for (long long k = 0; k < c; ++k) {
                    w.f_plus[k] = s.sign * values[size_t(at++)];
                    w.f_minus[k] = s.sign * values[size_t(at++)];
                }
                s.store(p, c);
            }
            if (fit < selected) status = kCapacityFull;
        } else {
            for (long long i = 0; i < selected; ++i)
                if (!s.divide(w.selected[i])) {
                    status = kCapacityFull;
                    break;
                }
        }
        if (budget_points > 0 && s.nf >= budget_points) status = kCapacityFull;

        if (s.hl > s.W) {
            s.hl = s.W;
            status = kLevelsExhausted;
        }
        if (target >= s.fbest) status = kTargetReached;
        else if (tolerance > (s.fbest - target) / std::fabs(target)) status = kTargetGapSmall;
        if (a.level[s.best - 1] >= stop_level && s.nf >= stop_points) status = kBoxSmall;

        if (print) cb.progress(cb.ctx, iterations, s.sign * s.fbest, s.nf);
        if (ext && ext->iteration_end) ext->iteration_end(ext->ctx, iterations, s.best, s.nf);
    }
    if (iterations >= limit) status = kIterationLimitReached;

    ia[kNumPoints] = double(s.nf);
    ia[kIterations] = double(iterations);
    ia[kHighestLevel] = double(s.hl);
    ia[kBestPoint] = double(s.best);
    ia[kStatus] = double(status);
}

} // namespace direct
