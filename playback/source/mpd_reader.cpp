// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/mpd_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

#include "playback/playlist/address.h"
#include "support/text/ascii.h"

namespace tv {

namespace {

// ---- A small XML reader: elements, attributes and text, nothing more.

struct Node {
  std::string name;  // without a namespace prefix
  std::map<std::string, std::string, std::less<>> attrs;
  std::string text;
  std::vector<std::unique_ptr<Node>> children;

  // Looks at direct children only and gives the first of that name; the pointer is good as long as
  // the tree lives.
  const Node* child(std::string_view n) const {
    for (const auto& c : children)
      if (c->name == n) return c.get();
    return nullptr;
  }
  // An absent attribute and an empty one read the same; code that must tell them apart asks attrs
  // itself.
  std::string_view attr(std::string_view n) const {
    const auto it = attrs.find(n);
    return it == attrs.end() ? std::string_view{} : std::string_view(it->second);
  }
};

// "mpd:Period" gives "Period", so a manifest that prefixes its elements reads like one that does
// not.
std::string_view localName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Replaces the five named entities; any other reference, a numeric one included, stays in the text
// as written.
std::string unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const std::size_t semi = s.find(';', i);
    const std::string_view e = semi == std::string_view::npos ? std::string_view{} : s.substr(i + 1, semi - i - 1);
    const char* plain = e == "amp"    ? "&"
                        : e == "lt"   ? "<"
                        : e == "gt"   ? ">"
                        : e == "quot" ? "\""
                        : e == "apos" ? "'"
                                      : nullptr;
    // Only the ampersand is written and i stays on it, so what follows is copied by the next
    // rounds.
    if (!plain) {
      out += '&';
      continue;
    }
    out += plain;
    i = semi;
  }
  return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Null when the text is not well-formed enough to read.
std::unique_ptr<Node> parseXml(std::string_view s) {
  // The root is a nameless holder for the document's top element. The open stack keeps raw
  // pointers, which stay good while the children vectors grow because each node is owned through a
  // unique_ptr.
  auto root = std::make_unique<Node>();
  std::vector<Node*> open{root.get()};
  std::size_t i = 0, nodes = 0;
  while (i < s.size()) {
    const std::size_t lt = s.find('<', i);
    const std::string_view text = s.substr(i, lt == std::string_view::npos ? s.size() - i : lt - i);
    // Text outside the top element has no node to go to and is dropped.
    if (open.size() > 1) open.back()->text += unescape(text);
    if (lt == std::string_view::npos) break;
    i = lt;
    const auto skipTo = [&](std::string_view end) {
      const std::size_t at = s.find(end, i);
      i = at == std::string_view::npos ? s.size() : at + end.size();
    };
    // Comments and CDATA are tested before the general "<!" case, which would end them at the
    // first '>' inside them.
    if (s.substr(i).starts_with("<!--")) {
      skipTo("-->");
      continue;
    }
    if (s.substr(i).starts_with("<![CDATA[")) {
      const std::size_t at = s.find("]]>", i);
      // CDATA is taken as it stands, with no entities replaced; one that is never closed runs to
      // the end of the text.
      if (open.size() > 1) open.back()->text += s.substr(i + 9, (at == std::string_view::npos ? s.size() : at) - i - 9);
      skipTo("]]>");
      continue;
    }
    if (s.substr(i).starts_with("<?") || s.substr(i).starts_with("<!")) {
      skipTo(">");
      continue;
    }
    const std::size_t gt = s.find('>', i);
    if (gt == std::string_view::npos) return nullptr;
    std::string_view tag = s.substr(i + 1, gt - i - 1);
    i = gt + 1;
    if (tag.starts_with('/')) {
      // Closes the innermost open element without comparing names. The holder is never popped, so
      // open.back() is valid throughout.
      if (open.size() > 1) open.pop_back();
      continue;
    }
    const bool empty = tag.ends_with('/');
    if (empty) tag.remove_suffix(1);
    std::size_t n = 0;
    while (n < tag.size() && !isSpace(tag[n])) ++n;
    auto node = std::make_unique<Node>();
    node->name = std::string(localName(tag.substr(0, n)));
    // Attributes: name="value" or name='value'.
    std::size_t p = n;
    while (p < tag.size()) {
      while (p < tag.size() && isSpace(tag[p])) ++p;
      const std::size_t eq = tag.find('=', p);
      if (eq == std::string_view::npos) break;
      const std::string_view key = trim(tag.substr(p, eq - p));
      std::size_t q = eq + 1;
      while (q < tag.size() && isSpace(tag[q])) ++q;
      // A value without quotes ends the reading of this tag's attributes; those already read are
      // kept.
      if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) break;
      const std::size_t close = tag.find(tag[q], q + 1);
      if (close == std::string_view::npos) break;
      // Of a repeated attribute the first one stays, as emplace does not overwrite.
      node->attrs.emplace(std::string(localName(key)), unescape(tag.substr(q + 1, close - q - 1)));
      p = close + 1;
    }
    // Bounds the memory a document can take, and its depth: a tree of owned nodes is destroyed by
    // recursion, so unbounded nesting could exhaust the stack.
    if (++nodes > 200000 || open.size() > std::size_t(kMaxDashDepth)) return nullptr;
    Node* raw = node.get();
    open.back()->children.push_back(std::move(node));
    // A self-closing element is never opened, so it takes no text or children and needs no closing
    // tag.
    if (!empty) open.push_back(raw);
  }
  return root;
}

