// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/asx_reader.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "playback/playlist/address.h"
#include "playback/playlist/playlist_text.h"
#include "playback/playlist/remote_stream.h"
#include "support/text/ascii.h"

namespace tv {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool isNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return isAlpha(c) || isDigit(c) || c == '_' || c == '-' || c == ':' || c == '.' || u >= 0x80;
}

// One character reference or named entity at the start of `s` (after the
// '&'), or nothing when it is not one; `length` covers up to the ';'.
std::optional<std::string> entity(std::string_view s, std::size_t& length) {
  // No reference is longer than "#x10FFFF": the ';' is looked for that far
  // only, or a value of a million '&' is read a million times over.
  const std::size_t semi = s.substr(0, 11).find(';');
  if (semi == std::string_view::npos) return std::nullopt;
  const std::string_view name = s.substr(0, semi);
  length = semi + 1;
  constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
  for (const auto& [n, v] : kNamed)
    if (equalNoCase(name, n)) return std::string(v);
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t cp = 0;
  for (const char c : digits) {
    const auto u = static_cast<unsigned char>(c);
    const int d = isDigit(c) ? c - '0' : (hex && std::isxdigit(u)) ? toLower(c) - 'a' + 10 : -1;
    if (d < 0) return std::nullopt;
    cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    if (cp > 0x10FFFF) return std::nullopt;
  }
  if (cp == 0 || (cp >= 0xD800 && cp < 0xE000)) return std::nullopt;
  std::string out;
  appendUtf8(out, cp);
  return out;
}

