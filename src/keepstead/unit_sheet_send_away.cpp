/*
 * Decides whether a unit may leave the keepstead, who goes with it and where to, and then carries
 * the departure out. Opening the panel fills the sheet's refusal, leavers and destinations;
 * choosing keeps one site and empties the list; confirming reads the leavers and the chosen site
 * back and changes the units. The sheet is the only state the three calls hand on, so confirming
 * relies on an earlier opening for its unit ids. A chosen site of -1 means expulsion, which adds a
 * history event and the thoughts.
 */
#include "keepstead/unit_sheet_send_away.h"

#include <algorithm>
#include <memory>

#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/view_sheet.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_lookup.h"
#include "units/unit_positions.h"
#include "units/unit_sub_records.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t RESPONSIBILITY_EXPELLING = 3;
constexpr int16_t PROFESSION_CHILD = 103, PROFESSION_BABY = 104;
constexpr int16_t WHEREABOUTS_SETTLED = 1;
// Index into relationship_ids; the value found there is a unit id, so it compares directly with
// the ids in leaving_unit_ids.
constexpr int32_t PET_OWNER_SLOT = 0;
constexpr int32_t CIRCUMSTANCE_EXPELLED = 241, CIRCUMSTANCE_RELATIVE_EXPELLED = 242;
constexpr int16_t DIPLOMACY_OVERLORD = 3;
constexpr int32_t SITE_LINK_FLAG_8 = 1 << 8;

// Either pointer may be null, so users test it before following it.
struct keepstead_entitiest {
  historical_entityst *civ = nullptr;
  historical_entityst *government = nullptr;
};

// Looked up afresh on each opening and each confirmation, so no entity pointer outlives the call
// that fetched it.
keepstead_entitiest keepstead_entities() {
  return {get_entity_by_id(world.entities, plotinfo.civ_id), get_entity_by_id(world.entities, plotinfo.group_id)};
}

// The refusal a unit's offices give, counted from `base` (0 the unit itself,
// 4 its spouse, 8 a child): the expelling itself, an elected office in the
// civilisation or the keepstead's government, a hereditary one; -1 none.
int32_t office_refusal(const unitst &unit, const keepstead_entitiest &e, int32_t base) {
  // The codes rely on the order of send_away_refusal: base 4 gives 6, 5 and 4, and base 8 gives
  // 10, 9 and 8. Reordering the enum breaks this arithmetic.
  const int32_t expelling = base == 0 ? SEND_AWAY_DOES_EXPELLING : base + 2;
  const int32_t elected = base == 0 ? SEND_AWAY_ELECTED : base + 1;
  const int32_t noble = base == 0 ? SEND_AWAY_NOBILITY : base;
  // The first match wins, so a unit that does the expelling and also holds an elected office is
  // refused for the expelling. Without a figure or a government this test is skipped, while the
  // two position tests still run.
  if (unit.hist_figure_id != -1 && e.government &&
      e.government->in_role_list(unit.hist_figure_id, RESPONSIBILITY_EXPELLING, -1, -1))
    return expelling;
  if (holds_position_with_flag(unit, POSITION_RAW_ELECTED, plotinfo.civ_id, plotinfo.group_id)) return elected;
  if (holds_position_with_flag(unit, POSITION_RAW_SUCCESSION_BY_HEIR, plotinfo.civ_id, plotinfo.group_id))
    return noble;
  return SEND_AWAY_ALLOWED;
}

bool young_profession(int16_t profession) { return profession == PROFESSION_CHILD || profession == PROFESSION_BABY; }

// The spouse and young children present on the map join the leavers; the
// first one absent or in office refuses the whole departure.
int32_t gather_family(view_sheetst &sheet, const history_figurest &figure, const keepstead_entitiest &e) {
  // Relatives added before a refusal stay in the sheet when this returns; open_send_away_panel
  // clears them.
  for (const histfig_hf_linkst *link : figure.histfig_links) {
    if (!link) continue;
    const bool spouse = link->get_type() == HISTFIG_HF_LINK_SPOUSE;
    if (!spouse && link->get_type() != HISTFIG_HF_LINK_CHILD) continue;
    const history_figurest *relative = world.history.find_figure(link->target_hf);
    // A died_year of -1 marks a living figure. Dead or unknown relatives neither join nor block
    // the departure.
    if (!relative || relative->died_year != -1) continue;
    const histfig_state_profilest *where = relative->get_whereabouts();
    // A relative settled at another site has its own home and is passed over, so a spouse living
    // elsewhere does not count as absent.
    if (where && where->state == WHEREABOUTS_SETTLED && where->site_id != plotinfo.site_id) continue;
    const unitst *unit = get_unit_by_figure_id(world.units_active, relative->global_id);
    if (!unit) {
      // With no active unit, only the figure's own u_type can tell whether a child is still young;
      // a grown child is ignored.
      if (spouse) return SEND_AWAY_SPOUSE_ABSENT;
      if (young_profession(relative->u_type)) return SEND_AWAY_CHILD_ABSENT;
      continue;
    }
    if (!spouse && !young_profession(unit->profession)) continue;
    // A unit that is listed but inactive counts as absent too, so it refuses the departure instead
    // of being left out.
    if (unit->flags1 & UNIT_FLAGS1_INACTIVE) return spouse ? SEND_AWAY_SPOUSE_ABSENT : SEND_AWAY_CHILD_ABSENT;
    const int32_t refusal = office_refusal(*unit, e, spouse ? SEND_AWAY_SPOUSE_NOBILITY : SEND_AWAY_CHILD_NOBILITY);
    if (refusal != SEND_AWAY_ALLOWED) return refusal;
    // The unique insert keeps a relative reached through two links from being listed twice.
    add_unique_to_binary_vector(unit->id, sheet.leaving_unit_ids);
  }
  return SEND_AWAY_ALLOWED;
}

