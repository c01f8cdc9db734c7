// The thread pool of the plug-ins (parallel/pool.hpp) on its own: every
// index covered once by contiguous slices for any thread count, exceptions
// carried to the caller, concurrent callers, a fork after use, and the
// rules for the thread count.
#include "mexhost.hpp"
#include "pool.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char *name, const char *value) : name_(name) {
        const char *old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char *name_;
    bool had_ = false;
    std::string old_;
};

// Runs for_slices_with and checks the slices: contiguous, within [0, n),
// boundaries on multiples of grain, every index exactly once.
void check_cover(size_t n, size_t threads, size_t grain) {
    std::vector<std::atomic<int>> hits(n);
    for (auto &h : hits) h = 0;
    std::atomic<bool> bad{false};
    parallel::for_slices_with(
        n, threads,
        [&](size_t begin, size_t end) {
            if (begin > end || end > n || (begin % grain != 0 && begin != n)) bad = true;
            if (end % grain != 0 && end != n) bad = true;
            for (size_t i = begin; i < end; ++i) ++hits[i];
        },
        grain);
    EXPECT_FALSE(bad) << "n=" << n << " threads=" << threads << " grain=" << grain;
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(hits[i], 1) << "n=" << n << " threads=" << threads << " i=" << i;
}

TEST(Pool, SlicesCoverEveryIndexOnce) {
    for (size_t threads : {1, 2, 3, 7})
        for (size_t grain : {1, 8})
            for (size_t n : {0, 1, 2, 3, 6, 7, 8, 9, 15, 16, 17, 23, 24, 25, 55, 56, 57, 100, 1000, 4099})
                check_cover(n, threads, grain);
}

TEST(Pool, SmallWorkStaysOnTheCallersThread) {
    // 100 items of 1 ns: far below the threshold, one slice, this thread.
    const std::thread::id self = std::this_thread::get_id();
    size_t calls = 0;
    bool here = true;
    parallel::for_slices(100, 1.0, [&](size_t begin, size_t end) {
        ++calls;
        here = here && std::this_thread::get_id() == self && begin == 0 && end == 100;
    });
    EXPECT_EQ(calls, 1u);
    EXPECT_TRUE(here);
}

TEST(Pool, ExceptionReachesTheCaller) {
    for (size_t threads : {1, 3}) {
        EXPECT_THROW(parallel::for_slices_with(1000, threads,
                                               [&](size_t begin, size_t) {
                                                   if (begin == 0) throw std::runtime_error("slice failed");
                                               }),
                     std::runtime_error);
        // The pool is usable afterwards.
        check_cover(1000, threads, 1);
    }
}

TEST(Pool, ConcurrentCallersShareThePool) {
    // Several threads call at once; a caller that finds the pool busy runs
    // its call itself. Each sums its own range; every sum must be exact.
    constexpr int kCallers = 6, kRounds = 50;
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int round = 0; round < kRounds; ++round) {
                const size_t n = 500 + size_t(c) * 37 + size_t(round);
                std::vector<unsigned> out(n, 0);
                parallel::for_slices_with(n, 3, [&](size_t begin, size_t end) {
                    for (size_t i = begin; i < end; ++i) out[i] += unsigned(i) + 1;
                });
                for (size_t i = 0; i < n; ++i)
                    if (out[i] != unsigned(i) + 1) ++wrong;
            }
        });
    for (auto &t : callers) t.join();
    EXPECT_EQ(wrong, 0);
}

TEST(Pool, ForkedChildStartsAFreshPool) {
    check_cover(1000, 3, 1); // the pool exists and has workers
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // The child has none of the parent's workers: a split call must
        // still complete (it would hang on the parent's pool).
        std::vector<int> out(1000, 0);
        parallel::for_slices_with(1000, 3, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) out[i] = int(i);
        });
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] != int(i)) _exit(1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    check_cover(1000, 3, 1); // and the parent's pool still works
}

TEST(Pool, ThreadCountRules) {
    mexhost::set_num_threads(0);
    mexhost::set_thread_num_threads(0);
    {
        ScopedEnv a("MEXTOOLBOX_NUM_THREADS", nullptr), b("OMP_NUM_THREADS", nullptr);
        EXPECT_GE(parallel::num_threads(), 1);
        EXPECT_LE(parallel::num_threads(), std::max(1, int(std::thread::hardware_concurrency())));
    }
    {
        ScopedEnv a("MEXTOOLBOX_NUM_THREADS", nullptr), b("OMP_NUM_THREADS", "5,2");
        EXPECT_EQ(parallel::num_threads(), 5);
    }
    {
        ScopedEnv a("MEXTOOLBOX_NUM_THREADS", "3"), b("OMP_NUM_THREADS", "5");
        EXPECT_EQ(parallel::num_threads(), 3);
        // Unusable values are ignored.
        ScopedEnv c("MEXTOOLBOX_NUM_THREADS", "0");
        EXPECT_EQ(parallel::num_threads(), 5);
        ScopedEnv d("MEXTOOLBOX_NUM_THREADS", "many");
        EXPECT_EQ(parallel::num_threads(), 5);
    }
    {
        // The host's settings win over the environment, the calling
        // thread's over the process's.
        ScopedEnv a("MEXTOOLBOX_NUM_THREADS", "3");
        mexhost::set_num_threads(6);
        EXPECT_EQ(parallel::num_threads(), 6);
        mexhost::set_thread_num_threads(1);
        EXPECT_EQ(parallel::num_threads(), 1);
        int other = 0;
        std::thread([&] { other = parallel::num_threads(); }).join();
        EXPECT_EQ(other, 6);
        mexhost::set_thread_num_threads(0);
        mexhost::set_num_threads(0);
        EXPECT_EQ(parallel::num_threads(), 3);
    }
}

TEST(Pool, CpuListCount) {
    EXPECT_EQ(parallel::count_cpu_list("0"), 1);
    EXPECT_EQ(parallel::count_cpu_list("0-3"), 4);
    EXPECT_EQ(parallel::count_cpu_list("0-3,8,10-11"), 7);
    EXPECT_EQ(parallel::count_cpu_list(""), 0);
}

} // namespace
