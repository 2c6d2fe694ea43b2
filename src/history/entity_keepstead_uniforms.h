#pragma once
// The uniforms an entity makes: the standard ones of civilisations, site
// governments and religions, and the squad uniforms a newly founded
// keepstead's group starts with.

#include <cstdint>

struct historical_entityst;

// The item groups of a uniform, in stored order. Of a piece's record
// (`outfit_item_specst`), `material_kind` is the material kind to choose from
// (1 leather, 16 metal, -1 the maker decides) and `choice_flags` the choice
// flags (2 individual choice, melee; 4 individual choice, ranged).
enum uniform_slot : int32_t {
  UNIFORM_SLOT_BODY = 0,
  UNIFORM_SLOT_HELM,
  UNIFORM_SLOT_PANTS,
  UNIFORM_SLOT_GLOVES,
  UNIFORM_SLOT_SHOES,
  UNIFORM_SLOT_SHIELD,
  UNIFORM_SLOT_WEAPON,
};

// A random colour among those of the entity's dyes; -1 without dyes.
int16_t pick_dye_color(const historical_entityst &entity);
// Replaces the entity's uniforms by the standard ones of its type: a
// civilisation's squad uniform of its best body armour and helm (metal ones
// only with armour metal, leather ones only with leather), a site
// government's uniform and a religion's two of their cover garments, dyed
// where soft. Other types get none; no garment, no uniform.
void make_standard_uniforms(historical_entityst &entity);

// Replaces the group's uniforms by the four default squad uniforms (melee and
// ranged, each in leather and in metal), numbered from its next uniform id.
void make_default_keepstead_uniforms(historical_entityst &group);
