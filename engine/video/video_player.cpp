#include "engine/video/video_player.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace {
// Frame times summed in floats land a hair short of whole lengths.
constexpr double kEpsilon = 1e-6;
} // namespace

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnUpdate() {
    if (_state == State::Preparing && Engine::Time::FrameCount() > _prepareFrame) FinishPreparing();
    if (_playing && Engine::Time::FrameCount() != _playFrame) Advance(Engine::Time::UnscaledDeltaTime());
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::SetClip(VideoClip* clip) {
    Stop();
    _clip = clip;
    _clipSet = clip != nullptr;
}

void VideoPlayer::SetUrl(std::string_view path) {
    Stop();
    _url = path;
}

void VideoPlayer::Prepare() {
    if (_state == State::Preparing || _state == State::Prepared) return;
    _state = State::Preparing;
    _prepareFrame = Engine::Time::FrameCount();
}

void VideoPlayer::Play() {
    if (_state != State::Prepared) {
        _playRequested = true;
        Prepare();
        return;
    }
    if (_playing) return;
    StartPlaying();
}

void VideoPlayer::Pause() {
    _playRequested = false;
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    ++_generation;
    _state = State::Idle;
    _playRequested = false;
    _playing = false;
    _paused = false;
    _time = 0;
    _length = 0;
    _frameRate = 0;
    _frameCount = 0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogError(format("[VideoPlayer] '{}' cannot seek to {} s", GetName(), seconds));
        return;
    }
    ++_generation;
    _time = std::clamp(seconds, 0.0, _length);
}

std::int64_t VideoPlayer::GetFrame() const {
    if (_frameCount == 0 || _frameRate <= 0) return 0;
    const auto frame = static_cast<std::int64_t>(std::floor(_time * _frameRate + kEpsilon));
    return std::clamp<std::int64_t>(frame, 0, static_cast<std::int64_t>(_frameCount) - 1);
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    if (_frameRate <= 0) {
        SetTime(0);
        return;
    }
    SetTime(static_cast<double>(std::max<std::int64_t>(frame, 0)) / _frameRate);
}

void VideoPlayer::FinishPreparing() {
    if (VideoClip* clip = _clip.Get()) {
        _length = clip->Length();
        _frameRate = clip->FrameRate();
        _frameCount = clip->FrameCount();
    } else if (_clipSet || _url.empty()) {
        Fail(_url.empty() ? "nothing to play: neither a clip nor a path is set" : "the clip is gone");
        return;
    } else {
        std::error_code error;
        if (!std::filesystem::is_regular_file(_url, error)) {
            Fail(format("cannot open '{}': no such file", _url));
            return;
        }
        _length = 0;
        _frameRate = 0;
        _frameCount = 0;
    }
    _state = State::Prepared;
    _time = 0;
    const std::uint64_t generation = _generation;
    _prepareCompleted.Invoke(this);
    if (generation == _generation && _state == State::Prepared && _playRequested && !_playing) StartPlaying();
}

void VideoPlayer::Fail(const std::string& message) {
    _state = State::Failed;
    _playRequested = false;
    const std::string text = format("[VideoPlayer] '{}': {}", GetGameObject() ? GetGameObject()->GetName() : GetName(), message);
    Debug::LogError(text);
    _errorReceived.Invoke(this, text);
}

void VideoPlayer::StartPlaying() {
    _playRequested = false;
    if (!isLooping && _length > 0 && _time + kEpsilon >= _length) _time = 0;
    _playing = true;
    _paused = false;
    _playFrame = Engine::Time::FrameCount();
    _started.Invoke(this);
}

void VideoPlayer::Advance(double seconds) {
    _time += seconds;
    if (_time + kEpsilon < _length) return;
    const std::uint64_t generation = _generation;
    _loopPointReached.Invoke(this);
    if (generation != _generation || !_playing) return; // a handler stopped, sought or paused
    if (isLooping) {
        _time = _length > 0 ? std::max(0.0, _time - _length * std::floor((_time + kEpsilon) / _length)) : 0.0;
    } else {
        _time = _length;
        _playing = false;
    }
}

} // namespace Engine
