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
        if (_runtimeId != Engine::Runtime::CurrentId() || !_loaded) Reload();
        Purge();
        return m_LoadedDefinitions;
    }

    static void Reload() {
        _runtimeId = Engine::Runtime::CurrentId();
        m_LoadedDefinitions.clear();
        m_Weak.clear();
        _loaded = true;
        try {
            for (const std::string& path : AssetPathsAttribute<T>::AssetPaths())
                for (T* definition : Engine::Resources::LoadAll<T>(path)) {
                    m_LoadedDefinitions.push_back(definition);
                    m_Weak.emplace_back(definition);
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
    // Definitions destroyed meanwhile drop out rather than dangle.
    static void Purge() {
        auto& list = m_LoadedDefinitions;
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (m_Weak[i]) {
                list[out] = list[i];
                m_Weak[out] = m_Weak[i];
                ++out;
            }
        list.resize(out);
        m_Weak.resize(out);
    }
    static inline std::vector<T*> m_LoadedDefinitions;
    static inline bool _loaded = false;
    static inline std::vector<Engine::Weak<T>> m_Weak;
    static inline std::uint64_t _runtimeId = 0;
};

} // namespace Veltra::Patterns
