#pragma once

#include "engine/ui/button.h"

namespace Veltra {

// A button that still clicks when a small finger slides off it in the same frame as it lifts:
// the toolkit's button would see the release outside and drop the click. A finger that slides
// off and lifts later elsewhere does not click.
class ReliableButton : public Engine::Button {
public:
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
};

} // namespace Veltra
