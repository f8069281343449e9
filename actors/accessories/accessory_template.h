#pragma once

#include "actors/actor_template.h"
#include "engine/assets/value_reference.h"

namespace Veltra {

namespace Tags {
class Tag;
}

// The template of an accessory a character can wear.
class AccessoryTemplate : public Engine::AssetType<AccessoryTemplate, ActorTemplate> {
public:
    // The kind of accessory; a holder with the same tag fits it.
    Engine::Weak<Tags::Tag> accessoryTag;
    // The id of the accessory's actor in an area, and what a character stores for what it wears.
    Engine::StringReference uniqueId;
    // Of its preview picture in menus.
    float previewScale = 1;
};

} // namespace Veltra
