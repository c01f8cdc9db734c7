// The embedded host: call lifecycle, memory release, warnings, callbacks,
// array kinds and the loader.
#include "test_util.hpp"

#include <gtest/gtest.h>

using mexhost::ArrayPtr;
using mexhost::make_double;
using mexhost::make_scalar;

namespace {

// The directory is set on every call because other tests switch it to MEX_PLUGIN_DIR. In these
// tests the first argument is a mode scalar that selects what hosttest does.
mexhost::CallResult hosttest(int nargout, std::vector<const mxArray *> in) {
    mexhost::set_plugin_dir(TEST_PLUGIN_DIR);
    return mexhost::call("hosttest", nargout, in);
}

// The default initializers take the counts at construction. Declaring it after the test's own
// inputs puts those inputs in the baseline, so only arrays left by the call show up as a
// difference.
struct LiveCounts {
    size_t arrays = mexhost::live_array_count();
    size_t blocks = mexhost::live_block_count();
};

} // namespace

// Mode 1 raises "boom". The failed call returns no outputs and leaves both counts at their
// baseline.
TEST(Host, ErrorAbandonsCallAndFreesEverything) {
    auto mode = make_scalar(1);
    LiveCounts before;
    auto r = hosttest(1, {mode.get()});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "boom");
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_EQ(mexhost::live_array_count(), before.arrays);
    EXPECT_EQ(mexhost::live_block_count(), before.blocks);
}

// Scratch blocks must be gone as soon as the call returns. The output arrays stay live until
// r.outputs is cleared, which is why the array count is checked only after the clear.
TEST(Host, ScratchBlocksReleasedAtCallEnd) {
    auto mode = make_scalar(9);
    LiveCounts before;
    auto r = hosttest(1, {mode.get()});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(mexhost::live_block_count(), before.blocks);
    r.outputs.clear();
    EXPECT_EQ(mexhost::live_array_count(), before.arrays);
}

TEST(Host, WarningReturnsAndIsRecorded) {
    auto mode = make_scalar(2);
    auto r = hosttest(1, {mode.get()});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], "careful");
    EXPECT_EQ(mxGetScalar(r.outputs[0].get()), 42.0);
}

// Mode 3 fills only the first output. Asking for 2 must fail with a message naming the plug-in and
// the count 2, and must not keep the one output that was filled.
TEST(Host, UnassignedRequestedOutputIsAnErrorNamingThePlugin) {
    auto mode = make_scalar(3);
    LiveCounts before;
    auto r = hosttest(2, {mode.get()});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("hosttest"), std::string::npos);
    EXPECT_NE(r.error.find("2"), std::string::npos);
    EXPECT_EQ(mexhost::live_array_count(), before.arrays);
    // Zero requested outputs: the first slot may still be filled.
    auto r0 = hosttest(0, {mode.get()});
    ASSERT_TRUE(r0.ok);
    ASSERT_EQ(r0.outputs.size(), 1u);
    EXPECT_EQ(mxGetScalar(r0.outputs[0].get()), 1.0);
}

// With 6, mode 6 prints "x=7 ok". The value 11 makes the call fail with the message from the
// dimension channel.
TEST(Host, PrintedTextAndDimensionChannel) {
    auto six = make_scalar(6), eleven = make_scalar(11);
    auto r = hosttest(1, {six.get()});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.printed, "x=7 ok\n");
    auto e = hosttest(1, {eleven.get()});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.error, "dimension message");
}

// In mode 4, the plug-in evaluates the function given as the second argument on the third
// argument. It accepts either a registered name as a string or a handle, so 21 passed to twice
// gives 42, and the lambda handle gives 21 + 1 = 22.
TEST(Host, CallbackThroughHandleAndRegisteredName) {
    mexhost::register_function("twice", [](int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
        if (nrhs != 1) mexErrMsgTxt("twice: one argument");
        plhs[0] = mxCreateDoubleScalar(2.0 * mxGetScalar(prhs[0]));
    });
    auto mode = make_scalar(4), arg = make_scalar(21);
    auto by_name = mexhost::make_string("twice");
    auto by_handle = mexhost::make_function_handle("twice");
    auto lambda = mexhost::make_function_handle([](int, mxArray *plhs[], int, const mxArray *prhs[]) {
        plhs[0] = mxCreateDoubleScalar(mxGetScalar(prhs[0]) + 1.0);
    });
    for (const mxArray *f : {by_name.get(), by_handle.get()}) {
        auto r = hosttest(1, {mode.get(), f, arg.get()});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(mxGetScalar(r.outputs[0].get()), 42.0);
    }
    auto r = hosttest(1, {mode.get(), lambda.get(), arg.get()});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(mxGetScalar(r.outputs[0].get()), 22.0);
}

