/*
 * Builds in code the object trees of three popup games and of a toy box on the farm, and connects
 * their components. Each popup is a template whose builder makes the parts and hands them to the
 * component that runs the game. MiniGamePopupTemplates makes the templates and returns a function
 * that gives them to the popup service; the HUD's buttons ask for them by type. The toy box has no
 * popup: its kinds are registered under ids, box and toys are placed in the play area, and a HUD
 * button switches its state machine.
 */
#include "content/minigames.h"

#include "content/actor_building.h"
#include "content/ui_building.h"

#include "actors/draggable_2d_object.h"
#include "actors/states/actor_state.h"
#include "actors/states/actor_state_machine.h"
#include "actors/static_2d_object.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "actors/actor_template.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "minigames/dishes/dirt_spot.h"
#include "minigames/dishes/dirty_dish.h"
#include "minigames/dishes/dishes_mini_game.h"
#include "minigames/dishes/dishes_popup_ui.h"
#include "minigames/drawing/drawing_buttons.h"
#include "minigames/drawing/drawing_mini_game.h"
#include "minigames/drawing/drawing_popup_ui.h"
#include "minigames/drawing/ui_line_renderer.h"
#include "minigames/fishing/fishing_mini_game.h"
#include "minigames/fishing/fishing_motions.h"
#include "minigames/fishing/fishing_popup_ui.h"
#include "minigames/fishing/fishing_stages.h"
#include "minigames/toybox/toy_box_mini_game.h"
#include "ui/popups/actor_click_blocker.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/show_popup.h"

#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;
using Veltra::UI::PopupTemplateUI;

