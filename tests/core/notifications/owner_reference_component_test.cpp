/*
 * Checks how OwnerReferenceComponent takes its owner from the argument of UpdateOwnerEvent. It
 * listens to itself and its own game object and ignores other senders. An owner that is destroyed
 * reads as null.
 */
#include "core/notifications/owner_reference_component.h"

#include "core/notifications/notification_center.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace Veltra;

TEST(OwnerReferenceComponentTest, TakesItsOwnerFromNotificationsOfItselfOrItsObject) {
    Engine::Runtime runtime;
    auto& center = NotificationCenter::Instance();
    auto* object = Engine::GameObject::Create("hat");
    auto* reference = object->AddComponent<OwnerReferenceComponent>();
    auto* farmer = Engine::GameObject::Create("farmer");
    auto* stranger = Engine::GameObject::Create("stranger");

    center.PostNotification(OwnerReferenceComponent::UpdateOwnerEvent, object, farmer);
    EXPECT_EQ(reference->Owner(), farmer);
    center.PostNotification(OwnerReferenceComponent::UpdateOwnerEvent, stranger, stranger);
    EXPECT_EQ(reference->Owner(), farmer);
    // An int is no game object, so it clears the owner.
    center.PostNotification(OwnerReferenceComponent::UpdateOwnerEvent, reference, 5);
    EXPECT_EQ(reference->Owner(), nullptr);

    // The owner has to be set again, or the null left by the step above would satisfy the last
    // check.
    reference->SetOwner(farmer);
    Engine::Object::DestroyImmediate(farmer);
    EXPECT_EQ(reference->Owner(), nullptr);
}

} // namespace
