/*
 * Hashes text or a float's four bytes with 32-bit FNV-1a and returns the same bits as a signed
 * number, so results can be negative: empty text gives -2128831035.
 */
#include "tools/layout_import/layout_hash.h"

#include <bit>
#include <cmath>
#include <limits>

namespace Veltra::LayoutImport {

namespace {
constexpr std::uint32_t kOffsetBasis = 2166136261u;
constexpr std::uint32_t kPrime = 16777619u;

std::uint32_t Fnv1a(const unsigned char* bytes, std::size_t count) {
    std::uint32_t hash = kOffsetBasis;
    for (std::size_t i = 0; i < count; ++i) {
        // FNV-1a mixes the byte in before multiplying; the other order gives different hashes.
        hash ^= bytes[i];
        hash *= kPrime;
    }
    return hash;
}
} // namespace

std::int32_t LayoutHash::Of(std::string_view text) {
    return static_cast<std::int32_t>(Fnv1a(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

std::int32_t LayoutHash::Of(float value) {
    // Negative zero compares equal to zero but has other bits, so both become +0.
    if (value == 0.0f) value = 0.0f;
    // NaNs can differ in bits too; one pattern stands for them all.
    if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    // Little-endian byte order on every machine, so the value does not depend on the host.
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    return static_cast<std::int32_t>(Fnv1a(bytes, 4));
}

} // namespace Veltra::LayoutImport
