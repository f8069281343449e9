#pragma once

#include "actors/base_item_data.h"
#include "core/tags/i_tag_container_storage.h"

#include <string>

namespace Engine {
class ObjectTemplate;
class Sprite;
} // namespace Engine

namespace Veltra {

namespace StateMachines {
class State;
}
namespace Tags {
class TagContainer;
}
class ActorStateMachine;

// The data asset of a kind of actor: its name, tags, state machine and the asset key the
// factory creates it from.
class ActorTemplate : public Engine::AssetType<ActorTemplate, BaseItemData>, public Tags::ITagContainerStorage {
public:
    std::string displayName;
    std::string pluralDisplayName;
    // Cloned into every actor of this kind.
    Engine::Weak<Tags::TagContainer> tags;
    Engine::Weak<ActorStateMachine> stateMachine;
    // Entered at the actor's first frame.
    Engine::Weak<StateMachines::State> defaultState;
    Engine::StringReference inventoryID;
    // Asset key the factory creates actors of this kind from; saved as their factory key.
    std::string addressableLocation;
    Engine::Weak<Engine::Sprite> previewSprite;
    // Effects object an ability effect uses instead of its own.
    Engine::Weak<Engine::ObjectTemplate> OverrideEffectsTemplate;

    Tags::TagContainer* GetTagContainer() override { return tags.Get(); }
    const Engine::StringReference& InventoryID() const { return inventoryID; }
    // Warns when the kind has no preview.
    Engine::Sprite* PreviewSprite() const;
};

} // namespace Veltra
