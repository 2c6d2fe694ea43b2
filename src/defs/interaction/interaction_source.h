#pragma once
// interaction_sourcest and its eleven kinds: how and where an interaction
// comes into the world (a region, a secret, a disturbance, a deity, an attack,
// something eaten, a creature's action, an underground special place, an
// experiment, a myth, an item's power). The reader makes them at I_SOURCE and
// hands them the tags that follow; the world generator asks a region source
// which regions it accepts, and the figures' secrets ask a secret source which
// spheres it fits.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/creature/can_do_interaction.h"

class compressed_filest;
class tag_cursorst;
struct interaction_reader_statest;

enum interaction_source_type : int32_t {
  INTERACTION_SOURCE_NONE = -1,
  INTERACTION_SOURCE_REGION,
  INTERACTION_SOURCE_SECRET,
  INTERACTION_SOURCE_DISTURBANCE,
  INTERACTION_SOURCE_DEITY,
  INTERACTION_SOURCE_ATTACK,
  INTERACTION_SOURCE_INGESTION,
  INTERACTION_SOURCE_CREATURE_ACTION,
  INTERACTION_SOURCE_UNDERGROUND_SPECIAL,
  INTERACTION_SOURCE_EXPERIMENT,
  INTERACTION_SOURCE_MYTHICAL,
  INTERACTION_SOURCE_ITEM_POWER,
  INTERACTION_SOURCE_TYPE_COUNT
};

// What a region source is asked about a region of the world generator.
struct interaction_region_viewst {
  int16_t region_type = 0;  // SWAMP 0 ... HILLS 9
  int32_t square_count = 0;
  int32_t savage_square_count = 0;
  bool evil = false;
  bool good = false;
};

struct interaction_sourcest {
  int32_t source_number = -1;  // position in its interaction's source list
  int32_t frequency = 100;
  std::string name;
  // The history event of a figure doing the interaction to another reads
  // doer, hist_string_1, target, hist_string_2.
  std::string hist_string_1, hist_string_2;
  std::string trigger_string_second, trigger_string_third, trigger_string;

  virtual ~interaction_sourcest() = default;
  virtual int32_t get_type() const { return INTERACTION_SOURCE_NONE; }
  virtual void write_file(compressed_filest &file) const;
  virtual void read_file(compressed_filest &file, int32_t version);
  // The base tokens (IS_NAME, IS_FREQUENCY, the history and trigger texts),
  // then the kind's own; false when neither took the token.
  virtual bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                           bool generated);
  virtual void link(int32_t interaction_id) {}
  virtual bool accepts_region(const interaction_region_viewst &region) const { return false; }
  virtual bool fits_spheres(const std::vector<int16_t> &spheres) const { return false; }

protected:
  bool parse_base_token(const std::string &token, tag_cursorst &tag);
};

// Bits of interaction_source_regionst::region_flags.
enum interaction_region_flag : int32_t {
  INTERACTION_REGION_NORMAL_ALLOWED = 1 << 0,
  INTERACTION_REGION_EVIL_ALLOWED = 1 << 1,
  INTERACTION_REGION_GOOD_ALLOWED = 1 << 2,
  INTERACTION_REGION_SAVAGE_ALLOWED = 1 << 3,
  INTERACTION_REGION_EVIL_ONLY = 1 << 4,
  INTERACTION_REGION_GOOD_ONLY = 1 << 5,
  INTERACTION_REGION_SAVAGE_ONLY = 1 << 6,
};
inline constexpr int32_t INTERACTION_REGION_TYPE_COUNT = 10;

struct interaction_source_regionst : interaction_sourcest {
  int32_t region_flags = 0;  // interaction_region_flag bits
  uint8_t region_types[INTERACTION_REGION_TYPE_COUNT] = {};  // 1 where the type is allowed

  int32_t get_type() const override { return INTERACTION_SOURCE_REGION; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file, int32_t version) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  bool accepts_region(const interaction_region_viewst &region) const override;
};

// Bits of interaction_source_secretst::secret_flags.
enum interaction_secret_flag : int32_t {
  INTERACTION_SECRET_SUPERNATURAL_LEARNING = 1 << 0,
  INTERACTION_SECRET_MUNDANE_RESEARCH = 1 << 1,
  INTERACTION_SECRET_MUNDANE_RECORDING = 1 << 2,
  INTERACTION_SECRET_MUNDANE_TEACHING = 1 << 3,
};

struct interaction_source_secretst : interaction_sourcest {
  int32_t secret_flags = 0;
  std::vector<int16_t> spheres;  // ascending, no duplicates
  std::vector<int32_t> goals;    // ascending, no duplicates; not saved
  std::string book_title_text_set, book_name_text_set;  // recording text sets 1 and 2
  int32_t book_title_text_set_index = -1, book_name_text_set_index = -1;  // set by link

  int32_t get_type() const override { return INTERACTION_SOURCE_SECRET; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file, int32_t version) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void link(int32_t interaction_id) override;
  bool fits_spheres(const std::vector<int16_t> &spheres) const override;
};

// The kinds that carry one value no token sets, only kept through saves.
template <int32_t Kind>
struct interaction_source_valuedst : interaction_sourcest {
  int32_t stored_value = 0;

  int32_t get_type() const override { return Kind; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file, int32_t version) override;
};
using interaction_source_disturbancest = interaction_source_valuedst<INTERACTION_SOURCE_DISTURBANCE>;
using interaction_source_attackst = interaction_source_valuedst<INTERACTION_SOURCE_ATTACK>;
using interaction_source_ingestionst = interaction_source_valuedst<INTERACTION_SOURCE_INGESTION>;
using interaction_source_creature_actionst = interaction_source_valuedst<INTERACTION_SOURCE_CREATURE_ACTION>;
using interaction_source_experimentst = interaction_source_valuedst<INTERACTION_SOURCE_EXPERIMENT>;

struct interaction_source_deityst : interaction_sourcest {
  int32_t stored_value = 0;
  std::vector<int32_t> usage_hints;  // ascending, no duplicates

  int32_t get_type() const override { return INTERACTION_SOURCE_DEITY; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file, int32_t version) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
};

struct interaction_source_underground_specialst : interaction_sourcest {
  int32_t get_type() const override { return INTERACTION_SOURCE_UNDERGROUND_SPECIAL; }
};

// Files before this version have no power level in a mythical source.
inline constexpr int32_t MYTHICAL_POWER_LEVEL_VERSION = 3010;

struct interaction_source_mythicalst : interaction_sourcest {
  int32_t power_level = 1;  // 0 to 3

  int32_t get_type() const override { return INTERACTION_SOURCE_MYTHICAL; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file, int32_t version) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
};

struct interaction_source_item_powerst : interaction_sourcest {
  can_do_interactionst usable_interaction;
  std::string description;

  int32_t get_type() const override { return INTERACTION_SOURCE_ITEM_POWER; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file, int32_t version) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void link(int32_t interaction_id) override;
};

// A new source of the kind named by an I_SOURCE word (REGION ... ITEM_POWER),
// or null for any other word.
interaction_sourcest *make_interaction_source(const std::string &type_word);
// The same by kind number; null outside 0 to 10.
interaction_sourcest *make_interaction_source(int32_t kind);
