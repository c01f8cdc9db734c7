// mextoolbox._core: the embedded host seen from Python. Converts Python and
// NumPy values to host arrays and back, calls plug-ins with the GIL released,
// binds Python callables as function handles, and runs the DIRECT driver.
//
// Arrays cross without copies where the layouts agree: a Fortran-ordered
// float64 input (and every boxpart state array) is lent to the plug-in, and
// a full real output is handed to NumPy with its host array kept alive by a
// capsule.
#include "direct_driver.hpp"
#include "host_capsule.hpp"
#include "mex_elementwise.h"
#include "mexhost.hpp"
#include "pool.hpp"

#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

// NumPy's C API, for the ufuncs (pybind11 covers the arrays).
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>

#include <algorithm>
#include <chrono>
#include <complex>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

namespace py = pybind11;
using mexhost::ArrayPtr;

// NumPy's NPY_ARRAY_ALIGNED flag (pybind11 names only the contiguity flags).
constexpr int kAligned = 0x0100;

namespace {

py::object g_error_class;      // mextoolbox.Error
py::object g_argument_class;   // mextoolbox.ArgumentError (also a ValueError)
py::object g_type_class;       // mextoolbox.ArgumentTypeError (also a TypeError)
py::object g_warning_class;    // mextoolbox.ToolboxWarning
py::object g_handle_class;     // mextoolbox.FunctionHandle

// A Python exception raised inside a callable that a plug-in called: it
// abandons the plug-in call and is raised again once the call has unwound.
struct CallState {
    std::unique_ptr<py::error_already_set> pending;
};
thread_local CallState *t_state = nullptr;

struct PendingGuard {
    CallState state;
    CallState *saved;
    PendingGuard() : saved(t_state) { t_state = &state; }
    ~PendingGuard() { t_state = saved; }
    void rethrow() {
        if (state.pending) {
            std::unique_ptr<py::error_already_set> e = std::move(state.pending);
            throw *e;
        }
    }
};

// NumPy objects looked up once (kept for the life of the process).
const py::object &numpy() {
    static const py::object *np = new py::object(py::module_::import("numpy"));
    return *np;
}
const py::object &numpy_generic() {
    static const py::object *generic = new py::object(numpy().attr("generic"));
    return *generic;
}

// ---------------------------------------------------------------- to host

struct Conversion {
    bool lend_any = false;           // lend data of every class (boxpart state arrays)
    bool lend_float64 = true;        // lend Fortran-ordered float64 data
    bool as_double = false;          // integer, bool and float32 values become doubles
    bool numeric_lists = false;      // lists and tuples of numbers become double arrays, not cells
    std::vector<py::object> *keep{}; // Python objects whose data is lent
    int depth = 0;                   // cells within cells so far
};

// Deeper nesting (or a list that contains itself) is refused rather than
// followed until the stack runs out.
constexpr int kMaxNesting = 200;

Conversion nested(const Conversion &how) {
    if (how.depth >= kMaxNesting) throw py::value_error("cells nested more than 200 deep");
    Conversion inner = how;
    inner.lend_any = false;
    ++inner.depth;
    return inner;
}

ArrayPtr to_host(py::handle obj, const Conversion &how);

std::vector<size_t> host_dims(const py::array &a) {
    std::vector<size_t> dims;
    if (a.ndim() == 0) return {1, 1};
    for (py::ssize_t k = 0; k < a.ndim(); ++k) dims.push_back(size_t(a.shape(k)));
    if (a.ndim() == 1) dims.push_back(1);
    return dims;
}

bool class_of_dtype(const py::dtype &dt, mxClassID &cls, bool &complex) {
    complex = false;
    const char kind = dt.kind();
    const size_t size = size_t(dt.itemsize());
    if (kind == 'f' && size == 8) cls = mxDOUBLE_CLASS;
    else if (kind == 'f' && size == 4) cls = mxSINGLE_CLASS;
    else if (kind == 'c' && size == 16) cls = mxDOUBLE_CLASS, complex = true;
    else if (kind == 'c' && size == 8) cls = mxSINGLE_CLASS, complex = true;
    else if (kind == 'b') cls = mxLOGICAL_CLASS;
    else if (kind == 'i' && size == 1) cls = mxINT8_CLASS;
    else if (kind == 'i' && size == 2) cls = mxINT16_CLASS;
    else if (kind == 'i' && size == 4) cls = mxINT32_CLASS;
    else if (kind == 'i' && size == 8) cls = mxINT64_CLASS;
    else if (kind == 'u' && size == 1) cls = mxUINT8_CLASS;
    else if (kind == 'u' && size == 2) cls = mxUINT16_CLASS;
    else if (kind == 'u' && size == 4) cls = mxUINT32_CLASS;
    else if (kind == 'u' && size == 8) cls = mxUINT64_CLASS;
    else return false;
    return true;
}

const char *dtype_name(mxClassID cls, bool complex) {
    switch (cls) {
    case mxDOUBLE_CLASS: return complex ? "complex128" : "float64";
    case mxSINGLE_CLASS: return complex ? "complex64" : "float32";
    case mxLOGICAL_CLASS: return "bool";
    case mxINT8_CLASS: return "int8";
    case mxINT16_CLASS: return "int16";
    case mxINT32_CLASS: return "int32";
    case mxINT64_CLASS: return "int64";
    case mxUINT8_CLASS: return "uint8";
    case mxUINT16_CLASS: return "uint16";
    case mxUINT32_CLASS: return "uint32";
    case mxUINT64_CLASS: return "uint64";
    case mxCHAR_CLASS: return "uint16";
    default: return nullptr;
    }
}

// A NumPy view over host data (Fortran order), owned by `base`.
py::array view(const std::vector<size_t> &dims, mxClassID cls, void *data, py::handle base) {
    static py::dtype *dtypes[mxFUNCTION_CLASS + 1] = {};
    if (!dtypes[cls]) dtypes[cls] = new py::dtype(dtype_name(cls, false));
    const py::dtype &dt = *dtypes[cls];
    std::vector<py::ssize_t> shape, strides;
    py::ssize_t stride = dt.itemsize();
    for (size_t d : dims) {
        shape.push_back(py::ssize_t(d));
        strides.push_back(stride);
        stride *= py::ssize_t(d);
    }
    return py::array(dt, shape, strides, data, base);
}

// Rows of a C-ordered matrix copied per tile of the transposing copy: a
// tile of rows and columns stays in the first-level cache while its
// columns are written out as contiguous runs.
constexpr size_t kTransposeTile = 32;
// Per-element cost of the copy, for the thread threshold of the plug-ins' pool.
constexpr double kCopyCostNs = 0.5;

// dst = src for an array of m rows and n elements per row, src in row-major
// (C) order and dst in column-major (Fortran) order: element c of row i
// (in C order within the row) goes to dst[i + m * column[c]], column[c]
// being its position in Fortran order within the row (c itself for a
// matrix, column == nullptr). Split over threads.
void transpose_copy(const double *src, double *dst, size_t m, size_t n, const size_t *column) {
    parallel::for_slices(
        (m + kTransposeTile - 1) / kTransposeTile, kCopyCostNs * double(kTransposeTile * n),
        [=](size_t tile_begin, size_t tile_end) {
            const size_t row_end = std::min(m, tile_end * kTransposeTile);
            for (size_t i0 = tile_begin * kTransposeTile; i0 < row_end; i0 += kTransposeTile) {
                const size_t i1 = std::min(row_end, i0 + kTransposeTile);
                for (size_t j0 = 0; j0 < n; j0 += kTransposeTile) {
                    const size_t j1 = std::min(n, j0 + kTransposeTile);
                    for (size_t j = j0; j < j1; ++j) {
                        double *to = dst + m * (column ? column[j] : j);
                        for (size_t i = i0; i < i1; ++i) to[i] = src[i * n + j];
                    }
                }
            }
        });
}

// For the trailing dimensions `dims` of a C-ordered array: the Fortran-order
// position of each element, listed in C order.
std::vector<size_t> fortran_positions(const std::vector<size_t> &dims) {
    size_t count = 1;
    for (size_t d : dims) count *= d;
    std::vector<size_t> position(count), index(dims.size(), 0);
    for (size_t c = 0; c < count; ++c) {
        size_t f = 0, stride = 1;
        for (size_t k = 0; k < dims.size(); ++k) {
            f += index[k] * stride;
            stride *= dims[k];
        }
        position[c] = f;
        for (size_t k = dims.size(); k-- > 0;) {
            if (++index[k] < dims[k]) break;
            index[k] = 0;
        }
    }
    return position;
}

ArrayPtr numeric_to_host(py::array a, const Conversion &how) {
    mxClassID cls;
    bool complex;
    if (!class_of_dtype(a.dtype(), cls, complex))
        throw py::type_error("cannot pass a NumPy array of dtype " + std::string(py::str(a.dtype())) +
                             " to a plug-in");
    // Integer, bool and float32 data read as doubles: NumPy casts in the copy below.
    const bool cast = how.as_double && !how.lend_any && cls != mxDOUBLE_CLASS;
    if (cast) cls = mxDOUBLE_CLASS;
    std::vector<size_t> dims = host_dims(a);
    const bool native = (a.flags() & kAligned) && a.dtype().attr("isnative").cast<bool>();
    const bool lendable = !complex && !cast && a.size() > 0 && (a.flags() & py::array::f_style) && native;
    if (lendable && (how.lend_any || (how.lend_float64 && cls == mxDOUBLE_CLASS))) {
        if (how.lend_any && !a.writeable()) throw py::value_error("the array is read-only");
        how.keep->push_back(a);
        return mexhost::make_borrowed_array(dims, cls, const_cast<void *>(a.data()));
    }
    if (how.lend_any) throw py::value_error("the array is not Fortran-contiguous and writable in native order");
    // A C-ordered float64 array (NumPy's default layout): one transposing
    // copy at memory speed, into a buffer NumPy allocates without filling
    // and lends to the plug-in, or into the host array when the result may
    // outlive the call.
    if (!complex && !cast && cls == mxDOUBLE_CLASS && a.ndim() >= 2 && a.size() > 0 && native &&
        (a.flags() & py::array::c_style)) {
        const size_t m = size_t(a.shape(0)), n = size_t(a.size()) / m;
        std::vector<size_t> columns;
        if (a.ndim() > 2) columns = fortran_positions(std::vector<size_t>(dims.begin() + 1, dims.end()));
        const size_t *column = columns.empty() ? nullptr : columns.data();
        const double *src = static_cast<const double *>(a.data());
        double *dst;
        py::object buffer;
        ArrayPtr h;
        if (how.lend_float64 && how.keep) {
            std::vector<py::ssize_t> strides;
            py::ssize_t stride = py::ssize_t(sizeof(double));
            for (size_t d : dims) {
                strides.push_back(stride);
                stride *= py::ssize_t(d);
            }
            py::array f(py::dtype("float64"), std::vector<py::ssize_t>(dims.begin(), dims.end()), strides);
            dst = static_cast<double *>(f.mutable_data());
            buffer = f;
        } else {
            h = mexhost::make_array(dims, cls);
            dst = mxGetPr(h.get());
        }
        {
            py::gil_scoped_release nogil;
            transpose_copy(src, dst, m, n, column);
        }
        if (h) return h;
        how.keep->push_back(buffer);
        return mexhost::make_borrowed_array(dims, cls, dst);
    }
    // One copy into a host array, done by NumPy through a view of its data.
    ArrayPtr h = mexhost::make_array(dims, cls, complex);
    if (a.size() == 0) return h;
    py::object none = py::none();
    py::array dst = view(dims, cls, mxGetData(h.get()), none);
    py::array src = a.ndim() == 0 || a.ndim() == 1 ? py::array(a.attr("reshape")(py::cast(dims), py::arg("order") = "F")) : a;
    if (complex) {
        dst[py::ellipsis()] = src.attr("real");
        py::array dsti = view(dims, cls, mxGetImagData(h.get()), none);
        dsti[py::ellipsis()] = src.attr("imag");
    } else {
        dst[py::ellipsis()] = src;
    }
    return h;
}

ArrayPtr string_to_host(const std::string &utf16) {
    const size_t n = utf16.size() / 2;
    ArrayPtr h = mexhost::make_array({n == 0 ? size_t(0) : size_t(1), n}, mxCHAR_CLASS);
    if (n) std::memcpy(mxGetData(h.get()), utf16.data(), n * 2);
    return h;
}

// A host-side function running a Python callable. It runs on the thread of
// the plug-in call, which holds no GIL while the plug-in runs.
struct PythonFunction {
    std::shared_ptr<py::object> callable;
    void operator()(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) const;
};

py::object to_python(const mxArray *a, ArrayPtr owned);

void PythonFunction::operator()(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) const {
    py::gil_scoped_acquire gil;
    std::string message;
    try {
        py::tuple args(nrhs);
        for (int k = 0; k < nrhs; ++k) args[size_t(k)] = to_python(prhs[k], nullptr);
        py::object r = (*callable)(*args);
        const int want = std::max(nlhs, 1);
        std::vector<py::object> values;
        if (nlhs > 1) {
            if (!py::isinstance<py::tuple>(r) || py::len(r) < size_t(want))
                mexErrMsgTxt("The Python function did not return enough outputs.");
            for (int k = 0; k < want; ++k) values.push_back(r[py::int_(k)]);
        } else {
            values.push_back(r);
        }
        Conversion how;
        how.lend_float64 = false; // the result object does not outlive this function
        std::vector<ArrayPtr> made;
        for (auto &v : values) made.push_back(to_host(v, how));
        for (size_t k = 0; k < made.size(); ++k) plhs[k] = made[k].release();
        return;
    } catch (py::error_already_set &e) {
        message = std::string("Python function raised ") + e.what();
        if (t_state && !t_state->pending) t_state->pending.reset(new py::error_already_set(std::move(e)));
    }
    mexErrMsgTxt(message.c_str());
}

ArrayPtr callable_to_host(py::handle f) {
    std::string display = "@<python>";
    if (py::hasattr(f, "__name__")) display = "@" + py::str(f.attr("__name__")).cast<std::string>();
    // The callable is released with the GIL held, whichever thread drops the handle.
    PythonFunction pf{std::shared_ptr<py::object>(new py::object(py::reinterpret_borrow<py::object>(f)),
                                                  [](py::object *o) {
                                                      py::gil_scoped_acquire gil;
                                                      delete o;
                                                  })};
    return mexhost::make_function_handle(mexhost::HostFunction(pf), display);
}

ArrayPtr sparse_to_host(py::handle obj) {
    py::object csc = obj.attr("tocsc")();
    if (csc.is(obj)) csc = csc.attr("copy")();
    csc.attr("sum_duplicates")();
    csc.attr("sort_indices")();
    py::tuple shape = csc.attr("shape");
    const size_t m = shape[0].cast<size_t>(), n = shape[1].cast<size_t>();
    py::object np = py::module_::import("numpy");
    py::array data = csc.attr("data");
    const bool complex = data.dtype().kind() == 'c';
    py::array_t<double> re = np.attr("ascontiguousarray")(complex ? data.attr("real") : py::object(data), "float64");
    std::vector<size_t> ir = np.attr("asarray")(csc.attr("indices"), "int64").cast<std::vector<size_t>>();
    std::vector<size_t> jc = np.attr("asarray")(csc.attr("indptr"), "int64").cast<std::vector<size_t>>();
    std::vector<double> rev(re.data(), re.data() + re.size()), imv;
    if (complex) {
        py::array_t<double> im = np.attr("ascontiguousarray")(data.attr("imag"), "float64");
        imv.assign(im.data(), im.data() + im.size());
    }
    try {
        return mexhost::make_sparse(m, n, ir, jc, rev, imv);
    } catch (const mexhost::Error &e) {
        throw py::value_error(e.what());
    }
}

// Whether obj is a number or a (nested) list or tuple of numbers only.
bool numeric_leaves(py::handle obj, int depth) {
    PyObject *v = obj.ptr();
    if (PyFloat_Check(v) || PyLong_Check(v) || PyComplex_Check(v)) return true; // bool is an int
    if (py::isinstance(obj, numpy_generic()))
        return !py::isinstance<py::str>(obj) && !py::isinstance<py::bytes>(obj) &&
               py::reinterpret_borrow<py::object>(obj).attr("dtype").attr("kind").cast<std::string>().find_first_of(
                   "biufc") == 0;
    if (!(PyList_Check(v) || PyTuple_Check(v)) || depth >= kMaxNesting) return false;
    for (py::handle item : obj)
        if (!numeric_leaves(item, depth + 1)) return false;
    return true;
}

ArrayPtr to_host(py::handle obj, const Conversion &how) {
    // Python floats and ints first: the common scalar arguments.
    if (PyFloat_CheckExact(obj.ptr())) return ArrayPtr(mxCreateDoubleScalar(PyFloat_AS_DOUBLE(obj.ptr())));
    if (PyLong_CheckExact(obj.ptr())) {
        const double v = PyLong_AsDouble(obj.ptr());
        if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
        return ArrayPtr(mxCreateDoubleScalar(v));
    }
    if (obj.is_none()) return mexhost::make_double(0, 0);
    if (how.as_double && py::isinstance<py::bool_>(obj)) return ArrayPtr(mxCreateDoubleScalar(obj.ptr() == Py_True ? 1.0 : 0.0));
    if (py::isinstance<py::bool_>(obj)) {
        ArrayPtr h = mexhost::make_array({1, 1}, mxLOGICAL_CLASS);
        *static_cast<uint8_t *>(mxGetData(h.get())) = obj.cast<bool>() ? 1 : 0;
        return h;
    }
    if (py::isinstance<py::str>(obj))
        return string_to_host(py::reinterpret_borrow<py::str>(obj).attr("encode")("utf-16-le", "surrogatepass")
                                  .cast<std::string>());
    if (py::isinstance<py::array>(obj)) {
        py::array a = py::reinterpret_borrow<py::array>(obj);
        if (a.dtype().kind() == 'O') {
            std::vector<size_t> dims = host_dims(a);
            ArrayPtr c = mexhost::make_array(dims, mxCELL_CLASS);
            py::object flat = a.attr("ravel")("F");
            const Conversion inner = nested(how);
            for (size_t k = 0; k < size_t(a.size()); ++k)
                mxSetCell(c.get(), k, to_host(flat[py::int_(k)], inner).release());
            return c;
        }
        if (a.dtype().kind() == 'U' && a.ndim() == 0) return to_host(a.attr("item")(), how);
        if (a.dtype().kind() == 'U' && a.dtype().itemsize() == 4) {
            // An array of single characters: a char array of that shape.
            py::object np = py::module_::import("numpy");
            py::array codes = np.attr("ascontiguousarray")(a).attr("view")("uint32");
            if (codes.size() > 0 && np.attr("any")(codes.attr("__gt__")(0xFFFF)).cast<bool>())
                throw py::value_error("characters beyond U+FFFF need two UTF-16 code units; pass a str");
            std::vector<size_t> dims = host_dims(a);
            ArrayPtr h = mexhost::make_array(dims, mxCHAR_CLASS);
            if (codes.size() > 0) {
                py::array dst = view(dims, mxUINT16_CLASS, mxGetData(h.get()), py::none());
                dst[py::ellipsis()] = codes.attr("reshape")(py::cast(dims), py::arg("order") = "F");
            }
            return h;
        }
        return numeric_to_host(a, how);
    }
    if (how.numeric_lists && (py::isinstance<py::list>(obj) || py::isinstance<py::tuple>(obj)) &&
        numeric_leaves(obj, how.depth)) {
        // Nested lists of numbers are the array NumPy makes of them.
        py::array a = numpy().attr("asarray")(obj);
        if (a.dtype().kind() == 'O') throw py::value_error("the nested lists are ragged: they make no array");
        return numeric_to_host(a, how);
    }
    if (py::isinstance<py::list>(obj) || py::isinstance<py::tuple>(obj)) {
        py::sequence s = py::reinterpret_borrow<py::sequence>(obj);
        const size_t n = py::len(s);
        ArrayPtr c = mexhost::make_array({n == 0 ? size_t(0) : size_t(1), n}, mxCELL_CLASS);
        const Conversion inner = nested(how);
        for (size_t k = 0; k < n; ++k) mxSetCell(c.get(), k, to_host(s[k], inner).release());
        return c;
    }
    if (py::isinstance(obj, g_handle_class)) return mexhost::make_function_handle(py::str(obj.attr("name")).cast<std::string>());
    if (py::hasattr(obj, "tocsc") && py::hasattr(obj, "nnz")) return sparse_to_host(obj); // scipy.sparse
    if (py::isinstance<py::float_>(obj) || py::isinstance<py::int_>(obj) || PyComplex_Check(obj.ptr()) ||
        py::isinstance(obj, numpy_generic())) {
        // Python and NumPy scalars: NumPy picks the class (int and float
        // give double, complex gives complex double, NumPy scalars keep theirs).
        py::object np = py::module_::import("numpy");
        py::object a = py::isinstance<py::int_>(obj) && !py::isinstance(obj, np.attr("generic"))
                           ? np.attr("asarray")(py::float_(obj.cast<py::int_>().attr("__float__")()))
                           : np.attr("asarray")(obj);
        Conversion copy = how;
        copy.lend_float64 = false;
        copy.lend_any = false;
        return numeric_to_host(py::reinterpret_borrow<py::array>(a), copy);
    }
    if (PyCallable_Check(obj.ptr())) return callable_to_host(obj);
    throw py::type_error("cannot pass a value of type " + std::string(py::str(obj.get_type().attr("__name__"))) +
                         " to a plug-in");
}

// -------------------------------------------------------------- to Python

std::string utf16_bytes(const mxArray *a) {
    const size_t n = mxGetNumberOfElements(a);
    return std::string(static_cast<const char *>(mxGetData(a)), n * 2);
}

std::vector<size_t> dims_of(const mxArray *a) {
    const mwSize *d = mxGetDimensions(a);
    return std::vector<size_t>(d, d + mxGetNumberOfDimensions(a));
}

py::object to_python(const mxArray *a, ArrayPtr owned) {
    if (!a) return py::module_::import("numpy").attr("zeros")(py::make_tuple(0, 0));
    const mxClassID cls = mxGetClassID(a);
    const std::vector<size_t> dims = dims_of(a);
    const size_t n = mxGetNumberOfElements(a);
    py::object np = py::module_::import("numpy");
    if (cls == mxFUNCTION_CLASS) {
        // A handle made from a Python callable gives that callable back.
        if (const mexhost::HostFunction *fn = mexhost::function_handle_callable(a))
            if (const PythonFunction *pf = fn->target<PythonFunction>()) return *pf->callable;
        return g_handle_class(mexhost::function_handle_name(a));
    }
    if (cls == mxCELL_CLASS) {
        py::list items;
        for (size_t k = 0; k < n; ++k) items.append(to_python(mxGetCell(a, k), nullptr));
        if (dims.size() == 2 && (dims[0] == 1 || (dims[0] == 0 && dims[1] == 0))) return std::move(items);
        py::array out = np.attr("empty")(py::cast(dims), "object", py::arg("order") = "F");
        py::object flat = out.attr("reshape")(-1, py::arg("order") = "F");
        for (size_t k = 0; k < n; ++k) flat[py::int_(k)] = items[k];
        return std::move(out);
    }
    if (cls == mxCHAR_CLASS) {
        if (dims.size() == 2 && (dims[0] == 1 || n == 0))
            return py::bytes(utf16_bytes(a)).attr("decode")("utf-16-le", "replace");
        py::array codes = view(dims, mxUINT16_CLASS, mxGetData(a), py::none()).attr("astype")("uint32", "F");
        return codes.attr("view")("U1");
    }
    if (mxIsSparse(a)) {
        const size_t cols = mxGetN(a), nnz = mxGetJc(a)[cols];
        py::array_t<double> re(nnz);
        std::memcpy(re.mutable_data(), mxGetPr(a), nnz * sizeof(double));
        py::array_t<int64_t> ir(nnz), jc(cols + 1);
        for (size_t k = 0; k < nnz; ++k) ir.mutable_data()[k] = int64_t(mxGetIr(a)[k]);
        for (size_t k = 0; k <= cols; ++k) jc.mutable_data()[k] = int64_t(mxGetJc(a)[k]);
        py::object values = re;
        if (mxIsComplex(a)) {
            py::array_t<std::complex<double>> z(nnz);
            for (size_t k = 0; k < nnz; ++k) z.mutable_data()[k] = {mxGetPr(a)[k], mxGetPi(a)[k]};
            values = z;
        }
        py::object sp = py::module_::import("scipy.sparse");
        return sp.attr("csc_matrix")(py::make_tuple(values, ir, jc), py::make_tuple(dims[0], cols));
    }
    if (!dtype_name(cls, false)) return py::none(); // struct and other classes the host cannot make
    if (mxIsComplex(a)) {
        py::array re = view(dims, cls, mxGetData(a), py::none());
        py::array im = view(dims, cls, mxGetImagData(a), py::none());
        py::array out = np.attr("empty")(py::cast(dims), dtype_name(cls, true), py::arg("order") = "F");
        out.attr("real")[py::ellipsis()] = re;
        out.attr("imag")[py::ellipsis()] = im;
        return std::move(out);
    }
    if (cls == mxLOGICAL_CLASS) {
        if (owned) {
            mxArray *raw = owned.release();
            py::capsule base(raw, [](void *p) { mxDestroyArray(static_cast<mxArray *>(p)); });
            return view(dims, cls, mxGetData(raw), base);
        }
        return view(dims, cls, mxGetData(a), py::none()).attr("copy")("F");
    }
    if (owned && n > 0) {
        // The host array's data becomes the NumPy array's buffer; the capsule
        // destroys the host array when NumPy lets the buffer go.
        mxArray *raw = owned.release();
        py::capsule base(raw, [](void *p) { mxDestroyArray(static_cast<mxArray *>(p)); });
        return view(dims, cls, mxGetData(raw), base);
    }
    return view(dims, cls, mxGetData(a), py::none()).attr("copy")("F");
}

// ------------------------------------------------------------------ calls

void report(const mexhost::CallResult &r) {
    if (!r.printed.empty()) py::module_::import("sys").attr("stdout").attr("write")(r.printed);
    if (r.warnings.empty()) return;
    py::object warn = py::module_::import("warnings").attr("warn");
    for (const auto &w : r.warnings) warn(w, g_warning_class, 3);
}

// The class of a plug-in's refusal, by its message: calls with arguments of
// the wrong class or count are TypeErrors (ArgumentTypeError), what the
// host could not do (memory, loading) stays Error, every other refusal is a
// ValueError (ArgumentError).
const py::object &error_class_of(const std::string &message) {
    static const char *const kHostFailures[] = {"Out of memory", "exceeds the maximum possible size",
                                                "too large to allocate", "Undefined function", "Cannot load plug-in",
                                                "does not export"};
    static const char *const kWrongTypes[] = {
        "inproper type",    "input class",         "must be real",     "must be double",     "must be full",
        "real inputs",      "Not enough input",    "Too many input",   "Too many output",    "must be passed",
        "number of input",  "number of output",    "produces only",    "produce only",       "output arguments are",
        "No input argument", "must be a function", "must be a full double"};
    for (const char *m : kHostFailures)
        if (message.find(m) != std::string::npos) return g_error_class;
    for (const char *m : kWrongTypes)
        if (message.find(m) != std::string::npos) return g_type_class;
    return g_argument_class;
}

[[noreturn]] void raise_as(const py::object &cls, const std::string &message) {
    PyErr_SetString(cls.ptr(), message.c_str());
    throw py::error_already_set();
}

[[noreturn]] void raise_error(const std::string &message) { raise_as(error_class_of(message), message); }

// Results of element-wise plug-ins take the shape of their inputs: the
// host's n x 1 column comes back 1-D when those inputs are at most 1-D, and
// a 1 x 1 result of scalar inputs as a scalar.
enum class Follow { Host, OneD, Scalar };

Follow follow_of(const py::tuple &args, const py::handle &positions, bool numbers) {
    if (positions.is_none()) return Follow::Host;
    int most = -1;
    for (py::handle p : positions) {
        const size_t k = p.cast<size_t>();
        if (k >= args.size()) continue;
        PyObject *v = args[k].ptr();
        int nd;
        if (PyFloat_Check(v) || PyLong_Check(v) || PyComplex_Check(v) || py::isinstance(v, numpy_generic())) nd = 0;
        else if (py::isinstance<py::array>(v)) nd = int(py::reinterpret_borrow<py::array>(v).ndim());
        else if (numbers && (PyList_Check(v) || PyTuple_Check(v)) && numeric_leaves(v, 0))
            nd = numpy().attr("ndim")(py::handle(v)).cast<int>();
        else return Follow::Host;
        if (nd >= 2) return Follow::Host;
        most = std::max(most, nd);
    }
    if (most < 0) return Follow::Host;
    return most == 1 ? Follow::OneD : Follow::Scalar;
}

py::object output_to_python(ArrayPtr a, Follow follow) {
    if (!a) return py::none(); // nargout 0 and the plug-in set nothing
    const mwSize *d = mxGetDimensions(a.get());
    const bool column = mxGetNumberOfDimensions(a.get()) == 2 && d[1] == 1 && !mxIsSparse(a.get()) &&
                        (mxIsNumeric(a.get()) || mxGetClassID(a.get()) == mxLOGICAL_CLASS);
    if (follow == Follow::Scalar && column && d[0] == 1 && mxIsDouble(a.get()) && !mxIsComplex(a.get()))
        return py::float_(mxGetPr(a.get())[0]);
    const size_t rows = d[0];
    const mxArray *raw = a.get();
    py::object out = to_python(raw, std::move(a));
    if (follow == Follow::Host || !column) return out;
    if (follow == Follow::OneD) return out.attr("reshape")(py::int_(rows));
    if (rows == 1) return out.attr("reshape")(py::tuple()).attr("__getitem__")(py::tuple());
    return out;
}

// Calls plug-in `name`. `lent` (None or positions) lists the 0-based
// arguments whose data the plug-in updates in place (they must be writable
// Fortran-contiguous arrays); `follow` (None or positions) the arguments
// whose shape element-wise results take. Returns the output, or the tuple
// of outputs when nargout > 1.
// `numbers` (the top-level forms): integer, bool and float32 values are read
// as doubles and lists of numbers as arrays.
py::object call(const std::string &name, int nargout, py::tuple args, py::object lent, py::object follow,
                bool numbers = false) {
    std::vector<py::object> keep;
    std::vector<ArrayPtr> inputs;
    inputs.reserve(args.size());
    std::vector<size_t> lent_positions;
    if (!lent.is_none())
        for (py::handle p : lent) lent_positions.push_back(p.cast<size_t>());
    for (size_t k = 0; k < args.size(); ++k) {
        Conversion how;
        how.keep = &keep;
        how.lend_any = std::find(lent_positions.begin(), lent_positions.end(), k) != lent_positions.end();
        how.as_double = how.numeric_lists = numbers;
        try {
            inputs.push_back(to_host(args[k], how));
        } catch (const py::value_error &e) {
            if (!how.lend_any) throw;
            throw py::value_error(name + " updates argument " + std::to_string(k + 1) +
                                  " in place; it must be a writable, Fortran-contiguous NumPy array (" + e.what() +
                                  ")");
        } catch (const mexhost::Error &e) {
            raise_error(e.what());
        }
    }
    const Follow shape = follow_of(args, follow, numbers);
    mexhost::CallResult r;
    PendingGuard pending;
    {
        py::gil_scoped_release nogil;
        r = mexhost::call(name, nargout, inputs);
        inputs.clear();
    }
    pending.rethrow();
    report(r);
    if (!r.ok) raise_error(r.error);
    if (nargout <= 1) return output_to_python(std::move(r.outputs[0]), shape);
    py::tuple out(r.outputs.size());
    for (size_t k = 0; k < r.outputs.size(); ++k) out[k] = output_to_python(std::move(r.outputs[k]), shape);
    return std::move(out);
}

// nargout as an int: a whole number from 0 on (a bool or 1.5 is refused).
int nargout_of(py::handle value) {
    PyObject *v = value.ptr();
    if (PyBool_Check(v) || !PyIndex_Check(v))
        raise_as(g_type_class, "nargout must be an integer, not " +
                                   py::str(py::repr(value)).cast<std::string>());
    const long long n = value.cast<long long>();
    if (n < 0 || n > 1000) raise_as(g_argument_class, "nargout must be a whole number from 0 on, not " + std::to_string(n));
    return int(n);
}

// The element count, NaN-ness of the first element, and column count of a
// number, array or list of numbers (columns: the product of the dimensions
// after the first; 1 for scalars and vectors).
struct Extent {
    size_t count = 1;
    size_t columns = 1;
    bool first_nan = false;
};

Extent extent_of(py::handle v) {
    Extent e;
    if (PyFloat_Check(v.ptr())) {
        e.first_nan = std::isnan(PyFloat_AS_DOUBLE(v.ptr()));
        return e;
    }
    if (PyLong_Check(v.ptr())) return e;
    py::array a = numpy().attr("asarray")(v);
    e.count = size_t(a.size());
    for (py::ssize_t k = 1; k < a.ndim(); ++k) e.columns *= size_t(a.shape(k));
    const char kind = a.dtype().kind();
    if (e.count >= 1 && (kind == 'f' || kind == 'c'))
        e.first_nan = numpy().attr("isnan")(a.attr("ravel")()[py::int_(0)]).cast<bool>();
    return e;
}

bool is_text(py::handle v) {
    if (py::isinstance<py::str>(v) || py::isinstance<py::bytes>(v)) return true;
    if (!py::isinstance<py::array>(v)) return false;
    const char kind = py::reinterpret_borrow<py::array>(v).dtype().kind();
    return kind == 'U' || kind == 'S';
}

// A plug-in as a Python callable: plugin(*args, nargout=1).
struct Plugin {
    std::string name;
    py::object follow; // positions whose shape element-wise results take, or None
    py::object lent;   // positions lent for in-place updates, or None
    int default_nargout = 1;
    // The top-level form (mextoolbox.<name>) refuses what the host form
    // (mextoolbox.mex.<name>) would silently ignore or misread, and reads
    // numbers of any real class and lists of numbers.
    bool strict = false;
    std::vector<std::string> inputs;  // argument names, for messages
    bool reads_text = false;          // some argument may be text
    std::vector<size_t> one_value;    // parameters the plug-in reads one value of
    std::string one_value_message;    // the refusal of several values there
    std::vector<size_t> one_column;   // arguments read from their first column only
    std::string one_column_message;   // the refusal of several columns there
    int nan_points = -1;              // argument whose NaN elements give NaN results, or -1

