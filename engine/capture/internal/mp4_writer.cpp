/*
 * Encodes RGBA pictures and mono float samples into one MP4 file through FFmpeg. Open builds the
 * muxer, then the video and sound encoders, and writes the header last; the write methods then
 * feed the encoders, and Finish drains both before the trailer. Picture and sound paths meet in
 * Impl::Encode, which moves finished packets to the file through one shared packet. The picture
 * and sound frames are reused, so they are made writable before they are filled again. Failures
 * come back as false with a text in `error`.
 */
#include "engine/capture/internal/mp4_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <thread>

namespace Engine::internal {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Null when neither encoder is found. CanEncode turns that into an error before OpenVideo uses the
// result.
const AVCodec* VideoEncoder() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    return codec ? codec : avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

const AVCodec* AudioEncoder() { return avcodec_find_encoder(AV_CODEC_ID_AAC); }

// OpenAudio sets planar float without asking, so CanEncode checks it here first. A codec that
// gives no format list counts as not taking it.
bool TakesFloatSamples(const AVCodec* codec) {
    if (!codec->sample_fmts) return false;
    for (const AVSampleFormat* format = codec->sample_fmts; *format != AV_SAMPLE_FMT_NONE; ++format)
        if (*format == AV_SAMPLE_FMT_FLTP) return true;
    return false;
}

} // namespace

// Holds the FFmpeg state. Pointers stay null until Open reaches them, so the destructor can clean
// up from any half-opened stage.
struct Mp4Writer::Impl {
    AVFormatContext* output = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int soundFill = 0;          // samples in `sound` not yet encoded
    std::int64_t soundPts = 0;  // samples encoded so far
    // Until this is set `picture` holds no image, so RepeatVideo refuses.
    bool pictureWritten = false;
    bool headerWritten = false;
    bool finished = false;

    // A writer dropped after its header but before Finish still gets a trailer, which must be
    // written while the streams and the file are open. The streams belong to `output` and go with
    // it.
    ~Impl() {
        if (output && headerWritten && !finished) av_write_trailer(output);
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        if (output) {
            if (output->pb) avio_closep(&output->pb);
            avformat_free_context(output);
        }
    }

    // Needs `output` allocated and an encoder present. On failure it leaves what it made to the
    // destructor.
    bool OpenVideo(const Mp4Format& format, std::string& error) {
        const AVCodec* codec = VideoEncoder();
        video = avcodec_alloc_context3(codec);
        videoStream = avformat_new_stream(output, nullptr);
        if (!video || !videoStream) {
            error = "out of memory for the video track";
            return false;
        }
        video->width = format.width;
        video->height = format.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one video frame, so a picture's pts is simply its index: 45 at 30 frames per
        // second is 1.5 seconds.
        video->time_base = {1, format.frameRate};
        video->framerate = {format.frameRate, 1};
        // At most two seconds between key frames: 60 pictures at 30 per second.
        video->gop_size = format.frameRate * 2;
        // A few threads keep pace with the game without taking the whole machine.
        video->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
        // Both branches ask for steady quality instead of a bit rate, so the file's size follows
        // the content. The results of av_opt_set are ignored: an H.264 encoder without these
        // options keeps its own settings.
        if (codec->id == AV_CODEC_ID_H264) {
            av_opt_set(video->priv_data, "preset", "veryfast", 0);
            av_opt_set(video->priv_data, "crf", "23", 0);
        } else {
            video->flags |= AV_CODEC_FLAG_QSCALE;
            video->global_quality = FF_QP2LAMBDA * 4;
        }
        // The codec's headers then go once into the file's header instead of into the packets. The
        // flag must be set before the encoder opens.
        if (output->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int code = avcodec_open2(video, codec, nullptr); code < 0) {
            error = "could not start the " + std::string(codec->name) + " video encoder: " + ErrorText(code);
            return false;
        }
        // Copied after avcodec_open2, because the encoder's header data exists only from then on.
        avcodec_parameters_from_context(videoStream->codecpar, video);
        // Only a suggestion: avformat_write_header may choose another time base, which is why
        // Encode rescales each packet.
        videoStream->time_base = video->time_base;
        picture = av_frame_alloc();
        // No text is set here; Open fills in "out of memory" when it finds `error` empty.
        if (!picture) return false;
        picture->format = video->pix_fmt;
        picture->width = video->width;
        picture->height = video->height;
        if (av_frame_get_buffer(picture, 0) < 0) {
            error = "out of memory for a video picture";
            return false;
        }
        return true;
    }

