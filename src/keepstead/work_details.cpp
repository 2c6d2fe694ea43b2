/*
 * Works out which labors a unit may do by rebuilding its whole array of flags, not by adjusting
 * the old one. Babies, pets, outsiders and children are settled early by fixed rules; for the
 * rest, defaults come first, then the work details in a clearing and a setting pass, then the
 * medical occupations. The exemption tests, which look at offices held by the unit and its spouse,
 * decide the starting value and whether a detail meant for everybody applies. Joining a detail by
 * profession changes only the detail's list, so the labors follow when they are next rebuilt.
 */
#include "keepstead/work_details.h"

#include <algorithm>
#include <cstring>

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/unit.h"
#include "world/world.h"

// The rebuild clears and copies LABOR_OPTION_COUNT bytes straight over this array, so a different
// size would leave flags untouched or write past its end.
static_assert(sizeof(unitst::labors) == LABOR_OPTION_COUNT, "a unit keeps one flag per labor of the details");

namespace {

// Whether the figure holds, in the entity, an office carrying the flag.
bool holds_office_with(const historical_entityst &entity, int32_t figure_id, int32_t flag) {
  // A unit without a historical figure has -1 here; without this test it would match any seat
  // whose histfig is also -1.
  if (figure_id == -1) return false;
  for (const entity_position_assignmentst *seat : entity.positions.assignments) {
    if (!seat || seat->histfig != figure_id) continue;
    const entity_positionst *office = find_in_id_vector(entity.positions.own, seat->position_id);
    // A figure can hold several seats, so one whose office lacks the flag does not end the search.
    if (office && office->flags.is_set(flag)) return true;
  }
  return false;
}

// The list must be in ascending order, or the binary search can miss an id that is present.
bool contains(const std::vector<int32_t> &ascending, int32_t id) {
  return std::binary_search(ascending.begin(), ascending.end(), id);
}

}  // namespace

bool is_menial_work_exempt(const unitst &unit) {
  return (unit.flags4 & UNIT_FLAGS4_SPECIALIZED) || holds_menial_work_exemption(unit);
}

bool holds_menial_work_exemption(const unitst &unit) {
  const historical_entityst *group = find_in_id_vector(world.entities, plotinfo.group_id);
  if (!group) return false;
  // The unit's own office is tested before its figure is looked up, so it counts even when no
  // figure record is found.
  if (holds_office_with(*group, unit.hist_figure_id, POSITION_FLAG_MENIAL_WORK_EXEMPTION)) return true;
  const history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
  if (!figure) return false;
  // The first spouse link settles the answer. It is tested against a separate flag, so an office
  // can exempt its holder without exempting the spouse.
  for (const histfig_hf_linkst *link : figure->histfig_links)
    if (link && link->get_type() == HISTFIG_HF_LINK_SPOUSE)
      return holds_office_with(*group, link->target_hf, POSITION_FLAG_MENIAL_WORK_EXEMPTION_SPOUSE);
  return false;
}

