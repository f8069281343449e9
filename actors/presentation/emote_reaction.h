#pragma once

// The mood cloud over a character or an animal, shown for a few seconds; the happiest mood
// also makes a character with a body and a head skeleton dance once.
//
//     manager->GiveCharacterEmotion(character, MoodUIType::VeryHappy);

#include "core/patterns/scene_manager.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <string>

namespace Engine {
class ObjectTemplate;
class Sprite;
class SpriteRenderer;
} // namespace Engine

namespace Veltra {

class Base2DActor;
class Draggable2DAnimal;
class Draggable2DCharacter;

enum class MoodUIType : std::int32_t { Unhappy = 0, Calm = 1, Happy = 2, VeryHappy = 3 };

class EmoteReaction : public Engine::Component {
public:
    // Set in the template.
    Engine::Vector3 EmoteOffset{0.5f, 2, -1};
    // Seconds of game time.
    float DurationOfEmotion = 5;
    Engine::Weak<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Weak<Engine::Sprite> Unhappy;
    Engine::Weak<Engine::Sprite> Calm;
    Engine::Weak<Engine::Sprite> Happy;
    Engine::Weak<Engine::Sprite> VeryHappy;
    // Skeleton animation names.
    std::string HappyDance;
    std::string Idle;

    void SetMoodOnCharacter(Base2DActor* target, MoodUIType mood);
    void SetMoodOnCharacter(Draggable2DCharacter* target, MoodUIType mood);
    void SetMoodOnCharacter(Draggable2DAnimal* target, MoodUIType mood);
    void SetEmoteCloud(Engine::GameObject* target, MoodUIType mood);
    void SetCharacterEmotionAnimation(Draggable2DCharacter* character, MoodUIType mood);
    void SetAnimalEmotionAnimation(Draggable2DAnimal* /*animal*/, MoodUIType /*mood*/) {}
};

class EmoteReactionManager : public Patterns::SceneManager<EmoteReactionManager> {
public:
    // A template whose root carries an EmoteReaction.
    Engine::Weak<Engine::ObjectTemplate> EmoteReactionTemplate;

    void GiveCharacterEmotion(Base2DActor* target, MoodUIType mood);
    void GiveCharacterEmotion(Draggable2DCharacter* target, MoodUIType mood);
    void GiveCharacterEmotion(Draggable2DAnimal* target, MoodUIType mood);

private:
    EmoteReaction* MakeReaction();
};

} // namespace Veltra
