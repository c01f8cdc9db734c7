// The euoption and amoption gateways: argument checks in order, scalar
// expansion by element counts, put selectors, sparse inputs and the
// optional outputs of amoption.
#include "option_value.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using mexhost::ArrayPtr;

namespace {
// Every test runs the same cases through both plug-ins.
const char *const kPlugins[] = {"euoption", "amoption"};

// The scalar function a plug-in applies to one element.
double scalar(const std::string &name, bool put, const double p[6]) {
    // p is sigma, S, K, r, delta, T, the order of kBase.
    if (name == "euoption") return special::euoption(put, p[0], p[1], p[2], p[3], p[4], p[5]);
    // The early-exercise outputs are discarded here; only the price is compared.
    double ve, sstar;
    return special::amoption(put, p[0], p[1], p[2], p[3], p[4], p[5], &ve, &sstar);
}

// The shape as a vector, so it can be compared to an expected shape with ==.
std::vector<size_t> dims(const mxArray *a) {
    const mwSize *d = mxGetDimensions(a);
    return std::vector<size_t>(d, d + mxGetNumberOfDimensions(a));
}

// Elements are first, first + step, first + 2 step, ... in element order, so each element differs
// and a wrong index shows in the comparison.
ArrayPtr filled(const std::vector<size_t> &shape, double first, double step) {
    auto a = mexhost::make_array(shape, mxDOUBLE_CLASS);
    double *p = mxGetPr(a.get());
    for (size_t i = 0; i < mxGetNumberOfElements(a.get()); ++i) p[i] = first + step * double(i);
    return a;
}

// Default contract sigma, S, K, r, delta, T.
const double kBase[6] = {0.25, 100, 100, 0.1, 0.02, 0.5};
} // namespace

// From the cases, inputs match when their element counts are equal or one is a scalar; the output
// takes the shape of the first non-scalar input (1x3 over 3x1, 2x3 over 6x1 and 3x2), the seventh
// put input can give the shape, and an empty input beside scalars gives an empty output.
TEST(OptionPlugins, ScalarExpansionByElementCount) {
    struct Case {
        const char *what;
        std::vector<std::vector<size_t>> shapes; // per input; {1, 1} is a scalar
        std::vector<size_t> out;
    } cases[] = {
        {"all scalar", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, {1, 1}},
        {"S a column", {{1, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, {3, 1}},
        {"first non-scalar wins", {{1, 3}, {1, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 1}}, {1, 3}},
        {"counts only", {{1, 1}, {2, 3}, {6, 1}, {1, 1}, {1, 1}, {3, 2}}, {2, 3}},
        {"three dimensions", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1, 2}}, {2, 1, 2}},
        {"put decides the shape", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 4}}, {1, 4}},
        {"empty beside scalars", {{1, 1}, {0, 3}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, {0, 3}},
        {"all empty", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {0, 0}},
    };
    // For example, element i of S is 100 + 7i and of K is 100 - 3i, so expanded inputs differ
    // element by element.
    const double step[6] = {0.05, 7, -3, 0.01, 0.005, 0.25};
    for (const char *name : kPlugins)
        for (const auto &c : cases) {
            std::vector<ArrayPtr> in;
            for (size_t k = 0; k < c.shapes.size(); ++k)
                in.push_back(k < 6 ? filled(c.shapes[k], kBase[k], step[k]) : filled(c.shapes[k], 0, 1));
            std::vector<const mxArray *> args;
            for (auto &a : in) args.push_back(a.get());
            auto r = testutil::call(name, 1, args);
            ASSERT_TRUE(r.ok) << name << ", " << c.what << ": " << r.error;
            const mxArray *o = r.outputs[0].get();
            EXPECT_EQ(dims(o), c.out) << name << ", " << c.what;
            EXPECT_FALSE(mxIsSparse(o));
            // Element i takes element i of every non-scalar input, element 0
            // of every scalar one.
            for (size_t i = 0; i < mxGetNumberOfElements(o); ++i) {
                double p[6];
                for (int k = 0; k < 6; ++k) {
                    const mxArray *a = in[size_t(k)].get();
                    // A one-element input is reused for every i; an empty output makes this loop
                    // run zero times.
                    p[k] = mxGetPr(a)[mxGetNumberOfElements(a) > 1 ? i : 0];
                }
                bool put = false;
                if (in.size() == 7) {
                    const mxArray *a = in[6].get();
                    // Only a selector exactly equal to 1.0 gives a put.
                    put = mxGetPr(a)[mxGetNumberOfElements(a) > 1 ? i : 0] == 1.0;
                }
                // Exact equality: the plug-in must call the same scalar function with the same
                // arguments.
                EXPECT_EQ(mxGetPr(o)[i], scalar(name, put, p)) << name << ", " << c.what << ", element " << i;
            }
        }
}

