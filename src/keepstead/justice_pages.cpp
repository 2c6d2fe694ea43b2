/*
 * Builds the guard and convict pages from the play state and the world's lists, and counts the
 * restraints wanted and present. The guard page is filled in two steps: each candidate passes one
 * gate that refuses repeats and stores a key for the unit in the tab, then the list sorts by the
 * stored keys. The convict page works through its rows: a row finds its unit's punishment entry
 * when it is set up and, once activated, rebuilds the shared right panel from that entry and the
 * world's crimes. No punishment or crime is changed here.
 */
#include "keepstead/justice_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "defs/entity_vocab.h"
#include "history/crime.h"
#include "history/entity.h"
#include "keepstead/info_window_state.h"
#include "keepstead/justice_cases.h"
#include "keepstead/justice_interviews.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "ui/text_widgets.h"
#include "ui/unit_list.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// Only the order of these keys matters: the doubled soldier key (2000) has to stay below the
// officer key (10000) for the groups to remain apart.
constexpr int32_t GUARD_KEY_EXECUTIONER = 1000000;
constexpr int32_t GUARD_KEY_OFFICER = 10000;
constexpr int32_t GUARD_KEY_SOLDIER = 1000;
constexpr int32_t PRISON_TICKS_PER_DAY = 120;

// Inactive and neither gone from the map nor waiting to arrive.
bool guard_unit_dead(const unitst &unit)
{
  // A unit that left the map or has yet to arrive is inactive too, but is not taken for dead, so
  // it can keep its place in the guard list.
  return (unit.flags1 & UNIT_FLAGS1_INACTIVE) && !(unit.flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
}

unitst *sentence_unit_of(int32_t unit_id) { return unit_id == -1 ? nullptr : find_unit_by_id(world.units_all, unit_id); }

std::string sentence_unit_name(const unitst &unit)
{
  std::string name;
  unit.get_name_with_training(name, false);
  return name;
}

void add_line(widgets::container &panel, const std::string &words, int16_t fg, bool bright, int32_t left = 0)
{
  auto line = panel.add_child<widgets::text>(words);
  line->set_anchor(9);
  line->offset_left = left;
  line->fg = fg;
  line->bright = bright ? 1 : 0;
}

void add_padding(widgets::container &panel)
{
  auto pad = panel.add_child<widgets::widget>();
  pad->name = "Padding";
  pad->min_height = 1;
}

}  // namespace

// Hands out the play state's own storage, so what a caller writes through the pointer changes the
// keepstead's counters.
int32_t *keepstead_justice_statistics() { return plotinfo.two_counters; }

std::vector<int32_t> &help_topics_shown() { return plotinfo.hints; }

int32_t keepstead_justice_need()
{
  int32_t able = 0;
  for (const unitst *unit : world.units_active)
    if (unit && !guard_unit_dead(*unit) && unit->is_player_civ_member() && unit->can_learn()) ++able;
  if (able < 6) return 0;
  if (able < 10) return 1;
  // The division drops the remainder: 19 able citizens ask for 1, 20 for 2. Without the test
  // before it, 6 to 9 citizens would come out as 0.
  return able / 10;
}

int32_t keepstead_justice_have()
{
  int32_t have = 0;
  for (int32_t list : {BUILDING_LIST_CHAIN, BUILDING_LIST_CAGE})
    for (const buildingst *b : world.building_handler.lists[list])
      if (b && b->is_dungeon_restraint()) ++have;
  return have;
}

std::string restraint_requirement_text(int32_t present, int32_t needed)
{
  return "Desired metal cages and chains in dungeons: " + std::to_string(present) + " of " + std::to_string(needed);
}

