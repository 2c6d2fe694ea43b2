#pragma once
// The three families of a historical figure's links: to entities, to sites and
// to other figures. Each kind is a class of its own whose get_type answers the
// kind; the base classes answer -1. The kinds' own fields, their save records
// and the factories that make and read a link by kind.

#include <cstdint>

class compressed_filest;

enum histfig_entity_link_type : int16_t {
  HISTFIG_ENTITY_LINK_NONE = -1,
  HISTFIG_ENTITY_LINK_MEMBER,
  HISTFIG_ENTITY_LINK_FORMER_MEMBER,
  HISTFIG_ENTITY_LINK_MERCENARY,
  HISTFIG_ENTITY_LINK_FORMER_MERCENARY,
  HISTFIG_ENTITY_LINK_SLAVE,
  HISTFIG_ENTITY_LINK_FORMER_SLAVE,
  HISTFIG_ENTITY_LINK_PRISONER,
  HISTFIG_ENTITY_LINK_FORMER_PRISONER,
  HISTFIG_ENTITY_LINK_ENEMY,
  HISTFIG_ENTITY_LINK_CRIMINAL,
  HISTFIG_ENTITY_LINK_POSITION,
  HISTFIG_ENTITY_LINK_FORMER_POSITION,
  HISTFIG_ENTITY_LINK_POSITION_CLAIM,
  HISTFIG_ENTITY_LINK_SQUAD,
  HISTFIG_ENTITY_LINK_FORMER_SQUAD,
  HISTFIG_ENTITY_LINK_OCCUPATION,
  HISTFIG_ENTITY_LINK_FORMER_OCCUPATION,
};

enum histfig_site_link_type : int16_t {
  HISTFIG_SITE_LINK_NONE = -1,
  HISTFIG_SITE_LINK_OCCUPATION,
  HISTFIG_SITE_LINK_SEAT_OF_POWER,
  HISTFIG_SITE_LINK_HANGOUT,
  HISTFIG_SITE_LINK_HOME_SITE_ABSTRACT_BUILDING,
  HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_BUILDING,
  HISTFIG_SITE_LINK_LAIR,
  HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_SUL,
  HISTFIG_SITE_LINK_HOME_SITE_SAVED_CIVZONE,
  HISTFIG_SITE_LINK_PRISON_ABSTRACT_BUILDING,
  HISTFIG_SITE_LINK_PRISON_SITE_BUILDING_PROFILE,
};

enum histfig_hf_link_type : int16_t {
  HISTFIG_HF_LINK_NONE = -1,
  HISTFIG_HF_LINK_MOTHER,
  HISTFIG_HF_LINK_FATHER,
  HISTFIG_HF_LINK_SPOUSE,
  HISTFIG_HF_LINK_CHILD,
  HISTFIG_HF_LINK_DEITY,
  HISTFIG_HF_LINK_LOVER,
  HISTFIG_HF_LINK_PRISONER,
  HISTFIG_HF_LINK_IMPRISONER,
  HISTFIG_HF_LINK_MASTER,
  HISTFIG_HF_LINK_APPRENTICE,
  HISTFIG_HF_LINK_COMPANION,
  HISTFIG_HF_LINK_FORMER_MASTER,
  HISTFIG_HF_LINK_FORMER_APPRENTICE,
  HISTFIG_HF_LINK_PET_OWNER,
  HISTFIG_HF_LINK_FORMER_SPOUSE,
  HISTFIG_HF_LINK_DECEASED_SPOUSE,
};

struct histfig_entity_linkst {
  int32_t entity_id = -1;
  int32_t entity_index_hint = -1;  // run time only: the entity's place in the world's list
  int16_t link_strength = 0;
  // The fields the kind adds, in stored order (-1 unset): a held position or a
  // claim keeps the assignment id and start year, a former position also the
  // end year; a squad its id, the squad position and the start year, a former
  // squad its id, start and end year; an occupation its id and start year, a
  // former occupation also the end year. Other kinds add none.
  int32_t added[3] = {-1, -1, -1};
  int32_t assignment_index_hint = -1;  // run time only: the assignment's place in the entity's list

  virtual histfig_entity_link_type get_type() const { return HISTFIG_ENTITY_LINK_NONE; }
  virtual ~histfig_entity_linkst() = default;

