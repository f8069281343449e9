#pragma once

#include "core/ui/i_dyn_scroll_view_item.h"
#include "engine/assets/object_template.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace Veltra {

namespace internal {

// Whether a data item is none: a null pointer, an empty optional, a destroyed object.
template <typename T> bool IsNoneItem(const T& item) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return item == nullptr;
    else if constexpr (requires { item.IsNone(); })
        return item.IsNone();
    else if constexpr (requires { item.has_value(); })
        return !item.has_value();
    else if constexpr (requires { static_cast<bool>(item); item.get(); })
        return !item;
    else
        return false;
}

} // namespace internal

// Shows a list of data items as a list of widgets (typically the content of a scroll view),
// reusing them: widget i shows item i, widgets beyond the data are hidden, none is destroyed.
// U is the widget's root component; every component of a widget that implements
// IDynScrollViewItem<T> is handed the widget's item.
//   view->templateSource = rowTemplate;       // copies are made from it
//   view->templateWidget = rowPlacedInList;   // optional: becomes widget 0
//   view->SetData(crops);
template <typename T, typename U>
class DynScrollView : public Engine::Component {
public:
    using WidgetCallback = std::function<void(U& widget, const T& item, int index)>;

    // The widget placed in the list itself ("template"): when its object is active at the first
    // enable it is hidden and becomes widget 0.
    Engine::Weak<U> templateWidget;
    // What new widgets are made from; its root carries U.
    Engine::Weak<Engine::ObjectTemplate> templateSource;
    // Where new widgets go; this component's own object when unset.
    Engine::Weak<Engine::GameObject> targetParent;
    // Shown while the data is empty, hidden otherwise.
    Engine::Weak<Engine::GameObject> noDataObject;

    WidgetCallback OnInstantiate;
    // A hidden widget is shown again.
    WidgetCallback OnActivate;
    WidgetCallback OnPreSetData;
    WidgetCallback OnPostSetData;
    // A widget is hidden because the data got shorter.
    std::function<void(U& widget)> OnRemoveWidget;
    // At the end of every SetData.
    std::function<void()> OnResetScrollPosition;

    void SetData(std::span<const T> data) { SetData(std::vector<T>(data.begin(), data.end())); }
    void SetData(std::vector<T> data);
    // None when no data has been set or the widget shows none.
    std::optional<T> GetDataForWidget(const U* widget) const;
    // -1 when no data has been set or the widget is not one of this view's.
    int GetIndexForWidget(const U* widget) const;

    // Index = data index; only grows.
    const std::vector<Engine::Weak<U>>& Widgets() const { return widgets; }
    const std::vector<Engine::Weak<U>>& ActiveWidgets() const { return activeWidgets; }

protected:
    void OnEnable() override {
        if (!_isEnabled) EnablingStep();
    }

private:
    void EnablingStep();
    U* MakeWidget(int index);
    void Deliver(U& widget, const T& item);

    std::vector<Engine::Weak<U>> widgets;
    std::vector<Engine::Weak<U>> activeWidgets;
    std::vector<T> _data;
    bool _hasData = false;
    bool _isEnabled = false;
    bool _settingData = false;
    std::vector<IDynScrollViewItem<T>*> _receivers;
};

template <typename T, typename U> void DynScrollView<T, U>::EnablingStep() {
    _isEnabled = true;
    U* placed = templateWidget.Get();
    if (!placed || !placed->GetGameObject()->ActiveInHierarchy()) return;
    placed->GetGameObject()->SetActive(false);
    widgets.assign(1, templateWidget);
}

template <typename T, typename U> void DynScrollView<T, U>::SetData(std::vector<T> data) {
    if (_settingData) {
        Engine::Debug::LogError("[DynScrollView] SetData was called again from one of its own callbacks");
        return;
    }
    _settingData = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_settingData};
    if (!_isEnabled) EnablingStep();
    if (Engine::GameObject* empty = noDataObject.Get()) empty->SetActive(data.empty());
    _data = std::move(data);
    _hasData = true;
    activeWidgets.clear();
    for (std::size_t i = 0; i < _data.size(); ++i) {
        const T& item = _data[i];
        const int index = static_cast<int>(i);
        U* widget = i < widgets.size() ? widgets[i].Get() : nullptr;
        if (!widget) {
            // A new index, or a widget someone else destroyed.
            widget = MakeWidget(index);
            if (!widget) break;
            if (i < widgets.size())
                widgets[i] = widget;
            else
                widgets.emplace_back(widget);
            if (OnInstantiate) OnInstantiate(*widget, item, index);
        }
        Engine::GameObject* object = widget->GetGameObject();
        if (!object->ActiveSelf()) {
            object->SetActive(true);
            if (OnActivate) OnActivate(*widget, item, index);
        }
        object->SetActive(true);
        activeWidgets.emplace_back(widget);
        if (OnPreSetData) OnPreSetData(*widget, item, index);
        Deliver(*widget, item);
        if (OnPostSetData) OnPostSetData(*widget, item, index);
    }
    for (std::size_t i = _data.size(); i < widgets.size(); ++i) {
        U* widget = widgets[i].Get();
        if (!widget) continue;
        widget->GetGameObject()->SetActive(false);
        if (OnRemoveWidget) OnRemoveWidget(*widget);
    }
    if (OnResetScrollPosition) OnResetScrollPosition();
}

template <typename T, typename U> U* DynScrollView<T, U>::MakeWidget(int index) {
    Engine::GameObject* parent = targetParent.Get();
    if (!parent) parent = GetGameObject();
    const Engine::ObjectTemplate* source = templateSource.Get();
    if (!source) {
        Engine::Debug::LogError("[DynScrollView] there is no template to make widget " + std::to_string(index) +
                                " from on " + GetGameObject()->GetName());
        return nullptr;
    }
    // Made under the parent, the copy keeps the local layout the template gives it.
    Engine::GameObject* made = Engine::Instantiate(source, parent->GetTransform());
    if (!made) return nullptr;
    U* widget = made->GetComponent<U>();
    if (!widget) {
        Engine::Debug::LogError("[DynScrollView] the template " + source->GetName() + " makes no widget");
        Engine::Object::DestroyImmediate(made);
        return nullptr;
    }
    made->GetTransform()->SetLocalScale(Engine::Vector3::One());
    return widget;
}

template <typename T, typename U> void DynScrollView<T, U>::Deliver(U& widget, const T& item) {
    _receivers.clear();
    widget.GetGameObject()->GetComponents(_receivers);
    const bool none = internal::IsNoneItem(item);
    for (IDynScrollViewItem<T>* receiver : _receivers) {
        if (none)
            receiver->ClearData();
        else
            receiver->SetData(item);
    }
}

template <typename T, typename U> std::optional<T> DynScrollView<T, U>::GetDataForWidget(const U* widget) const {
    const int index = GetIndexForWidget(widget);
    if (index < 0 || index >= static_cast<int>(_data.size())) return std::nullopt;
    return _data[static_cast<std::size_t>(index)];
}

template <typename T, typename U> int DynScrollView<T, U>::GetIndexForWidget(const U* widget) const {
    if (!_hasData || !widget) return -1;
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i].Get() == widget) return static_cast<int>(i);
    return -1;
}

} // namespace Veltra
