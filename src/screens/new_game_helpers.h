#pragma once
// Small operations the embark preparation, the keepstead start and the
// adventurer set-up share: the offered item lists with their filter, the
// prices of an item and an animal taken along, and the knowledge a new site
// government inherits from its civilisation.

#include <cstdint>
#include <string>
#include <vector>

#include "screens/character_setup.h"

struct gamest;
struct historical_entityst;
struct itemst;
struct plotinfost;

// Shows the options whose upper-case name holds `text` (taken as typed; empty
// shows all), hides the others; an option marked never shown stays hidden.
void filter_item_choices(const std::string &text, kit_option_list &list);

// The price of one item of the kind; 0 for a type beyond the last.
int32_t get_embark_item_cost(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index);

// The price of one animal: half the caste's pet value (doubled for a trained
// hunter or war animal) plus one, divided by its divisor; 1 for a race or
// caste that does not exist.
int32_t get_embark_animal_cost(int16_t profession, int32_t race, int16_t caste);

// A good newly bought for the expedition, dressed to the civilisation's
// taste; when the civilisation frowns on killing plants, goods a plant died
// for are marked as grown, so its own merchants do not take offence at them.
void dress_bought_good(historical_entityst &civ, itemst &item);
bool civ_spares_plants(const historical_entityst &civ);

// The metal a digging tool of the civilisation is made of: by shear
// fracture, the cheapest of its metals between 210000 and 600000, each band
// weighed down by what it is worth to dig with, ties drawn at random; the
// civilisation's digging material when no metal serves. (-1, -1) when
// nothing does.
void pick_digging_metal(const historical_entityst &civ, int16_t &mat_type, int32_t &mat_index);

// The new entity learns, dated now, each record its civilisation and the
// civilisation's linked entities know that is current and not yet known.
void copy_entity_knowledge(historical_entityst &new_entity, const historical_entityst &civ);

// The keepstead's value tables sized for the loaded definitions (the item
// kind table to 113 kinds, the subtype tables of weapons to food by their
// definitions, the stone table by the inorganics and the creature table by
// the creatures; a table no definition list stands behind keeps its length),
// each total table to its factor table, then every factor set to 128 and
// every total to 0.
void size_value_tables(plotinfost &p);

// A new game's map view: the two refresh requests set, so the first view of
// the map is drawn whole, and the toolbar lights' blink windows cleared.
void reset_play_view_flags(gamest &g);
