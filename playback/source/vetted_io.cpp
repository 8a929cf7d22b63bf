// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/vetted_io.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/aes.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <thread>

#include "playback/playlist/stream_scheme.h"
#include "playback/session/open_causes.h"
#include "playback/source/radio_source.h"
#include "playback/source/source_bounds.h"

namespace tv {

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
constexpr std::size_t kAesBlock = 16;
// Fetches smaller than this (playlists, keys) say little about the link.
constexpr std::uint64_t kSampleBytes = 4096;

// Takes exactly 32 hex digits of either case, two to a byte: "a5" becomes 0xA5. A null, another
// length or any other character, such as the x of a 0x prefix, gives false, and `out` may then be
// partly written.
bool hexBytes(const char* hex, unsigned char (&out)[kAesBlock]) {
  if (!hex || std::strlen(hex) != 2 * kAesBlock) return false;
  for (std::size_t i = 0; i < kAesBlock; ++i) {
    unsigned value = 0;
    for (int j = 0; j < 2; ++j) {
      const char c = hex[2 * i + j];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= unsigned(c - 'A' + 10);
      else
        return false;
    }
    out[i] = static_cast<unsigned char>(value);
  }
  return true;
}

std::int64_t dictInt(AVDictionary* options, const char* key, std::int64_t fallback) {
  const AVDictionaryEntry* e = options ? av_dict_get(options, key, nullptr, 0) : nullptr;
  if (!e) return fallback;
  char* end = nullptr;
  const long long v = std::strtoll(e->value, &end, 10);
  // The whole value must be a number: "12x" gives the fallback, not 12.
  return end && *end == '\0' ? v : fallback;
}

// A body held in memory, read like a fetched one.
class TextStream : public RemoteStream {
 public:
  TextStream(std::string address, std::string text) : address_(std::move(address)), text_(std::move(text)) {}
  const std::string& address() const override { return address_; }
  std::optional<std::uint64_t> size() const override { return text_.size(); }
  std::ptrdiff_t read(char* buffer, std::size_t length) override {
    const std::size_t n = std::min(length, text_.size() - at_);
    std::memcpy(buffer, text_.data() + at_, n);
    at_ += n;
    return std::ptrdiff_t(n);
  }
  std::string_view peek(std::size_t length) override { return std::string_view(text_).substr(at_, length); }
  // The whole body is in memory from the start, so there is never more to wait for, wherever at_
  // stands.
  bool ended() const override { return true; }
  bool seek(std::uint64_t offset) override {
    if (offset > text_.size()) return false;
    at_ = std::size_t(offset);
    return true;
  }
  StreamError error() const override { return {}; }

 private:
  std::string address_, text_;
  std::size_t at_ = 0;
};

}  // namespace

Cause refusalCause(Refusal refusal) {
  switch (refusal) {
    case Refusal::LocalFile:
      return Cause::LocalFile;
    case Refusal::Device:
      return Cause::Device;
    case Refusal::PlayerCommand:
      return Cause::PlayerCommand;
    case Refusal::ListeningPort:
      return Cause::ListeningPort;
    case Refusal::Unchecked:
      return Cause::Unchecked;
    case Refusal::None:
    case Refusal::NotAStream:
      break;
  }
  return Cause::NotAStream;
}

// One address opened for libavformat: the vetted stream, read within its
// bounds, and decrypted when it is an AES-128 segment.
class VettedInput {
 public:
  VettedInput(VettedIo& io, std::unique_ptr<RemoteStream> stream, std::uint64_t start, std::uint64_t limit,
              bool segment = false)
      : io_(io), stream_(std::move(stream)), start_(start), limit_(limit), segment_(segment) {}
  // Closing an input is what reports its fetch to the throughput estimate, so `io` must outlive
  // every input made for it.
  ~VettedInput() {
    if (aes_) av_free(aes_);
    io_.sample(read_, busyNs_);
  }

