/*
 * Plays the loading screen's transitions as routines: each closes a cover, switches the loading
 * panel behind it and opens the cover again. Show and Hide start a routine only when their own
 * handle is idle, and each routine first waits while the opposite one runs. The fade pair share
 * one tweened image, the bush pair one skeleton graphic whose half time paces them. The routines
 * write the state in step with the cover, which is what callers poll.
 */
#include "flow/loading/loading_ui.h"

#include "core/time/time_utils.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace Veltra::Loading {

namespace {

const Engine::Color kBlack{0, 0, 0, 1};
const Engine::Color kTransparent{0, 0, 0, 0};

// Compares the squared distance over all four channels, so no root is needed: the limit 1e-10
// means a distance of 0.00001. One channel off by 0.000005 gives 2.5e-11 and counts as reached;
// off by 0.00002 gives 4e-10 and does not.
bool Reached(const Engine::Color& a, const Engine::Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al < 1e-10f;
}

} // namespace

void LoadingUI::OnUpdate() {
    // At 360 degrees per second, a step of 0.02 s turns the spinner by 7.2 degrees.
    if (Engine::Transform* spinner = _loadingSpinner.Get())
        spinner->Rotate({0, 0, _spinnerSpeed * TimeUtils::GetDeltaTime(TimeScaleType::Menu)});
}

void LoadingUI::Show(TransitionTypes transitionType) {
    lastTransitionType = transitionType;
    if (showRoutine.IsRunning()) return;
    showRoutine = Engine::StartRoutine(this, transitionType == TransitionTypes::BushAnimation ? BushShowRoutine(this)
                                                                                              : FadeShowRoutine(this));
}

void LoadingUI::Hide() {
    if (hideRoutine.IsRunning()) return;
    // The transition is chosen at the call, so a Show made while this hide is under way no longer
    // changes it.
    hideRoutine = Engine::StartRoutine(
        this, lastTransitionType == TransitionTypes::BushAnimation ? BushHideRoutine(this) : FadeHideRoutine(this));
}

// The routines run on the screen itself, so `self` is live whenever they resume.

Engine::Routine LoadingUI::FadeShowRoutine(Engine::Weak<LoadingUI> self) {
    while (self->hideRoutine.IsRunning()) co_await Engine::NextFrame();
    self->state = States::FadingIn;
    self->ShowFader(kTransparent);
    Engine::RoutineHandle covering = StartRoutine(self.Get(), FadeTo(self, kBlack));
    co_await covering;
    // Switched while the fader is fully black, so the panel does not pop into view.
    SetShown(self->loadingPanel, true);
    self->state = States::FadingOut;
    Engine::RoutineHandle uncovering = StartRoutine(self.Get(), FadeTo(self, kTransparent));
    co_await uncovering;
    // The picture is already clear here; the state stays FadingOut and the transparent image stays
    // active for this second.
    co_await Engine::WaitSeconds(1);
    self->state = States::Loading;
    self->HideFader();
    // Emptied by the routine itself, so a waiting hide or a new Show sees the show as over.
    self->showRoutine = {};
}

Engine::Routine LoadingUI::FadeHideRoutine(Engine::Weak<LoadingUI> self) {
    while (self->showRoutine.IsRunning()) co_await Engine::NextFrame();
    self->state = States::FadingIn;
    // The last show switched the image off, so it has to be activated again and start from clear.
    self->ShowFader(kTransparent);
    Engine::RoutineHandle covering = StartRoutine(self.Get(), FadeTo(self, kBlack));
    co_await covering;
    // Holds the black before the panel goes; the fade show has no such pause.
    co_await Engine::WaitSeconds(self->pauseTime);
    SetShown(self->loadingPanel, false);
    self->state = States::FadingOut;
    Engine::RoutineHandle uncovering = StartRoutine(self.Get(), FadeTo(self, kTransparent));
    co_await uncovering;
    co_await Engine::WaitSeconds(1);
    self->HideFader();
    self->hideRoutine = {};
    self->state = States::Off;
}

