/*
 * Decodes a video file with FFmpeg on a worker thread and hands its pictures to the main thread
 * through a few reusable slots. Run opens the file, has a second thread decode the sound,
 * publishes both with the first picture, then loops: it serves a seek or fills a free slot. Show
 * picks the slot for a frame, frees the ones passed and copies the pixels into the texture. Slots,
 * status and requests are shared under _mutex and signalled by _changed; _generation tells
 * pictures from before a seek from those after it. Close must join the thread before the shared
 * state is reset.
 */
#include "engine/video/internal/video_decoder.h"

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Engine::internal {

namespace {

using Clock = std::chrono::steady_clock;

// Pictures decoded ahead: one shown, the rest in flight.
constexpr int kPictures = 4;
// A wanted frame this far past the one shown is sought rather than decoded up to.
constexpr std::int64_t kSeekAheadFrames = 90;
// Longer is a damaged header's number, not a video.
constexpr double kMaxLength = 24 * 3600.0;
// ReadFacts replaces a rate above this by 30.
constexpr double kMaxFrameRate = 1000.0;

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Both parts must be positive: a zero denominator would make av_q2d divide by zero, and FFmpeg
// writes an unknown rate as 0/1.
bool Valid(AVRational rate) { return rate.num > 0 && rate.den > 0; }

// The libraries' own blocking steps ask this; it ends them at the deadline or on a stop.
struct Deadline {
    // Not owned: the flag must outlive the reader. With null only the clock counts.
    const std::atomic<bool>* abort = nullptr;
    Clock::time_point until;

    void Renew() {
        until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(VideoLimits::kStepSeconds));
    }
    // A stop counts as passed too, so code that asks this after a failure cannot tell a stop from
    // a timeout.
    bool Passed() const { return (abort && abort->load()) || Clock::now() > until; }

    // FFmpeg takes a plain C function here; a nonzero answer makes the blocking call return with
    // an error.
    static int Check(void* self) { return static_cast<Deadline*>(self)->Passed() ? 1 : 0; }
};

// One opened stream of a file: the container and the decoder of the stream wanted.
struct Reader {
    // The pointers are owned and stay null until made. The free functions in the destructor accept
    // null, so a reader that failed halfway is released the same way.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    bool draining = false; // the file is read to its end; the decoder gives out what it holds
    Deadline deadline;

    explicit Reader(const std::atomic<bool>* abort) { deadline.abort = abort; }
    ~Reader() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Opens the container. Only local files in the usual video containers are read, so that
    // nothing a file says can make the libraries open other files or addresses.
    bool OpenFile(const std::string& path, std::string& error) {
        std::error_code io;
        const auto status = std::filesystem::status(path, io);
        if (io || !std::filesystem::exists(status)) {
            error = "no such file";
            return false;
        }
        // A FIFO or device would block the opening for ever.
        if (!std::filesystem::is_regular_file(status)) {
            error = "not a regular file";
            return false;
        }
        const std::uintmax_t size = std::filesystem::file_size(path, io);
        if (io) {
            error = "its size cannot be read";
            return false;
        }
        // A file of exactly the limit, 1073741824 bytes, still passes.
        if (size > VideoLimits::kMaxFileSize) {
            error = std::to_string(size) + " bytes is more than a video may hold";
            return false;
        }
        // The context is made by hand, rather than by avformat_open_input, so that the interrupt
        // callback is already in place while the opening blocks.
        format = avformat_alloc_context();
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!format || !packet || !frame) {
            error = "out of memory";
            return false;
        }
        deadline.Renew();
        // The callback keeps the address of this member, so the reader must stay where it is once
        // a file is open.
        format->interrupt_callback = {&Deadline::Check, &deadline};
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm", 0);
        // The "file:" prefix keeps a colon in the path from being read as a protocol name. On
        // failure FFmpeg frees the context and sets `format` to null, so the destructor has
        // nothing left to close.
        const int code = avformat_open_input(&format, ("file:" + path).c_str(), nullptr, &options);
        av_dict_free(&options);
        if (code < 0) {
            error = deadline.Passed() ? "opening took too long" : "not a video file we can read (" + ErrorText(code) + ")";
            return false;
        }
        return true;
    }

    // What the header leaves out is found by reading the first packets, which costs as much
    // as decoding them; files that say it all (MP4 and MOV do) are spared that.
    bool Complete(AVMediaType type, std::string& error) {
        const int best = av_find_best_stream(format, type, -1, -1, nullptr, 0);
        if (best >= 0) {
            const AVCodecParameters* p = format->streams[best]->codecpar;
            const bool told = type == AVMEDIA_TYPE_VIDEO ? p->width > 0 && p->height > 0 && Valid(format->streams[best]->avg_frame_rate)
                                                         : p->sample_rate > 0 && p->ch_layout.nb_channels > 0;
            if (told && p->codec_id != AV_CODEC_ID_NONE) return true;
        }
        // The opening may have used up most of its time; this step gets its own.
        deadline.Renew();
        if (const int found = avformat_find_stream_info(format, nullptr); found < 0) {
            error = deadline.Passed() ? "reading it took too long" : "the file is damaged (" + ErrorText(found) + ")";
            return false;
        }
        return true;
    }

    // Opens the decoder of the best stream of `type`; false when there is none or it cannot.
    bool OpenStream(AVMediaType type, std::string& error) {
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) {
            error = stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its stream" : "no stream to play";
            return false;
        }
        // Packets of the discarded streams are dropped while reading, so Next does not spend its
        // time on the sound when it wants pictures, or the other way round.
        for (unsigned i = 0; i < format->nb_streams; ++i)
            format->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0) {
            error = "out of memory";
            return false;
        }
        if (type == AVMEDIA_TYPE_VIDEO) {
            // The decoder refuses any picture above the limit, also one the header did not announce.
            codec->max_pixels = VideoLimits::kMaxPixels;
            codec->thread_count = 2;
        }
        if (const int code = avcodec_open2(codec, decoder, nullptr); code < 0) {
            error = "its decoder cannot start (" + ErrorText(code) + ")";
            return false;
        }
        return true;
    }

    // The next decoded frame into `frame`: 1, or 0 at the end, or -1 when the deadline passed.
    int Next() {
        // One deadline covers all the packets needed for one frame, not each packet.
        deadline.Renew();
        for (;;) {
            // The decoder is asked before anything is read, as one packet can yield several frames
            // and earlier ones may still be held. AVERROR(EAGAIN) means it wants more input;
            // another error before the end is passed over and the next packet is tried.
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) return 1;
            if (received == AVERROR_EOF) return 0;
            if (received != AVERROR(EAGAIN) && draining) return 0;
            if (deadline.Passed()) return -1;
            if (draining) return 0;
            const int read = av_read_frame(format, packet);
            // An interrupted read fails just like the end of the file; the deadline tells them
            // apart, so that a timeout is not taken for the last picture.
            if (read < 0) {
                if (deadline.Passed()) return -1;
                draining = true;
                // The null packet puts the decoder into draining: frames it held back for
                // reordering come out of the next receive calls, then AVERROR_EOF.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // A damaged packet is skipped; the pictures around it still play.
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }
};

