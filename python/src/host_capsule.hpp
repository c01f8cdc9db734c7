// A host array handed between extension modules as a Python capsule named
// "mexhost.array". Every module linked to the host library shares its arrays,
// so one module can make an array and another convert it: the capsule owns
// the array until a module takes it (then the capsule is spent and frees
// nothing), and destroys it if nobody does.
#ifndef MEXTOOLBOX_HOST_CAPSULE_HPP
#define MEXTOOLBOX_HOST_CAPSULE_HPP

#include "mexhost.hpp"

#include <pybind11/pybind11.h>

namespace host_capsule {

constexpr const char *kName = "mexhost.array";

// A capsule whose array has been taken has itself as its context (a mark
// that every module reads alike, unlike the address of a module's own object).
inline bool spent(PyObject *capsule) { return PyCapsule_GetContext(capsule) == capsule; }

inline void destroy(PyObject *capsule) {
    if (spent(capsule)) return;
    if (void *p = PyCapsule_GetPointer(capsule, kName)) mxDestroyArray(static_cast<mxArray *>(p));
}

// A capsule owning `a`.
inline pybind11::capsule wrap(mexhost::ArrayPtr a) {
    if (!a) throw pybind11::value_error("no host array to wrap");
    pybind11::capsule c(static_cast<const void *>(a.get()), kName, &destroy);
    a.release();
    return c;
}

// The array of a capsule made by wrap(), now owned by the caller; the
// capsule is spent. Raises ValueError for any other object or a spent capsule.
inline mexhost::ArrayPtr take(pybind11::handle obj) {
    PyObject *c = obj.ptr();
    if (!PyCapsule_IsValid(c, kName) || spent(c))
        throw pybind11::value_error("expected a capsule holding a host array");
    mexhost::ArrayPtr a(static_cast<mxArray *>(PyCapsule_GetPointer(c, kName)));
    PyCapsule_SetContext(c, c);
    return a;
}

} // namespace host_capsule

#endif
