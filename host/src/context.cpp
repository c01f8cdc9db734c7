// Per-call bookkeeping: scratch blocks, temporary arrays, errors, warnings
// and console output. Everything a plug-in allocates during a call is linked
// into that call's context so the host can release it when the call ends,
// whether it returns or is abandoned by an error.
#include "context.hpp"
#include "size_arith.hpp"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// Written into each header at allocation and zeroed on free; header_of accepts a pointer only when
// this value sits in front of it.
constexpr uint64_t kBlockMagic = 0x6d78426c6f636b21ULL; // "mxBlock!"
static_assert(sizeof(BlockHeader) % 16 == 0, "payload must stay 16-byte aligned");

// One stack per thread, nested when a plug-in's feval reaches further calls; a null entry means
// new arrays and blocks belong to no call.
thread_local std::vector<CallContext *> t_stack;
// Counts every live block in the process, owned by a call or not.
std::atomic<size_t> g_live_blocks{0};

// New blocks go at the head of the current context's list; with no context the block stays
// unlinked and lasts until mxFree.
void link_block(BlockHeader *h) {
    CallContext *ctx = t_stack.empty() ? nullptr : t_stack.back();
    h->ctx = ctx;
    h->prev = nullptr;
    h->next = nullptr;
    if (!ctx) return;
    h->next = ctx->blocks;
    if (ctx->blocks) ctx->blocks->prev = h;
    ctx->blocks = h;
}

void unlink_block(BlockHeader *h) {
    if (!h->ctx) return;
    if (h->prev) h->prev->next = h->next;
    else h->ctx->blocks = h->next;
    if (h->next) h->next->prev = h->prev;
    h->ctx = nullptr;
    h->prev = h->next = nullptr;
}

// Reads the bytes just before p, so p must be a payload pointer returned by mxCalloc.
BlockHeader *header_of(void *p) {
    BlockHeader *h = reinterpret_cast<BlockHeader *>(static_cast<char *>(p) - sizeof(BlockHeader));
    return h->magic == kBlockMagic ? h : nullptr;
}

// The first pass on a copy measures the length, since a va_list can be walked only once; the
// buffer gets room for the terminator, then is trimmed.
std::string vformat(const char *fmt, va_list ap) {
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap2);
    va_end(ap2);
    if (n < 0) return std::string();
    std::string s(size_t(n) + 1, '\0');
    std::vsnprintf(&s[0], s.size(), fmt, ap);
    s.resize(size_t(n));
    return s;
}

} // namespace

namespace mexhost {
namespace detail {

[[noreturn]] void raise(const std::string &msg) { throw Error(msg); }

CallContext *current_context() { return t_stack.empty() ? nullptr : t_stack.back(); }
// Pushes and pops must pair on the same thread; ScopedCall and the duplication in call() bracket
// theirs.
void push_context(CallContext *ctx) { t_stack.push_back(ctx); }
void pop_context() { t_stack.pop_back(); }

void link_array(mxArray *a) {
    CallContext *ctx = current_context();
    a->ctx = ctx;
    a->prev = nullptr;
    a->next = nullptr;
    if (!ctx) return;
    a->next = ctx->arrays;
    if (ctx->arrays) ctx->arrays->prev = a;
    ctx->arrays = a;
}

void release_from_call(mxArray *a) {
    CallContext *ctx = a->ctx;
    if (!ctx) return;
    if (a->prev) a->prev->next = a->next;
    else ctx->arrays = a->next;
    if (a->next) a->next->prev = a->prev;
    a->ctx = nullptr;
    a->prev = a->next = nullptr;
}

// Arrays already owned by a call keep their owner.
void adopt_into_call(mxArray *a) {
    if (a->ctx) return;
    link_array(a);
}

void destroy_all(CallContext *ctx) {
    while (ctx->arrays) mxDestroyArray(ctx->arrays); // unlinks itself
}

void free_blocks(CallContext *ctx) {
    while (ctx->blocks) {
        BlockHeader *h = ctx->blocks;
        unlink_block(h);
        h->magic = 0;
        std::free(h);
        --g_live_blocks;
    }
}

} // namespace detail

size_t live_block_count() { return g_live_blocks.load(); }

namespace {
// Thread counts asked of the plug-ins' pools: one for the process and one
// for the calling thread, which wins when set (0: none).
std::atomic<int> g_requested_threads{0};
thread_local int t_requested_threads = 0;
} // namespace

// Zero or negative stores 0, meaning no request.
void set_num_threads(int n) { g_requested_threads.store(n > 0 ? n : 0); }
int num_threads_setting() { return g_requested_threads.load(); }
void set_thread_num_threads(int n) { t_requested_threads = n > 0 ? n : 0; }
int thread_num_threads_setting() { return t_requested_threads; }

} // namespace mexhost