// Pets of every leaver go too; the walk runs from the last leaver down, so
// pets inserted before the current place are not asked for pets again.
void gather_pets(view_sheetst &sheet) {
  // Testing before decrementing lets the unsigned index reach 0 and stop there without wrapping
  // round.
  for (size_t i = sheet.leaving_unit_ids.size(); i-- > 0;) {
    // Copied out because the inserts below change the vector while this owner is still being
    // matched.
    const int32_t owner = sheet.leaving_unit_ids[i];
    for (const unitst *u : world.units_active) {
      if (!u || u->relationship_ids[PET_OWNER_SLOT] != owner) continue;
      // An inactive pet still goes if it is also marked waiting; family members get no such
      // exception.
      if ((u->flags1 & UNIT_FLAGS1_INACTIVE) && !(u->flags1 & UNIT_FLAGS1_WAITING)) continue;
      add_unique_to_binary_vector(u->id, sheet.leaving_unit_ids);
    }
  }
}

const entity_site_linkst *entity_link_to_site(const historical_entityst &entity, int32_t site_id) {
  for (const entity_site_linkst *link : entity.site_links)
    if (link && link->site_id == site_id) return link;
  return nullptr;
}

// A site is offered when any one of three ties holds, tried in turn: a shared value on the
// civilisation's site links, an overlord state held by the government, or a flagged link of the
// owner to this site. Sites without an owner, or owned by the government itself, are passed over.
void gather_destinations(view_sheetst &sheet, const keepstead_entitiest &e) {
  if (!e.civ || !world.world_data) return;
  const entity_site_linkst *home = entity_link_to_site(*e.civ, plotinfo.site_id);
  // The value counts only if the link names the civilisation itself as its entity; otherwise g is
  // -1, which switches the first tie off for every site.
  const int32_t g = home && home->entity_id == e.civ->id ? home->first_value : -1;
  for (const world_sitest *site : world.world_data->sites) {
    if (!site) continue;
    historical_entityst *owner = get_site_owner(*site);
    if (!owner || owner == e.government) continue;
    const historical_entityst *owner_civ = owner->get_civilization();
    const entity_site_linkst *k = entity_link_to_site(*e.civ, site->id);
    bool linked = g != -1 && k && k->first_value == g;
    // The diplomatic tie is looked up only for owners belonging to the same civilisation.
    if (!linked && e.government && owner_civ == e.civ) {
      for (const entity_diplomacy_statest *state : e.government->diplomacy_states)
        if (state && state->other_entity_id == owner->id && state->state == DIPLOMACY_OVERLORD) linked = true;
    }
    if (!linked) {
      for (const entity_site_linkst *link : owner->site_links) {
        if (!link || !(link->flags & SITE_LINK_FLAG_8)) continue;
        linked = link->site_id == plotinfo.site_id;
        // Only the owner's first link with this flag decides; later flagged links are not looked
        // at, whatever the first one said.
        break;
      }
    }
    if (linked) add_unique_to_binary_vector(site->id, sheet.destination_site_ids);
  }
  // Added last so that the emptiness test sees real sites only. With none on offer the list stays
  // empty and the chosen site keeps the -1 set on opening.
  if (!sheet.destination_site_ids.empty()) sheet.destination_site_ids.insert(sheet.destination_site_ids.begin(), -1);
}

// The next free departure id: one past the largest a unit keeps.
int32_t next_departure_id() {
  // Ids 0 and 4 in use give 5, and no departures at all give 0. The scan covers units_all, so
  // records of units off the active list count too.
  int32_t next = 0;
  for (const unitst *u : world.units_all)
    if (u && u->departure) next = std::max(next, u->departure->id + 1);
  return next;
}

// The subject is -1 for the unit sent away and the kinship code for a relative.
void feel_about_expulsion(unitst &unit, int32_t circumstance, int32_t subject) {
  thought_circumstancest thought;
  thought.kind = circumstance;
  thought.subject = subject;
  thought.strength = 100;
  unit.add_emotion(thought);
}

}  // namespace

