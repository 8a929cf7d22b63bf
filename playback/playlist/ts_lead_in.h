// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// An MPEG-TS stream as the video library is given it: three null packets of
// our own go in front. The library probes every stream for archives (tar's
// "ustar" at byte 257, LHA's "-lh" at byte 2, ...) before its demultiplexer
// runs, and a server could make a valid TS look like one; with the first 564
// bytes ours, none of those probes can match, and every TS reader skips null
// packets. Qt-free.
#pragma once

#include <memory>

#include "playback/playlist/remote_stream.h"

namespace tv {

class TsLeadIn final : public RemoteStream {
 public:
  static constexpr std::size_t kPacket = 188;
  static constexpr std::size_t kLength = 3 * kPacket;

  explicit TsLeadIn(std::unique_ptr<RemoteStream> inner);

  // Offsets and the size count the lead-in; the rest is the inner stream's.
  const std::string& address() const override { return inner_->address(); }
  std::optional<std::uint64_t> size() const override;
  std::ptrdiff_t read(char* buffer, std::size_t length) override;
  std::string_view peek(std::size_t length) override;
  bool ended() const override { return position_ >= kLength && inner_->ended(); }
  bool seek(std::uint64_t offset) override;
  StreamError error() const override { return inner_->error(); }

 private:
  std::unique_ptr<RemoteStream> inner_;
  std::uint64_t position_ = 0;  // in the lead-in while below kLength
  std::string peeked_;          // what peek() joined from both parts
};

}  // namespace tv
