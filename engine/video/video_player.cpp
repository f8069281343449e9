/*
 * Drives a video through its states: a request to prepare opens the decoder, a later update
 * collects the result, and from then on each update moves the time and asks the decoder for the
 * picture of that time. The video's time is the master: the picture number is computed from it and
 * the sound is restarted from it after a start, seek or loop. Callbacks run in the middle of these
 * steps and may call back into the player, so a generation counter tells the code after them
 * whether its state still holds.
 */
#include "engine/video/video_player.h"

#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_texture.h"
#include "engine/video/internal/video_decoder.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Frame times summed in floats land a hair short of whole lengths.
constexpr double kEpsilon = 1e-6;
} // namespace

VideoPlayer::VideoPlayer() : _decoder(std::make_unique<internal::VideoDecoder>()) {}

// The decoder's own destructor stops its thread before the pictures go.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnUpdate() {
    // Strictly later than the frame of Prepare(), so the result never arrives within that frame
    // and the caller still has time to add callbacks.
    if (_state == State::Preparing && Engine::Time::FrameCount() > _prepareFrame) FinishPreparing();
    // Preparing may have started playback just above; _playFrame then equals this frame, so the
    // first picture is shown before time moves.
    if (_playing && Engine::Time::FrameCount() != _playFrame) Advance(Engine::Time::UnscaledDeltaTime());
    // Headless runs wait for the picture, so that what they show depends on time alone.
    if (_state == State::Prepared) _decoder->Show(GetFrame(), Application::IsHeadless(), _targetTexture.Get());
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::SetTargetTexture(RenderTexture* texture) {
    _targetTexture = texture;
    if (_state == State::Prepared) _decoder->Show(GetFrame(), Application::IsHeadless(), texture);
}

void VideoPlayer::SetClip(VideoClip* clip) {
    Stop();
    _clip = clip;
    // The weak reference reads as null both for a destroyed clip and for none; this flag keeps a
    // destroyed clip from silently falling back to the path.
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
    // With no usable source nothing is opened and no error is raised here; FinishPreparing()
    // repeats the same choice and reports it, so failures arrive by one route.
    if (VideoClip* clip = _clip.Get())
        _decoder->Open(clip->OriginalPath());
    else if (!_clipSet && !_url.empty())
        _decoder->Open(_url);
}

void VideoPlayer::Play() {
    // From Idle or Failed this begins a new preparation; while Preparing it only records the wish,
    // which FinishPreparing() carries out.
    if (_state != State::Prepared) {
        _playRequested = true;
        Prepare();
        return;
    }
    if (_playing) return;
    StartPlaying();
}

void VideoPlayer::Pause() {
    // Also cancels a Play() that still waits for preparation; the preparation itself goes on.
    _playRequested = false;
    if (!_playing) return;
    _playing = false;
    _paused = true;
    if (AudioSource* sound = _sound.Get()) sound->Pause();
}

void VideoPlayer::Stop() {
    // Tells an Advance() or FinishPreparing() that is in the middle of a callback that its state
    // is gone.
    ++_generation;
    _state = State::Idle;
    _playRequested = false;
    _playing = false;
    _paused = false;
    _time = 0;
    _length = 0;
    _frameRate = 0;
    _frameCount = 0;
    _width = _height = 0;
    _decoder->Close();
    DropSound();
}

void VideoPlayer::SetTime(double seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogError(format("[VideoPlayer] '{}' cannot seek to {} s", GetName(), seconds));
        return;
    }
    ++_generation;
    // Until prepared the length is 0, so each earlier seek ends at 0.
    _time = std::clamp(seconds, 0.0, _length);
    if (_playing) SoundFromTime();
}

