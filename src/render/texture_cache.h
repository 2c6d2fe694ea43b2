#pragma once
// The key of the renderer's texture cache: a texture-table index recoloured with a
// foreground and a background colour and composed by a few flags. Each distinct key
// is composed and uploaded once and reused every frame.

#include <cstddef>
#include <cstdint>

struct texture_key {
    int32_t index = 0;
    float fg_r = 1.0f, fg_g = 1.0f, fg_b = 1.0f;
    float bg_r = 0.0f, bg_g = 0.0f, bg_b = 0.0f;
    // bit 0: copy the source without a background fill; bit 1: only keeps keys
    // apart; bit 2: scale to the display tile size.
    uint32_t flags = 0;

    // Floats compare as values, so a NaN never matches.
    bool operator==(const texture_key &other) const;
};

struct texture_key_hash {
    size_t operator()(const texture_key &key) const;
};

// Flag words the callers use.
namespace texture_key_flags {
inline constexpr uint32_t no_background = 1;
inline constexpr uint32_t keep_apart = 2;
inline constexpr uint32_t scale_to_tile = 4;
} // namespace texture_key_flags