namespace {

const Color kButton(0.85f, 0.9f, 0.6f, 1);

// A rectangle of `size` centred at `position` from its parent's centre.
RectTransform* Centred(GameObject* object, Vector2 size, Vector2 position) {
    RectTransform* rect = RectTransform::Ensure(object);
    // With both anchors at one point the size delta is the whole size, so a parent of another size
    // moves this rectangle but does not stretch it.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A plain coloured rectangle without a sprite. It lets presses through unless `takesPresses`, so
// that decoration laid over a button or a game area does not catch what is meant for the thing
// beneath.
Image* Picture(const char* name, Transform* parent, Vector2 size, Vector2 position, Color color, bool takesPresses = false) {
    GameObject* object = GameObject::Create(name, parent);
    Centred(object, size, position);
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(takesPresses);
    return image;
}

// The popup on `root`: a dimmed backdrop that takes every press (no actor behind is picked
// up), a large panel and a close button at its corner; the root stays inactive until shown.
template <typename P> P* GameFrame(GameObject& root, GameObject*& panel) {
    // The panel goes back through `panel`, since the builders hang most of their parts on it. The
    // root is still active on return: each builder deactivates it as its own last step, when the
    // tree is complete.
    auto* popup = ModalLayer<P>(root, Color(0, 0, 0, 0.35f));
    panel = GameObject::Create("Panel", root.GetTransform());
    Centred(panel, {1040, 620}, {0, 0});
    panel->AddComponent<Image>()->SetColor(kPaper);
    // 520 and 310 are half the panel's width and height. Going 40 inwards puts the centre at (480,
    // 270), so the 64-wide button ends at 512, 8 short of the panel's right edge, and likewise 8
    // short of its top.
    popup->_closeButton = UIButton("Close", panel->GetTransform(), "X", {64, 64}, {520 - 40, 310 - 40}, kClose);
    return popup;
}

// The drawing: a white area on the left, colours and brush sizes on the right, undo and clear
// below them. Strokes are made in the area's own space, so the brush counts its points from
// the area's centre.
ObjectTemplate* DrawingPopup() {
    ObjectTemplate* stroke = ObjectTemplate::Create("Stroke", [](GameObject& root) {
        // Anchors at opposite corners with a zero size delta make a stroke exactly as large as the
        // area it is put in.
        RectTransform* rect = RectTransform::Ensure(&root);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* line = root.AddComponent<UILineRenderer>();
        line->center = false;
        // A stroke lies over the drawing area; as a raycast target it could catch the press that
        // should begin the next stroke.
        line->SetRaycastTarget(false);
    });
    return ObjectTemplate::Create("DrawingPopup", [stroke = Weak<ObjectTemplate>(stroke)](GameObject& root) {
        GameObject* panel = nullptr;
        GameFrame<::UI::Popups::DrawingPopupUI>(root, panel);
        Image* area = Picture("DrawingArea", panel->GetTransform(), {760, 520}, {-120, -10}, Color::White(), true);
        // The game sits on the object that takes the presses, and that object is also the parent
        // it is given for strokes.
        auto* game = area->GetGameObject()->AddComponent<DrawingMiniGame>();
        game->parent = area->GetTransform();
        game->brush = stroke;

        // `size` is what the brush is set to and `icon` only the side of the square on the button:
        // 6 is shown by a square of 12, 14 by 24 and 28 by 40.
        struct Size {
            float size;
            float icon;
        };
        // Filled before the colour buttons are made, because each of those is given this list; an
        // icon added afterwards would not be in it.
        std::vector<Weak<Image>> sizeIcons;
        std::vector<DrawingBrushSizeButton*> sizeButtons;
        const Size sizes[] = {{6, 12}, {14, 24}, {28, 40}};
        for (int i = 0; i < 3; ++i) {
            Button* button = UIButton("Size", panel->GetTransform(), "", {80, 80}, {330 + 90.0f * static_cast<float>(i) - 90, -60}, kButton);
            sizeIcons.emplace_back(Picture("Icon", button->GetTransform(), {sizes[i].icon, sizes[i].icon}, {0, 0}, Color::White()));
            GameObject* mark = Picture("Highlight", button->GetTransform(), {70, 8}, {0, -34}, kInk)->GetGameObject();
            auto* sizeButton = button->GetGameObject()->AddComponent<DrawingBrushSizeButton>();
            sizeButton->highlight = mark;
            // Taken out as a value for the handler to keep: `sizes` is a local array and is gone
            // by the time the button is pressed.
            const float brushSize = sizes[i].size;
            button->onClick.Add([game = Weak<DrawingMiniGame>(game), brushSize] {
                if (game) game->SetBrushSize(brushSize);
            });
            sizeButtons.push_back(sizeButton);
        }
        const Color colours[] = {Color(0.9f, 0.15f, 0.15f, 1), Color(0.15f, 0.35f, 0.9f, 1), Color(0.2f, 0.7f, 0.25f, 1),
                                 Color(0.95f, 0.8f, 0.1f, 1)};
        std::vector<DrawingColorButton*> colourButtons;
        for (int i = 0; i < 4; ++i) {
            // Two columns, filled row by row: i % 2 picks the column and i / 2 the row. For i = 0
            // to 3 the centres are (285, 200), (375, 200), (285, 110) and (375, 110).
            const float x = 330 + 90.0f * static_cast<float>(i % 2) - 45, y = 200 - 90.0f * static_cast<float>(i / 2);
            Button* button = UIButton("Colour", panel->GetTransform(), "", {80, 80}, {x, y}, colours[i]);
            GameObject* mark = Picture("Highlight", button->GetTransform(), {70, 8}, {0, -34}, kInk)->GetGameObject();
            auto* colourButton = button->GetGameObject()->AddComponent<DrawingColorButton>();
            // The button's own image serves as the icon: UIButton was given the colour for it, so
            // there is no separate swatch.
            colourButton->iconImage = button->GetComponent<Image>();
            colourButton->highlight = mark;
            colourButton->drawingMiniGame = game;
            colourButton->BrushSizeIcons = sizeIcons;
            colourButtons.push_back(colourButton);
        }
        game->initialColorButton = colourButtons[0];
        // Index 1 is the middle size, 14, and the call below gives the brush the same number.
        // Change the two together, or the starting button and the brush disagree.
        game->initialSizeButton = sizeButtons[1];
        game->SetBrushSize(14);
        Button* undo = UIButton("Undo", panel->GetTransform(), "Undo", {170, 80}, {330, -170}, kButton);
        undo->onClick.Add([game = Weak<DrawingMiniGame>(game)] {
            if (game) game->Undo();
        });
        Button* clear = UIButton("Clear", panel->GetTransform(), "Clear", {170, 80}, {330, -260}, kButton);
        clear->onClick.Add([game = Weak<DrawingMiniGame>(game)] {
            if (game) game->ClearAll();
        });
        root.SetActive(false);
    });
}

// A slider that shows a value and is not dragged: it has no handle and is not interactable, so its
// value has to come from other components. The fill is stretched over the back, and the slider is
// given its rectangle to size it by the value, growing in `direction`.
Slider* Bar(const char* name, Transform* parent, Vector2 size, Vector2 position, Slider::Direction direction, Color fill) {
    Image* back = Picture(name, parent, size, position, Color(0.3f, 0.3f, 0.35f, 1));
    auto* slider = back->GetGameObject()->AddComponent<Slider>();
    slider->SetInteractable(false);
    slider->SetDirection(direction);
    GameObject* fillArea = UIRect("Fill", back->GetTransform(), {0, 0}, {1, 1});
    auto* fillImage = fillArea->AddComponent<Image>();
    fillImage->SetColor(fill);
    fillImage->SetRaycastTarget(false);
    slider->SetFillRect(RectTransform::Ensure(fillArea));
    return slider;
}

// The fishing pond: sky and water, a rod on the left whose line runs to the lure, the hook
// slider on the right, the reel's progress and timer at the top, a bonus button and the fish.
ObjectTemplate* FishingPopup() {
    // Parts are made roughly from back to front, as later siblings are drawn over earlier ones.
    // The game component comes near the end because it is handed the lure, the hook slider, the
    // reel and the rest, which must exist by then.
    return ObjectTemplate::Create("FishingPopup", [](GameObject& root) {
        using namespace FishingMinigame;
        GameObject* panel = nullptr;
        GameFrame<::UI::Popups::FishingMinigamePopupUI>(root, panel);
        Transform* at = panel->GetTransform();
        // Sky and water behind everything, the close button over them.
        Picture("Sky", at, {1000, 200}, {0, 190}, Color(0.7f, 0.88f, 1, 1))->GetTransform()->SetAsFirstSibling();
        // The close button was the panel's first child. The sky has moved to index 0, and index 1
        // puts the water between the two: sky, water, close button.
        Picture("Water", at, {1000, 360}, {0, -100}, Color(0.2f, 0.45f, 0.8f, 1))->GetTransform()->SetSiblingIndex(1);
        // The zone that takes the cast hides once the lure is out; the water stays.
        Image* water = Picture("CastZone", at, {1000, 360}, {0, -100}, Color(1, 1, 1, 0.01f), true);
        auto* cast = water->GetGameObject()->AddComponent<CastZone>();
        // `water` is the cast zone here, not the water picture. The hint is its child, so hiding
        // the zone's object hides the hint too.
        GameObject* castHint = UIRect("CastHint", water->GetTransform(), {0, 0}, {1, 1});
        UILabel(castHint, "Tap the water", 44, Color::White());
        cast->tapIndicator = castHint;
        Picture("Rod", at, {14, 220}, {-440, 120}, Color(0.45f, 0.28f, 0.15f, 1));
        // The tip marks the rod's upper end: the centre at 120 plus half of the height of 220
        // gives 230. The fishing line starts from it.
        GameObject* rodTip = Picture("RodTip", at, {10, 10}, {-440, 230}, kInk)->GetGameObject();

        // The line and the lure sit on the popup's root: its space is the canvas's.
        GameObject* lineObject = UIRect("Line", root.GetTransform(), {0, 0}, {1, 1});
        // The qualifier keeps this class apart from the UILineRenderer that DrawingPopup uses
        // without one.
        auto* line = lineObject->AddComponent<FishingMinigame::UILineRenderer>();
        line->center = false;
        line->thickness = 3;
        line->SetColor(kInk);
        // The line's rectangle is stretched over the whole root and lies above the panel, so as a
        // raycast target it could catch presses meant for the cast zone and the buttons.
        line->SetRaycastTarget(false);
        Image* lureImage = Picture("Lure", root.GetTransform(), {28, 28}, {0, 0}, Color(0.9f, 0.15f, 0.15f, 1));
        // One lure is shared by all its users: the cast zone, the far end of the line, the two
        // motions on its own object, and the game. Replacing it means changing each of them.
        RectTransform* lure = RectTransform::Ensure(lureImage->GetGameObject());
        cast->lure = lure;
        auto* fishingLine = lineObject->AddComponent<FishingLine>();
        fishingLine->start = RectTransform::Ensure(rodTip);
        fishingLine->end = lure;
        auto* bobbing = lureImage->GetGameObject()->AddComponent<BobbingMotion>();
        bobbing->bobbingHeight = 8;
        bobbing->bobbingSpeed = 4;
        auto* shaking = lureImage->GetGameObject()->AddComponent<ShakeMotion>();
        shaking->shakeDistance = 6;
        shaking->shakeSpeed = 30;

        Slider* hookBar = Bar("HookSlider", at, {50, 400}, {440, -60}, Slider::Direction::TopToBottom, Color(0.9f, 0.9f, 0.9f, 1));
        // The zone has no size yet. Its rectangle goes to the bouncing slider, together with the
        // limits for the zone's height.
        Image* zone = Picture("Zone", hookBar->GetTransform(), {0, 0}, {0, 0}, Color(0.3f, 0.85f, 0.3f, 0.8f));
        auto* hook = hookBar->GetGameObject()->AddComponent<BouncingSlider>();
        hook->slider = hookBar;
        hook->successZone = RectTransform::Ensure(zone->GetGameObject());
        // Bar sets no range, so this slider gets its upper end here; the reel's slider keeps the
        // range it was made with.
        hookBar->SetMaxValue(100);
        hook->minBounceSpeed = 40;
        hook->maxBounceSpeed = 70;
        hook->minZoneHeight = 18;
        hook->maxZoneHeight = 30;
        GameObject* hookHint = UIRect("HookHint", at, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 80}, {0, 200});
        UILabel(hookHint, "Tap when it is green", 40, kInk);

        Slider* progress = Bar("Reel", at, {600, 36}, {0, 260}, Slider::Direction::LeftToRight, Color(0.3f, 0.85f, 0.3f, 1));
        auto* reel = progress->GetGameObject()->AddComponent<ReelInFish>();
        reel->progressSlider = progress;
        // Limits and not fixed values, like the hook's speeds and zone heights above: the time
        // lies between 6 and 8, the taps between 12 and 18.
        reel->minReelTime = 6;
        reel->maxReelTime = 8;
        reel->minTaps = 12;
        reel->maxTaps = 18;
        // The timer and the tap hint are children of the progress bar and vanish with it when its
        // object is hidden. The bonus button and its spots hang on the panel, so they do not.
        Image* timer = Picture("Timer", progress->GetTransform(), {600, 10}, {0, -30}, Color(0.95f, 0.5f, 0.2f, 1));
        // A filled image is cut off by its fill amount, so the strip can run down without its
        // rectangle being moved or resized.
        timer->SetType(Image::Type::Filled);
        timer->SetFillMethod(Image::FillMethod::Horizontal);
        reel->timerImage = timer;
        GameObject* reelHint = UIRect("ReelHint", progress->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60}, {0, -80});
        UILabel(reelHint, "Tap tap tap!", 40, kInk);
        reel->tapIndicator = reelHint;
        Button* bonus = UIButton("Bonus", at, "+5", {90, 90}, {0, 0}, Color(1, 0.85f, 0.2f, 1));
        reel->bonusButton = bonus;
        // The spots are empty rectangles that serve only as positions. They share the panel as
        // parent with the bonus button, so both are measured from the same centre.
        for (Vector2 spot : {Vector2(-250, -40), Vector2(200, -160), Vector2(-60, -220), Vector2(260, 40)})
            reel->bonusLocations.emplace_back(UIRect("BonusSpot", at, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, spot)->GetTransform());

        // The fish flies across the screen from the lower left to the upper right.
        Image* fish = Picture("Fish", root.GetTransform(), {120, 60}, {0, 0}, Color(1, 0.55f, 0.2f, 1));
        auto* celebration = root.AddComponent<FishCelebration>();
        celebration->uiElement = RectTransform::Ensure(fish->GetGameObject());
        celebration->startTransform = UIRect("FishStart", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-400, -200})->GetTransform();
        // The flight ends at the end marker's world position taken as the fish's anchored one:
        // on the 1280 x 720 screen, (400, 200) from the centre.
        GameObject* fishEnd = GameObject::Create("FishEnd", root.GetTransform());
        // The root's origin is the screen's centre, (640, 360) in world units. The local position
        // works out as (-240, -160), which gives the world position (400, 200). Both halves belong
        // to the 1280 x 720 screen and have to follow if that changes.
        fishEnd->GetTransform()->SetLocalPosition({400 - 640, 200 - 360, 0});
        celebration->endTransform = fishEnd->GetTransform();
        celebration->duration = 1.5f;

        Button* restart = UIButton("Restart", at, "Again!", {220, 90}, {0, -40}, kButton);
        auto* game = root.AddComponent<FishingMiniGame>();
        game->lure = lure;
        game->bobbingMotion = bobbing;
        game->landHookSlider = hook;
        game->landHooktapIndicator = hookHint;
        game->fishingLine = line;
        game->reelInFish = reel;
        game->shakingMotion = shaking;
        game->castZone = cast;
        game->restartButton = restart->GetGameObject();
        game->fishCelebration = celebration;
        // Playing again reuses the popup: Initialize is called on the same game and no part is
        // built anew.
        restart->onClick.Add([game = Weak<FishingMiniGame>(game)] {
            if (game) game->Initialize();
        });
        root.SetActive(false);
    });
}


