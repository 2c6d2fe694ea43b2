#pragma once
// The site government a civilisation founds for one of its sites, and the
// child groups an entity forms.

#include <cstdint>

struct entity_site_linkst;
struct historical_entityst;
struct world_sitest;

// A new group of the given entity type under the parent: the next entity
// id, the parent's people and culture lists, a name of kind 12 in its
// language, the parent and child links both ways and the parent's handed-down
// flags. Filed in the world's entity list.
historical_entityst *create_child_entity(historical_entityst &parent, int16_t type);

// Makes the site government (type 1) of the site as a child of the
// civilisation: the next entity id, the parent's people and culture lists,
// a name of kind 12, the links both ways and a residence link to the site,
// and the site among the civilisation's settled sites. The flags name the
// founding's road (during history, with conquered sites' positions, with
// standard uniforms, with a resource allotment); a founding outside history
// keeps them clear. Filed in the world's entity list.
historical_entityst *create_site_government(historical_entityst &parent, world_sitest &site, bool history_founding,
                                            bool use_conquered_positions, bool make_uniforms, bool attach_allotment);

// The entity's link to the site, made (and listed with the site) when it has
// none.
entity_site_linkst &site_link_for(historical_entityst &entity, world_sitest &site);

struct known_materialsst;

// What a civilisation knows of creatures and plants, into the record: every
// creature of its animal, fish and egg-laying lists, every plant of its fruit
// lists, and every creature and plant its material lists draw on (the food
// lists also as known food). The record's arrays are grown to the
// definition counts first; marks already there stay.
void fill_civ_knowledge(const historical_entityst &civ, known_materialsst &record);

// Gives the entity its per-creature training table when it has none: a copy
// of its parent civilisation's when that has one, else one entry per
// creature, its own animals (those of its animal lists) known at the top
// level and the rest not at all.
void ensure_creature_table(historical_entityst &entity);

// The entity's population recounted as `population`, and one vacant seat
// opened for each of its own positions that asks for a population, now has
// it, and has no seat yet.
void update_positions_by_population(historical_entityst &entity, int32_t population);
