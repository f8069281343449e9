// Loads arbitrary bytes as a slot image. A load must either fail cleanly, leaving the container
// empty, or succeed; a successful load saved once is normalised, and loading and saving that
// image again must give the same bytes.
#include "fuzz/fuzz_entry.h"

#include "flow/save/storage_container.h"

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

namespace Farmyard::Fuzz {

int StorageLoad(const std::uint8_t* data, std::size_t size) {
    const auto container = std::make_shared<Veltra::StorageContainer>();
    container->GetChunk("before load");
    if (!container->TryLoad(std::span<const std::uint8_t>(data, size))) {
        if (container->ChunkCount() != 0) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> normalised = container->Save();
    const auto reloaded = std::make_shared<Veltra::StorageContainer>();
    if (!reloaded->TryLoad(normalised)) std::abort();
    if (reloaded->Save() != normalised) std::abort();
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::StorageLoad)
