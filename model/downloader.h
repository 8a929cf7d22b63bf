// The blocking downloader (inetDownload).
#pragma once

#include <string>

namespace tv {

struct Download {
  bool ok = false;
  std::string bytes;  // the whole document when ok
  std::string error;  // why not, in words for the user, when !ok
};

class Downloader {
 public:
  virtual ~Downloader() = default;
  // Fetches the address and returns when the whole document has arrived or the
  // fetch failed. dataType 1: the document as bytes. UI thread; blocks.
  // A status outside 2xx, a body cut short, no connection or no progress within
  // the request time-out are failures.
  virtual Download OpenURL(const std::string& address, int dataType) = 0;
};

}  // namespace tv
