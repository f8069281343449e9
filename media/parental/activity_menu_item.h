#pragma once

// A button of the parent area's grid of print-and-play activities: reports its activity's
// asset reference when clicked.

#include "engine/assets/addressables.h"
#include "engine/assets/wired_event.h"
#include "engine/core/component.h"

namespace Veltra {

class ActivityMenuItem : public Engine::Component {
public:
    // Set in the editor: a `PrintAndPlayData`.
    Engine::AssetReference activityAsset;
    Engine::WiredEvent<const Engine::AssetReference&> onClicked;

    void OnClicked() { onClicked.Invoke(activityAsset); }
};

} // namespace Veltra
