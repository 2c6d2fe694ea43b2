// Naming a new unit.
#include "units/unit_naming.h"

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/name_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/language.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/map_access.h"
#include "world/world.h"

// Decides whether a unit gets a personal name, and makes the name. The naming does not ask the
// question itself, so a caller who wants the test has to run it first.
bool unit_should_get_name(const unitst &unit)
{
  const historical_entityst *civ = get_entity_by_id(world.entities, unit.civ_id);
  if (!civ) return false;
  if (civ->entity_raw && !civ->entity_raw->translation_token.empty()) return unit.can_speak();
  return world.raws.creatures.caste_has_flag(unit.race, unit.caste, CASTE_RAW_FLAG_UTTERANCES);
}

void unit_generate_name(unitst &unit)
{
  if (const historical_entityst *civ = get_entity_by_id(world.entities, unit.civ_id))
    civ->make_name(unit.name, NAME_TYPE_UNIT);
  else
    make_name_from_word_set(world.language, unit.name, -1, NAME_TYPE_UNIT, NAMING_CONTEXT_FIGURE);
  // Both copies come after the naming above because they read the finished unit.name; a missing
  // figure or soul is passed over.
  if (history_figurest *figure = unit.get_historical_figure()) namest_copy(figure->name, unit.name);
  if (unit.current_soul) namest_copy(unit.current_soul->name, unit.name);
}
