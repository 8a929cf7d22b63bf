// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "demo/routes.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "banner_data.h"  // generated from banner.html: kBannerHtml
#include "demo/media_rate.h"

namespace demo {

namespace {

using namespace std::chrono_literals;

// Maps request paths to replies. serve() presets status 200 and calls route(), whose handlers
// change the status where needed and attach either a finished body or a provider that httplib runs
// after the handler has returned. That is why file and list bytes are held by shared pointers, and
// why the log line comes before a streamed body. prepareList() must have filled site.list before
// the first request, as the list handlers dereference it.
constexpr std::string_view kListPath = "/tesmo/list.txt";
constexpr std::string_view kPlaylistPrefix = "/tesmo/norvelasx/";
constexpr std::string_view kPlaylistSuffix = ".asx";
constexpr std::string_view kStartupPath = "/tesmo/kestrix.asx";
constexpr std::string_view kMediaPrefix = "/media/";
constexpr std::string_view kBannerPath = "/first.html";
constexpr const char* kStartupMedia = "kestrix.ts";  // made by make-media
constexpr const char* kListType = "text/plain; charset=utf-8";
constexpr const char* kAsfType = "video/x-ms-asf";

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

void notFound(httplib::Response& res) {
  res.status = 404;
  res.set_content("not found\n", "text/plain");
}

// Encoding the file name keeps spaces, quotes and ampersands from breaking the address or the XML
// around it: "a b.ts" becomes "a%20b.ts".
std::string playlist(const Site& site, const std::string& mediaFile) {
  return "<asx version=\"3.0\"><entry><ref href=\"http://127.0.0.1:" + std::to_string(site.port) + "/media/" +
         encodePathSegment(mediaFile) + "\"/></entry></asx>\n";
}

// A name from the path must stay inside the media folder.
bool safeFileName(std::string_view name) {
  // The path arrives decoded, so "%2F" is already a slash here. Without slashes the name is a
  // single component, and the ban on a leading dot covers "." and ".." as well as hidden files.
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

void serveMedia(Site& site, std::string_view name, httplib::Response& res) {
  namespace fs = std::filesystem;
  // With an error_code, is_regular_file() returns false on a failure instead of throwing, and the
  // client gets a 404.
  std::error_code ec;
  const fs::path path = fs::path(site.options.mediaDir) / fs::path(std::string(name));
  // The name is checked before the disk is touched. An absolute name would have replaced the media
  // folder in the joined path above.
  if (!safeFileName(name) || !fs::is_regular_file(path, ec)) return notFound(res);
  std::ifstream in(path, std::ios::binary);
  auto data = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that could not be opened has failbit set but not eofbit, and ends here as a 404.
  if (!in.good() && !in.eof()) return notFound(res);

  const double rate = realTimeRate(name, *data);
  if (endsWith(name, ".ts")) return serveLiveLoop(res, data, rate, "video/mp2t", *site.stop);
  const char* type = endsWith(name, ".wmv") || endsWith(name, ".asf") ? kAsfType
                     : endsWith(name, ".mp4")                         ? "video/mp4"
                                                                      : "application/octet-stream";
  // A rate of 0 means unpaced. Transport streams have returned above, so paceAll matters only for
  // the other types.
  serveWhole(res, data, site.options.paceAll ? rate : 0.0, type, *site.stop);
}

void serveList(Site& site, const httplib::Request& req, httplib::Response& res) {
  switch (site.options.listMode) {
    case ListMode::NotFound:
      return notFound(res);
    case ListMode::ServerError:
      res.status = 500;
      return res.set_content("internal server error\n", "text/plain");
    case ListMode::Cut:
      return serveCutOff(res, site.list, kListType);
    case ListMode::Silent:
      // Accepted, read, and never answered, until the server shuts down.
      site.log->line(req.method, req.target, "-");
      // Holds this worker thread until shutdown. The log line has to come first, because serve()
      // gets control back only after the wait.
      site.stop->waitForStop();
      res.status = 503;
      return;
    case ListMode::Loop:
      // The redirect points at the same path, so a client goes round until its own limit stops it.
      return res.set_redirect(std::string(kListPath));
    case ListMode::Slow: {
      // About ten pieces over three seconds, whatever the list's size.
      const std::size_t piece = site.list->size() / 10 + 1;
      return serveTrickle(res, site.list, piece, 300ms, kListType, *site.stop);
    }
    case ListMode::Junk:
      return serveWhole(res, site.list, 0.0, "application/octet-stream", *site.stop);
    case ListMode::Ok:
    case ListMode::Huge:
      return serveWhole(res, site.list, 0.0, kListType, *site.stop);
  }
}

void route(Site& site, const httplib::Request& req, httplib::Response& res) {
  if (req.method != "GET" && req.method != "HEAD") {
    res.status = 405;
    return res.set_content("method not allowed\n", "text/plain");
  }
  const std::string_view path = req.path;  // already percent-decoded by httplib
  if (path == kListPath) return serveList(site, req, res);
  if (path == kStartupPath) return res.set_content(playlist(site, kStartupMedia), kAsfType);
  if (path == kBannerPath) return res.set_content(kBannerHtml, "text/html; charset=utf-8");
  if (startsWith(path, kPlaylistPrefix) && endsWith(path, kPlaylistSuffix)) {
    // The length can't go below zero: the prefix ends in a slash, which the suffix lacks, so the
    // two never overlap. "/tesmo/norvelasx/News.asx" has 25 characters, and 25 - 17 - 4 leaves
    // "News".
    const std::string_view name =
        path.substr(kPlaylistPrefix.size(), path.size() - kPlaylistPrefix.size() - kPlaylistSuffix.size());
    const Channel* channel = findChannel(site.channels, name);
    if (!channel) return notFound(res);
    return res.set_content(playlist(site, channel->mediaFile), kAsfType);
  }
  if (startsWith(path, kMediaPrefix)) return serveMedia(site, path.substr(kMediaPrefix.size()), res);
  notFound(res);
}

}  // namespace

std::string encodePathSegment(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : s) {
    // Where char is signed, bytes above 0x7F would be negative and index outside kHex. As
    // unsigned, 0xC3 splits into 12 and 3 and becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

bool prepareList(Site& site, std::string& error) {
  std::string bytes;
  if (site.options.listMode == ListMode::Huge) {
    // Plain numbered names, CR LF, until past 50 MB.
    constexpr std::size_t kHuge = 50u << 20;
    bytes.reserve(kHuge + 32);
    // Stops after the line that reaches the limit, so the list ends on a whole name. The 32 spare
    // bytes reserved above hold that last line without a reallocation.
    for (std::size_t i = 1; bytes.size() < kHuge; ++i) bytes += "Channel " + std::to_string(i) + "\r\n";
  } else if (site.options.listMode == ListMode::Junk) {
    // Fixed pseudo-random bytes: NUL, CR, LF and high bytes all occur.
    std::uint32_t x = 0x2545F491u;
    for (int i = 0; i < 4096; ++i) {
      // Unsigned arithmetic wraps at 32 bits by definition, so each run yields the same bytes. The
      // top byte is used because the low bits of such a generator repeat after short periods.
      x = x * 1664525u + 1013904223u;
      bytes += static_cast<char>(x >> 24);
    }
  } else if (!site.options.listFile.empty()) {
    std::ifstream in(site.options.listFile, std::ios::binary);
    if (!in) {
      error = "cannot read " + site.options.listFile;
      return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    bytes = channelList(site.channels);
  }
  site.list = std::make_shared<const std::string>(std::move(bytes));
  return true;
}

void serve(Site& site, const httplib::Request& req, httplib::Response& res) {
  res.status = 200;
  route(site, req, res);
  // The silent list logs itself on arrival, as it never gets a status.
  const bool silent = site.options.listMode == ListMode::Silent && req.path == kListPath &&
                      (req.method == "GET" || req.method == "HEAD");
  // The silent test mirrors route(), which checks the method first: a POST to the silent list gets
  // a 405 and is logged here like other requests.
  if (!silent) site.log->line(req.method, req.target, std::to_string(res.status));
}

}  // namespace demo
