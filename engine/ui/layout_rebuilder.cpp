/*
 * Runs the layout under one root, first for widths and then for heights. For each axis, Calculate
 * goes down the tree and lets elements work out their sizes on the way back up, then Control
 * applies sizes and positions from the root down. Both find their participants by casting an
 * object's components to the layout interfaces and skip disabled ones. The small queries at the
 * end answer the same questions for other code.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/core/transform.h"
#include "engine/ui/internal/layout_pass.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace internal {

namespace {

// A null object has none, and a disabled component does not count.
template <typename Interface> bool HasEnabled(const GameObject* object) {
    if (!object) return false;
    for (const auto& component : object->Components())
        if (dynamic_cast<const Interface*>(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

bool HasAny(const GameObject* object, bool (*test)(const Component*)) {
    for (const auto& component : object->Components())
        if (test(component.get())) return true;
    return false;
}

// Null for a child without a RectTransform; both walks then skip that child and everything below
// it.
RectTransform* ChildRect(const Transform* t, int index) {
    return t->GetChild(index)->GetGameObject()->GetComponent<RectTransform>();
}

// Children first: a group's sizes come from its children's.
void Calculate(RectTransform* rect, int axis) {
    GameObject* object = rect->GetGameObject();
    // The walk stops at an object with no enabled element, so nothing below it is calculated. A
    // layout group lets it continue even when disabled.
    const bool hasElements = HasEnabled<ILayoutElement>(object);
    if (!hasElements &&
        !HasAny(object, [](const Component* c) { return dynamic_cast<const ILayoutGroup*>(c) != nullptr; }))
        return;
    const Transform* t = rect->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (RectTransform* child = ChildRect(t, i)) Calculate(child, axis);
    // By index: a custom element may add components while it runs.
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
        Component* component = object->Components()[i].get();
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (!element || !component->IsActiveAndEnabled()) continue;
        if (axis == 0)
            element->CalculateLayoutInputHorizontal();
        else
            element->CalculateLayoutInputVertical();
    }
}

void Control(ILayoutController* controller, int axis) {
    if (axis == 0)
        controller->SetLayoutHorizontal();
    else
        controller->SetLayoutVertical();
}

// Parents first: children are placed in their parent's settled rectangle.
void Control(RectTransform* rect, int axis) {
    GameObject* object = rect->GetGameObject();
    // An object without an enabled controller ends the descent, so controllers further down are
    // not reached from this root.
    if (!HasEnabled<ILayoutController>(object)) return;
    // The first pass runs the self controllers and the second the rest, so groups divide a
    // rectangle whose own size is already set on this axis.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < object->Components().size(); ++i) {
            Component* component = object->Components()[i].get();
            auto* controller = dynamic_cast<ILayoutController*>(component);
            if (!controller || !component->IsActiveAndEnabled()) continue;
            const bool self = dynamic_cast<ILayoutSelfController*>(component) != nullptr;
            if (self == (pass == 0)) Control(controller, axis);
        }
    const Transform* t = rect->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (RectTransform* child = ChildRect(t, i)) Control(child, axis);
}

} // namespace

bool HasLayoutController(const GameObject* object) { return HasEnabled<ILayoutController>(object); }

bool HasLayoutGroup(const GameObject* object) { return HasEnabled<ILayoutGroup>(object); }

// One enabled component that says yes is enough, whatever the others answer. The object must not
// be null.
bool IgnoresLayout(const GameObject* object) {
    for (const auto& component : object->Components())
        if (const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(component.get());
            ignorer && component->IsActiveAndEnabled() && ignorer->IgnoreLayout())
            return true;
    return false;
}

} // namespace internal

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || !layoutRoot->GetGameObject() || !layoutRoot->GetGameObject()->ActiveInHierarchy()) return;
    // Layout components run arbitrary code and may destroy the root, so the weak reference is
    // tested again before each step.
    Weak<RectTransform> root(layoutRoot);
    // Widths are applied before heights are calculated, so an element can base its height on its
    // final width, as wrapped text does.
    for (int axis = 0; axis < 2 && root; ++axis) {
        internal::Calculate(root.Get(), axis);
        if (root) internal::Control(root.Get(), axis);
    }
}

} // namespace Engine