    bool OpenAudio(const Mp4Format& format, std::string& error) {
        const AVCodec* codec = AudioEncoder();
        audio = avcodec_alloc_context3(codec);
        audioStream = avformat_new_stream(output, nullptr);
        if (!audio || !audioStream) {
            error = "out of memory for the sound track";
            return false;
        }
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = format.sampleRate;
        // With one channel, planar float keeps all samples in data[0], where WriteAudio puts them.
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->bit_rate = 64000;
        // One tick is one sample, so a sound frame's pts is the number of samples sent before it.
        audio->time_base = {1, format.sampleRate};
        if (output->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int code = avcodec_open2(audio, codec, nullptr); code < 0) {
            error = "could not start the AAC encoder: " + ErrorText(code);
            return false;
        }
        avcodec_parameters_from_context(audioStream->codecpar, audio);
        audioStream->time_base = audio->time_base;
        sound = av_frame_alloc();
        if (!sound) return false;
        sound->format = audio->sample_fmt;
        sound->sample_rate = audio->sample_rate;
        // The encoder's frame size is known once it is open. Zero means it takes any size, and
        // 1024 is used instead, as in SendSound, WriteAudio and Finish.
        sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
        av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
        if (av_frame_get_buffer(sound, 0) < 0) {
            error = "out of memory for sound samples";
            return false;
        }
        return true;
    }

    // Sends one frame (none: the end) and writes out every packet the encoder has ready.
    bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string& error) {
        // A null frame switches the encoder to draining, after which it accepts no more frames.
        if (const int code = avcodec_send_frame(codec, frame); code < 0) {
            error = "the encoder refused a frame: " + ErrorText(code);
            return false;
        }
        for (;;) {
            const int code = avcodec_receive_packet(codec, packet);
            // Both are normal ends: EAGAIN means the encoder wants another frame first, EOF that
            // it has been drained.
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
            if (code < 0) {
                error = "the encoder failed: " + ErrorText(code);
                return false;
            }
            // The last picture lasts one frame; the others until the next one.
            if (packet->duration == 0 && codec == video) packet->duration = 1;
            // For example, picture 30 at 30 frames per second becomes 90000 in a stream that
            // counts in 1/90000 seconds.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank for the next
            // turn. It may hold packets back to order the two tracks by time.
            if (const int written = av_interleaved_write_frame(output, packet); written < 0) {
                error = "could not write to the file: " + ErrorText(written);
                return false;
            }
        }
    }

    // Sends the gathered samples and empties the gathering frame. With frames of 1024 the pts runs
    // 0, 1024, 2048.
    bool SendSound(int samples, std::string& error) {
        sound->nb_samples = samples;
        sound->pts = soundPts;
        soundPts += samples;
        soundFill = 0;
        if (!Encode(audio, audioStream, sound, error)) return false;
        // The full size must be back before av_frame_make_writable: if the encoder still holds the
        // buffer, the new one is sized from nb_samples.
        sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
        if (av_frame_make_writable(sound) < 0) {
            error = "out of memory for sound samples";
            return false;
        }
        return true;
    }
};

