#pragma once
// The description of how a creature's body looks: `appearance_infost`, which a
// caller fills with one creature's body data (a unit, or a character being
// made), ranks what stands out into description groups (build_groups) and
// writes the paragraph an onlooker reads (write_description); and the build
// words those texts and a unit's one-word tag share.

#include <cstdint>
#include <string>
#include <vector>

struct caste_body_partst;
struct caste_rawst;
struct creature_rawst;

// The kinds of appearance modifier (BODY_APPEARANCE_MODIFIER and the part and
// layer modifiers share them).
enum appearance_modifier_type : int16_t {
  APPEARANCE_MODIFIER_HEIGHT = 0,
  APPEARANCE_MODIFIER_BROADNESS,
  APPEARANCE_MODIFIER_LENGTH,
  APPEARANCE_MODIFIER_CLOSE_SET,
  APPEARANCE_MODIFIER_DEEP_SET,
  APPEARANCE_MODIFIER_HIGH_POSITION,
  APPEARANCE_MODIFIER_LARGE_IRIS,
  APPEARANCE_MODIFIER_WRINKLY,
  APPEARANCE_MODIFIER_CURLY,
  APPEARANCE_MODIFIER_CONVEX,
  APPEARANCE_MODIFIER_DENSE,
  APPEARANCE_MODIFIER_THICKNESS,
  APPEARANCE_MODIFIER_UPTURNED,
  APPEARANCE_MODIFIER_SPLAYED_OUT,
  APPEARANCE_MODIFIER_HANGING_LOBES,
  APPEARANCE_MODIFIER_GAPS,
  APPEARANCE_MODIFIER_HIGH_CHEEKBONES,
  APPEARANCE_MODIFIER_BROAD_CHIN,
  APPEARANCE_MODIFIER_JUTTING_CHIN,
  APPEARANCE_MODIFIER_SQUARE_CHIN,
  APPEARANCE_MODIFIER_ROUND_VS_NARROW,
  APPEARANCE_MODIFIER_GREASY,
  APPEARANCE_MODIFIER_DEEP_VOICE,
  APPEARANCE_MODIFIER_RASPY_VOICE,
  APPEARANCE_MODIFIER_TYPE_COUNT
};

// What a description group tells.
enum appearance_group_kind : int32_t {
  APPEARANCE_GROUP_BUILD = 0,
  APPEARANCE_GROUP_BODY_TRAITS = 1,
  APPEARANCE_GROUP_PART_FEATURE = 2,
  APPEARANCE_GROUP_VOICE = 3,
  APPEARANCE_GROUP_FACE = 4,
};

// A feature must score this much (importance x distance beyond its normal
// band) to be told.
inline constexpr int32_t APPEARANCE_TELL_SCORE = 2000;
inline constexpr int32_t BODY_KIND_COUNT = 28;
inline constexpr int32_t BUILD_CELL_COUNT = 17;  // cells 0 to 15 and the average cell
inline constexpr int32_t BUILD_CELL_AVERAGE = 16;
inline constexpr int32_t BODY_KIND_AVERAGE = 24;

// The old scars of one body part told together: its largest scar and how
// many scarred wound parts it stands for.
struct scar_markst {
  int32_t body_part = -1;
  uint32_t wound_flags = 0;
  int16_t size = 0;
  int32_t curve = 0;
  int32_t count = 0;
};

// One thing worth telling: a build, whole-body traits, a feature of like
// parts, a voice, a face, a styled tissue, a lost part or a set of scars.
struct appearance_groupst {
  int32_t kind = APPEARANCE_GROUP_BUILD;  // appearance_group_kind
  std::vector<int32_t> body_modifiers, body_modifier_scores;
  std::vector<int32_t> part_modifiers, part_modifier_scores;  // definition indices
  std::vector<int32_t> colour_modifiers, colour_modifier_scores;
  std::vector<int32_t> tissue_style_slots;
  std::vector<int32_t> missing_parts, missing_layers;  // layer -1: the whole part
  std::vector<scar_markst *> scars;                    // owned, sorted by body part