Engine::Routine LoadingUI::BushShowRoutine(Engine::Weak<LoadingUI> self) {
    while (self->hideRoutine.IsRunning()) co_await Engine::NextFrame();
    self->state = States::FadingIn;
    SetShown(self->bushObj, true);
    // Also the length of both halves below. An animation of 1.2 s gives 0.6, so with a pause of
    // 0.25 s the show takes about 0.6 + 0.25 + 0.6 + 2 = 3.45 s.
    const float halfTime = self->StartBushAnimation();
    co_await Engine::WaitSeconds(halfTime);
    // Freezes the skeleton with the bushes closed. The routine's waits do not depend on the
    // graphic's time scale, so the pause still runs out.
    self->SetBushTimeScale(0);
    co_await Engine::WaitSeconds(self->pauseTime);
    self->SetBushTimeScale(1);
    SetShown(self->loadingPanel, true);
    self->state = States::FadingOut;
    co_await Engine::WaitSeconds(halfTime);
    co_await Engine::WaitSeconds(2);
    self->state = States::Loading;
    SetShown(self->bushObj, false);
    self->showRoutine = {};
}

Engine::Routine LoadingUI::BushHideRoutine(Engine::Weak<LoadingUI> self) {
    while (self->showRoutine.IsRunning()) co_await Engine::NextFrame();
    self->state = States::FadingIn;
    SetShown(self->bushObj, true);
    const float halfTime = self->StartBushAnimation();
    co_await Engine::WaitSeconds(halfTime);
    // Here the panel changes before the pause, in the show after it; both times the bushes are
    // closed.
    SetShown(self->loadingPanel, false);
    self->SetBushTimeScale(0);
    co_await Engine::WaitSeconds(self->pauseTime);
    self->SetBushTimeScale(1);
    self->state = States::FadingOut;
    co_await Engine::WaitSeconds(halfTime);
    self->state = States::Off;
    SetShown(self->bushObj, false);
    self->hideRoutine = {};
}

Engine::Routine LoadingUI::FadeTo(Engine::Weak<LoadingUI> self, Engine::Color to) {
    Engine::Weak<Engine::Image> fader = self->fader;
    // Without an image the fade ends at once, and the calling routine still goes through its
    // states and pauses.
    if (!fader) co_return;
    Engine::Tween tween = Engine::Tween::Color(fader.Get(), to, self->fadeTime);
    // A tween killed from outside never brings the colour: the screen must not hang on it.
    auto arrived = Engine::WaitUntil(
        [fader, to, tween] { return !fader || !tween.IsActive() || Reached(fader->GetColor(), to); });
    co_await arrived;
    // Sets the exact colour, whether the tween came within the tolerance or was stopped halfway.
    if (fader) fader->SetColor(to);
}

void LoadingUI::ShowFader(Engine::Color color) {
    Engine::Image* image = fader.Get();
    if (!image) return;
    image->GetGameObject()->SetActive(true);
    image->SetColor(color);
}

void LoadingUI::HideFader() {
    if (Engine::Image* image = fader.Get()) image->GetGameObject()->SetActive(false);
}

float LoadingUI::StartBushAnimation() {
    Engine::SkeletonGraphic* graphic = skeletonGraphic.Get();
    if (!graphic) {
        Engine::Debug::LogWarning("[LoadingUI] no skeleton graphic for the bush transition; it has no half time");
        return 0;
    }
    if (!graphic->IsValid()) graphic->Initialize();
    // A transition cut off during its pause would have left the scale at 0.
    graphic->timeScale = 1;
    Engine::Skeleton* skeleton = graphic->GetSkeleton();
    if (!skeleton || skeleton->Data().Animations().empty()) {
        Engine::Debug::LogWarning(
            "[LoadingUI] the bush skeleton has no animations; the bush transition has no half time");
        return 0;
    }
    Engine::AnimationState* animation = graphic->GetAnimationState();
    // Played once, without looping. With no starting animation named nothing is started, yet the
    // half time below is still returned.
    if (animation && !graphic->startingAnimation.empty()) animation->SetAnimation(0, graphic->startingAnimation, false);
    return skeleton->Data().Animations().front().duration * 0.5f;
}

void LoadingUI::SetBushTimeScale(float scale) {
    if (Engine::SkeletonGraphic* graphic = skeletonGraphic.Get()) graphic->timeScale = scale;
}

void LoadingUI::SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* target = object.Get()) target->SetActive(shown);
}

} // namespace Veltra::Loading