    std::string label(size_t k) const {
        return k < inputs.size() ? inputs[k] : "argument " + std::to_string(k + 1);
    }

    void check(const py::tuple &args) const {
        for (size_t k = 0; k < args.size(); ++k) {
            py::handle v = args[k];
            if (PyFloat_CheckExact(v.ptr()) && std::find(one_value.begin(), one_value.end(), k) == one_value.end())
                continue; // the common case, nothing to refuse
            if (!reads_text && is_text(v))
                raise_as(g_type_class, name + ": " + label(k) + " is text (" + py::str(py::repr(v)).cast<std::string>() +
                                           "); pass a number or an array of numbers");
            const bool single = std::find(one_value.begin(), one_value.end(), k) != one_value.end();
            const bool column = std::find(one_column.begin(), one_column.end(), k) != one_column.end();
            if (!single && !column) continue;
            if (v.is_none()) raise_as(g_type_class, name + ": " + label(k) + " is None; pass a number");
            const Extent e = extent_of(v);
            if (single && e.count != 1) raise_as(g_argument_class, one_value_message);
            if (single && e.first_nan) raise_as(g_argument_class, name + ": " + label(k) + " is NaN; pass a number");
            if (column && e.columns > 1) raise_as(g_argument_class, one_column_message);
        }
    }

