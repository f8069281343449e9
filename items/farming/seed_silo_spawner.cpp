/*
 * Lets the player choose a seed kind and dispenses bags of it. Each interaction notification
 * arrives in OnButtonPressed, which compares the actor with the silo's three buttons and either
 * moves seedIndex or starts the timed CenterButtonPressed routine. That routine ends in
 * spawnSeedbag, which reads seedIndex again, so _isSpawning blocks the buttons until the bag is
 * out. The pictures are read from the templates on first display and then kept by index.
 */
#include "items/farming/seed_silo_spawner.h"

#include "abilities/interactions/interaction_kinds.h"
#include "actors/drag/hoistel.h"
#include "core/notifications/notification_center.h"
#include "core/render/sprite_resizer.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "flow/areas/play_area.h"
#include "items/machines/machine_effects.h"
#include "items/machines/spawner_helpers.h"

namespace Veltra {

// Lifecycle

void SeedSiloSpawner::OnCreate() {
    Static2DObject::OnCreate();
    currentlySpawnedSeedbags.clear();
}

void SeedSiloSpawner::OnStart() {
    Static2DObject::OnStart();
    internal::PlayOnce(_skeleton.Get(), _idleAnimation);
    // The handler is stored because OnDestroy has to remove the same one.
    _handler = NotificationHandler::Bind<&SeedSiloSpawner::OnButtonPressed>(this);
    NotificationCenter::Instance().AddObserver(_handler, NotificationInteraction::InteractEventName);
    seedIndex = 0;
    DisplaySeedSelection();
}

void SeedSiloSpawner::OnDestroy() {
    // A silo destroyed before OnStart has registered nothing, and its handler is still none.
    if (!_handler.IsNone()) NotificationCenter::Instance().RemoveObserver(_handler, NotificationInteraction::InteractEventName);
    Static2DObject::OnDestroy();
}

// Buttons

void SeedSiloSpawner::OnButtonPressed(Engine::Object* /*sender*/, const NotificationArgument& argument) {
    if (!HasSeeds()) {
        Engine::Debug::LogError(
            "[SeedSilo] There are no seeds for the Seed Silo, so we cannot scroll through the seeds available.");
        return;
    }
    Engine::Object* pressed = argument.GetObject();
    if (!pressed) {
        Engine::Debug::LogWarning("[SeedSilo] OnButtonPressed was called with a null object in the actorObj parameter");
        return;
    }
    auto* button = dynamic_cast<Actor*>(pressed);
    if (!button) {
        Engine::Debug::LogWarning("[SeedSilo] OnButtonPressed was called with a non-Actor object in the actorObj parameter");
        return;
    }
    // Also keeps the selection fixed during the sequence, so the bag is of the kind that was shown
    // when the button was pressed.
    if (_isSpawning) return;
    // Buttons are told apart by identity; an actor that is none of the three falls through without
    // effect.
    if (button == _spawnButtonActor.Get())
        Engine::StartRoutine(this, CenterButtonPressed(this));
    else if (button == _leftButtonActor.Get())
        LeftButtonPressed();
    else if (button == _rightButtonActor.Get())
        RightButtonPressed();
}

void SeedSiloSpawner::LeftButtonPressed() {
    if (!HasSeeds()) return;
    internal::PlayOnce(_skeleton.Get(), _leftButtonPress);
    internal::PlaySounds(leftSfx);
    // Wraps at the end: with three kinds, 2 goes to 0.
    seedIndex = (seedIndex + 1) % static_cast<int>(seedbagsToSpawn.size());
    DisplaySeedSelection();
}

void SeedSiloSpawner::RightButtonPressed() {
    if (!HasSeeds()) return;
    internal::PlayOnce(_skeleton.Get(), _rightButtonPress);
    internal::PlaySounds(rightSfx);
    const int count = static_cast<int>(seedbagsToSpawn.size());
    // The count is added first because % of a negative number is not positive in C++: with three
    // kinds, 0 gives (0 + 3 - 1) % 3 = 2 rather than -1.
    seedIndex = (seedIndex + count - 1) % count;
    DisplaySeedSelection();
}

// The range check also covers an empty seed list. The pictures are read again only when their
// number differs from that of the kinds, so exchanging one kind for another at run time keeps the
// old picture. The resizer runs last, when the new sprite is in place.
void SeedSiloSpawner::DisplaySeedSelection() {
    Engine::SpriteRenderer* shown = currentSelectedSeedSprite.Get();
    if (!shown || seedIndex < 0 || seedIndex >= static_cast<int>(seedbagsToSpawn.size())) return;
    if (_seedPictures.size() != seedbagsToSpawn.size()) ReadSeedPictures();
    shown->SetSprite(_seedPictures[static_cast<std::size_t>(seedIndex)].Get());
    if (SpriteResizer* resizer = spriteResizerTool.Get()) resizer->ResizeSprite();
}

void SeedSiloSpawner::ReadSeedPictures() {
    // A template is read by building it once, inactive: no hook of it runs.
    _seedPictures.clear();
    Engine::InstantiateOptions inactive;
    inactive.active = false;
    // Adds one entry for each kind, null when the template is missing or has fewer than two sprite
    // renderers. This keeps the indices in step with seedbagsToSpawn and the sizes equal, which
    // DisplaySeedSelection relies on.
    for (const auto& kind : seedbagsToSpawn) {
        Engine::GameObject* sample = kind ? Engine::Instantiate(kind.Get(), inactive) : nullptr;
        std::vector<Engine::SpriteRenderer*> renderers;
        if (sample) sample->GetComponentsInChildren(renderers, true);
        _seedPictures.emplace_back(renderers.size() >= 2 ? renderers[1]->GetSprite() : nullptr);
        if (sample) Engine::Object::DestroyImmediate(sample);
    }
}

// Dispensing

Engine::Routine SeedSiloSpawner::CenterButtonPressed(Engine::Weak<SeedSiloSpawner> self) {
    // The waits add up to 0.5 + 2 + 0.5 = 3 s. The silo can be destroyed during each of them, so
    // self is checked before it is used again.
    self->_isSpawning = true;
    internal::PlayOnce(self->Skeleton(), self->_centerButtonPress);
    internal::PlaySounds(self->centerSfx);
    co_await Engine::WaitSeconds(0.5);
    if (!self) co_return;
    internal::PlayLooping(self->Skeleton(), self->_dispensingSeed);
    const SoundHandle filling = internal::PlaySounds(self->createSeedBagSfx);
    co_await Engine::WaitSeconds(2);
    if (!self) co_return;
    internal::PlayOnce(self->Skeleton(), self->_filledSeedbag);
    // The filling sound is handed back 2.5 s into the sequence, as the animation changes to the
    // filled bag.
    if (filling) SoundManager::ReturnAudioSource(filling);
    co_await Engine::WaitSeconds(0.5);
    if (!self) co_return;
    // Comes before _isSpawning is cleared, while presses still cannot change seedIndex.
    self->spawnSeedbag();
    internal::PlaySounds(self->seedBagDoneSfx);
    internal::PlayOnce(self->Skeleton(), self->_idleAnimation);
    self->_isSpawning = false;
}

// Returns null when the index is out of range or the bag cannot be built; the queue is then left
// unchanged.
Engine::GameObject* SeedSiloSpawner::spawnSeedbag() {
    if (seedIndex < 0 || seedIndex >= static_cast<int>(seedbagsToSpawn.size())) return nullptr;
    const Engine::Transform* location = seedbageSpawnLocation.Get();
    // The random offset of at most one unit keeps bags from piling up on exactly the same point.
    // Without a spawn location, the silo's own position is used.
    const Engine::Vector3 at = (location ? location->Position() : GetTransform()->Position()) + Engine::Random::InsideUnitSphere();
    auto* area = Engine::FindObjectOfType<PlayArea>();
    Engine::GameObject* bag = Engine::Instantiate(seedbagsToSpawn[static_cast<std::size_t>(seedIndex)].Get(), at,
                                                  Engine::Quaternion::Identity(), area ? area->GetTransform() : nullptr);
    if (!bag) return nullptr;
    internal::JoinCurrentArea(bag);
    if (auto* draggable = bag->GetComponent<Studio::Brackwell::Hoistel::Components::Hoistel>()) {
        draggable->RequiresDepthUpdate = true;
        // Out of the chute it drops to the surface below, as a produced item does.
        draggable->SetDesiredPosition({at.x, at.y});
        draggable->TryResetTransform(Engine::Input::MousePosition());
    }
    // The new bag is added before the limit is tested: with a maximum of 3, the fourth makes the
    // size 4, and the front one is destroyed and removed. A front bag that is already gone is just
    // removed.
    currentlySpawnedSeedbags.emplace_back(bag);
    if (static_cast<int>(currentlySpawnedSeedbags.size()) > maximumBagsToSpawn) {
        if (Engine::GameObject* oldest = currentlySpawnedSeedbags.front().Get()) Engine::Object::Destroy(oldest);
        currentlySpawnedSeedbags.pop_front();
    }
    return bag;
}

} // namespace Veltra
