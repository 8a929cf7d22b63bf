// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/address_opener.h"

#include <utility>

#include "playback/playlist/media_sniff.h"
#include "playback/playlist/playlist_reader.h"
#include "playback/playlist/stream_scheme.h"

namespace tv {

namespace {

// What went wrong: the stream, or what was in it.
struct Trouble {
  StreamError error;
  PlaylistProblem problem = PlaylistProblem::None;
  explicit operator bool() const { return error || problem != PlaylistProblem::None; }
};

OpenedAddress failed(const Trouble& trouble) {
  OpenedAddress o;
  o.error = trouble.error;
  o.problem = trouble.problem;
  return o;
}
OpenedAddress failed(StreamError error) { return failed(Trouble{error}); }
OpenedAddress failed(PlaylistProblem problem) { return failed(Trouble{{}, problem}); }

OpenedAddress entries(std::vector<std::string> list) {
  OpenedAddress o;
  o.kind = OpenedAddress::Kind::Entries;
  o.entries = std::move(list);
  return o;
}

// The whole body, or what stopped it.
bool readWhole(RemoteStream& s, std::string& body, Trouble& trouble) {
  char buffer[16384];
  while (true) {
    const std::ptrdiff_t n = s.read(buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      trouble.error = s.error();
      return false;
    }
    if (body.size() + static_cast<std::size_t>(n) > kMaxPlaylistBytes) {
      trouble.problem = PlaylistProblem::TooLarge;
      return false;
    }
    body.append(buffer, static_cast<std::size_t>(n));
  }
}

class Expander {
 public:
  Expander(StreamOpener& opener, const std::shared_ptr<Cancellation>& cancel) : opener_(opener), cancel_(cancel) {}

  void add(const Playlist& playlist, int depth) {
    for (const Playlist::Entry& entry : playlist.entries) {
      if (out_.size() >= kMaxPlaylistEntries || cancel_->cancelled()) return;
      if (!entry.playlistRef) {
        for (const std::string& ref : entry.refs)
          if (out_.size() < kMaxPlaylistEntries) out_.push_back(ref);
        continue;
      }
      expandRef(entry.refs.front(), depth + 1);
    }
  }

  std::vector<std::string> take() { return std::move(out_); }
  const Trouble& trouble() const { return trouble_; }

 private:
  void expandRef(const std::string& ref, int depth) {
    const StreamAddress vetted = vetServerAddress(ref);
    if (vetted.route != StreamRoute::Fetch) {
      out_.push_back(ref);  // refused or handed on when its turn comes, like any entry
      return;
    }
    if (depth > kMaxPlaylistDepth || ++fetches_ > kMaxPlaylistFetches) {
      trouble_ = {{}, PlaylistProblem::NestedTooDeep};
      return;
    }
    OpenedStream opened = opener_.open(vetted.address, cancel_);
    if (!opened.redirect.empty()) {
      out_.push_back(opened.redirect);
      return;
    }
    if (!opened.stream) {
      trouble_ = {opened.error};
      return;
    }
    std::string body;
    Trouble trouble;
    if (!readWhole(*opened.stream, body, trouble)) {
      trouble_ = trouble;
      return;
    }
    const Playlist nested = readPlaylist(body, opened.stream->address(), cancel_.get());
    if (cancel_->cancelled()) return;
    if (nested.format == Playlist::Format::NotAPlaylist) {
      // Not a playlist after all: the address itself is the entry.
      out_.push_back(vetted.address);
      return;
    }
    add(nested, depth);
  }

  StreamOpener& opener_;
  const std::shared_ptr<Cancellation>& cancel_;
  std::vector<std::string> out_;
  Trouble trouble_;  // the last ENTRYREF's
  int fetches_ = 0;
};

}  // namespace

OpenedAddress openAddress(const std::string& address, StreamOpener& opener,
                          const std::shared_ptr<Cancellation>& cancel) {
  OpenedStream opened = opener.open(address, cancel);
  if (!opened.redirect.empty()) return entries({opened.redirect});
  if (!opened.stream) return failed(opened.error);
  RemoteStream& stream = *opened.stream;

  // Asked for in steps, as the signatures need them: a live stream of a still
  // picture sends its first two packets alone, and a second piece is a frame away.
  std::string_view head;
  MediaFormat format;
  for (const std::size_t step : {std::size_t(200), std::size_t(2 * 188 + 1), kSniffBytes}) {
    head = stream.peek(step);
    format = sniffMedia(head, stream.ended());
    if (format.verdict != MediaFormat::Verdict::NeedMore || cancel->cancelled()) break;
  }
  if (cancel->cancelled()) return failed(StreamError{StreamFault::Stopped});
  // A manifest is told by its text, which may need the whole head.
  if (format.verdict != MediaFormat::Verdict::Media && head.size() < kSniffBytes && !stream.ended())
    head = stream.peek(kSniffBytes);
  if (const ManifestKind manifest = sniffManifest(head); manifest != ManifestKind::None) {
    OpenedAddress o;
    o.kind = OpenedAddress::Kind::Manifest;
    o.manifest = manifest;
    o.stream = std::move(opened.stream);
    return o;
  }
  if (format.verdict == MediaFormat::Verdict::Media) {
    OpenedAddress o;
    o.kind = OpenedAddress::Kind::Media;
    o.demux = std::string(format.demux);
    o.avformat = std::string(format.avformat);
    o.stream = std::move(opened.stream);
    return o;
  }
  if (head.empty() && stream.error()) return failed(stream.error());

  std::string body;
  Trouble trouble;
  if (!readWhole(stream, body, trouble)) return failed(trouble);
  const Playlist playlist = readPlaylist(body, stream.address(), cancel.get());
  if (cancel->cancelled()) return failed(StreamError{StreamFault::Stopped});
  if (playlist.format == Playlist::Format::NotAPlaylist) return failed(playlist.problem);
  Expander expander(opener, cancel);
  expander.add(playlist, 0);
  if (cancel->cancelled()) return failed(StreamError{StreamFault::Stopped});
  std::vector<std::string> list = expander.take();
  if (list.empty()) return expander.trouble() ? failed(expander.trouble()) : failed(PlaylistProblem::NoEntries);
  return entries(std::move(list));
}

}  // namespace tv