void apply_work_details_to_unit(unitst &unit) {
  if (game.external_flag & 1) return;
  uint8_t *labors = unit.labors;
  const plotinfo_labor_settingsst &record = plotinfo.standing_orders;
  const creature_handlerst &creatures = world.raws.creatures;
  if (unit.profession == PROFESSION_BABY || creatures.caste_has_flag(unit.race, unit.caste, CASTE_RAW_FLAG_PET) ||
      creatures.caste_has_flag(unit.race, unit.caste, CASTE_RAW_FLAG_PET_EXOTIC) || !unit.is_player_civ_member()) {
    std::memset(labors, 0, LABOR_OPTION_COUNT);
    return;
  }
  // Work details play no part for a child. With bit 0 of mode set, the child gets the shared chore
  // options unless its id is in extra, which works as a list of exceptions.
  if (unit.profession == PROFESSION_CHILD) {
    if ((record.mode & 1) && !contains(record.extra, unit.id))
      std::memcpy(labors, record.options, LABOR_OPTION_COUNT);
    else
      std::memset(labors, 0, LABOR_OPTION_COUNT);
    return;
  }
  // Both copies must be taken before the flags are overwritten, as they are compared with the
  // final result at the end.
  const uint8_t tools_before[3] = {labors[LABOR_MINE], labors[LABOR_CUTWOOD], labors[LABOR_HUNT]};
  uint8_t before[LABOR_OPTION_COUNT];
  std::memcpy(before, labors, LABOR_OPTION_COUNT);
  const bool exempt = is_menial_work_exempt(unit);
  std::memset(labors, exempt ? 0 : 1, LABOR_OPTION_COUNT);
  // Labors never given by default: mining, woodcutting, the three doctor's
  // labors, fishing and hunting.
  for (int32_t labor : {LABOR_MINE, LABOR_CUTWOOD, LABOR_DIAGNOSE, LABOR_SURGERY, LABOR_BONE_SETTING, LABOR_FISH,
                        LABOR_HUNT})
    labors[labor] = 0;
  // Every clearing comes before any setting, so the order of the details
  // does not matter.
  for (const work_detailst *detail : record.work_details)
    if (detail && detail->mode() != WORK_DETAIL_EVERYBODY)
      for (int32_t l = 0; l < LABOR_OPTION_COUNT; ++l)
        if (detail->labors[l]) labors[l] = 0;
  // Suppose two details for selected units enable mining and only the first lists unit 7. Both
  // cleared the labor above, and the first now sets it, so unit 7 mines whichever detail comes
  // first.
  for (const work_detailst *detail : record.work_details) {
    if (!detail) continue;
    const bool selected = contains(detail->assigned, unit.id);
    // A detail for everybody skips exempt units unless they are selected in it. A mode other than
    // these two gives the labor to nobody, so what the clearing pass removed stays off.
    const bool gives = detail->mode() == WORK_DETAIL_ONLY_SELECTED ? selected
                       : detail->mode() == WORK_DETAIL_EVERYBODY   ? (!exempt || selected)
                                                                    : false;
    if (!gives) continue;
    for (int32_t l = 0; l < LABOR_OPTION_COUNT; ++l)
      if (detail->labors[l]) labors[l] = 1;
  }
  // Occupations come last so that a doctor keeps the medical labors even if exempt or left out of
  // every detail.
  for (const occupationst *occupation : unit.occupations) {
    if (!occupation) continue;
    switch (occupation->type) {
      case OCCUPATION_DOCTOR: labors[LABOR_DIAGNOSE] = labors[LABOR_SURGERY] = labors[LABOR_BONE_SETTING] = 1; break;
      case OCCUPATION_DIAGNOSTICIAN: labors[LABOR_DIAGNOSE] = 1; break;
      case OCCUPATION_SURGEON: labors[LABOR_SURGERY] = 1; break;
      case OCCUPATION_BONE_DOCTOR: labors[LABOR_BONE_SETTING] = 1; break;
      default: break;
    }
  }
  // The lists and sheets that show the unit's labors are out of date.
  if (std::memcmp(before, labors, LABOR_OPTION_COUNT) != 0) unit.refresh_flags |= UNIT_REFRESH_LABORS;
  // A changed tool labor means a different pick, axe or bow to carry.
  if (tools_before[0] != labors[LABOR_MINE] || tools_before[1] != labors[LABOR_CUTWOOD] ||
      tools_before[2] != labors[LABOR_HUNT]) {
    unit.recheck_tool_pickup_job();
    unit.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
  }
}

void add_to_profession_work_details(const unitst &unit)
{
  int32_t labor = -1;
  switch (unit.profession) {
  case PROFESSION_MINER: labor = LABOR_MINE; break;
  case PROFESSION_WOODCUTTER: labor = LABOR_CUTWOOD; break;
  case PROFESSION_HUNTER: labor = LABOR_HUNT; break;
  case PROFESSION_FISHERMAN: labor = LABOR_FISH; break;
  default: return;
  }
  // Only built-in details are joined. The insert must keep the ids ascending and without
  // duplicates, because the rebuild finds them by binary search.
  for (work_detailst *detail : plotinfo.standing_orders.work_details)
    if (detail && (detail->flags & WORK_DETAIL_BUILT_IN) && detail->labors[labor])
      add_unique_to_binary_vector(unit.id, detail->assigned);
}