TEST(OptionPlugins, PutOnlyWhereTheSelectorIsExactlyOneAndNaNSelectsNothing) {
    // Selectors 2, -1 and the double just above 1 are not 1, so they price calls; the last element
    // is exactly 1 again.
    auto put = testutil::row({1, 0, 2, -1, std::nan(""), 1.0000000000000002, 1});
    std::vector<ArrayPtr> in;
    for (double v : kBase) in.push_back(mexhost::make_scalar(v));
    std::vector<const mxArray *> args;
    for (auto &a : in) args.push_back(a.get());
    args.push_back(put.get());
    const bool want[7] = {true, false, false, false, false, false, true};
    for (const char *name : kPlugins) {
        auto r = testutil::call(name, 1, args);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        for (int i = 0; i < 7; ++i) {
            const double got = mxGetPr(r.outputs[0].get())[i];
            // A NaN selector is a NaN argument: no price.
            if (i == 4) EXPECT_TRUE(std::isnan(got)) << name;
            else EXPECT_EQ(got, scalar(name, want[i], kBase)) << name << " " << i;
        }
    }
}

TEST(OptionPlugins, LogicalPutSelectsAsOneAndZero) {
    // A logical array stores one byte per element, written through mxGetData.
    auto flags = mexhost::make_array({1, 3}, mxLOGICAL_CLASS);
    auto *b = static_cast<unsigned char *>(mxGetData(flags.get()));
    b[0] = 1, b[1] = 0, b[2] = 1;
    auto numbers = testutil::row({1, 0, 1});
    auto flag = mexhost::make_array({1, 1}, mxLOGICAL_CLASS);
    static_cast<unsigned char *>(mxGetData(flag.get()))[0] = 1;
    auto one = mexhost::make_scalar(1);
    auto strikes = testutil::row({90, 100, 110});
    std::vector<const mxArray *> args;
    std::vector<ArrayPtr> keep;
    for (int k = 0; k < 6; ++k) {
        // Slot 2 (K) takes the strike vector; keep owns the other five scalars, and its null entry
        // is never read.
        keep.push_back(k == 2 ? nullptr : mexhost::make_scalar(kBase[k]));
        args.push_back(k == 2 ? strikes.get() : keep.back().get());
    }
    auto strike = mexhost::make_scalar(100);
    // The same inputs with a scalar strike, so in the third case the three-element put alone gives
    // the results their shape.
    auto scalars = args;
    scalars[2] = strike.get();
    // Beside a strike vector, or alone of several elements, when it gives
    // the results their shape (a double array all the same).
    const struct {
        const std::vector<const mxArray *> &args;
        const mxArray *logical, *numeric;
    } puts[] = {{args, flags.get(), numbers.get()},
                {args, flag.get(), one.get()},
                {scalars, flags.get(), numbers.get()}};
    for (const char *name : kPlugins) {
        // amoption is asked for all three outputs so its optional outputs are compared too.
        const int nargout = std::string(name) == "amoption" ? 3 : 1;
        for (const auto &p : puts) {
            auto with_logical = p.args, with_double = p.args;
            with_logical.push_back(p.logical);
            with_double.push_back(p.numeric);
            auto rl = testutil::call(name, nargout, with_logical), rd = testutil::call(name, nargout, with_double);
            ASSERT_TRUE(rl.ok && rd.ok) << name << ": " << rl.error << rd.error;
            for (int j = 0; j < nargout; ++j) {
                const mxArray *l = rl.outputs[size_t(j)].get(), *d = rd.outputs[size_t(j)].get();
                // A logical selector still gives double outputs.
                EXPECT_TRUE(mxIsDouble(l)) << name << " output " << j;
                EXPECT_EQ(dims(l), dims(d)) << name << " output " << j;
                EXPECT_EQ(testutil::values(l), testutil::values(d)) << name << " output " << j;
            }
        }
    }
}

