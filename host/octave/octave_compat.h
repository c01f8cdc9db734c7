/* Forced include for the GNU Octave builds of the plug-ins (CMake with
 * MEXTOOLBOX_OCTAVE, the Octave package, build_toolbox in Octave).
 *
 * Octave's mexErrMsgTxt and mexErrMsgIdAndTxt put "<plug-in name>: " in
 * front of every message. Many of our messages already begin with the
 * plug-in's name, which the user would then read twice
 * ("gamma_lower: gamma_lower: a < 1e-37"); such a message is passed on
 * without its own prefix, so Octave's shows once. Other messages keep
 * Octave's single prefix. */
#ifndef MEXTOOLBOX_OCTAVE_COMPAT_H
#define MEXTOOLBOX_OCTAVE_COMPAT_H

#include "mex.h"

#ifdef __cplusplus
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

/* Octave's declarations do not say that the error calls never return;
 * saying so keeps the gateways' flow analysis the same as with our host. */
extern "C" {
__attribute__((noreturn)) void mexErrMsgTxt(const char *s);
__attribute__((noreturn)) void mexErrMsgIdAndTxt(const char *id, const char *s, ...);
}

namespace mextoolbox_octave {

/* The message without a leading "<name>: " of the running plug-in. */
inline const char *without_own_name(const char *msg) {
    const char *name = mexFunctionName();
    if (!msg || !name) return msg;
    const size_t n = std::strlen(name);
    if (n > 0 && std::strncmp(msg, name, n) == 0 && msg[n] == ':' && msg[n + 1] == ' ') return msg + n + 2;
    return msg;
}

[[noreturn]] inline void err_txt(const char *msg) { ::mexErrMsgTxt(without_own_name(msg)); }

[[noreturn]] inline void err_id_txt(const char *id, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    const int len = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(len > 0 ? size_t(len) : 0, '\0');
    if (len > 0) std::vsnprintf(&text[0], size_t(len) + 1, fmt, ap);
    va_end(ap);
    /* The formatted text goes through "%s", so a '%' in it stays text. */
    ::mexErrMsgIdAndTxt(id, "%s", without_own_name(text.c_str()));
}

} // namespace mextoolbox_octave

#define mexErrMsgTxt(msg) mextoolbox_octave::err_txt(msg)
#define mexErrMsgIdAndTxt(...) mextoolbox_octave::err_id_txt(__VA_ARGS__)
/* The dimension messages of some gateways went through mxErrMsgTxt. */
#define mxErrMsgTxt(msg) mextoolbox_octave::err_txt(msg)
#endif

#endif
