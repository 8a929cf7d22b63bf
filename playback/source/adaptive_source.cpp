// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/adaptive_source.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "playback/source/dash_session.h"
#include "playback/source/hls_variants.h"
#include "playback/source/rendition_choice.h"
#include "playback/source/segment_deadline.h"
#include "playback/source/source_bounds.h"
#include "playback/source/variant_choice.h"
#include "playback/source/vetted_io.h"

namespace tv {

namespace {

// The demultiplexers a manifest and its segments may be read by; the
// library's others (and its own protocols) are never asked.
constexpr const char* kFormats = "hls,mpegts,mov,aac,mp3,ac3,eac3";
constexpr int kOutBufferBytes = 64 * 1024;
constexpr std::int64_t kAnalyzeMicroseconds = 500000;
// A jump in time larger than this is a discontinuity: the output goes on
// from where it was instead of jumping with it.
constexpr std::int64_t kJumpSeconds = 10;
// After a segment came too slowly to play, the variants above stay out of
// reach this long: one quick fetch of a small segment must not lead back up.
constexpr std::chrono::seconds kStepDownHold{20};
constexpr std::int64_t kStartNudgeMs = 100;

std::int64_t bitrateOf(const AVStream* st) {
  const AVDictionaryEntry* e = av_dict_get(st->metadata, "variant_bitrate", nullptr, 0);
  return e ? std::strtoll(e->value, nullptr, 10) : std::int64_t(st->codecpar->bit_rate);
}

class RemuxStream : public RemoteStream {
 public:
  RemuxStream(std::unique_ptr<VettedIo> io, std::string address, std::shared_ptr<const std::atomic<int>> height)
      : io_(std::move(io)), address_(std::move(address)), height_(std::move(height)) {}

  ~RemuxStream() override {
    if (in_) avformat_close_input(&in_);
    VettedIo::close(manifestPb_);
    if (out_) {
      if (out_->pb) {
        av_freep(&out_->pb->buffer);
        avio_context_free(&out_->pb);
      }
      avformat_free_context(out_);
    }
    av_packet_free(&packet_);
  }

  Failure open(std::unique_ptr<RemoteStream> manifest, ManifestKind kind, std::int64_t startMs) {
    std::string url = address_;
    if (kind == ManifestKind::Dash) {
      // The MPD becomes HLS playlists of our own making, read by the same segment reader.
      if (!io_->checkManifest(*manifest, kind)) return io_->failure();
      dash_ = std::make_unique<DashSession>(*io_, address_, std::string(manifest->peek(kSourceBounds.manifestBytes)));
      Failure failure;
      std::optional<std::string> master = dash_->master(failure);
      if (!master) return failure;
      declared_ = readHlsVariants(*master);
      io_->serveMade(std::string(DashSession::kPrefix), [this](const std::string& a) { return dash_->serve(a); });
      manifestPb_ = io_->wrapText(std::move(*master));
      url = std::string(DashSession::kPrefix) + "master.m3u8";
    } else {
      declared_ = readHlsVariants(manifest->peek(kSourceBounds.manifestBytes));
      manifestPb_ = io_->wrapManifest(std::move(manifest), kind);
    }
    if (!manifestPb_) return io_->failure();
    in_ = avformat_alloc_context();
    packet_ = av_packet_alloc();
    if (!in_ || !packet_) return {Cause::CannotOpen};
    in_->pb = manifestPb_;
    io_->attach(in_);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    // Our streams are not the library's own HTTP connections: it may not reuse them.
    av_dict_set(&options, "http_persistent", "0", 0);
    av_dict_set(&options, "http_multiple", "0", 0);
    const int rc = avformat_open_input(&in_, url.c_str(), av_find_input_format("hls"), &options);
    av_dict_free(&options);
    if (rc < 0) {
      in_ = nullptr;  // freed by the library
      return failureOr(Cause::BadPlaylist);
    }
    // The segment reader gives a length only to a complete playlist (ENDLIST):
    // the sum of its segments' durations. A live one has none.
    if (in_->duration != AV_NOPTS_VALUE && in_->duration > 0) lengthMs_ = in_->duration / 1000;
    seekable_ = lengthMs_ > 0 && kind == ManifestKind::Hls && !fragmentedMp4();
    collectVariants();
    if (!videos_.empty()) current_ = pick();
    io_->judgeSegments([this](const SegmentProgress& p) { return stepDownIfLate(p); });
    audio_ = chooseAudio();
    if (videos_.empty() && audio_ < 0) return failureOr(Cause::Unsupported);
    applyDiscard(current_, -1);
    // The muxer needs what only the first packets tell (an audio rate): a
    // short look at the chosen streams alone, whose packets are kept for reading.
    in_->max_analyze_duration = kAnalyzeMicroseconds;
    if (avformat_find_stream_info(in_, nullptr) < 0) return failureOr(Cause::Unsupported);
    if (!openOutput()) return {Cause::CannotOpen};
    if (startMs > 0 && seekable_ && !startAt(startMs)) return failureOr(Cause::CannotOpen);
    // The first packet tells where the media begins (the key frame a start
    // inside the length lands on).
    while (firstUs_ == AV_NOPTS_VALUE && !eof_) pump();
    if (firstUs_ == AV_NOPTS_VALUE && error_) return failureOr(Cause::CannotOpen);
    return {};
  }

