/*
 * Two tests produce output to look at. The first composes a scene of a world sprite, images, a
 * button with a rich text label and two partly filled images, runs one frame, draws it and saves a
 * PNG. The second prints where a scroll view's content lies before and after a few frames. Both
 * build everything under the fixture's canvas and need a frame before the results reflect the
 * setup.
 */
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/assets/asset.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/mask.h"
#include "ui_test_world.h"

using namespace Engine;
using Engine::UITestWorld::UITest;

TEST_F(UITest, ZZScratchShot) {
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = eye->AddComponent<Camera>();
    cam->SetBackgroundColor(Color(0.4f, 0.7f, 1.0f));
    auto* tex = Assets::Create<Texture2D>("checker", 8, 8);
    std::vector<Color32> px;
    // Pixels are pushed row by row, and the parity of x + y alternates the two colours into a
    // checkerboard.
    for (int y = 0; y < 8; ++y) for (int x = 0; x < 8; ++x) px.push_back(((x + y) % 2) ? Color32(255, 200, 0) : Color32(120, 60, 0));
    tex->SetPixels(px);
    // Point filtering keeps the squares sharp when 8 texels are stretched over 160 pixels, 20 for
    // each.
    tex->SetFilterMode(FilterMode::Point);
    auto* sprite = Sprite::Create(tex, {0, 0, 8, 8}, {0.5f, 0.5f}, 4);
    auto* world = GameObject::Create("world sprite")->AddComponent<SpriteRenderer>();
    world->SetSprite(sprite);
    auto* pic = MakeImage("picture", Root(), {200, 160}, {160, 160});
    pic->SetSprite(sprite);
    auto* buttonImage = MakeImage("button", Root(), {200, 60}, {220, 60}, Color(0.2f, 0.6f, 0.2f));
    auto* button = buttonImage->GetGameObject()->AddComponent<Button>();
    (void)button;
    auto* labelObject = GameObject::Create("label", buttonImage->GetTransform());
    auto* labelRect = RectTransform::Ensure(labelObject);
    // Anchors at opposite corners and a zero size delta make the label exactly as large as the 220
    // x 60 button, so centring the text in the label centres it on the button.
    labelRect->SetAnchorMin({0, 0}); labelRect->SetAnchorMax({1, 1}); labelRect->SetSizeDelta({0, 0});
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("Play <color=#FF0000>now</color> <b>bold</b>!");
    label->SetFontSize(24);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::White());
    auto* pie = MakeImage("pie", Root(), {60, 240}, {80, 80}, Color::Red());
    pie->SetType(Image::Type::Filled); pie->SetFillAmount(0.7f);
    auto* bar = MakeImage("bar", Root(), {340, 240}, {80, 30}, Color::Blue());
    // Half of the 80 wide bar is filled, which shows as 40 pixels.
    bar->SetType(Image::Type::Filled); bar->SetFillMethod(Image::FillMethod::Horizontal); bar->SetFillAmount(0.5f);
    Frame();
    FrameDrawer drawer(400, 300);
    drawer.Draw();
    drawer.SavePng("/tmp/ui_shot.png");
}
#include "engine/ui/scroll_rect.h"
#include <cstdio>
TEST_F(UITest, ZZScrollDebug) {
    auto* window = MakeImage("window", Root(), {200, 150}, {200, 200});
    auto* scroll = window->GetGameObject()->AddComponent<ScrollRect>();
    auto* content = RectTransform::Ensure(GameObject::Create("content", window->GetTransform()));
    // The content hangs from the window's top edge and takes its full width: 200 + 0 wide and 600
    // high in a window only 200 high. At anchored position zero it would reach from y 250 down to
    // -350.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 600});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    auto p = content->AnchoredPosition();
    Vector3 c[4]; content->GetWorldCorners(c);
    printf("before frame ap %f %f corners %f %f - %f %f\n", p.x, p.y, c[0].x, c[0].y, c[2].x, c[2].y);
    // No touch is injected, so any change between these prints comes from the scroll view itself.
    // The velocity shows whether it is still moving.
    for (int i = 0; i < 3; ++i) {
    Frame();
    p = content->AnchoredPosition(); content->GetWorldCorners(c);
    printf("after frame ap %f %f corners %f %f - %f %f v %f\n", p.x, p.y, c[0].x, c[0].y, c[2].x, c[2].y, scroll->Velocity().y);
    }
}
