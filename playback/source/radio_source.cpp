// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/radio_source.h"

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

// One UTF-8 sequence's length at `s[i]`, 0 when it is not a valid one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  // The cast keeps bytes above 0x7F positive: as a signed char they would compare below 0x80 and
  // pass for ASCII.
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
  // (0x80 to 0xBF) matches no case and gives 0.
  const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8Length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Splits the inner stream into sound and metadata as chunks arrive. fill() pulls chunks and
// split() sorts them, keeping its place in members because a block may straddle two chunks; read()
// and peek() then serve from audio_, so their callers see sound alone.
class RadioStream : public RemoteStream {
 public:
  RadioStream(std::unique_ptr<RemoteStream> inner, std::function<void(const std::string&)> onTitle)
      : inner_(std::move(inner)),
        interval_(std::max<std::uint64_t>(1, inner_->icyMetaInterval().value_or(0))),
        untilMeta_(interval_),
        onTitle_(std::move(onTitle)) {}

  const std::string& address() const override { return inner_->address(); }
  std::optional<std::uint64_t> size() const override { return std::nullopt; }
  std::ptrdiff_t read(char* buffer, std::size_t length) override {
    // Asks for one byte only, so a live station's reader gets what is there instead of waiting for
    // a full buffer. With nothing held, -1 tells a failed stream from one that ended.
    if (!fill(1)) return audio_.size() > taken_ ? take(buffer, length) : (failed_ ? -1 : 0);
    return take(buffer, length);
  }
  std::string_view peek(std::size_t length) override {
    // The cap bounds what a large peek can make audio_ hold. The view points into audio_, so it
    // lasts only until the next read or peek.
    fill(std::min<std::size_t>(length, std::size_t{1} << 20));
    return std::string_view(audio_).substr(taken_, length);
  }
  bool ended() const override { return ended_; }
  bool seek(std::uint64_t offset) override { return offset == consumed_; }  // a station cannot go back
  StreamError error() const override { return inner_->error(); }

 private:
  std::ptrdiff_t take(char* buffer, std::size_t length) {
    const std::size_t n = std::min(length, audio_.size() - taken_);
    std::memcpy(buffer, audio_.data() + taken_, n);
    taken_ += n;
    consumed_ += n;
    // Starts the buffer afresh once it is used up, or it would grow for as long as the station
    // plays.
    if (taken_ == audio_.size()) {
      audio_.clear();
      taken_ = 0;
    }
    return std::ptrdiff_t(n);
  }

  // Until `want` bytes of sound are held, or the end: false at the end.
  bool fill(std::size_t want) {
    // Loops because a chunk may hold metadata alone and add no sound.
    while (audio_.size() - taken_ < want && !ended_) {
      char chunk[16384];
      const std::ptrdiff_t n = inner_->read(chunk, sizeof chunk);
      if (n <= 0) {
        ended_ = true;
        failed_ = n < 0;
        break;
      }
      split(std::string_view(chunk, std::size_t(n)));
    }
    return audio_.size() - taken_ >= want;
  }

  // Sound bytes to audio_, metadata blocks (a length byte × 16, then the
  // block) to the title.
  void split(std::string_view data) {
    while (!data.empty()) {
      if (untilMeta_ > 0) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(untilMeta_, data.size()));
        audio_.append(data.substr(0, n));
        data.remove_prefix(n);
        untilMeta_ -= n;
        continue;
      }
      if (!metaLength_) {
        // A length byte of 3 announces 48 bytes; 255, the largest, bounds meta_ at 4080. A 0
        // completes at once below with an empty block, which leaves the title as it was.
        metaLength_ = std::size_t(static_cast<unsigned char>(data.front())) * 16;
        data.remove_prefix(1);
        meta_.clear();
      }
      const std::size_t n = std::min(*metaLength_ - meta_.size(), data.size());
      meta_.append(data.substr(0, n));
      data.remove_prefix(n);
      if (meta_.size() == *metaLength_) {
        if (!meta_.empty()) {
          std::string title = stationTitle(meta_);
          // Stations repeat the same block, so only a change is reported; a block without a
          // StreamTitle counts as a change to the empty title.
          if (title != title_) {
            title_ = title;
            if (onTitle_) onTitle_(title_);
          }
        }
        metaLength_.reset();
        untilMeta_ = interval_;
      }
    }
  }

  // Declared before interval_ and untilMeta_, which the constructor computes from it in this
  // order.
  std::unique_ptr<RemoteStream> inner_;
  std::uint64_t interval_, untilMeta_;
  std::optional<std::size_t> metaLength_;
  std::string meta_, title_;
  std::function<void(const std::string&)> onTitle_;
  std::string audio_;
  std::size_t taken_ = 0;
  // Counts sound bytes handed out, without metadata, as seek() compares them.
  std::uint64_t consumed_ = 0;
  bool ended_ = false, failed_ = false;
};

}  // namespace

std::string stationTitle(std::string_view block) {
  constexpr std::string_view kKey = "StreamTitle='";
  const std::size_t at = block.find(kKey);
  if (at == std::string_view::npos) return {};
  std::string_view raw = block.substr(at + kKey.size());
  // The value ends at "';" (a title may hold an apostrophe), or at the block's end.
  const std::size_t end = raw.find("';");
  // Without the closing mark, trailing quotes and NUL padding are trimmed; the explicit length 2
  // keeps the NUL in the set. If nothing else is left, npos + 1 is 0 and the title is empty.
  raw = raw.substr(0, end == std::string_view::npos ? raw.find_last_not_of(std::string_view("'\0", 2)) + 1 : end);
  std::string text;
  if (validUtf8(raw)) {
    text = raw;
  } else {
    for (const char c : raw) {  // Latin-1
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x80) {
        text += c;
      } else {
        // Latin-1 codes are the first 256 of Unicode, so two bytes suffice: 0xE9 becomes 0xC3
        // 0xA9.
        text += char(0xC0 | (u >> 6));
        text += char(0x80 | (u & 0x3F));
      }
    }
  }
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = std::max<std::size_t>(1, utf8Length(text, i));
    const auto c = static_cast<unsigned char>(text[i]);
    const bool control = n == 1 && (c < 0x20 || c == 0x7F);
    if (!control) {
      if (out.size() + n > kMaxStationTitle) break;
      out.append(text, i, n);
    } else if (!out.empty() && out.back() != ' ') {
      // A run of control characters becomes one space, and none at the start, so words on two
      // lines do not join.
      out += ' ';
    }
    i += n;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Takes over the stream. An empty `onTitle` is allowed: the titles are then just removed from the
// sound.
std::unique_ptr<RemoteStream> openRadio(std::unique_ptr<RemoteStream> stream,
                                        std::function<void(const std::string& title)> onTitle) {
  return std::make_unique<RadioStream>(std::move(stream), std::move(onTitle));
}

}  // namespace tv