// A trigger body of `size` on a UI object: tools and spots meet through these.
void Trigger(GameObject* object, Vector2 size) {
    // A kinematic body is not moved by gravity or pushes, and a trigger reports overlaps without
    // holding things apart, so a tool can pass over a dish and still meet the dirt on it.
    object->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = object->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
}

// The sink: a plate and a bowl with dirt of two kinds, a sponge and a steel-wool pad to drag
// over it, the counter and the restart button. Dishes come up from below and leave upwards.
ObjectTemplate* DishesPopup() {
    return ObjectTemplate::Create("DishesPopup", [](GameObject& root) {
        using namespace DishesMinigame;
        GameObject* panel = nullptr;
        GameFrame<::UI::Popups::DishesPopupUI>(root, panel);
        Transform* at = panel->GetTransform();
        Image* sink = Picture("Sink", at, {640, 560}, {60, -10}, Color(0.75f, 0.85f, 0.9f, 1));
        // The mask clips the sink's children. The dishes are such children, so they come into view
        // at its lower edge and go out at its upper one. The tools hang on the panel and can be
        // dragged anywhere unclipped.
        sink->GetGameObject()->AddComponent<RectMask2D>();
        // Markers: their world positions are where the dishes start and, as anchored heights,
        // where they leave to; both lie out of view.
        GameObject* below = UIRect("BelowScreen", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, -700});
        // Out of view means clear of the dish's own size too: with its centre at -700, the
        // 340-high plate reaches up to -530, still under the screen's lower edge at -360. The
        // upper marker's height is 1500 - 360 = 1140.
        GameObject* above = GameObject::Create("AboveScreen", root.GetTransform());
        RectTransform::Ensure(above)->SetAnchoredPosition({60, 1500 - 360});

        std::vector<Weak<Cleaner>> tools;
        // Makes a tool and appends it to `tools`. This helper and `dish` below capture the locals
        // by reference, which holds because both are called only inside this builder; do not store
        // them in a handler.
        const auto tool = [&](const char* name, CleanerTypes type, Vector2 size, Vector2 position, Color color) {
            Image* image = Picture(name, at, size, position, color, true);
            image->GetGameObject()->AddComponent<FollowCursor>();
            // The trigger is as large as the picture, so what looks like touching dirt is touching
            // it.
            Trigger(image->GetGameObject(), size);
            auto* cleaner = image->GetGameObject()->AddComponent<Cleaner>();
            cleaner->cleanerType = type;
            tools.emplace_back(cleaner);
        };

        std::vector<Weak<DirtyDish>> dishes;
        // `position` counts from the dish's centre, and `kind` is the tool that the spot requires.
        struct Dirt {
            Vector2 position;
            CleanerTypes kind;
        };
        // Makes a dish in the sink, with its dirt and stars as children so that they travel with
        // it, and appends it to `dishes`.
        const auto dish = [&](const char* name, Vector2 size, Color color, std::vector<Dirt> dirt) {
            Image* face = Picture(name, sink->GetTransform(), size, {0, 0}, color);
            auto* made = face->GetGameObject()->AddComponent<DirtyDish>();
            for (const Dirt& d : dirt) {
                // The colour tells the player which tool to take: brown dirt needs the sponge,
                // nearly black dirt the steel wool.
                const bool sponge = d.kind == CleanerTypes::Sponge;
                Image* mark = Picture("Dirt", face->GetTransform(), {70, 60}, d.position,
                                      sponge ? Color(0.55f, 0.4f, 0.2f, 1) : Color(0.2f, 0.2f, 0.2f, 1));
                Trigger(mark->GetGameObject(), {70, 60});
                auto* spot = mark->GetGameObject()->AddComponent<DirtSpot>();
                spot->requiredCleanerType = d.kind;
                spot->image = mark;
                spot->minTransparency = 0.2f;
                // The dish knows its dirt through this list alone as far as this builder goes:
                // three spots for the plate and two for the bowl.
                made->dirtSpots.emplace_back(spot);
            }
            // Made after the dirt, so the stars are drawn over it.
            GameObject* stars = UIRect("Sparkle", face->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
            for (Vector2 star : {Vector2(-80, 60), Vector2(70, 80), Vector2(0, -70), Vector2(-60, -40), Vector2(90, -20)}) {
                Image* shine = Picture("Star", stars->GetTransform(), {40, 40}, star, Color(1, 1, 0.6f, 1));
                // At scale zero a star is there but cannot be seen until something enlarges it.
                shine->GetTransform()->SetLocalScale(Vector3(0, 0, 0));
            }
            made->dishSparkle = stars->AddComponent<DirtSparkle>();
            made->rectTrans = RectTransform::Ensure(face->GetGameObject());
            dishes.emplace_back(made);
        };
        dish("Plate", {340, 340}, Color::White(),
             {{{-80, 60}, CleanerTypes::Sponge}, {{70, -50}, CleanerTypes::SteelWool}, {{40, 90}, CleanerTypes::Sponge}});
        dish("Bowl", {300, 240}, Color(0.95f, 0.85f, 0.8f, 1),
             {{{-60, 0}, CleanerTypes::SteelWool}, {{70, 30}, CleanerTypes::Sponge}});
        // The tools are made after the sink and are therefore drawn over it and the dishes in it.
        tool("Sponge", CleanerTypes::Sponge, {120, 80}, {-400, 100}, Color(1, 0.85f, 0.25f, 1));
        tool("SteelWool", CleanerTypes::SteelWool, {110, 80}, {-400, -100}, Color(0.6f, 0.62f, 0.66f, 1));

        GameObject* count = UIRect("Counter", at, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80}, {-400, 240});
        Button* restart = UIButton("Restart", at, "Again!", {220, 90}, {60, -10}, kButton);
        auto* game = root.AddComponent<DishesMiniGame>();
        game->aboveScreen = RectTransform::Ensure(above);
        game->belowScreen = RectTransform::Ensure(below);
        // Both lists are handed over after the last call of the helpers; a dish or tool made below
        // this point would be missing from the game.
        game->dirtyDishes = dishes;
        game->cleaners = tools;
        game->dishesToCleanText = UILabel(count, "0/0", 48, kInk);
        game->restartButton = restart;
        restart->onClick.Add([game = Weak<DishesMiniGame>(game)] {
            if (game) game->Initialize();
        });
        root.SetActive(false);
    });
}