  std::int64_t lengthMs() const { return lengthMs_; }
  bool seekable() const { return seekable_; }
  std::int64_t startMs() const { return firstUs_ == AV_NOPTS_VALUE ? 0 : std::max<std::int64_t>(0, firstUs_ / 1000); }

  const std::string& address() const override { return address_; }
  std::optional<std::uint64_t> size() const override { return std::nullopt; }

  std::ptrdiff_t read(char* buffer, std::size_t length) override {
    while (pending_.size() == taken_ && !eof_) pump();
    if (pending_.size() == taken_) return error_ ? -1 : 0;
    const std::size_t n = std::min(length, pending_.size() - taken_);
    std::memcpy(buffer, pending_.data() + taken_, n);
    taken_ += n;
    consumed_ += n;
    if (taken_ == pending_.size()) {
      pending_.clear();
      taken_ = 0;
    }
    return std::ptrdiff_t(n);
  }

  std::string_view peek(std::size_t length) override {
    length = std::min(length, kSourceBounds.aheadBytes);
    while (pending_.size() - taken_ < length && !eof_) pump();
    return std::string_view(pending_).substr(taken_, std::min(length, pending_.size() - taken_));
  }

  bool ended() const override { return eof_; }
  // Only where it is: a live remux cannot go back.
  bool seek(std::uint64_t offset) override { return offset == consumed_; }
  StreamError error() const override { return error_; }

 private:
  Failure failureOr(Cause cause) const { return io_->failure().cause != Cause::None ? io_->failure() : Failure{cause}; }

  // The first program that holds stream `index`: the segment reader makes
  // one per variant, in the master playlist's order.
  int programOf(int index) const {
    for (unsigned p = 0; p < in_->nb_programs; ++p)
      for (unsigned j = 0; j < in_->programs[p]->nb_stream_indexes; ++j)
        if (int(in_->programs[p]->stream_index[j]) == index) return int(p);
    return -1;
  }

