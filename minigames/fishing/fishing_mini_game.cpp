/*
 * Runs the order of play by answering the stages' callbacks: a cast brings up the slider, a hit on
 * it starts the reeling, a full reel launches the fish, and the end of that flight shows the
 * restart button. No variable records the current stage; it is implied by which objects are
 * active. Listeners are added once and removed by their tokens on destruction. References are
 * checked before use, so a field left unset skips its own part.
 */
#include "minigames/fishing/fishing_mini_game.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "minigames/drawing/ui_line_renderer.h"
#include "minigames/fishing/fishing_motions.h"
#include "minigames/fishing/fishing_stages.h"

using namespace Engine;

namespace FishingMinigame {

namespace {

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <typename C> void SetShown(const Weak<C>& component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

} // namespace

// Wired once the editor's fields are in: at the first enable.
void FishingMiniGame::Wire() {
    // Both OnEnable and OnStart come here, and enabling can repeat. A second set of listeners
    // would run each answer twice.
    if (_wired) return;
    _wired = true;
    const Weak<FishingMiniGame> self(this);
    if (castZone) _cast = castZone->onLureCast.Add([self] {
        if (self) self->EnableLandHookSlider();
    });
    if (landHookSlider) {
        _hooked = landHookSlider->onSuccess.Add([self] {
            if (self) self->OnHookLanded();
        });
        _missed = landHookSlider->onFailed.Add([self] {
            if (self) self->OnHookNotLanded();
        });
    }
    if (reelInFish) {
        _reeled = reelInFish->onSuccess.Add([self] {
            if (self) self->OnReeledInFish();
        });
        _timedOut = reelInFish->onFail.Add([self] {
            if (self) self->OnFailedToReelFish();
        });
    }
    if (fishCelebration) _celebrated = fishCelebration->onComplete.Add([self] {
        if (self) self->ShowRestartButton();
    });
}

void FishingMiniGame::OnDestroy() {
    if (castZone) castZone->onLureCast.Remove(_cast);
    if (landHookSlider) {
        landHookSlider->onSuccess.Remove(_hooked);
        landHookSlider->onFailed.Remove(_missed);
    }
    if (reelInFish) {
        reelInFish->onSuccess.Remove(_reeled);
        reelInFish->onFail.Remove(_timedOut);
    }
    if (fishCelebration) fishCelebration->onComplete.Remove(_celebrated);
}

void FishingMiniGame::OnEnable() {
    Wire();
    Initialize();
}

void FishingMiniGame::OnStart() { Wire(); }

void FishingMiniGame::Initialize() {
    if (castZone) castZone->SetReadyForCast();
    if (reelInFish) reelInFish->CleanUp();
    SetShown(landHookSlider, false);
    SetShown(lure, false);
    SetShown(fishingLine, false);
    SetShown(restartButton.Get(), false);
}

void FishingMiniGame::EnableLandHookSlider() {
    // The cast zone places the lure before announcing the cast, so the rest position taken here is
    // the landing spot.
    if (bobbingMotion) bobbingMotion->StartBobbing();
    SetShown(landHooktapIndicator.Get(), true);
    SetShown(lure, true);
    SetShown(fishingLine, true);
    SetShown(landHookSlider, true);
    if (landHookSlider) landHookSlider->Initialize();
}

void FishingMiniGame::OnHookLanded() {
    // Bobbing has to stop before shaking starts: stopping restores the rest position, which
    // StartShaking then records as its own.
    if (bobbingMotion) bobbingMotion->StopBobbing();
    SetShown(landHooktapIndicator.Get(), false);
    SetShown(landHookSlider, false);
    if (reelInFish) reelInFish->StartReeling();
    if (shakingMotion) shakingMotion->StartShaking();
}

void FishingMiniGame::OnHookNotLanded() {
    if (bobbingMotion) bobbingMotion->StopBobbing();
    SetShown(landHooktapIndicator.Get(), false);
    SetShown(landHookSlider, false);
    if (castZone) castZone->SetReadyForCast();
}

void FishingMiniGame::OnReeledInFish() {
    if (reelInFish) reelInFish->CleanUp();
    // With no element to fly, this completes at once, and the restart button is shown before the
    // lines below run.
    if (fishCelebration) fishCelebration->MoveUIElement();
    if (shakingMotion) shakingMotion->StopShaking();
    SetShown(lure, false);
}

void FishingMiniGame::OnFailedToReelFish() {
    // The reel cleans up again once this callback returns. The second pass is harmless because the
    // bonus listener is already forgotten.
    if (reelInFish) reelInFish->CleanUp();
    if (castZone) castZone->SetReadyForCast();
    if (shakingMotion) shakingMotion->StopShaking();
}

void FishingMiniGame::ShowRestartButton() { SetShown(restartButton.Get(), true); }

} // namespace FishingMinigame
