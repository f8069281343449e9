/*
 * Shows a mood by instantiating a cloud object per request, hanging it on the target and
 * scheduling its removal. The manager only makes the object and passes target and mood on; the
 * reaction then places itself, picks its sprite and starts its own countdown. The overloads differ
 * in what follows the cloud: characters may also dance, animals get the cloud alone.
 */
#include "actors/presentation/emote_reaction.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/draggable_2d_character.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"

namespace Veltra {

// Reaction

void EmoteReaction::SetMoodOnCharacter(Base2DActor* target, MoodUIType mood) {
    if (!target) return;
    SetEmoteCloud(target->GetGameObject(), mood);
    // A target known only as a base actor is sorted at run time, so a character passed this way
    // still gets its dance.
    if (auto* character = dynamic_cast<Draggable2DCharacter*>(target)) SetCharacterEmotionAnimation(character, mood);
}

void EmoteReaction::SetMoodOnCharacter(Draggable2DCharacter* target, MoodUIType mood) {
    if (!target) return;
    SetEmoteCloud(target->GetGameObject(), mood);
    SetCharacterEmotionAnimation(target, mood);
}

void EmoteReaction::SetMoodOnCharacter(Draggable2DAnimal* target, MoodUIType mood) {
    if (!target) return;
    SetEmoteCloud(target->GetGameObject(), mood);
}

// A null target destroys the cloud at once, since it would have nothing to hang on.
void EmoteReaction::SetEmoteCloud(Engine::GameObject* target, MoodUIType mood) {
    if (!target) {
        Engine::Object::Destroy(GetGameObject());
        return;
    }
    GetTransform()->SetParent(target->GetTransform(), false);
    // Set after parenting, because the offset is measured in the target's local space.
    GetTransform()->SetLocalPosition(EmoteOffset);
    // Calm is also the fallback for a mood value that matches none of the tests below.
    Engine::Sprite* sprite = Calm.Get();
    if (mood == MoodUIType::Unhappy) sprite = Unhappy.Get();
    if (mood == MoodUIType::Happy) sprite = Happy.Get();
    if (mood == MoodUIType::VeryHappy) sprite = VeryHappy.Get();
    if (Engine::SpriteRenderer* renderer = _spriteRenderer.Get()) renderer->SetSprite(sprite);
    Engine::Object::Destroy(GetGameObject(), DurationOfEmotion);
}

void EmoteReaction::SetCharacterEmotionAnimation(Draggable2DCharacter* character, MoodUIType mood) {
    if (!character || mood != MoodUIType::VeryHappy) return;
    Engine::SkeletonAnimation* body = character->SkeletonAnimation();
    Engine::SkeletonAnimation* head = character->HeadSkeletonAnimation();
    // Both skeletons are required, so a body never dances without its head.
    if (!body || !head) return;
    for (Engine::SkeletonAnimation* skeleton : {body, head}) {
        Engine::AnimationState* state = skeleton->GetAnimationState();
        if (!state) continue;
        Engine::TrackEntry* dance = state->SetAnimation(1, HappyDance, false);
        if (!dance) continue;
        // No blend into the dance: body and head switch to it at once.
        dance->SetMixDuration(0);
        // Idle is queued behind the dance with the dance's end time as its delay: a dance ending
        // at 2 seconds gives a delay of 2.
        state->AddAnimation(1, Idle, false, dance->AnimationEnd());
    }
}

// Manager

EmoteReaction* EmoteReactionManager::MakeReaction() {
    // Returns null when nothing was instantiated or the component is missing; callers then do
    // nothing. An object made without the component is destroyed, so it does not stay in the
    // scene.
    Engine::GameObject* made = Engine::Instantiate(EmoteReactionTemplate.Get());
    EmoteReaction* reaction = made ? made->GetComponent<EmoteReaction>() : nullptr;
    if (!reaction) {
        if (made) Engine::Object::Destroy(made);
        Engine::Debug::LogWarning("[EmoteReactionManager] EmoteReactionTemplate has no EmoteReaction");
    }
    return reaction;
}

void EmoteReactionManager::GiveCharacterEmotion(Base2DActor* target, MoodUIType mood) {
    if (EmoteReaction* reaction = MakeReaction()) reaction->SetMoodOnCharacter(target, mood);
}

void EmoteReactionManager::GiveCharacterEmotion(Draggable2DCharacter* target, MoodUIType mood) {
    if (EmoteReaction* reaction = MakeReaction()) reaction->SetMoodOnCharacter(target, mood);
}

void EmoteReactionManager::GiveCharacterEmotion(Draggable2DAnimal* target, MoodUIType mood) {
    if (EmoteReaction* reaction = MakeReaction()) reaction->SetMoodOnCharacter(target, mood);
}

} // namespace Veltra
