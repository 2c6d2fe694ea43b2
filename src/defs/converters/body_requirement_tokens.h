#pragma once
// The body requirements that generated creatures are made to meet
// (MUST_HAVE_TAIL, CANNOT_HAVE_SHELL, HUMANOIDABLE ...): one bit each of a
// 64-bit requirement word. The other fixed token maps of this kind are the
// biome map (biome_type_tokens, defs/geology_vocab.h) and the site kind map
// (site_type_table, defs/site_world_vocab.h).

#include <cstdint>
#include <string_view>

#include "defs/token_table.h"

// Token to bit number (0 to 32) and back.
extern const token_table16 body_requirement_bit_tokens;

// The requirement word of a token (one bit set), or 0 for a token that names
// no requirement.
uint64_t body_requirement_from_token(std::string_view token);
