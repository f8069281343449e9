#pragma once

// The seed silo: a fixed machine with three button actors. Left and right step through its seed
// kinds (left forward, right back), showing the chosen kind's picture on the silo; the centre
// button dispenses a bag of that kind after a 3 s sequence, during which every press is
// ignored. At most maximumBagsToSpawn dispensed bags exist: the next one takes the oldest away,
// wherever the child has put it. Like the recipe machines it hears every button's
// "NotificationInteraction.Interact" and reacts only to its own.
//
// The selection and the queue live for the scene only; the bags are ordinary actors of the
// area, saved with it.

#include "actors/static_2d_object.h"
#include "core/notifications/notification_handler.h"
#include "engine/async/routine.h"

#include <deque>
#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

class SoundSet;
class SpriteResizer;

class SeedSiloSpawner : public Static2DObject {
public:
    // Set in the editor.
    Engine::Weak<Engine::SpriteRenderer> currentSelectedSeedSprite;
    // The seed kinds in stepping order; each shows its kind's picture on its second sprite
    // renderer.
    std::vector<Engine::Weak<Engine::ObjectTemplate>> seedbagsToSpawn;
    Engine::Weak<Engine::Transform> seedbageSpawnLocation;
    int maximumBagsToSpawn = 3;
    Engine::Weak<SpriteResizer> spriteResizerTool;
    Engine::Weak<Engine::SkeletonAnimation> _skeleton;
    // Animation names; empty plays nothing.
    std::string _idleAnimation;
    std::string _leftButtonPress;
    std::string _rightButtonPress;
    std::string _centerButtonPress;
    std::string _dispensingSeed;
    std::string _filledSeedbag;
    Engine::Weak<Actor> _leftButtonActor;
    Engine::Weak<Actor> _rightButtonActor;
    Engine::Weak<Actor> _spawnButtonActor;
    Engine::Weak<SoundSet> leftSfx;
    Engine::Weak<SoundSet> rightSfx;
    Engine::Weak<SoundSet> centerSfx;
    Engine::Weak<SoundSet> createSeedBagSfx;
    Engine::Weak<SoundSet> seedBagDoneSfx;

    Engine::SkeletonAnimation* Skeleton() const { return _skeleton.Get(); }
    int SeedIndex() const { return seedIndex; }
    bool IsSpawning() const { return _isSpawning; }
    // Oldest first; a bag destroyed otherwise keeps its place (as none) until it is taken out.
    const std::deque<Engine::Weak<Engine::GameObject>>& CurrentlySpawnedSeedbags() const {
        return currentlySpawnedSeedbags;
    }

    // The handler of "NotificationInteraction.Interact": `argument` is the tapped actor.
    void OnButtonPressed(Engine::Object* sender, const NotificationArgument& argument);
    void LeftButtonPressed();
    void RightButtonPressed();
    void DisplaySeedSelection();
    // One bag of the selected kind at the spawn location, under the play area.
    Engine::GameObject* spawnSeedbag();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Routine CenterButtonPressed(Engine::Weak<SeedSiloSpawner> self);
    bool HasSeeds() const { return !seedbagsToSpawn.empty(); }
    void ReadSeedPictures();

    std::deque<Engine::Weak<Engine::GameObject>> currentlySpawnedSeedbags;
    bool _isSpawning = false;
    int seedIndex = 0;
    // The picture of each kind, read from its template once.
    std::vector<Engine::Weak<Engine::Sprite>> _seedPictures;
    // Kept from the first frame: a handler bound while the silo is being destroyed is none.
    NotificationHandler _handler;
};

} // namespace Veltra
