// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A whole body in memory as a stream that has fully arrived: for tests of
// what reads a RemoteStream, without a server.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "playback/playlist/remote_stream.h"

namespace tv::test {

class MemoryStream : public RemoteStream {
 public:
  explicit MemoryStream(std::string body, std::string address = "http://tv.example/a.ts")
      : address_(std::move(address)), body_(std::move(body)) {}
  const std::string& address() const override { return address_; }
  std::optional<std::uint64_t> size() const override { return body_.size(); }
  std::ptrdiff_t read(char* buffer, std::size_t length) override {
    const std::size_t n = std::min(length, body_.size() - pos_);
    std::memcpy(buffer, body_.data() + pos_, n);
    pos_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::string_view peek(std::size_t length) override { return std::string_view(body_).substr(pos_, length); }
  bool ended() const override { return true; }
  bool seek(std::uint64_t offset) override {
    if (offset > body_.size()) return false;
    pos_ = offset;
    return true;
  }
  StreamError error() const override { return {}; }

 private:
  std::string address_, body_;
  std::size_t pos_ = 0;
};

}  // namespace tv::test