TEST(Host, ErrorInsideCallbackAbandonsTheCall) {
    mexhost::register_function("fails", [](int, mxArray *[], int, const mxArray *[]) {
        // The array allocated inside the failing callback is tracked by the host, so the array
        // count still returns to its baseline.
        mxArray *leak = mxCreateDoubleMatrix(5, 5, mxREAL); // released with the call
        (void)leak;
        mexErrMsgTxt("objective failed");
    });
    auto mode = make_scalar(4);
    auto f = mexhost::make_function_handle("fails");
    LiveCounts before;
    auto r = hosttest(1, {mode.get(), f.get()});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "objective failed");
    EXPECT_EQ(mexhost::live_array_count(), before.arrays);

    auto missing = mexhost::make_function_handle("no_such_function");
    auto m = hosttest(1, {mode.get(), missing.get()});
    EXPECT_FALSE(m.ok);
    EXPECT_NE(m.error.find("no_such_function"), std::string::npos);

    // Mode 10 without a function argument must fail with a message that mentions feval.
    auto ten = make_scalar(10);
    auto d = hosttest(1, {ten.get()});
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.error.find("feval"), std::string::npos);
}

TEST(Host, SparseAndCellKeepDataAndStructure) {
    auto mode = make_scalar(5);
    // [0 2; 1 0; 0 3] with an explicit stored zero kept in column 0.
    auto sp = mexhost::make_sparse(3, 2, {0, 1, 0, 2}, {0, 2, 4}, {0.0, 1.0, 2.0, 3.0}, {0.5, 0, 0, -1});
    auto r = hosttest(1, {mode.get(), sp.get()});
    ASSERT_TRUE(r.ok) << r.error;
    const mxArray *o = r.outputs[0].get();
    ASSERT_TRUE(mxIsSparse(o));
    ASSERT_TRUE(mxIsComplex(o));
    EXPECT_EQ(mxGetM(o), 3u);
    EXPECT_EQ(mxGetN(o), 2u);
    EXPECT_EQ(std::vector<mwIndex>(mxGetJc(o), mxGetJc(o) + 3), (std::vector<mwIndex>{0, 2, 4}));
    EXPECT_EQ(std::vector<mwIndex>(mxGetIr(o), mxGetIr(o) + 4), (std::vector<mwIndex>{0, 1, 0, 2}));
    EXPECT_EQ(std::vector<double>(mxGetPr(o), mxGetPr(o) + 4), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(mxGetPi(o)[3], -1.0);

    std::vector<ArrayPtr> elems;
    elems.push_back(make_scalar(7));
    elems.push_back(mexhost::make_string("ab"));
    auto cell = mexhost::make_cell(1, 2, std::move(elems));
    auto rc = hosttest(1, {mode.get(), cell.get()});
    ASSERT_TRUE(rc.ok) << rc.error;
    const mxArray *c = rc.outputs[0].get();
    ASSERT_TRUE(mxIsCell(c));
    EXPECT_EQ(mxGetScalar(mxGetCell(c, 0)), 7.0);
    char buf[8];
    EXPECT_EQ(mxGetString(mxGetCell(c, 1), buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "ab");
    EXPECT_NE(mxGetCell(c, 0), mxGetCell(cell.get(), 0)); // deep copy
}

TEST(Host, NDimensionalShapes) {
    // N folds every trailing extent into the column count, so 2x3x4 gives N = 12 and numel 24,
    // while a zero extent makes numel 0.
    struct Case {
        std::vector<double> dims;
        std::vector<double> want; // M, N, numel, ndims
    } cases[] = {
        {{2, 3, 4}, {2, 12, 24, 3}},
        {{2, 3, 1}, {2, 3, 6, 2}}, // trailing singleton dropped
        {{5}, {5, 1, 5, 2}},
        {{2, 0, 3}, {2, 0, 0, 3}},
        {{1, 1, 1, 2}, {1, 2, 2, 4}},
    };
    auto mode = make_scalar(7);
    for (const auto &c : cases) {
        // Mode 7 builds an array from the given dimensions and returns a second output whose
        // dimension count is checked.
        auto dims = testutil::row(c.dims);
        auto r = hosttest(2, {mode.get(), dims.get()});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(testutil::values(r.outputs[0].get()), c.want);
        EXPECT_EQ(mxGetNumberOfDimensions(r.outputs[1].get()), size_t(c.want[3]));
    }
}

TEST(Host, InputHandedBackIsCopied) {
    auto mode = make_scalar(8), x = testutil::row({1, 2, 3});
    auto r = hosttest(1, {mode.get(), x.get()});
    ASSERT_TRUE(r.ok);
    // Mode 8 returns its input. The output must be a separate array with the same values.
    EXPECT_NE(r.outputs[0].get(), x.get());
    EXPECT_EQ(testutil::values(r.outputs[0].get()), (std::vector<double>{1, 2, 3}));
}

TEST(Host, LoaderReportsUnknownPlugins) {
    auto r = testutil::call("no_such_plugin", 1, {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no_such_plugin"), std::string::npos);
    // A name that leads out of the plug-in directory must be refused like an unknown one.
    auto bad = testutil::call("../evil", 1, {});
    EXPECT_FALSE(bad.ok);
    mexhost::set_plugin_dir(MEX_PLUGIN_DIR);
    auto names = mexhost::list_plugins();
    EXPECT_NE(std::find(names.begin(), names.end(), "gausscum"), names.end());
}

TEST(Host, OversizedAllocationsAreErrors) {
    // The first product overflows size_t, the second fits but asks for 8e12 bytes, and the third
    // overflows in the calloc size. All three must throw rather than return null.
    EXPECT_THROW(mxCreateDoubleMatrix(size_t(1) << 40, size_t(1) << 40, mxREAL), mexhost::Error);
    EXPECT_THROW(mxCreateDoubleMatrix(1000000, 1000000, mxREAL), mexhost::Error);
    EXPECT_THROW(mxCalloc(SIZE_MAX / 2, 4), mexhost::Error);
}

// A borrowed array points at the caller's buffer. Reads see that buffer directly, copies get their
// own data, and destroying the array frees neither the buffer nor any count.
TEST(Host, BorrowedArraysAreReadInPlaceAndNeverFreed) {
    LiveCounts before;
    std::vector<double> data{1.5, -2.0, 3.0, 4.0, 5.0, 6.0};
    {
        ArrayPtr lent = mexhost::make_borrowed_array({2, 3}, mxDOUBLE_CLASS, data.data());
        EXPECT_EQ(mxGetPr(lent.get()), data.data());
        EXPECT_EQ(mxGetM(lent.get()), 2u);
        EXPECT_EQ(mxGetN(lent.get()), 3u);
        auto mode = make_scalar(5); // deep copy of the input
        auto r = hosttest(1, {mode.get(), lent.get()});
        ASSERT_TRUE(r.ok);
        EXPECT_NE(mxGetPr(r.outputs[0].get()), data.data());
        EXPECT_EQ(testutil::values(r.outputs[0].get()), data);
        // Handed back as an output, a borrowed array is copied like any input.
        auto back = make_scalar(8);
        r = hosttest(1, {back.get(), lent.get()});
        ASSERT_TRUE(r.ok);
        EXPECT_NE(mxGetPr(r.outputs[0].get()), data.data());
    } // destroying the array leaves the data to its owner
    EXPECT_EQ(data[0], 1.5);
    EXPECT_EQ(mexhost::live_array_count(), before.arrays);
    // Borrowing is refused for an empty shape and for a cell class.
    EXPECT_THROW(mexhost::make_borrowed_array({0, 3}, mxDOUBLE_CLASS, data.data()), mexhost::Error);
    EXPECT_THROW(mexhost::make_borrowed_array({1, 1}, mxCELL_CLASS, data.data()), mexhost::Error);
}
