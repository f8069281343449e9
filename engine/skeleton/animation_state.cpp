/*
 * Plays, queues and crossfades animations on tracks, and lays the result over a skeleton's setup
 * pose. Commands and Update change the entries and only record notices; Drain then runs the
 * callbacks and hands ended entries back for reuse. Update moves time through Advance, while Apply
 * reads the times without moving them, so a pose shows the state as the last update or command
 * left it. A track holds a current entry, perhaps one it is fading from, and a chain of queued
 * entries; an empty track may hold a pending one instead.
 */
#include "engine/skeleton/animation_state.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine {

namespace {

// Frame times summed in floats land a hair short of the times they aim at.
constexpr float kEpsilon = 1e-4f;
// More whole loops than this in one update are reported as one.
constexpr float kMaxPassesPerUpdate = 1000;
// Stands for a moment that does not come: ordinary track times stay far below it, so comparisons
// against it fail.
constexpr float kNever = std::numeric_limits<float>::max();

// There is one shared instance, and it is recognised by its address, so an animation in the data
// that happens to bear the same name is not mistaken for it.
const Animation& EmptyAnimation() {
    static const Animation empty = [] {
        Animation animation;
        animation.name = "<empty>";
        return animation;
    }();
    return empty;
}

bool Valid(float value) { return std::isfinite(value); }

} // namespace

// ---- TrackEntry ----

bool TrackEntry::IsEmptyAnimation() const { return _animation == &EmptyAnimation(); }

void TrackEntry::SetLoop(bool loop) {
    if (loop == _loop) return;
    const float duration = _animation->duration;
    _loop = loop;
    if (!loop) {
        // The end of the running pass becomes the end of the entry. With a duration of 2 and a
        // track time of 5, the pass ends at 6, so the entry completes at 6.
        _animationEnd = duration > 0 ? _nextComplete : 0;
        return;
    }
    if (_finished && duration > 0) {
        _finished = false;
        // A finished entry's track time has kept running, so the pass it would be in by now is
        // worked out afresh. With a duration of 2 and a track time of 7, three passes are over,
        // the next ends at 8, and events up to 1 s into the pass count as fired already.
        const float passes = std::floor(_trackTime / duration);
        _nextComplete = (passes + 1) * duration;
        _eventLast = _trackTime - passes * duration + kEpsilon;
    }
}

float TrackEntry::AnimationTime() const {
    const float duration = _animation->duration;
    if (duration <= 0) return 0;
    if (_finished) return duration;
    // The pass began one duration before its end: with a duration of 2, a track time of 5 and a
    // pass end of 6, this gives 1. Advance may open a new pass a hair early, which would give a
    // slightly negative time without the clamp.
    return std::clamp(_trackTime - (_nextComplete - duration), 0.0f, duration);
}

float TrackEntry::AnimationEnd() const { return _loop ? _animation->duration : _animationEnd; }

void TrackEntry::SetTrackEnd(float trackTime) {
    // Positive infinity is accepted, since it simply keeps the entry on its track.
    if (std::isnan(trackTime)) {
        Debug::LogError(format("[TrackEntry] '{}': the track end must be a number", AnimationName()));
        return;
    }
    _trackEnd = trackTime;
}

void TrackEntry::SetDelay(float seconds) {
    if (!Valid(seconds)) {
        Debug::LogError(format("[TrackEntry] '{}': the delay must be a number", AnimationName()));
        return;
    }
    if (_started) {
        Debug::LogWarning(format("[TrackEntry] '{}' has started; its delay no longer matters", AnimationName()));
        return;
    }
    _delay = seconds;
}

void TrackEntry::SetMixDuration(float seconds) {
    // The negated comparison also catches a value that is not a number; the second test refuses
    // infinity.
    if (!(seconds >= 0) || !Valid(seconds)) {
        Debug::LogError(format("[TrackEntry] '{}': a mix lasts 0 s or more (got {})", AnimationName(), seconds));
        return;
    }
    _mixDuration = seconds;
    // The empty animation has to leave the track when its fade is done, so its track end follows
    // the mix and replaces one set earlier.
    if (IsEmptyAnimation()) _trackEnd = seconds;
}

