#include "online/curl_library.h"

#include <QLibrary>

#include <cstdio>
#include <mutex>

namespace vtl::online::detail {
namespace {

// The library's file name with its interface version (set by the build from
// the library it was configured with), so that a machine without the
// development files still finds it.
constexpr char kLibraryName[] = VTL_CURL_LIBRARY_NAME;

template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(library.resolve(name));
  return function != nullptr;
}

const CurlLibrary* load() {
  // Stays loaded for the rest of the process: nothing unloads it.
  static QLibrary library(QString::fromLatin1(kLibraryName));
  static CurlLibrary functions;
  const bool complete = library.load() && resolve(library, "curl_global_init", functions.globalInit) &&
                        resolve(library, "curl_easy_init", functions.easyInit) &&
                        resolve(library, "curl_easy_setopt", functions.easySetopt) &&
                        resolve(library, "curl_easy_perform", functions.easyPerform) &&
                        resolve(library, "curl_easy_getinfo", functions.easyGetinfo) &&
                        resolve(library, "curl_easy_cleanup", functions.easyCleanup) &&
                        resolve(library, "curl_slist_append", functions.slistAppend) &&
                        resolve(library, "curl_slist_free_all", functions.slistFreeAll);
  if (!complete) {
    std::fprintf(stderr, "online requests unavailable: %s\n", qPrintable(library.errorString()));
    return nullptr;
  }
  if (functions.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::fprintf(stderr, "online requests unavailable: %s could not be initialised\n", kLibraryName);
    return nullptr;
  }
  return &functions;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  static std::once_flag once;
  static const CurlLibrary* loaded = nullptr;
  std::call_once(once, [] { loaded = load(); });
  return loaded;
}

}  // namespace vtl::online::detail