  // Call before the first read: aes_ being set is what switches read() and seek() to their
  // encrypted behaviour. The vector is copied because decryption changes it. On failure the caller
  // deletes the input, which frees aes_.
  bool setKey(const unsigned char (&key)[kAesBlock], const unsigned char (&iv)[kAesBlock]) {
    aes_ = av_aes_alloc();
    if (!aes_ || av_aes_init(aes_, key, 128, 1) != 0) return false;
    std::memcpy(iv_, iv, kAesBlock);
    return true;
  }

  int read(unsigned char* buffer, int size) {
    if (!aes_) return readPlain(buffer, size);
    // One chunk may yield nothing to hand on, since decrypt() holds back the last whole block, so
    // this goes on until there is plain text or the end. A final block that is all padding leaves
    // plain_ empty, which is then the end of the file.
    while (plain_.empty() && !done_) {
      char chunk[16384];
      const int n = readPlain(reinterpret_cast<unsigned char*>(chunk), int(sizeof chunk));
      if (n == AVERROR_EOF)
        done_ = true;
      else if (n < 0)
        return n;
      else
        cipher_.append(chunk, std::size_t(n));
      decrypt();
    }
    if (plain_.empty()) return AVERROR_EOF;
    const std::size_t n = std::min<std::size_t>(std::size_t(size), plain_.size());
    std::memcpy(buffer, plain_.data(), n);
    plain_.erase(0, n);
    return int(n);
  }

  std::int64_t seek(std::int64_t offset, int whence) {
    const std::optional<std::uint64_t> total = stream_->size();
    // The size as libavformat should see it, counted from start_: a file of 1000 bytes with start
    // 200 and limit 300 gives 300, with limit 900 it gives 800, and -1 means not known.
    const std::int64_t length =
        total ? std::int64_t(std::min<std::uint64_t>(*total - std::min(*total, start_), limit_)) : -1;
    // The plain size of an encrypted segment is not known before its padding is read.
    if (whence & AVSEEK_SIZE) return aes_ ? -1 : length;
    // An encrypted input cannot jump, because each CBC block needs the cipher block before it and
    // iv_ holds only the latest.
    if (aes_ || (whence & ~AVSEEK_FORCE) != SEEK_SET || offset < 0) return -1;
    if (!stream_->seek(start_ + std::uint64_t(offset))) return -1;
    read_ = std::uint64_t(offset);
    return offset;
  }

 private:
  int readPlain(unsigned char* buffer, int size) {
    if (read_ >= limit_) {
      // Reaching the general ceiling means the body is too large and fails the stream; reaching a
      // smaller limit is the ordinary end of a range or a manifest.
      if (limit_ == kSourceBounds.segmentBytes) {
        io_.fail({Cause::BadPlaylist});
        return AVERROR(EFBIG);
      }
      return AVERROR_EOF;  // the end of a byte range
    }
    const std::size_t want = std::min<std::uint64_t>(std::uint64_t(size), limit_ - read_);
    // Only the time inside the stream's read counts as busy. Pauses in which the player asks for
    // nothing would make the link look slower than it is.
    const auto began = std::chrono::steady_clock::now();
    if (read_ == 0) firstRead_ = began;
    const std::ptrdiff_t n = stream_->read(reinterpret_cast<char*>(buffer), want);
    const auto now = std::chrono::steady_clock::now();
    busyNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(now - began).count();
    if (n == 0) return AVERROR_EOF;
    // A cancelled read is told apart from a broken one, so that stopping does not look like a
    // network error.
    if (n < 0) return io_.cancel_->cancelled() ? AVERROR_EXIT : AVERROR(EIO);
    read_ += std::uint64_t(n);
    if (segment_ && io_.tooLate_) {
      const std::optional<std::uint64_t> size = stream_->size();
      SegmentProgress progress{read_, std::nullopt, std::chrono::duration<double>(now - firstRead_).count()};
      // A limit below the ceiling is the exact length of a range. Otherwise the server's size less
      // the start is used, and with neither the total stays unset.
      if (limit_ < kSourceBounds.segmentBytes)
        progress.total = limit_;  // a byte range
      else if (size && *size > start_)
        progress.total = *size - start_;
      // The segment is given up with an error code alone. No fail() is recorded, because the
      // stream as a whole has not failed.
      if (io_.tooLate_(progress)) return AVERROR(ETIMEDOUT);
    }
    return int(n);
  }