void TrackEntry::SetTimeScale(float scale) {
    if (!(scale >= 0) || !Valid(scale)) {
        Debug::LogError(format("[TrackEntry] '{}': the time scale must be 0 or more (got {})", AnimationName(), scale));
        return;
    }
    _timeScale = scale;
}

void TrackEntry::SetAlpha(float alpha) {
    if (std::isnan(alpha)) {
        Debug::LogError(format("[TrackEntry] '{}': the alpha must be a number", AnimationName()));
        return;
    }
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float TrackEntry::MixProgress() const {
    // With nothing to fade from, the entry counts as fully mixed in; a mix of 0 also stops here,
    // before the division.
    if (!_mixingFrom || _mixDuration <= 0) return 1;
    return std::clamp(_mixTime / _mixDuration, 0.0f, 1.0f);
}

// ---- AnimationState ----

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) {
        Debug::LogError("[AnimationState] made without skeleton data; it has no animations");
        // Keeps _data non-null, so the other methods can use it without a check.
        _data = std::make_shared<const SkeletonData>();
    }
}

AnimationState::~AnimationState() = default;

// Steps each track in a fixed order: time first, then the end of a fade, then the queued entry,
// then the track end. Callbacks wait for Drain after the loop, because a command from one could
// grow _tracks and invalidate the reference held here.
void AnimationState::Update(float deltaSeconds) {
    if (!(deltaSeconds >= 0) || !Valid(deltaSeconds)) {
        Debug::LogError(format("[AnimationState] cannot step by {} s", deltaSeconds));
        return;
    }
    const float delta = deltaSeconds * _timeScale;
    for (Track& track : _tracks) {
        TrackEntry* current = track.current;
        if (!current) {
            TrackEntry* pending = track.pending;
            if (!pending) continue;
            track.waited += delta;
            if (track.waited + kEpsilon < pending->_delay) continue;
            // Time waited beyond the delay is played at once in the entry's own time scale. A
            // delay of 0.5 with 0.6 waited carries 0.1 at scale 1. The tolerance above can let the
            // entry start slightly early, hence the floor of 0.
            const float carry = std::max(0.0f, track.waited - pending->_delay) * pending->_timeScale;
            track.pending = nullptr;
            track.waited = 0;
            StartEntry(track, pending, carry);
            continue;
        }
        const float step = delta * current->_timeScale;
        Advance(current, step, true);
        // The fade runs on the new entry's scaled time, so pausing that entry also holds its fade.
        current->_mixTime += step;
        if (TrackEntry* from = current->_mixingFrom) {
            // An entry fading out keeps moving but fires no events or completions; its End is
            // still reported.
            Advance(from, delta * from->_timeScale, false);
            if (current->_mixTime + kEpsilon >= current->_mixDuration) {
                current->_mixingFrom = nullptr;
                EndEntry(from);
            }
        }
        if (TrackEntry* next = current->_next) {
            const float readyAt = ReadyTime(*current, *next);
            if (current->_trackTime + kEpsilon >= readyAt) {
                const float over = std::max(0.0f, current->_trackTime - readyAt);
                // Dividing by the old entry's scale turns the overrun back into the state's time
                // before the new scale applies. An overrun of 0.2 at scale 2 is 0.1, which becomes
                // 0.05 for an entry at scale 0.5. A paused entry carries nothing, which also
                // avoids dividing by 0.
                const float carry = current->_timeScale > 0 ? over / current->_timeScale * next->_timeScale : 0.0f;
                StartEntry(track, next, carry);
                continue;
            }
        }
        if (current->_trackTime + kEpsilon >= current->_trackEnd) {
            TrackEntry* next = current->_next;
            current->_next = nullptr;
            if (TrackEntry* from = current->_mixingFrom) {
                current->_mixingFrom = nullptr;
                EndEntry(from);
            }
            EndEntry(current);
            // Emptied before the queued entry starts, so StartEntry finds no predecessor to fade
            // from or to end a second time.
            track.current = nullptr;
            // Its predecessor is gone, so whatever waited for it goes now.
            if (next) StartEntry(track, next, 0);
        }
    }
    Drain();
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    const Animation* animation = _data->FindAnimation(animationName);
    if (!animation) {
        Debug::LogWarning(format("[AnimationState] '{}' has no animation '{}'", _data->Name(), animationName));
        return nullptr;
    }
    return SetAnimation(track, *animation, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    const TrackEntry* current = GetCurrent(track);
    // Mix times are looked up for the pair of animations. The empty animation is not part of the
    // data, so leaving it uses the default mix.
    const float mix = current && !current->IsEmptyAnimation() ? _data->GetMix(current->AnimationName(), animation.name, _defaultMix)
                                                               : _defaultMix;
    return Set(track, animation, loop, mix);
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view animationName, bool loop, float delay) {
    const Animation* animation = _data->FindAnimation(animationName);
    if (!animation) {
        Debug::LogWarning(format("[AnimationState] '{}' has no animation '{}'", _data->Name(), animationName));
        return nullptr;
    }
    return AddAnimation(track, *animation, loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation& animation, bool loop, float delay) {
    // The mix depends on the entry that the new one will follow, which is the last in the queue
    // and not necessarily the one playing now.
    const TrackEntry* last = nullptr;
    if (track >= 0 && track < static_cast<int>(_tracks.size())) {
        const Track& at = _tracks[static_cast<std::size_t>(track)];
        last = at.current ? at.current : at.pending;
        while (last && last->_next) last = last->_next;
    }
    const float mix = last && !last->IsEmptyAnimation() ? _data->GetMix(last->AnimationName(), animation.name, _defaultMix)
                                                         : _defaultMix;
    return Add(track, animation, loop, delay, mix);
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!(mixDuration >= 0) || !Valid(mixDuration)) {
        Debug::LogError(format("[AnimationState] a mix lasts 0 s or more (got {})", mixDuration));
        return nullptr;
    }
    return Set(track, EmptyAnimation(), false, mixDuration);
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (!(mixDuration >= 0) || !Valid(mixDuration)) {
        Debug::LogError(format("[AnimationState] a mix lasts 0 s or more (got {})", mixDuration));
        return nullptr;
    }
    return Add(track, EmptyAnimation(), false, delay, mixDuration);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= kMaxTracks) {
        Debug::LogWarning(format("[AnimationState] ClearTrack: there is no track {} (0..{})", track, kMaxTracks - 1));
        return;
    }
    // A valid track that has not been used yet has nothing to stop, so it is neither created nor
    // reported.
    if (track >= static_cast<int>(_tracks.size())) return;
    Clear(_tracks[static_cast<std::size_t>(track)]);
    Drain();
}

