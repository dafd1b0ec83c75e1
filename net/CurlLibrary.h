#pragma once
#include <curl/curl.h>

#include <string>

namespace net {
// libcurl, opened the first time the game talks to a server. A game played
// on its own (the in-process stand-ins, the default) never maps it, nor the
// TLS, Kerberos, LDAP and SSH libraries it pulls in: megabytes of resident
// memory the offline game does not need.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // The library, opened and initialised once (any thread); nullptr when it
    // cannot be opened, the reason then in *error.
    static const CurlLibrary* Get(std::string* error = nullptr);
    // The file opened.
    static constexpr const char* kFile = "libcurl.so.4";
};
}  // namespace net
