/*
 * Checks that the cast helper reports success in its return value and sets the output pointer to
 * null on failure, for a wrong type as well as for a null source.
 */
#include "core/utilities/object_cast.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::ObjectCast;

TEST(ObjectCastTest, SucceedsOnlyForTheRightType) {
    Runtime runtime;
    Component* component = GameObject::Create("eye")->AddComponent<Camera>();
    Camera* camera = nullptr;
    EXPECT_TRUE(ObjectCast::TryCast(component, camera));
    EXPECT_EQ(camera, component);
    // Starts out pointing at a real object, so null afterwards proves that the failed cast cleared
    // it.
    SpriteRenderer* renderer = GameObject::Create("picture")->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(ObjectCast::TryCast(component, renderer));
    EXPECT_EQ(renderer, nullptr);
    Component* none = nullptr;
    EXPECT_FALSE(ObjectCast::TryCast(none, camera));
    EXPECT_EQ(camera, nullptr);
}

} // namespace
