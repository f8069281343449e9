#pragma once

#include "engine/core/callback_list.h"
#include "engine/skeleton/skeleton_data.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationState;
class Skeleton;

// One animation played on a track: set at once, or queued after the entry before it.
//
// Queued entries: with a delay above 0 an entry starts that many seconds of the previous
// entry's track time after the previous one started (or, on an empty track, after it was
// queued). With a delay of 0 or less it starts when the previous entry completes: a
// non-looping one at its animation end, once it has also finished mixing in; a looping one
// never, until its looping is ended, and then at the end of the loop it is in. Time left over
// in the frame carries into the new entry. The new entry mixes in over its mix duration while
// the old one fades out; the old one ends when the mix is done (at once for a mix of 0).
//
// Entries are owned by their state and reused once they have ended: keep no pointer to an
// entry past its End callback.
class TrackEntry {
public:
    const Animation& GetAnimation() const { return *_animation; }
    const std::string& AnimationName() const { return _animation->name; }
    bool IsEmptyAnimation() const;
    int TrackIndex() const { return _trackIndex; }

    bool GetLoop() const { return _loop; }
    // Ending the looping lets the entry finish the loop it is in, then complete.
    void SetLoop(bool loop);

    // Seconds this entry has played, scaled by the time scales.
    float TrackTime() const { return _trackTime; }
    // Where in the animation it is now.
    float AnimationTime() const;
    // Where it completes: its duration, or the end of the current loop once looping ended.
    float AnimationEnd() const;
    // Reached its end and does not loop.
    bool IsComplete() const { return _finished; }
    // The track time at which the entry is taken off its track, leaving it empty (unless a
    // queued entry starts first). Never, unless set; an empty animation's is its mix duration.
    float TrackEnd() const { return _trackEnd; }
    void SetTrackEnd(float trackTime);

    float Delay() const { return _delay; }
    // Only until the entry starts.
    void SetDelay(float seconds);
    float MixTime() const { return _mixTime; }
    float MixDuration() const { return _mixDuration; }
    // Seconds; negative values are refused with an error.
    void SetMixDuration(float seconds);
    float TimeScale() const { return _timeScale; }
    // 0 pauses the entry; negative values are refused with an error.
    void SetTimeScale(float scale);
    // How much of its pose the entry lays over the tracks below (1: all of it).
    float Alpha() const { return _alpha; }
    // Clamped to 0..1; a value that is not a number is refused with an error.
    void SetAlpha(float alpha);
    // 0 as the mix begins, 1 once it is done (and for an entry that mixes from nothing).
    float MixProgress() const;

    // The entry it mixes in from; none once the mix is done.
    TrackEntry* MixingFrom() const { return _mixingFrom; }
    // The entry queued after this one.
    TrackEntry* Next() const { return _next; }
    bool HasStarted() const { return _started; }

    CallbackList<TrackEntry*>& Start() { return _start; }
    // At the end of each loop, or once at the end of a non-looping entry.
    CallbackList<TrackEntry*>& Complete() { return _complete; }
    // The last call an entry gets: it was replaced and faded out, cleared, dropped from the
    // queue unstarted, or reached its track end.
    CallbackList<TrackEntry*>& End() { return _end; }
    CallbackList<TrackEntry*, const EventData&>& Event() { return _event; }

private:
    friend class AnimationState;
class Skeleton;
    TrackEntry() = default;

    const Animation* _animation = nullptr;
    int _trackIndex = 0;
    bool _loop = false;
    bool _started = false;
    bool _finished = false;
    bool _ended = false;
    float _trackTime = 0;
    float _animationEnd = 0;
    float _nextComplete = 0; // track time of the end of the current pass
    float _eventLast = -1;   // animation time up to which events have fired in this pass
    float _trackEnd = std::numeric_limits<float>::max();
    float _delay = 0;
    float _mixTime = 0;
    float _mixDuration = 0;
    float _timeScale = 1;
    float _alpha = 1;
    TrackEntry* _mixingFrom = nullptr;
    TrackEntry* _next = nullptr;
    CallbackList<TrackEntry*> _start;
    CallbackList<TrackEntry*> _complete;
    CallbackList<TrackEntry*> _end;
    CallbackList<TrackEntry*, const EventData&> _event;
};

