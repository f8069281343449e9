/*
 * The test counts the heap allocations that a scrolling, masked list of buttons causes per run of
 * frames. It replaces the global operator new and delete for the whole program, and two atomics
 * control them: gC switches counting on and gA holds the count. A first round of touches and
 * frames warms the UI up, then the same loops run again with counting on, and the total is
 * printed.
 */
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "engine/render/frame_drawer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/mask.h"
#include "ui_test_world.h"
#include <atomic>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <execinfo.h>
namespace { std::atomic<bool> gC{false}; std::atomic<long> gA{0}; }
// The first three counted allocations print their call stack to standard error. Counting is off
// meanwhile, so an allocation made by the tracing cannot recurse into it. A size of zero becomes 1
// because malloc(0) may return null, which would be taken for running out of memory.
void* operator new(std::size_t size) {
    if (gC.load()) { gA++; if (gA < 4) { void* b[20]; int n = backtrace(b, 20); gC = false; backtrace_symbols_fd(b, n, 2); gC = true; } }
    if (void* m = std::malloc(size ? size : 1)) return m;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms must hand it to free.
void operator delete(void* m) noexcept { std::free(m); }
void operator delete(void* m, std::size_t) noexcept { std::free(m); }
using namespace Engine;
using Engine::UITestWorld::UITest;
TEST_F(UITest, ZZAlloc) {
    MakeEventSystem();
    auto* window = MakeImage("window", Root(), {200, 150}, {200, 200});
    window->GetGameObject()->AddComponent<Mask>();
    auto* scroll = window->GetGameObject()->AddComponent<ScrollRect>();
    auto* content = RectTransform::Ensure(GameObject::Create("content", window->GetTransform()));
    content->SetSizeDelta({200, 600});
    content->GetGameObject()->AddComponent<VerticalLayoutGroup>()->SetSpacing(4);
    scroll->SetContent(content);
    for (int i = 0; i < 10; ++i) {
        auto* b = MakeImage("b", content->GetTransform(), {0, 0}, {100, 40});
        b->GetGameObject()->AddComponent<Button>();
        auto* t = GameObject::Create("t", b->GetTransform())->AddComponent<Text>();
        t->SetText("Item <b>bold</b>");
    }
    FrameDrawer drawer(400, 300);
    InputInjector::TouchDown(0, {200, 150});
    // The touch alternates between y 150 and 180, so every frame brings movement to handle.
    for (int i = 0; i < 30; ++i) { InputInjector::TouchMove(0, {200, 150.0f + (i % 2) * 30}); Frame(); drawer.Draw(); }
    InputInjector::TouchUp(0, {200, 150});
    Frame();
    for (int i = 0; i < 6; ++i) { InputInjector::TouchDown(1, {200, 150}); Frame(); InputInjector::TouchMove(1, {200, 190}); Frame(); InputInjector::TouchUp(1, {200, 190}); Frame(); drawer.Draw(); }
    // The counter is cleared before counting starts, and counting ends before printf, so the
    // printing is not included.
    gA = 0; gC = true;
    for (int i = 0; i < 30; ++i) { InputInjector::TouchMove(0, {200, 150.0f + (i % 2) * 30}); Frame(); drawer.Draw(); }
    for (int i = 0; i < 6; ++i) { InputInjector::TouchDown(1, {200, 150}); Frame(); InputInjector::TouchMove(1, {200, 190}); Frame(); InputInjector::TouchUp(1, {200, 190}); Frame(); drawer.Draw(); }
    gC = false;
    printf("allocations: %ld\n", gA.load());
}