  // CBC over whole blocks; the last block is held back until the end, whose
  // PKCS#7 padding is removed.
  void decrypt() {
    std::size_t blocks = cipher_.size() / kAesBlock;
    // With 48 bytes held and more possibly coming, only 32 are decrypted, as the third block may
    // be the padded last one. With 50 bytes the extra 2 prove that more follows, so all three
    // blocks go.
    if (!done_ && blocks > 0 && cipher_.size() % kAesBlock == 0) --blocks;
    if (blocks == 0) return;
    const std::size_t bytes = blocks * kAesBlock;
    const std::size_t at = plain_.size();
    plain_.resize(at + bytes);
    // av_aes_crypt leaves the last cipher block in iv_, which chains this call to the next one.
    av_aes_crypt(aes_, reinterpret_cast<std::uint8_t*>(plain_.data() + at),
                 reinterpret_cast<const std::uint8_t*>(cipher_.data()), int(blocks), iv_, 1);
    cipher_.erase(0, bytes);
    if (done_ && !plain_.empty()) {
      const unsigned pad = static_cast<unsigned char>(plain_.back());
      // The last byte says how many to drop: 5 removes five bytes, 16 the whole block. A value
      // outside 1 to 16 is not padding, and the data is kept as it is.
      if (pad >= 1 && pad <= kAesBlock && pad <= plain_.size()) plain_.resize(plain_.size() - pad);
    }
  }

  VettedIo& io_;
  std::unique_ptr<RemoteStream> stream_;
  // start_ is an offset in the stream; limit_ and read_ count from there, not from the file's
  // beginning.
  std::uint64_t start_, limit_, read_ = 0;
  bool segment_;  // media, judged as it comes in
  std::chrono::steady_clock::time_point firstRead_;
  std::int64_t busyNs_ = 0;  // spent waiting for the network
  AVAES* aes_ = nullptr;
  unsigned char iv_[kAesBlock] = {};
  // Bytes not yet decrypted, and decrypted bytes not yet handed on.
  std::string cipher_, plain_;
  bool done_ = false;
};

namespace {

int readInput(void* opaque, std::uint8_t* buffer, int size) {
  return static_cast<VettedInput*>(opaque)->read(buffer, size);
}

std::int64_t seekInput(void* opaque, std::int64_t offset, int whence) {
  return static_cast<VettedInput*>(opaque)->seek(offset, whence);
}

// Takes over `input`: on failure it is deleted here, and on success it lives until
// VettedIo::close(). Callers must not touch it after a null return.
AVIOContext* contextFor(VettedInput* input) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  AVIOContext* pb =
      buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, input, &readInput, nullptr, &seekInput) : nullptr;
  if (!pb) {
    av_free(buffer);
    delete input;
  }
  return pb;
}

}  // namespace

VettedIo::VettedIo(StreamOpener& opener, std::shared_ptr<Cancellation> cancel)
    : opener_(opener), cancel_(std::move(cancel)) {}

// Routes the addresses the context opens through this object, so call it before the context opens
// its input, and keep this object alive as long as the context.
void VettedIo::attach(AVFormatContext* context) {
  context->opaque = this;
  context->io_open = &VettedIo::onOpen;
  context->io_close2 = &VettedIo::onClose;
  context->interrupt_callback = {&VettedIo::onInterrupt, this};
}