void AnimationState::ClearTracks() {
    // All tracks are emptied before the first callback runs, so a callback does not see some of
    // them still playing.
    for (Track& track : _tracks) Clear(track);
    Drain();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return nullptr;
    return _tracks[static_cast<std::size_t>(track)].current;
}

void AnimationState::SetTimeScale(float scale) {
    if (!(scale >= 0) || !Valid(scale)) {
        Debug::LogError(format("[AnimationState] the time scale must be 0 or more (got {})", scale));
        return;
    }
    _timeScale = scale;
}

void AnimationState::SetDefaultMix(float seconds) {
    if (!(seconds >= 0) || !Valid(seconds)) {
        Debug::LogError(format("[AnimationState] a mix lasts 0 s or more (got {})", seconds));
        return;
    }
    _defaultMix = seconds;
}

// ---- Posing ----

void AnimationState::Apply(Skeleton& skeleton) {
    // Compares addresses, not contents: timelines hold bone and slot indices that are used
    // unchecked below, so the skeleton must share this very data object.
    if (&skeleton.Data() != _data.get()) {
        Debug::LogError(format("[AnimationState] cannot pose a skeleton of '{}' with the animations of '{}'",
                               skeleton.Data().Name(), _data->Name()));
        return;
    }
    skeleton.SetBonesToSetupPose();
    const std::size_t slotCount = skeleton._slots.size();
    _colors.resize(slotCount);
    // A null name means that no entry has chosen an attachment, and the slot then keeps what it
    // shows.
    _attachments.assign(slotCount, nullptr);
    _colorKeyed.assign(slotCount, 0);
    for (std::size_t i = 0; i < slotCount; ++i) {
        Slot& slot = skeleton._slots[i];
        // What no timeline keys this time goes back to the setup pose; the rest is set below.
        _colors[i] = slot._colorKeyed ? slot.Data().color : slot._color;
        if (slot._attachmentKeyed) _attachments[i] = &slot.Data().attachmentName;
        slot._attachmentKeyed = false;
    }
    for (const Track& track : _tracks) {
        const TrackEntry* current = track.current;
        if (!current) continue;
        // Both entries of a mix lay their pose over the same base: the tracks below.
        const auto bones = skeleton.Bones();
        _base.resize(bones.size());
        for (std::size_t i = 0; i < bones.size(); ++i)
            _base[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
        // Colours need the same snapshot as bones, so that the second entry of a mix measures its
        // difference from the tracks below and not from the first entry's result.
        _baseColors = _colors;
        const float mix = current->MixProgress();
        if (const TrackEntry* from = current->_mixingFrom) {
            const float weight = from->_alpha * (1 - mix);
            // Attachments cannot be blended, so the choice passes from the old entry to the new
            // one halfway through the mix.
            ApplyEntry(*from, weight, mix < 0.5f, skeleton);
        }
        ApplyEntry(*current, current->_alpha * mix, mix >= 0.5f, skeleton);
    }
    for (std::size_t i = 0; i < slotCount; ++i) {
        Slot& slot = skeleton._slots[i];
        // Remembered for the next Apply, which starts the slot from its setup colour if this is
        // set and from its present colour if not.
        slot._colorKeyed = _colorKeyed[i] != 0;
        slot.SetColor(_colors[i]);
        if (const std::string* name = _attachments[i]; name && *name != slot._attachmentName) {
            skeleton.Resolve(slot, *name);
            skeleton.Changed();
        }
    }
}

void AnimationState::ApplyEntry(const TrackEntry& entry, float weight, bool attachments, Skeleton& skeleton) {
    const Animation& animation = *entry._animation;
    const float time = entry.AnimationTime();
    auto bones = skeleton.Bones();
    if (weight > 0) {
        for (const BoneTimeline& timeline : animation.boneTimelines) {
            Bone& bone = bones[static_cast<std::size_t>(timeline.bone)];
            const BonePose& base = _base[static_cast<std::size_t>(timeline.bone)];
            const BoneData& setup = _data->Bones()[static_cast<std::size_t>(timeline.bone)];
            float x = 0, y = 0;
            switch (timeline.kind) {
            case BoneTimelineKind::Rotate:
                timeline.Evaluate(time, x, y);
                bone.rotation += (setup.rotation + x - base.rotation) * weight;
                break;
            case BoneTimelineKind::Translate:
                timeline.Evaluate(time, x, y);
                bone.x += (setup.x + x - base.x) * weight;
                bone.y += (setup.y + y - base.y) * weight;
                break;
            case BoneTimelineKind::Scale:
                // Scale keys multiply the setup scale, so the neutral value is 1, where the
                // offsets above use 0. A setup scale of 2 with a key of 1.5 aims at 3; from a base
                // of 2 at weight 0.5 the bone gets 2.5.
                x = y = 1;
                timeline.Evaluate(time, x, y);
                bone.scaleX += (setup.scaleX * x - base.scaleX) * weight;
                bone.scaleY += (setup.scaleY * y - base.scaleY) * weight;
                break;
            }
        }
        for (const ColorTimeline& timeline : animation.colorTimelines) {
            const std::size_t slot = static_cast<std::size_t>(timeline.slot);
            _colors[slot] = _colors[slot] + (timeline.Evaluate(time) - _baseColors[slot]) * weight;
            _colorKeyed[slot] = 1;
        }
    }
    for (const AttachmentTimeline& timeline : animation.attachmentTimelines) {
        const std::size_t slot = static_cast<std::size_t>(timeline.slot);
        // Keyed either way, so the slot goes back to its setup pose once nothing keys it.
        skeleton._slots[slot]._attachmentKeyed = true;
        if (!attachments || entry._alpha < 0.5f) continue;
        // Without a name at this time, the choice made by a lower track stands.
        if (const std::string* name = timeline.Evaluate(time)) _attachments[slot] = name;
    }
}

// ---- Internals ----

AnimationState::Track* AnimationState::TrackAt(int track, const char* operation) {
    if (track < 0 || track >= kMaxTracks) {
        Debug::LogWarning(format("[AnimationState] {}: there is no track {} (0..{})", operation, track, kMaxTracks - 1));
        return nullptr;
    }
    if (track >= static_cast<int>(_tracks.size())) _tracks.resize(static_cast<std::size_t>(track) + 1);
    return &_tracks[static_cast<std::size_t>(track)];
}

TrackEntry* AnimationState::Set(int trackIndex, const Animation& animation, bool loop, float mixDuration) {
    Track* track = TrackAt(trackIndex, "SetAnimation");
    if (!track) return nullptr;
    if (track->current) {
        // Only the queued entries are dropped here. The current one stays in place for StartEntry,
        // which either fades it out or ends it.
        EndChain(track->current->_next);
        track->current->_next = nullptr;
    }
    EndChain(track->pending);
    track->pending = nullptr;
    track->waited = 0;
    TrackEntry* entry = NewEntry(trackIndex, animation, loop, mixDuration);
    StartEntry(*track, entry, 0);
    Drain();
    return entry;
}

TrackEntry* AnimationState::Add(int trackIndex, const Animation& animation, bool loop, float delay, float mixDuration) {
    if (!Valid(delay)) {
        Debug::LogError(format("[AnimationState] the delay of '{}' must be a number", animation.name));
        return nullptr;
    }
    Track* track = TrackAt(trackIndex, "AddAnimation");
    if (!track) return nullptr;
    TrackEntry* entry = NewEntry(trackIndex, animation, loop, mixDuration);
    entry->_delay = delay;
    TrackEntry* last = track->current ? track->current : track->pending;
    if (last) {
        while (last->_next) last = last->_next;
        last->_next = entry;
    } else if (delay > 0) {
        track->pending = entry;
        track->waited = 0;
    } else {
        StartEntry(*track, entry, 0);
    }
    Drain();
    return entry;
}

// Takes an ended entry if one is free, and resets every field, because a reused entry still holds
// its old times, links and listeners.
TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop, float mixDuration) {
    TrackEntry* entry;
    if (!_free.empty()) {
        entry = _free.back();
        _free.pop_back();
    } else {
        // The constructor is private and open to this class as a friend, so std::make_unique could
        // not call it.
        _entries.push_back(std::unique_ptr<TrackEntry>(new TrackEntry()));
        entry = _entries.back().get();
    }
    // Only the address is kept, so an animation passed in by reference must outlive the entry.
    entry->_animation = &animation;
    entry->_trackIndex = track;
    entry->_loop = loop;
    entry->_started = false;
    entry->_finished = false;
    entry->_ended = false;
    entry->_trackTime = 0;
    entry->_animationEnd = animation.duration;
    entry->_nextComplete = animation.duration;
    // Events fire when their time is greater than this mark, so a mark below 0 lets an event at
    // time 0 fire.
    entry->_eventLast = -1;
    entry->_trackEnd = &animation == &EmptyAnimation() ? mixDuration : kNever;
    entry->_delay = 0;
    entry->_mixTime = 0;
    entry->_mixDuration = mixDuration;
    entry->_timeScale = 1;
    entry->_alpha = 1;
    entry->_mixingFrom = nullptr;
    entry->_next = nullptr;
    entry->_start.Clear();
    entry->_complete.Clear();
    entry->_end.Clear();
    entry->_event.Clear();
    return entry;
}