// Needs OpenStream to have succeeded, since the picture size comes from the codec. `facts` is
// written only at the end, so a refusal leaves it as it was.
bool ReadFacts(Reader& reader, VideoFacts& facts, std::string& error) {
    const AVStream* stream = reader.format->streams[reader.stream];
    const int width = reader.codec->width, height = reader.codec->height;
    // The product is taken in 64 bits so that it cannot overflow. The limit is 8294400 pixels:
    // 3840 x 2160 just passes, 4096 x 2160 is refused even if both sides fit a texture.
    if (width <= 0 || height <= 0 || width > Texture::MaxSize || height > Texture::MaxSize ||
        static_cast<std::int64_t>(width) * height > VideoLimits::kMaxPixels) {
        error = "pictures of " + std::to_string(width) + " x " + std::to_string(height) + " cannot be shown";
        return false;
    }
    // The average rate comes first, then the stream's base rate, then 30.
    double rate = Valid(stream->avg_frame_rate) ? av_q2d(stream->avg_frame_rate)
                  : Valid(stream->r_frame_rate) ? av_q2d(stream->r_frame_rate)
                                                : 30.0;
    if (!std::isfinite(rate) || rate <= 0 || rate > kMaxFrameRate) rate = 30.0;
    // The stream's own duration is in its time base: 900000 at 1/90000 is 10 seconds. The
    // container's, used when the stream has none, is in microseconds.
    double length = 0;
    if (stream->duration > 0 && Valid(stream->time_base))
        length = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (reader.format->duration > 0)
        length = static_cast<double>(reader.format->duration) / AV_TIME_BASE;
    if (!std::isfinite(length) || length < 0) length = 0;
    length = std::min(length, kMaxLength);
    // The header's count is preferred; without one, 10 seconds at 30 pictures per second give 300.
    std::uint64_t frames = stream->nb_frames > 0 ? static_cast<std::uint64_t>(stream->nb_frames)
                                                 : static_cast<std::uint64_t>(std::llround(length * rate));
    // The count is held to a day's worth as well, 2592000 at 30 per second, so that it cannot
    // outgrow the capped length.
    frames = std::min<std::uint64_t>(frames, static_cast<std::uint64_t>(kMaxLength * rate));
    // With a count but no duration the length follows from the count: 300 pictures at 25 per
    // second last 12 seconds.
    if (length == 0 && frames > 0) length = static_cast<double>(frames) / rate;
    facts = {length, rate, frames, width, height};
    return true;
}

