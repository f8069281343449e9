#pragma once

// Engine-internal: reads a video file on a thread of its own. Only this file pair includes
// FFmpeg. The thread decodes ahead into a few pictures allocated at opening and reused; the
// main thread picks the one for the frame it shows. Everything a file holds is bounded: its
// size, its picture size, the time any step may take and the sound kept.
//
//     VideoDecoder decoder;
//     decoder.Open(path);                  // the thread opens it and decodes its first picture
//     decoder.WaitOpened(true);            // Ready or Failed; false: does not wait
//     decoder.Show(frame, true, *texture); // the picture for `frame` into the texture

#include "engine/math/color.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
class RenderTexture;
}

namespace Engine::internal {

struct VideoFacts {
    double length = 0;    // seconds
    double frameRate = 0; // pictures per second
    std::uint64_t frameCount = 0;
    int width = 0, height = 0;
};

struct VideoLimits {
    // Far above any clip the game ships or records; a larger file is refused unread.
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;
    // 4K: each of the few pictures in flight takes width x height x 4 bytes.
    static constexpr std::int64_t kMaxPixels = 3840 * 2160;
    // The sound track kept for playing, in samples (5 minutes of 48 kHz stereo); the rest of a
    // longer one is left out.
    static constexpr std::size_t kMaxSoundSamples = std::size_t{2} * 48000 * 300;
    // Opening (with the first picture), or decoding one picture, that takes longer gives up.
    static constexpr double kStepSeconds = 5.0;
};

// The sound track, decoded whole at opening: interleaved floats, 1 or 2 channels.
struct VideoSound {
    std::vector<float> samples;
    int channels = 0;
    int sampleRate = 0;
};

class VideoDecoder {
public:
    enum class Status { Closed, Opening, Ready, Failed };

    VideoDecoder();
    // Stops the thread before anything it uses is freed.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Reads the facts and the first picture on the calling thread (VideoClip's loading).
    static bool Probe(const std::string& path, VideoFacts& facts, std::string& error);

    // Starts the thread; any file open before is closed first.
    void Open(const std::string& path);
    void Close();
    // Ready or Failed once the thread has opened the file or given up; with `wait` it waits
    // for that (within the step time), else it answers at once.
    Status WaitOpened(bool wait);
    const VideoFacts& Facts() const { return _facts; }
    const std::string& Error() const { return _error; }
    // Moves the sound track out once Ready; empty without one.
    VideoSound TakeSound();

    // Puts the picture for `frame` (0-based, at the file's rate) into the texture, scaled to
    // its size, when it differs from the one there. With `wait` it waits (within the step
    // time) until the thread has decoded it; without, it shows the latest one decoded so far.
    // Frames before the one shown last, or far ahead of it, make the thread seek.
    void Show(std::int64_t frame, bool wait, RenderTexture* target);

private:
    struct Picture {
        std::vector<Color32> pixels; // width x height, rows from the top down
        std::int64_t frame = -1;
        std::uint64_t generation = 0;
        bool filled = false;
    };
    void Run(std::string path);
    void CopyInto(const Picture& picture, RenderTexture& target);

    std::thread _thread;
    std::atomic<bool> _abort{false}; // read by the libraries' interrupt check on the thread
    VideoFacts _facts;     // written by the thread before Ready
    std::string _error;    // written by the thread before Failed
    VideoSound _sound;     // written by the thread before Ready
    std::int64_t _shownFrame = -1;
    std::int64_t _soughtFrame = 0; // where the thread was sent last; 0 from the opening
    std::uint64_t _shownGeneration = 0;
    const RenderTexture* _shownTarget = nullptr;
    std::uint64_t _shownVersion = 0;

    // Shared with the thread, under `_mutex`.
    std::mutex _mutex;
    std::condition_variable _changed;
    Status _status = Status::Closed;
    bool _stop = false;
    bool _ended = false;           // no picture after the last one decoded
    std::int64_t _lastFrame = -1;  // the file's last picture, once the thread has met the end
    std::uint64_t _generation = 0; // changes with every seek
    std::int64_t _seekTo = -1;
    std::vector<Picture> _pictures;
};

} // namespace Engine::internal
