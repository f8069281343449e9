#pragma once

// The loading screen that covers every change of area.
//
//     LoadingUI::Instance()->Show(LoadingUI::TransitionTypes::BushAnimation);
//     ...                          // wait while CurrentState() is FadingIn: then the picture is covered
//     LoadingUI::Instance()->Hide(); // the hide uses the transition of the last Show
//
// A show goes Off -> FadingIn -> FadingOut -> Loading, a hide (from any state) FadingIn ->
// FadingOut -> Off; the screen is fully covered exactly when a routine leaves FadingIn. A show
// asked for while a hide plays waits for it to end, and the other way round. Every wait counts
// game time. With the default timings a fade show covers in 0.25 s, uncovers onto the loading
// panel in 0.25 s and reaches Loading 1 s later; a fade hide covers in 0.25 s, pauses 0.25 s,
// uncovers in 0.25 s and reaches Off 1 s later.

#include "core/patterns/singleton_resource.h"
#include "engine/async/routine.h"
#include "engine/math/color.h"

namespace Engine {
class Image;
class SkeletonGraphic;
class Transform;
} // namespace Engine

namespace Veltra::Loading {
class LoadingUI;
}

template <>
struct Veltra::Patterns::ResourcePathAttribute<Veltra::Loading::LoadingUI> {
    static constexpr const char* Path = "LoadingScreen";
};

namespace Veltra::Loading {

class LoadingUI : public Patterns::SingletonResource<LoadingUI> {
public:
    enum class TransitionTypes { Fade = 0, BushAnimation = 1 };
    // FadingIn is the cover closing over the screen, FadingOut the cover opening.
    enum class States { Off = 0, FadingOut = 1, FadingIn = 2, Loading = 3 };

    // Turns while the screen exists, at `_spinnerSpeed` degrees per second of Menu time.
    Engine::Weak<Engine::Transform> _loadingSpinner;
    float _spinnerSpeed = 360;
    // Shown behind the cover while loading.
    Engine::Weak<Engine::GameObject> loadingPanel;
    // Full-screen image whose colour the Fade transition tweens.
    Engine::Weak<Engine::Image> fader;
    float fadeTime = 0.25f;  // seconds
    float pauseTime = 0.25f; // seconds
    Engine::Weak<Engine::GameObject> bushObj;
    // Its starting animation is the bush transition; half the first animation of its data
    // closes the bushes, the other half opens them.
    Engine::Weak<Engine::SkeletonGraphic> skeletonGraphic;
    // Set whenever a language is applied.
    bool HasLanguage = false;

    States CurrentState() const { return state; }
    bool IsVisible() const { return state != States::Off; }
    void Show() { Show(TransitionTypes::Fade); }
    // While a show runs this only changes the transition the next hide uses.
    void Show(TransitionTypes transitionType);
    // Ignored while a hide runs. Hiding an Off screen plays the whole sequence once.
    void Hide();

protected:
    void OnUpdate() override;

private:
    static Engine::Routine FadeShowRoutine(Engine::Weak<LoadingUI> self);
    static Engine::Routine FadeHideRoutine(Engine::Weak<LoadingUI> self);
    static Engine::Routine BushShowRoutine(Engine::Weak<LoadingUI> self);
    static Engine::Routine BushHideRoutine(Engine::Weak<LoadingUI> self);
    static Engine::Routine FadeTo(Engine::Weak<LoadingUI> self, Engine::Color to);
    void ShowFader(Engine::Color color);
    void HideFader();
    // Starts the bush animation on track 0 and gives its half time; 0 without animations.
    float StartBushAnimation();
    void SetBushTimeScale(float scale);
    static void SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown);

    Engine::RoutineHandle showRoutine;
    Engine::RoutineHandle hideRoutine;
    TransitionTypes lastTransitionType = TransitionTypes::Fade;
    States state = States::Off;
};

} // namespace Veltra::Loading
