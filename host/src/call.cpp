// Plug-in loading and calling, the feval callback and the host-side
// function registry.
#include "context.hpp"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#ifndef MEXHOST_DEFAULT_PLUGIN_DIR
// Used only when set_plugin_dir was never given a non-empty directory and MEXHOST_PLUGIN_DIR is
// unset or empty; being relative, it is taken from the process's working directory.
#define MEXHOST_DEFAULT_PLUGIN_DIR "build/mex"
#endif

using mexhost::detail::raise;

namespace {

using EntryPoint = void (*)(int, mxArray *[], int, const mxArray *[]);

// Guards g_plugin_dir, g_loaded, g_by_name and g_functions; it is not recursive, so code holding
// it must not call plugin_dir() or find_function().
std::mutex g_mutex;
std::string g_plugin_dir;
// A loaded plug-in: its loader handle and entry point.
struct Loaded {
    void *handle;
    EntryPoint entry;
};
// Keyed by full path, so one name in two directories gives two separate loads; entries are never
// erased and no handle is closed here.
std::map<std::string, Loaded> g_loaded; // key: full path
// Shared pointers let a feval that has already fetched a callable keep using it even if the name
// is replaced or unregistered meanwhile.
std::map<std::string, std::shared_ptr<mexhost::HostFunction>> g_functions;

const char *kSuffix = ".mexa64";

// A letter, then letters, digits or '_' only: "abs2" passes, while "../x" and "a.b" fail, so a
// name cannot add a separator or extension to the path built from it.
bool valid_name(const std::string &name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])))) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The plug-in last resolved for each name, with the directory it came
// from: repeated calls skip building the path and the loader lookup.
std::map<std::string, std::pair<std::string, Loaded>> g_by_name;

// The fast path returns the cached entry without building a path or validating; only names that
// passed valid_name and loaded are ever cached.
Loaded resolve_loaded(const std::string &name) {
    // Read before taking g_mutex, because plugin_dir() locks it itself.
    std::string dir = mexhost::plugin_dir();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_by_name.find(name);
        // The cache holds only if the directory is unchanged; after set_plugin_dir points
        // elsewhere the name is resolved again under the new path.
        if (it != g_by_name.end() && it->second.first == dir) return it->second.second;
    }
    if (!valid_name(name)) raise("Undefined function '" + name + "': not a valid plug-in name.");
    std::string path = dir + "/" + name + kSuffix;
    // Held through dlopen, so two threads resolving the same new path load and record it once.
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_loaded.find(path);
    if (it != g_loaded.end()) {
        g_by_name[name] = {dir, it->second};
        return it->second;
    }
    // RTLD_NOW reports unresolved symbols here instead of during a call; RTLD_LOCAL keeps each
    // plug-in's mexFunction from resolving against another's.
    void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // A file that cannot be opened is reported as an undefined function; one that exists but
        // fails to load gets the loader's own message.
        FILE *f = std::fopen(path.c_str(), "rb");
        if (!f) raise("Undefined function '" + name + "': no plug-in " + name + kSuffix + " in " + dir + ".");
        std::fclose(f);
        const char *why = dlerror();
        raise("Cannot load plug-in '" + name + "': " + (why ? why : "unknown loader error"));
    }
    void *sym = dlsym(h, "mexFunction");
    if (!sym) raise("Plug-in '" + name + "' does not export mexFunction.");
    const Loaded loaded{h, reinterpret_cast<EntryPoint>(sym)};
    g_loaded[path] = loaded; // kept loaded for the life of the process
    g_by_name[name] = {dir, loaded};
    return loaded;
}

EntryPoint resolve(const std::string &name) { return resolve_loaded(name).entry; }

std::shared_ptr<mexhost::HostFunction> find_function(const std::string &name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_functions.find(name);
    return it == g_functions.end() ? nullptr : it->second;
}

// Each mxChar is cast to char one by one, so only codes within char's range come through
// unchanged.
std::string char_to_string(const mxArray *a) {
    std::string s;
    size_t n = mxGetNumberOfElements(a);
    const mxChar *d = static_cast<const mxChar *>(mxGetData(a));
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(d[i]));
    return s;
}

