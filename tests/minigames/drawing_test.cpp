/*
 * Checks freehand drawing by feeding touches to a drawing area and reading the strokes it stores,
 * then checks the colour buttons and the mesh of a line. Stroke turns a list of screen points into
 * a press, moves and a release, one frame apart. A stroke is in the game's allLines from its first
 * frame, and the list keeps the order of drawing, so index 0 is the oldest. The mesh test needs no
 * area and makes its own runtime.
 */
#include "minigames/drawing/drawing_buttons.h"
#include "minigames/drawing/drawing_mini_game.h"
#include "minigames/drawing/ui_line_renderer.h"

#include "engine/assets/object_template.h"
#include "engine/render/mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_test_world.h"

#include <gtest/gtest.h>

using namespace Engine;
using Engine::UITestWorld::UITest;

namespace {

// A drawing area of 200 x 100 centred at (200, 150) on a 400 x 300 screen: screen (100, 100)
// is its local (-100, -50).
class DrawingTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        brush = ObjectTemplate::Create("Brush", [](GameObject& root) { root.AddComponent<UILineRenderer>(); });
        GameObject* area = GameObject::Create("Area", Root());
        Place(area, {200, 150}, {200, 100});
        game = area->AddComponent<DrawingMiniGame>();
        game->parent = area->GetTransform();
        game->brush = brush.Get();
        Frame();
    }

    // Holds the pointer through `points`, one frame each, and lets go.
    void Stroke(std::initializer_list<Vector2> points) {
        bool first = true;
        for (Vector2 point : points) {
            if (first) InputInjector::TouchDown(0, point);
            else InputInjector::TouchMove(0, point);
            first = false;
            Frame();
        }
        // The list must not be empty, as the release reads its last point. Releasing where the
        // pointer already is adds no point to the stroke.
        InputInjector::TouchUp(0, *(points.end() - 1));
        Frame();
    }

    int Strokes() const { return static_cast<int>(game->allLines.size()); }

    Weak<ObjectTemplate> brush;
    DrawingMiniGame* game = nullptr;
};

TEST_F(DrawingTest, StrokeFollowsThePointerInLocalSpaceWithTheBrushOfItsStart) {
    game->SetBrushSize(24);
    game->SetColor("#00ff00");
    // Local is screen less the centre (200, 150): (150, 150) gives (-50, 0) and (170, 160) gives
    // (-30, 10).
    Stroke({{150, 150}, {160, 150}, {160, 150}, {170, 160}});
    ASSERT_EQ(Strokes(), 1);
    const UILineRenderer* line = game->allLines[0].Get();
    // Two equal points to start; a repeated position is not appended.
    const std::vector<Vector2> expected{{-50, 0}, {-50, 0}, {-40, 0}, {-30, 10}};
    EXPECT_EQ(line->points, expected);
    EXPECT_EQ(line->thickness, 24);
    EXPECT_EQ(line->GetColor(), Color(0, 1, 0, 1));
    // The next stroke takes the new brush; the first keeps its own.
    game->SetBrushSize(4);
    Stroke({{120, 120}, {130, 130}});
    EXPECT_EQ(line->thickness, 24);
    EXPECT_EQ(game->allLines[1]->thickness, 4);
}

TEST_F(DrawingTest, LeavingTheAreaEndsTheStrokeAndComingBackStartsAnother) {
    // The area spans x 100 to 300, so (350, 150) is outside. Before it the stroke has its doubled
    // start and one move, three points; the return at (170, 150) doubles again and (180, 150)
    // makes three.
    Stroke({{150, 150}, {160, 150}, {350, 150}, {170, 150}, {180, 150}});
    ASSERT_EQ(Strokes(), 2);
    EXPECT_EQ(game->allLines[0]->points.size(), 3u);
    EXPECT_EQ(game->allLines[1]->points.size(), 3u);
    // A press outside starts nothing.
    Stroke({{10, 10}, {20, 20}});
    EXPECT_EQ(Strokes(), 2);
}

TEST_F(DrawingTest, UndoRemovesTheLastStrokeAndClearRemovesAll) {
    game->Undo();
    game->ClearAll();
    EXPECT_EQ(Strokes(), 0);
    Stroke({{150, 150}, {160, 150}});
    Stroke({{150, 120}, {160, 120}});
    Stroke({{150, 110}, {160, 110}});
    // Weak handles turn false once the line is destroyed, so they show that undo removes the
    // object and not just its list entry.
    Weak<UILineRenderer> first = game->allLines[0].Get();
    Weak<UILineRenderer> last = game->allLines[2].Get();
    game->Undo();
    Frame();
    EXPECT_EQ(Strokes(), 2);
    EXPECT_FALSE(last);
    EXPECT_TRUE(first);
    game->ClearAll();
    Frame();
    EXPECT_EQ(Strokes(), 0);
    EXPECT_FALSE(first);
}

TEST_F(DrawingTest, UndoWhileDrawingStartsANewStrokeWhereThePointerIsHeld) {
    InputInjector::TouchDown(0, {150, 150});
    Frame();
    game->Undo();
    InputInjector::TouchMove(0, {160, 150});
    Frame();
    ASSERT_EQ(Strokes(), 1);
    // The new stroke has just its doubled start at (160, 150). Had the old one gone on, it would
    // hold three points.
    EXPECT_EQ(game->allLines[0]->points.size(), 2u);
    InputInjector::TouchUp(0, {160, 150});
    Frame();
}

