// Work split over threads for the element-wise and row-batched plug-ins:
//
//   parallel::for_slices(n, cost_ns, [&](size_t begin, size_t end) { ... });
//
// runs the body on contiguous slices [begin, end) covering [0, n) once
// each, on the caller's thread and on the workers of a small thread pool.
// The body must be reentrant and write only to its own slice: then the
// results do not depend on the number of threads or on the slicing. It
// must make no MEX API call (allocate outputs before, raise errors after).
//
// Small calls stay on the caller's thread: below kMinParallelNs (50 us) of
// estimated work (n * cost_ns) the body runs once on [0, n), with no
// lock, no environment look-up and no thread started. Above it, each
// thread gets at least half that much work.
//
// One pool per plug-in library. Each plug-in is a shared library of its
// own with hidden symbols, loaded by our host, GNU Octave or MATLAB; a
// process-wide rendezvous between them would rest on the host's symbol
// scope, which differs between the three. So every plug-in that splits
// work owns a pool, started on its first large call, whose threads sleep
// on a condition variable between calls (no CPU time when idle). Several
// host threads calling the same plug-in share its pool: the one that finds
// the pool busy runs its call on its own thread rather than start more.
// The pool is stopped and its threads joined when the library is unloaded
// (static destruction runs at dlclose) or the process ends; a child forked
// while the pool exists forgets it (its threads were not copied) and
// starts a new one on need.
//
// The number of threads (caller included), looked up on every large call:
//  1. the count the host asks for, when the host library provides
//     mextoolbox_requested_threads (our host: the Python package's
//     set_num_threads and the Dask layer's one thread per task);
//  2. MEXTOOLBOX_NUM_THREADS, else OMP_NUM_THREADS (its first entry);
//  3. the CPUs this process may use: its affinity mask, bounded by a
//     cgroup CPU quota.
#ifndef PARALLEL_POOL_HPP
#define PARALLEL_POOL_HPP

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#if defined(__unix__)
#include <pthread.h>
#endif

// Provided by our host library only; under another host the weak reference
// stays null. Returns the thread count asked for on the calling thread, or
// 0 for none.
extern "C" int mextoolbox_requested_threads(void) __attribute__((weak));

namespace parallel {
// Internal linkage throughout: every plug-in (every translation unit that
// includes this) has a pool of its own, and no symbol of it is shared
// between libraries.
namespace {

constexpr double kMinParallelNs = 50000.0; // serial below this much work
constexpr int kMaxThreads = 256;

// The work threshold in nanoseconds: kMinParallelNs, or
// MEXTOOLBOX_PARALLEL_MIN_NS as read on the library's first call (tests set
// it to 0 to split even the smallest calls). Each thread gets at least half
// of it.
inline double min_parallel_ns() {
    static const double ns = [] {
        const char *s = std::getenv("MEXTOOLBOX_PARALLEL_MIN_NS");
        if (!s || !*s) return kMinParallelNs;
        char *end = nullptr;
        const double v = std::strtod(s, &end);
        return end != s && v >= 0.0 ? v : kMinParallelNs;
    }();
    return ns;
}

// A positive count from an environment variable ("4", or a list "4,2" whose
// first entry counts), else 0.
inline int count_from_env(const char *name) {
    const char *s = std::getenv(name);
    if (!s || !*s) return 0;
    char *end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s || v < 1) return 0;
    return static_cast<int>(std::min<long>(v, kMaxThreads));
}

// Number of CPUs in a list such as "0-3,8,10-11" (/proc/self/status's
// Cpus_allowed_list), or 0 if unreadable.
inline int count_cpu_list(const std::string &list) {
    int total = 0;
    size_t i = 0;
    while (i < list.size()) {
        size_t next = list.find(',', i);
        if (next == std::string::npos) next = list.size();
        const std::string item = list.substr(i, next - i);
        const size_t dash = item.find('-');
        const int lo = std::atoi(item.c_str());
        const int hi = dash == std::string::npos ? lo : std::atoi(item.c_str() + dash + 1);
        if (hi >= lo && lo >= 0) total += hi - lo + 1;
        i = next + 1;
    }
    return total;
}

// CPUs this process may run on: the affinity mask, then a cgroup quota
// (cgroup v2 cpu.max "quota period", v1 cfs_quota_us / cfs_period_us),
// rounded up. At least 1.
inline int usable_cpus() {
    int n = 0;
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.compare(0, 18, "Cpus_allowed_list:") == 0) {
                std::string list = line.substr(18);
                list.erase(std::remove_if(list.begin(), list.end(), [](char c) { return c == ' ' || c == '\t'; }),
                           list.end());
                n = count_cpu_list(list);
                break;
            }
    }
    if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
    if (n <= 0) n = 1;
    double quota = -1.0, period = -1.0;
    {
        std::ifstream v2("/sys/fs/cgroup/cpu.max");
        std::string q;
        if (v2 >> q >> period && q != "max") quota = std::atof(q.c_str());
    }
    if (quota <= 0.0) {
        std::ifstream q1("/sys/fs/cgroup/cpu/cpu.cfs_quota_us"), p1("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
        double q = -1.0, p = -1.0;
        if (q1 >> q && p1 >> p && q > 0.0 && p > 0.0) {
            quota = q;
            period = p;
        }
    }
    if (quota > 0.0 && period > 0.0) {
        const double c = quota / period;
        const int limit = std::max(1, static_cast<int>(c) + (c > static_cast<int>(c) ? 1 : 0));
        n = std::min(n, limit);
    }
    return std::min(n, kMaxThreads);
}