// Runs `body` as one call with its own context; on return the context's
// remaining arrays and blocks are released.
struct ScopedCall {
    // Each call gets its own context, so nested calls never share arrays or blocks.
    CallContext ctx;
    ScopedCall() { mexhost::detail::push_context(&ctx); }
    ~ScopedCall() {
        // Popped before teardown so nothing done while destroying is linked into the dying
        // context; arrays go before blocks.
        mexhost::detail::pop_context();
        mexhost::detail::destroy_all(&ctx);
        mexhost::detail::free_blocks(&ctx);
    }
};

} // namespace

namespace mexhost {

void set_plugin_dir(const std::string &dir) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_plugin_dir = dir;
}

// The environment is read on every call, so with no explicit directory a change to
// MEXHOST_PLUGIN_DIR applies from the next resolution.
std::string plugin_dir() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_plugin_dir.empty()) return g_plugin_dir;
    const char *env = std::getenv("MEXHOST_PLUGIN_DIR");
    return env && *env ? env : MEXHOST_DEFAULT_PLUGIN_DIR;
}

// "fft.mexa64" lists as "fft", while a bare ".mexa64" is skipped for having no name; names are not
// checked with valid_name, and a missing directory gives an empty list.
std::vector<std::string> list_plugins() {
    std::vector<std::string> names;
    std::string dir = plugin_dir();
    DIR *d = opendir(dir.c_str());
    if (!d) return names;
    size_t sl = std::strlen(kSuffix);
    while (dirent *e = readdir(d)) {
        std::string f = e->d_name;
        if (f.size() > sl && f.compare(f.size() - sl, sl, kSuffix) == 0) names.push_back(f.substr(0, f.size() - sl));
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Failures come back in r.error rather than as exceptions: a negative nargout, a resolution error
// and any exception from the plug-in.
CallResult call(const std::string &name, int nargout, const std::vector<const mxArray *> &inputs) {
    CallResult r;
    if (nargout < 0) {
        r.error = "Number of requested outputs must not be negative.";
        return r;
    }
    EntryPoint fn;
    try {
        fn = resolve(name);
    } catch (const Error &e) {
        r.error = e.what();
        return r;
    }
    // At least one slot, so with nargout 0 the plug-in may still set plhs[0].
    size_t nslots = size_t(std::max(nargout, 1));
    std::vector<mxArray *> plhs(nslots, nullptr);
    std::vector<const mxArray *> prhs(inputs);
    {
        // Scoped to this block so the context's leftovers are freed before the result is returned.
        ScopedCall call;
        try {
            fn(nargout, plhs.data(), int(prhs.size()), prhs.data());
            // Only the requested slots must be filled; slot 0 stays optional when nargout is 0.
            for (int i = 0; i < nargout; ++i)
                if (!plhs[size_t(i)])
                    raise("Output argument " + std::to_string(i + 1) + " was not assigned by plug-in '" + name + "'.");
            // Hand the outputs to the caller; an output the plug-in did not
            // create in this call (an input passed back) is copied.
            for (size_t i = 0; i < nslots; ++i) {
                mxArray *o = plhs[i];
                if (!o) continue;
                // Arrays made in this call are detached and handed over; any other (an input
                // returned, or an array from outside any call) is copied.
                if (o->ctx == &call.ctx) {
                    detail::release_from_call(o);
                } else {
                    // A null context is pushed so the copy links to no call and is not destroyed
                    // with this one.
                    mexhost::detail::push_context(nullptr);
                    o = mxDuplicateArray(o);
                    mexhost::detail::pop_context();
                }
                r.outputs.emplace_back(o);
            }
            r.ok = true;
        } catch (const Error &e) {
            r.error = e.what();
        } catch (const std::bad_alloc &) {
            r.error = "Out of memory.";
        } catch (const std::exception &e) {
            r.error = e.what();
        }
        if (!r.ok) r.outputs.clear(); // anything already stored is freed with the call
        // Taken before the ScopedCall destructor runs at the closing brace.
        r.warnings = std::move(call.ctx.warnings);
        r.printed = std::move(call.ctx.printed);
    }
    // Example: nargout 0 and plhs[0] left unset gives outputs {null}; for nargout 3, all three
    // slots were checked non-null above.
    if (r.ok) {
        // Keep one slot per requested output; nargout == 0 keeps the first.
        while (r.outputs.size() < nslots) r.outputs.emplace_back(nullptr);
    }
    return r;
}

// A symbol that is absent or defined outside the plug-in yields null, but an unknown or unloadable
// plug-in still raises from resolve_loaded.
const void *plugin_symbol(const std::string &name, const char *symbol) {
    const Loaded loaded = resolve_loaded(name);
    std::lock_guard<std::mutex> lock(g_mutex);
    // dlsym on the plug-in's own handle: a symbol of the host library or of
    // another plug-in does not count.
    void *sym = dlsym(loaded.handle, symbol);
    Dl_info info;
    if (!sym || !dladdr(sym, &info)) return nullptr;
    Dl_info own;
    // Same base address as mexFunction means the symbol lies in the plug-in's own object, since
    // dlsym on a handle also searches that object's dependencies.
    if (!dladdr(reinterpret_cast<void *>(loaded.entry), &own) || own.dli_fbase != info.dli_fbase) return nullptr;
    return sym;
}

// The caller keeps ownership of the inputs; only raw pointers are passed on.
CallResult call(const std::string &name, int nargout, const std::vector<ArrayPtr> &inputs) {
    std::vector<const mxArray *> in;
    for (const auto &a : inputs) in.push_back(a.get());
    return call(name, nargout, in);
}

// Replacing a name swaps the shared pointer, so a call already holding the old callable finishes
// with it.
void register_function(const std::string &name, HostFunction f) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_functions[name] = std::make_shared<HostFunction>(std::move(f));
}

void unregister_function(const std::string &name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_functions.erase(name);
}

bool has_function(const std::string &name) { return find_function(name) != nullptr; }

// With m = 2, n = 3, re must hold 6 values or none; the array is created first, so when a check
// raises, ArrayPtr releases it.
ArrayPtr make_double(size_t m, size_t n, const std::vector<double> &re, const std::vector<double> &im) {
    ArrayPtr a(mxCreateDoubleMatrix(m, n, im.empty() ? mxREAL : mxCOMPLEX));
    size_t count = m * n;
    if (!re.empty() && re.size() != count) raise("make_double: wrong number of real values.");
    if (!im.empty() && im.size() != count) raise("make_double: wrong number of imaginary values.");
    std::copy(re.begin(), re.end(), mxGetPr(a.get()));
    if (!im.empty()) std::copy(im.begin(), im.end(), mxGetPi(a.get()));
    return a;
}

ArrayPtr make_array(const std::vector<size_t> &dims, mxClassID cls, bool complex) {
    if (cls == mxCELL_CLASS) return ArrayPtr(mxCreateCellArray(dims.size(), dims.data()));
    if (cls == mxCHAR_CLASS) return ArrayPtr(mxCreateCharArray(dims.size(), dims.data()));
    return ArrayPtr(mxCreateNumericArray(dims.size(), dims.data(), cls, complex ? mxCOMPLEX : mxREAL));
}

ArrayPtr make_scalar(double v) { return ArrayPtr(mxCreateDoubleScalar(v)); }

ArrayPtr make_string(const std::string &s) { return ArrayPtr(mxCreateString(s.c_str())); }

// Built from a 1 x 1 cell so it is allocated and linked like any array, then retagged; the element
// list is cleared so it is not treated as a cell. With fn null, feval looks the name up in the
// registry at call time.
ArrayPtr make_function_handle(const std::string &name) {
    mxArray *a = mxCreateCellMatrix(1, 1); // allocated through the normal path
    a->cells.clear();
    a->cls = mxFUNCTION_CLASS;
    a->dims = {1, 1};
    a->fname = name;
    return ArrayPtr(a);
}

// The display text becomes fname, but feval uses the bound fn first.
ArrayPtr make_function_handle(HostFunction f, const std::string &display) {
    ArrayPtr a = make_function_handle(display);
    a->fn = std::make_shared<HostFunction>(std::move(f));
    return a;
}

std::string function_handle_name(const mxArray *a) {
    return a && a->cls == mxFUNCTION_CLASS ? a->fname : std::string();
}

const HostFunction *function_handle_callable(const mxArray *a) {
    return a && a->cls == mxFUNCTION_CLASS ? a->fn.get() : nullptr;
}

ArrayPtr make_sparse(size_t m, size_t n, const std::vector<size_t> &ir, const std::vector<size_t> &jc,
                     const std::vector<double> &re, const std::vector<double> &im) {
    // The size test runs first so jc[0] and jc[n] are valid. Example: m = 3, n = 2, jc = {0, 2,
    // 3}, ir = {0, 2, 1} puts rows 0 and 2 in column 0 and row 1 in column 1.
    if (jc.size() != n + 1 || jc[0] != 0 || ir.size() != jc[n] || re.size() != jc[n] ||
        (!im.empty() && im.size() != jc[n]))
        raise("make_sparse: inconsistent compressed-column parts.");
    for (size_t j = 0; j < n; ++j) {
        if (jc[j + 1] < jc[j]) raise("make_sparse: column starts must not decrease.");
        for (size_t k = jc[j]; k < jc[j + 1]; ++k)
            if (ir[k] >= m || (k > jc[j] && ir[k] <= ir[k - 1]))
                raise("make_sparse: row indices must be increasing and below the row count.");
    }
    // nzmax equals the stored count jc[n]; all checks precede allocation.
    ArrayPtr a(mxCreateSparse(m, n, re.size(), im.empty() ? mxREAL : mxCOMPLEX));
    std::copy(re.begin(), re.end(), mxGetPr(a.get()));
    if (!im.empty()) std::copy(im.begin(), im.end(), mxGetPi(a.get()));
    std::copy(ir.begin(), ir.end(), mxGetIr(a.get()));
    std::copy(jc.begin(), jc.end(), mxGetJc(a.get()));
    return a;
}

ArrayPtr make_cell(size_t m, size_t n, std::vector<ArrayPtr> elems) {
    if (elems.size() != m * n) raise("make_cell: wrong number of elements.");
    ArrayPtr c(mxCreateCellMatrix(m, n));
    // release() hands each element to the cell, which owns it from here on.
    for (size_t i = 0; i < elems.size(); ++i) mxSetCell(c.get(), i, elems[i].release());
    return c;
}

} // namespace mexhost

