#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/video/video_clip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioClip;
class AudioSource;
class RenderTexture;
namespace internal {
class VideoDecoder;
}

// Plays a video clip, or a file by path, into its target texture. Preparing opens the file on
// a thread of its own and decodes its first picture; it completes, or fails, at a frame after
// it began (headless runs: always the next one). Playing advances the time by the engine's
// real frame time and shows the picture of that time, so that two headless runs under the test
// clock show the same pictures; the file's sound plays through an AudioSource the player adds
// to its object. At the end the loop point is reported and the player wraps (looping) or stops
// on the last picture. A source that cannot be opened (no clip or path, a missing, damaged or
// too large file, one without pictures, a destroyed clip) fails the preparation: ErrorReceived
// runs, HasFailed() turns true and the player never reports prepared or playing until prepared
// again, so a wait for "prepared" must also end on HasFailed().
//
//     auto* texture = Assets::Create<RenderTexture>("video", clip->Width(), clip->Height());
//     player->SetTargetTexture(texture);   // a RawImage showing `texture` shows the video
//     player->SetClip(clip);
//     player->Play();
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    bool playOnAwake = true;
    bool isLooping = false;

    // Where the pictures go, scaled to its size; none: the video plays unseen.
    RenderTexture* GetTargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture);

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
    // The prepared source's timing (seconds, pictures per second) and picture size (pixels);
    // 0 until prepared.
    double Length() const { return _length; }
    double FrameRate() const { return _frameRate; }
    std::uint64_t FrameCount() const { return _frameCount; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    CallbackList<VideoPlayer*>& PrepareCompleted() { return _prepareCompleted; }
    CallbackList<VideoPlayer*>& Started() { return _started; }
    // The end of the video was reached (each pass when looping).
    CallbackList<VideoPlayer*>& LoopPointReached() { return _loopPointReached; }
    CallbackList<VideoPlayer*, const std::string&>& ErrorReceived() { return _errorReceived; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Idle, Preparing, Prepared, Failed };

    void FinishPreparing();
    void Fail(const std::string& message);
    void StartPlaying();
    void Advance(double seconds);
    void TakeSound();
    void SoundFromTime();
    void DropSound();
    const std::string& OwnerName() const;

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
    int _width = 0, _height = 0;
    Weak<RenderTexture> _targetTexture;
    std::unique_ptr<internal::VideoDecoder> _decoder;
    Weak<AudioSource> _sound;
    Weak<AudioClip> _soundClip;
    CallbackList<VideoPlayer*> _prepareCompleted;
    CallbackList<VideoPlayer*> _started;
    CallbackList<VideoPlayer*> _loopPointReached;
    CallbackList<VideoPlayer*, const std::string&> _errorReceived;
};

} // namespace Engine