// The same ids serve at both ends: ToyBoxMachine gives them to the states, and the HUD's box
// button passes them to ChangeState.
const char* const kToyBoxOpen = "toybox.open";
const char* const kToyBoxClosed = "toybox.closed";

// A coloured rectangle standing on its object's origin, drawn among the farm's things.
SpriteRenderer* Block(GameObject* object, Vector2 size, Color color, int order) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    // The rectangle is in pixels, a hundred to the unit, so the box of 1.0 by 0.6 becomes 100 by
    // 60. The pivot in the middle of the bottom edge is what makes the shape stand on the origin.
    renderer->SetSprite(Sprite::Create(nullptr, Rect(0, 0, size.x * 100, size.y * 100), {0.5f, 0}));
    renderer->SetColor(color);
    // The orders used below are 3 for the box, 6 for the toys, 7 for the bubble's frame and 8 for
    // the picture in it, so a toy is drawn in front of the box and the bubble in front of both.
    renderer->SetSortingOrder(order);
    return renderer;
}

// A row describes a toy completely: `name` also ends its tag, `id` is its key in the catalogue,
// and `size` is in world units.
struct ToyKind {
    const char* name;
    const char* id;
    Vector2 size;
    Color color;
};

// A row added here is registered by the loop in RegisterToyBoxAssets, but BuildToyBox places three
// toys with an x written out for each, so it must be extended as well.
const ToyKind kToys[] = {
    {"Ball", "minigames.Ball", {0.45f, 0.45f}, Color(0.9f, 0.2f, 0.3f, 1)},
    {"Duck", "minigames.Duck", {0.55f, 0.4f}, Color(1.0f, 0.9f, 0.15f, 1)},
    {"Block", "minigames.Block", {0.35f, 0.55f}, Color(0.2f, 0.45f, 0.95f, 1)},
};

