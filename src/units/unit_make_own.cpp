// Making a unit the keepstead's own: an operation for outside tools, which
// moves the unit's memberships (and its figure's) to the player's
// civilisation and site government.
#include "units/unit_make_own.h"

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// A tool may not take the dead walking, the mad, the haters of life, those
// with no mind to learn, a unit in a berserk mood, or one whose flags keep it
// apart.
constexpr int16_t MOOD_BERSERK = 7;
constexpr uint32_t FLAG_KEPT_APART = 0x1000;
constexpr uint32_t FLAGS1_LET_GO = 0x10 | 0x40 | 0x80 | 0x800 | 0x20000 | 0x80000;
constexpr uint32_t FLAGS2_LET_GO = 0x40000 | 0x80000 | 0x400000 | 0x800000;
constexpr int16_t STATE_SETTLED = 1;
constexpr int16_t ENTITY_TYPE_SITE_GOVERNMENT = 1;

bool refuses(const unitst &unit)
{
  return gamemode != GAMEMODE_KEEPSTEAD || unit.undead_info ||
         !unit.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) || unit.mood == MOOD_BERSERK ||
         unit.has_caste_flag(CASTE_RAW_FLAG_CRAZED) || unit.has_caste_flag(CASTE_RAW_FLAG_OPPOSED_TO_LIFE) ||
         ((unit.flags3 | unit.flags4) & FLAG_KEPT_APART);
}

historical_entityst *existing_entity(int32_t id)
{
  return id == -1 ? nullptr : find_entity_by_id(world.entities, id);
}

}  // namespace

void unitst_make_own(unitst *unit)
{
  if (!unit || refuses(*unit)) return;
  unit->flags1 &= ~FLAGS1_LET_GO;
  unit->flags2 &= ~FLAGS2_LET_GO;

  history_figurest *figure = world.history.find_figure(unit->hist_figure_id, unit->hist_figure_index_hint);
  if (figure) {
    for (size_t i = figure->site_links.size(); i-- > 0;)
      if (figure->site_links[i]->site_id != plotinfo.site_id) figure->remove_site_link(i);
    for (size_t i = figure->entity_links.size(); i-- > 0;) {
      if (i >= figure->entity_links.size()) continue;
      const histfig_entity_linkst *link = figure->entity_links[i];
      const histfig_entity_link_type kind = link->get_type();
      if (kind != HISTFIG_ENTITY_LINK_MEMBER && kind != HISTFIG_ENTITY_LINK_SLAVE &&
          kind != HISTFIG_ENTITY_LINK_PRISONER && kind != HISTFIG_ENTITY_LINK_POSITION)
        continue;
      const historical_entityst *entity = existing_entity(link->entity_id);
      if (entity && entity->type == ENTITY_TYPE_SITE_GOVERNMENT) figure->remove_entity_links(kind, link->entity_id);
    }
  }
  if (existing_entity(plotinfo.civ_id)) {
    unit->civ_id = plotinfo.civ_id;
    if (figure) {
      figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.civ_id, 100);
      figure->quick_entity_id = plotinfo.civ_id;
      figure->change_state(STATE_SETTLED, plotinfo.site_id, -1, -1, -1, -1, plotinfo.site);
    }
  }
  if (figure && existing_entity(plotinfo.group_id))
    figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id, 100);
}
