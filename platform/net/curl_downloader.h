// The blocking downloader over libcurl. This is the only file pair that talks
// to libcurl.
#pragma once

#include <cstddef>

#include "model/downloader.h"

namespace tv {

class CurlDownloader : public Downloader {
 public:
  // A hostile server must not be able to exhaust memory; a channel list of
  // 50 MB still fits.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

  // timeoutSeconds: a fetch fails when no connection is made within that time,
  // or when no byte arrives for that long. A slow download that keeps making
  // progress is never cut off. maxBytes: a longer document is a failure.
  explicit CurlDownloader(long timeoutSeconds = 60,
                          std::size_t maxBytes = kDefaultMaxBytes);

  // Fetches an http:// or https:// address with the system's default
  // connection settings (libcurl's proxy environment variables), port 80
  // unless the address names one, following at most 10 redirects (again only
  // to http or https). Characters a URL may not carry raw (spaces, UTF-8) are
  // percent-encoded on the wire; the caller's string is not changed.
  //
  // Thread: the caller's (the UI thread); blocks until done. Any number of
  // instances may be used from different threads.
  //
  // Returns ok with the exact bytes of the body for a 2xx answer (an empty body
  // is an empty document). Otherwise !ok, no bytes, and error says in plain
  // words what failed, without the address, e.g. "could not connect to
  // 127.0.0.1:8470 (connection refused)", "the server answered 404 Not Found",
  // "no data for 60 seconds", "the download was cut off", "too many
  // redirects (more than 10)", "the document is larger than 64 MiB".
  // dataType must be 1 (bytes); any other value fails without a request.
  Download OpenURL(const std::string& address, int dataType) override;

 private:
  long timeoutSeconds_;
  std::size_t maxBytes_;
};

}  // namespace tv