// The frame a decoded picture shows from, counted at the file's rate from the stream's start.
std::int64_t FrameOf(const Reader& reader, const VideoFacts& facts, std::int64_t fallback) {
    const AVStream* stream = reader.format->streams[reader.stream];
    const std::int64_t pts = reader.frame->best_effort_timestamp;
    // Without a usable timestamp the caller's count stands in.
    if (pts == AV_NOPTS_VALUE || !Valid(stream->time_base)) return fallback;
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // With a start of 3000, a timestamp of 6000 and a time base of 1/90000 this is 1/30 second,
    // which is frame 1 at 30 per second.
    const double seconds = static_cast<double>(pts - start) * av_q2d(stream->time_base);
    if (!std::isfinite(seconds)) return fallback;
    // A picture stamped before the start counts as frame 0, and the upper bound keeps the rounding
    // within range.
    return static_cast<std::int64_t>(std::llround(std::clamp(seconds, 0.0, kMaxLength) * facts.frameRate));
}

// The decoded picture as RGBA rows from the top down, at the file's size.
bool Convert(Reader& reader, const VideoFacts& facts, std::vector<Color32>& pixels) {
    const AVFrame& frame = *reader.frame;
    if (frame.width <= 0 || frame.height <= 0 || !frame.data[0]) return false;
    // The source size comes from the picture and the target size from the facts, so a stream that
    // changes size midway still fits the buffer, which must hold facts.width x facts.height
    // pixels. The call reuses the scaler while its parameters match, otherwise frees it and makes
    // another; hence the assignment back.
    reader.scaler = sws_getCachedContext(reader.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                         facts.width, facts.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!reader.scaler) return false;
    // Top row first: the scaler's fast paths want forward rows; the copy out turns them over.
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {facts.width * 4, 0, 0, 0};
    return sws_scale(reader.scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) > 0;
}

