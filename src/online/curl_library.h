#pragma once
// libcurl, loaded the first time a request is made rather than with the
// program: with its TLS, LDAP and SSH libraries it would add several
// milliseconds to every start of the desktop program, most of whose sessions
// never go online. Internal to src/online.
#include <curl/curl.h>

namespace vtl::online::detail {

// The libcurl functions the online client calls, resolved from the library.
struct CurlLibrary {
  CURLcode (*globalInit)(long flags) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...) = nullptr;
  CURLcode (*easyPerform)(CURL* handle) = nullptr;
  CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
  void (*easyCleanup)(CURL* handle) = nullptr;
  curl_slist* (*slistAppend)(curl_slist* list, const char* text) = nullptr;
  void (*slistFreeAll)(curl_slist* list) = nullptr;
};

// The library, loaded and initialised once (from any thread); null when it
// cannot be loaded or lacks a function, which is said once on standard error.
const CurlLibrary* curlLibrary();

}  // namespace vtl::online::detail
