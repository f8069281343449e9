/*
 * Registers the template of the loading screen as a named resource and builds its object tree. The
 * skeleton data and the ring sprite are made once, at registration, and the builder captures weak
 * handles to them. The tree has three parts under one canvas: a panel with a meadow and a ring,
 * the hedges, and a plain fader. All three start inactive, and the LoadingUI on the root receives
 * references to them so that it can run the transition.
 */
#include "content/loading_screen.h"

#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/loading/loading_ui.h"

#include <cmath>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using Veltra::Loading::LoadingUI;

namespace {

// Over everything else the game draws.
constexpr int kLoadingScreenSortingOrder = 1000;

// Hedges that close over the whole screen; the first animation's length sets the transition's
// timing (half to close, half to open).
constexpr const char* kBushes = R"(skeleton bushes
bone root
slot back_left bone=root attachment=back_left
slot back_right bone=root attachment=back_right
slot front_left bone=root attachment=front_left
slot front_right bone=root attachment=front_right
slot middle bone=root attachment=middle
skin default
attachment back_left back_left width=9 height=11 x=-4.5 y=0.5 color=#2E7D32
attachment back_right back_right width=9 height=11 x=4.5 y=0.5 color=#2E7D32
attachment front_left front_left width=8 height=7 x=-5 y=-2 color=#43A047
attachment front_right front_right width=8 height=7 x=5 y=-2 color=#43A047
attachment middle middle width=6 height=9 y=-1 color=#388E3C
animation close_and_open duration=1.2
)";

// A white ring with one quarter left out, so that its turning shows.
Sprite* SpinnerRing() {
    // The ring's outer radius of 31.5 stays half a pixel inside the 64 pixel square, so its edge
    // is not cut off.
    constexpr int kSize = 64;
    constexpr float kOuter = 31.5f, kInner = 22.0f;
    // Starts as white with zero alpha, so the loop only has to raise the alpha, and blending at
    // the ring's edge brings in no dark colour.
    std::vector<Color32> pixels(kSize * kSize, Color32(255, 255, 255, 0));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measures from the pixel's centre to the middle of the texture: x = 0 gives -31.5 and
            // x = 63 gives 31.5, so the ring is symmetric and neither offset is ever exactly zero.
            const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
            const float distance = std::hypot(dx, dy);
            // At x = 60, y = 32 the offsets are 28.5 and 0.5, a distance of about 28.5, which lies
            // in the ring and turns opaque. One row lower in the array, at y = 31, dy is -0.5, so
            // the pixel falls in the omitted quarter and stays clear.
            if (distance <= kOuter && distance >= kInner && !(dx > 0 && dy < 0)) pixels[y * kSize + x].a = 255;
        }
    auto* texture = Assets::Create<Texture2D>("LoadingSpinnerRing", kSize, kSize);
    texture->SetPixels(std::move(pixels));
    return Sprite::Create(texture, {0, 0, kSize, kSize});
}

GameObject* Child(const char* name, GameObject& parent) { return GameObject::Create(name, parent.GetTransform()); }

// Covers the whole parent rectangle.
void Stretch(GameObject* object) {
    // With the anchors on the parent's corners and no extra size, the rectangle follows the parent
    // at any resolution.
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

Image* FullScreenImage(const char* name, GameObject& parent, Color color) {
    GameObject* object = Child(name, parent);
    Stretch(object);
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

// Adds the LoadingUI early but fills its fields last, when the objects they point to exist. The
// children are created in the order panel, hedges, fader, which is also their order as siblings.
void Build(GameObject& root, SkeletonDataAsset* bushData, Sprite* ring) {
    auto* canvas = root.AddComponent<Canvas>();
    canvas->SetSortingOrder(kLoadingScreenSortingOrder);
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    // Weighs width and height equally, so a screen of another shape than 1280 by 720 is not scaled
    // by one side alone.
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* screen = root.AddComponent<LoadingUI>();

    // An evening sky and a meadow behind a turning ring while the next area loads.
    Image* panel = FullScreenImage("LoadingPanel", root, Color(0.99f, 0.82f, 0.55f, 1));
    // A child of the panel, so it appears and disappears with it; the anchors give it the bottom
    // 30 percent.
    GameObject* meadow = Child("Meadow", *panel->GetGameObject());
    RectTransform* meadowRect = RectTransform::Ensure(meadow);
    meadowRect->SetAnchorMin({0, 0});
    meadowRect->SetAnchorMax({1, 0.3f});
    meadowRect->SetSizeDelta({0, 0});
    meadow->AddComponent<Image>()->SetColor(Color(0.3f, 0.62f, 0.22f, 1));
    GameObject* spinnerObject = Child("Spinner", *panel->GetGameObject());
    RectTransform* spinnerRect = RectTransform::Ensure(spinnerObject);
    // Equal minimum and maximum anchors make the size delta the real size, 96 by 96. At 15 percent
    // of the height the ring sits in the middle of the meadow, which ends at 30 percent.
    spinnerRect->SetAnchorMin({0.5f, 0.15f});
    spinnerRect->SetAnchorMax({0.5f, 0.15f});
    spinnerRect->SetSizeDelta({96, 96});
    auto* spinner = spinnerObject->AddComponent<Image>();
    spinner->SetSprite(ring);
    spinner->SetColor(Color(1, 0.97f, 0.85f, 1));
    panel->GetGameObject()->SetActive(false);

    GameObject* bushes = Child("Bushes", root);
    auto* bushGraphic = bushes->AddComponent<SkeletonGraphic>();
    bushGraphic->SetSkeletonDataAsset(bushData);
    // Has to match the animation's name in the skeleton text above.
    bushGraphic->startingAnimation = "close_and_open";
    bushes->SetActive(false);

    Image* fader = FullScreenImage("Fader", root, Color(0, 0, 0, 0));
    // Inactive as well as fully transparent, so it covers nothing until it is both activated and
    // given some alpha.
    fader->GetGameObject()->SetActive(false);

    screen->_loadingSpinner = spinnerObject->GetTransform();
    screen->loadingPanel = panel->GetGameObject();
    screen->fader = fader;
    screen->bushObj = bushes;
    screen->skeletonGraphic = bushGraphic;
}

} // namespace

void RegisterLoadingScreen() {
    auto* bushData = Assets::Create<SkeletonDataAsset>("LoadingBushes");
    bushData->SetText(kBushes);
    // The template's builder can run long after this function returns, so it captures handles
    // rather than locals. They are weak and do not own the assets, which were created through
    // Assets.
    Weak<SkeletonDataAsset> bushes = bushData;
    Weak<Sprite> ring = SpinnerRing();
    Resources::Register("LoadingScreen", ObjectTemplate::Create("LoadingScreen", [bushes, ring](GameObject& root) {
                            Build(root, bushes.Get(), ring.Get());
                        }));
}

} // namespace Farmyard::Content
