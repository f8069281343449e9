#include "engine/async/routine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts allocations while asked to. Weak, so that another test in this binary may count the
// same way; the test checks that this counter is the one in use before it trusts it. Left out
// under AddressSanitizer, whose own operators check that allocations and frees match.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
} // namespace

#ifndef __SANITIZE_ADDRESS__
__attribute__((weak)) void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
__attribute__((weak)) void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((weak)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
__attribute__((weak)) void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
__attribute__((weak)) void operator delete(void* memory) noexcept { std::free(memory); }
__attribute__((weak)) void operator delete[](void* memory) noexcept { std::free(memory); }
__attribute__((weak)) void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
__attribute__((weak)) void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
__attribute__((weak)) void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
__attribute__((weak)) void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#endif

using namespace Engine;

namespace {

class Host : public Component {};

Routine Loop(int* passes) {
    for (;;) {
        co_await NextFrame();
        co_await WaitSeconds(0.01);
        co_await WaitEndOfFrame();
        co_await WaitFixedStep();
        ++*passes;
    }
}

long CountAllocations(const auto& work) {
    gAllocations = 0;
    gCounting = true;
    work();
    gCounting = false;
    return gAllocations;
}

TEST(RoutineAllocationTest, ResumingWaitingRoutinesAllocatesNothing) {
    const long probe = CountAllocations([] {
        int* volatile kept = new int(1);
        delete kept;
    });
    if (probe == 0) GTEST_SKIP() << "allocations are counted elsewhere";
    LogCapture log;
    Runtime runtime;
    int passes = 0;
    for (int i = 0; i < 1000; ++i) StartRoutine(GameObject::Create("host")->AddComponent<Host>(), Loop(&passes));
    runtime.StepFrames(10, 0.02); // the wait lists reach their size
    const int before = passes;
    EXPECT_EQ(CountAllocations([&] { runtime.StepFrames(20, 0.02); }), 0);
    EXPECT_GT(passes, before);
}

} // namespace