// A toy: carried like any thing, its kind's preview the shape it is drawn with.
void Toy(GameObject& object, const ToyKind& kind) {
    // The tag lies under "Thing.Toy", for example "Thing.Toy.Ball". The box's holding edge and the
    // game's query are both built from that parent tag.
    auto* toy = Dress2D<Draggable2DObject>(&object, kind.name, kind.id, kind.size, std::string("Thing.Toy.") + kind.name);
    Block(&object, kind.size, kind.color, 6);
    // The preview belongs to the template and not to this object, so one that is already there is
    // kept. Its pivot is the centre, unlike Block's, because the bubble shows it around the middle
    // of its frame.
    if (ActorTemplate* of = toy->Template(); of && !of->previewSprite)
        of->previewSprite = Sprite::Create(nullptr, Rect(0, 0, kind.size.x * 100, kind.size.y * 100), {0.5f, 0.5f});
}

// The bubble takes the colour of the toy it asks for, as its picture is only the toy's shape.
class ToyBubbleTint : public Component {
public:
    Weak<Abilities::ToyBoxMiniGame> game;
    Weak<SpriteRenderer> bubble, frame;

protected:
    // Runs after the ordinary updates, so a request or a hidden picture from this frame is
    // followed in the same frame. The frame is handled before the early return, so that it can
    // also disappear when no toy is requested.
    void OnLateUpdate() override {
        // The bubble's frame goes and comes with its picture.
        if (frame && bubble) frame->SetEnabled(bubble->IsEnabled());
        // Without a requested toy the last colour simply stays.
        if (!game || !bubble || !game->requestedToy) return;
        if (const auto* drawn = game->requestedToy->GetComponent<SpriteRenderer>()) bubble->SetColor(drawn->GetColor());
    }
};

