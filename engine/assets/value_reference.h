#pragma once

#include "engine/assets/asset.h"

#include <string>

namespace Engine {

// A shared value held in an asset, so that several components read and write one number.
template <typename T>
class VariableAsset : public AssetType<VariableAsset<T>> {
public:
    T value{};
    const T& Value() const { return value; }
    void SetValue(const T& v) { value = v; }
};

using IntVariable = VariableAsset<int>;
using FloatVariable = VariableAsset<float>;
using BoolVariable = VariableAsset<bool>;
using StringVariable = VariableAsset<std::string>;

// Either a constant or a link to a shared variable asset.
template <typename T>
struct ValueReference {
    bool useConstant = true;
    T constantValue{};
    Weak<VariableAsset<T>> variable;

    ValueReference() = default;
    ValueReference(T constant) : constantValue(std::move(constant)) {}
    explicit ValueReference(VariableAsset<T>* shared) : useConstant(false), variable(shared) {}

    // A link to a missing variable reads as the type's default.
    T Value() const {
        if (useConstant) return constantValue;
        if (auto* v = variable.Get()) return v->value;
        return T{};
    }
    operator T() const { return Value(); }
};

using IntReference = ValueReference<int>;
using FloatReference = ValueReference<float>;
using BoolReference = ValueReference<bool>;
using StringReference = ValueReference<std::string>;

// A text asset, for texts that several places show.
class TextAsset : public AssetType<TextAsset> {
public:
    std::string text;
};

// A text that is not set, a fixed text, or a link to a text asset.
struct TextReference {
    enum class Mode { Undefined, Fixed, Linked };
    Mode mode = Mode::Undefined;
    std::string fixedText;
    Weak<TextAsset> linked;

    static TextReference Fixed(std::string text) {
        TextReference r;
        r.mode = Mode::Fixed;
        r.fixedText = std::move(text);
        return r;
    }
    static TextReference Linked(TextAsset* asset) {
        TextReference r;
        r.mode = Mode::Linked;
        r.linked = asset;
        return r;
    }
    bool IsDefined() const { return mode != Mode::Undefined; }
    std::string Value() const {
        switch (mode) {
        case Mode::Fixed: return fixedText;
        case Mode::Linked: return linked ? linked->text : std::string();
        case Mode::Undefined: break;
        }
        return {};
    }
};

} // namespace Engine
