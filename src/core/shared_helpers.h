#pragma once
// Small arithmetic and bookkeeping helpers shared across the simulation:
// integer distances, the weight pair, counter decay, fixed predicates and
// lookups, and the resets of a few small records.

#include <cstdint>
#include <vector>

struct appearance_specst;
struct history_text_contextst;
struct item_skin_tannedst;
struct namest;
struct plant_growth_printst;
struct plant_rawst;

// Truncated Euclidean lengths, computed in single precision.
int32_t distance_2d(int16_t dx, int16_t dy);
int32_t distance_3d(int16_t dx, int16_t dy, int16_t dz);
// |dx| + |dy|, saturated to the 16-bit range.
int16_t manhattan_2d(int16_t dx, int16_t dy);

// The exact product 10 * a * b split into whole units and millionths.
struct weight_pairst {
  int32_t whole = 0;
  int32_t millionths = 0;
};
void make_weight_pair(weight_pairst& out, int32_t a, int32_t b);

// An entry whose counter runs down by one while positive and by `rate` once it
// has reached 0, never below DECAY_COUNTER_FLOOR.
struct timed_counterst {
  int32_t counter = 0;
  int32_t rate = 0;
};
inline constexpr int32_t DECAY_COUNTER_FLOOR = -200000;
// Decays every entry, then clears bit 0 of the owner's flag word.
void decay_entry_counters(std::vector<timed_counterst>& entries, uint32_t& owner_flags);

// Tile types 83, 356-360 and 446-464.
bool tiletype_is_solid_ice(int16_t tiletype);

// Whether the plant at `index` grows in any surface biome (plant flags 22 to
// 52 and 59 to 75); false for an index outside the list.
bool definition_has_flag_in_set(const std::vector<plant_rawst *>& plants, int32_t index);

// Print `entry_index` of growth `growth_index` of the plant that a plant
// material (types 419 to 618) names by `plant_index`; null when the material
// is not a plant's or any index is out of range.
plant_growth_printst* plant_sub_entry(const std::vector<plant_rawst *>& plants, int16_t growth_index,
                                      int16_t mat_type, int32_t plant_index, int32_t entry_index);

// Appends to the appearance ranges a random byte range for each body and part appearance
// gene of the creature (race index) and an open pick for each colour gene, in
// gene order. An index that names no creature leaves them unchanged.
void fill_modifier_ranges(appearance_specst& appearance, int16_t creature_id);

// A new tanned skin with every field at its default and the next item id.
item_skin_tannedst* new_item_skin_tanned();

// Returns a name to the state of a newly made one (no words, no language, no type).
void namest_clear(namest& name);
// Returns a text context to its fresh state: no markup, no subject, no speaker.
void init_history_text_context(history_text_contextst& context);

// For virtual operations that have nothing to do.
void no_operation();