// The toy box's machine: open and closed, nothing between.
ActorStateMachine* ToyBoxMachine() {
    // Made on the first call and found by name afterwards. The two states are made along with the
    // machine, so whoever has called this can look them up by name as well.
    if (auto* made = Assets::Find<ActorStateMachine>("ToyBoxMachine")) return made;
    auto* open = Assets::Create<ActorState>("ToyBoxOpen");
    open->SetID(kToyBoxOpen);
    auto* closed = Assets::Create<ActorState>("ToyBoxClosed");
    closed->SetID(kToyBoxClosed);
    auto* machine = Assets::Create<ActorStateMachine>("ToyBoxMachine");
    machine->SetDefaultStates({open, closed});
    return machine;
}

// The box never moves; what is put on it lies inside. It starts open.
Static2DObject* ToyBox(GameObject& object) {
    // The first box makes the template; later boxes find it and skip this block.
    if (!Assets::Find<ActorTemplate>("ToyBoxTemplate")) {
        auto* kind = Assets::Create<ActorTemplate>("ToyBoxTemplate");
        kind->displayName = "ToyBox";
        kind->tags = TagsOf("ToyBoxTags", {"Thing.Furniture.ToyBox"});
        kind->addressableLocation = FactoryKey("minigames.ToyBox");
        // This has to come before the default state is looked up, because the call is what creates
        // "ToyBoxOpen".
        ActorStateMachine* machine = ToyBoxMachine();
        kind->stateMachine = machine;
        kind->defaultState = Assets::Find<ActorState>("ToyBoxOpen");
    }
    const Vector2 size{1.0f, 0.6f};
    auto* box = Dress2D<Static2DObject>(&object, "ToyBox", "minigames.ToyBox", size, "Thing.Furniture.ToyBox");
    Block(&object, size, Color(0.75f, 0.3f, 0.55f, 1), 3);
    box->Draggable()->isDropOnly = true;
    // The holding edge is the box's top, measured from the middle of its bottom: with a size of
    // 1.0 by 0.6 it runs from (-0.5, 0.6) to (0.5, 0.6).
    HoldOnEdge(box, {-size.x / 2, size.y}, {size.x / 2, size.y}, Accepting("Toys", {"Thing.Toy"}), 0, "Inside");
    return box;
}

} // namespace

