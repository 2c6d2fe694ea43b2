#pragma once
// Making a nemesis record for a person: either for a figure that already
// exists, which the record adopts and files with the entities it belongs to,
// or for a new figure made from the person's profession, race and caste.

#include <cstdint>

struct historical_entityst;
struct history_figurest;
struct nemesis_recordst;

struct nemesis_requestst {
  int16_t profession = -1;
  int16_t race = -1;
  int16_t caste = -1;  // -1 lets the caste (and the gender) be drawn by weight
  historical_entityst *entity = nullptr;  // the person's entity, names a new figure
  history_figurest *figure = nullptr;     // an existing figure, or null for a new one
  bool equip = false;
  bool make_unit = false;
  // Used only for a new figure; -1 for none.
  int32_t member_entity_id = -1;
  int32_t population_id = -1;
  int32_t second_origin_id = -1;
  int32_t breed_id = -1;
};

// A new record in the world's nemesis list with the next nemesis id, tied to
// the given or a new figure. Missing entities, positions and populations are
// passed over.
nemesis_recordst *make_nemesis_from_spec(const nemesis_requestst &request);