TEST(OptionPlugins, SparseInputsComputeFromTheFullEquivalent) {
    // sigma sparse 2x2 with one stored value: the output is full 2x2, and
    // the unstored zeros are sigma = 0.
    auto sigma = mexhost::make_sparse(2, 2, {1}, {0, 1, 1}, {0.3});
    // A sparse 1x1 S acts as the scalar 95.
    auto S = mexhost::make_sparse(1, 1, {0}, {0, 1}, {95.0});
    std::vector<ArrayPtr> rest;
    for (int k = 2; k < 6; ++k) rest.push_back(mexhost::make_scalar(kBase[k]));
    std::vector<const mxArray *> args = {sigma.get(), S.get()};
    for (auto &a : rest) args.push_back(a.get());
    for (const char *name : kPlugins) {
        auto r = testutil::call(name, 1, args);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        const mxArray *o = r.outputs[0].get();
        EXPECT_FALSE(mxIsSparse(o));
        EXPECT_EQ(dims(o), (std::vector<size_t>{2, 2}));
        const double sig[4] = {0, 0.3, 0, 0};
        for (int i = 0; i < 4; ++i) {
            const double p[6] = {sig[i], 95.0, kBase[2], kBase[3], kBase[4], kBase[5]};
            const double want = scalar(name, false, p);
            // Where the scalar function gives NaN, equality cannot hold, so only NaN-ness is
            // checked.
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(mxGetPr(o)[i])) << name << " " << i;
            } else {
                EXPECT_EQ(mxGetPr(o)[i], want) << name << " " << i;
            }
        }
    }
}