// The templates are made during this call, not when the returned function runs. That function only
// copies references, so it can be applied to more than one service. The references are weak and do
// not keep the templates alive.
std::function<void(PopupTemplateUI&)> MiniGamePopupTemplates() {
    Weak<ObjectTemplate> drawing = DrawingPopup();
    Weak<ObjectTemplate> fishing = FishingPopup();
    Weak<ObjectTemplate> dishes = DishesPopup();
    return [=](PopupTemplateUI& popups) {
        popups._dishesMinigamePopup = dishes;
        popups._drawingMinigamePopup = drawing;
        popups._fishingMinigamePopup = fishing;
    };
}

void BuildMiniGameControls(Transform* hud) {
    struct Control {
        const char* name;
        const char* label;
        PopupTemplateUI::TemplateType type;
    };
    const Control controls[] = {{"DrawingControl", "Draw", PopupTemplateUI::TemplateType::DrawingMinigame},
                                {"FishingControl", "Fish", PopupTemplateUI::TemplateType::FishingMinigame},
                                {"DishesControl", "Dishes", PopupTemplateUI::TemplateType::DishesMinigame}};
    // Along the top beside the home button; the right edge holds the record control and its panel.
    float x = 260;
    for (const Control& control : controls) {
        Button* button = UIButton(control.name, hud, control.label, {150, 80}, {0, 0}, kButton);
        RectTransform* rect = RectTransform::Ensure(button->GetGameObject());
        // Replaces the centred placing that UIButton gave: x now counts from the HUD's left edge
        // and -60 goes down from its top.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetAnchoredPosition({x, -60});
        // 150 of width and a gap of 15: the popup buttons stand at 260, 425 and 590, which leaves
        // x at 755 for the toy box's button.
        x += 165;
        auto* show = button->GetGameObject()->AddComponent<Veltra::UI::ShowPopup>();
        // The type decides which of the service's templates is shown, so this button needs no
        // reference to the popup itself.
        show->popupType = control.type;
        button->onClick.Add([show = Weak<Veltra::UI::ShowPopup>(show)] {
            if (show) show->Show();
        });
    }
    // Until taps on the box open and close it, this control does.
    Button* box = UIButton("ToyBoxControl", hud, "Box", {150, 80}, {0, 0}, kButton);
    RectTransform* rect = RectTransform::Ensure(box->GetGameObject());
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetAnchoredPosition({x, -60});
    // The games are searched for at each press, so the HUD can be built before or without a toy
    // box; with none, a press does nothing. With several, each box is switched by its own state.
    box->onClick.Add([] {
        for (auto* game : FindObjectsOfType<Abilities::ToyBoxMiniGame>()) {
            ActorStateMachine* machine = game->toyBoxActor ? game->toyBoxActor->StateMachine() : nullptr;
            // `isOpen` is only read here: the handler asks the machine for the opposite state and
            // leaves the flag to the game.
            if (machine) machine->ChangeState(game->isOpen ? kToyBoxClosed : kToyBoxOpen);
        }
    });
}