void fill_guard_list(justice_interfacest &tab, widgets::unit_list &list, const historical_entityst *government)
{
  list.source_entries.clear();
  std::vector<int32_t> listed;
  // The gate for each candidate: an empty seat (-1), a figure without a unit, a dead unit or one
  // outside the keepstead's civilisation is passed over silently, so the loops below need not
  // check.
  auto take = [&](int32_t figure_id, int32_t key) {
    unitst *unit = figure_id == -1 ? nullptr : get_unit_by_figure_id(world.units_all, figure_id);
    if (!unit || guard_unit_dead(*unit) || !unit->is_player_civ_member()) return;
    // The first key stays, which makes the order of the loops matter: an executioner who also
    // serves in an officer's squad keeps 1000000 and is not lowered to 1000.
    if (std::find(listed.begin(), listed.end(), unit->id) != listed.end()) return;
    listed.push_back(unit->id);
    tab.guard_rank_keys[unit->id] = key;
    list.source_entries.push_back({widgets::UNIT_LIST_ENTRY_UNIT, unit->id});
  };
  if (government) {
    const auto &executioners = government->assignments_by_responsibility[POSITION_RESPONSIBILITY_EXECUTIONS];
    for (size_t i = executioners.size(); i-- > 0;)
      if (executioners[i]) take(executioners[i]->histfig, GUARD_KEY_EXECUTIONER);
    const auto &officers = government->assignments_by_responsibility[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT];
    for (size_t i = officers.size(); i-- > 0;) {
      const entity_position_assignmentst *seat = officers[i];
      if (!seat || seat->histfig == -1) continue;
      const int32_t squad_id = seat->values[0];
      if (squad_id == -1) {
        take(seat->histfig, GUARD_KEY_OFFICER);
        // Without a squad there are no positions to walk, so the officer is the seat's whole
        // contribution.
        continue;
      }
      const squadst *squad = find_in_id_vector(world.squads, squad_id);
      if (!squad) continue;
      for (size_t p = squad->positions.size(); p-- > 0;) {
        const int32_t occupant = squad->positions[p] ? squad->positions[p]->occupant : -1;
        // A squad's officer is listed only through the position it occupies, with 2000 against its
        // soldiers' 1000. A vacant position hands on -1, which the gate refuses.
        take(occupant, occupant == seat->histfig ? 2 * GUARD_KEY_SOLDIER : GUARD_KEY_SOLDIER);
      }
    }
  }
  // Ascending by key, units before items.
  list.sort_keys.clear();
  // The comparison holds a reference to the tab and reads the keys whenever the list sorts, so the
  // tab has to outlive this sort key.
  list.sort_keys.push_back({[&tab](const widgets::unit_list_record &a, const widgets::unit_list_record &b) {
                              // Two records without units compare false both ways, as a strict
                              // ordering requires.
                              if (!a.unit || !b.unit) return bool(a.unit) && !b.unit;
                              return tab.guard_rank_keys[a.unit->id] < tab.guard_rank_keys[b.unit->id];
                            },
                            ""});
  list.request_refresh();
}

void add_convicted_crime_lines(widgets::container &panel, const crimest &crime)
{
  const std::string name = get_crime_name(crime);
  // A crime without a name adds no heading, yet its injured party is still listed below.
  if (!name.empty()) add_line(panel, name, 7, true);
  if (const unitst *victim = sentence_unit_of(crime.victim_unit_id))
    add_line(panel, "Injured party: " + sentence_unit_name(*victim) + ".", 7, false, 2);
}

void show_sentence_panel(widgets::container &panel, int32_t punishment_index, const unitst &unit)
{
  panel.clear_children();
  // The index was found when the row was set up, so it is checked against the present size; -1 and
  // anything past the end count as no punishment.
  const punishmentst *p = punishment_index >= 0 && size_t(punishment_index) < plotinfo.punishments.size()
                              ? plotinfo.punishments[size_t(punishment_index)]
                              : nullptr;
  if (!p || (p->beating == 0 && p->hammerstrikes == 0 && p->prison_ticks == 0))
    add_line(panel, "No sentence pending.", 7, true);
  // An entry whose three penalties are all zero gets the "No sentence pending." line and still
  // names its officer.
  if (p) {
    if (p->hammerstrikes > 0)
      add_line(panel, std::to_string(p->hammerstrikes) + " hammerstrike" + (p->hammerstrikes > 1 ? "s" : "") + ".",
               7, true);
    if (p->beating > 0) add_line(panel, "Beating.", 7, true);
    if (p->prison_ticks > 0) {
      // The day under way counts as one: 119 ticks read "1 day", 120 give days = 1 and read "2
      // days".
      const int32_t days = p->prison_ticks / PRISON_TICKS_PER_DAY;
      add_line(panel, std::to_string(days + 1) + " day" + (days > 0 ? "s" : "") + " in prison.", 7, true);
    }
    add_padding(panel);
    const unitst *officer = sentence_unit_of(p->officer_unit_id);
    add_line(panel, "Officer: " + (officer ? sentence_unit_name(*officer) : std::string("none assigned")) + ".", 1, true);
  }
  add_padding(panel);
  const historical_entityst *government = keepstead_government();
  for (const crimest *crime : world.crimes)
    if (crime && is_keepstead_case(*crime, government) && crime->accused_unit_id == unit.id)
      add_convicted_crime_lines(panel, *crime);
  panel.arrange();
}

void convict_row_hook(const std::shared_ptr<widgets::container> &row, const unitst &unit,
                      const std::weak_ptr<widgets::container> &panel)
{
  int32_t index = -1;
  // Searching from the back finds the unit's latest entry when it has several; with none the index
  // stays -1.
  for (size_t i = plotinfo.punishments.size(); i-- > 0;)
    if (plotinfo.punishments[i] && plotinfo.punishments[i]->unit_id == unit.id) {
      index = int32_t(i);
      break;
    }
  const int32_t unit_id = unit.id;
  // The callback keeps an id and a weak pointer, so it neither holds the panel alive nor relies on
  // the unit still existing; both are looked up again on activation, and if either is gone nothing
  // is shown.
  row->add_activation_callback([panel, index, unit_id](widgets::widget &) {
    auto shown = panel.lock();
    const unitst *convict = sentence_unit_of(unit_id);
    if (shown && convict) show_sentence_panel(*shown, index, *convict);
    return true;
  });
}