int VettedIo::onInterrupt(void* self) { return static_cast<VettedIo*>(self)->cancel_->cancelled() ? 1 : 0; }

int VettedIo::onOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options) {
  // Reading is all that is offered, and without the opaque pointer there is no object to ask.
  if ((flags & AVIO_FLAG_WRITE) || !s->opaque) return AVERROR(EPERM);
  return static_cast<VettedIo*>(s->opaque)->open(pb, url ? url : "", options);
}

int VettedIo::onClose(AVFormatContext*, AVIOContext* pb) {
  close(pb);
  return 0;
}

void VettedIo::close(AVIOContext* pb) {
  if (!pb) return;
  // The input goes first, while pb still points to it. The buffer is freed through pb because
  // libavformat may have replaced the one contextFor() allocated.
  delete static_cast<VettedInput*>(pb->opaque);
  av_freep(&pb->buffer);
  avio_context_free(&pb);
}

void VettedIo::fail(Failure failure) {
  // The first failure is kept: those after it are often only its consequences and would hide the
  // cause.
  if (failure_.cause == Cause::None) failure_ = std::move(failure);
}

std::int64_t VettedIo::throughput() const { return throughput_.load(); }

void VettedIo::judgeSegments(std::function<bool(const SegmentProgress&)> tooLate) { tooLate_ = std::move(tooLate); }

// Each fetch of some size is one sample. A slower one counts at once (the
// next segment must not stall too); a faster one is weighed half against what
// came before, so that one lucky fetch does not step up.
void VettedIo::sample(std::uint64_t bytes, std::int64_t busyNs) {
  if (bytes < kSampleBytes || busyNs <= 0) return;
  // Bits per second: 8 bits a byte and 1e9 nanoseconds a second. 1,000,000 bytes in 2 s give
  // 4,000,000. After an estimate of 8,000,000 that becomes the estimate at once; a following
  // sample of 10,000,000 raises it only to 7,000,000.
  const auto rate = std::int64_t(double(bytes) * 8e9 / double(busyNs));
  const std::int64_t was = throughput_.load();
  throughput_.store(was <= 0 || rate < was ? rate : (was + rate) / 2);
}