void open_send_away_panel(view_sheetst &sheet, const unitst &unit) {
  // Everything is reset before the first possible return, so a refusal cannot show leavers or
  // sites from the unit opened before.
  sheet.send_away_open = true;
  sheet.refusal = SEND_AWAY_ALLOWED;
  sheet.destination_site_id = -1;
  sheet.destination_site_ids.clear();
  sheet.leaving_unit_ids.clear();
  sheet.panel_scroll = 0;
  sheet.panel_scroll_flag = 0;
  const keepstead_entitiest e = keepstead_entities();
  const history_figurest *figure = unit.get_historical_figure();
  sheet.refusal = office_refusal(unit, e, 0);
  if (sheet.refusal != SEND_AWAY_ALLOWED) return;
  // A citizen without a figure still leaves itself; it has no family to ask.
  sheet.leaving_unit_ids.push_back(unit.id);
  if (figure) {
    sheet.refusal = gather_family(sheet, *figure, e);
    if (sheet.refusal != SEND_AWAY_ALLOWED) {
      // Drops the unit itself along with any relatives gathered before the refusal.
      sheet.leaving_unit_ids.clear();
      return;
    }
  }
  // Pets are matched against ids already listed, so the family has to be in place first.
  gather_pets(sheet);
  gather_destinations(sheet, e);
}

void choose_send_away_destination(view_sheetst &sheet, int32_t site_id) {
  // The id is checked against the world again; a site that no longer exists becomes -1, which
  // confirm_send_away takes as expulsion.
  const bool exists = site_id != -1 && world.world_data && world.world_data->find_site(site_id);
  sheet.destination_site_id = exists ? site_id : -1;
  sheet.destination_site_ids.clear();
  sheet.panel_scroll = 0;
}

void confirm_send_away(view_sheetst &sheet) {
  sheet.send_away_open = false;
  const bool expelling = sheet.destination_site_id == -1;
  const keepstead_entitiest e = keepstead_entities();

  // One record is built before the loop so that the whole party shares a departure id. Asking for
  // an id inside the loop would give each leaver a new one, as the loop itself stores departures.
  unit_departurest record;
  record.id = next_departure_id();
  record.destination_site_id = sheet.destination_site_id;
  record.year = year;
  record.season_count = season_count;
  record.own_id = record.id;

  for (const int32_t id : sheet.leaving_unit_ids) {
    unitst *unit = find_unit_by_id(world.units_all, id);
    // The sheet holds ids, not pointers, so a unit that has gone since the panel was opened is
    // skipped.
    if (!unit) continue;
    history_figurest *figure = unit->get_historical_figure();
    if (expelling && figure) {
      history_event_entity_expels_hfst *event = world.history.history_event_entity_expels_hf_new();
      event->entity = e.government ? e.government->id : plotinfo.group_id;
      event->figure = figure->global_id;
      event->site = plotinfo.site_id;
    }
    remove_from_bookkeeping(*unit, false);
    if (figure) {
      // Removal runs from the last link down, so the indexes still to be visited stay valid.
      for (size_t i = figure->site_links.size(); i-- > 0;) figure->remove_site_link(i);
      if (e.government) figure->remove_entity_links(-1, e.government->id);
    }
    remove_from_squad(*unit);
    if (unit->current_job) unit->cancel_job(false, 0, false, nullptr);
    if (expelling) {
      if (unit->can_learn()) feel_about_expulsion(*unit, CIRCUMSTANCE_EXPELLED, -1);
      if (figure) {
        for (unitst *other : world.units_active) {
          if (!other || other == unit || (other->flags1 & UNIT_FLAGS1_INACTIVE)) continue;
          const history_figurest *kin = other->get_historical_figure();
          // A unit without a figure has no kinship to look up and gets -1, the same as no
          // relation.
          const int32_t kinship = kin ? kin->get_kinship_code(figure->global_id) : -1;
          if (kinship != -1) feel_about_expulsion(*other, CIRCUMSTANCE_RELATIVE_EXPELLED, kinship);
        }
      }
    }
    unit->flags2 |= UNIT_FLAGS2_VISITOR;
    // An exit record already present is reused but reset to defaults first, so no earlier value
    // survives in it.
    if (!unit->exit_record) unit->exit_record = std::make_unique<unit_exit_recordst>();
    *unit->exit_record = unit_exit_recordst{};
    unit->exit_record->flags = UNIT_EXIT_LEAVE_MAP;
    unit->exit_record->year = year;
    unit->exit_record->tick = season_count;
    // Each unit owns its own copy of the shared record, and next_departure_id later reads the id
    // from these copies.
    unit->departure = std::make_unique<unit_departurest>(record);
    unit->departure_id = record.id;
  }
}