  // The streams are not probed (that would fetch more of every variant):
  // heights come from the master playlist where the stream does not say.
  void collectVariants() {
    for (unsigned i = 0; i < in_->nb_streams; ++i) {
      const AVStream* st = in_->streams[i];
      if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (st->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
      Variant v{st->codecpar->height, bitrateOf(st)};
      const int program = programOf(int(i));
      if (program >= 0 && std::size_t(program) < declared_.size()) {
        if (v.height <= 0) v.height = declared_[std::size_t(program)].height;
        if (v.bandwidth <= 0) v.bandwidth = declared_[std::size_t(program)].bandwidth;
      }
      videos_.push_back(int(i));
      variants_.push_back(v);
    }
  }

  // Among the audio streams that go with the chosen video: the desktop's
  // language, else the default rendition, else the first.
  int chooseAudio() const {
    const int video = videos_.empty() ? -1 : videos_[current_];
    const int program = video >= 0 ? programOf(video) : -1;
    std::vector<int> indexes;
    std::vector<Rendition> renditions;
    for (unsigned i = 0; i < in_->nb_streams; ++i) {
      const AVStream* st = in_->streams[i];
      if (st->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
      bool related = program < 0;
      for (unsigned j = 0; !related && j < in_->programs[program]->nb_stream_indexes; ++j)
        related = int(in_->programs[program]->stream_index[j]) == int(i);
      if (!related) continue;
      const AVDictionaryEntry* language = av_dict_get(st->metadata, "language", nullptr, 0);
      indexes.push_back(int(i));
      renditions.push_back({language ? language->value : "", (st->disposition & AV_DISPOSITION_DEFAULT) != 0});
    }
    const int chosen = chooseRendition(renditions, desktopLanguage(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                                   std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    return chosen < 0 ? -1 : indexes[std::size_t(chosen)];
  }

  // The segment reader cannot move in fragmented MP4 (CMAF, and every DASH
  // stream here): the MP4 reader under it keeps the old fragment's sample
  // positions, and the move ends the stream. Its segments show by the ISO
  // brand the MP4 reader puts among the streams' tags.
  bool fragmentedMp4() const {
    for (unsigned i = 0; i < in_->nb_streams; ++i)
      if (av_dict_get(in_->streams[i]->metadata, "major_brand", nullptr, 0)) return true;
    return false;
  }

  // Moves the segment reader to the segment that holds `ms` into the length,
  // on the chosen video's clock (so that it starts at that video's key
  // frame). The reader counts segments from its first packet, which may lie a
  // frame off the stream's start: the place is taken a little into the length
  // so that a segment's boundary is not read as the end of the one before.
  // What the stream look read before is dropped with the move.
  bool startAt(std::int64_t ms) {
    const int index = videos_.empty() ? audio_ : videos_[current_];
    if (index < 0) return false;
    const AVStream* st = in_->streams[index];
    const std::int64_t origin = st->start_time != AV_NOPTS_VALUE
                                    ? av_rescale_q(st->start_time, st->time_base, {1, AV_TIME_BASE})
                                : in_->start_time != AV_NOPTS_VALUE ? in_->start_time
                                                                    : 0;
    const std::int64_t ts = av_rescale_q(origin + (ms + kStartNudgeMs) * 1000, {1, AV_TIME_BASE}, st->time_base);
    return avformat_seek_file(in_, index, INT64_MIN, ts, ts, 0) >= 0;
  }

  std::size_t pick() const { return chooseVariant(variants_, height_ ? height_->load() : 0, io_->throughput()); }

  // Only the chosen variant's streams (and, while a switch waits for its
  // first key frame, the one it leaves) are fetched.
  void applyDiscard(std::size_t chosen, int leaving) {
    const int video = videos_.empty() ? -1 : videos_[chosen];
    for (unsigned i = 0; i < in_->nb_streams; ++i) {
      const int idx = int(i);
      const bool keep = idx == video || idx == leaving || idx == audio_;
      in_->streams[i]->discard = keep ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    for (unsigned p = 0; p < in_->nb_programs; ++p) {
      AVProgram* program = in_->programs[p];
      bool keep = false;
      for (unsigned j = 0; j < program->nb_stream_indexes; ++j) {
        const int idx = int(program->stream_index[j]);
        keep = keep || idx == video || idx == leaving || (video < 0 && idx == audio_);
      }
      program->discard = keep ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
  }

  static int onWrite(void* opaque, std::uint8_t* data, int size) {
    static_cast<RemuxStream*>(opaque)->pending_.append(reinterpret_cast<const char*>(data), std::size_t(size));
    return size;
  }

  bool openOutput() {
    if (avformat_alloc_output_context2(&out_, nullptr, "mpegts", nullptr) < 0 || !out_) return false;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kOutBufferBytes));
    if (!buffer) return false;
    out_->pb = avio_alloc_context(buffer, kOutBufferBytes, 1, this, nullptr, &onWrite, nullptr);
    if (!out_->pb) {
      av_free(buffer);
      return false;
    }
    outIndex_.assign(in_->nb_streams, -1);
    const auto add = [this](int input) {
      AVStream* st = avformat_new_stream(out_, nullptr);
      if (!st || avcodec_parameters_copy(st->codecpar, in_->streams[input]->codecpar) < 0) return -1;
      st->codecpar->codec_tag = 0;
      st->time_base = in_->streams[input]->time_base;
      clocks_.emplace_back();
      return st->index;
    };
    if (!videos_.empty()) {
      videoOut_ = add(videos_[current_]);
      if (videoOut_ < 0) return false;
      outIndex_[std::size_t(videos_[current_])] = videoOut_;
    }
    if (audio_ >= 0) {
      const int a = add(audio_);
      if (a < 0) return false;
      outIndex_[std::size_t(audio_)] = a;
    }
    return avformat_write_header(out_, nullptr) >= 0;
  }

  // Judges the fit again at each key frame (segments start with one); a new
  // variant is fetched beside the old one until its first key frame, so that
  // the picture never goes black.
  void recheck() {
    if (videos_.size() < 2 || switchingTo_ >= 0) return;
    const std::size_t want = pick();
    if (want == current_) return;
    if (variants_[want].bandwidth > variants_[current_].bandwidth && std::chrono::steady_clock::now() < heldUntil_)
      return;
    switchingTo_ = int(want);
    applyDiscard(want, videos_[current_]);
  }

  // A segment that will not be in before the media handed on runs out is
  // ended, and a variant the rate it came at carries plays on at once (from
  // the segment reader's next segment: the rest of this one is not shown).
  bool stepDownIfLate(const SegmentProgress& progress) {
    if (videos_.size() < 2 || !paced_ || switchingTo_ >= 0) return false;
    const auto now = std::chrono::steady_clock::now();
    const double runway = std::chrono::duration<double>(clockStart_ + (handed_ - mediaStart_) - now).count();
    if (!arrivesTooLate(progress, runway)) return false;
    const auto rate = std::int64_t(double(progress.received) * 8 / progress.elapsed);
    const std::size_t lower = chooseVariant(variants_, height_ ? height_->load() : 0,
                                            std::min(rate, std::max<std::int64_t>(1, io_->throughput())));
    if (variants_[lower].bandwidth >= variants_[current_].bandwidth) return false;
    switchingTo_ = int(lower);
    applyDiscard(lower, -1);
    heldUntil_ = now + kStepDownHold;
    return true;
  }

  void finishSwitch() {
    outIndex_[std::size_t(videos_[current_])] = -1;
    current_ = std::size_t(switchingTo_);
    outIndex_[std::size_t(videos_[current_])] = videoOut_;
    switchingTo_ = -1;
    applyDiscard(current_, -1);
  }

  // One packet in, its bytes out (the muxer writes whole transport packets).
  void pump() {
    const int rc = av_read_frame(in_, packet_);
    if (rc < 0) {
      eof_ = true;
      if (rc != AVERROR_EOF || io_->failure().cause != Cause::None)
        // The vetted I/O holds the typed cause of what it refused or failed to fetch.
        error_ = {io_->failure().cause != Cause::None ? StreamFault::Other : StreamFault::Broken};
      return;
    }
    const int input = packet_->stream_index;
    if (!videos_.empty() && input == videos_[current_] && (packet_->flags & AV_PKT_FLAG_KEY)) recheck();
    if (switchingTo_ >= 0 && input == videos_[std::size_t(switchingTo_)] && (packet_->flags & AV_PKT_FLAG_KEY))
      finishSwitch();
    const int output = input >= 0 && std::size_t(input) < outIndex_.size() ? outIndex_[std::size_t(input)] : -1;
    if (output < 0) return av_packet_unref(packet_);
    if (firstUs_ == AV_NOPTS_VALUE && packet_->dts != AV_NOPTS_VALUE)
      firstUs_ = av_rescale_q(packet_->dts, in_->streams[input]->time_base, {1, AV_TIME_BASE}) -
                 (in_->start_time == AV_NOPTS_VALUE ? 0 : in_->start_time);
    AVStream* to = out_->streams[output];
    av_packet_rescale_ts(packet_, in_->streams[input]->time_base, to->time_base);
    continuous(output, to->time_base);
    holdToTheClock(to->time_base);
    packet_->stream_index = output;
    packet_->pos = -1;
    av_write_frame(out_, packet_);  // a packet the muxer will not take is passed over
    av_packet_unref(packet_);
    avio_flush(out_->pb);
  }

  // Applies the running offset. Time that goes back (a discontinuity, a new
  // period, another variant's clock) or leaps ahead moves the offset so that
  // the output goes on one step after its last packet: nothing is dropped,
  // and the picture does not wait for a clock that jumped.
  // A stream on demand arrives as fast as its server sends and the video
  // library would hold all of it: the remuxer waits while what it gave is
  // more than the bound ahead of the clock since the first packet.
  void holdToTheClock(AVRational tb) {
    if (packet_->dts == AV_NOPTS_VALUE) return;
    const auto media = std::chrono::microseconds(av_rescale_q(packet_->dts, tb, {1, 1000000}));
    const auto now = std::chrono::steady_clock::now();
    if (!paced_) {
      paced_ = true;
      clockStart_ = now;
      mediaStart_ = media;
    }
    handed_ = std::max(handed_, media);
    const auto due = clockStart_ + (media - mediaStart_) - kSourceBounds.aheadTime;
    while (std::chrono::steady_clock::now() < due && !io_->cancelled())
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  void continuous(int output, AVRational tb) {
    if (packet_->dts == AV_NOPTS_VALUE) return;
    Clock& clock = clocks_[std::size_t(output)];
    std::int64_t dts = packet_->dts + offset_;
    if (clock.last != AV_NOPTS_VALUE &&
        (dts <= clock.last || dts > clock.last + av_rescale_q(kJumpSeconds, {1, 1}, tb))) {
      const std::int64_t next = clock.last + std::max<std::int64_t>(1, clock.step);
      offset_ += next - dts;
      dts = next;
    } else if (clock.last != AV_NOPTS_VALUE) {
      clock.step = dts - clock.last;
    }
    if (packet_->pts != AV_NOPTS_VALUE) packet_->pts += dts - packet_->dts;
    packet_->dts = dts;
    clock.last = dts;
  }

  std::unique_ptr<VettedIo> io_;
  std::unique_ptr<DashSession> dash_;  // for a DASH channel
  std::string address_;
  std::shared_ptr<const std::atomic<int>> height_;
  AVIOContext* manifestPb_ = nullptr;
  AVFormatContext* in_ = nullptr;
  AVFormatContext* out_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<int> videos_;  // the input's video streams: the variants
  std::vector<Variant> variants_;
  std::vector<Variant> declared_;  // by the master playlist, in its order
  int audio_ = -1;
  std::int64_t lengthMs_ = 0;              // on demand; 0: live
  bool seekable_ = false;                  // a place inside the length can be opened
  std::int64_t firstUs_ = AV_NOPTS_VALUE;  // the first packet handed on, from the media's start
  std::size_t current_ = 0;                // into videos_
  int switchingTo_ = -1;
  int videoOut_ = -1;
  std::vector<int> outIndex_;  // input stream → output stream, -1: not passed on
  struct Clock {
    std::int64_t last = AV_NOPTS_VALUE;  // the last decoding time written
    std::int64_t step = 0;               // between the last two
  };
  std::vector<Clock> clocks_;  // per output stream
  std::int64_t offset_ = 0;
  bool paced_ = false;  // the clock below has started
  std::chrono::steady_clock::time_point clockStart_;
  std::chrono::microseconds mediaStart_{0};
  std::chrono::microseconds handed_{0};                // the latest media time handed on
  std::chrono::steady_clock::time_point heldUntil_{};  // no step up before, after a step down
  std::string pending_;                                // remuxed bytes not read yet, from taken_ on
  std::size_t taken_ = 0;
  std::uint64_t consumed_ = 0;
  bool eof_ = false;
  StreamError error_;
};

}  // namespace

AdaptiveSource openAdaptive(ManifestKind kind, std::unique_ptr<RemoteStream> manifest, StreamOpener& opener,
                            const std::shared_ptr<Cancellation>& cancel,
                            std::shared_ptr<const std::atomic<int>> pictureHeight, std::int64_t startMs) {
  // The library's log is for its developers; what fails reaches the status as a cause.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  const std::string address = manifest->address();
  auto stream =
      std::make_unique<RemuxStream>(std::make_unique<VettedIo>(opener, cancel), address, std::move(pictureHeight));
  const Failure failure = stream->open(std::move(manifest), kind, startMs);
  if (failure.cause != Cause::None) return {nullptr, failure};
  const std::int64_t length = stream->lengthMs(), start = stream->startMs();
  const bool seekable = stream->seekable();
  return {std::move(stream), {}, length, start, seekable};
}

}  // namespace tv