// ---- Numbers, durations and dates as the MPD writes them.

template <typename T>
std::optional<T> number(std::string_view s) {
  s = trim(s);
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole trimmed text must be the number: "12a" and an overflowing value give null. An
  // unsigned type also refuses a minus sign, which is why a repeat count is read as signed.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

double decimal(std::string_view s, double fallback) {
  s = trim(s);
  if (s.empty() || s.size() > 40) return fallback;
  char* end = nullptr;
  // strtod needs a terminated string, which a view into the manifest is not; the length bound
  // above keeps the copy small.
  const std::string copy(s);
  const double v = std::strtod(copy.c_str(), &end);
  // Trailing text, infinity and NaN all give the fallback, so callers can calculate with the
  // result unchecked.
  return end && *end == '\0' && std::isfinite(v) ? v : fallback;
}

// ISO 8601 durations: "PT1H2M3.5S", "P1DT2H".
std::optional<double> duration(std::string_view s) {
  s = trim(s);
  if (!s.starts_with('P')) return std::nullopt;
  s.remove_prefix(1);
  double total = 0;
  // Set once 'T' is passed, because M means months before it and minutes after: "P1M" is 2592000
  // seconds, "PT1M" is 60.
  bool time = false;
  while (!s.empty()) {
    if (s.front() == 'T') {
      time = true;
      s.remove_prefix(1);
      continue;
    }
    std::size_t n = 0;
    while (n < s.size() && (isDigit(s[n]) || s[n] == '.')) ++n;
    // A unit without a number, or a number without a unit, spoils the whole duration.
    if (n == 0 || n >= s.size()) return std::nullopt;
    const double v = decimal(s.substr(0, n), -1);
    if (v < 0) return std::nullopt;
    const char unit = s[n];
    // Years count as 365 days and months as 30, since a duration has no date to measure them from.
    // "PT1H2M3.5S" adds 3600, 120 and 3.5 to give 3723.5.
    if (unit == 'Y' && !time)
      total += v * 365 * 86400;
    else if (unit == 'M' && !time)
      total += v * 30 * 86400;
    else if (unit == 'W' && !time)
      total += v * 7 * 86400;
    else if (unit == 'D' && !time)
      total += v * 86400;
    else if (unit == 'H' && time)
      total += v * 3600;
    else if (unit == 'M' && time)
      total += v * 60;
    else if (unit == 'S' && time)
      total += v;
    else
      return std::nullopt;
    s.remove_prefix(n + 1);
  }
  return total;
}

// "2026-12-25T23:00:00Z" (or with fractions, or without a zone, taken as UTC).
std::optional<double> dateTime(std::string_view s) {
  s = trim(s);
  // The length check makes the fixed positions read below valid, and the separators must stand
  // exactly where the pattern has them.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
  std::tm tm{};
  const auto part = [&](std::size_t at, std::size_t len) { return number<int>(s.substr(at, len)); };
  const auto y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2), se = part(17, 2);
  if (!y || !mo || !d || !h || !mi || !se) return std::nullopt;
  tm.tm_year = *y - 1900;
  tm.tm_mon = *mo - 1;
  tm.tm_mday = *d;
  tm.tm_hour = *h;
  tm.tm_min = *mi;
  tm.tm_sec = *se;
  // timegm takes the fields as UTC, where mktime would apply the machine's own zone.
  double seconds = double(timegm(&tm));
  std::size_t at = 19;
  if (at < s.size() && s[at] == '.') {
    std::size_t n = at + 1;
    while (n < s.size() && isDigit(s[n])) ++n;
    // The piece passed on keeps its point, so ".25" adds a quarter of a second.
    seconds += decimal(s.substr(at, n - at), 0);
    at = n;
  }
  if (at < s.size() && (s[at] == '+' || s[at] == '-') && s.size() >= at + 6) {
    const auto zh = part(at + 1, 2), zm = part(at + 4, 2);
    // A zone ahead of UTC is taken off: 23:00 at +02:00 is 21:00 UTC. 'Z', or nothing, leaves the
    // time as it is.
    if (zh && zm) seconds -= (s[at] == '+' ? 1 : -1) * (*zh * 3600.0 + *zm * 60.0);
  }
  return seconds;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> byteRange(std::string_view s) {
  const std::size_t dash = s.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto first = number<std::uint64_t>(s.substr(0, dash)), last = number<std::uint64_t>(s.substr(dash + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  // The text names the last byte, the result a length: "800-1999" gives 800 and 1200.
  return std::pair{*first, *last - *first + 1};
}

// ---- The MPD's rules.

DashSegment segmentAt(std::string address, double seconds, std::optional<DashRange> range = std::nullopt) {
  DashSegment s;
  s.address = std::move(address);
  s.seconds = seconds;
  s.range = range;
  return s;
}

// $RepresentationID$, $Bandwidth$, $Number$ and $Time$ (with a printf width, %05d), $$.
std::string expand(std::string_view pattern, std::string_view id, std::int64_t bandwidth, std::uint64_t numberValue,
                   std::uint64_t timeValue) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t open = pattern.find('$', i);
    if (open == std::string_view::npos) {
      out += pattern.substr(i);
      break;
    }
    out += pattern.substr(i, open - i);
    const std::size_t close = pattern.find('$', open + 1);
    if (close == std::string_view::npos) {
      // A '$' without a partner is copied with all that follows it.
      out += pattern.substr(open);
      break;
    }
    std::string_view name = pattern.substr(open + 1, close - open - 1);
    i = close + 1;
    int width = 0;
    // "$Number%05d$" splits into the name Number and the width 5, so 42 becomes "00042". A width
    // that cannot be read is 0, and the clamp limits how much padding a manifest can ask for.
    if (const std::size_t pct = name.find('%'); pct != std::string_view::npos) {
      std::string_view fmt = name.substr(pct + 1);
      name = name.substr(0, pct);
      if (fmt.starts_with('0')) fmt.remove_prefix(1);
      if (fmt.ends_with('d')) fmt.remove_suffix(1);
      width = std::clamp(number<int>(fmt).value_or(0), 0, 20);
    }
    std::string value;
    if (name.empty())
      value = "$";
    else if (name == "RepresentationID")
      value = std::string(id);
    else if (name == "Bandwidth")
      value = std::to_string(bandwidth);
    else if (name == "Number")
      value = std::to_string(numberValue);
    else if (name == "Time")
      value = std::to_string(timeValue);
    else
      value = "$" + std::string(name) + "$";  // not ours to replace
    // The identifier and the plain '$' are never padded, as they are text and not numbers.
    if (int(value.size()) < width && !name.empty() && name != "RepresentationID")
      value.insert(0, width - value.size(), '0');
    out += value;
  }
  return out;
}

// What a SegmentTemplate / SegmentList / SegmentBase says, merged down from
// the Period to the Representation.
struct Segmenting {
  // These point into the parsed tree and must not outlive it.
  const Node* templ = nullptr;
  const Node* list = nullptr;
  const Node* base = nullptr;
  std::map<std::string, std::string, std::less<>> attrs;  // the template's, inherited
  const Node* timeline = nullptr;

  // To be called from the outermost level inwards, so that the nearer one wins. Template
  // attributes merge one by one: a timescale on the AdaptationSet still holds when the
  // Representation's template gives only media. A list or base replaces the outer one whole, and
  // an outer timeline stays until a nearer template brings its own.
  void take(const Node& level) {
    if (const Node* t = level.child("SegmentTemplate")) {
      templ = t;
      for (const auto& [k, v] : t->attrs) attrs[k] = v;
      if (const Node* tl = t->child("SegmentTimeline")) timeline = tl;
    }
    if (const Node* l = level.child("SegmentList")) list = l;
    if (const Node* b = level.child("SegmentBase")) base = b;
  }
  std::string_view attr(std::string_view n) const {
    const auto it = attrs.find(n);
    return it == attrs.end() ? std::string_view{} : std::string_view(it->second);
  }
};

// Each level's address is resolved against its parent's, so a relative BaseURL adds to the one
// above; only the first BaseURL of a level is used.
std::string baseAt(const std::string& parent, const Node& level) {
  const Node* b = level.child("BaseURL");
  return b ? resolveAddress(parent, trim(b->text)) : parent;
}

// All in seconds. now and availabilityStart count from the Unix epoch, periodStart from
// availabilityStart, so the time into a live period is now less both.
struct Timing {
  bool dynamic;
  double now, availabilityStart, periodStart, periodSeconds, windowSeconds;
};

// A count from a server's numbers: never negative, never past what a list may hold.
std::uint64_t wholeCount(double x) {
  // Written as a negation so that NaN gives 0 too. The cap below is needed because converting a
  // double too large for the integer type is undefined.
  if (!(x > 0)) return 0;
  return x >= 1e12 ? std::uint64_t(1e12) : std::uint64_t(x);
}

void fillFromTemplate(DashTrack& track, const Segmenting& seg, const std::string& base, std::string_view id,
                      const Timing& t) {
  // At least 1, because durations are divided by it.
  const double timescale = std::max(1.0, decimal(seg.attr("timescale"), 1));
  const std::uint64_t start = number<std::uint64_t>(seg.attr("startNumber")).value_or(1);
  const std::string media(seg.attr("media"));
  // Media times count from this; the period starts at it.
  const std::uint64_t offset = number<std::uint64_t>(seg.attr("presentationTimeOffset")).value_or(0);
  if (const std::string_view init = seg.attr("initialization"); !init.empty())
    track.init = resolveAddress(base, expand(init, id, track.bandwidth, 0, 0));
  std::vector<DashSegment> all;
  std::uint64_t firstNumber = start;
  if (seg.timeline) {
    // n and time run on from one S to the next, as $Number$ and $Time$ need.
    std::uint64_t time = 0, n = start;
    const auto& items = seg.timeline->children;
    for (std::size_t k = 0; k < items.size() && all.size() < 100000; ++k) {
      const Node& s = *items[k];
      if (s.name != "S") continue;
      // An S without t starts where the one before it ended.
      if (const auto tt = number<std::uint64_t>(s.attr("t"))) time = *tt;
      const std::uint64_t d = number<std::uint64_t>(s.attr("d")).value_or(0);
      // A zero length would be divided by below and would never move the time on.
      if (d == 0) continue;
      std::int64_t repeat = number<std::int64_t>(s.attr("r")).value_or(0);
      if (repeat < 0) {
        // Until the next S, or the period's end, or (live) now.
        double until = double(offset) + (t.dynamic ? (t.now - t.availabilityStart - t.periodStart) * timescale
                                                   : t.periodSeconds * timescale);
        // An S without t says nothing about where this run ends, so the search passes over it.
        for (std::size_t m = k + 1; m < items.size(); ++m)
          if (items[m]->name == "S")
            if (const auto nt = number<std::uint64_t>(items[m]->attr("t"))) {
              until = double(*nt);
              break;
            }
        // r counts the repeats after the first segment, hence the 1 taken off. From time 0 with d
        // = 4 until 10, ceil(2.5) is 3 segments, a repeat of 2. At least one segment is always
        // kept.
        repeat = std::max<std::int64_t>(0, std::int64_t(wholeCount(std::ceil((until - double(time)) / double(d)))) - 1);
      }
      // Those that end before the period begins are not in it.
      const std::int64_t before =
          time < offset ? std::int64_t(std::min<std::uint64_t>(std::uint64_t(repeat) + 1, (offset - time) / d)) : 0;
      // Time and number skip the dropped segments together, so the rest keep their own addresses.
      // With offset 10, time 0, d = 4 and a repeat of 4, two are dropped and the list starts at 8:
      // the segment from 8 to 12 reaches into the period and stays.
      time += std::uint64_t(before) * d;
      n += std::uint64_t(before);
      // Set again for each S until one has added a segment, so it ends as the number of the first
      // segment listed.
      if (all.empty()) firstNumber = n;
      for (std::int64_t r = before; r <= repeat && all.size() < 100000; ++r, ++n, time += d)
        all.push_back(
            segmentAt(resolveAddress(base, expand(media, id, track.bandwidth, n, time)), double(d) / timescale));
    }
  } else {
    const double d = decimal(seg.attr("duration"), 0);
    // Without a duration there is nothing to count by; the track stays empty and readPeriod drops
    // it.
    if (d <= 0) return;
    const double seconds = d / timescale;
    std::uint64_t count, first = 0;
    if (t.dynamic) {
      // The live edge: the last segment wholly available now.
      const double elapsed = t.now - t.availabilityStart - t.periodStart;
      // The first segment is not complete yet, so there is nothing to list.
      if (elapsed < seconds) return;
      const std::uint64_t available = wholeCount(elapsed / seconds);
      // With 4-second segments, 42 seconds elapsed and a window of 30, ten are complete and the
      // window holds eight, so first is 2. With a startNumber of 1 the list runs from 3 to 10.
      count = std::min<std::uint64_t>(available, wholeCount(std::ceil(t.windowSeconds / seconds)));
      first = available - count;
    } else {
      // A last partial segment counts: 10 seconds of 4-second segments make 3. The small amount
      // taken off keeps a rounding error in an exact quotient from adding one more.
      count = wholeCount(std::ceil(t.periodSeconds / seconds - 1e-9));
    }
    count = std::min<std::uint64_t>(count, 100000);
    firstNumber = start + first;
    // k counts from the period's start. $Number$ is startNumber plus k, $Time$ the offset plus k
    // durations in timescale units: with d = 180000 and no offset, k = 2 gives 360000.
    for (std::uint64_t k = first; k < first + count; ++k)
      all.push_back(segmentAt(
          resolveAddress(base, expand(media, id, track.bandwidth, start + k, offset + wholeCount(double(k) * d))),
          seconds));
  }
  // A long list keeps its end: the live edge, and what a VOD needs is bounded.
  if (all.size() > kMaxDashSegments) {
    // Moves on by as many as are cut, so the first segment kept still goes under its own number.
    firstNumber += all.size() - kMaxDashSegments;
    all.erase(all.begin(), all.end() - std::ptrdiff_t(kMaxDashSegments));
  }
  track.firstNumber = firstNumber;
  track.segments = std::move(all);
}

void fillFromList(DashTrack& track, const Node& list, const std::string& base, double periodSeconds) {
  const double timescale = std::max(1.0, decimal(list.attr("timescale"), 1));
  const double d = decimal(list.attr("duration"), 0) / timescale;
  if (const Node* init = list.child("Initialization")) {
    track.init = resolveAddress(base, init->attr("sourceURL"));
    track.initRange = byteRange(init->attr("range"));
  }
  for (const auto& c : list.children) {
    // Past the bound the rest are left out, so unlike a template's list this one keeps its
    // beginning.
    if (c->name != "SegmentURL" || track.segments.size() >= kMaxDashSegments) continue;
    const std::string_view media = c->attr("media");
    // A SegmentURL without media is a piece of the base file itself, picked out by its mediaRange.
    track.segments.push_back(segmentAt(resolveAddress(base, media.empty() ? std::string_view(base) : media),
                                       d > 0 ? d : periodSeconds, byteRange(c->attr("mediaRange"))));
  }
}

bool isVideo(const Node& as, const Node& rep) {
  // The Representation is asked before its AdaptationSet, and the first that names a kind decides;
  // a height is taken as a sign of video only when neither does.
  for (const Node* n : {&rep, &as}) {
    const std::string_view mime = n->attr("mimeType"), type = n->attr("contentType");
    if (mime.starts_with("video/") || type == "video") return true;
    if (mime.starts_with("audio/") || type == "audio") return false;
  }
  return rep.attrs.count("height") > 0 || as.attrs.count("maxHeight") > 0;
}

bool isAudio(const Node& as, const Node& rep) {
  // Asked in the same order as isVideo, but with no fallback: a track that names no kind is not
  // taken for audio.
  for (const Node* n : {&rep, &as}) {
    const std::string_view mime = n->attr("mimeType"), type = n->attr("contentType");
    if (mime.starts_with("audio/") || type == "audio") return true;
    if (mime.starts_with("video/") || type == "video" || mime.starts_with("text/") ||
        mime.starts_with("application/") || type == "text")
      return false;
  }
  return false;
}

// Text safe inside a quoted attribute or on a line of its own.
std::string attributeText(std::string_view s) {
  std::string out;
  for (const char c : s)
    if (c != '"' && c != '\r' && c != '\n') out += c;
  return out;
}

// HLS writes a range as length, then offset: first byte 0 and length 800 become "800@0". The same
// order is used for segments.
std::string mapLine(std::string_view address, const std::optional<DashRange>& range) {
  std::string out = "#EXT-X-MAP:URI=\"" + attributeText(address) + "\"";
  if (range) out += ",BYTERANGE=\"" + std::to_string(range->second) + "@" + std::to_string(range->first) + "\"";
  return out + "\n";
}

struct Span {
  const Node* node;
  double start, seconds;  // seconds < 0 while not known
};

// Gives one track for each Representation that is video or audio and has segments. Addresses and
// segment rules are carried down from Period to AdaptationSet to Representation, each level adding
// to a copy of the one above.
std::vector<DashTrack> readPeriod(const Node& period, const std::string& mpdBase, const Timing& timing) {
  std::vector<DashTrack> tracks;
  const std::string periodBase = baseAt(mpdBase, period);
  Segmenting periodSeg;
  periodSeg.take(period);
  for (const auto& as : period.children) {
    if (as->name != "AdaptationSet") continue;
    const std::string asBase = baseAt(periodBase, *as);
    // A copy, so what one AdaptationSet says does not reach the next.
    Segmenting asSeg = periodSeg;
    asSeg.take(*as);
    for (const auto& rep : as->children) {
      if (rep->name != "Representation") continue;
      const bool video = isVideo(*as, *rep);
      if (!video && !isAudio(*as, *rep)) continue;
      DashTrack track;
      track.video = video;
      track.height = number<int>(rep->attr("height")).value_or(0);
      track.bandwidth = number<std::int64_t>(rep->attr("bandwidth")).value_or(0);
      // Cleaned here because the master playlist puts it between quotes unchanged.
      track.language = attributeText(as->attr("lang"));
      const std::string repBase = baseAt(asBase, *rep);
      Segmenting seg = asSeg;
      seg.take(*rep);
      // A template comes first, even one inherited from an outer level, then a list; with neither,
      // the file is one segment.
      if (seg.templ) {
        fillFromTemplate(track, seg, repBase, rep->attr("id"), timing);
      } else if (seg.list) {
        fillFromList(track, *seg.list, repBase, timing.periodSeconds);
      } else {
        // The length must be above zero for the playlist, so an unknown one is given as a second.
        DashSegment whole = segmentAt(repBase, timing.periodSeconds > 0 ? timing.periodSeconds : 1);
        if (seg.base) {
          // With an index, the file is fetched in the pieces it lists; the init precedes the index.
          whole.index = byteRange(seg.base->attr("indexRange"));
          const Node* init = seg.base->child("Initialization");
          whole.mapRange = init ? byteRange(init->attr("range")) : std::nullopt;
          // With no init range given, everything before the index is taken for it: an index
          // starting at 800 gives bytes 0 to 799.
          if (!whole.mapRange && whole.index && whole.index->first > 0)
            whole.mapRange = DashRange{0, whole.index->first};
          // Pieces cannot be decoded without the init, so without its range the index is dropped
          // and the file stays whole.
          if (!whole.mapRange) whole.index.reset();
        }
        track.segments.push_back(std::move(whole));
      }
      // Empty tracks are dropped before they get a place, so a track's number counts only those
      // with segments.
      if (!track.segments.empty()) tracks.push_back(std::move(track));
      if (tracks.size() >= kMaxDashTracks) return tracks;
    }
  }
  return tracks;
}

// A later period goes on each track with its own track of the same kind: the
// nearest height for video, the same language (else the first) for audio.
void appendPeriod(DashTrack& track, const std::vector<DashTrack>& period) {
  const DashTrack* match = nullptr;
  for (const DashTrack& t : period) {
    if (t.video != track.video) continue;
    // The first of the right kind is the fallback that the comparisons below can only improve on.
    if (!match) {
      match = &t;
    } else if (track.video) {
      // Only a strictly nearer height replaces the match. For a track of 720, a 480 (240 away)
      // beats a 1080 (360 away).
      if (std::abs(t.height - track.height) < std::abs(match->height - track.height)) match = &t;
    } else if (t.language == track.language && match->language != track.language) {
      // The second test keeps the first track of the right language when several share it.
      match = &t;
    }
  }
  // With no track of its kind in this period, the track is left as it is.
  if (!match) return;
  for (std::size_t i = 0; i < match->segments.size() && track.segments.size() < kMaxDashSegments; ++i) {
    // Copied, not moved, as several tracks may match the same one.
    DashSegment s = match->segments[i];
    if (i == 0) {
      // Timestamps and codec setup may change between periods. The mark tells the reader to expect
      // it, and the period's own init goes with the same segment, since the playlist's opening one
      // belongs to the first period.
      s.discontinuity = true;
      if (!match->init.empty()) {
        s.map = match->init;
        s.mapRange = match->initRange;
      }
    }
    track.segments.push_back(std::move(s));
  }
}

}  // namespace

