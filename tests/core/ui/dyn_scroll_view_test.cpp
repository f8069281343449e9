/*
 * Drives a scroll list through SetData with windows of crop pointers and checks which row widgets
 * are reused, copied, hidden or cleared. The fixture builds a list with one placed row and a
 * template, and its callbacks count what the list reports. Show hands over a slice of the crops;
 * Shown and Widget read the result back. The last test changes the data from inside a scroll
 * callback, as a list in motion would.
 */
#include "core/ui/dyn_scroll_view.h"

#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_test_world.h"

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::UITestWorld;
using Veltra::DynScrollView;
using Veltra::IDynScrollViewItem;

struct Crop {
    std::string name;
};

// The widget's root: shows the crop's name.
class CropRow : public Component, public IDynScrollViewItem<const Crop*> {
public:
    void SetData(const Crop* const& crop) override { shown = crop->name; }
    // Leaves a marker, so a cleared row can be told from one that still carries old text.
    void ClearData() override { shown = "(empty)"; }
    std::string shown;
};

// A second part of the same widget that wants the item too.
class CropIcon : public Component, public IDynScrollViewItem<const Crop*> {
public:
    void SetData(const Crop* const&) override { ++deliveries; }
    // Counts SetData alone: this part does not override ClearData, so a null item leaves the
    // number as it was.
    int deliveries = 0;
};

class CropList : public DynScrollView<const Crop*, CropRow> {};

std::vector<Crop> MakeCrops(int count) {
    std::vector<Crop> crops;
    for (int i = 0; i < count; ++i) crops.push_back({"crop " + std::to_string(i)});
    return crops;
}

class DynScrollViewTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The offset and the scale of 2 differ from the defaults so that copies can be checked:
        // they keep the offset (0, -10) but get scale 1.
        rowTemplate = ObjectTemplate::Create("Row", [](GameObject& root) {
            RectTransform::Ensure(&root)->SetAnchoredPosition({0, -10});
            root.GetTransform()->SetLocalScale({2, 2, 2});
            root.AddComponent<CropRow>();
            root.AddComponent<CropIcon>();
        });
        // As content builds it: fields first, then the hooks.
        BuildScope building;
        // The scope lasts until the end of SetUp, so the hooks wait for every assignment below,
        // callbacks included.
        list = GameObject::Create("List", Root())->AddComponent<CropList>();
        content = GameObject::Create("Content", list->GetTransform());
        list->templateSource = rowTemplate;
        list->targetParent = content;
        // The row placed in the list itself, as content lays it out.
        list->templateWidget = Instantiate(rowTemplate, content->GetTransform())->GetComponent<CropRow>();
        empty = GameObject::Create("Nothing here", list->GetTransform());
        list->noDataObject = empty;
        list->OnInstantiate = [this](CropRow&, const Crop* const&, int) { ++instantiated; };
        list->OnActivate = [this](CropRow&, const Crop* const&, int) { ++activated; };
        list->OnRemoveWidget = [this](CropRow&) { ++removed; };
        list->OnResetScrollPosition = [this] { ++resets; };
    }

    // Stops at the end of the vector: first 98 with count 5 gives two pointers, not a read past
    // crop 99.
    void Show(const std::vector<Crop>& crops, int first, int count) {
        std::vector<const Crop*> window;
        for (int i = first; i < first + count && i < static_cast<int>(crops.size()); ++i) window.push_back(&crops[i]);
        list->SetData(window);
    }
    // Reads active widgets in list order, so the length of the result also tells how many rows are
    // in use.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const auto& widget : list->ActiveWidgets()) names.push_back(widget->shown);
        return names;
    }
    // Counts hidden widgets too. The index is not checked here, so it must be below
    // Widgets().size().
    CropRow* Widget(int index) const { return list->Widgets()[static_cast<std::size_t>(index)].Get(); }
    bool Visible(int index) const { return Widget(index)->GetGameObject()->ActiveSelf(); }

    ObjectTemplate* rowTemplate = nullptr;
    CropList* list = nullptr;
    GameObject* content = nullptr;
    GameObject* empty = nullptr;
    // Const, so the element addresses given to the list stay good for the whole test;
    // GetDataForWidget is compared by address.
    const std::vector<Crop> crops = MakeCrops(100);
    int instantiated = 0, activated = 0, removed = 0, resets = 0;
};

TEST_F(DynScrollViewTest, ThePlacedRowBecomesWidgetZeroAndCopiesFollow) {
    CropRow* placed = list->templateWidget.Get();
    Show(crops, 0, 3);
    ASSERT_EQ(list->Widgets().size(), 3u);
    EXPECT_EQ(Widget(0), placed);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"crop 0", "crop 1", "crop 2"}));
    // Three rows less the placed one: copies are reported here, the placed row is not.
    EXPECT_EQ(instantiated, 2);
    EXPECT_EQ(activated, 1); // the placed row, hidden when the list was first enabled
    EXPECT_EQ(Widget(2)->GetTransform()->Parent(), content->GetTransform());
    EXPECT_EQ(Widget(2)->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_EQ(RectTransform::Ensure(Widget(2)->GetGameObject())->AnchoredPosition(), Vector2(0, -10));
    // Both item parts of one widget receive the data, and a new copy receives it once.
    EXPECT_EQ(Widget(1)->GetComponent<CropIcon>()->deliveries, 1);
    EXPECT_FALSE(empty->ActiveSelf());
}

