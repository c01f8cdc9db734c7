// mextoolbox_testsupport: what the pytest suite needs from the C++ side and
// the package does not ship: MATLAB-style literals as mexrun reads them,
// mexrun's host-side functions (@sumsq, @neg, @identity, @error), the host
// array a Python value becomes as mexrun's JSON object, and the argument
// lists of the generated-input harness (tests/fuzz). Host arrays cross to
// and from mextoolbox._core in capsules (host_capsule.hpp), so the values
// are converted by the package's own code.
#include "arg_generator.hpp"
#include "functions.hpp"
#include "host_capsule.hpp"
#include "literal.hpp"
#include "output.hpp"
#include "mexhost.hpp"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

namespace py = pybind11;

namespace {

py::object core() { return py::module_::import("mextoolbox._core"); }

// The Python value of a host array, as the package converts it.
py::object to_python(mexhost::ArrayPtr a) { return core().attr("_from_host")(host_capsule::wrap(std::move(a))); }

} // namespace

PYBIND11_MODULE(mextoolbox_testsupport, m) {
    m.doc() = "Test support of the mextoolbox pytest suite.";
    m.def("literal", [](const std::string &text) {
        mexrun::Value v;
        mexrun::ParseError err;
        if (!mexrun::parse_literal(text, v, err)) throw py::value_error(mexrun::describe_parse_error(text, 1, err, false));
        return to_python(mexrun::to_array(v));
    });
    m.def("register_mexrun_functions", &mexrun::register_functions);
    m.def("host_json", [](py::object value) {
        mexhost::ArrayPtr a = host_capsule::take(core().attr("_to_host")(value));
        return mexrun::json_array(a.get());
    });
    // (arguments, nargout, description) for each of `count` generated calls.
    m.def("generated_calls", [](uint64_t seed, size_t count, int max_args) {
        fuzz::ArgGenerator gen(seed);
        py::list calls;
        for (size_t i = 0; i < count; ++i) {
            fuzz::GeneratedArgs g = gen.args(max_args);
            const int nargout = gen.nargout();
            py::list args;
            for (auto &a : g.arrays) args.append(to_python(std::move(a)));
            calls.append(py::make_tuple(args, nargout, g.description));
        }
        return calls;
    });
}
