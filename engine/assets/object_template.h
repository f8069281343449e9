#pragma once

#include "engine/assets/asset.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Engine {

class GameObject;
class Transform;

// Builds a scene-object tree from code, as an authored template would. The builder fills
// `root` (components, fields, children); the hooks run after it returns.
using TemplateBuilder = std::function<void(GameObject& root)>;

class ObjectTemplate final : public AssetType<ObjectTemplate> {
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(TemplateBuilder builder) : _builder(std::move(builder)) {}

    bool IsBuildable() const { return static_cast<bool>(_builder); }
    const TemplateBuilder& Builder() const { return _builder; }

    static ObjectTemplate* Create(std::string_view name, TemplateBuilder builder);

private:
    TemplateBuilder _builder;
};

struct InstantiateOptions {
    Transform* parent = nullptr;
    std::optional<Vector3> position;    // world position
    std::optional<Quaternion> rotation; // world rotation
    bool active = true;
};

// A new object tree from the template, named "<template>(Clone)"; none (with an error) when
// the template is missing or its builder fails.
GameObject* Instantiate(const ObjectTemplate* objectTemplate, const InstantiateOptions& options = {});
GameObject* Instantiate(const ObjectTemplate* objectTemplate, Transform* parent);
GameObject* Instantiate(const ObjectTemplate* objectTemplate, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

} // namespace Engine