TEST_F(DynScrollViewTest, ShorterDataHidesWidgetsAndLongerDataShowsThemAgain) {
    Show(crops, 0, 3);
    // Going from three rows to one hides widgets 1 and 2 without destroying them. Widget 0 was
    // active already, so activated stays at 1.
    Show(crops, 10, 1);
    EXPECT_EQ(removed, 2);
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(2));
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"crop 10"}));

    // The second row wakes hidden widget 1 instead of making a copy: activated rises to 2 while
    // instantiated stays at 2.
    Show(crops, 20, 2);
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(instantiated, 2);
    EXPECT_TRUE(Visible(1));
    EXPECT_FALSE(Visible(2));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"crop 20", "crop 21"}));
    // One reset for each SetData call, whether the data grew or shrank.
    EXPECT_EQ(resets, 3);
}

TEST_F(DynScrollViewTest, EmptyDataShowsTheNoDataObjectAndNoneItemsAreCleared) {
    Show(crops, 0, 2);
    list->SetData(std::vector<const Crop*>{});
    EXPECT_TRUE(empty->ActiveSelf());
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(1));
    EXPECT_EQ(resets, 2);

    // A null item still takes up a row: widget 1 is shown again, but gets ClearData where the
    // others get SetData.
    list->SetData(std::vector<const Crop*>{&crops[5], nullptr});
    EXPECT_FALSE(empty->ActiveSelf());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"crop 5", "(empty)"}));
    EXPECT_EQ(Widget(1)->GetComponent<CropIcon>()->deliveries, 1); // from the first data only
}

TEST_F(DynScrollViewTest, DataAndIndexOfAWidget) {
    // Made from the same template but not by the list, so a lookup that went by type alone would
    // wrongly accept it.
    CropRow* stranger = Instantiate(rowTemplate, Root())->GetComponent<CropRow>();
    EXPECT_EQ(list->GetIndexForWidget(list->templateWidget.Get()), -1); // no data yet
    EXPECT_FALSE(list->GetDataForWidget(list->templateWidget.Get()));
    Show(crops, 0, 3);
    Show(crops, 7, 1);
    EXPECT_EQ(list->GetDataForWidget(Widget(0)), &crops[7]);
    EXPECT_FALSE(list->GetDataForWidget(Widget(2))); // hidden, beyond the data
    // A hidden widget keeps its index, while its data lookup fails because the data now has one
    // item.
    EXPECT_EQ(list->GetIndexForWidget(Widget(2)), 2);
    EXPECT_EQ(list->GetIndexForWidget(stranger), -1);
}

TEST_F(DynScrollViewTest, WithoutATemplateOnlyThePlacedRowIsUsed) {
    // With nothing to copy the list cannot grow past the placed row: the first of three items is
    // shown and the shortage is logged as an error.
    list->templateSource = nullptr;
    Show(crops, 0, 3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"crop 0"}));
    EXPECT_TRUE(log.Contains("[DynScrollView] there is no template", LogLevel::Error));
}

TEST_F(DynScrollViewTest, AFastScrollEndsWithTheRightRowsInTheSameWidgets) {
    // A 100 pixel window onto 100 rows of 20 pixels; the list shows the 5 rows in view.
    auto* window = MakeImage("window", Root(), {200, 150}, {100, 100});
    auto* scroll = window->GetGameObject()->AddComponent<ScrollRect>();
    auto* area = RectTransform::Ensure(list->GetGameObject());
    list->GetTransform()->SetParent(window->GetTransform(), false);
    // Held at the top edge with a top pivot, so y is the distance scrolled down and y / 20 gives
    // the first row in view.
    area->SetAnchorMin({0, 1});
    area->SetAnchorMax({1, 1});
    area->SetPivot({0.5f, 1});
    area->SetSizeDelta({0, 2000});
    scroll->SetContent(area);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    int firstShown = -1;
    scroll->onValueChanged.Add([&](Vector2) {
        // At y = 130 the first row is 6. The cap of 95 is 100 rows less the 5 shown, so the window
        // stays full at the very end.
        firstShown = std::min(95, static_cast<int>(area->AnchoredPosition().y / 20));
        Show(crops, firstShown, 5);
    });
    Show(crops, 0, 5);
    Frame();

    scroll->SetDecelerationRate(0.001f);
    scroll->SetVelocity({0, 9000}); // a hard fling: many rows a frame, stopping part way down
    std::vector<int> firsts;
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        firsts.push_back(firstShown);
    }
    // A step of more than 5 means two successive windows share no row, so every widget has to take
    // new data.
    EXPECT_GT(firsts[1] - firsts[0], 5); // it jumped past whole windows at a time
    EXPECT_EQ(firsts[118], firsts[119]); // it has stopped
    // The bounds show that the fling really travelled and came to rest by itself, not against the
    // clamped end.
    ASSERT_GT(firstShown, 20);
    ASSERT_LT(firstShown, 90);
    std::vector<std::string> expected;
    for (int i = firstShown; i < firstShown + 5; ++i) expected.push_back(crops[i].name);
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(list->Widgets().size(), 5u);
    // The placed row and four copies served every window; scrolling made no more.
    EXPECT_EQ(instantiated, 4);
}

} // namespace
