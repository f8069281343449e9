/*
 * Records a small scene to MP4 files and reads them back with libav, so that length, size, codecs,
 * colours and loudness are judged from the file and not from what the recorder says. A recording
 * goes through Prepare, one step, Start, further steps and Stop; Stop returns a pending promise,
 * which StepUntilSettled waits for and which then holds the path. One test drops the recorder
 * without Stop and finds the file by its name instead. ReadBack gathers the stream facts and the
 * first picture, SoundPeak decodes the whole sound track.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/capture/microphone.h"
#include "engine/capture/screen_recorder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "support/temp_folder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

// What a player would learn of a file.
struct VideoFacts {
    // Set once the file is open and its streams are known; while it is false, the other fields
    // hold their defaults.
    bool opened = false;
    double duration = 0; // seconds
    std::string videoCodec;
    int width = 0, height = 0;
    std::int64_t videoFrames = 0;
    // -1 marks a start that was not read, since 0 is the value a good file gives.
    double videoStart = -1, videoDuration = 0; // seconds
    bool hasSound = false;
    std::string soundCodec;
    int sampleRate = 0, channels = 0;
    // Written only when a picture was decoded.
    Color32 topLeft, middle; // of the first picture
};

// Takes packed RGB24, three bytes a pixel. Rows may be padded, so y moves by linesize, which
// counts bytes, and not by width * 3. Nothing checks the range: x and y must lie inside the
// picture.
Color32 PixelAt(const AVFrame& rgb, int x, int y) {
    const std::uint8_t* p = rgb.data[0] + static_cast<std::ptrdiff_t>(y) * rgb.linesize[0] + x * 3;
    return Color32(p[0], p[1], p[2]);
}

// The first picture of the video stream, as RGB rows from the top.
bool DecodeFirstPicture(AVFormatContext* file, int streamIndex, VideoFacts& facts) {
    // Reads on from where the file stands and uses up its packets, so it needs a freshly opened
    // file and can't be called twice on one.
    const AVCodecParameters* parameters = file->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    // Must come before avcodec_open2: in an MP4 the H.264 parameter sets lie in the stream's
    // header data, and this call hands them to the decoder.
    avcodec_parameters_to_context(decoder, parameters);
    bool got = false;
    if (avcodec_open2(decoder, codec, nullptr) == 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        while (!got && av_read_frame(file, packet) == 0) {
            // A decoder may take several packets before it gives a picture. Until then receive
            // fails, got stays false and the loop reads on; packets of the sound stream are passed
            // over.
            if (packet->stream_index == streamIndex && avcodec_send_packet(decoder, packet) == 0)
                got = avcodec_receive_frame(decoder, frame) == 0;
            // Each successful read hands over a reference, which has to be released for skipped
            // packets too.
            av_packet_unref(packet);
        }
        // A null packet tells the decoder that the stream has ended, so it gives out pictures it
        // was holding back. A very short video may yield its first picture only here.
        if (!got && avcodec_send_packet(decoder, nullptr) == 0) got = avcodec_receive_frame(decoder, frame) == 0;
        if (got) {
            AVFrame* rgb = av_frame_alloc();
            // av_frame_get_buffer needs format and size beforehand. Alignment 0 lets the library
            // choose, which is why rows can be longer than their pixels.
            rgb->format = AV_PIX_FMT_RGB24;
            rgb->width = frame->width;
            rgb->height = frame->height;
            av_frame_get_buffer(rgb, 0);
            // Source and target have the same size, so only the pixel format changes.
            SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                                frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, rgb->data, rgb->linesize);
            // A few pixels in from the corner, to sample flat background instead of the very edge;
            // the middle lies in the red square.
            facts.topLeft = PixelAt(*rgb, 4, 4);
            facts.middle = PixelAt(*rgb, frame->width / 2, frame->height / 2);
            sws_freeContext(scaler);
            av_frame_free(&rgb);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&decoder);
    return got;
}

VideoFacts ReadBack(const std::string& path) {
    VideoFacts facts;
    AVFormatContext* file = nullptr;
    if (avformat_open_input(&file, path.c_str(), nullptr, nullptr) != 0) return facts;
    // Reads some packets if it must, to fill in stream details that the header may lack.
    if (avformat_find_stream_info(file, nullptr) >= 0) {
        facts.opened = true;
        // The container counts in units of AV_TIME_BASE, a million to the second: 2000000 gives
        // 2.0.
        facts.duration = static_cast<double>(file->duration) / AV_TIME_BASE;
        int videoIndex = -1;
        for (unsigned i = 0; i < file->nb_streams; ++i) {
            const AVStream* stream = file->streams[i];
            const AVCodecParameters* p = stream->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
                videoIndex = static_cast<int>(i);
                facts.videoCodec = avcodec_get_name(p->codec_id);
                facts.width = p->width;
                facts.height = p->height;
                // The number the container states; no pictures are counted here.
                facts.videoFrames = stream->nb_frames;
                // Stream times are ticks of the stream's own time base. With a base of 1/1000, 500
                // ticks would be 0.5 s.
                facts.videoStart = static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
                facts.videoDuration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
            } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
                facts.hasSound = true;
                facts.soundCodec = avcodec_get_name(p->codec_id);
                facts.sampleRate = p->sample_rate;
                facts.channels = p->ch_layout.nb_channels;
            }
        }
        // Comes after the loop because decoding moves the file on, while the loop needs only the
        // headers.
        if (videoIndex >= 0) DecodeFirstPicture(file, videoIndex, facts);
    }
    avformat_close_input(&file);
    return facts;
}

// The loudest sample of the sound track; -1 without one.
float SoundPeak(const std::string& path) {
    float peak = -1;
    AVFormatContext* file = nullptr;
    if (avformat_open_input(&file, path.c_str(), nullptr, nullptr) != 0) return peak;
    const AVCodec* codec = nullptr;
    // Also puts the matching decoder into codec. Without a sound stream the result is negative, no
    // decoder is allocated and the function falls through to the frees, which accept null.
    const int stream = avformat_find_stream_info(file, nullptr) >= 0
                           ? av_find_best_stream(file, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0)
                           : -1;
    AVCodecContext* decoder = stream >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    // The samples are read as floats below, so any format other than planar float is left alone
    // and gives -1.
    if (decoder && avcodec_parameters_to_context(decoder, file->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(decoder, codec, nullptr) == 0 && decoder->sample_fmt == AV_SAMPLE_FMT_FLTP) {
        // From here on a silent track gives 0, distinct from the -1 of a track that is missing or
        // can't be decoded.
        peak = 0;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // Takes all frames the decoder has ready. Only plane 0, the first channel, is looked at,
        // which is the whole of a track with one channel.
        const auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0)
                for (int i = 0; i < frame->nb_samples; ++i)
                    peak = std::max(peak, std::abs(reinterpret_cast<const float*>(frame->extended_data[0])[i]));
        };
        while (av_read_frame(file, packet) == 0) {
            if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) == 0) drain();
            av_packet_unref(packet);
        }
        // Ends the stream so that the second drain gets the samples still held in the decoder.
        avcodec_send_packet(decoder, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&decoder);
    avformat_close_input(&file);
    return peak;
}

void ExpectNear(Color32 actual, Color32 expected) {
    // Video is lossy and its colours are subsampled; inside a flat area they come back close.
    EXPECT_NEAR(actual.r, expected.r, 24);
    EXPECT_NEAR(actual.g, expected.g, 24);
    EXPECT_NEAR(actual.b, expected.b, 24);
}

// A blue screen with a red square in its middle, seen by a camera of size 5 (ten pixels per
// unit at a height of 100).
class ScreenRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The height of 90 shows ten units, so a unit is 9 pixels.
        Screen::SetResolution(160, 90);
        auto* eye = GameObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Blue());
        auto* square = GameObject::Create("square")->AddComponent<SpriteRenderer>();
        // 100 pixels at 50 to the unit make a square of 2 units, 18 pixels on this screen. It
        // covers the middle at (80, 45) and stays far from (4, 4), the two points that ReadBack
        // samples.
        square->SetSprite(Sprite::Create(nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 50));
        square->SetColor(Color::Red());
        // An empty device list keeps the result independent of the machine the test runs on.
        Microphone::SetDevicesForTesting({});
    }

    // Steps frames until the promise settles; the file is written on another thread.
    template <typename T> void StepUntilSettled(const Promise<T>& promise) {
        // The pause gives the writing thread time, and the bound of 1000 rounds turns a promise
        // that never settles into a failure instead of a hang.
        for (int i = 0; i < 1000 && promise.IsPending(); ++i) {
            runtime.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper; the test that called it goes on.
        ASSERT_FALSE(promise.IsPending());
    }

    void Prepare(ScreenRecorder& recorder) {
        // Preparing completes in a frame: right after the call the recorder still can't record,
        // and one step resolves the promise. Tests call this before each recording, since a
        // finished one leaves CanRecord false.
        Promise<void> ready = recorder.Prepare();
        EXPECT_FALSE(recorder.CanRecord());
        runtime.Step();
        ASSERT_TRUE(ready.IsResolved());
        ASSERT_TRUE(recorder.CanRecord());
    }

    // Recorders are locals of the tests, so they are gone before this runtime is destroyed.
    Runtime runtime;
    LogCapture log;
};

TEST_F(ScreenRecorderTest, TwoSecondsHeadlessMakeATwoSecondVideoOfTheScreen) {
    ScreenRecorder recorder;
    Prepare(recorder);
    ASSERT_TRUE(recorder.Start().IsResolved());
    EXPECT_TRUE(recorder.IsRecording());
    runtime.StepSeconds(2.0);
    Promise<std::string> finished = recorder.Stop();
    // Stop only begins the ending; the path can be read once the promise has resolved.
    EXPECT_TRUE(finished.IsPending());
    StepUntilSettled(finished);
    ASSERT_TRUE(finished.IsResolved()) << finished.Error();

    const std::string path = finished.Value();
    EXPECT_EQ(recorder.RecordingPath(), path);
    EXPECT_EQ(std::filesystem::path(path).extension(), ".mp4");
    // No partial file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    const VideoFacts facts = ReadBack(path);
    ASSERT_TRUE(facts.opened);
    EXPECT_NEAR(facts.duration, 2.0, 0.05);
    EXPECT_EQ(facts.videoCodec, "h264");
    EXPECT_EQ(facts.width, 160);
    EXPECT_EQ(facts.height, 90);
    // 60 pictures in 2 s are 30 a second, the rate used when the settings name none.
    EXPECT_EQ(facts.videoFrames, 60);
    // Without a microphone the sound track is there and silent.
    EXPECT_TRUE(facts.hasSound);
    EXPECT_EQ(facts.soundCodec, "aac");
    EXPECT_EQ(facts.sampleRate, 48000);
    EXPECT_EQ(facts.channels, 1);
    // The pictures are the frames drawn, the right way up.
    ExpectNear(facts.middle, Color32(255, 0, 0));
    ExpectNear(facts.topLeft, Color32(0, 0, 255));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(ScreenRecorderTest, StepsOutOfOrderAreRefusedAndTheRecorderCanGoAgain) {
    ScreenRecorder recorder;
    // A refusal comes back as a promise that is already rejected, together with an error in the
    // log, so no step is needed to see it.
    EXPECT_TRUE(recorder.Start().IsRejected());
    EXPECT_TRUE(log.Contains("[ScreenRecorder] cannot start before the recorder is prepared", LogLevel::Error));
    EXPECT_TRUE(recorder.Stop().IsRejected());
    EXPECT_TRUE(log.Contains("[ScreenRecorder] Stop called but nothing is recording", LogLevel::Error));

    Prepare(recorder);
    ASSERT_TRUE(recorder.Start().IsResolved());
    // Both calls are refused during a recording and must not disturb it: the Stop below still
    // resolves.
    EXPECT_TRUE(recorder.Start().IsRejected());
    EXPECT_TRUE(recorder.Prepare().IsRejected());
    runtime.StepSeconds(0.5);
    Promise<std::string> first = recorder.Stop();
    StepUntilSettled(first);
    ASSERT_TRUE(first.IsResolved());
    EXPECT_FALSE(recorder.CanRecord());

    // A second round replaces the first file.
    Prepare(recorder);
    recorder.Start();
    runtime.StepSeconds(1.0);
    Promise<std::string> second = recorder.Stop();
    StepUntilSettled(second);
    ASSERT_TRUE(second.IsResolved());
    // The path is the same, so the length tells the files apart: 1.0 s is the second recording,
    // 0.5 s was the first.
    EXPECT_EQ(second.Value(), first.Value());
    EXPECT_NEAR(ReadBack(second.Value()).duration, 1.0, 0.05);
}

TEST_F(ScreenRecorderTest, WithoutAMicrophoneTheSoundTrackIsSilent) {
    ScreenRecorderSettings settings;
    // Asks for a microphone where SetUp left none. That costs a warning, and the recording starts
    // all the same.
    settings.microphone = true;
    ScreenRecorder recorder(settings);
    Prepare(recorder);
    recorder.Start();
    EXPECT_FALSE(recorder.RecordsMicrophone());
    EXPECT_TRUE(log.Contains("[ScreenRecorder] no microphone (there is none): the sound track holds the game's sound alone", LogLevel::Warning));
    runtime.StepSeconds(0.5);
    Promise<std::string> finished = recorder.Stop();
    StepUntilSettled(finished);
    const VideoFacts facts = ReadBack(finished.Value());
    // Checked apart from the loudness, because SoundPeak gives -1 without a track, which is below
    // 0.01 too.
    EXPECT_TRUE(facts.hasSound);
    EXPECT_NEAR(facts.duration, 0.5, 0.05);
    EXPECT_LT(SoundPeak(finished.Value()), 0.01); // and the game played nothing
}

TEST_F(ScreenRecorderTest, TheSoundTrackCarriesWhatTheGamePlayed) {
    // 4800 samples at 48000 Hz are 0.1 s, looped to fill the recording. A step of 0.06 radians a
    // sample is about 458 Hz with a peak of 0.5.
    std::vector<float> tone(4800);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    auto* sound = GameObject::Create("Tone")->AddComponent<AudioSource>();
    sound->SetClip(AudioClip::Create("tone", std::move(tone), 1, 48000));
    sound->SetLoop(true);
    GameObject::Find("Eye")->AddComponent<AudioListener>(); // what the child hears
    ScreenRecorder recorder;
    Prepare(recorder);
    recorder.Start();
    // The source has its clip but isn't playing yet, which gives a quiet recording to compare
    // with.
    runtime.StepSeconds(0.5);
    Promise<std::string> quiet = recorder.Stop();
    StepUntilSettled(quiet);
    EXPECT_LT(SoundPeak(quiet.Value()), 0.01);

    Prepare(recorder);
    recorder.Start();
    sound->Play();
    runtime.StepSeconds(0.5);
    Promise<std::string> heard = recorder.Stop();
    StepUntilSettled(heard);
    // Mixed flat into both channels, then to the track's one: the tone's own height.
    EXPECT_NEAR(SoundPeak(heard.Value()), 0.5, 0.1);
}

TEST_F(ScreenRecorderTest, ALateFirstFrameStillOpensTheVideo) {
    ScreenRecorder recorder;
    Prepare(recorder);
    recorder.Start();
    // At 30 pictures a second this one step spans three picture times. The video must still begin
    // at 0 and not at the first frame's end.
    runtime.Step(0.1); // a slow frame, as after loading
    runtime.StepSeconds(0.4);
    Promise<std::string> finished = recorder.Stop();
    StepUntilSettled(finished);
    const VideoFacts facts = ReadBack(finished.Value());
    EXPECT_DOUBLE_EQ(facts.videoStart, 0.0);
    // 0.1 + 0.4 s, with room for little more than one picture of 1/30 s.
    EXPECT_NEAR(facts.videoDuration, 0.5, 0.04);
}

TEST_F(ScreenRecorderTest, DroppingTheRecorderCompletesItsFile) {
    // Without Stop no promise tells the path, so the recorder gets a folder of its own where the
    // file can be found by name.
    Farmyard::Testing::TempFolder folder("farmyard_recorder");
    {
        ScreenRecorderSettings settings;
        settings.folder = folder.Path().string();
        ScreenRecorder recorder(settings);
        Prepare(recorder);
        recorder.Start();
        runtime.StepSeconds(1.0);
    }
    // The recorder went out of scope just above and no frame is stepped after that, so its
    // destructor has to leave a complete file.
    const VideoFacts facts = ReadBack(folder.PathOf("screen_recording.mp4"));
    ASSERT_TRUE(facts.opened);
    EXPECT_NEAR(facts.duration, 1.0, 0.05);
}

TEST_F(ScreenRecorderTest, TheVideoKeepsTheScreensShapeWithinItsLargestSize) {
    struct Case {
        int screenWidth, screenHeight, width, height;
    };
    // Sizes are rounded down to even numbers, as video with halved colour resolution needs: 161 x
    // 91 becomes 160 x 90. Larger screens shrink by one factor to fit: 2560 x 1440 is halved, and
    // 720 x 1280 is limited by its height, 720 / 1280 = 0.5625, which gives a width of 405 and so
    // 404.
    for (const Case& c : {Case{161, 91, 160, 90}, Case{2560, 1440, 1280, 720}, Case{720, 1280, 404, 720}}) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
        Screen::SetResolution(c.screenWidth, c.screenHeight);
        ScreenRecorderSettings settings;
        settings.frameRate = 10;
        // Made after the resolution is set and anew for each case, so that no size carries over.
        ScreenRecorder recorder(settings);
        Prepare(recorder);
        recorder.Start();
        // One frame is enough, as only the size is checked.
        runtime.Step();
        Promise<std::string> finished = recorder.Stop();
        StepUntilSettled(finished);
        ASSERT_TRUE(finished.IsResolved());
        const VideoFacts facts = ReadBack(finished.Value());
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
    }
}

} // namespace
