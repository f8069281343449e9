#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/video/video_clip.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Plays a video clip, or a file by path, as a timed model with no decoder: preparing takes one
// frame, playing advances the time by the real frame time, and at the end the loop point is
// reported and the player wraps (looping) or stops on the last frame. A file has no timing we
// can read, so it prepares as a clip of length 0. A source that cannot be opened (no clip or
// path, a missing file, a destroyed clip) fails the preparation: ErrorReceived runs,
// HasFailed() turns true and the player never reports prepared or playing until prepared
// again, so a wait for "prepared" must also end on HasFailed().
class VideoPlayer : public Component {
public:
    bool playOnAwake = true;
    bool isLooping = false;

    // Setting a source stops the player.
    VideoClip* GetClip() const { return _clip.Get(); }
    void SetClip(VideoClip* clip);
    // Used when no clip is set.
    const std::string& GetUrl() const { return _url; }
    void SetUrl(std::string_view path);

    // Completes, or fails, at the next frame. Nothing while preparing or prepared.
    void Prepare();
    bool IsPrepared() const { return _state == State::Prepared; }
    bool HasFailed() const { return _state == State::Failed; }
    // Prepares first when needed; playing a video that reached its end starts it again.
    void Play();
    void Pause();
    // Back to the start, no longer prepared.
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }

    // Seconds from the start of the video; clamped to 0..Length().
    double GetTime() const { return _time; }
    void SetTime(double seconds);
    // Frame shown at the current time, 0..FrameCount()-1.
    std::int64_t GetFrame() const;
    void SetFrame(std::int64_t frame);
    // The prepared source's timing; 0 until prepared.
    double Length() const { return _length; }
    double FrameRate() const { return _frameRate; }
    std::uint64_t FrameCount() const { return _frameCount; }

    CallbackList<VideoPlayer*>& PrepareCompleted() { return _prepareCompleted; }
    CallbackList<VideoPlayer*>& Started() { return _started; }
    // The end of the video was reached (each pass when looping).
    CallbackList<VideoPlayer*>& LoopPointReached() { return _loopPointReached; }
    CallbackList<VideoPlayer*, const std::string&>& ErrorReceived() { return _errorReceived; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    enum class State { Idle, Preparing, Prepared, Failed };

    void FinishPreparing();
    void Fail(const std::string& message);
    void StartPlaying();
    void Advance(double seconds);

    Weak<VideoClip> _clip;
    bool _clipSet = false; // tells a destroyed clip from none
    std::string _url;
    State _state = State::Idle;
    std::int64_t _prepareFrame = 0;
    std::int64_t _playFrame = -1; // the frame playing began: time moves from the next one
    bool _playRequested = false;
    bool _playing = false;
    bool _paused = false;
    std::uint64_t _generation = 0; // changes with every stop, seek or new source
    double _time = 0;
    double _length = 0;
    double _frameRate = 0;
    std::uint64_t _frameCount = 0;
    CallbackList<VideoPlayer*> _prepareCompleted;
    CallbackList<VideoPlayer*> _started;
    CallbackList<VideoPlayer*> _loopPointReached;
    CallbackList<VideoPlayer*, const std::string&> _errorReceived;
};

} // namespace Engine