    // NaN where the points argument holds NaN (the host form gives 0 there).
    py::object nan_where_points_are(const py::tuple &args, py::object out) const {
        if (nan_points < 0 || size_t(nan_points) >= args.size()) return out;
        py::handle x = args[size_t(nan_points)];
        if (PyFloat_Check(x.ptr())) {
            if (!std::isnan(PyFloat_AS_DOUBLE(x.ptr()))) return out;
        } else if (PyLong_Check(x.ptr())) {
            return out;
        }
        py::array xs = numpy().attr("asarray")(x, "float64");
        py::array mask = numpy().attr("isnan")(xs);
        if (!numpy().attr("any")(mask).cast<bool>()) return out;
        if (PyFloat_Check(out.ptr())) return py::float_(std::nan(""));
        py::array o = py::reinterpret_borrow<py::array>(out);
        if (o.size() != mask.size()) return out;
        o.attr("reshape")(-1, py::arg("order") = "F")
            .attr("__setitem__")(mask.attr("reshape")(-1, py::arg("order") = "F"), std::nan(""));
        return out;
    }

    py::object operator()(py::args args, py::kwargs kwargs) const {
        int nargout = default_nargout;
        if (kwargs.size() > 0) {
            for (auto item : kwargs) {
                if (py::str(item.first).cast<std::string>() != "nargout")
                    raise_as(g_type_class, name + "() got an unexpected keyword argument '" +
                                               py::str(item.first).cast<std::string>() + "'");
                nargout = nargout_of(item.second);
            }
        }
        if (!strict) return call(name, nargout, args, lent, follow);
        check(args);
        py::object out = call(name, nargout, args, lent, follow, true);
        if (nan_points >= 0 && nargout <= 1) out = nan_where_points_are(args, out);
        return out;
    }
};

// ------------------------------------------------------------------ ufuncs

static_assert(std::is_same<npy_intp, ptrdiff_t>::value, "the kernel loops take NumPy's npy_intp");

constexpr int kMaxInputs = MEXTOOLBOX_ELEMENTWISE_MAX_INPUTS;
// Elements converted per block by the float32 loop.
constexpr npy_intp kFloatBlock = 256;

// Data of another class through a plug-in's double loop: each block of
// elements is widened into double buffers, computed, and stored as Out
// (float32 results are rounded from the double ones).
template <class In, class Out> void converting_loop(char **args, const npy_intp *dimensions, const npy_intp *steps, void *data) {
    const auto *d = static_cast<const mextoolbox_elementwise *>(data);
    const int nin = d->nin;
    double buffers[kMaxInputs + 1][kFloatBlock];
    char *block_args[kMaxInputs + 1];
    npy_intp block_steps[kMaxInputs + 1];
    for (int k = 0; k <= nin; ++k) {
        block_args[k] = reinterpret_cast<char *>(buffers[k]);
        block_steps[k] = npy_intp(sizeof(double));
    }
    const npy_intp n = dimensions[0];
    for (npy_intp start = 0; start < n; start += kFloatBlock) {
        const npy_intp count = std::min(kFloatBlock, n - start);
        for (int k = 0; k < nin; ++k) {
            const char *in = args[k] + start * steps[k];
            for (npy_intp i = 0; i < count; ++i) {
                In v;
                std::memcpy(&v, in + i * steps[k], sizeof v);
                buffers[k][i] = double(v);
            }
        }
        d->loop(block_args, &count, block_steps, nullptr);
        std::feclearexcept(FE_ALL_EXCEPT);
        char *out = args[nin] + start * steps[nin];
        for (npy_intp i = 0; i < count; ++i) {
            const Out v = Out(buffers[nin][i]);
            std::memcpy(out + i * steps[nin], &v, sizeof v);
        }
    }
}

// A plug-in's double loop, then the floating-point status cleared: the
// kernels give their documented values (NaN, Inf) for every input, so
// NumPy does not warn about the flags they raise on the way.
void float64_loop(char **args, const npy_intp *dimensions, const npy_intp *steps, void *data) {
    static_cast<const mextoolbox_elementwise *>(data)->loop(args, dimensions, steps, nullptr);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The loops of every ufunc, in the order NumPy tries them (the first one
// every input casts to safely): bool and the narrow integers give double
// results, float32 gives float32, everything else goes through double.
struct LoopKind {
    PyUFuncGenericFunction function;
    char in, out;
};
const LoopKind kLoops[] = {
    {converting_loop<npy_bool, double>, NPY_BOOL, NPY_DOUBLE},
    {converting_loop<npy_byte, double>, NPY_BYTE, NPY_DOUBLE},
    {converting_loop<npy_ubyte, double>, NPY_UBYTE, NPY_DOUBLE},
    {converting_loop<npy_short, double>, NPY_SHORT, NPY_DOUBLE},
    {converting_loop<npy_ushort, double>, NPY_USHORT, NPY_DOUBLE},
    {converting_loop<float, float>, NPY_FLOAT, NPY_FLOAT},
    {float64_loop, NPY_DOUBLE, NPY_DOUBLE},
};
constexpr int kLoopCount = int(sizeof kLoops / sizeof kLoops[0]);

// What NumPy keeps pointers to for the life of a ufunc (never freed: ufuncs
// live as long as the process, as the plug-ins they call stay loaded).
struct UfuncTables {
    PyUFuncGenericFunction functions[kLoopCount];
    void *data[kLoopCount];
    char types[kLoopCount * (kMaxInputs + 1)];
    std::string name;
};

// The NumPy ufunc of plug-in `plugin`'s exported element-wise kernel, named
// `name`, with (nin, required, defaults); None when the plug-in exports none.
py::object make_ufunc(const std::string &plugin, const std::string &name) {
    const void *symbol;
    try {
        symbol = mexhost::plugin_symbol(plugin, MEXTOOLBOX_ELEMENTWISE_SYMBOL);
    } catch (const mexhost::Error &e) {
        raise_error(e.what());
    }
    if (!symbol) return py::none();
    auto getter = reinterpret_cast<mextoolbox_elementwise_getter>(const_cast<void *>(symbol));
    const mextoolbox_elementwise *d = getter();
    if (!d || d->abi != MEXTOOLBOX_ELEMENTWISE_ABI || d->nin < 1 || d->nin > kMaxInputs || d->required < 1 ||
        d->required > d->nin || !d->loop)
        raise_error("plug-in " + plugin + " exports an element-wise kernel this package cannot use");
    auto *t = new UfuncTables;
    t->name = name;
    const int n = std::min(d->nin, kMaxInputs) + 1; // checked above; spelled out for the compiler
    for (int l = 0; l < kLoopCount; ++l) {
        t->functions[l] = kLoops[l].function;
        t->data[l] = const_cast<mextoolbox_elementwise *>(d);
        for (int k = 0; k < n; ++k) t->types[l * n + k] = k + 1 < n ? kLoops[l].in : kLoops[l].out;
    }
    PyObject *u = PyUFunc_FromFuncAndData(t->functions, t->data, t->types, kLoopCount, d->nin, 1, PyUFunc_None,
                                          t->name.c_str(), nullptr, 0);
    if (!u) throw py::error_already_set();
    py::list defaults;
    for (int k = d->required; k < d->nin; ++k) defaults.append(d->defaults[k]);
    return py::make_tuple(py::reinterpret_steal<py::object>(u), d->nin, d->required, defaults);
}

// ------------------------------------------------------------------ DIRECT

// A Python exception raised by the objective or the callback: kept for
// step() to raise again, while a C++ exception abandons the search.
[[noreturn]] void abandon(py::error_already_set &e) {
    if (t_state) t_state->pending.reset(new py::error_already_set(std::move(e)));
    throw std::runtime_error("The Python objective raised an exception.");
}

// The value of one objective result: a float, or the first element of
// anything NumPy reads as a real number or array of them.
double direct_value(const py::handle &r) {
    if (PyFloat_Check(r.ptr())) return PyFloat_AS_DOUBLE(r.ptr()); // float and numpy.float64
    py::array a = numpy().attr("asarray")(r);
    if (a.dtype().kind() == 'c') throw std::runtime_error("The objective returned a complex value; it must return a real number.");
    const char kind = a.dtype().kind();
    if (a.size() == 0 || !(kind == 'f' || kind == 'i' || kind == 'u' || kind == 'b'))
        throw std::runtime_error("The objective must return a non-empty numeric value.");
    return a.attr("ravel")()[py::int_(0)].cast<double>();
}

class Search {
public:
    // options["batch"] true: objective(points) takes a (k, n) float64 array
    // and returns k values; otherwise objective(x, *extra) takes a 1-D array.
    Search(py::object objective, py::tuple extra, py::dict options) {
        direct::Options o;
        o.lower = options["lower"].cast<std::vector<double>>();
        o.upper = options["upper"].cast<std::vector<double>>();
        auto get = [&](const char *key) -> py::object {
            return options.contains(key) ? py::object(options[key]) : py::object(py::none());
        };
        if (!get("max_evaluations").is_none()) o.max_evaluations = get("max_evaluations").cast<long long>();
        if (!get("max_iterations").is_none()) o.max_iterations = get("max_iterations").cast<long long>();
        if (!get("target").is_none()) {
            o.use_target = true;
            o.target = get("target").cast<double>();
        }
        if (!get("target_tolerance").is_none()) o.target_tolerance = get("target_tolerance").cast<double>();
        if (!get("epsilon").is_none()) o.epsilon = get("epsilon").cast<double>();
        if (!get("maximise").is_none()) o.maximise = get("maximise").cast<bool>();
        if (!get("longest_side").is_none() && get("longest_side").cast<bool>())
            o.size_measure = direct::SizeMeasure::LongestSide;
        if (!get("locally_biased").is_none()) o.locally_biased = get("locally_biased").cast<bool>();
        if (!get("after_iteration").is_none() && get("after_iteration").cast<bool>())
            o.budget_rule = direct::BudgetRule::AfterIteration;
        if (!get("volume_tolerance").is_none()) o.volume_tolerance = get("volume_tolerance").cast<double>();
        if (!get("length_tolerance").is_none()) o.length_tolerance = get("length_tolerance").cast<double>();
        if (!get("size_stop_level").is_none()) o.size_stop_level = get("size_stop_level").cast<int>();
        if (!get("size_stop_evaluations").is_none())
            o.size_stop_min_evaluations = get("size_stop_evaluations").cast<long long>();
        if (!get("level_capacity").is_none()) o.level_capacity = get("level_capacity").cast<int>();
        if (!get("first_tie_only").is_none()) o.first_tie_only = get("first_tie_only").cast<bool>();
        if (!get("skip_hull").is_none()) o.skip_hull = get("skip_hull").cast<bool>();
        if (!get("progress").is_none()) o.show_progress = get("progress").cast<bool>();
        o.progress_sink = [](const std::string &s) {
            py::gil_scoped_acquire gil;
            py::module_::import("sys").attr("stdout").attr("write")(s);
        };
        py::object callback = get("callback");
        if (!callback.is_none())
            o.on_iteration = [callback](const std::vector<double> &x, double, long long, long long) {
                py::gil_scoped_acquire gil;
                try {
                    callback(py::array_t<double>(py::ssize_t(x.size()), x.data()));
                } catch (py::error_already_set &e) {
                    abandon(e);
                }
            };
        const bool batch = !get("batch").is_none() && get("batch").cast<bool>();
        if (batch) {
            direct::BatchObjective f = [objective](const double *points, size_t count, size_t n, double *values) {
                py::gil_scoped_acquire gil;
                try {
                    py::array_t<double> pts({py::ssize_t(count), py::ssize_t(n)});
                    std::memcpy(pts.mutable_data(), points, count * n * sizeof(double));
                    py::array v = numpy().attr("asarray")(objective(pts));
                    if (v.dtype().kind() == 'c')
                        throw std::runtime_error("The objective returned a complex value; it must return a real number.");
                    py::array_t<double> flat = numpy().attr("ravel")(v.attr("astype")("float64"));
                    if (size_t(flat.size()) != count)
                        throw std::runtime_error("The objective returned " + std::to_string(flat.size()) +
                                                 " values for " + std::to_string(count) + " points.");
                    std::memcpy(values, flat.data(), count * sizeof(double));
                } catch (py::error_already_set &e) {
                    abandon(e);
                }
            };
            search_.reset(new direct::Search(std::move(f), std::move(o)));
        } else {
            direct::Objective f = [objective, extra](const double *x, size_t n) {
                py::gil_scoped_acquire gil;
                try {
                    py::array_t<double> point(py::ssize_t(n), x);
                    py::tuple args(1 + extra.size());
                    args[0] = point;
                    for (size_t k = 0; k < extra.size(); ++k) args[k + 1] = extra[k];
                    py::object r = objective(*args);
                    return direct_value(r);
                } catch (py::error_already_set &e) {
                    abandon(e);
                }
            };
            search_.reset(new direct::Search(std::move(f), std::move(o)));
        }
    }

    py::dict run() { return step([&] { return search_->run(); }); }
    py::dict resume(long long evaluations, long long iterations) {
        return step([&] { return search_->resume(evaluations, iterations); });
    }
    long long calls() const { return search_->calls(); }

private:
    template <class F> py::dict step(F body) {
        direct::Result r;
        PendingGuard pending;
        {
            py::gil_scoped_release nogil;
            r = body();
        }
        pending.rethrow();
        if (!r.ok) raise_error(r.error);
        py::dict d;
        d["x"] = py::array_t<double>(py::ssize_t(r.x.size()), r.x.data());
        d["fun"] = r.f;
        d["nfev"] = r.evaluations;
        d["nit"] = r.iterations;
        d["nonfinite"] = r.nonfinite;
        d["status"] = r.status;
        d["message"] = r.status_text;
        return d;
    }
    std::unique_ptr<direct::Search> search_;
};

} // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The embedded host of the mextoolbox plug-ins.";
    if (_import_array() < 0 || _import_umath() < 0) throw py::error_already_set();
    m.def("_make_ufunc", &make_ufunc, py::arg("plugin"), py::arg("name"));
    m.attr("__version__") = MEXTOOLBOX_VERSION;
    m.def("_set_classes", [](py::object error, py::object argument, py::object type, py::object warning,
                             py::object handle) {
        g_error_class = error;
        g_argument_class = argument;
        g_type_class = type;
        g_warning_class = warning;
        g_handle_class = handle;
    });
    m.def("call", [](const std::string &name, int nargout, py::tuple args, py::object lent, py::object follow) {
        return call(name, nargout, std::move(args), std::move(lent), std::move(follow));
    }, py::arg("name"), py::arg("nargout"), py::arg("args"), py::arg("lent") = py::none(),
          py::arg("follow") = py::none(),
          "Calls plug-in NAME with the tuple ARGS; returns the output, or the tuple of outputs when nargout > 1.");
    py::class_<Plugin>(m, "Plugin", py::dynamic_attr())
        .def(py::init([](std::string name, py::object follow, py::object lent, int nargout) {
                 Plugin p;
                 p.name = std::move(name);
                 p.follow = std::move(follow);
                 p.lent = std::move(lent);
                 p.default_nargout = nargout;
                 return p;
             }),
             py::arg("name"), py::arg("follow") = py::none(), py::arg("lent") = py::none(), py::arg("nargout") = 1)
        .def("__call__", &Plugin::operator())
        .def_readonly("name", &Plugin::name)
        .def("_set_checks",
             [](Plugin &p, std::vector<std::string> inputs, bool reads_text, std::vector<size_t> one_value,
                std::string one_value_message, std::vector<size_t> one_column, std::string one_column_message,
                int nan_points) {
                 p.strict = true;
                 p.inputs = std::move(inputs);
                 p.reads_text = reads_text;
                 p.one_value = std::move(one_value);
                 p.one_value_message = std::move(one_value_message);
                 p.one_column = std::move(one_column);
                 p.one_column_message = std::move(one_column_message);
                 p.nan_points = nan_points;
             },
             py::arg("inputs"), py::arg("reads_text"), py::arg("one_value"), py::arg("one_value_message"),
             py::arg("one_column"), py::arg("one_column_message"), py::arg("nan_points"))
        .def("__repr__", [](const Plugin &p) { return "<mextoolbox plug-in " + p.name + ">"; })
        // Pickled by name (for client.submit and the like): unpickling looks
        // the function up in the receiving process's mextoolbox.
        .def("__reduce__", [](py::object self) {
            return py::make_tuple(py::module_::import("mextoolbox._plugins").attr("_resolve"),
                                  py::make_tuple(self.attr("__module__"), self.attr("__name__")));
        });
    m.def("set_plugin_dir", &mexhost::set_plugin_dir);
    m.def("plugin_dir", &mexhost::plugin_dir);
    m.def("list_plugins", &mexhost::list_plugins);
    m.def("live_array_count", &mexhost::live_array_count);
    m.def("live_block_count", &mexhost::live_block_count);
    m.def("_set_num_threads", &mexhost::set_num_threads);
    m.def("_num_threads_setting", &mexhost::num_threads_setting);
    m.def("_set_thread_num_threads", &mexhost::set_thread_num_threads);
    m.def("_thread_num_threads_setting", &mexhost::thread_num_threads_setting);
    // The count a large call from this thread would use, by the plug-ins'
    // own rules (parallel/pool.hpp).
    m.def("_num_threads", [] { return parallel::num_threads(); });
    m.def("set_allocation_limit", &mexhost::set_allocation_limit);
    m.def("allocation_limit", &mexhost::allocation_limit);
    py::class_<Search>(m, "Search")
        .def(py::init<py::object, py::tuple, py::dict>())
        .def("run", &Search::run)
        .def("resume", &Search::resume)
        .def_property_readonly("calls", &Search::calls);
    // A Python value as a host array in a capsule, and a capsule's host
    // array as a Python value (the capsule is spent): the conversions for
    // other modules linked to the host, such as the test suite's.
    m.def("_to_host", [](py::object value) {
        std::vector<py::object> keep;
        Conversion how;
        how.keep = &keep;
        how.lend_float64 = false; // the capsule may outlive `value`
        return host_capsule::wrap(to_host(value, how));
    });
    m.def("_from_host", [](py::object capsule) {
        ArrayPtr a = host_capsule::take(capsule);
        const mxArray *raw = a.get();
        return to_python(raw, std::move(a));
    });
    // Benchmark support: seconds per call of plug-in NAME made from C++ on
    // arrays converted once (the in-process peer of a call from Python).
    m.def("_time_inprocess", [](const std::string &name, int nargout, py::tuple args, int repeats) {
        std::vector<py::object> keep;
        std::vector<ArrayPtr> inputs;
        Conversion how;
        how.keep = &keep;
        how.lend_float64 = false;
        for (auto a : args) inputs.push_back(to_host(a, how));
        std::vector<const mxArray *> in;
        for (auto &a : inputs) in.push_back(a.get());
        py::gil_scoped_release nogil;
        mexhost::call(name, nargout, in); // loads the plug-in
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < repeats; ++k) mexhost::call(name, nargout, in);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
    });
    // Benchmark support: seconds per run of plug-in NAME's exported
    // element-wise loop over float64 arrays ARGS (contiguous, broadcast
    // already) into OUT, called from C++ (the peer of a ufunc call).
    m.def("_time_loop", [](const std::string &name, std::vector<py::array_t<double, py::array::c_style>> args,
                           py::array_t<double, py::array::c_style> out, int repeats) {
        const void *symbol = mexhost::plugin_symbol(name, MEXTOOLBOX_ELEMENTWISE_SYMBOL);
        if (!symbol) throw py::value_error(name + " exports no element-wise kernel");
        const auto *d = reinterpret_cast<mextoolbox_elementwise_getter>(const_cast<void *>(symbol))();
        if (int(args.size()) != d->nin) throw py::value_error("the kernel takes " + std::to_string(d->nin) + " inputs");
        std::vector<char *> pointers;
        std::vector<ptrdiff_t> steps;
        for (auto &a : args) {
            pointers.push_back(reinterpret_cast<char *>(a.mutable_data()));
            steps.push_back(a.size() == 1 ? 0 : ptrdiff_t(sizeof(double)));
        }
        pointers.push_back(reinterpret_cast<char *>(out.mutable_data()));
        steps.push_back(ptrdiff_t(sizeof(double)));
        const ptrdiff_t n = ptrdiff_t(out.size());
        py::gil_scoped_release nogil;
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < repeats; ++k) d->loop(pointers.data(), &n, steps.data(), nullptr);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
    });
    m.def("_roundtrip", [](py::object value) {
        std::vector<py::object> keep;
        Conversion how;
        how.keep = &keep;
        how.lend_float64 = false;
        ArrayPtr a = to_host(value, how);
        const mxArray *raw = a.get();
        return to_python(raw, std::move(a));
    });
}
