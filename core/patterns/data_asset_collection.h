#pragma once

#include "core/patterns/resource_path_attribute.h"
#include "engine/assets/resources.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Veltra::Patterns {

template <typename U>
class IGUID {
public:
    virtual ~IGUID() = default;
    virtual U GUID() const = 0;
};

// An abstract definition asset: every definition of type T lies under the folders of T's
// AssetPathsAttribute and is found by its GUID of type U.
template <typename T, typename U>
class DataAssetCollection : public Engine::Asset, public IGUID<U> {
public:
    U m_GUID{};

    U GUID() const override { return m_GUID; }

    static const std::vector<T*>& LoadedDefinitions() {
        Loaded& loaded = Engine::Runtime::RunState<Loaded>();
        if (!loaded.done) Reload();
        Purge(loaded);
        return loaded.definitions;
    }

    static void Reload() {
        Loaded& loaded = Engine::Runtime::RunState<Loaded>();
        loaded.definitions.clear();
        loaded.weak.clear();
        loaded.done = true;
        try {
            for (const std::string& path : AssetPathsAttribute<T>::AssetPaths())
                for (T* definition : Engine::Resources::LoadAll<T>(path)) {
                    loaded.definitions.push_back(definition);
                    loaded.weak.emplace_back(definition);
                }
        } catch (const std::exception& e) {
            Engine::Debug::Log(e.what());
            Engine::Debug::LogError(e.what());
        }
    }

    template <typename X> static X* GetDefinition(const U& guid) {
        for (T* definition : LoadedDefinitions())
            if (definition->GUID() == guid) return dynamic_cast<X*>(definition);
        return nullptr;
    }

    template <typename X> static std::vector<X*> GetDefinitions(bool includeSubclasses) {
        std::vector<X*> result;
        for (T* definition : LoadedDefinitions()) {
            X* typed = dynamic_cast<X*>(definition);
            if (!typed) continue;
            if (includeSubclasses || typeid(*definition) == typeid(X)) result.push_back(typed);
        }
        return result;
    }

    // "<b>{name}</b>\t{value}\t" for each public member the type describes.
    std::string ToString() const {
        std::vector<std::pair<std::string, std::string>> members;
        DescribeMembers(members);
        std::string text;
        for (auto& [name, value] : members) text += Engine::format("<b>{}</b>\t{}\t", name, value);
        return text;
    }
    void PrintDefinition() const { Engine::Debug::Log(ToString()); }
    static void PrintAllDefinitions() {
        for (T* definition : LoadedDefinitions()) Engine::Debug::Log(definition->ToString());
    }

protected:
    // Properties first, then fields, as name and text; C++ has no reflection to find them.
    virtual void DescribeMembers(std::vector<std::pair<std::string, std::string>>& members) const {
        members.emplace_back("GUID", Engine::format("{}", m_GUID));
    }

private:
    // What one engine run has loaded; a new runtime loads afresh.
    struct Loaded {
        std::vector<T*> definitions;
        std::vector<Engine::Weak<T>> weak;
        bool done = false;
    };

    // Definitions destroyed meanwhile drop out rather than dangle.
    static void Purge(Loaded& loaded) {
        auto& list = loaded.definitions;
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (loaded.weak[i]) {
                list[out] = list[i];
                loaded.weak[out] = loaded.weak[i];
                ++out;
            }
        list.resize(out);
        loaded.weak.resize(out);
    }
};

} // namespace Veltra::Patterns
