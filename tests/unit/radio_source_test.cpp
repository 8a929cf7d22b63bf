// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A station's stream: the metadata blocks taken out of the sound wherever
// the reads fall, and the titles made plain and bounded.
#include "playback/source/radio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A body served in reads of a fixed size, with an icy-metaint.
class Served : public tv::RemoteStream {
 public:
  // The step must be above zero, because a read of no bytes is what ends the reading loop below.
  Served(std::string body, std::uint64_t interval, std::size_t step)
      : body_(std::move(body)), interval_(interval), step_(step) {}
  const std::string& address() const override { return address_; }
  std::optional<std::uint64_t> size() const override { return std::nullopt; }
  // Hands out the least of what was asked for, the fixed step and what is left, so at the end of
  // the body it returns 0 and not an error.
  std::ptrdiff_t read(char* buffer, std::size_t length) override {
    const std::size_t n = std::min({length, step_, body_.size() - at_});
    body_.copy(buffer, n, at_);
    at_ += n;
    return std::ptrdiff_t(n);
  }
  std::string_view peek(std::size_t) override { return {}; }
  bool ended() const override { return at_ == body_.size(); }
  // Succeeds only at the very start, before a byte is read, so a block once read cannot be gone
  // back to.
  bool seek(std::uint64_t offset) override { return offset == 0 && at_ == 0; }
  tv::StreamError error() const override { return {}; }
  std::optional<std::uint64_t> icyMetaInterval() const override { return interval_; }

 private:
  std::string address_ = "http://radio.example/live", body_;
  std::uint64_t interval_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// The length byte counts units of 16, so the text is padded with zeros to the next multiple.
// StreamTitle='One'; is 18 bytes, padded to 32 with a length byte of 2; an empty text becomes a
// lone zero byte.
std::string block(const std::string& text) {
  std::string b = text;
  b.resize((b.size() + 15) / 16 * 16, '\0');
  return std::string(1, char(b.size() / 16)) + b;
}

TEST(RadioSource, TakesTheTitlesOutOfTheSoundWhereverTheReadsFall) {
  const std::string sound = "0123456789abcdef";  // 16 bytes between blocks
  const std::string body = sound + block("StreamTitle='One';") + sound + block("") + sound +
                           block("StreamTitle='Two';StreamUrl='x';") + sound.substr(0, 5);
  // One byte at a time splits every block, 7 drifts across the borders, 16 ends the first read
  // just before a length byte, and 4096 is more than the whole body.
  for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{4096}}) {
    SCOPED_TRACE(step);
    std::vector<std::string> titles;
    auto radio =
        tv::openRadio(std::make_unique<Served>(body, 16, step), [&](const std::string& t) { titles.push_back(t); });
    // Twenty bytes reach past the first block at 16, so the peek must skip it and join 16 bytes of
    // sound to 4 of the next run. The full comparison below shows that peeking used nothing up.
    EXPECT_EQ(radio->peek(20), (sound + sound).substr(0, 20));
    std::string out;
    char buffer[9];
    for (std::ptrdiff_t n; (n = radio->read(buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
    EXPECT_EQ(out, sound + sound + sound + sound.substr(0, 5));
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two"}));  // an empty block keeps the title
  }
}

TEST(RadioSource, TitlesArePlainAndBounded) {
  struct Case {
    std::string block;
    std::string title;
  };
  // The apostrophe in "It's on" shows that a title ends at a quote followed by a semicolon, not at
  // the first quote. A run such as \r\n becomes one space.
  for (const Case& c : {
           Case{"StreamTitle='Artist - Song';StreamUrl='';", "Artist - Song"},
           Case{"StreamTitle='It's on';", "It's on"},
           Case{"StreamTitle='\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5';",
                "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"},  // UTF-8 Thai
           Case{"StreamTitle='Caf\xE9';", "Caf\xC3\xA9"},                                     // Latin-1
           Case{"StreamTitle='a\r\nb\x1B[31mc\tt';", "a b [31mc t"},                          // no control characters
           Case{std::string("StreamTitle='cut", 16) + std::string(20, '\0'), "cut"},          // no end mark
           Case{"StreamUrl='x';", ""},
           Case{"StreamTitle='" + std::string(300, 'x') + "';", std::string(tv::kMaxStationTitle, 'x')},
       }) {
    EXPECT_EQ(tv::stationTitle(c.block), c.title) << c.block;
  }
  // Cut on a character's boundary, never inside one.
  std::string thai;
  for (int i = 0; i < 100; ++i) thai += "\xE0\xB8\xAA";
  // Each character takes 3 bytes, so the limit is rounded down to a multiple of 3: a limit of 100
  // would leave 99 bytes.
  EXPECT_EQ(tv::stationTitle("StreamTitle='" + thai + "';").size(), tv::kMaxStationTitle / 3 * 3);
}

}  // namespace
