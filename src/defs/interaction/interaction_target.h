#pragma once
// interaction_targetst and its four kinds: the named selectors of what an
// interaction acts on (a corpse, a creature, a material, a location). Effects
// name them by their names. The creature and corpse kinds hold a requirement
// record (which creatures, castes and classes, which properties must be had
// or lacked) and answer the checks of whether a corpse, a unit, a historical
// figure or a bare race and caste may be selected.

#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;
class tag_cursorst;
struct caste_body_partst;
struct history_figurest;
struct interaction_reader_statest;
struct interactionst;
struct itemst;
struct unitst;

enum interaction_target_type : int32_t {
  INTERACTION_TARGET_NONE = -1,
  INTERACTION_TARGET_CORPSE,
  INTERACTION_TARGET_CREATURE,
  INTERACTION_TARGET_MATERIAL,
  INTERACTION_TARGET_LOCATION,
  INTERACTION_TARGET_TYPE_COUNT
};

// Where the simulation takes a target from (IT_LOCATION).
enum interaction_target_location : int32_t {
  INTERACTION_TARGET_LOCATION_NONE = -1,
  INTERACTION_TARGET_LOCATION_CONTEXT_REGION,
  INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE,
  INTERACTION_TARGET_LOCATION_CONTEXT_ITEM,
  INTERACTION_TARGET_LOCATION_CONTEXT_BP,
  INTERACTION_TARGET_LOCATION_CONTEXT_LOCATION,
  INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE_OR_LOCATION,
  INTERACTION_TARGET_LOCATION_RANDOM_NEARBY_LOCATION,
};

// The tag word: one bit per creature property (IT_REQUIRES, IT_FORBIDDEN, and
// the added and removed tag masks of units and figures). Bit b stands for
// caste flag TAG_WORD_CASTE_FLAGS[b].
inline constexpr int32_t TAG_WORD_BITS = 31;
extern const int16_t TAG_WORD_CASTE_FLAGS[TAG_WORD_BITS];

// The life word: bits 0 to 2 also in the added and removed life masks.
enum interaction_life_flag : uint32_t {
  LIFE_FLAG_NO_AGING = 1u << 0,
  LIFE_FLAG_MORTAL = 1u << 1,
  LIFE_FLAG_STERILE = 1u << 2,
  LIFE_FLAG_FIT_FOR_ANIMATION = 1u << 3,
  LIFE_FLAG_FIT_FOR_RESURRECTION = 1u << 4,
};

// A corpse as the corpse check sees it: the body's race and caste and one
// state word per body part in body-part order (bit 1 missing).
struct corpse_body_viewst {
  int16_t race = -1;
  int16_t caste = -1;
  const std::vector<uint32_t> *part_states = nullptr;  // null: no state words
};

// Whether a corpse with these per-part states can rise: it is in one piece
// and keeps a head or a working grasp (or, for a body with neither, its first
// part).
bool caste_body_can_be_animated(const std::vector<caste_body_partst *> &parts, const std::vector<uint32_t> &states);

struct interaction_target_requirementsst {
  // Read state: the pairs as written; linked state: their castes' combined
  // numbers (ascending, no duplicates) and the token lists empty.
  std::vector<std::string> affected_creature_tokens, affected_caste_tokens;
  std::vector<int32_t> affected_castes;
  std::vector<std::string> affected_class_names;  // no duplicates
  std::vector<std::string> immune_creature_tokens, immune_caste_tokens;
  std::vector<int32_t> immune_castes;
  std::vector<std::string> immune_class_names;
  std::vector<std::string> barred_syndrome_classes;  // IT_CANNOT_HAVE_SYNDROME_CLASS
  uint32_t required_life_flags = 0, required_tag_flags = 0;
  uint32_t forbidden_life_flags = 0, forbidden_tag_flags = 0;
  uint32_t rule_flags = 0;  // bit 0 IT_CANNOT_TARGET_IF_ALREADY_AFFECTED

  // The requirement tokens; false for any other token.
  bool parse_token(const std::string &token, tag_cursorst &tag);
  // The pairs become caste numbers of the world's creatures, with a line for
  // each creature or caste that none has; the token lists are emptied.
  void resolve_castes();
  void write_file(compressed_filest &file) const;
  void read_file(compressed_filest &file);
  void clear();