TEST_F(DrawingTest, DrawingIsKeptWhenItsObjectIsDisabledAndEnabledAgain) {
    Stroke({{150, 150}, {160, 150}});
    game->GetGameObject()->SetActive(false);
    Frame();
    game->GetGameObject()->SetActive(true);
    Frame();
    ASSERT_EQ(Strokes(), 1);
    EXPECT_TRUE(game->allLines[0]);
}

TEST_F(DrawingTest, ColourStrings) {
    struct Case {
        const char* text;
        Color color;
        bool warns;
    };
    // The # is optional and names are accepted; 0x33 / 255 is 0.2 and 0x66 / 255 is 0.4. Text that
    // cannot be read gives opaque black and a warning.
    const Case cases[] = {
        {"#3366ff", Color(0x33 / 255.0f, 0x66 / 255.0f, 1, 1), false},
        {"3366ff", Color(0x33 / 255.0f, 0x66 / 255.0f, 1, 1), false},
        {"blue", Color(0, 0, 1, 1), false},
        {"not a colour", Color(0, 0, 0, 1), true},
    };
    for (const Case& c : cases) {
        log.Clear();
        const Color got = DrawingMiniGame::GetColorFromString(c.text);
        // One step of a colour byte is about 0.0039, so this tolerance still tells neighbouring
        // values apart.
        EXPECT_NEAR(got.r, c.color.r, 1e-3f) << c.text;
        EXPECT_NEAR(got.g, c.color.g, 1e-3f) << c.text;
        EXPECT_NEAR(got.b, c.color.b, 1e-3f) << c.text;
        EXPECT_EQ(got.a, 1) << c.text;
        EXPECT_EQ(log.Contains(std::string("Invalid color string: ") + c.text, LogLevel::Warning), c.warns) << c.text;
    }
}

TEST_F(DrawingTest, ColourButtonGivesItsColourAndMovesTheHighlight) {
    DrawingColorButton* buttons[2];
    GameObject* highlights[2];
    Image* sizeIcon = MakeImage("SizeIcon", Root(), {20, 20}, {10, 10});
    for (int i = 0; i < 2; ++i) {
        Image* icon = MakeImage("Colour", Root(), {30.0f + 40.0f * static_cast<float>(i), 280}, {30, 30},
                                i == 0 ? Color(0, 0, 1, 1) : Color(1, 1, 0, 1));
        icon->GetGameObject()->AddComponent<Button>();
        highlights[i] = GameObject::Create("Highlight", icon->GetTransform());
        buttons[i] = icon->GetGameObject()->AddComponent<DrawingColorButton>();
        buttons[i]->iconImage = icon;
        buttons[i]->highlight = highlights[i];
        buttons[i]->drawingMiniGame = game;
        buttons[i]->BrushSizeIcons.emplace_back(sizeIcon);
    }
    // The test does not set button, so the component has to have filled it in by now.
    buttons[1]->button->onClick.Invoke();
    EXPECT_FALSE(highlights[0]->ActiveSelf());
    EXPECT_TRUE(highlights[1]->ActiveSelf());
    EXPECT_EQ(game->brushColor, Color(1, 1, 0, 1));
    EXPECT_EQ(sizeIcon->GetColor(), Color(1, 1, 0, 1));
    // A destroyed button leaves the registry.
    Object::Destroy(buttons[0]->GetGameObject());
    Frame();
    EXPECT_EQ(DrawingColorButton::ColorButtons().size(), 1u);
}

TEST(UILineRendererMesh, FiveVerticesASegmentAndJoinsBetween) {
    Runtime runtime;
    auto* line = GameObject::Create("Line")->AddComponent<UILineRenderer>();
    line->center = false;
    line->thickness = 2;
    Mesh mesh;
    line->points = {{0, 0}};
    line->OnPopulateMesh(mesh);
    EXPECT_EQ(mesh.VertexCount(), 0);
    line->points = {{0, 0}, {10, 0}, {10, 10}};
    line->OnPopulateMesh(mesh);
    // Three points make two segments of five vertices: two at the start's sides, two at the end's
    // sides and the end point itself, which is index 4 in the first segment.
    ASSERT_EQ(mesh.VertexCount(), 10);
    const auto& v = mesh.Vertices();
    // Along +x the band's sides are at y = +1 and y = -1.
    EXPECT_NEAR(v[0].y, -1, 1e-4f);
    EXPECT_NEAR(v[1].y, 1, 1e-4f);
    EXPECT_NEAR(v[2].y, -1, 1e-4f);
    EXPECT_NEAR(v[3].y, 1, 1e-4f);
    EXPECT_NEAR(v[2].x, 10, 1e-4f);
    EXPECT_EQ(v[4], Vector3(10, 0, 0));
    // Two triangles fill each segment. The last two, 5 4 2 and 6 4 3, close the corner by tying
    // the second segment's start to the first one's end through point 4.
    const std::vector<int> triangles{0, 1, 3, 3, 2, 0, 5, 6, 8, 8, 7, 5, 5, 4, 2, 6, 4, 3};
    EXPECT_EQ(mesh.Triangles(), triangles);
    // Centred: half the 100 x 100 rectangle comes off every point.
    line->center = true;
    line->OnPopulateMesh(mesh);
    // (10, 0) less (50, 50) is (-40, -50). Vertices appended to the old ones would leave (10, 0,
    // 0) at this index, so the mesh must be refilled from the start.
    EXPECT_EQ(mesh.Vertices()[4], Vector3(-40, -50, 0));
}

} // namespace
