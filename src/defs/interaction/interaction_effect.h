#pragma once
// interaction_effectst and its thirteen kinds: what an interaction does to
// what its targets select. Every kind shares the common record (the targets it
// names, timing, location hints, the immediate flag, an arena name); the four
// syndrome-bearing kinds (animate, add syndrome, resurrect, raise ghost) carry
// the syndromes their definition lists after them; summon unit chooses a
// creature; create item and change item quality act on items; clean, hide,
// propel unit and change weather act on units and the weather. The code that
// runs interactions branches on get_type().

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class compressed_filest;
class tag_cursorst;
struct history_figurest;
struct interaction_contextst;
struct interaction_reader_statest;
struct interactionst;
struct itemst;
struct syndromest;
struct unitst;

enum interaction_effect_kind : int32_t {
  INTERACTION_EFFECT_KIND_NONE = -1,
  INTERACTION_EFFECT_KIND_ANIMATE,
  INTERACTION_EFFECT_KIND_ADD_SYNDROME,
  INTERACTION_EFFECT_KIND_RESURRECT,
  INTERACTION_EFFECT_KIND_CLEAN,
  INTERACTION_EFFECT_KIND_CONTACT,
  INTERACTION_EFFECT_KIND_MATERIAL_EMISSION,
  INTERACTION_EFFECT_KIND_HIDE,
  INTERACTION_EFFECT_KIND_PROPEL_UNIT,
  INTERACTION_EFFECT_KIND_SUMMON_UNIT,
  INTERACTION_EFFECT_KIND_CHANGE_WEATHER,
  INTERACTION_EFFECT_KIND_RAISE_GHOST,
  INTERACTION_EFFECT_KIND_CREATE_ITEM,
  INTERACTION_EFFECT_KIND_CHANGE_ITEM_QUALITY,
};

// Bits of interaction_effectst::flags.
enum interaction_effect_flag : int32_t {
  INTERACTION_EFFECT_FLAG_IMMEDIATE = 1 << 0,  // IE_IMMEDIATE
};

struct interaction_effectst {
  int32_t effect_number = -1;  // position in its interaction's effect list
  std::vector<std::string> target_names;  // IE_TARGET, each once, first given first
  std::vector<int32_t> target_indexes;    // parallel to the names, set by link
  int32_t intermittent = -1;              // -1 none, 0 weekly
  std::vector<int32_t> location_hints;    // ascending, no duplicates
  int32_t flags = 0;                      // interaction_effect_flag bits
  int32_t interaction_id = -1;            // set by link
  std::string arena_name;

  virtual ~interaction_effectst() = default;
  virtual int32_t get_type() const { return INTERACTION_EFFECT_KIND_NONE; }
  virtual void write_file(compressed_filest &file) const;
  virtual void read_file(compressed_filest &file);
  // An absent year or season count means the calendar's current one.
  virtual void apply_to_unit(unitst *unit, interaction_contextst *context, bool flag, std::optional<int32_t> year,
                             std::optional<int32_t> season_count)
  {
  }
  virtual void apply_to_item(itemst *item) {}
  // The common tokens (IE_TARGET, IE_INTERMITTENT, IE_IMMEDIATE,
  // IE_LOCATION, IE_ARENA_NAME), then the kind's own.
  virtual bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                           bool generated);
  // Takes the interaction's id and finds each named target ("Target Token not
  // found <name>" and index 0 for a name no target has).
  virtual void link(int32_t interaction_id);
  virtual void register_syndromes() {}
  virtual void apply_to_figure(history_figurest *figure, const interactionst *interaction, bool flag) {}
  virtual bool has_syndrome(const syndromest *syndrome) const { return false; }

protected:
  bool parse_common_token(const std::string &token, tag_cursorst &tag);
};

// ---- The syndrome-bearing kinds ----

struct interaction_effect_syndromest : interaction_effectst {
  int32_t effect_word = 0;  // only kept through saves; animate copies it
  std::vector<syndromest *> syndromes;  // owned; filled by the syndrome reader

  ~interaction_effect_syndromest() override;
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  void link(int32_t interaction_id) override;
  bool has_syndrome(const syndromest *syndrome) const override;
  // Enters the syndromes in the world's syndrome index as this interaction's.
  void register_syndromes() override;
  void apply_to_unit(unitst *unit, interaction_contextst *context, bool flag, std::optional<int32_t> year,
                     std::optional<int32_t> season_count) override;
  void apply_to_figure(history_figurest *figure, const interactionst *interaction, bool flag) override;

protected:
  void remember_on_figure(history_figurest &figure, const interactionst *interaction, int32_t year,
                          int32_t season_count, bool flag);
};

struct interaction_effect_animatest : interaction_effect_syndromest {
  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_ANIMATE; }
};
struct interaction_effect_add_syndromest : interaction_effect_syndromest {
  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_ADD_SYNDROME; }
};
struct interaction_effect_resurrectst : interaction_effect_syndromest {
  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_RESURRECT; }
};
struct interaction_effect_raise_ghostst : interaction_effect_syndromest {
  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_RAISE_GHOST; }
};

// ---- Summon unit ----