  appearance_groupst() = default;
  ~appearance_groupst() { init(); }
  appearance_groupst(const appearance_groupst &) = delete;
  appearance_groupst &operator=(const appearance_groupst &) = delete;

  // Empties every list (the scar marks are freed); the kind stays.
  void init();
  // One more scarred wound part on `body_part`; the mark keeps the largest.
  void add_scar(int32_t body_part, uint32_t wound_flags, int16_t size, int32_t curve);
  bool is_empty() const;
};

// Bits of the appearance record's status words.
inline constexpr uint32_t APPEARANCE_PART_MISSING = 1u << 1;
inline constexpr uint32_t APPEARANCE_LAYER_GONE = 1u << 0;

struct appearance_infost {
  // Filled by the caller; null creature, caste or body parts: nothing is told.
  const creature_rawst *creature = nullptr;
  const caste_rawst *caste = nullptr;
  int32_t muscle = 0;  // strength against the caste's middle, 0 typical
  int32_t fat = 0;     // stored fat against the typical, 0 typical
  std::vector<int32_t> body_modifiers;  // per body appearance modifier of the caste
  std::vector<int32_t> part_modifiers;  // per part modifier instance of the caste
  const std::vector<caste_body_partst *> *body_parts = nullptr;
  std::vector<uint32_t> part_status;   // per body part
  std::vector<uint32_t> layer_status;  // per body-wide layer number
  // Per style slot of the caste, in parallel.
  std::vector<int16_t> tissue_styles;
  std::vector<int32_t> tissue_style_civ_ids, tissue_style_ids, tissue_style_types, tissue_style_values;
  std::vector<int32_t> colour_choices;  // per colour modifier: a place in its colour list
  int32_t age_days = 0;
  int32_t race = -1, caste_index = -1;
  int8_t sex = -1;
  int16_t blood_material_type = -1;
  int32_t blood_material_index = -1;
  int16_t blood_material_state = -1;

  // Built by build_groups.
  std::vector<appearance_groupst *> groups;  // owned, in the order they are told
  std::vector<uint8_t> shaved_parts;         // per body part

  appearance_infost() = default;
  ~appearance_infost() { destroy(); }
  appearance_infost(const appearance_infost &) = delete;
  appearance_infost &operator=(const appearance_infost &) = delete;

  // Back to an empty record: no creature, lists empty, no blood.
  void init();
  // Frees the groups and empties every list.
  void destroy();
  // Frees the groups.
  void clear_groups();
  // Ranks what stands out into `groups` and marks the shaved parts.
  void build_groups();
  // Appends the paragraph telling the groups (build_groups must have run).
  void write_description(std::string &out) const;
  // The display name of a body part ("body part" where it has none).
  void get_part_name(std::string &out, int16_t part) const;

  // The value of a part modifier definition: its first instance's, 100 when
  // it has none.
  int32_t part_modifier_value(int32_t definition) const;
};

// Where a modifier value lies against its six description thresholds: -3 to 3.
int32_t appearance_band(int32_t value, const int32_t thresholds[6]);
// The body kind (0 to 27) a group's HEIGHT, BROADNESS and LENGTH modifiers
// give, -1 when it has none of them. `values` are the creature's body
// modifier values.
int32_t select_body_kind(const caste_rawst &caste, const std::vector<int32_t> &modifiers,
                         const std::vector<int32_t> &values);
// The muscle-and-fat cell, 0 to 15 or BUILD_CELL_AVERAGE.
int32_t build_cell(int32_t muscle, int32_t fat);
// Sets `out` to the phrase of the body kind and cell ("is stout and very
// muscular"); a kind outside 0 to 27 leaves it unchanged.
void get_build_phrase(std::string &out, int16_t kind, int32_t muscle, int32_t fat);
// Sets `out` to the one-word build ("stout"); where there is no word, or the
// kind is outside 0 to 27, it is left unchanged.
void get_build_word(std::string &out, int16_t kind, int32_t muscle, int32_t fat);