void RegisterToyBoxAssets() {
    RegisterKind("ToyBox", "minigames.ToyBox", [](GameObject& object) { ToyBox(object); });
    // Capturing by reference is sound because `kind` refers to an element of kToys, which lives as
    // long as the program, and not to a copy in the loop.
    for (const ToyKind& kind : kToys) RegisterKind(kind.name, kind.id, [&kind](GameObject& object) { Toy(object, kind); });
}

void BuildToyBox(PlayArea* area) {
    // At the farm's left end, beside the table; the toys lie on the ground under its top.
    Static2DObject* box = ToyBox(*Spot(area, "ToyBox", {-8.3f, -3, 0}));
    // The steps of 0.6 are wider than the widest toy, the duck at 0.55, so the toys do not
    // overlap: the ball ends at -6.875 and the duck begins at -6.775.
    const float xs[] = {-7.1f, -6.5f, -5.9f};
    for (int i = 0; i < 3; ++i) Toy(*Spot(area, kToys[i].name, {xs[i], -3, 0}), kToys[i]);
    GameObject* bubbleObject = GameObject::Create("Request bubble", box->GetTransform());
    // The bubble is the box's child and moves with it. It starts 1.0 up, 0.4 above the box's top
    // at 0.6.
    bubbleObject->GetTransform()->SetLocalPosition({0, 1.0f, 0});
    SpriteRenderer* frame = Block(bubbleObject, {0.8f, 0.8f}, Color::White(), 7);
    GameObject* picture = GameObject::Create("Requested toy", bubbleObject->GetTransform());
    // Half of the frame's height of 0.8: the frame stands on its origin while the toy's preview is
    // centred on its own, so this brings the two middles together.
    picture->GetTransform()->SetLocalPosition({0, 0.4f, 0});
    auto* shown = picture->AddComponent<SpriteRenderer>();
    shown->SetSortingOrder(8);

    GameObject* holder = GameObject::Create("ToyBoxMiniGame", area->GetTransform());
    auto* game = holder->AddComponent<Abilities::ToyBoxMiniGame>();
    game->toyBoxActor = box;
    // The box is both the actor whose state counts and the holder that toys are put into.
    game->toyboxHolders.emplace_back(box);
    // Both states are found by name, which relies on the ToyBox call above having made them.
    game->openState = Assets::Find<ActorState>("ToyBoxOpen");
    game->closeState = Assets::Find<ActorState>("ToyBoxClosed");
    game->spriteRenderer = shown;
    game->objectTag = Accepting("ToyQuery", {"Thing.Toy"});
    auto* tint = holder->AddComponent<ToyBubbleTint>();
    tint->game = game;
    // This must be the same renderer the game was given, or the colour would go to a picture other
    // than the one requested.
    tint->bubble = shown;
    tint->frame = frame;
}

} // namespace Farmyard::Content