TEST(OptionPlugins, MessagesInOrder) {
    auto s = mexhost::make_scalar(1);
    auto two = testutil::row({1, 2});
    auto three = testutil::col({1, 2, 3});
    auto empty = mexhost::make_double(0, 0);
    auto i32 = mexhost::make_array({1, 1}, mxINT32_CLASS);
    auto cplx = mexhost::make_double(1, 1, {1}, {1});
    // Pads to six inputs with the scalar 1, so a case names only the inputs that matter.
    auto six = [&](std::vector<const mxArray *> v) {
        while (v.size() < 6) v.push_back(s.get());
        return v;
    };
    struct Case {
        int nargout_eu, nargout_am;
        std::vector<const mxArray *> in;
        const char *msg;
    } cases[] = {
        {1, 1, std::vector<const mxArray *>(5, s.get()), "Not enough input arguments."},
        {9, 9, std::vector<const mxArray *>(8, i32.get()), "Too many input arguments."},
        // Named by the plug-in: euoption has one output, amoption three.
        {2, 4, six({i32.get()}), nullptr},
        {1, 1, six({s.get(), s.get(), i32.get()}), "Function not defined for variables of input class"},
        {1, 1, six({cplx.get(), i32.get()}), "X must be real."},
        {1, 1, six({i32.get(), cplx.get()}), "Function not defined for variables of input class"},
        {1, 1, [&] { auto v = six({two.get(), three.get()}); v.push_back(i32.get()); return v; }(),
         "Function not defined for variables of input class"},
        {1, 1, six({s.get(), two.get(), three.get()}), "Inputs are not size compatible"},
        {1, 1, [&] { auto v = six({three.get()}); v.push_back(two.get()); return v; }(), "Inputs are not size compatible"},
        // An empty input has nothing to repeat beside a non-scalar one.
        {1, 1, six({three.get(), empty.get()}), "Inputs are not size compatible"},
        {1, 1, six({empty.get(), three.get()}), "Inputs are not size compatible"},
        {1, 1, six({s.get(), three.get(), s.get(), s.get(), s.get(), empty.get()}), "Inputs are not size compatible"},
    };
    // A null message means one built from the plug-in's name, since euoption allows one output and
    // amoption three.
    const auto message = [](const char *msg, const std::string &name) {
        return msg ? std::string(msg) : name + ": too many output arguments.";
    };
    // Inputs are checked one by one: complex sigma before int32 S gives "X must be real.", int32
    // sigma before complex S the class message, and any class error comes before a size mismatch.
    for (const auto &c : cases) {
        auto re = testutil::call("euoption", c.nargout_eu, c.in);
        EXPECT_FALSE(re.ok);
        EXPECT_EQ(re.error, message(c.msg, "euoption")) << "euoption";
        auto ra = testutil::call("amoption", c.nargout_am, c.in);
        EXPECT_FALSE(ra.ok);
        EXPECT_EQ(ra.error, message(c.msg, "amoption")) << "amoption";
    }
}

TEST(OptionPlugins, AmoptionOptionalOutputs) {
    // sigma fails its test in elements 0 and 2 and the put selector is NaN
    // in element 4: NaN in all three outputs there (not the copied sigma
    // values).
    auto sigma = testutil::row({-1, 0.25, 2e8, 0.2, 0.2});
    auto put = testutil::row({1, 1, 1, 0, std::nan("")});
    std::vector<ArrayPtr> in;
    // in[0] is never passed; args[0] is the sigma row.
    in.push_back(mexhost::make_scalar(0)); // placeholder for sigma
    for (int k = 1; k < 6; ++k) in.push_back(mexhost::make_scalar(kBase[k]));
    std::vector<const mxArray *> args = {sigma.get()};
    for (int k = 1; k < 6; ++k) args.push_back(in[size_t(k)].get());
    args.push_back(put.get());

    // With nargout 0 the first output is still produced and checked, through std::max(nargout, 1).
    for (int nargout = 0; nargout <= 3; ++nargout) {
        auto r = testutil::call("amoption", nargout, args);
        ASSERT_TRUE(r.ok) << nargout << ": " << r.error;
        for (int j = 0; j < std::max(nargout, 1); ++j) {
            const mxArray *o = r.outputs[size_t(j)].get();
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(dims(o), (std::vector<size_t>{1, 5}));
            for (int i = 0; i < 5; ++i) {
                const double sg = mxGetPr(sigma.get())[i];
                double ve, sstar;
                // i < 3 gives the put flags of elements 0 to 3 (1, 1, 1, 0); element 4 is checked
                // only for NaN.
                const double v = special::amoption(i < 3, sg, kBase[1], kBase[2], kBase[3], kBase[4], kBase[5], &ve,
                                                   &sstar);
                const double want = j == 0 ? v : j == 1 ? ve : sstar;
                // Sigma -1 and 2e8 fail in elements 0 and 2, and element 4 has a NaN selector; all
                // three outputs must be NaN there.
                if (i == 0 || i == 2 || i == 4) {
                    EXPECT_TRUE(std::isnan(mxGetPr(o)[i])) << "output " << j << " element " << i;
                } else {
                    EXPECT_EQ(mxGetPr(o)[i], want) << "output " << j << " element " << i;
                }
            }
        }
    }
}
