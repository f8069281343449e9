#include "engine/capture/internal/mp4_writer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_texture.h"
#include "engine/video/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One 10 s clip of 640 x 360 at 30 pictures per second, decoded to RGBA pictures by our video
// player (its thread, the picture for each frame into a render texture, the sound track) and by
// FFmpeg's own decode loop with the same conversion, in the same run.
namespace {

constexpr int kWidth = 640, kHeight = 360, kRate = 30, kSeconds = 10;

// Made once per run with the recorder's own writer: a sky, a meadow and a few blocks crossing
// it, so that every picture differs from the one before as a recording of play does.
const std::string& Clip() {
    static const std::string path = [] {
        const auto file = (std::filesystem::temp_directory_path() / "farmyard_video_bench.mp4").string();
        Engine::internal::Mp4Writer writer;
        std::string error;
        if (!writer.Open(file, {kWidth, kHeight, kRate, 48000}, error)) return std::string();
        std::vector<Engine::Color32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        const std::vector<float> quiet(48000 / kRate, 0.0f);
        for (int frame = 0; frame < kRate * kSeconds; ++frame) {
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const bool meadow = y < kHeight / 3;
                    const bool block = ((x + frame * 4) / 80 + y / 60) % 3 == 0 && !meadow;
                    pixels[static_cast<std::size_t>(y) * kWidth + x] =
                        block ? Engine::Color32(200, static_cast<std::uint8_t>(x / 3), 40)
                        : meadow ? Engine::Color32(60, static_cast<std::uint8_t>(150 + y % 40), 50)
                                 : Engine::Color32(140, 200, static_cast<std::uint8_t>(255 - y / 2));
                }
            if (!writer.WriteVideo(pixels.data(), kWidth, kHeight, frame, error) ||
                !writer.WriteAudio(quiet.data(), quiet.size(), error))
                return std::string();
        }
        return writer.Finish(error) ? file : std::string();
    }();
    return path;
}

void BM_VideoPlayerPlaysTheClip(benchmark::State& state) {
    if (Clip().empty()) {
        state.SkipWithError("the clip could not be made");
        return;
    }
    std::int64_t pictures = 0;
    Engine::Runtime runtime;
    Engine::LogCapture quiet;
    for (auto _ : state) {
        auto* object = Engine::GameObject::Create("video");
        object->SetActive(false);
        auto* player = object->AddComponent<Engine::VideoPlayer>();
        auto* texture = Engine::Assets::Create<Engine::RenderTexture>("video", kWidth, kHeight, 0);
        player->SetTargetTexture(texture);
        player->SetUrl(Clip());
        object->SetActive(true);
        // A headless frame per picture: each shows the next one, waiting for it when needed.
        for (int frame = 0; frame <= kRate * kSeconds + 1 && (frame < 2 || player->IsPlaying()); ++frame) {
            runtime.Step(1.0 / kRate);
            ++pictures;
        }
        benchmark::DoNotOptimize(texture->Pixels().data());
        Engine::Object::DestroyImmediate(object);
        Engine::Object::DestroyImmediate(texture);
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VideoPlayerPlaysTheClip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: read, decode and convert every picture to RGBA, as the player's thread does.
void BM_FfmpegDecodeLoop(benchmark::State& state) {
    if (Clip().empty()) {
        state.SkipWithError("the clip could not be made");
        return;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::int64_t pictures = 0;
    for (auto _ : state) {
        AVFormatContext* file = nullptr;
        avformat_open_input(&file, Clip().c_str(), nullptr, nullptr);
        avformat_find_stream_info(file, nullptr);
        const AVCodec* codec = nullptr;
        const int stream = av_find_best_stream(file, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, file->streams[stream]->codecpar);
        decoder->thread_count = 2;
        avcodec_open2(decoder, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        SwsContext* scaler = nullptr;
        const auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                              kWidth, kHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
                std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
                const int strides[4] = {kWidth * 4, 0, 0, 0};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                ++pictures;
            }
        };
        while (av_read_frame(file, packet) == 0) {
            if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) == 0) drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        drain();
        benchmark::DoNotOptimize(rgba.data());
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&file);
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegDecodeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
