#pragma once
// A caste's body: its body parts in body order, each with its token, its
// category, the part it hangs from, its body part flags, its tissue layers,
// size, position, names and relations; the records that use the parts
// (natural attacks, body interactions, extra butcher objects) and the gaits;
// and the totals and lists its finaliser derives from the parts and layers.
// The attack and gait records are complete in defs/creature/caste_attack.h
// and caste_gait.h, the interactions and butcher objects in
// defs/creature/caste_records.h.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/owned_list.h"

struct caste_attackst;
struct caste_body_interactionst;
struct caste_extra_butcher_objectst;
struct caste_gaitst;
struct itemst;

// Bits of caste_tissue_layerst::flags.
enum caste_tissue_layer_flag : int32_t {
  CASTE_TISSUE_LAYER_FLAG_CONNECTS = 0,
  CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES = 1,
};

// Body part flags that no token sets: the caste's finaliser derives them.
enum caste_body_part_derived_flag : int32_t {
  BODY_PART_FLAG_TENDONS_ANCHORED = 28,
  BODY_PART_FLAG_LIGAMENTS_ANCHORED = 29,
  BODY_PART_FLAG_NO_SOLID_LAYER = 31,
  BODY_PART_FLAG_HAS_CONNECTOR_CHILD = 34,
  BODY_PART_FLAG_EXTRA_BUTCHER_OBJECT = 35,
  BODY_PART_FLAG_HAS_PREVENTS_COLLAPSE_CHILD = 37,
  BODY_PART_FLAG_HAS_HEAD_CHILD = 39,
};

inline constexpr int32_t CASTE_BODY_PART_FLAG_BITS = 48;
// Parts and layers are numbered with 16 bits: a caste holds at most this many
// parts, and a part at most this many layers.
inline constexpr int32_t MAX_CASTE_BODY_PARTS = 32767;
inline constexpr int32_t MAX_PART_LAYERS = 32767;

// One tissue layer of one body part. A -1 in the four tissue values leaves the
// tissue's own value to the finaliser.
struct caste_tissue_layerst {
  std::string tissue_id;  // a tissue token of the creature
  int32_t tissue = -1;    // its index, when finished
  flagarrayst flags;      // caste_tissue_layer_flag bits
  int32_t relative_thickness = -1;
  int32_t healing_rate = -1;
  int32_t vascular = -1;
  int32_t pain_receptors = -1;
  int16_t position = -1;      // body_part_position
  int16_t relation = -1;      // body_part_relation to related_part
  int16_t related_part = -1;  // index in the caste's body parts

  // Derived when the caste is finished.
  std::vector<int32_t> modifier_slots;  // part appearance modifier slots of this layer
  int32_t global_index = -1;            // among all layers of the caste
  int32_t subordinate_layer = -1;
  int32_t subordinate_global_index = -1;
  int32_t connecting_layer = -1;
  int32_t nonsolid_slot = -1;
  int32_t style_slot = -1;

  caste_tissue_layerst() { flags.resize(8); }
};

struct caste_body_partst {
  std::string token;
  std::string category;
  int16_t parent = -1;  // index in the caste's body parts; -1 for a root
  flagarrayst flags;    // body_part_flag bits, 48 of them
  owned_listst<caste_tissue_layerst> layers;  // outermost first
  int32_t relsize = 1000;
  int32_t number = 1;
  int16_t position = -1;  // body_part_position
  std::vector<std::string> name_singular;  // [0] the name, then the individual names
  std::vector<std::string> name_plural;
  // The relations of this part to others of the caste, in parallel.
  std::vector<int16_t> relation_part, relation_type, relation_extent;

  // Derived when the caste is finished.
  int32_t thickness_total = 0, thickness_base = 0, thickness_energy = 0, thickness_strength = 0;
  uint16_t min_temp = 60001, max_temp = 60001, spec_heat_total = 60001;
  int32_t numbered_group = -1;
  int16_t insulation_energy = 0, insulation_strength = 0, insulation_base = 0;
  int32_t slot_index = -1;  // its place in the body's equipment slots, when it has one

  caste_body_partst() { flags.resize(CASTE_BODY_PART_FLAG_BITS); }
};

