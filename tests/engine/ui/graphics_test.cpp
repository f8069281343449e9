/*
 * Draws small scenes into a 400 by 300 frame and checks the colour of chosen pixels, along with
 * text parsing, text measurement, fading and hits on clear pixels. Scenes are built from images
 * placed by centre and size, and pixel coordinates start at the lower left like the canvas's, so
 * the two can be compared directly. Test points mostly sit where just one rule, such as order,
 * clipping or fill, decides the colour.
 */
#include "engine/assets/asset.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/internal/text_layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using Engine::UITestWorld::UITest;

namespace {

// Black is also the expected colour where nothing is drawn, as around the shown texture in the
// camera test.
constexpr Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// Compares channel by channel and ignores alpha. With the default tolerance 128 matches 126 but
// not 125, which leaves room for rounding in blending.
bool Near(Color32 a, Color32 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Gives text such as "255,0,0" for failure messages.
std::string Describe(Color32 c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

class GraphicsTest : public UITest {
protected:
    // Draws the whole frame again on every call, so a change made just before shows without
    // another Frame(). For many pixels of one picture, draw once and use GetPixel directly.
    Color32 Pixel(int x, int y) {
        drawer.Draw();
        return drawer.GetPixel(x, y);
    }

    // 2 x 2 pixels: red, green along the bottom; blue, clear along the top.
    Sprite* Quarters() {
        auto* texture = Assets::Create<Texture2D>("quarters", 2, 2);
        // Point filtering keeps the four colours in hard-edged quarters. Smoothing would blend
        // them when two pixels are stretched over a hundred.
        texture->SetFilterMode(FilterMode::Point);
        // The order is bottom row first, left to right. The last pixel has zero alpha, which the
        // fill and hit tests use as a see-through quarter.
        texture->SetPixels({kRed, kGreen, kBlue, Color32(0, 0, 0, 0)});
        return Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 100);
    }

    FrameDrawer drawer{400, 300};
};

TEST_F(GraphicsTest, CanvasesDrawOverTheWorldBySortOrderThenHierarchy) {
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
    auto* world = GameObject::Create("World")->AddComponent<SpriteRenderer>();
    world->SetSprite(Sprite::Create(nullptr, {0, 0, 1000, 1000}, {0.5f, 0.5f}, 100)); // covers the view
    world->SetColor(Color::Green());
    auto* front = MakeCanvas("Front", 1);
    // Spans 100 to 200 across and overlaps the red square, 50 to 150, and the white one, 110 to
    // 130. So {120, 150} lies in all three, and the order alone decides its colour.
    MakeImage("blue", front->GetTransform(), {150, 150}, {100, 100}, Color::Blue());
    MakeImage("red", Root(), {100, 150}, {100, 100}, Color::Red());
    auto* white = MakeImage("white", Root(), {120, 150}, {20, 20}, Color::White());
    Frame();

    EXPECT_TRUE(Near(Pixel(300, 250), kGreen));
    EXPECT_TRUE(Near(Pixel(70, 150), kRed));
    EXPECT_TRUE(Near(Pixel(120, 150), kBlue)) << "the later canvas covers the earlier";
    EXPECT_TRUE(Near(Pixel(115, 140), kBlue));
    // Puts this canvas below the other one, which leaves white over red at the same point. The
    // order changes without a new Frame().
    front->SetSortingOrder(-1);
    EXPECT_TRUE(Near(Pixel(120, 150), kWhite)) << "the later sibling covers the earlier";
    // Moves white behind red within their canvas, so red now covers it.
    white->GetTransform()->SetAsFirstSibling();
    EXPECT_TRUE(Near(Pixel(120, 150), kRed));
}

TEST_F(GraphicsTest, CameraCanvasDrawsWhereItsCameraSeesIt) {
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetBackgroundColor(Color::Black());
    auto* seen = MakeCanvas("Seen");
    seen->SetRenderMode(RenderMode::ScreenSpaceCamera);
    seen->SetWorldCamera(camera);
    // The distance must not change the size on screen: the box still has to cover 280 to 320
    // across and 80 to 120 up, which the four points test just inside and just outside its edges.
    seen->SetPlaneDistance(3);
    // Anchored at the lower-left of the view, as on an overlay canvas.
    MakeImage("box", seen->GetTransform(), {300, 100}, {40, 40}, Color::Red());
    Frame();
    EXPECT_TRUE(Near(Pixel(300, 100), kRed));
    EXPECT_TRUE(Near(Pixel(318, 118), kRed));
    EXPECT_TRUE(Near(Pixel(325, 100), kBlack));
    EXPECT_TRUE(Near(Pixel(300, 75), kBlack));
}

TEST_F(GraphicsTest, MasksClipAndGroupsFade) {
    auto* window = MakeImage("window", Root(), {200, 150}, {100, 100}, Color::Black());
    // Hides the window's own image while it goes on clipping its child.
    window->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // Reaches from 50 to 350 across and over the full height, so {140, 150} and {200, 210} would
    // be white without the mask, which ends at 150 on the left and at 200 above.
    MakeImage("big", window->GetTransform(), {50, 50}, {300, 300}, Color::White());
    auto* faded = MakeImage("faded", Root(), {50, 50}, {40, 40}, Color::White());
    faded->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Frame();
    EXPECT_TRUE(Near(Pixel(200, 150), kWhite));
    EXPECT_TRUE(Near(Pixel(140, 150), kBlack)) << "outside the mask";
    EXPECT_TRUE(Near(Pixel(200, 210), kBlack));
    // White at half alpha over black gives 255 * 0.5, about 128.
    EXPECT_TRUE(Near(Pixel(50, 50), Color32(128, 128, 128), 3)) << Describe(Pixel(50, 50));
}

TEST_F(GraphicsTest, ImagesShowTheirSpriteWholeOrFilled) {
    auto* whole = MakeImage("whole", Root(), {100, 100}, {100, 100});
    whole->SetSprite(Quarters());
    auto* half = MakeImage("half", Root(), {300, 100}, {100, 100});
    half->SetSprite(whole->GetSprite());
    half->SetType(Image::Type::Filled);
    half->SetFillMethod(Image::FillMethod::Horizontal);
    // Keeps the left half, 250 to 300 across. {325, 75} would be green if the whole sprite were
    // drawn.
    half->SetFillAmount(0.5f);
    auto* raw = GameObject::Create("raw", Root())->AddComponent<RawImage>();
    Place(raw->GetGameObject(), {200, 250}, {40, 40});
    raw->SetTexture(whole->GetSprite()->GetTexture());
    raw->SetUvRect({0, 0.5f, 0.5f, 0.5f}); // the blue quarter only
    Frame();
    EXPECT_TRUE(Near(Pixel(75, 75), kRed));
    EXPECT_TRUE(Near(Pixel(125, 75), kGreen));
    EXPECT_TRUE(Near(Pixel(75, 125), kBlue));
    EXPECT_TRUE(Near(Pixel(125, 125), kBlack)) << "clear pixels show what is behind";
    EXPECT_TRUE(Near(Pixel(275, 75), kRed));
    EXPECT_TRUE(Near(Pixel(325, 75), kBlack)) << "beyond the fill";
    // Two opposite corners of the raw image are both blue, so the chosen quarter is stretched over
    // all of it.
    EXPECT_TRUE(Near(Pixel(190, 240), kBlue));
    EXPECT_TRUE(Near(Pixel(210, 260), kBlue));
}

TEST_F(GraphicsTest, ARawImageShowsWhatACameraDrewIntoItsTexture) {
    auto* target = Assets::Create<RenderTexture>("view", 20, 20);
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(Color::Blue());
    // 2 x 2 units in the 10 x 10 the camera sees: the middle fifth of the texture.
    auto* apple = GameObject::Create("apple")->AddComponent<SpriteRenderer>();
    // 100 pixels at 50 per unit make the 2 units. The texture is shown 100 pixels wide, so the red
    // square covers 190 to 210 on screen, and {160, 150} shows the camera's background.
    apple->SetSprite(Sprite::Create(nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 50));
    apple->SetColor(Color::Red());
    auto* shown = GameObject::Create("shown", canvas->GetTransform());
    Place(shown, {200, 150}, {100, 100});
    shown->AddComponent<RawImage>()->SetTexture(target);
    runtime.Step();

    EXPECT_TRUE(Near(Pixel(200, 150), kRed)) << Describe(Pixel(200, 150));
    EXPECT_TRUE(Near(Pixel(160, 150), kBlue)) << Describe(Pixel(160, 150));
    EXPECT_TRUE(Near(Pixel(50, 50), kBlack)) << Describe(Pixel(50, 50)); // the screen has no camera of its own
}

TEST_F(GraphicsTest, AlphaHitTestSkipsClearPixels) {
    MakeImage("floor", Root(), {200, 150}, {400, 300});
    auto* picture = MakeImage("picture", Root(), {200, 150}, {100, 100});
    picture->SetSprite(Quarters());
    picture->SetAlphaHitTestMinimumThreshold(0.5f);
    MakeEventSystem();
    Frame();
    EXPECT_EQ(TopAt({170, 120}), "picture");
    // This point is in the upper right quarter, whose alpha 0 is under the 0.5 threshold, so the
    // hit falls through to the floor.
    EXPECT_EQ(TopAt({230, 180}), "floor");
}

TEST_F(GraphicsTest, CrossFadeAlphaRunsOverTime) {
    auto* image = MakeImage("image", Root(), {200, 150}, {100, 100});
    Frame();
    image->CrossFadeAlpha(0, 0.5f, false);
    // Half of the 0.5 seconds, so alpha should be near 0.5; the tolerance allows for time
    // advancing in whole frames. The next step brings the total to 0.55, past the end, where the
    // value has to be exactly 0.
    runtime.StepSeconds(0.25);
    EXPECT_NEAR(image->GetCanvasRenderer().GetAlpha(), 0.5f, 0.05f);
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(image->GetCanvasRenderer().GetAlpha(), 0);
    EXPECT_EQ(image->GetColor(), Color::White()) << "the graphic's own colour is left alone";
    // With no duration the target alpha applies at once, without a step.
    image->CrossFadeAlpha(1, 0, true);
    EXPECT_FLOAT_EQ(image->GetCanvasRenderer().GetAlpha(), 1);
}

TEST_F(GraphicsTest, RichTextColoursItsRuns) {
    auto* label = GameObject::Create("label", Root())->AddComponent<Text>();
    Place(label->GetGameObject(), {200, 150}, {400, 100});
    label->SetText("<color=#FF0000>IIIIIIII</color><color=#0000FF>IIIIIIII</color>");
    label->SetFontSize(60);
    label->SetAlignment(TextAnchor::MiddleCenter);
    Frame();
    // Drawn once here, since Pixel() would redraw for each of the 400 columns.
    drawer.Draw();
    int red = 0, blue = 0;
    for (int x = 0; x < 400; ++x) {
        const Color32 pixel = drawer.GetPixel(x, 150);
        // The text is centred, so the change of colour falls at 200. A red pixel counts 1 on the
        // left, but costs 100 at 200 or beyond, so misplaced colour drags the sum down. Blue is
        // counted the other way round.
        red += pixel.r > 200 && pixel.b < 50 ? (x < 200 ? 1 : -100) : 0;
        blue += pixel.b > 200 && pixel.r < 50 ? (x > 200 ? 1 : -100) : 0;
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
}

TEST(RichText, TagsSplitTheTextIntoRuns) {
    internal::RichText text;
    // A colour opened and never closed lasts to the end; closing one returns to the one before.
    internal::ParseRichText("<color=#112233>x<color=#FF0000>12</color>3 <b>b</b><i>", true, false, text);
    EXPECT_EQ(text.plain, "x123 b<i>");
    // An assertion, because the lines below index into the runs.
    ASSERT_EQ(text.runs.size(), 5u);
    EXPECT_EQ(Color32(text.runs[0].color), Color32(0x11, 0x22, 0x33));
    EXPECT_EQ(text.plain.substr(1, 2), "12");
    EXPECT_EQ(Color32(text.runs[1].color), kRed);
    EXPECT_EQ(Color32(text.runs[2].color), Color32(0x11, 0x22, 0x33));
    EXPECT_TRUE(text.runs[3].bold);
    EXPECT_EQ(text.runs[3].begin, 5);
    // The end is exclusive: the bold "b" is the single character at 5.
    EXPECT_EQ(text.runs[3].end, 6);
    EXPECT_FALSE(text.runs[4].bold);

    // With the second argument false the tags stay in the text. The same result object is used
    // again, so parsing has to replace what it held before.
    internal::ParseRichText("<b>plain</b>", false, false, text);
    EXPECT_EQ(text.plain, "<b>plain</b>");
    EXPECT_FALSE(text.runs[0].bold);
}

TEST_F(GraphicsTest, TextMeasuresItsPreferredSizeAndWraps) {
    auto* label = GameObject::Create("label", Root())->AddComponent<Text>();
    Place(label->GetGameObject(), {200, 150}, {0, 0});
    label->SetFontSize(20);
    label->SetText("Hay");
    const float shortWidth = label->PreferredWidth();
    label->SetText("Hay for the horses");
    const float longWidth = label->PreferredWidth();
    // The rect is still 0 wide, and the checks below need the height of a single line from it, so
    // a zero width must not cause wrapping.
    const float oneLine = label->PreferredHeight();
    EXPECT_GT(shortWidth, 20);
    EXPECT_GT(longWidth, shortWidth * 4);
    EXPECT_GT(oneLine, 15);
    // At 0.6 of its full width the text needs two lines. Later the rect is 1000 wide, so there
    // only the line break in the text can make the second one.
    label->GetRectTransform()->SetSizeDelta({longWidth * 0.6f, 0});
    EXPECT_NEAR(label->PreferredHeight(), oneLine * 2, 1);
    label->SetText("Hay for the horses\nand corn");
    label->GetRectTransform()->SetSizeDelta({1000, 0});
    EXPECT_NEAR(label->PreferredHeight(), oneLine * 2, 1);
}

TEST_F(GraphicsTest, WithoutTheFontTextIsEstimatedAndWarnsOnce) {
    internal::SetUIFontFiles("/nonexistent/font.ttf", "/nonexistent/bold.ttf");
    auto* label = GameObject::Create("label", Root())->AddComponent<Text>();
    label->SetFontSize(10);
    label->SetText("abcd");
    const float width = label->PreferredWidth();
    label->SetText("abcdefgh");
    const float wider = label->PreferredWidth();
    Frame();
    drawer.Draw();
    // The font paths are shared beyond this label, so they are put back before the test ends, or
    // later tests would measure without a font.
    internal::ResetUIFontFiles();
    // Four characters at size 10 give 24, which is 0.6 of the font size for each; eight give 48.
    EXPECT_FLOAT_EQ(width, 24);
    EXPECT_FLOAT_EQ(wider, 48);
    // Two measurements and a drawn frame all lack the font, yet the warning may appear only once.
    EXPECT_EQ(log.Count("[Text] font /nonexistent/font.ttf not found"), 1);
}

} // namespace