std::int64_t VideoPlayer::GetFrame() const {
    if (_frameCount == 0 || _frameRate <= 0) return 0;
    // At 10 pictures per second a time of 0.29999999 gives 2.9999999, which would floor to picture
    // 2; the epsilon makes it 3.
    const auto frame = static_cast<std::int64_t>(std::floor(_time * _frameRate + kEpsilon));
    // The end itself lies one past the last picture: 4 s at 25 per second gives 100, clamped to 99
    // of 100 pictures.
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
    if (!_clip.Get() && (_clipSet || _url.empty())) {
        Fail(_url.empty() ? "nothing to play: neither a clip nor a path is set" : "the clip is gone");
        return;
    }
    const std::string& path = _clip.Get() ? _clip.Get()->OriginalPath() : _url;
    switch (_decoder->WaitOpened(Application::IsHeadless())) {
    // The state stays Preparing, so the next update asks again.
    case internal::VideoDecoder::Status::Opening: return; // a later frame
    case internal::VideoDecoder::Status::Ready: break;
    default: {
        const std::string reason = _decoder->Error().empty() ? "it could not be opened" : _decoder->Error();
        Fail(format("cannot play '{}': {}", path, reason));
        return;
    }
    }
    const internal::VideoFacts& facts = _decoder->Facts();
    _length = facts.length;
    _frameRate = facts.frameRate;
    _frameCount = facts.frameCount;
    _width = facts.width;
    _height = facts.height;
    _state = State::Prepared;
    _time = 0;
    TakeSound();
    _decoder->Show(0, Application::IsHeadless(), _targetTexture.Get());
    // Handlers may stop the player or start it themselves, so the pending play runs only if the
    // generation is unchanged and nothing plays yet.
    const std::uint64_t generation = _generation;
    _prepareCompleted.Invoke(this);
    if (generation == _generation && _state == State::Prepared && _playRequested && !_playing) StartPlaying();
}

void VideoPlayer::Fail(const std::string& message) {
    _decoder->Close();
    // Set before the callback, so a handler sees HasFailed() and can already prepare again.
    _state = State::Failed;
    _playRequested = false;
    const std::string text = format("[VideoPlayer] '{}': {}", OwnerName(), message);
    Debug::LogError(text);
    _errorReceived.Invoke(this, text);
}

void VideoPlayer::StartPlaying() {
    _playRequested = false;
    // A video left at its end would finish again at once, so it restarts from 0; a looping one is
    // wrapped by Advance() instead.
    if (!isLooping && _length > 0 && _time + kEpsilon >= _length) _time = 0;
    _playing = true;
    _paused = false;
    _playFrame = Engine::Time::FrameCount();
    SoundFromTime();
    _started.Invoke(this);
}

void VideoPlayer::Advance(double seconds) {
    _time += seconds;
    if (_time + kEpsilon < _length) return;
    const std::uint64_t generation = _generation;
    // Runs before the time is wrapped, and once per call even if a long frame skipped several
    // lengths.
    _loopPointReached.Invoke(this);
    if (generation != _generation || !_playing) return; // a handler stopped, sought or paused
    if (isLooping) {
        // Keeps the overshoot: with a length of 4 s, a time of 9.5 drops two whole lengths and
        // becomes 1.5. When the epsilon counts a length slightly early the result is just below 0,
        // which max() corrects.
        _time = _length > 0 ? std::max(0.0, _time - _length * std::floor((_time + kEpsilon) / _length)) : 0.0;
        SoundFromTime();
    } else {
        // Resting exactly on the length makes GetFrame() give the last picture and lets the next
        // Play() recognise the end.
        _time = _length;
        _playing = false;
        if (AudioSource* sound = _sound.Get()) sound->Stop();
    }
}

// The file's sound becomes the clip of an AudioSource on the player's object, made once.
void VideoPlayer::TakeSound() {
    internal::VideoSound sound = _decoder->TakeSound();
    if (sound.samples.empty() || !GetGameObject()) return;
    AudioClip* clip = AudioClip::Create(OwnerName() + " sound", std::move(sound.samples), sound.channels, sound.sampleRate);
    if (!clip) return;
    _soundClip = clip;
    // A source made for an earlier video is reused, so playing several videos does not pile up
    // components.
    AudioSource* source = _sound.Get();
    if (!source) {
        source = GetGameObject()->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        _sound = source;
    }
    source->SetClip(clip);
}

// Starts the sound at the video's time; past the sound's end it stays quiet.
void VideoPlayer::SoundFromTime() {
    AudioSource* sound = _sound.Get();
    AudioClip* clip = _soundClip.Get();
    if (!sound || !clip || !sound->IsActiveAndEnabled()) return;
    // Sound and picture may differ in length: with 3 s of sound in a 4 s video, a seek to 3.5 s is
    // silent.
    if (_time >= clip->Length()) {
        sound->Stop();
        return;
    }
    sound->Play();
    sound->SetTime(static_cast<float>(_time));
}

void VideoPlayer::DropSound() {
    // The source lets go of the clip before the clip is destroyed, and stays on the object for the
    // next TakeSound().
    if (AudioSource* sound = _sound.Get()) {
        sound->Stop();
        sound->SetClip(nullptr);
    }
    if (AudioClip* clip = _soundClip.Get()) Object::DestroyImmediate(clip);
    _soundClip = nullptr;
}

const std::string& VideoPlayer::OwnerName() const { return GetGameObject() ? GetGameObject()->GetName() : GetName(); }

} // namespace Engine