// Makes the entry current and either fades the old one out or ends it. Start is recorded first, so
// listeners hear of the new entry before the End of those it displaces. Carried time is played
// with notices on, so events within it are not lost.
void AnimationState::StartEntry(Track& track, TrackEntry* entry, float carry) {
    TrackEntry* old = track.current;
    track.current = entry;
    entry->_started = true;
    Notify(NoticeKind::Start, entry);
    if (old) {
        old->_next = nullptr;
        // One mix at a time: the entry still fading out goes now.
        if (TrackEntry* oldest = old->_mixingFrom) {
            old->_mixingFrom = nullptr;
            EndEntry(oldest);
        }
        if (entry->_mixDuration > 0)
            entry->_mixingFrom = old;
        else
            EndEntry(old);
    }
    if (carry > 0) {
        Advance(entry, carry, true);
        entry->_mixTime += carry;
    }
}

// Walks the added time pass by pass. For a loop of 1 s going from 0.8 to 2.3, it fires the events
// after 0.8, a Complete, all events of the second pass, another Complete, and then the events up
// to 0.3 of the third. Without notify the marks still move, so skipped events do not fire later.
void AnimationState::Advance(TrackEntry* entry, float delta, bool notify) {
    entry->_trackTime += delta;
    // Track time runs on after the end, because queue delays and the track end are measured
    // against it.
    if (entry->_finished) return;
    const float duration = entry->_animation->duration;
    if (duration <= 0) {
        // An animation without length completes on its first step, even when looping, since it has
        // no passes to walk through.
        entry->_finished = true;
        if (notify) Notify(NoticeKind::Complete, entry);
        return;
    }
    if (entry->_loop && entry->_trackTime - entry->_nextComplete > duration * kMaxPassesPerUpdate) {
        if (notify) Notify(NoticeKind::Complete, entry);
        const float passes = std::floor(entry->_trackTime / duration);
        entry->_nextComplete = (passes + 1) * duration;
        entry->_eventLast = -1;
    }
    for (int passes = 0;; ++passes) {
        // A loop too short for the float clock to step through pass by pass (1e-30 s) would
        // never reach the track time: report the passes so far as the ones of this update.
        if (passes >= static_cast<int>(kMaxPassesPerUpdate)) {
            const float after = entry->_trackTime + kEpsilon;
            // Adding a tiny duration can round back to the same float, so the next representable
            // value guarantees a pass end beyond the track time.
            entry->_nextComplete = std::max(after + duration, std::nextafter(after, kNever));
            entry->_eventLast = -1;
            return;
        }
        const float passStart = entry->_nextComplete - duration;
        if (entry->_trackTime + kEpsilon < entry->_nextComplete) {
            const float local = entry->_trackTime - passStart;
            if (notify) FireEvents(entry, entry->_eventLast, local);
            // FireEvents looks ahead by the same tolerance, so the mark includes it and an event
            // just ahead is not fired again next time.
            entry->_eventLast = std::max(entry->_eventLast, local + kEpsilon);
            return;
        }
        if (notify) {
            FireEvents(entry, entry->_eventLast, duration);
            Notify(NoticeKind::Complete, entry);
        }
        if (!entry->_loop) {
            entry->_finished = true;
            return;
        }
        // The next pass starts exactly where this one ended, so the remainder of the step counts
        // towards it.
        entry->_nextComplete += duration;
        entry->_eventLast = -1;
    }
}

