/*
 * Maps C++ types to dotted names and back to factories, base links and enum value names, all in
 * one process-wide registry. Registration derives a type's name from its type_info, then stores
 * whichever factories the type supports under that name. Later calls work from the text alone:
 * they create by name, or follow base names upwards. Each public function takes the registry's
 * lock itself, so none may be called by code already holding it.
 */
#include "engine/assets/type_registry.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <typeindex>
#include <memory>
#include <mutex>

namespace Engine {

namespace {

// One non-recursive mutex covers every map. `std::less<>` lets the string maps be searched with a
// string_view, without building a string.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::function<Component*(GameObject*)>, std::less<>> components;
    std::map<std::string, std::function<Asset*()>, std::less<>> assets;
    std::map<std::string, std::string, std::less<>> bases; // full name -> base full name
    std::map<std::type_index, std::vector<std::pair<long long, std::string>>> enums;
    std::map<std::type_index, std::string> names;
    // Holds every registered name, including types with neither factory nor base, which appear in
    // no other map.
    std::set<std::string, std::less<>> known;
};

// Built on first use, so registrations made during static initialisation find it ready whatever
// the order of source files.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string Demangle(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the `std::free` deleter. If it fails,
    // the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

// "Veltra::Patterns::SceneManager<Veltra::SaveManager>" -> "Veltra.Patterns.SceneManager<Veltra.SaveManager>";
// anonymous namespaces and "(anonymous namespace)" parts are dropped.
std::string DottedName(std::string text) {
    // Must run before the colons are replaced, because the pattern itself contains "::".
    const std::string anonymous = "(anonymous namespace)::";
    for (std::size_t at; (at = text.find(anonymous)) != std::string::npos;) text.erase(at, anonymous.size());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair of colons becomes one dot and the extra step skips the second colon; a single
        // colon is copied as it is.
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The position where the last name segment starts, ignoring template arguments.
std::size_t LastSegment(const std::string& full) {
    // Dots inside angle brackets belong to template arguments and are passed over. In "A.B<C.D>"
    // only the first dot counts, so the result is 2 and the short name is "B<C.D>".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        else if (full[i] == '>') --depth;
        else if (full[i] == '.' && depth == 0) start = i + 1;
    }
    return start;
}

} // namespace

std::string Types::FullName(const std::type_info& type) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // The name is worked out once per type and then served from the cache.
    auto key = std::type_index(type);
    auto it = registry.names.find(key);
    if (it != registry.names.end()) return it->second;
    std::string name = DottedName(Demangle(type));
    registry.names.emplace(key, name);
    return name;
}

std::string Types::ShortName(const std::type_info& type) {
    std::string full = FullName(type);
    return full.substr(LastSegment(full));
}

std::string Types::Namespace(const std::type_info& type) {
    std::string full = FullName(type);
    std::size_t start = LastSegment(full);
    // `start` lies just past the dot, so one less leaves the dot out: "A.B" gives "A". A start of
    // 0 means there is no namespace, and subtracting would wrap round.
    return start == 0 ? std::string() : full.substr(0, start - 1);
}

// `typeid` on a reference to a polymorphic object yields its dynamic type, so a derived object
// reports its own name.
std::string Types::FullNameOf(const Object& object) { return FullName(typeid(object)); }
std::string Types::ShortNameOf(const Object& object) { return ShortName(typeid(object)); }

// Adding a name again replaces only the parts the new entry supplies; an absent base or factory
// leaves the earlier one in place.
void Types::Add(Entry entry) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (!entry.baseName.empty()) registry.bases[entry.name] = entry.baseName;
    if (entry.addComponent) registry.components[entry.name] = std::move(entry.addComponent);
    if (entry.createAsset) registry.assets[entry.name] = std::move(entry.createAsset);
    registry.known.insert(entry.name);
}

bool Types::IsRegistered(std::string_view fullName) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.known.find(fullName) != registry.known.end();
}

Component* Types::AddComponent(GameObject* object, std::string_view fullName) {
    // The factory is copied out and run after the lock is released. Creating a component can run
    // code that calls back into Types, which would deadlock on the held mutex.
    std::function<Component*(GameObject*)> add;
    {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.components.find(fullName);
        if (it != registry.components.end()) add = it->second;
    }
    // A null object is turned away here because the registered factory dereferences it.
    if (!add || !object) {
        Debug::LogError(format("[Types] no component type named {}", fullName));
        return nullptr;
    }
    return add(object);
}

Asset* Types::CreateAsset(std::string_view fullName) {
    // Copied and run outside the lock for the same reason as in AddComponent.
    std::function<Asset*()> create;
    {
        auto& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.assets.find(fullName);
        if (it != registry.assets.end()) create = it->second;
    }
    if (!create) {
        Debug::LogError(format("[Types] no asset type named {}", fullName));
        return nullptr;
    }
    return create();
}

bool Types::IsSubclassOrSame(std::string_view fullName, std::string_view baseFullName) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Climbs one base name per step. With C registered on B and B on A, asking C against A
    // compares C, B, then A and succeeds. A name always matches itself, registered or not, and a
    // type registered without a base ends the climb.
    std::string current(fullName);
    // Bounded walk: a registration mistake must not loop for ever.
    for (int depth = 0; depth < 64; ++depth) {
        if (current == baseFullName) return true;
        auto it = registry.bases.find(current);
        if (it == registry.bases.end()) return false;
        current = it->second;
    }
    return false;
}

std::vector<std::pair<long long, std::string>>& Types::EnumTable(const std::type_info& type) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Creates an empty table on first request. Map nodes do not move, so the reference stays valid
    // as other enums are added.
    return registry.enums[std::type_index(type)];
}

std::string Types::EnumName(const std::type_info& type, long long value) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.enums.find(std::type_index(type));
    // If several names share a value, the first registered wins. An unknown value comes back as
    // its decimal text, so 7 gives "7".
    if (it != registry.enums.end())
        for (auto& [v, name] : it->second)
            if (v == value) return name;
    return std::to_string(value);
}

bool Types::TryParseEnum(const std::type_info& type, std::string_view name, long long& value) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.enums.find(std::type_index(type));
    if (it == registry.enums.end()) return false;
    // The match is exact, including case, and decimal text from EnumName is not parsed back. On
    // failure `value` keeps what it held.
    for (auto& [v, n] : it->second)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

} // namespace Engine