// Bits of equipment_slotst::kind: what the slot's part is, its side, and two
// state bits the worn-equipment summary sets.
enum equipment_slot_kind : uint32_t {
  EQUIPMENT_SLOT_LOWERBODY = 1,
  EQUIPMENT_SLOT_UPPERBODY = 2,
  EQUIPMENT_SLOT_STANCE = 4,
  EQUIPMENT_SLOT_HEAD = 8,
  EQUIPMENT_SLOT_GRASP = 16,
  EQUIPMENT_SLOT_STATE_A = 0x20,
  EQUIPMENT_SLOT_RIGHT = 64,
  EQUIPMENT_SLOT_LEFT = 128,
  EQUIPMENT_SLOT_STATE_B = 0x100,
};

// One place of the body where equipment is worn or held, which a unit's
// worn-equipment summary fills afresh each time it asks.
struct equipment_slotst {
  int16_t body_part = -1;
  uint32_t kind = 0;  // equipment_slot_kind bits
  itemst *worn[3] = {};  // not owned
  int32_t first_values[3] = {-1, -1, -1};
  int32_t second_values[3] = {};
  int32_t third_values[3] = {1000000, 1000000, 1000000};
  uint32_t marks[3] = {};

  // Back to the values a summary starts from; the part and kind stay but
  // for the state bits.
  void reset();
};

// A caste's parts, owned by its body.
using caste_body_partlist = std::vector<caste_body_partst *>;

// The plain totals and lists of a caste's body that its finaliser derives from
// the parts and layers.
struct caste_body_valuesst {
    int32_t total_relsize = 0;
    // For every tissue layer of the body, by its global index: its part and
    // its place in the part.
    std::vector<int16_t> layer_part, layer_in_part;
    std::vector<int32_t> numbered_group_masks, layer_nonsolid_slot, nonsolid_layers;
    uint32_t interaction_flags = 0; // bit 0 RETRACT_INTO_BP, bit 1 ROOT_AROUND
    std::vector<int16_t> tissue_mat_type; // parallel to tissue_mat_index
    std::vector<int32_t> tissue_mat_index;
    int32_t thickness_totals[4] = {};
    // Per gait kind, the positions of the slowest, the fastest and the
    // default gait; -1 without gaits of the kind.
    int32_t gait_min_speed[5] = {}, gait_max_speed[5] = {}, gait_default[5] = {};
};

struct caste_body_infost : caste_body_valuesst {
    std::vector<caste_body_partst *> body_parts;  // owned, body order
    std::vector<caste_attackst *> attacks;        // owned, the natural attacks
    std::vector<caste_body_interactionst *> interactions;              // owned
    std::vector<caste_extra_butcher_objectst *> extra_butcher_objects;  // owned
    // Per gait type (caste_gait_type), owned; gait_default picks one of each
    // list, and an index outside the list means none.
    std::vector<caste_gaitst *> gaits[5];
    // Owned; derived on first use by get_equipment_slots and never copied.
    std::vector<equipment_slotst *> equipment_slots;

    caste_body_infost();
    ~caste_body_infost();
    // A copy has parts and records of its own, copied from the source's.
    caste_body_infost(const caste_body_infost &other);
    caste_body_infost &operator=(const caste_body_infost &other);
    // A move hands the parts and records over; the source is left empty.
    caste_body_infost(caste_body_infost &&other) noexcept;
    caste_body_infost &operator=(caste_body_infost &&other) noexcept;

    // Frees the parts and records and empties every list and total.
    void clear();
    // Replaces everything with a copy of the source's parts, records and values.
    void copy_from(const caste_body_infost &source);
    // Whether a body in that state still holds together: one piece, and the
    // head, trunk and grasping parts it has are in a state to live and act.
    // `part_status` has a word per part (bit 2 gone, 0x200000 damaged).
    bool body_is_intact(const std::vector<uint32_t> &part_status) const;
    // The body's equipment slots, one per lower body, upper body, stance,
    // head and grasping part, built on the first call (each part learning its
    // slot) and reset on every call.
    std::vector<equipment_slotst *> &get_equipment_slots();
    // How far `part` lies from `ancestor` up the part tree: out_direct when it
    // is the ancestor or a lower body on it; otherwise the number of parts on
    // the way up (both ends counted), in out_stance when `part` is on a limb
    // that ends in a stance part, else in out_other. -1 where none applies.
    void count_limb_segments(int32_t ancestor, int32_t part, bool &out_direct, int32_t &out_other,
                             int32_t &out_stance) const;
};
