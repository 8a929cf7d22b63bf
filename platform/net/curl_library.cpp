// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// libcurl opened on first use rather than linked: with its TLS, Kerberos,
// LDAP and SSH libraries it is two dozen shared objects whose loading and
// start-up code would otherwise run before main, on the way to the window's
// first paint. The first download opens it, on the download's own thread.
//
// Each function that the downloader calls is defined here with libcurl's own
// signature and passes the call on. When libcurl cannot be opened, every call
// fails the way libcurl itself reports failure, and the update says so.
// The definitions below must not meet the header's type-checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

namespace {

constexpr char kUnavailable[] = "libcurl could not be loaded";

struct Curl {
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);

  template <typename Fn>
  Fn find(const char* name) const {
    return library ? reinterpret_cast<Fn>(dlsym(library, name)) : nullptr;
  }

  decltype(&curl_global_init) global_init = find<decltype(&curl_global_init)>("curl_global_init");
  decltype(&curl_free) free = find<decltype(&curl_free)>("curl_free");
  decltype(&curl_easy_init) easy_init = find<decltype(&curl_easy_init)>("curl_easy_init");
  decltype(&curl_easy_cleanup) easy_cleanup = find<decltype(&curl_easy_cleanup)>("curl_easy_cleanup");
  decltype(&curl_easy_reset) easy_reset = find<decltype(&curl_easy_reset)>("curl_easy_reset");
  decltype(&curl_easy_setopt) easy_setopt = find<decltype(&curl_easy_setopt)>("curl_easy_setopt");
  decltype(&curl_easy_getinfo) easy_getinfo = find<decltype(&curl_easy_getinfo)>("curl_easy_getinfo");
  decltype(&curl_easy_strerror) easy_strerror = find<decltype(&curl_easy_strerror)>("curl_easy_strerror");
  decltype(&curl_multi_init) multi_init = find<decltype(&curl_multi_init)>("curl_multi_init");
  decltype(&curl_multi_cleanup) multi_cleanup = find<decltype(&curl_multi_cleanup)>("curl_multi_cleanup");
  decltype(&curl_multi_add_handle) multi_add_handle = find<decltype(&curl_multi_add_handle)>("curl_multi_add_handle");
  decltype(&curl_multi_remove_handle) multi_remove_handle =
      find<decltype(&curl_multi_remove_handle)>("curl_multi_remove_handle");
  decltype(&curl_multi_perform) multi_perform = find<decltype(&curl_multi_perform)>("curl_multi_perform");
  decltype(&curl_multi_poll) multi_poll = find<decltype(&curl_multi_poll)>("curl_multi_poll");
  decltype(&curl_multi_wakeup) multi_wakeup = find<decltype(&curl_multi_wakeup)>("curl_multi_wakeup");
  decltype(&curl_multi_info_read) multi_info_read = find<decltype(&curl_multi_info_read)>("curl_multi_info_read");
  decltype(&curl_slist_append) slist_append = find<decltype(&curl_slist_append)>("curl_slist_append");
  decltype(&curl_slist_free_all) slist_free_all = find<decltype(&curl_slist_free_all)>("curl_slist_free_all");
  decltype(&curl_url) url = find<decltype(&curl_url)>("curl_url");
  decltype(&curl_url_cleanup) url_cleanup = find<decltype(&curl_url_cleanup)>("curl_url_cleanup");
  decltype(&curl_url_get) url_get = find<decltype(&curl_url_get)>("curl_url_get");
  decltype(&curl_url_set) url_set = find<decltype(&curl_url_set)>("curl_url_set");
};

// Opened once, by whichever thread asks first; never closed.
const Curl& curl() {
  static const Curl opened;
  return opened;
}

}  // namespace

CURLcode curl_global_init(long flags) { return curl().global_init ? curl().global_init(flags) : CURLE_FAILED_INIT; }

void curl_free(void* p) {
  if (curl().free) curl().free(p);
}

CURL* curl_easy_init() { return curl().easy_init ? curl().easy_init() : nullptr; }

void curl_easy_cleanup(CURL* handle) {
  if (curl().easy_cleanup) curl().easy_cleanup(handle);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  return curl().slist_append ? curl().slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (curl().slist_free_all) curl().slist_free_all(list);
}

void curl_easy_reset(CURL* handle) {
  if (curl().easy_reset) curl().easy_reset(handle);
}

// Every option takes one argument, whose type the option's number range tells.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  if (!curl().easy_setopt) return CURLE_FAILED_INIT;
  std::va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    result = curl().easy_setopt(handle, option, va_arg(args, long));
  else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
    result = curl().easy_setopt(handle, option, va_arg(args, curl_off_t));
  else  // data and function pointers alike
    result = curl().easy_setopt(handle, option, va_arg(args, void*));
  va_end(args);
  return result;
}

// Every query takes a pointer to where its answer goes.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  if (!curl().easy_getinfo) return CURLE_FAILED_INIT;
  std::va_list args;
  va_start(args, info);
  const CURLcode result = curl().easy_getinfo(handle, info, va_arg(args, void*));
  va_end(args);
  return result;
}

const char* curl_easy_strerror(CURLcode code) {
  return curl().easy_strerror ? curl().easy_strerror(code) : kUnavailable;
}

CURLM* curl_multi_init() { return curl().multi_init ? curl().multi_init() : nullptr; }

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return curl().multi_cleanup ? curl().multi_cleanup(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  return curl().multi_add_handle ? curl().multi_add_handle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  return curl().multi_remove_handle ? curl().multi_remove_handle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return curl().multi_perform ? curl().multi_perform(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
  return curl().multi_poll ? curl().multi_poll(multi, extra, count, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  return curl().multi_wakeup ? curl().multi_wakeup(multi) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  return curl().multi_info_read ? curl().multi_info_read(multi, left) : nullptr;
}

CURLU* curl_url() { return curl().url ? curl().url() : nullptr; }

void curl_url_cleanup(CURLU* handle) {
  if (curl().url_cleanup) curl().url_cleanup(handle);
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
  return curl().url_get ? curl().url_get(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
  return curl().url_set ? curl().url_set(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}
