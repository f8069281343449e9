/*
 * Builds objects, box colliders and bodies for the 2D physics tests in one call each. Box builds
 * on Place, and Body takes the collider that Box returns and adds a Rigidbody2D to its object.
 */
#pragma once

// Small 2D scenes shared by the physics tests.

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <gtest/gtest.h>

#include <string_view>

namespace physics_test {

using namespace Engine;

// One frame of this length runs exactly one fixed step.
constexpr double kStep = 0.02;

inline GameObject* Place(std::string_view name, Vector2 position, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->SetLayer(layer);
    return object;
}

inline BoxCollider2D* Box(std::string_view name, Vector2 position, Vector2 size = {1, 1}, int layer = 0,
                          bool trigger = false) {
    auto* box = Place(name, position, layer)->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

inline Rigidbody2D* Body(Collider2D* collider, RigidbodyType2D type, float gravityScale = 1.0f) {
    auto* body = collider->GetGameObject()->AddComponent<Rigidbody2D>();
    body->SetBodyType(type);
    body->SetGravityScale(gravityScale);
    return body;
}

// Each test gets its own Runtime, which must exist before the helpers above are called, and its
// own log capture, so counted messages come from that test alone.
class PhysicsTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

} // namespace physics_test
