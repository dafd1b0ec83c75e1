/*
 * Opens libcurl at run time, fills a table of function pointers from it and initialises it. The
 * result, good or bad, is kept in one static object that later calls share.
 */
#include "net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace net {
namespace {
struct Opened {
    CurlLibrary library;
    bool ok = false;
    std::string error;
};

template <class F>
bool Find(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    // Keeps the first message, so a later missing name does not overwrite it.
    if (!out && error.empty()) error = std::string(CurlLibrary::kFile) + " has no " + name;
    return out != nullptr;
}

Opened Open() {
    Opened o;
    void* handle = dlopen(CurlLibrary::kFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        o.error = std::string("cannot open ") + CurlLibrary::kFile + (why ? std::string(": ") + why : "");
        return o;
    }
    CurlLibrary& l = o.library;
    std::string& e = o.error;
    // Joined with & and not &&, so each name is looked up even when another is missing, and ok
    // needs them all.
    o.ok =
        Find(handle, "curl_global_init", l.global_init, e) & Find(handle, "curl_easy_init", l.easy_init, e) &
        Find(handle, "curl_easy_cleanup", l.easy_cleanup, e) & Find(handle, "curl_easy_reset", l.easy_reset, e) &
        Find(handle, "curl_easy_setopt", l.easy_setopt, e) & Find(handle, "curl_easy_perform", l.easy_perform, e) &
        Find(handle, "curl_easy_getinfo", l.easy_getinfo, e) & Find(handle, "curl_easy_strerror", l.easy_strerror, e) &
        Find(handle, "curl_slist_append", l.slist_append, e) & Find(handle, "curl_slist_free_all", l.slist_free_all, e);
    // Stays open for the rest of the run (its threads and state live that long).
    if (o.ok && l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        o.ok = false;
        o.error = "the network library could not be initialised";
    }
    return o;
}
}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    // The language runs this initialiser once, even with several threads calling; a failure is
    // kept too, so the library is not tried again.
    static const Opened opened = Open();
    if (!opened.ok && error) *error = opened.error;
    return opened.ok ? &opened.library : nullptr;
}
}  // namespace net