DashPresentation readMpd(std::string_view text, std::string_view address, double now) {
  DashPresentation p;
  // Spans and segment rules point into this tree, so it must live until the last period is read.
  const std::unique_ptr<Node> doc = parseXml(text);
  const Node* mpd = doc ? doc->child("MPD") : nullptr;
  if (!mpd) {
    p.problem = "the DASH manifest could not be read";
    return p;
  }
  p.dynamic = mpd->attr("type") == "dynamic";
  p.updateSeconds = duration(mpd->attr("minimumUpdatePeriod")).value_or(0);
  if (const Node* loc = mpd->child("Location")) p.location = resolveAddress(address, trim(loc->text));
  const std::string mpdBase = baseAt(std::string(address), *mpd);
  const double presentation = duration(mpd->attr("mediaPresentationDuration")).value_or(0);
  const double availability = dateTime(mpd->attr("availabilityStartTime")).value_or(0);
  // A live manifest that gives no depth gets a window of 30 seconds.
  const double window = duration(mpd->attr("timeShiftBufferDepth")).value_or(30);

  // Each period starts where it says, else where the one before it ends.
  std::vector<Span> spans;
  for (const auto& c : mpd->children) {
    if (c->name != "Period" || spans.size() >= kMaxDashPeriods) continue;
    const std::optional<double> given = duration(c->attr("duration"));
    double start = 0;
    if (const std::optional<double> at = duration(c->attr("start")))
      start = *at;
    else if (!spans.empty())
      start = spans.back().start + std::max(0.0, spans.back().seconds);
    // A period without a duration ends where this one starts: from 0, with the next at 60, it
    // lasts 60 seconds. This has to happen before the new span is added, while back() is still the
    // earlier one.
    if (!spans.empty() && spans.back().seconds < 0) spans.back().seconds = std::max(0.0, start - spans.back().start);
    spans.push_back({c.get(), start, given ? *given : -1});
  }
  if (spans.empty()) {
    p.problem = "the DASH manifest has no period";
    return p;
  }
  // The last period runs to the end of the presentation; with no total given its length becomes 0,
  // not negative.
  if (spans.back().seconds < 0) spans.back().seconds = std::max(0.0, presentation - spans.back().start);
  // A live MPD plays the period of now: the last that has started.
  if (p.dynamic) {
    std::size_t playing = 0;
    while (playing + 1 < spans.size() && now - availability >= spans[playing + 1].start) ++playing;
    // Before the first start, the first period is kept. The braces copy the span before the vector
    // it comes from is overwritten.
    spans = {spans[playing]};
  }

  // Periods past what the tracks can hold are not read: each costs time to list.
  std::size_t listed = 0;
  for (const Span& span : spans) {
    if (listed >= kMaxDashTracks * kMaxDashSegments) break;
    const Timing timing{p.dynamic, now, availability, span.start, span.seconds, window};
    std::vector<DashTrack> tracks = readPeriod(*span.node, mpdBase, timing);
    // Counted before the tracks are moved or matched, because the bound is on what was read, not
    // on what was kept.
    for (const DashTrack& t : tracks) listed += t.segments.size();
    if (tracks.empty()) continue;
    // The first period with anything to play settles the set of tracks; later ones lengthen those
    // tracks and never add one.
    if (p.tracks.empty())
      p.tracks = std::move(tracks);
    else
      for (DashTrack& t : p.tracks) appendPeriod(t, tracks);
  }
  if (p.tracks.empty()) p.problem = "the DASH manifest names no segments to play";
  return p;
}

