// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The playlist reader on documents at its size cap (4 MiB), in the shapes
// that once took minutes, and ordinary tags as the reference: each shape
// should cost about as much as any other 4 MiB.
#include <benchmark/benchmark.h>

#include <string>

#include "playback/playlist/address_opener.h"
#include "playback/playlist/playlist_reader.h"

namespace {

std::string filled(std::size_t room, const std::string& unit) {
  std::string out;
  out.reserve(room);
  while (out.size() + unit.size() <= room) out += unit;
  return out;
}

constexpr std::size_t kCap = tv::kMaxPlaylistBytes - 256;

std::string shape(int which) {
  switch (which) {
    case 0:  // one HREF of ampersands
      return "<asx><entry><ref href=\"http://h/" + std::string(kCap, '&') + "\"/></entry></asx>";
    case 1:  // character references without an end
      return "<asx><entry><ref href=\"http://h/" + filled(kCap, "&#x") + "\"/></entry></asx>";
    case 2: {  // a base that grows a folder at each BASE, then loses them
      const std::string there = filled(kCap / 35 * 17, "<base href=\"a/\"/>");
      return "<asx>" + there + filled(kCap / 35 * 18, "<base href=\"../\"/>") + "<ref href=\"x\"/></asx>";
    }
    case 3:  // dot segments in every BASE
      return "<asx>" + filled(kCap, "<base href=\"a/b/../\"/>") + "<ref href=\"x\"/></asx>";
    default:  // the reference: ordinary tags read to the end
      return "<asx>" + filled(kCap, "<param name=\"a\" value=\"b&amp;c\"/>") + "<ref href=\"x\"/></asx>";
  }
}

void ReadAtTheCap(benchmark::State& state) {
  const std::string doc = shape(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(tv::readPlaylist(doc, "http://tv.example/tesmo/c.asx"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(ReadAtTheCap)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
