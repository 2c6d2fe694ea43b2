#pragma once
// 64-bit FNV-1a: a small, fast, well-spread hash over bytes for the program's
// own hash tables (token tables, the renderer's texture cache). Chained calls
// hash a sequence of fields: pass the previous result as the seed.

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr uint64_t FNV1A_OFFSET_BASIS = 14695981039346656037ull;
inline constexpr uint64_t FNV1A_PRIME = 1099511628211ull;

inline uint64_t fnv1a(const void *data, size_t size, uint64_t hash = FNV1A_OFFSET_BASIS)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= FNV1A_PRIME;
    }
    return hash;
}

inline uint64_t fnv1a(std::string_view text, uint64_t hash = FNV1A_OFFSET_BASIS)
{
    return fnv1a(text.data(), text.size(), hash);
}