void AnimationState::FireEvents(TrackEntry* entry, float from, float to) {
    // The range leaves out its start and includes its end, so adjoining steps do not fire an event
    // twice. Events fire in the order in which the animation lists them.
    for (const EventData& event : entry->_animation->events)
        if (event.time > from && event.time <= to + kEpsilon) Notify(NoticeKind::Event, entry, &event);
}

// The flag makes ending an entry twice harmless, so it gets one End and enters _ended once. The
// entry is not free yet, as recorded notices still point to it.
void AnimationState::EndEntry(TrackEntry* entry) {
    if (entry->_ended) return;
    entry->_ended = true;
    Notify(NoticeKind::End, entry);
    _ended.push_back(entry);
}

void AnimationState::EndChain(TrackEntry* first) {
    for (TrackEntry* entry = first; entry;) {
        // Read before the link is cut, or the rest of the chain would be lost. Entries that did
        // not start get an End without a Start.
        TrackEntry* next = entry->_next;
        entry->_next = nullptr;
        EndEntry(entry);
        entry = next;
    }
}

// Ends the queued entries first, then the one fading out, then the current one, and cuts each link
// so that no ended entry stays reachable from the track.
void AnimationState::Clear(Track& track) {
    EndChain(track.pending);
    track.pending = nullptr;
    track.waited = 0;
    if (TrackEntry* current = track.current) {
        EndChain(current->_next);
        current->_next = nullptr;
        if (TrackEntry* from = current->_mixingFrom) {
            current->_mixingFrom = nullptr;
            EndEntry(from);
        }
        EndEntry(current);
        track.current = nullptr;
    }
}

