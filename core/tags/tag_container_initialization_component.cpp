/*
 * Copies a configured tag list into the container of a storage on the same object. The three
 * lifecycle hooks each test the chosen method, so one setting reaches AddTags from a single hook.
 */
#include "core/tags/tag_container_initialization_component.h"

#include "core/tags/i_tag_container_storage.h"
#include "core/tags/tag_container.h"

namespace Veltra::Tags {

void TagContainerInitializationComponent::OnCreate() {
    if (initializationMethod == InitializationMethod::OnCreate) AddTags();
}

void TagContainerInitializationComponent::OnEnable() {
    if (initializationMethod == InitializationMethod::OnEnable) AddTags();
}

void TagContainerInitializationComponent::OnStart() {
    if (initializationMethod == InitializationMethod::OnStart) AddTags();
}

void TagContainerInitializationComponent::AddTags() {
    auto* storage = GetComponent<ITagContainerStorage>();
    // With no storage, or a null or destroyed container, the call adds nothing and logs nothing.
    if (!storage) return;
    TagContainer* container = storage->GetTagContainer();
    if (!container || container->IsDestroyed()) return;
    for (const auto& tag : tags) container->AddTag(tag.Get());
}

} // namespace Veltra::Tags
