#pragma once

#include "core/pools/object_pool.h"

#include <vector>

namespace Veltra::Utilities {

// One process-wide pool of lists per element type; a released list comes back empty and
// keeps its capacity.
template <typename T>
class ListPool {
public:
    static std::vector<T>* Get() { return Pool().Get(); }
    static void Release(std::vector<T>* list) { Pool().Release(list); }

private:
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> s_ListPool({}, [](std::vector<T>& list) { list.clear(); });
        return s_ListPool;
    }
};

} // namespace Veltra::Utilities