// Puts the pieces in the place of the segment at `at`. Segments after it move, so a caller going
// through the track works from the end.
void expandIndexedSegment(DashTrack& track, std::size_t at, const std::vector<IndexedPiece>& pieces) {
  if (at >= track.segments.size() || pieces.empty()) return;
  // A copy, because the segment is erased before its last use would be over.
  const DashSegment whole = track.segments[at];
  std::vector<DashSegment> made;
  for (const IndexedPiece& piece : pieces) {
    // The whole segment is still counted here but will go, so this test lets the track reach the
    // bound exactly.
    if (track.segments.size() + made.size() > kMaxDashSegments) break;
    made.push_back(segmentAt(whole.address, piece.seconds, DashRange{piece.offset, piece.length}));
  }
  // A track already past the bound has no room for a piece and keeps the whole segment.
  if (made.empty()) return;
  // Only the first piece carries the break and the init: in HLS a map holds for the segments after
  // it until the next one.
  made.front().discontinuity = whole.discontinuity;
  made.front().map = whole.address;
  made.front().mapRange = whole.mapRange;
  track.segments.erase(track.segments.begin() + std::ptrdiff_t(at));
  track.segments.insert(track.segments.begin() + std::ptrdiff_t(at), made.begin(), made.end());
}

// Writes the audio group first, then the variants that refer to it. The number in each address is
// the track's index, which DashSession reads back when that playlist is asked for.
std::string dashMasterPlaylist(const DashPresentation& p, std::string_view trackPrefix) {
  std::string out = "#EXTM3U\n#EXT-X-VERSION:6\n";
  bool audio = false, video = false, defaultSet = false;
  for (std::size_t i = 0; i < p.tracks.size(); ++i) {
    const DashTrack& t = p.tracks[i];
    if (t.video) {
      video = true;
      continue;
    }
    audio = true;
    out += "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"audio\",NAME=\"audio" + std::to_string(i) + "\"";
    if (!t.language.empty()) out += ",LANGUAGE=\"" + t.language + "\"";
    // The first audio track is the default and the others are not, as a group may have only one.
    out += defaultSet ? ",DEFAULT=NO" : ",DEFAULT=YES";
    defaultSet = true;
    out += ",URI=\"" + std::string(trackPrefix) + std::to_string(i) + ".m3u8\"\n";
  }
  for (std::size_t i = 0; i < p.tracks.size(); ++i) {
    const DashTrack& t = p.tracks[i];
    // When there is video, only video tracks pass and audio is reached through the group.
    if (t.video != video) continue;  // audio alone: each audio track is a variant
    // The attribute is required, so a track with no bandwidth in the manifest is given 1.
    out += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(std::max<std::int64_t>(1, t.bandwidth));
    // The width is worked out as 16:9, so 720 gives 1280x720; only the height comes from the
    // manifest.
    if (t.height > 0) out += ",RESOLUTION=" + std::to_string(t.height * 16 / 9) + "x" + std::to_string(t.height);
    if (audio && video) out += ",AUDIO=\"audio\"";
    out += "\n" + std::string(trackPrefix) + std::to_string(i) + ".m3u8\n";
  }
  return out;
}