float AnimationState::ReadyTime(const TrackEntry& current, const TrackEntry& next) {
    if (next._delay > 0) return next._delay;
    if (current._loop) return kNever;
    return std::max(current._animationEnd, current._mixDuration);
}

void AnimationState::Notify(NoticeKind kind, TrackEntry* entry, const EventData* event) {
    _notices.push_back({kind, entry, event});
}

void AnimationState::Drain() {
    if (_draining) return; // the outer drain reaches what is added meanwhile
    _draining = true;
    // Callbacks may give commands that append notices, so the loop uses an index and checks the
    // size afresh on each round.
    for (std::size_t i = 0; i < _notices.size(); ++i) {
        // Copied, because an append during a callback can move the vector's storage.
        const Notice notice = _notices[i];
        TrackEntry* entry = notice.entry;
        // Catches what a callback throws, so the remaining notices still run and _draining is
        // reset at the end.
        auto guarded = [&](auto&& call, const char* what) {
            try {
                call();
            } catch (const std::exception& e) {
                Debug::LogError(format("[AnimationState] a {} callback of '{}' failed: {}", what, entry->AnimationName(), e.what()));
            } catch (...) {
                Debug::LogError(format("[AnimationState] a {} callback of '{}' failed", what, entry->AnimationName()));
            }
        };
        switch (notice.kind) {
        case NoticeKind::Start:
            guarded([&] { entry->_start.Invoke(entry); }, "Start");
            guarded([&] { _start.Invoke(entry); }, "Start");
            break;
        case NoticeKind::Complete:
            guarded([&] { entry->_complete.Invoke(entry); }, "Complete");
            guarded([&] { _complete.Invoke(entry); }, "Complete");
            break;
        case NoticeKind::End:
            guarded([&] { entry->_end.Invoke(entry); }, "End");
            guarded([&] { _end.Invoke(entry); }, "End");
            break;
        case NoticeKind::Event:
            guarded([&] { entry->_event.Invoke(entry, *notice.event); }, "Event");
            guarded([&] { _event.Invoke(entry, *notice.event); }, "Event");
            break;
        }
    }
    _notices.clear();
    // Entries become reusable only after the last callback. Freed earlier, one could be taken by a
    // command from a callback, and NewEntry would clear its listeners before its End had reached
    // them.
    _free.insert(_free.end(), _ended.begin(), _ended.end());
    _ended.clear();
    _draining = false;
}

} // namespace Engine