// Plays animations of one skeleton data on numbered tracks. Callbacks run after the state
// has settled each call (Update or a command); entry callbacks run before the state's.
// A callback may give the state new commands.
class AnimationState {
public:
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& Data() const { return *_data; }

    // Seconds of game time; scaled by the state's time scale and each entry's.
    void Update(float deltaSeconds);
    // Poses `skeleton` (of this state's data) from the tracks, lowest first: bones start from
    // the setup pose, each track lays its current entry over the tracks below by the entry's
    // alpha, mixing in from the entry it replaces; slots no timeline keys keep what they
    // show, and go back to their setup pose once no timeline keys them. World transforms are
    // left to the caller (Skeleton::UpdateWorldTransform).
    void Apply(Skeleton& skeleton);

    // Replaces the track's entry at once (mixing from it) and drops what was queued. An
    // unknown name, or a track outside 0..kMaxTracks-1, logs a warning and gives none.
    TrackEntry* SetAnimation(int track, std::string_view animationName, bool loop);
    TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
    // Queues after the track's last entry; see TrackEntry for when it starts.
    TrackEntry* AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    TrackEntry* AddAnimation(int track, const Animation& animation, bool loop, float delay);
    // An entry that fades the track out over `mixDuration` seconds and then leaves it empty.
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
    // Stops the track at once: its entries, queued ones too, end.
    void ClearTrack(int track);
    void ClearTracks();

    // None for an empty track.
    TrackEntry* GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(_tracks.size()); }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    // Mix duration of new entries; 0 unless set.
    float DefaultMix() const { return _defaultMix; }
    void SetDefaultMix(float seconds);

    CallbackList<TrackEntry*>& Start() { return _start; }
    CallbackList<TrackEntry*>& Complete() { return _complete; }
    CallbackList<TrackEntry*>& End() { return _end; }
    CallbackList<TrackEntry*, const EventData&>& Event() { return _event; }

private:
    struct Track {
        TrackEntry* current = nullptr;
        TrackEntry* pending = nullptr; // queued on an empty track, waiting for its delay
        float waited = 0;
    };
    enum class NoticeKind { Start, Complete, End, Event };
    struct Notice {
        NoticeKind kind;
        TrackEntry* entry;
        const EventData* event;
    };

    Track* TrackAt(int track, const char* operation);
    TrackEntry* Set(int track, const Animation& animation, bool loop, float mixDuration);
    TrackEntry* Add(int track, const Animation& animation, bool loop, float delay, float mixDuration);
    TrackEntry* NewEntry(int track, const Animation& animation, bool loop, float mixDuration);
    void StartEntry(Track& track, TrackEntry* entry, float carry);
    void Advance(TrackEntry* entry, float delta, bool notify);
    void FireEvents(TrackEntry* entry, float from, float to);
    void EndEntry(TrackEntry* entry);
    void EndChain(TrackEntry* first);
    void Clear(Track& track);
    void Notify(NoticeKind kind, TrackEntry* entry, const EventData* event = nullptr);
    void Drain();
    static float ReadyTime(const TrackEntry& current, const TrackEntry& next);
    void ApplyEntry(const TrackEntry& entry, float weight, bool attachments, Skeleton& skeleton);

    // Pose scratch, reused between applies.
    struct BonePose {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<BonePose> _base;
    std::vector<Color> _baseColors;
    std::vector<Color> _colors;
    std::vector<const std::string*> _attachments;
    std::vector<std::uint8_t> _colorKeyed;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    float _timeScale = 1;
    float _defaultMix = 0;
    std::vector<std::unique_ptr<TrackEntry>> _entries; // every entry ever made, for ownership
    std::vector<TrackEntry*> _free;
    std::vector<TrackEntry*> _ended; // back to _free once the callbacks have run
    std::vector<Notice> _notices;
    bool _draining = false;
    CallbackList<TrackEntry*> _start;
    CallbackList<TrackEntry*> _complete;
    CallbackList<TrackEntry*> _end;
    CallbackList<TrackEntry*, const EventData&> _event;
};

} // namespace Engine