// A server that asks for reloads faster than the bound (a target duration of
// 0, a failing playlist retried at once) is held to it.
void VettedIo::waitForReload(const std::string& url) {
  const auto last = manifestFetched_.find(url);
  // Only manifests are entered in the map, so a segment's address passes without a wait.
  if (last == manifestFetched_.end()) return;
  const auto until = last->second + kSourceBounds.reload;
  // Sleeps in short steps so that a cancel ends the wait within about 20 ms. Callers check for it
  // afterwards, since this returns the same way in both cases.
  while (std::chrono::steady_clock::now() < until && !cancel_->cancelled())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

bool VettedIo::checkManifest(RemoteStream& stream, ManifestKind kind) {
  // One byte more than allowed is asked for, so that an oversized body shows itself. Peeking
  // consumes nothing, and the demuxer can still read the manifest from its start.
  const std::string_view body = stream.peek(kSourceBounds.manifestBytes + 1);
  if (body.size() > kSourceBounds.manifestBytes || (!stream.ended() && stream.error())) {
    fail({Cause::BadPlaylist});
    return false;
  }
  if (manifestIsProtected(kind, body)) {
    fail({Cause::Protected});
    return false;
  }
  // Counted after the size check, so the work of counting is bounded too.
  if (manifestEntries(kind, body) > kSourceBounds.manifestEntries) {
    fail({Cause::BadPlaylist});
    return false;
  }
  return true;
}

int VettedIo::open(AVIOContext** pb, const std::string& url, AVDictionary** options) {
  // The segment reader names an encrypted segment "crypto+ADDRESS" and gives
  // the key and the initialisation vector as options.
  std::string address = url;
  bool encrypted = false;
  for (const std::string_view prefix : {"crypto+", "crypto:"})
    if (address.starts_with(prefix)) {
      address.erase(0, prefix.size());
      encrypted = true;
    }
  // Addresses under this prefix are answered from memory by serveMade_, so they are matched before
  // vetting and never reach the opener.
  if (!madePrefix_.empty() && address.starts_with(madePrefix_)) {
    std::optional<std::string> text = serveMade_(address);
    if (!text) return AVERROR(ENOENT);
    *pb = contextFor(new VettedInput(*this, std::make_unique<TextStream>(address, std::move(*text)), 0,
                                     kSourceBounds.manifestBytes));
    return *pb ? 0 : AVERROR(ENOMEM);
  }
  const StreamAddress vetted = vetServerAddress(address);
  if (vetted.route != StreamRoute::Fetch) {
    fail({vetted.route == StreamRoute::Refused ? refusalCause(vetted.refusal) : Cause::NotAStream});
    return AVERROR(EPERM);
  }
  unsigned char key[kAesBlock], iv[kAesBlock];
  if (encrypted) {
    const AVDictionaryEntry* k = options && *options ? av_dict_get(*options, "key", nullptr, 0) : nullptr;
    const AVDictionaryEntry* i = options && *options ? av_dict_get(*options, "iv", nullptr, 0) : nullptr;
    // The options are checked before anything is fetched: a missing or malformed key or vector
    // ends here without a request.
    if (!k || !i || !hexBytes(k->value, key) || !hexBytes(i->value, iv)) {
      fail({Cause::BadPlaylist});
      return AVERROR(EINVAL);
    }
  }
  // A negative or missing offset means the file's beginning. A missing end gives -1, which no
  // offset is above, so the input gets the general ceiling as its limit.
  const std::int64_t offset = std::max<std::int64_t>(0, dictInt(options ? *options : nullptr, "offset", 0));
  const std::int64_t end = dictInt(options ? *options : nullptr, "end_offset", -1);

  waitForReload(vetted.address);
  if (cancel_->cancelled()) return AVERROR_EXIT;
  OpenedStream opened = opener_.open(vetted.address, cancel_);
  if (!opened.stream) {
    // A redirect to mms:// is no segment; any other failure is the client's, typed.
    fail(opened.redirect.empty() ? openFailure(opened.error) : Failure{Cause::NotAStream});
    return cancel_->cancelled() ? AVERROR_EXIT : AVERROR(EIO);
  }
  RemoteStream& stream = *opened.stream;
  // A byte range is never a manifest; reading its file's head would cost a request.
  const ManifestKind kind = offset > 0 ? ManifestKind::None : sniffManifest(stream.peek(kSniffManifestBytes));
  if (kind != ManifestKind::None) {
    // Noted before the check, so that a manifest that is turned down also has to wait before it is
    // fetched again.
    manifestFetched_[vetted.address] = std::chrono::steady_clock::now();
    if (!checkManifest(stream, kind)) return AVERROR_INVALIDDATA;
  }
  // The stream is moved here because VettedInput assumes it already stands at its start and does
  // not seek by itself before the first read.
  if (offset > 0 && !stream.seek(std::uint64_t(offset))) {
    fail({Cause::CannotOpen});
    return AVERROR(EIO);
  }
  // The end is exclusive: offset 1000 and end 1500 give 500 bytes. A longer range is still held to
  // the segment bound.
  const std::uint64_t limit = end > offset
                                  ? std::min<std::uint64_t>(std::uint64_t(end - offset), kSourceBounds.segmentBytes)
                                  : kSourceBounds.segmentBytes;
  // A segment from a station's server carries its titles between blocks; they are no part of it.
  if (opened.stream->icyMetaInterval()) opened.stream = openRadio(std::move(opened.stream), {});
  // Only what was not recognised as a manifest is judged by tooLate_ while it comes in.
  auto* input =
      new VettedInput(*this, std::move(opened.stream), std::uint64_t(offset), limit, kind == ManifestKind::None);
  if (encrypted && !input->setKey(key, iv)) {
    // contextFor() has not taken the input over yet, so it is deleted by hand.
    delete input;
    return AVERROR(ENOMEM);
  }
  *pb = contextFor(input);
  return *pb ? 0 : AVERROR(ENOMEM);
}

// The text has no address and is never judged for lateness. The returned context goes back through
// close().
AVIOContext* VettedIo::wrapText(std::string text) {
  return contextFor(new VettedInput(*this, std::make_unique<TextStream>(std::string(), std::move(text)), 0,
                                    kSourceBounds.manifestBytes));
}

void VettedIo::serveMade(std::string prefix, std::function<std::optional<std::string>(const std::string&)> serve) {
  madePrefix_ = std::move(prefix);
  serveMade_ = std::move(serve);
}

std::optional<std::string> VettedIo::fetchManifest(const std::string& address, ManifestKind kind) {
  const StreamAddress vetted = vetServerAddress(address);
  if (vetted.route != StreamRoute::Fetch) {
    fail({vetted.route == StreamRoute::Refused ? refusalCause(vetted.refusal) : Cause::NotAStream});
    return std::nullopt;
  }
  waitForReload(vetted.address);
  if (cancel_->cancelled()) return std::nullopt;
  OpenedStream opened = opener_.open(vetted.address, cancel_);
  // Noted whether or not the open succeeded, so that a retry after a failure waits as well.
  manifestFetched_[vetted.address] = std::chrono::steady_clock::now();
  if (!opened.stream) {
    fail(opened.redirect.empty() ? openFailure(opened.error) : Failure{Cause::NotAStream});
    return std::nullopt;
  }
  if (!checkManifest(*opened.stream, kind)) return std::nullopt;
  // A copy, because the peeked view points into a stream that ends with this function.
  return std::string(opened.stream->peek(kSourceBounds.manifestBytes));
}

std::optional<std::string> VettedIo::fetchRange(const std::string& address, std::uint64_t first, std::uint64_t length) {
  // An index near the file's start comes with the first bytes of the answer anyway.
  constexpr std::uint64_t kNearStart = 64 * 1024;
  // Also keeps skip + length small: at most 64 KiB more than the manifest bound is ever peeked.
  if (length > kSourceBounds.manifestBytes) return std::nullopt;
  const StreamAddress vetted = vetServerAddress(address);
  if (vetted.route != StreamRoute::Fetch) {
    fail({vetted.route == StreamRoute::Refused ? refusalCause(vetted.refusal) : Cause::NotAStream});
    return std::nullopt;
  }
  if (cancel_->cancelled()) return std::nullopt;
  // A failure here is no failure of the channel: without its index the file plays whole.
  OpenedStream opened = opener_.open(vetted.address, cancel_);
  if (!opened.stream) return std::nullopt;
  RemoteStream& stream = *opened.stream;
  // For first 800 and length 1200, 2000 bytes are peeked and the first 800 dropped, with no seek.
  // For first 200000 skip is 0, and the stream is moved there instead.
  const std::uint64_t skip = first < kNearStart ? first : 0;
  if (skip == 0 && first > 0 && !stream.seek(first)) return std::nullopt;
  const std::string_view bytes = stream.peek(std::size_t(skip + length));
  // A short answer is refused whole, since part of an index would give wrong pieces.
  if (bytes.size() < skip + length) return std::nullopt;
  return std::string(bytes.substr(std::size_t(skip)));
}

AVIOContext* VettedIo::wrapManifest(std::unique_ptr<RemoteStream> stream, ManifestKind kind) {
  // On a null return the stream is already gone. When the check refused it, the cause is recorded;
  // a failed allocation records none.
  if (!checkManifest(*stream, kind)) return nullptr;
  return contextFor(new VettedInput(*this, std::move(stream), 0, kSourceBounds.manifestBytes));
}

}  // namespace tv