Mp4Writer::Mp4Writer() : _impl(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
Mp4Writer::~Mp4Writer() = default;

// Also silences FFmpeg for the whole process. Open calls it again, so the encoders it opens are
// known to exist.
bool Mp4Writer::CanEncode(std::string& error) {
    // The libraries' own chatter would go to the console from the encoding thread; failures
    // reach our log through the errors returned.
    av_log_set_level(AV_LOG_QUIET);
    if (!VideoEncoder()) {
        error = "there is no H.264 or MPEG-4 video encoder";
        return false;
    }
    const AVCodec* sound = AudioEncoder();
    if (!sound || !TakesFloatSamples(sound)) {
        error = "there is no AAC sound encoder";
        return false;
    }
    return true;
}

bool Mp4Writer::Open(const std::string& path, const Mp4Format& format, std::string& error) {
    Impl& m = *_impl;
    // One writer serves one file. An Open that failed after allocating `output` leaves it set, so
    // another try needs a new writer.
    if (m.output) {
        error = "the writer is open already";
        return false;
    }
    // YUV 4:2:0 keeps one colour sample for each 2 x 2 block, hence the even sides: 1280 x 720 has
    // colour planes of 640 x 360.
    if (format.width <= 0 || format.height <= 0 || format.width % 2 || format.height % 2 || format.frameRate <= 0 ||
        format.sampleRate <= 0) {
        error = "a video of " + std::to_string(format.width) + " x " + std::to_string(format.height) + " at " +
                std::to_string(format.frameRate) + " frames per second cannot be made";
        return false;
    }
    if (!CanEncode(error)) return false;
    if (avformat_alloc_output_context2(&m.output, nullptr, "mp4", path.c_str()) < 0 || !m.output) {
        error = "the MP4 format is missing";
        return false;
    }
    m.packet = av_packet_alloc();
    if (!m.packet || !m.OpenVideo(format, error) || !m.OpenAudio(format, error)) {
        if (error.empty()) error = "out of memory";
        return false;
    }
    // The file is created only after both encoders have opened, so a format they refuse leaves no
    // file behind.
    if (const int code = avio_open(&m.output->pb, path.c_str(), AVIO_FLAG_WRITE); code < 0) {
        error = "could not create " + path + ": " + ErrorText(code);
        return false;
    }
    if (const int code = avformat_write_header(m.output, nullptr); code < 0) {
        error = "could not begin the file: " + ErrorText(code);
        return false;
    }
    m.headerWritten = true;
    return true;
}

bool Mp4Writer::WriteVideo(const Color32* pixels, int width, int height, std::int64_t index, std::string& error) {
    Impl& m = *_impl;
    if (!m.headerWritten || m.finished || !pixels || width <= 0 || height <= 0) {
        error = "no picture can be written now";
        return false;
    }
    // The scaler is kept while the picture's size stays the same and rebuilt when it changes.
    m.scaler = sws_getCachedContext(m.scaler, width, height, AV_PIX_FMT_RGBA, m.video->width, m.video->height,
                                    AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.scaler || av_frame_make_writable(m.picture) < 0) {
        error = "could not convert a picture";
        return false;
    }
    // Rows run bottom-up: start at the top row and step backwards.
    const auto* top = reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(height - 1) * width * 4;
    const std::uint8_t* planes[1] = {top};
    // For a picture of 4 x 3 a row is 16 bytes: `top` lies 32 bytes in, and the steps of -16 lead
    // to 16 and then 0.
    const int strides[1] = {-width * 4};
    sws_scale(m.scaler, planes, strides, 0, height, m.picture->data, m.picture->linesize);
    m.pictureWritten = true;
    // The converted picture is sent the same way as a repeated one.
    return RepeatVideo(index, error);
}

bool Mp4Writer::RepeatVideo(std::int64_t index, std::string& error) {
    Impl& m = *_impl;
    if (!m.pictureWritten || m.finished) {
        error = "there is no picture to repeat";
        return false;
    }
    // Copies the image if the encoder still holds its buffer from an earlier send.
    if (av_frame_make_writable(m.picture) < 0) {
        error = "out of memory for a video picture";
        return false;
    }
    // Indices must rise from call to call. A gap keeps the earlier picture up: 10 followed by 13
    // shows the first for three frames.
    m.picture->pts = index;
    return m.Encode(m.video, m.videoStream, m.picture, error);
}

// Cuts any number of samples into encoder frames and keeps the rest for the next call or for
// Finish. Null `samples` writes `count` samples of silence.
bool Mp4Writer::WriteAudio(const float* samples, std::size_t count, std::string& error) {
    Impl& m = *_impl;
    if (!m.headerWritten || m.finished) {
        error = "no sound can be written now";
        return false;
    }
    const int frameSize = m.audio->frame_size > 0 ? m.audio->frame_size : 1024;
    while (count > 0) {
        // With frames of 1024, 1000 samples held and 100 coming, this takes 24, sends the frame,
        // and starts the next one with the other 76.
        const int take = static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(frameSize - m.soundFill)));
        auto* plane = reinterpret_cast<float*>(m.sound->data[0]) + m.soundFill;
        if (samples) {
            std::memcpy(plane, samples, static_cast<std::size_t>(take) * sizeof(float));
            samples += take;
        } else {
            std::fill(plane, plane + take, 0.0f);
        }
        m.soundFill += take;
        count -= static_cast<std::size_t>(take);
        if (m.soundFill == frameSize && !m.SendSound(frameSize, error)) return false;
    }
    return true;
}

bool Mp4Writer::Finish(std::string& error) {
    Impl& m = *_impl;
    if (!m.headerWritten || m.finished) {
        error = "the file is not open";
        return false;
    }
    if (m.soundFill > 0) {
        const int frameSize = m.audio->frame_size > 0 ? m.audio->frame_size : 1024;
        // Some encoders take a short last frame as it is; for the others the rest is silence. With
        // 300 of 1024 samples held, 724 zeros follow.
        const bool small = (m.audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
        if (!small) std::fill(reinterpret_cast<float*>(m.sound->data[0]) + m.soundFill,
                              reinterpret_cast<float*>(m.sound->data[0]) + frameSize, 0.0f);
        if (!m.SendSound(small ? m.soundFill : frameSize, error)) return false;
    }
    // Null frames bring out what the encoders still hold; those packets must be in the file before
    // the trailer.
    if (!m.Encode(m.video, m.videoStream, nullptr, error) || !m.Encode(m.audio, m.audioStream, nullptr, error))
        return false;
    // Set before the trailer is tried, so the destructor does not write a second one if this
    // fails.
    m.finished = true;
    if (const int code = av_write_trailer(m.output); code < 0) {
        error = "could not complete the file: " + ErrorText(code);
        return false;
    }
    // Closed here rather than in the destructor so that a failure of the last writes is reported.
    // It nulls `pb`, so the destructor does not close it again.
    if (const int code = avio_closep(&m.output->pb); code < 0) {
        error = "could not close the file: " + ErrorText(code);
        return false;
    }
    return true;
}

} // namespace Engine::internal