// Read by the plug-ins' thread pools (parallel/pool.hpp) through a weak
// reference, on the thread that calls the plug-in.
extern "C" __attribute__((visibility("default"))) int mextoolbox_requested_threads(void) {
    // The thread's own setting wins when positive; otherwise the process-wide one is used.
    const int t = mexhost::t_requested_threads;
    return t > 0 ? t : mexhost::g_requested_threads.load(std::memory_order_relaxed);
}

using mexhost::detail::raise;

extern "C" {

void *mxCalloc(size_t n, size_t size) {
    size_t bytes = 0;
    // Example: n = 2^33 and size = 2^32 overflow 64 bits and raise instead of wrapping to a small
    // size. A zero-byte request still gets a linked, counted header.
    if (!sizes::checked_mul(n, size, &bytes) || bytes > mexhost::allocation_limit())
        raise("Requested array exceeds the maximum possible size.");
    // calloc zeroes the header and payload, and the payload starts right after the header.
    void *raw = std::calloc(1, sizeof(BlockHeader) + bytes);
    if (!raw) raise("Out of memory. The requested array is too large.");
    BlockHeader *h = static_cast<BlockHeader *>(raw);
    h->magic = kBlockMagic;
    h->size = bytes;
    link_block(h);
    ++g_live_blocks;
    return static_cast<char *>(raw) + sizeof(BlockHeader);
}

void *mxMalloc(size_t n) { return mxCalloc(n, 1); }

// Always a fresh block in the current context, with min(old, new) bytes copied: 16 bytes shrunk to
// 8 copies 8. The old block is then freed.
void *mxRealloc(void *p, size_t n) {
    if (!p) return mxMalloc(n);
    BlockHeader *h = header_of(p);
    if (!h) raise("mxRealloc: not a block from mxCalloc or mxMalloc.");
    void *q = mxMalloc(n);
    std::memcpy(q, p, h->size < n ? h->size : n);
    mxFree(p);
    return q;
}

void mxFree(void *p) {
    if (!p) return;
    BlockHeader *h = header_of(p);
    if (!h) return; // not ours: ignore rather than corrupt the heap
    unlink_block(h);
    h->magic = 0;
    std::free(h);
    --g_live_blocks;
}

// Errors are thrown as mexhost::Error and unwind through the plug-in up to call(), which reports
// them.
void mexErrMsgTxt(const char *msg) { throw mexhost::Error(msg ? msg : ""); }
void mxErrMsgTxt(const char *msg) { throw mexhost::Error(msg ? msg : ""); }

// The identifier is ignored; only the formatted text is kept.
void mexErrMsgIdAndTxt(const char *, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    throw mexhost::Error(s);
}

// Inside a call, warnings are collected for the result; outside one they go to stderr.
void mexWarnMsgTxt(const char *msg) {
    CallContext *ctx = mexhost::detail::current_context();
    if (ctx) ctx->warnings.emplace_back(msg ? msg : "");
    else std::cerr << "Warning: " << (msg ? msg : "") << "\n";
}

int mexPrintf(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    CallContext *ctx = mexhost::detail::current_context();
    if (ctx) ctx->printed += s;
    else std::fwrite(s.data(), 1, s.size(), stdout);
    // Returns the formatted length, whether captured or written to stdout.
    return int(s.size());
}

} // extern "C"
