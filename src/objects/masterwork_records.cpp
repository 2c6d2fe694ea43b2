/*
 * Turns a work of quality 5 into an announcement, an emotion for its maker and a history event.
 * Crafted items, dyes and cooked meals have an entry point each, and all three run the same
 * sequence: the text is built only when its announcement type would be shown, the pride is felt,
 * then the maker's figure is looked up. Only with a figure is an event filled in, its id stored
 * with the work and noted on the figure. A maker without one still gets the announcement and the
 * pride.
 */
#include "objects/masterwork_records.h"

#include <string>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "history/histfig.h"
#include "history/history_event_masterpieces.h"
#include "history/name.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "units/personality.h"
#include "units/unit.h"
#include "world/environment.h"
#include "world/world.h"

namespace {

constexpr int16_t MASTERFUL = 5;
constexpr int16_t ANNOUNCEMENT_MASTERPIECE_CRAFTED = 256;
constexpr int16_t ANNOUNCEMENT_DYED_MASTERPIECE = 261;
constexpr int16_t ANNOUNCEMENT_COOKED_MASTERPIECE = 262;
constexpr int32_t CIRCUMSTANCE_MASTERPIECE = 9;

// Whether anybody would see the type, so that no text is built for nothing.
bool masterpiece_shown(int16_t type)
{
  // The type indexes the flag table without a range check, so callers must pass a valid
  // announcement type. Adventure mode asks for one display flag; in other modes one of three is
  // enough.
  const uint32_t flags = d_init.announcement_flags[type];
  if (gamemode == GAMEMODE_ADVENTURE) return (flags & ANNOUNCEMENT_FLAG_A_DISPLAY) != 0;
  return (flags & (ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT |
                   ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT_ALL_ACTIVE)) != 0;
}

void announce(int16_t type, const std::string &text, unitst &maker)
{
  announcement_requestst request;
  request.type = type;
  request.color = 3;
  request.bright = 1;
  request.pos.x = maker.pos.x;
  request.pos.y = maker.pos.y;
  request.pos.z = maker.pos.z;
  request.display_time = 2000;
  request.unit_a = &maker;
  add_announcement(world.reports, text, request);
}

std::string maker_name(const unitst &maker)
{
  std::string name;
  maker.get_current_name().get_native_name(name);
  return name;
}

void feel_pride(unitst &maker)
{
  thought_circumstancest pride;
  pride.kind = CIRCUMSTANCE_MASTERPIECE;
  pride.strength = 100;
  maker.add_emotion(pride);
}

// The maker's figure, made when it has none; null when none can be found.
history_figurest *maker_figure(unitst &maker)
{
  // The id is read again after the call, because a maker that still has -1 got no figure and must
  // not reach the lookup.
  if (maker.hist_figure_id == -1) maker.get_or_make_nemesis(false, true, false);
  return maker.hist_figure_id == -1 ? nullptr : world.history.find_figure(maker.hist_figure_id);
}

void stamp(history_event_masterpiece_createdst &event, const history_figurest &figure, int32_t skill)
{
  event.hfid = figure.global_id;
  event.skill_at_time = skill;
}

}  // namespace

void item_craftedst::announce_masterpiece(unitst *maker)
{
  // A null maker or a lesser quality leaves no trace at all: no text, no emotion, no event.
  if (!maker || quality != MASTERFUL) return;
  if (masterpiece_shown(ANNOUNCEMENT_MASTERPIECE_CRAFTED)) {
    // Only the player's own adventurer is addressed as "You have"; another maker is named,
    // followed by " has".
    std::string text = gamemode == GAMEMODE_ADVENTURE && world.adventurer == maker ? "You have"
                                                                                     : maker_name(*maker) + " has";
    text += " created a masterpiece ";
    std::string name;
    get_full_name(name, 0, 0);
    text += name + "!";
    announce(ANNOUNCEMENT_MASTERPIECE_CRAFTED, text, *maker);
  }
  feel_pride(*maker);
  history_figurest *figure = maker_figure(*maker);
  if (!figure) return;
  history_event_masterpiece_created_itemst *event = make_masterpiece_item_event();
  stamp(*event, *figure, skill_rating);
  // In adventure mode the site comes from where the maker stands and the event's entity stays as
  // it was created. Otherwise both come from the player's group and site.
  if (gamemode == GAMEMODE_ADVENTURE) {
    event->site_id = find_site_at(world, maker->pos.x, maker->pos.y, maker->pos.z);
  } else {
    event->entity_id = plotinfo.group_id;
    event->site_id = plotinfo.site_id;
  }
  event->item_type = get_type();
  event->item_subtype = get_subtype();
  event->mat_type = mat_type;
  event->mat_index = int16_t(mat_index);
  event->item_id = id;
  // The item and the figure keep the same event id, so the work and its maker lead to one record.
  masterpiece_event = event->id;
  figure->note_masterpiece(event->id);
}

void record_dye_masterpiece(unitst &dyer, itemst &item, const dye_blockst &dye, int32_t &event_slot)
{
  if (dye.dye_quality != MASTERFUL) return;
  if (masterpiece_shown(ANNOUNCEMENT_DYED_MASTERPIECE))
    announce(ANNOUNCEMENT_DYED_MASTERPIECE, maker_name(dyer) + " has dyed a masterpiece!", dyer);
  feel_pride(dyer);
  history_figurest *figure = maker_figure(dyer);
  if (!figure) return;
  history_event_masterpiece_created_dye_itemst *event = history_event_masterpiece_created_dye_itemst::create();
  stamp(*event, *figure, dye.dye_skill_rating);
  event->entity_id = plotinfo.group_id;
  event->site_id = plotinfo.site_id;
  event->item_type = item.get_type();
  event->item_subtype = item.get_subtype();
  event->mat_type = item.get_mat_type();
  event->mat_index = item.get_mat_index();
  event->item_id = item.id;
  event->dye_mat_type = dye.dye_mat_type;
  event->dye_mat_index = dye.dye_mat_index;
  // The slot is written only here. A dye below quality 5 or a dyer without a figure leaves the
  // caller's value as it was.
  event_slot = event->id;
  figure->note_masterpiece(event->id);
}

// Unlike the other two there is no quality test here, so the caller must call it for masterful
// work only. Each call that finds a figure overwrites the event id kept on the meal, so after
// several calls the meal points to the last one.
void record_cooked_masterpiece(unitst &cook, item_foodst &meal, int32_t skill)
{
  if (masterpiece_shown(ANNOUNCEMENT_COOKED_MASTERPIECE))
    announce(ANNOUNCEMENT_COOKED_MASTERPIECE, maker_name(cook) + " has cooked a masterpiece!", cook);
  feel_pride(cook);
  history_figurest *figure = maker_figure(cook);
  if (!figure) return;
  history_event_masterpiece_created_foodst *event = make_masterpiece_food_event();
  stamp(*event, *figure, skill);
  event->entity_id = plotinfo.group_id;
  event->site_id = plotinfo.site_id;
  event->item_subtype = meal.get_subtype();
  event->item_id = meal.id;
  meal.masterpiece_event = event->id;
  figure->note_masterpiece(event->id);
}