// The CPUs, read once per library (a file read costs more than a small call).
inline int cached_cpus() {
    static const int cpus = usable_cpus();
    return cpus;
}

// The thread count for the next large call, by the rules above.
inline int thread_count() {
    if (&mextoolbox_requested_threads != nullptr) {
        const int n = mextoolbox_requested_threads();
        if (n > 0) return std::min(n, kMaxThreads);
    }
    if (const int n = count_from_env("MEXTOOLBOX_NUM_THREADS")) return n;
    if (const int n = count_from_env("OMP_NUM_THREADS")) return n;
    return cached_cpus();
}

// One call's work: slices 0 .. slices-1, handed out in turn.
struct Job {
    void (*run)(void *ctx, size_t slice);
    void *ctx;
    size_t slices;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;

    void work() {
        for (;;) {
            const size_t s = next.fetch_add(1, std::memory_order_relaxed);
            if (s >= slices) return;
            try {
                run(ctx, s);
            } catch (...) {
                // The first failure is kept for the caller; the remaining
                // slices are skipped.
                if (!failed.exchange(true)) error = std::current_exception();
                next.store(slices, std::memory_order_relaxed);
            }
        }
    }
};

class Pool {
  public:
    Pool() = default;
    Pool(const Pool &) = delete;
    Pool &operator=(const Pool &) = delete;
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread &t : threads_) t.join();
    }

    // Runs the job on the caller and up to threads - 1 workers; returns
    // false, having run nothing, when another call holds the pool.
    bool try_run(size_t threads, Job &job) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) return false;
        {
            std::lock_guard<std::mutex> lock(m_);
            try {
                while (threads_.size() + 1 < threads) {
                    const size_t index = threads_.size();
                    threads_.emplace_back([this, index] { worker(index); });
                }
            } catch (...) {
                // No thread to be had: go on with those there are.
            }
            job_ = &job;
            helpers_ = threads - 1;
            ++generation_;
        }
        wake_.notify_all();
        job.work();
        std::unique_lock<std::mutex> lock(m_);
        job_ = nullptr;
        left_.wait(lock, [this] { return inside_ == 0; });
        return true;
    }

  private:
    void worker(size_t index) {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (!job_ || index >= helpers_) continue;
            Job *job = job_;
            ++inside_;
            lock.unlock();
            job->work();
            lock.lock();
            if (--inside_ == 0) left_.notify_all();
        }
    }

    std::mutex busy_; // held by the call running on the pool
    std::mutex m_;    // guards everything below
    std::condition_variable wake_, left_;
    std::vector<std::thread> threads_;
    Job *job_ = nullptr;
    size_t helpers_ = 0; // workers 0 .. helpers_-1 join the job
    size_t inside_ = 0;  // workers working on job_
    unsigned long generation_ = 0;
    bool stop_ = false;
};