  bool check_creature(int16_t race, int16_t caste) const;
  bool check_corpse(const corpse_body_viewst *corpse) const;
  bool check_unit(unitst *unit, const interactionst *interaction) const;
  bool check_figure(const history_figurest *figure, const interactionst *interaction) const;

private:
  bool is_member(int32_t race, int32_t caste) const;
};

struct interaction_targetst {
  int32_t target_number = -1;  // position in its interaction's target list
  std::string name;            // how effects name it
  std::string manual_input;    // IT_MANUAL_INPUT
  int32_t location_context = INTERACTION_TARGET_LOCATION_NONE;
  std::string nearby_text;     // RANDOM_NEARBY_LOCATION's text, verbatim
  int32_t nearby_distance = 0;  // 1 to 20 once RANDOM_NEARBY_LOCATION sets it

  virtual ~interaction_targetst() = default;
  virtual int32_t get_type() const { return INTERACTION_TARGET_NONE; }
  virtual void write_file(compressed_filest &file) const;
  virtual void read_file(compressed_filest &file);
  // IT_LOCATION and IT_MANUAL_INPUT, then the kind's own tokens.
  virtual bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                           bool generated);
  virtual void link(int32_t interaction_id) {}
  virtual bool can_target_corpse(const corpse_body_viewst *corpse) const { return false; }
  virtual bool can_target_unit(unitst *unit, const interactionst *interaction) const { return false; }
  virtual bool can_target_figure(const history_figurest *figure, const interactionst *interaction) const
  {
    return false;
  }
  virtual bool can_target_creature(int16_t race, int16_t caste) const { return false; }

protected:
  bool parse_base_token(const std::string &token, tag_cursorst &tag);
};

// The corpse and creature kinds: the same fields and checks, two kind numbers.
struct interaction_target_creature_basest : interaction_targetst {
  interaction_target_requirementsst requirements;

  ~interaction_target_creature_basest() override { requirements.clear(); }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void link(int32_t interaction_id) override { requirements.resolve_castes(); }
  bool can_target_corpse(const corpse_body_viewst *corpse) const override
  {
    return requirements.check_corpse(corpse);
  }
  bool can_target_unit(unitst *unit, const interactionst *interaction) const override
  {
    return requirements.check_unit(unit, interaction);
  }
  bool can_target_figure(const history_figurest *figure, const interactionst *interaction) const override
  {
    return requirements.check_figure(figure, interaction);
  }
  bool can_target_creature(int16_t race, int16_t caste) const override
  {
    return requirements.check_creature(race, caste);
  }
};

struct interaction_target_corpsest : interaction_target_creature_basest {
  int32_t get_type() const override { return INTERACTION_TARGET_CORPSE; }
};

struct interaction_target_creaturest : interaction_target_creature_basest {
  int32_t get_type() const override { return INTERACTION_TARGET_CREATURE; }
};

// Bits of interaction_target_materialst::material_flags.
enum interaction_target_material_flag : uint32_t {
  INTERACTION_TARGET_MATERIAL_CONTEXT = 1u << 0,  // take the material from the context
};

struct interaction_target_materialst : interaction_targetst {
  std::string material_tokens[3];  // as written after IT_MATERIAL:MATERIAL
  int16_t mat_type = -1;           // resolved by link
  int32_t mat_index = -1;
  int16_t reserved = 0;            // only kept through saves
  int16_t emission_kind = -1;      // a breath attack type, -1 none
  uint32_t material_flags = 0;     // interaction_target_material_flag bits

  int32_t get_type() const override { return INTERACTION_TARGET_MATERIAL; }
  void write_file(compressed_filest &file) const override;
  void read_file(compressed_filest &file) override;
  bool parse_token(const std::string &token, tag_cursorst &tag, interaction_reader_statest &state,
                   bool generated) override;
  void link(int32_t interaction_id) override;
};

struct interaction_target_locationst : interaction_targetst {
  int32_t get_type() const override { return INTERACTION_TARGET_LOCATION; }
};

// A new target of the kind an I_TARGET type word names (CORPSE, CREATURE,
// MATERIAL, LOCATION), or null for any other word.
interaction_targetst *make_interaction_target(const std::string &type_word);
// The same by kind number; null outside 0 to 3.
interaction_targetst *make_interaction_target(int32_t kind);
