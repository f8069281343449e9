/*
 * Numbers property names through one process-wide table: the map finds a name's id and the deque
 * finds an id's name. Both directions take the same mutex.
 */
#include "engine/render/shader.h"

#include <deque>
#include <map>
#include <mutex>

namespace Engine {

namespace {
struct PropertyNames {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    std::deque<std::string> names; // a deque keeps handed-out references valid
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}
} // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& table = Names();
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(name); it != table.ids.end()) return it->second;
    // The id is the name's index in the deque, so the third new name gets 2. Names are never
    // removed, which keeps ids stable.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    auto& table = Names();
    std::lock_guard lock(table.mutex);
    if (id < 0 || id >= static_cast<int>(table.names.size())) return none;
    return table.names[static_cast<std::size_t>(id)];
}

} // namespace Engine
