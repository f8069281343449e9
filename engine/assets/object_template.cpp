/*
 * Turns a template into a live object tree: it creates a root, lets the template's builder fill
 * it, then applies the caller's options. The two shorter overloads only pack their arguments into
 * options and pass them on, so the checks and the failure handling sit in one place.
 */
#include "engine/assets/object_template.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <exception>

namespace Engine {

ObjectTemplate* ObjectTemplate::Create(std::string_view name, TemplateBuilder builder) {
    return Assets::Create<ObjectTemplate>(name, std::move(builder));
}

GameObject* Instantiate(const ObjectTemplate* objectTemplate, const InstantiateOptions& options) {
    if (!objectTemplate || objectTemplate->IsDestroyed() || !objectTemplate->IsBuildable()) {
        Debug::LogError("[ObjectTemplate] cannot instantiate a missing template");
        return nullptr;
    }
    // A null parent passes; only one that was given and has since been destroyed is refused.
    if (options.parent && options.parent->IsDestroyed()) {
        Debug::LogError("[ObjectTemplate] cannot instantiate under a destroyed parent");
        return nullptr;
    }
    // Held weakly and declared outside the scope because it is read again after the scope closes,
    // when the object may already be gone.
    Weak<GameObject> root;
    {
        BuildScope scope;
        GameObject* made = GameObject::Create(objectTemplate->GetName() + "(Clone)", options.parent);
        root = made;
        try {
            objectTemplate->Builder()(*made);
        } catch (const std::exception& e) {
            Debug::LogError(format("[ObjectTemplate] building {} failed: {}", objectTemplate->GetName(), e.what()));
            // A builder that throws partway leaves a half-filled root, which is removed at once so
            // that the caller gets null and no partial tree.
            Object::DestroyImmediate(made);
            return nullptr;
        }
        // The builder has the root in hand and may destroy it; `made` must not be touched after
        // that.
        if (!root) return nullptr;
        Transform* transform = made->GetTransform();
        // Applied after the builder, so a given position or rotation overrides what the builder
        // set, while an absent one keeps it.
        if (options.position) transform->SetPosition(*options.position);
        if (options.rotation) transform->SetRotation(*options.rotation);
        // Only ever switches off: `active = true` leaves a root that the builder deactivated as it
        // is.
        if (!options.active) made->SetActive(false);
    }
    return root.Get();
}

GameObject* Instantiate(const ObjectTemplate* objectTemplate, Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    return Instantiate(objectTemplate, options);
}

GameObject* Instantiate(const ObjectTemplate* objectTemplate, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(objectTemplate, options);
}

} // namespace Engine
