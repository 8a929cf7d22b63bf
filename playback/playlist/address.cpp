// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/address.h"

#include <algorithm>

#include "support/text/ascii.h"

namespace tv {

namespace {

// Resolves references against a base address by splitting the text into views, joining the paths
// and removing dot segments. resolveAddress() builds a new string for each call. BaseAddress
// instead keeps its address as one string with offsets into it, so that moveTo() can often rewrite
// just the tail that changes. take() sets the offsets and clears normalised_; a relative path then
// goes through resolveAddress() once, and later ones rely on the stored folder being free of dot
// segments.
bool isSchemeChar(char c, bool first) {
  if (isAlpha(c)) return true;
  return !first && (isDigit(c) || c == '+' || c == '-' || c == '.');
}

// Views into the text given to split(), which must outlive them. The flags tell an absent part
// from an empty one: "a?" has a query and "a" has none, though the view is empty for both.
struct Parts {
  std::string_view scheme;  // without ':'
  bool hasAuthority = false;
  std::string_view authority;
  std::string_view path;
  bool hasQuery = false;
  std::string_view query;
  bool hasFragment = false;
  std::string_view fragment;
};

// Index of the colon that ends the scheme, or npos. The first character a scheme cannot hold ends
// the search, so the colon in "a/b:c" stays part of the path.
std::size_t schemeEnd(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ':') return i > 0 ? i : std::string_view::npos;
    if (!isSchemeChar(s[i], i == 0)) return std::string_view::npos;
  }
  return std::string_view::npos;
}

Parts split(std::string_view s) {
  Parts p;
  if (const std::size_t colon = schemeEnd(s); colon != std::string_view::npos) {
    p.scheme = s.substr(0, colon);
    s.remove_prefix(colon + 1);
  }
  // The fragment is cut off before the query is looked for, as a '?' behind '#' belongs to the
  // fragment: "x#a?b" has no query.
  if (const std::size_t hash = s.find('#'); hash != std::string_view::npos) {
    p.hasFragment = true;
    p.fragment = s.substr(hash + 1);
    s = s.substr(0, hash);
  }
  if (const std::size_t q = s.find('?'); q != std::string_view::npos) {
    p.hasQuery = true;
    p.query = s.substr(q + 1);
    s = s.substr(0, q);
  }
  if (s.starts_with("//")) {
    p.hasAuthority = true;
    s.remove_prefix(2);
    const std::size_t slash = s.find('/');
    p.authority = s.substr(0, slash);
    s = slash == std::string_view::npos ? std::string_view{} : s.substr(slash);
  }
  p.path = s;
  return p;
}

// RFC 3986 5.2.4, appending to `out` after `floor`: what lies before it
// (the scheme and authority, or a folder already free of dot segments) stays.
void removeDotSegmentsOnto(std::string& out, std::size_t floor, std::string_view in) {
  // Cuts the last segment together with its slash, and stops at floor: with floor 0, "/a/b"
  // becomes "/a" and "a" becomes empty.
  const auto dropLastSegment = [&] {
    const std::size_t last = std::string_view(out).substr(floor).rfind('/');
    out.resize(last == std::string_view::npos ? floor : floor + last);
  };
  while (!in.empty()) {
    if (in.starts_with("../")) {
      in.remove_prefix(3);
    } else if (in.starts_with("./")) {
      in.remove_prefix(2);
    } else if (in.starts_with("/./")) {
      // The second slash stays, as it begins the next segment.
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.starts_with("/../") || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      // For "/a/b/../c", out holds "/a/b" here and in is already "/c"; the cut leaves "/a", and
      // the next round makes it "/a/c".
      dropLastSegment();
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      // The search skips a leading slash, so a segment moves together with the slash before it:
      // "/b/c" appends "/b" and leaves "/c".
      const std::size_t next = in.find('/', in.front() == '/' ? 1 : 0);
      out.append(in.substr(0, next));
      in = next == std::string_view::npos ? std::string_view{} : in.substr(next);
    }
  }
}

std::string removeDotSegments(std::string_view in) {
  std::string out;
  removeDotSegmentsOnto(out, 0, in);
  return out;
}

std::string merge(const Parts& base, std::string_view path) {
  if (base.hasAuthority && base.path.empty()) {
    // Appended rather than "/" + path: GCC 12 at -O3 warns falsely (-Wrestrict) on the latter.
    std::string out(1, '/');
    out.append(path);
    return out;
  }
  const std::size_t slash = base.path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(base.path.substr(0, slash + 1)) + std::string(path);
}

}  // namespace

std::string_view trimAddress(std::string_view a) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = a.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return a.substr(first, a.find_last_not_of(kSpace) - first + 1);
}

std::string addressScheme(std::string_view address) {
  const std::size_t colon = schemeEnd(address);
  if (colon == std::string_view::npos) return {};
  return lowered(address.substr(0, colon));
}

