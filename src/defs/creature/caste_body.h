#pragma once
// A caste's own body: its body parts (copied from body definitions and renamed
// by glosses) with the tissue layers laid on them, and the body part
// selectors the caste tags choose parts with. BODY appends the parts of a body
// definition, each connected to a part already there; BODYGLOSS rewrites
// every part's names.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/creature/owned_list.h"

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

  caste_body_partst() { flags.resize(CASTE_BODY_PART_FLAG_BITS); }
};

using caste_body_partlist = owned_listst<caste_body_partst>;

// How a caste tag chooses parts: by a body part flag, by token, or by category
// (the category ALL choosing every part).
struct body_part_selectorst {
  int16_t kind = -1;  // body_part_selector_kind
  std::string value;
  int16_t flag = -1;  // the body part flag of a BY_TYPE value

  bool matches(const caste_body_partst &part) const;
};

// Converts the selector words: the kind with its converter (reporting), and a
// BY_TYPE value with the body part flag converter (reporting by
// `report_flag`). False when the kind is not recognised.
bool make_body_part_selector(body_part_selectorst &out, const std::string &kind, const std::string &value,
                             bool report_flag = true);

// Appends the parts of the body definition `token` (the one read last), each
// connected to the parts already there that its connection rule names. False
// when there is no such body. A body that would take the caste past
// MAX_CASTE_BODY_PARTS adds nothing at all and sets `over_limit`, so the part
// tree never holds an index it cannot store.
bool caste_add_body_template(caste_body_partlist &parts, const std::string &token, bool &over_limit);

// Rewrites every part's names by the body gloss `token` (the one read last);
// false when there is no such gloss.
bool caste_apply_body_gloss(caste_body_partlist &parts, const std::string &token);
