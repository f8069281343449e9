#pragma once

// Conditions for routines, asked once a frame whether to keep waiting:
//
//     WaitForFrames frames(3);
//     auto wait = Engine::WaitWhile([&frames] { return frames.keepWaiting(); });
//     co_await wait;

#include "engine/input/key_code.h"

namespace Veltra {

// Waits that many questions (frames); 0 does not wait.
class WaitForFrames {
public:
    explicit WaitForFrames(int frames) : _frames(frames) {}
    bool keepWaiting() { return _frames-- > 0; }

private:
    int _frames;
};

class AbstractWaitForKey {
public:
    explicit AbstractWaitForKey(Engine::KeyCode keyCode) : _keyCode(keyCode) {}
    virtual ~AbstractWaitForKey() = default;
    virtual bool keepWaiting() const = 0;

protected:
    Engine::KeyCode _keyCode;
};

// Until a frame in which the key was released.
class WaitForKeyUp : public AbstractWaitForKey {
public:
    using AbstractWaitForKey::AbstractWaitForKey;
    bool keepWaiting() const override;
};

// Until a frame in which the key went down.
class WaitForKeyDown : public AbstractWaitForKey {
public:
    using AbstractWaitForKey::AbstractWaitForKey;
    bool keepWaiting() const override;
};

// Until a frame in which the key is held.
class WaitForKey : public AbstractWaitForKey {
public:
    using AbstractWaitForKey::AbstractWaitForKey;
    bool keepWaiting() const override;
};

} // namespace Veltra