float SampleAt(const AVFrame& frame, AVSampleFormat format, int channel, int index, int channels) {
    const bool planar = av_sample_fmt_is_planar(format);
    const std::uint8_t* base = planar ? frame.extended_data[channel] : frame.extended_data[0];
    // Planar formats have a plane for each channel; packed ones interleave, so sample 10 of
    // channel 1 in stereo is at 10 * 2 + 1 = 21.
    const int at = planar ? index : index * channels + channel;
    // Asking for the packed twin lets one case serve both layouts.
    switch (av_get_packed_sample_fmt(format)) {
    // Unsigned 8-bit sound rests at 128: 0 becomes -1 and 128 becomes 0.
    case AV_SAMPLE_FMT_U8: return (static_cast<float>(base[at]) - 128.0f) / 128.0f;
    case AV_SAMPLE_FMT_S16: return static_cast<float>(reinterpret_cast<const std::int16_t*>(base)[at]) / 32768.0f;
    case AV_SAMPLE_FMT_S32: return static_cast<float>(reinterpret_cast<const std::int32_t*>(base)[at]) / 2147483648.0f;
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(base)[at];
    case AV_SAMPLE_FMT_DBL: return static_cast<float>(reinterpret_cast<const double*>(base)[at]);
    default: return 0.0f;
    }
}

// The whole sound track, its first two channels; none when the file has no sound we can read.
void DecodeSound(const std::string& path, const std::atomic<bool>& abort, VideoSound& sound) {
    // The sound has a reader of its own, so it can run beside the picture's; the two threads share
    // only the abort flag.
    Reader reader(&abort);
    std::string ignored;
    if (!reader.OpenFile(path, ignored) || !reader.Complete(AVMEDIA_TYPE_AUDIO, ignored) ||
        !reader.OpenStream(AVMEDIA_TYPE_AUDIO, ignored))
        return;
    const int rate = reader.codec->sample_rate;
    const int fileChannels = reader.codec->ch_layout.nb_channels;
    if (rate < 1 || rate > 384000 || fileChannels < 1) return;
    const int channels = std::min(fileChannels, 2);
    // The limit is cut to whole groups of channels, so that left and right stay paired at the end.
    const std::size_t most = VideoLimits::kMaxSoundSamples - VideoLimits::kMaxSoundSamples % static_cast<std::size_t>(channels);
    std::vector<float> samples;
    // One deadline for the whole track, as its decoding is part of the opening.
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(VideoLimits::kStepSeconds));
    int got = 0;
    while ((got = reader.Next()) == 1 && samples.size() < most) {
        // Next renews its own deadline for each frame, so the total is checked here. Running over
        // leaves `sound` untouched rather than half filled.
        if (Clock::now() > until) return;
        const AVFrame& frame = *reader.frame;
        const auto format = static_cast<AVSampleFormat>(frame.format);
        // The channel count read at opening is the stride and the number of planes SampleAt relies
        // on, so a frame with another count is skipped.
        if (frame.ch_layout.nb_channels != fileChannels || frame.nb_samples <= 0) continue;
        // Room is counted per channel: with 1000 samples left in stereo it is 500, and a frame of
        // 1024 is cut to its first 500.
        const std::size_t room = (most - samples.size()) / static_cast<std::size_t>(channels);
        const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(frame.nb_samples), room));
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c) {
                const float value = SampleAt(frame, format, c, i, fileChannels);
                // Tested before clamping, because a NaN passes through std::clamp unchanged.
                samples.push_back(std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f);
            }
    }
    // A stop or timeout drops the track; reaching the size limit leaves `got` at 1 and keeps what
    // was read.
    if (got < 0 || samples.empty()) return;
    sound.samples = std::move(samples);
    sound.channels = channels;
    sound.sampleRate = rate;
}

} // namespace

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() { Close(); }

bool VideoDecoder::Probe(const std::string& path, VideoFacts& facts, std::string& error) {
    // Nothing sets this flag, so only the clock can end a step.
    const std::atomic<bool> never{false};
    Reader reader(&never);
    // Each step needs the one before it, and the first to fail leaves its reason in `error`.
    if (!reader.OpenFile(path, error) || !reader.Complete(AVMEDIA_TYPE_VIDEO, error) ||
        !reader.OpenStream(AVMEDIA_TYPE_VIDEO, error) || !ReadFacts(reader, facts, error))
        return false;
    // Good headers do not prove that the pictures decode, so one is decoded and thrown away.
    if (reader.Next() != 1) {
        error = reader.deadline.Passed() ? "decoding its first picture took too long" : "no picture in it can be decoded";
        return false;
    }
    return true;
}

