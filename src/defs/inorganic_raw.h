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
struct lua_State;

struct inorganic_metal_listst {
  std::vector<int16_t> index;
  std::vector<int16_t> chance;
};

// Where an inorganic occurs: per entry a layer kind (environment) or a stone
// (ENVIRONMENT_SPEC), an inclusion type and a frequency.
struct inorganic_environmentst {
  std::vector<int16_t> location;  // layer_type, or inorganic index for ENVIRONMENT_SPEC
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
  int16_t layer_pick_counts[2] = {0, 0};  // see pick_layer_stone
  materialst material;

  inorganic_rawst() { flags.resize(32); }
  inorganic_rawst(const inorganic_rawst &) = delete;
  inorganic_rawst &operator=(const inorganic_rawst &) = delete;

  // The geology queries of the world generator (defs/plant/geology_queries.h).
  // Whether the inorganic is a stone of layer kind 0 to 8 (soil,
  // sedimentary, metamorphic, igneous extrusive, igneous intrusive, ocean
  // soil, sandy soil, shallow and deep ocean sediment); false for other kinds.
  bool is_layer_stone(int32_t layer_kind) const;
  // How often (1 to 100) it occurs as an inclusion of `inclusion` in a host:
  // host kind 0 a layer of `layer_kind` (or the stone `host`), 1 to 3 the
  // stone `host`; 0 when it does not, for itself as host and other kinds.
  int32_t inclusion_frequency(int32_t layer_kind, int16_t host, int32_t host_kind, int32_t inclusion) const;
  // Whether it can occur in the world's geology at all.
  bool occurs_in_geology() const;
  // Pushes the table the generator scripts see of the inorganic, a copy
  // (defs/material/material_lua.h).
  void push_lua_table(lua_State *state) const;
};

// What a filtered pick asks of an inorganic: flags of the inorganic and of
// its material that it must have and must not have; the counts say how many
// entries (0 to 10) of each list are used.
struct inorganic_filterst {
  int32_t required_inorganic_flags[10] = {};
  int32_t required_material_flags[10] = {};
  int32_t forbidden_inorganic_flags[10] = {};
  int32_t forbidden_material_flags[10] = {};
  int32_t counts[4] = {};  // in the order of the lists above
};

struct inorganic_listst {
  std::vector<inorganic_rawst *> inorganics;  // owned, creation order
  // Positions in `inorganics` of the cheap ones, rebuilt on demand
  // (defs/material/inorganic_queries.h). Positions rather than records, so
  // that taking inorganics away never leaves the list pointing at freed ones.
  std::vector<int32_t> cheap_inorganics;

  inorganic_listst() = default;
  ~inorganic_listst();
  inorganic_listst(const inorganic_listst &) = delete;
  inorganic_listst &operator=(const inorganic_listst &) = delete;
  void clear();
  // Enters the materials of inorganics first to end - 1 in the use lists
  // (defs/material/material_use_lists.cpp), for a batch of generated ones.
  void register_material_uses(int32_t first, int32_t end);

  // The queries of defs/material/inorganic_queries.h.
  // Rebuilds cheap_inorganics: every inorganic whose material value is at
  // most three times the lowest positive value among all of them.
  void rebuild_cheap_list();
  // A uniform pick among the inorganics that pass the filter, or -1.
  int32_t pick_random_filtered(const inorganic_filterst &filter) const;
  // Appends one text and one value per use of the inorganic: sharp blades,
  // the strands and metals drawn from it, and the reactions it is used in
  // (value: the reaction index, else -1).
  void describe_uses(int32_t index, std::vector<std::string> &texts, std::vector<int32_t> &values) const;
};
