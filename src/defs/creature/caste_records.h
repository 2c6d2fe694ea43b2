#pragma once
// The records a caste owns besides its body parts, attacks and gaits (which
// are in caste_attack.h and caste_gait.h): extra butcher objects, body
// interactions, appearance and colour modifiers, tissue style units,
// shearable layers, secretions, sounds and material force multipliers. The caste tags make and fill them; words that
// name materials, items, colours, shapes and interactions stay text until the
// creature is finished, which resolves them into indices.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/creature/can_do_interaction.h"

struct caste_extra_butcher_objectst {
  int16_t body_part = -1;
  std::string shape_token;
  int32_t shape = -1;  // shape descriptor, when finished
  std::string item_token, item_subtype_token, mat_token, mat_sub_1, mat_sub_2;
  int16_t item_type = -1, item_subtype = -1, mat_type = -1;
  int32_t mat_index = -1;
  uint32_t flags = 0;  // bit 0: any hard stone
};

enum caste_body_interaction_kind : int32_t {
  CASTE_BODY_INTERACTION_RETRACT_INTO_BP = 0,
  CASTE_BODY_INTERACTION_CAN_DO_INTERACTION = 1,
  CASTE_BODY_INTERACTION_ROOT_AROUND = 2,
};

struct caste_body_interactionst {
  int32_t kind = CASTE_BODY_INTERACTION_RETRACT_INTO_BP;
  can_do_interactionst interaction;
};

// How a modifier's value changes over time.
enum appearance_rate_scale : int16_t {
  APPEARANCE_RATE_DAILY,
  APPEARANCE_RATE_WEEKLY,
  APPEARANCE_RATE_MONTHLY,
  APPEARANCE_RATE_YEARLY,
  APPEARANCE_RATE_SCALE_COUNT
};

// One inherited appearance variation of a caste's whole body (height,
// broadness); also the first part of a part or layer modifier.
struct caste_appearance_modifierst {
  int16_t type = -1;  // appearance modifier type
  int32_t ranges[7] = {100, 100, 100, 100, 100, 100, 100};
  int32_t desc_range[6] = {10, 50, 95, 105, 150, 190};
  int32_t rate = 0;
  int16_t rate_scale = APPEARANCE_RATE_YEARLY;
  int32_t rate_min = 0, rate_max = 10000;
  int32_t rate_start = 0;  // age in days
  int32_t rate_end = -1;   // -1: never
  int32_t importance = 100;
  std::string noun;
  int16_t noun_number = -1;   // SINGULAR 0, PLURAL 1
  int16_t genetic_model = 0;  // MIX 0, DOMINANT_LESS 1, DOMINANT_MORE 2, NONE -1
  int32_t gene_slot = -1;     // first genetic slot, when finished
  int32_t gene_index = -1;    // the creature's appearance gene
};

// A modifier of chosen body parts (layer -1) or tissue layers.
struct caste_part_appearance_modifierst : caste_appearance_modifierst {
  std::vector<int16_t> body_parts;  // parallel to layers
  std::vector<int16_t> layers;
};

struct caste_color_modifierst {
  std::vector<int32_t> color_ids, color_weights;  // when finished
  std::vector<int16_t> body_parts, layers;
  int16_t replacement = 0;  // FADE 0, ROOT 1
  int32_t start = 0, end = 0;  // ages in days
  int32_t importance = 2000;
  std::string noun;
  int16_t noun_number = -1;
  int16_t genetic_model = 1;  // DOMINANT_LESS
  int32_t gene_slot = -1;
  int32_t gene_index = -1;
  // The colour and weight words of the tag, in parallel; emptied when finished.
  std::vector<std::string> color_tokens, weight_texts;
};

struct caste_tissue_style_unitst {
  std::string id;
  std::vector<int16_t> body_parts, layers;
  std::vector<int16_t> styles;      // tissue_shaping values
  std::vector<int32_t> pair_slots;  // one per (part, layer) pair, -1 when made
  int32_t gene_index = -1;
  std::string noun;
  int16_t noun_number = -1;
};

struct caste_shearable_tissue_layerst {
  int16_t modifier_type = -1;
  int32_t value = 0;
  std::vector<int16_t> body_parts, layers;
  std::vector<int32_t> pair_slots;
};

enum caste_secretion_trigger : int32_t {
  SECRETION_TRIGGER_CONTINUOUS = 0,
  SECRETION_TRIGGER_EXTREME_EMOTION = 1,
  SECRETION_TRIGGER_EXERTION = 2,
};

struct caste_secretionst {
  int16_t mat_type = -1;  // when finished
  int32_t mat_index = -1;
  int16_t state = -1;  // material_state
  std::string mat_1, mat_2, mat_3;
  std::vector<int16_t> parts, layers;  // in parallel
  int32_t trigger = SECRETION_TRIGGER_CONTINUOUS;
};

struct caste_soundst {
  int32_t kind = 1;  // ALERT 0, PEACEFUL_INTERMITTENT 1, -1 none
  int32_t range = 100;
  int32_t interval = 10000;
  int32_t method = -1;  // VOCALIZATION 0, -1 none
  std::string text_1, text_2, text_3;
};

struct caste_material_force_multiplierst {
  std::string mat_1, mat_2, mat_3;
  int16_t mat_type = -1;  // when finished
  int32_t mat_index = -1;
  int32_t multiplier = 1, divisor = 1;
};