struct interaction_effect_summon_unitst : interaction_effectst {
  int32_t summon_flags = 0;  // bit 0: make the creature the summoner's pet
  std::string creature_token, caste_token;  // not saved
  std::vector<int32_t> candidate_races;     // set by link
  std::vector<int16_t> candidate_castes;    // parallel to candidate_races
  std::vector<int32_t> required_creature_flags, forbidden_creature_flags;
  std::vector<int32_t> required_caste_flags, forbidden_caste_flags;
  int32_t fast_gait_limit = -1, slow_gait_limit = -1;  // 0 to 10000, -1 none
  int32_t time_min = -1, time_max = -1;

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_SUMMON_UNIT; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void link(int32_t interaction_id) override;
  // The (race, caste) pairs that may be summoned: the candidates when there
  // are any, else every caste of the world's creatures that passes the flag
  // lists and gait limits.
  void collect_choices(std::vector<int32_t> &races, std::vector<int16_t> &castes) const;
  // One of those pairs with equal chances (no draw when there is one); false
  // when there is none and nothing is summoned.
  bool choose(int32_t &race, int16_t &caste) const;
};

// The creature flag list of the summon and body transformation effects
// (EQUIPMENT 0 ... HAS_ANY_NIGHT_CREATURE_EXPERIMENTER 118), -1 for another
// word; likewise the caste flag list (CAN_BREATHE_WATER 0 ...
// SPREAD_EVIL_SPHERES_IF_RULER 178).
int32_t summon_creature_flag_from_token(const std::string &token);
int32_t summon_caste_flag_from_token(const std::string &token);

// ---- The item kinds ----

// Bits of interaction_effect_create_itemst::create_flags.
enum interaction_create_item_flag : int32_t {
  INTERACTION_CREATE_ITEM_ARTIFACT = 1 << 0,
  INTERACTION_CREATE_ITEM_CRAFTS = 1 << 1,
};

struct interaction_effect_create_itemst : interaction_effectst {
  int16_t item_type = -1, item_subtype = -1;  // set by link
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t chance = 100;   // 1 to 100
  int16_t quantity = 1;   // at least 1
  int32_t quality_min = 0, quality_max = 0;  // 0 to 5
  int32_t create_flags = 0;  // interaction_create_item_flag bits
  // IE_ITEM's words until link resolves them; not saved.
  std::string item_token, subtype_token, mat_tokens[3];

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_CREATE_ITEM; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void link(int32_t interaction_id) override;
};

struct interaction_effect_change_item_qualityst : interaction_effectst {
  int32_t quality_change = 0;  // -10 to 10; 0 sets quality_set instead
  int32_t quality_set = 0;     // 0 to 5

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_CHANGE_ITEM_QUALITY; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void apply_to_item(itemst *item) override;
  // The quality an item of quality `current` ends with.
  int16_t changed_quality(int16_t current) const;
};

// ---- Clean, hide, propel unit, change weather, contact, material emission ----

struct interaction_effect_cleanst : interaction_effectst {
  int32_t clean_word = 0;
  int32_t grime_level = 0;    // grime above it is lowered to it
  int32_t syndrome_tags = 0;  // the syndrome delivery bits IE_SYNDROME_TAG sets

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_CLEAN; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void apply_to_unit(unitst *unit, interaction_contextst *context, bool flag, std::optional<int32_t> year,
                     std::optional<int32_t> season_count) override;
};

struct interaction_effect_hidest : interaction_effectst {
  int32_t hide_word = 0;

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_HIDE; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  void apply_to_unit(unitst *unit, interaction_contextst *context, bool flag, std::optional<int32_t> year,
                     std::optional<int32_t> season_count) override;
};

inline constexpr int32_t MAX_PROPEL_FORCE = 100000000;

struct interaction_effect_propel_unitst : interaction_effectst {
  int32_t propel_word = 0;
  int32_t propel_force = MAX_PROPEL_FORCE;  // 1 to 100000000

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_PROPEL_UNIT; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
};

struct interaction_effect_change_weatherst : interaction_effectst {
  int32_t weather_word = 0;
  int16_t add_weather = 0;     // bits to set
  int16_t remove_weather = 0;  // bits to clear, before the added ones

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_CHANGE_WEATHER; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  // A world square's weather word after the change.
  uint16_t changed_weather(uint16_t weather) const;
  // Changes the weather of the world square over the local position; nothing
  // for a square outside the world map.
  void apply_to_weather(int16_t x, int16_t y, int16_t z) const;
};

struct interaction_effect_contactst : interaction_effectst {
  int32_t contact_word = 0;

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_CONTACT; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
};

struct interaction_effect_material_emissionst : interaction_effectst {
  int32_t emission_word = 0;

  int32_t get_type() const override { return INTERACTION_EFFECT_KIND_MATERIAL_EMISSION; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
};

// A new effect of the kind an I_EFFECT word names (ANIMATE ...
// CHANGE_ITEM_QUALITY), or null for any other word.
interaction_effectst *make_interaction_effect(const std::string &type_word);
// The same by kind number; null outside 0 to 12.
interaction_effectst *make_interaction_effect(int32_t kind);
// The syndrome list of a syndrome-bearing effect, or null for the other kinds.
std::vector<syndromest *> *interaction_effect_syndrome_list(interaction_effectst &effect);
