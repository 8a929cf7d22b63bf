// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "demo/media_rate.h"

#include <cstdint>
#include <cstring>

namespace demo {

namespace {

// Estimates a stream's bytes per second from timing stored in the file itself. realTimeRate()
// picks a parser by the name's ending; for transport streams that is clock distance over byte
// distance between packets, for ASF the file size over the play duration. Each parser returns
// nullopt when the timing is missing or makes no sense, and the default rate then stands in, so
// callers always get a positive rate to divide by.
constexpr std::size_t kPacket = 188;
constexpr double kDefaultRate = 125000.0;

// Bytes 10 27 give 0x2710, or 10000. There is no bounds check here: callers make sure that at +
// bytes lies within the file.
std::uint64_t littleEndian(std::string_view s, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// The 27 MHz clock value of a packet's PCR, if it carries one for this PID.
std::optional<std::uint64_t> pcrOf(std::string_view p, int& pid) {
  auto b = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
  // Needs the sync byte, an adaptation field of at least 7 bytes (one of flags, six of PCR) and
  // the PCR flag. The length test keeps payload bytes from being read as a clock.
  if (b(0) != 0x47 || !(b(3) & 0x20) || b(4) < 7 || !(b(5) & 0x10)) return std::nullopt;
  const int thisPid = static_cast<int>(((b(1) & 0x1f) << 8) | b(2));
  // The first PID seen with a PCR is kept for the whole scan, since the clocks of different
  // programmes can't be compared.
  if (pid < 0) pid = thisPid;
  if (thisPid != pid) return std::nullopt;
  const std::uint64_t base = (b(6) << 25) | (b(7) << 17) | (b(8) << 9) | (b(9) << 1) | (b(10) >> 7);
  const std::uint64_t ext = ((b(10) & 1) << 8) | b(11);
  // The base counts at 90 kHz and the extension at 27 MHz: a base of 90000 with extension 0 gives
  // 27000000, one second.
  return base * 300 + ext;
}

}  // namespace

std::optional<double> transportStreamRate(std::string_view file) {
  int pid = -1;
  std::optional<std::uint64_t> first, last;
  std::size_t firstAt = 0, lastAt = 0;
  for (std::size_t at = 0; at + kPacket <= file.size(); at += kPacket) {
    const auto pcr = pcrOf(file.substr(at, kPacket), pid);
    if (!pcr) continue;
    if (!first) {
      first = pcr;
      firstAt = at;
    }
    last = pcr;
    lastAt = at;
  }
  // A single PCR, or a clock that wrapped or restarted so that the last is not above the first,
  // gives no rate. This also rules out a division by zero below.
  if (!first || *last <= *first || lastAt <= firstAt) return std::nullopt;
  const double seconds = static_cast<double>(*last - *first) / 27e6;
  // PCRs 1000 packets and 54000000 ticks apart mean 188000 bytes in 2 seconds, so 94000 bytes per
  // second.
  return static_cast<double>(lastAt - firstAt) / seconds;
}

std::optional<double> asfRate(std::string_view file) {
  static const unsigned char kHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  static const unsigned char kFileProperties[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                    0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
  if (file.size() < 30 || std::memcmp(file.data(), kHeader, 16) != 0) return std::nullopt;
  const std::uint64_t headerSize = littleEndian(file, 16, 8);
  std::size_t at = 30;
  while (at + 24 <= file.size() && at + 24 <= headerSize) {
    const std::uint64_t size = littleEndian(file, at + 16, 8);
    // An object's size includes its own 24-byte header. A size of 0 would keep the loop in place
    // for ever, and comparing with the bytes left avoids a sum that could overflow.
    if (size < 24 || size > file.size() - at) return std::nullopt;
    if (std::memcmp(file.data() + at, kFileProperties, 16) == 0 && at + 88 <= file.size()) {
      // 100 ns units for the duration, milliseconds for the preroll.
      const double seconds = static_cast<double>(littleEndian(file, at + 64, 8)) / 1e7 -
                             static_cast<double>(littleEndian(file, at + 80, 8)) / 1e3;
      if (seconds <= 0) return std::nullopt;
      return static_cast<double>(file.size()) / seconds;
    }
    at += size;
  }
  return std::nullopt;
}

double realTimeRate(std::string_view fileName, std::string_view file) {
  auto endsWith = [&](std::string_view ext) {
    return fileName.size() >= ext.size() && fileName.substr(fileName.size() - ext.size()) == ext;
  };
  std::optional<double> rate;
  if (endsWith(".ts")) rate = transportStreamRate(file);
  if (endsWith(".wmv") || endsWith(".asf")) rate = asfRate(file);
  return rate && *rate > 0 ? *rate : kDefaultRate;
}

}  // namespace demo