  // How many of `added` the kind stores.
  int32_t added_field_count() const;
  // Each -1 for a kind that has no such field.
  int32_t get_squad_id() const;
  int32_t get_squad_position() const;
  int32_t get_position_profile_id() const;
  int32_t get_occupation_id() const;
  int32_t get_start_year() const;
  int32_t get_end_year() const;
  // Entity id, strength, then the fields the kind adds.
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct histfig_site_linkst {
  int32_t site_id = -1;
  int32_t sub_id = -1;  // the building or structure of the site the kind refers to
  int32_t entity_id = -1;
  int32_t occupation_id = -1;  // stored by the occupation kind only

  virtual histfig_site_link_type get_type() const { return HISTFIG_SITE_LINK_NONE; }
  virtual ~histfig_site_linkst() = default;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct histfig_hf_linkst {
  int32_t target_hf = -1;
  int16_t link_strength = 100;
  int32_t companion_values[2] = {-1, -1};  // stored by the companion kind only

  virtual histfig_hf_link_type get_type() const { return HISTFIG_HF_LINK_NONE; }
  virtual ~histfig_hf_linkst() = default;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

#define HISTFIG_LINK_KIND(family, name, kind)                                   \
  struct histfig_##family##_link_##name##st final : histfig_##family##_linkst { \
    histfig_##family##_link_type get_type() const override { return kind; }      \
  };
HISTFIG_LINK_KIND(entity, member, HISTFIG_ENTITY_LINK_MEMBER)
HISTFIG_LINK_KIND(entity, former_member, HISTFIG_ENTITY_LINK_FORMER_MEMBER)
HISTFIG_LINK_KIND(entity, mercenary, HISTFIG_ENTITY_LINK_MERCENARY)
HISTFIG_LINK_KIND(entity, former_mercenary, HISTFIG_ENTITY_LINK_FORMER_MERCENARY)
HISTFIG_LINK_KIND(entity, slave, HISTFIG_ENTITY_LINK_SLAVE)
HISTFIG_LINK_KIND(entity, former_slave, HISTFIG_ENTITY_LINK_FORMER_SLAVE)
HISTFIG_LINK_KIND(entity, prisoner, HISTFIG_ENTITY_LINK_PRISONER)
HISTFIG_LINK_KIND(entity, former_prisoner, HISTFIG_ENTITY_LINK_FORMER_PRISONER)
HISTFIG_LINK_KIND(entity, enemy, HISTFIG_ENTITY_LINK_ENEMY)
HISTFIG_LINK_KIND(entity, criminal, HISTFIG_ENTITY_LINK_CRIMINAL)
HISTFIG_LINK_KIND(entity, position, HISTFIG_ENTITY_LINK_POSITION)
HISTFIG_LINK_KIND(entity, former_position, HISTFIG_ENTITY_LINK_FORMER_POSITION)
HISTFIG_LINK_KIND(entity, position_claim, HISTFIG_ENTITY_LINK_POSITION_CLAIM)
HISTFIG_LINK_KIND(entity, squad, HISTFIG_ENTITY_LINK_SQUAD)
HISTFIG_LINK_KIND(entity, former_squad, HISTFIG_ENTITY_LINK_FORMER_SQUAD)
HISTFIG_LINK_KIND(entity, occupation, HISTFIG_ENTITY_LINK_OCCUPATION)
HISTFIG_LINK_KIND(entity, former_occupation, HISTFIG_ENTITY_LINK_FORMER_OCCUPATION)
HISTFIG_LINK_KIND(site, occupation, HISTFIG_SITE_LINK_OCCUPATION)
HISTFIG_LINK_KIND(site, seat_of_power, HISTFIG_SITE_LINK_SEAT_OF_POWER)
HISTFIG_LINK_KIND(site, hangout, HISTFIG_SITE_LINK_HANGOUT)
HISTFIG_LINK_KIND(site, home_site_abstract_building, HISTFIG_SITE_LINK_HOME_SITE_ABSTRACT_BUILDING)
HISTFIG_LINK_KIND(site, home_site_realization_building, HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_BUILDING)
HISTFIG_LINK_KIND(site, lair, HISTFIG_SITE_LINK_LAIR)
HISTFIG_LINK_KIND(site, home_site_realization_sul, HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_SUL)
HISTFIG_LINK_KIND(site, home_site_saved_civzone, HISTFIG_SITE_LINK_HOME_SITE_SAVED_CIVZONE)
HISTFIG_LINK_KIND(site, prison_abstract_building, HISTFIG_SITE_LINK_PRISON_ABSTRACT_BUILDING)
HISTFIG_LINK_KIND(site, prison_site_building_profile, HISTFIG_SITE_LINK_PRISON_SITE_BUILDING_PROFILE)
HISTFIG_LINK_KIND(hf, mother, HISTFIG_HF_LINK_MOTHER)
HISTFIG_LINK_KIND(hf, father, HISTFIG_HF_LINK_FATHER)
HISTFIG_LINK_KIND(hf, spouse, HISTFIG_HF_LINK_SPOUSE)
HISTFIG_LINK_KIND(hf, child, HISTFIG_HF_LINK_CHILD)
HISTFIG_LINK_KIND(hf, deity, HISTFIG_HF_LINK_DEITY)
HISTFIG_LINK_KIND(hf, lover, HISTFIG_HF_LINK_LOVER)
HISTFIG_LINK_KIND(hf, prisoner, HISTFIG_HF_LINK_PRISONER)
HISTFIG_LINK_KIND(hf, imprisoner, HISTFIG_HF_LINK_IMPRISONER)
HISTFIG_LINK_KIND(hf, master, HISTFIG_HF_LINK_MASTER)
HISTFIG_LINK_KIND(hf, apprentice, HISTFIG_HF_LINK_APPRENTICE)
HISTFIG_LINK_KIND(hf, companion, HISTFIG_HF_LINK_COMPANION)
HISTFIG_LINK_KIND(hf, former_master, HISTFIG_HF_LINK_FORMER_MASTER)
HISTFIG_LINK_KIND(hf, former_apprentice, HISTFIG_HF_LINK_FORMER_APPRENTICE)
HISTFIG_LINK_KIND(hf, pet_owner, HISTFIG_HF_LINK_PET_OWNER)
HISTFIG_LINK_KIND(hf, former_spouse, HISTFIG_HF_LINK_FORMER_SPOUSE)
HISTFIG_LINK_KIND(hf, deceased_spouse, HISTFIG_HF_LINK_DECEASED_SPOUSE)
#undef HISTFIG_LINK_KIND

// A new link record of the kind; null for a kind outside the vocabulary.
histfig_entity_linkst *make_histfig_entity_link(histfig_entity_link_type kind);
histfig_hf_linkst *make_histfig_hf_link(histfig_hf_link_type kind);
histfig_site_linkst *make_histfig_site_link(histfig_site_link_type kind);
// Read the int16 kind from the stream and make an empty link of it; for a
// kind outside the family the stream is marked damaged and the answer is null.
histfig_entity_linkst *read_histfig_entity_link(compressed_filest &file);
histfig_hf_linkst *read_histfig_hf_link(compressed_filest &file);
histfig_site_linkst *read_histfig_site_link(compressed_filest &file);