// Only feval is served, and only host functions: a handle's bound callable, else the registry
// entry for its name, or the registry entry for a char name; plug-ins cannot be reached this way.
extern "C" int mexCallMATLAB(int nlhs, mxArray *plhs[], int nrhs, mxArray *prhs[], const char *name) {
    if (!name || std::strcmp(name, "feval") != 0)
        raise(std::string("mexCallMATLAB: only \"feval\" is available in this host, not \"") + (name ? name : "") +
              "\".");
    if (nrhs < 1 || !prhs || !prhs[0]) raise("feval: no function given.");
    if (nlhs < 0) raise("feval: negative output count.");
    const mxArray *f = prhs[0];
    std::shared_ptr<mexhost::HostFunction> fn;
    std::string fname;
    if (f->cls == mxFUNCTION_CLASS) {
        fn = f->fn;
        fname = f->fname;
        if (!fn) fn = find_function(fname);
    } else if (f->cls == mxCHAR_CLASS) {
        fname = char_to_string(f);
        fn = find_function(fname);
    } else {
        raise("feval: the first argument must be a function handle or a function name.");
    }
    if (!fn) raise("Undefined function '" + fname + "'.");
    // At least one slot, as in call(), so a callable may set out[0] when nlhs is 0.
    size_t nslots = size_t(std::max(nlhs, 1));
    std::vector<mxArray *> out(nslots, nullptr);
    // The function argument is dropped; the callable sees prhs[1..nrhs-1].
    std::vector<const mxArray *> args(prhs + 1, prhs + nrhs);
    (*fn)(nlhs, out.data(), nrhs - 1, args.data());
    for (int i = 0; i < nlhs; ++i)
        if (!out[size_t(i)]) {
            for (mxArray *o : out)
                if (o && o->ctx == mexhost::detail::current_context()) mxDestroyArray(o);
            raise("Function '" + fname + "' did not return output " + std::to_string(i + 1) + ".");
        }
    for (size_t i = 0; i < size_t(std::max(nlhs, 0)); ++i) {
        mxArray *o = out[i];
        // An argument handed straight back is copied so the plug-in owns it.
        if (std::find(args.begin(), args.end(), o) != args.end()) o = mxDuplicateArray(o);
        else mexhost::detail::adopt_into_call(o);
        plhs[i] = o;
    }
    // With nlhs 0 the optional first result is not handed back, so it is destroyed here.
    if (nlhs == 0 && out[0]) mxDestroyArray(out[0]);
    return 0;
}