std::string decodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::size_t length = 0;
    if (s[i] == '&') {
      if (auto text = entity(s.substr(i + 1), length)) {
        out += *text;
        i += length;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Of its attributes a tag keeps only the one the reader uses, HREF (the
// first one, decoded): a tag of a million attributes costs no memory.
struct Tag {
  std::string name;  // lower case
  bool closing = false;
  std::optional<std::string> href;
};

// Walks the tags of a loose XML text: comments, declarations and CDATA are
// skipped, text between tags is ignored, and an unterminated construct ends
// the walk.
class TagScanner {
 public:
  explicit TagScanner(std::string_view text) : text_(text) {}

  std::optional<Tag> next() {
    while (true) {
      const std::size_t open = text_.find('<', pos_);
      if (open == std::string_view::npos) return std::nullopt;
      pos_ = open + 1;
      const std::string_view rest = text_.substr(pos_);
      if (rest.starts_with("!--")) {
        if (!skipPast("-->")) return std::nullopt;
      } else if (rest.starts_with("![CDATA[")) {
        if (!skipPast("]]>")) return std::nullopt;
      } else if (rest.starts_with("?")) {
        if (!skipPast("?>")) return std::nullopt;
      } else if (rest.starts_with("!")) {
        if (!skipPast(">")) return std::nullopt;
      } else if (auto tag = readTag()) {
        return tag;
      }
    }
  }

 private:
  bool skipPast(std::string_view end) {
    const std::size_t at = text_.find(end, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + end.size();
    return true;
  }

  std::optional<Tag> readTag() {
    Tag tag;
    if (pos_ < text_.size() && text_[pos_] == '/') {
      tag.closing = true;
      ++pos_;
    }
    const std::size_t nameStart = pos_;
    while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
    if (pos_ == nameStart) return std::nullopt;  // "a < b" in text
    tag.name = lowered(text_.substr(nameStart, pos_ - nameStart));
    while (pos_ < text_.size()) {
      while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
      if (pos_ >= text_.size()) break;
      const char c = text_[pos_];
      if (c == '>') {
        ++pos_;
        return tag;
      }
      if (c == '/' || !isNameChar(c)) {
        ++pos_;
        continue;
      }
      const std::size_t keyStart = pos_;
      while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
      const bool wanted = !tag.href && equalNoCase(text_.substr(keyStart, pos_ - keyStart), "href");
      while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
      std::string_view value;
      if (pos_ < text_.size() && text_[pos_] == '=') {
        ++pos_;
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\'')) {
          const char quote = text_[pos_++];
          const std::size_t end = text_.find(quote, pos_);
          if (end == std::string_view::npos) return std::nullopt;
          value = text_.substr(pos_, end - pos_);
          pos_ = end + 1;
        } else {
          const std::size_t start = pos_;
          while (pos_ < text_.size() && !isSpace(text_[pos_]) && text_[pos_] != '>') ++pos_;
          value = text_.substr(start, pos_ - start);
        }
      }
      if (wanted) tag.href = decodeEntities(value);
    }
    return tag;  // the text ended inside the tag: take what it said
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string firstElementName(std::string_view text) {
  TagScanner scanner(text);
  const std::optional<Tag> tag = scanner.next();
  return tag ? tag->name : std::string();
}

bool isAsx(std::string_view text) { return firstElementName(text) == "asx"; }

namespace {

// An entry's own BASE, resolved against the playlist's when a REF first
// needs it: an entry may hold any number of them, and only the last counts.
class EntryBase {
 public:
  void set(std::string_view href) {
    href_ = href;
    base_.reset();
    resolved_ = false;
  }
  bool isSet() const { return href_.has_value(); }
  void clear() {
    href_.reset();
    base_.reset();
  }
  std::optional<std::string> resolve(const BaseAddress& asxBase, std::string_view reference) {
    if (!resolved_) {
      resolved_ = true;
      if (std::optional<std::string> base = asxBase.resolve(*href_)) base_.emplace(*base);
    }
    if (base_) return base_->resolve(reference);
    // Its own base could not be resolved: only a complete address stands.
    if (addressScheme(reference).empty()) return std::nullopt;
    return std::string(reference);
  }

 private:
  std::optional<std::string> href_;
  std::optional<BaseAddress> base_;
  bool resolved_ = false;
};

}  // namespace

std::vector<Playlist::Entry> readAsxEntries(std::string_view text, std::string_view address,
                                            const Cancellation* cancel) {
  std::vector<Playlist::Entry> entries;
  std::size_t kept = 0;  // addresses, over all entries: no more are ever tried
  BaseAddress asxBase(address);
  EntryBase entryBase;       // set inside an entry that has its own BASE
  bool inEntry = false;      // inside an ENTRY
  bool entryListed = false;  // and it has an address

  TagScanner scanner(text);
  while (auto tag = scanner.next()) {
    if (cancel && cancel->cancelled()) break;
    if (tag->name == "asx" && tag->closing) break;
    if (tag->name == "entry") {
      // A new entry also ends one whose end tag is missing.
      inEntry = !tag->closing;
      entryListed = false;
      entryBase.clear();
      continue;
    }
    if (tag->closing || !tag->href) continue;
    const std::string_view href = trimAddress(*tag->href);
    if (tag->name == "entryref") {
      inEntry = false;
      entryBase.clear();
      if (kept == kMaxPlaylistEntries) break;
      if (std::optional<std::string> ref = asxBase.resolve(href)) {
        entries.push_back({{std::move(*ref)}, true});
        ++kept;
      }
    } else if (tag->name == "base") {
      if (inEntry)
        entryBase.set(href);
      else
        asxBase.moveTo(href);
    } else if (tag->name == "ref") {
      if (kept == kMaxPlaylistEntries) break;
      std::optional<std::string> ref =
          inEntry && entryBase.isSet() ? entryBase.resolve(asxBase, href) : asxBase.resolve(href);
      if (!ref) continue;
      ++kept;
      if (!inEntry) {
        // A REF outside any ENTRY: taken as an entry of its own.
        entries.push_back({{std::move(*ref)}, false});
      } else {
        if (!entryListed) entries.emplace_back();
        entryListed = true;
        entries.back().refs.push_back(std::move(*ref));
      }
    }
  }
  return entries;
}

}  // namespace tv
