#pragma once

#include "engine/core/runtime.h"
#include "engine/input/input_session.h"

#include <cstddef>

namespace Engine {

// Feeds a session to the current runtime through the input injector: each event at the start
// of its frame, so that frame's input stage sees it. Lives as long as the session should play.
class InputSessionPlayer final : public EngineSystem {
public:
    explicit InputSessionPlayer(InputSession session);
    ~InputSessionPlayer() override;
    InputSessionPlayer(const InputSessionPlayer&) = delete;
    InputSessionPlayer& operator=(const InputSessionPlayer&) = delete;

    void RunStage(FrameStage stage) override;
    // Before every other system of the frame's first stage.
    int Order() const override { return -1000; }

    bool Finished() const { return _next >= _session.Events().size(); }

private:
    InputSession _session;
    std::size_t _next = 0;
    Runtime* _runtime;
};

} // namespace Engine
