// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/ts_lead_in.h"

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

// PID 0x1FFF, payload only: a packet every reader drops unread.
const std::string& leadIn() {
  static const std::string bytes = [] {
    std::string packet(TsLeadIn::kPacket, '\xFF');
    packet.replace(0, 4, "\x47\x1F\xFF\x10", 4);
    std::string all;
    // kLength must be a whole multiple of kPacket: the division rounds down, and read() would then
    // copy past the end of this string.
    for (std::size_t i = 0; i < TsLeadIn::kLength / TsLeadIn::kPacket; ++i) all += packet;
    return all;
  }();
  return bytes;
}

}  // namespace

TsLeadIn::TsLeadIn(std::unique_ptr<RemoteStream> inner) : inner_(std::move(inner)) {}

std::optional<std::uint64_t> TsLeadIn::size() const {
  const auto inner = inner_->size();
  if (!inner) return std::nullopt;
  return *inner + kLength;
}

// One read never spans both parts: with 10 bytes of lead-in left and 100 asked for, it returns 10,
// and the next call reads the inner stream.
std::ptrdiff_t TsLeadIn::read(char* buffer, std::size_t length) {
  if (position_ < kLength) {
    const std::size_t n = std::min<std::size_t>(length, kLength - static_cast<std::size_t>(position_));
    std::memcpy(buffer, leadIn().data() + position_, n);
    position_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  const std::ptrdiff_t n = inner_->read(buffer, length);
  if (n > 0) position_ += static_cast<std::uint64_t>(n);
  return n;
}

// Unlike read(), this joins both parts, in peeked_, so a later peek() may overwrite the view
// returned.
std::string_view TsLeadIn::peek(std::size_t length) {
  if (position_ >= kLength) return inner_->peek(length);
  const std::string_view ours = std::string_view(leadIn()).substr(static_cast<std::size_t>(position_));
  peeked_.assign(ours.substr(0, length));
  if (length > ours.size()) peeked_ += inner_->peek(length - ours.size());
  return peeked_;
}

bool TsLeadIn::seek(std::uint64_t offset) {
  // Byte kLength + 5 is inner byte 5; an offset within the lead-in rewinds the inner stream to 0,
  // where reading goes on afterwards.
  const std::uint64_t inner = offset < kLength ? 0 : offset - kLength;
  if (!inner_->seek(inner)) return false;
  position_ = offset;
  return true;
}

}  // namespace tv