void VideoDecoder::Open(const std::string& path) {
    Close();
    // Close has joined the old thread, so these fields can be set without the lock. It also left
    // both flags true, and they must be down, with the status at Opening, before the thread
    // starts: Run publishes nothing under another status.
    _abort = false;
    _stop = false;
    _ended = false;
    _seekTo = -1;
    _status = Status::Opening;
    _facts = {};
    _error.clear();
    _sound = {};
    _thread = std::thread(&VideoDecoder::Run, this, path);
}

void VideoDecoder::Close() {
    {
        // The flags change under the lock so that the thread cannot test its wait condition, miss
        // the change and then sleep through the notification. `_abort` ends a blocking FFmpeg
        // call, `_stop` ends the loop.
        std::lock_guard lock(_mutex);
        _stop = true;
        _abort = true;
    }
    _changed.notify_all();
    // Joined without the lock, which the thread may need in order to finish.
    if (_thread.joinable()) _thread.join();
    std::lock_guard lock(_mutex);
    _status = Status::Closed;
    _pictures.clear();
    _pictures.shrink_to_fit();
    _sound = {};
    // Moved on rather than reset, so that a picture of the next file does not match the generation
    // shown last.
    ++_generation;
    _shownFrame = -1;
    _soughtFrame = 0;
    _lastFrame = -1;
    _shownTarget = nullptr;
}

VideoDecoder::Status VideoDecoder::WaitOpened(bool wait) {
    std::unique_lock lock(_mutex);
    if (wait) {
        // The thread gives up by itself within its steps' deadlines; this is a last guard.
        const auto most = std::chrono::duration<double>(4 * VideoLimits::kStepSeconds);
        // After 20 seconds still at Opening the status becomes Failed. Run checks it before
        // publishing and then returns without touching the facts.
        if (!_changed.wait_for(lock, most, [this] { return _status != Status::Opening; })) {
            _status = Status::Failed;
            _error = "opening took too long";
            _abort = true;
        }
    }
    return _status;
}

VideoSound VideoDecoder::TakeSound() {
    std::lock_guard lock(_mutex);
    // Before Ready the thread may still have to write the track.
    if (_status != Status::Ready) return {};
    return std::move(_sound);
}