std::string dashMediaPlaylist(const DashPresentation& p, std::size_t track) {
  if (track >= p.tracks.size()) return {};
  const DashTrack& t = p.tracks[track];
  // Starts at 1 so that the target duration is never 0.
  double longest = 1;
  for (const DashSegment& s : t.segments) longest = std::max(longest, s.seconds);
  // HLS wants a whole number no shorter than the longest segment, so 4.004 becomes 5. The cap
  // keeps the value within an int. The media sequence lets the reader tell, after a reload, which
  // segments it has already seen.
  std::string out =
      "#EXTM3U\n#EXT-X-VERSION:6\n#EXT-X-TARGETDURATION:" + std::to_string(int(std::ceil(std::min(longest, 86400.0)))) +
      "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(t.firstNumber) + "\n";
  // A complete list is marked here and closed with ENDLIST at the end, so the reader does not load
  // it again; a dynamic one has neither mark.
  if (!p.dynamic) out += "#EXT-X-PLAYLIST-TYPE:VOD\n";
  if (!t.init.empty()) out += mapLine(t.init, t.initRange);
  char line[64];
  for (const DashSegment& s : t.segments) {
    if (s.discontinuity) out += "#EXT-X-DISCONTINUITY\n";
    if (!s.map.empty()) out += mapLine(s.map, s.mapRange);
    std::snprintf(line, sizeof line, "#EXTINF:%.3f,\n", s.seconds);
    out += line;
    if (s.range)
      out += "#EXT-X-BYTERANGE:" + std::to_string(s.range->second) + "@" + std::to_string(s.range->first) + "\n";
    // With line breaks taken out, an address from the manifest cannot add playlist lines of its
    // own.
    out += attributeText(s.address) + "\n";
  }
  if (!p.dynamic) out += "#EXT-X-ENDLIST\n";
  return out;
}

}  // namespace tv
