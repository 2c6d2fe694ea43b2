#pragma once
// inorganic_rawst: one stone, ore, gem, metal, soil or other lifeless
// substance, with its one material and where it occurs; inorganic_listst: the
// world's lists of them. The readers are in defs/material/inorganic_reader.h.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/inorganic_flags.h"
#include "defs/material.h"

// Metals drawn from an inorganic: inorganic index and chance in percent, kept
// as two parallel lists.
struct inorganic_metal_listst {
  std::vector<int16_t> index;
  std::vector<int16_t> chance;
};

// Where an inorganic occurs: per entry a layer kind (environment) or a stone
// (environment spec), an inclusion type and a frequency.
struct inorganic_environmentst {
  std::vector<int16_t> location;  // layer_type, or inorganic index for a spec
  std::vector<int16_t> type;      // inclusion_type
  std::vector<uint8_t> probability;
};

struct inorganic_rawst {
  std::string token;
  std::vector<std::string> current_definition;  // the stored tags
  flagarrayst flags;  // 4 bytes
  int32_t source_hfid = -1;
  int32_t source_enid = -1;
  std::vector<std::string> metal_ore_tokens;  // until finalisation
  inorganic_metal_listst smelt_inorganic;  // METAL_ORE
  std::vector<std::string> thread_metal_tokens;  // until finalisation
  inorganic_metal_listst thread_inorganic;  // THREAD_METAL
  std::vector<int32_t> involved_reaction;  // reactions using it as a reagent
  std::vector<std::string> environment_spec_tokens;  // until finalisation
  inorganic_environmentst environment_spec;  // inside the named stones
  inorganic_environmentst environment;  // inside layers of the named kind
  int16_t layer_pick_counts[2] = {0, 0};
  materialst material;

  inorganic_rawst() { flags.resize(32); }
  inorganic_rawst(const inorganic_rawst &) = delete;
  inorganic_rawst &operator=(const inorganic_rawst &) = delete;
};

struct inorganic_listst {
  std::vector<inorganic_rawst *> inorganics;  // owned, creation order
  std::vector<inorganic_rawst *> cheap_inorganics;

  inorganic_listst() = default;
  ~inorganic_listst();
  inorganic_listst(const inorganic_listst &) = delete;
  inorganic_listst &operator=(const inorganic_listst &) = delete;
  void clear();
};