// The path is taken by value, as the caller's string may be gone while the thread runs.
void VideoDecoder::Run(std::string path) {
    // The sound is decoded beside the first picture, so that preparing takes the longer of the two.
    VideoSound sound;
    // This thread writes to locals of Run by reference, so each way out must come after its join.
    std::thread soundReader([&] { DecodeSound(path, _abort, sound); });
    Reader reader(&_abort);
    VideoFacts facts;
    std::string error;
    bool ok = reader.OpenFile(path, error) && reader.Complete(AVMEDIA_TYPE_VIDEO, error) &&
              reader.OpenStream(AVMEDIA_TYPE_VIDEO, error) && ReadFacts(reader, facts, error);
    {
        std::lock_guard lock(_mutex);
        if (ok) {
            // Sized once for the whole file: the loop below keeps a pointer to a slot while it
            // does not hold the lock, which a later resize would break.
            _pictures.resize(kPictures);
            for (Picture& picture : _pictures)
                picture.pixels.assign(static_cast<std::size_t>(facts.width) * static_cast<std::size_t>(facts.height), Color32());
        }
    }
    std::int64_t frame = -1;
    if (ok) {
        const int got = reader.Next();
        if (got != 1) {
            error = got < 0 ? "decoding its first picture took too long" : "no picture in it can be decoded";
            ok = false;
        } else {
            frame = FrameOf(reader, facts, 0);
            // Only this thread touches a picture that is not filled.
            ok = Convert(reader, facts, _pictures[0].pixels);
            if (!ok) error = "its first picture cannot be converted";
        }
    }
    if (!ok) _abort = true; // the sound is not wanted
    // Only after the join may `sound` be read here.
    soundReader.join();
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(_mutex);
        if (_status != Status::Opening) return; // given up on
        if (ok) {
            _facts = facts;
            _sound = std::move(sound);
            _pictures[0].frame = frame;
            _pictures[0].generation = generation = _generation;
            _pictures[0].filled = true;
            // All of it changes under one lock, so whoever sees Ready also sees the facts, the
            // sound and the first picture.
            _status = Status::Ready;
        } else {
            _error = error;
            _status = Status::Failed;
        }
    }
    _changed.notify_all();
    if (!ok) return;

    for (;;) {
        Picture* slot = nullptr;
        std::int64_t seekTo = -1;
        {
            std::unique_lock lock(_mutex);
            const auto free = [this] {
                return std::find_if(_pictures.begin(), _pictures.end(), [](const Picture& p) { return !p.filled; });
            };
            // After the end only a seek or a stop wakes the thread, even with slots free.
            _changed.wait(lock, [&] { return _stop || _seekTo >= 0 || (!_ended && free() != _pictures.end()); });
            if (_stop) return;
            if (_seekTo >= 0) {
                // The request is taken out at once, so one that arrives while this seek runs is
                // served on the next round.
                seekTo = std::exchange(_seekTo, -1);
                _ended = false;
            } else {
                // The wait ended with neither a stop nor a seek, so a free slot is certain.
                slot = &*free();
            }
            generation = _generation;
        }
        if (seekTo >= 0) {
            const AVStream* stream = reader.format->streams[reader.stream];
            const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            const double seconds = static_cast<double>(seekTo) / facts.frameRate;
            // Frame 90 at 30 per second is 3 seconds, which at a time base of 1/90000 is 270000
            // past the start.
            const auto timestamp = start + static_cast<std::int64_t>(seconds / av_q2d(stream->time_base));
            reader.deadline.Renew();
            // Decoding can only begin at a key frame, so the seek lands at or before the frame
            // wanted and Show passes over the pictures between. If that fails, the start of the
            // stream is tried.
            if (av_seek_frame(reader.format, reader.stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
                av_seek_frame(reader.format, reader.stream, start, AVSEEK_FLAG_BACKWARD);
            // Otherwise the decoder would still give out pictures from before the seek; flushing
            // also brings it back from draining.
            avcodec_flush_buffers(reader.codec);
            reader.draining = false;
            // An end met before any picture after the seek must not set _lastFrame.
            frame = -1;
            continue;
        }
        // Decoding runs without the lock, so Show can use the filled slots meanwhile; it does not
        // read this one until it is marked filled.
        const int got = reader.Next();
        const bool converted = got == 1 && Convert(reader, facts, slot->pixels);
        if (got == 1) frame = FrameOf(reader, facts, frame + 1);
        {
            std::lock_guard lock(_mutex);
            // A seek asked for during the decoding makes the result stale, an end included. The
            // slot stays unfilled and is used again.
            if (generation == _generation) {
                // A picture that was decoded but not converted takes neither branch: it is left
                // out and the next one is tried.
                if (converted) {
                    slot->frame = frame;
                    slot->generation = generation;
                    slot->filled = true;
                } else if (got != 1) {
                    // The end, or a picture that took too long: what was decoded plays on.
                    _ended = true;
                    // Only a real end fixes the last frame; a timeout says nothing about how many
                    // pictures there are.
                    if (got == 0 && frame >= 0) _lastFrame = frame;
                }
            }
        }
        _changed.notify_all();
    }
}

void VideoDecoder::Show(std::int64_t frame, bool wait, RenderTexture* target) {
    std::unique_lock lock(_mutex);
    if (_status != Status::Ready) return;
    frame = std::max<std::int64_t>(frame, 0);
    // A file with fewer pictures than its header counts holds its last one.
    if (_lastFrame >= 0) frame = std::min(frame, _lastFrame);
    // After a seek nothing has been shown yet, so the frame sought is the base. Otherwise each
    // call made before the first picture arrives would start another seek.
    const std::int64_t from = _shownFrame >= 0 ? _shownFrame : _soughtFrame;
    // With frame 100 shown, 100 to 190 are reached by decoding on; 99 or 191 seek.
    if (frame < from || frame > from + kSeekAheadFrames) {
        // This also makes the thread discard the picture it is decoding right now.
        ++_generation;
        _seekTo = _soughtFrame = frame;
        _shownFrame = -1;
        _ended = false;
        for (Picture& picture : _pictures) picture.filled = false;
        _changed.notify_all();
    }
    // Pictures before the best one are given back as they are passed, so that the thread
    // always has room to decode the one wanted.
    const Picture* best = nullptr;
    // One deadline for all the waits together, however often the thread wakes this one.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(VideoLimits::kStepSeconds));
    for (;;) {
        best = nullptr;
        bool later = false;
        // The best picture is the latest that is not past the wanted frame. For frame 10 with 8, 9
        // and 11 decoded it is 9, and 11 sets `later`: pictures come in order, so 10 is not coming
        // and waiting would be useless.
        for (const Picture& picture : _pictures) {
            if (!picture.filled || picture.generation != _generation) continue;
            if (picture.frame > frame) later = true;
            else if (!best || picture.frame > best->frame) best = &picture;
        }
        bool freed = false;
        // In that example 8 is given back. The best one stays filled, so the thread cannot
        // overwrite it during the copy or before the next call.
        for (Picture& picture : _pictures)
            if (picture.filled && (picture.generation != _generation || (best && picture.frame < best->frame))) {
                picture.filled = false;
                freed = true;
            }
        if (freed) _changed.notify_all();
        if (!wait || _ended || later || (best && best->frame == frame)) break;
        // The lock is released while waiting; after a wake the slots are looked through afresh,
        // after a timeout the best found so far is used.
        if (_changed.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    // Nothing suitable is decoded yet: the texture keeps what it holds.
    if (!best) return;
    if (target && target->Width() > 0 && target->Height() > 0 &&
        (best->frame != _shownFrame || best->generation != _shownGeneration || target != _shownTarget ||
         target->Version() != _shownVersion)) {
        CopyInto(*best, *target);
        _shownTarget = target;
        // Read after the copy, so that whatever version the filling leaves is the one compared
        // next time.
        _shownVersion = target->Version();
    }
    _shownFrame = best->frame;
    _shownGeneration = best->generation;
}

// Runs under the caller's lock, on a slot that stays filled.
void VideoDecoder::CopyInto(const Picture& picture, RenderTexture& target) {
    std::vector<Color32>& out = target.PixelsToFill();
    const int width = target.Width(), height = target.Height();
    const auto sourceWidth = static_cast<std::size_t>(_facts.width);
    // Textures keep their rows from the bottom up.
    if (width == _facts.width && height == _facts.height) {
        // For a height of 1080, target row 0 takes source row 1079. Widths are equal here, so
        // whole rows can be copied.
        for (int y = 0; y < height; ++y)
            std::memcpy(out.data() + static_cast<std::size_t>(y) * sourceWidth,
                        picture.pixels.data() + static_cast<std::size_t>(height - 1 - y) * sourceWidth, sourceWidth * sizeof(Color32));
        return;
    }
    // Another size: the nearest pixel, which is enough for a texture drawn at the screen's size.
    for (int y = 0; y < height; ++y) {
        // Multiplying before dividing keeps the row below the source height: from 1080 rows to
        // 540, target row 0 reads 539 * 1080 / 540 = 1078 and row 539 reads 0. The 64-bit type
        // keeps the product from overflowing.
        const auto sourceRow = static_cast<std::int64_t>(height - 1 - y) * _facts.height / height;
        const std::size_t row = static_cast<std::size_t>(sourceRow) * sourceWidth;
        Color32* line = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x)
            line[x] = picture.pixels[row + static_cast<std::size_t>(static_cast<std::int64_t>(x) * _facts.width / width)];
    }
}

} // namespace Engine::internal