// The library's pool, created on first need.
struct PoolHolder {
    std::atomic<Pool *> pool{nullptr};
    ~PoolHolder() { delete pool.exchange(nullptr); }
};

inline PoolHolder &holder();

// In a forked child the pool's threads do not exist: drop the pool without
// touching it (its memory is left as it is) so the next call makes a new one.
inline void forget_pool_in_child() { holder().pool.store(nullptr); }

inline PoolHolder &holder() {
    static PoolHolder h;
#if defined(__unix__)
    static const bool registered = (pthread_atfork(nullptr, nullptr, &forget_pool_in_child), true);
    (void)registered;
#endif
    return h;
}

inline Pool &pool() {
    PoolHolder &h = holder();
    Pool *p = h.pool.load(std::memory_order_acquire);
    if (p) return *p;
    Pool *fresh = new Pool;
    if (h.pool.compare_exchange_strong(p, fresh, std::memory_order_acq_rel)) return *fresh;
    delete fresh; // another thread was first
    return *p;
}

// The contiguous slices of [0, n): `slices` of them, boundaries on
// multiples of `grain` (except n).
inline size_t slice_begin(size_t s, size_t slices, size_t n, size_t grain) {
    const size_t units = (n + grain - 1) / grain;
    const size_t b = static_cast<size_t>((static_cast<unsigned long long>(units) * s) / slices) * grain;
    return std::min(b, n);
}

// How many threads a call of n items at cost_ns each would use: 1 below
// the work threshold, else at most one per half threshold of work, per
// `grain` items and the thread count.
inline size_t threads_for(size_t n, double cost_ns, size_t grain) {
    const double work = static_cast<double>(n) * cost_ns, least = min_parallel_ns();
    if (!(work >= least) || n < 2 * grain) return 1;
    size_t t = static_cast<size_t>(thread_count());
    if (least > 0.0) t = std::min(t, static_cast<size_t>(work / (0.5 * least)));
    t = std::min(t, n / grain);
    return std::max<size_t>(t, 1);
}

template <class F> struct SliceBody {
    F *f;
    size_t n, slices, grain;
    static void run(void *ctx, size_t s) {
        SliceBody *b = static_cast<SliceBody *>(ctx);
        const size_t lo = slice_begin(s, b->slices, b->n, b->grain);
        const size_t hi = slice_begin(s + 1, b->slices, b->n, b->grain);
        if (hi > lo) (*b->f)(lo, hi);
    }
};

// Runs f on slices with the given number of threads (1: on [0, n) here).
template <class F> void run_slices(size_t n, size_t threads, size_t grain, F &f) {
    if (threads <= 1 || n == 0) {
        f(size_t(0), n);
        return;
    }
    grain = std::max<size_t>(grain, 1);
    // A few slices per thread, so a thread slowed by other load on the
    // machine holds up little of the call.
    const size_t units = (n + grain - 1) / grain;
    const size_t slices = std::min(units, threads * 4);
    SliceBody<F> body{&f, n, slices, grain};
    Job job;
    job.run = &SliceBody<F>::run;
    job.ctx = &body;
    job.slices = slices;
    if (!pool().try_run(threads, job)) {
        f(size_t(0), n);
        return;
    }
    if (job.error) std::rethrow_exception(job.error);
}

// Splits [0, n) over the pool when n items of cost_ns nanoseconds each make
// enough work (see above); otherwise calls f(0, n) on this thread. Slice
// boundaries fall on multiples of grain. An exception thrown by f is
// rethrown here after every thread has left the call.
template <class F> void for_slices(size_t n, double cost_ns, F &&f, size_t grain = 1) {
    run_slices(n, threads_for(n, cost_ns, grain), grain, f);
}

// Whether for_slices(n, cost_ns, f, grain) would split the call now: for a
// caller that must first check that its data allows splitting.
inline bool would_split(size_t n, double cost_ns, size_t grain = 1) { return threads_for(n, cost_ns, grain) > 1; }

// The same with an exact thread count (tests and benchmarks).
template <class F> void for_slices_with(size_t n, size_t threads, F &&f, size_t grain = 1) {
    run_slices(n, threads, grain, f);
}

// The thread count a large call would use now.
inline int num_threads() { return thread_count(); }

} // namespace
} // namespace parallel

#endif