std::string resolveAddress(std::string_view baseText, std::string_view refText) {
  const Parts ref = split(refText);
  const Parts base = split(baseText);
  // The reference comes back unchanged here, dot segments included.
  if (!ref.scheme.empty() || base.scheme.empty()) return std::string(refText);

  Parts t;
  std::string path;
  t.scheme = base.scheme;
  if (ref.hasAuthority) {
    t.hasAuthority = true;
    t.authority = ref.authority;
    path = removeDotSegments(ref.path);
    t.hasQuery = ref.hasQuery;
    t.query = ref.query;
  } else {
    t.hasAuthority = base.hasAuthority;
    t.authority = base.authority;
    if (ref.path.empty()) {
      path = std::string(base.path);
      t.hasQuery = ref.hasQuery || base.hasQuery;
      t.query = ref.hasQuery ? ref.query : base.query;
    } else {
      path = removeDotSegments(ref.path.front() == '/' ? std::string(ref.path) : merge(base, ref.path));
      t.hasQuery = ref.hasQuery;
      t.query = ref.query;
    }
  }
  std::string out(t.scheme);
  out += ':';
  if (t.hasAuthority) {
    out += "//";
    out += t.authority;
  }
  out += path;
  if (t.hasQuery) {
    out += '?';
    out += t.query;
  }
  if (ref.hasFragment) {
    out += '#';
    out += ref.fragment;
  }
  return out;
}

void BaseAddress::take(std::string_view address) {
  text_.assign(address);
  const std::string_view s(text_);
  const std::size_t colon = schemeEnd(s);
  hasScheme_ = colon != std::string_view::npos;
  schemeEnd_ = hasScheme_ ? colon : 0;
  const std::size_t afterScheme = hasScheme_ ? colon + 1 : 0;
  // A missing mark gives npos, the largest value, which min() turns into the end of the text.
  queryEnd_ = std::min(s.find('#', afterScheme), s.size());
  pathEnd_ = std::min(s.substr(0, queryEnd_).find('?', afterScheme), queryEnd_);
  hasAuthority_ = s.substr(afterScheme, pathEnd_ - afterScheme).starts_with("//");
  pathBegin_ = afterScheme;
  if (hasAuthority_) pathBegin_ = std::min(s.substr(0, pathEnd_).find('/', afterScheme + 2), pathEnd_);
  normalised_ = false;
}

// The reference must not point into text_, which is cut and appended to while the views split from
// it are still read.
void BaseAddress::moveTo(std::string_view reference) {
  const Parts ref = split(reference);
  if (!ref.scheme.empty() || !hasScheme_) return take(reference);
  if (ref.path.empty() && !ref.hasAuthority) {
    // The base's path stays, and its query unless the reference has one.
    text_.resize(ref.hasQuery ? pathEnd_ : queryEnd_);
    if (ref.hasQuery) {
      text_ += '?';
      text_ += ref.query;
    }
    // Set before the fragment is appended, so that the next move can cut the fragment off here.
    queryEnd_ = text_.size();
    if (ref.hasFragment) {
      text_ += '#';
      text_ += ref.fragment;
    }
    return;
  }
  if (!ref.hasAuthority && ref.path.front() != '/' && !normalised_) {
    // Once: the path as the base gave it may hold dot segments.
    take(resolveAddress(text_, reference));
    // Must follow take(), which clears the flag.
    normalised_ = true;
    return;
  }
  if (ref.hasAuthority) {
    text_.resize(schemeEnd_ + 1);
    text_ += "//";
    text_ += ref.authority;
    hasAuthority_ = true;
    // The floor for the removal: surplus ".." segments stop here, so "//h/../x" gets the path "/x"
    // and keeps its host.
    pathBegin_ = text_.size();
    removeDotSegmentsOnto(text_, pathBegin_, ref.path);
  } else if (ref.path.front() == '/') {
    text_.resize(pathBegin_);
    removeDotSegmentsOnto(text_, pathBegin_, ref.path);
  } else {
    // The merge of the base's folder with the reference: the folder holds no
    // dot segment, so removal goes on from it as it stands.
    text_.resize(pathEnd_);
    const std::size_t slash = std::string_view(text_).substr(pathBegin_).rfind('/');
    // Built by appending alone, which GCC 12's -O3 -Wrestrict does not misread.
    std::string in;
    in.reserve(ref.path.size() + 1);
    if (slash != std::string_view::npos) {
      text_.resize(pathBegin_ + slash);
      // The slash goes back in front because the removal discards a leading "../" without dropping
      // a folder.
      in.push_back('/');
    } else {
      if (hasAuthority_) in.push_back('/');  // an empty path: the reference goes below the root
      text_.resize(pathBegin_);
    }
    in.append(ref.path);
    removeDotSegmentsOnto(text_, pathBegin_, in);
  }
  pathEnd_ = text_.size();
  if (ref.hasQuery) {
    text_ += '?';
    text_ += ref.query;
  }
  queryEnd_ = text_.size();
  if (ref.hasFragment) {
    text_ += '#';
    text_ += ref.fragment;
  }
  normalised_ = true;
  // A path that begins with "//" reads as an authority when the text is read again.
  if (!hasAuthority_ && std::string_view(text_).substr(pathBegin_).starts_with("//")) take(std::string(text_));
}

// Beyond kMaxBaseLength the base is not copied into a result: a reference with its own scheme is
// returned as it is, and one without gives nullopt.
std::optional<std::string> BaseAddress::resolve(std::string_view reference) const {
  if (text_.size() <= kMaxBaseLength) return resolveAddress(text_, reference);
  if (addressScheme(reference).empty()) return std::nullopt;
  return std::string(reference);
}

}  // namespace tv
