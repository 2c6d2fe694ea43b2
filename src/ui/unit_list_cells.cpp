// The state cells of unit list rows.
#include "ui/unit_list_cells.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/skill_words.h"
#include "history/incident.h"
#include "history/occupation.h"
#include "input/interface_key_ids.h"
#include "keepstead/building_icons.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "keepstead/visit_records.h"
#include "keepstead/work_details.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/buttons.h"
#include "ui/interface_art.h"
#include "ui/layout.h"
#include "ui/nineslice.h"
#include "ui/text_widgets.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace widgets {

namespace {

// Icon kinds of the specialization toggle. Its render callback picks one on every draw: 357 while
// the unit's flag is set, 358 while it is clear or the unit can't be found.
constexpr int32_t ICON_WORKER_ONLY_ASSIGNED = 357;
constexpr int32_t ICON_WORKER_ANY_JOB = 358;

// " (Caged)" or " (Chained)" for a caged or chained unit.
const char *restraint_suffix(const unitst &u) {
  // Caged is tested first, so a unit with both flags reads as caged. With neither flag the result
  // is an empty string, which lets callers append it unconditionally.
  if (u.flags1 & UNIT_FLAGS1_CAGED) return " (Caged)";
  if (u.flags1 & UNIT_FLAGS1_CHAINED) return " (Chained)";
  return "";
}

// "Caged <x>", "Chained <x>" or the free form.
std::string restrained_label(const unitst &u, const char *caged, const char *chained, const char *free) {
  if (u.flags1 & UNIT_FLAGS1_CAGED) return caged;
  if (u.flags1 & UNIT_FLAGS1_CHAINED) return chained;
  return free;
}

// Keeps the text of the unit's activity and drops the colours that come with it, because the
// callers put the text into a line with a colour of their own.
std::string activity_of(const unitst &u) {
  std::string text;
  int16_t fg = 0, bg = 0;
  bool bright = false;
  u.get_activity_text(text, fg, bg, bright);
  return text;
}

// Overwrites all four fields, so a suffix has to be part of the text passed in or be appended
// afterwards, as training_line does.
void set_line(unit_status_linest &line, std::string text, int16_t fg, bool bright) {
  line.text = std::move(text);
  line.fg = fg;
  line.bg = 0;
  line.bright = bright;
}

// The friendly labels of visitors and guests.
void friendly_line(unit_status_linest &line, const unitst &u) {
  if (u.flags3 & UNIT_FLAGS3_GUEST)
    // The activity label carries the cage or chain mark itself.
    set_line(line, "Guest / " + activity_of(u), 2, true);
  else if (u.flags2 & UNIT_FLAGS2_VISITOR)
    set_line(line, std::string("Visitor") + restraint_suffix(u), 2, true);
  else
    set_line(line, std::string("Friendly") + restraint_suffix(u), 2, true);
}

// Restraint decides the wording: a caged or chained unit is called a prisoner, a free one
// "Hostile". category_line uses this for unfriendly units of category 10 and for categories it
// doesn't list.
void prisoner_line(unit_status_linest &line, const unitst &u) {
  set_line(line, restrained_label(u, "Caged Prisoner", "Chained Prisoner", "Hostile"), 4, false);
}

void training_line(unit_status_linest &line, const unitst &u) {
  if (!(u.flags1 & UNIT_FLAGS1_TAME)) {
    set_line(line, "Tame", 2, true);
  } else {
    static const char *const trained[] = {"Trained",          "Well-trained",          "Skillfully trained",
                                          "Expertly trained", "Exceptionally trained", "Masterfully trained"};
    const int32_t level = u.training_level;
    // Levels 1 to 6 index the table shifted by one, so level 3 gives trained[2], "Skillfully
    // trained". Level 7 is handled apart, and every other level, 0 included, ends as "Semi-Wild".
    if (level >= 1 && level <= 6)
      set_line(line, trained[level - 1], 7, true);
    else if (level == 7)
      set_line(line, "Domesticated", 2, true);
    else
      set_line(line, "Semi-Wild", 6, true);
  }
  // Added once after the branches, since set_line replaces the whole text. A caged animal of level
  // 7 therefore reads "Domesticated (Caged)".
  line.text += restraint_suffix(u);
}

void arena_team_line(unit_status_linest &line, const unitst &u) {
  const int32_t team = u.arena_team;
  if (team == 0) {
    set_line(line, "Independent", 4, false);
    return;
  }
  line.text = "#" + std::to_string(team);
  // Colours repeat every 15 teams: seven bright ones (1 to 7), the same seven dark, then bright 0.
  // Team 2 gives k = 1, bright 2; team 8 gives k = 7, dark 1; team 15 gives k = 14, bright 0; team
  // 17 matches team 2 again.
  const int32_t k = (team - 1) % 15;
  if (k >= 0 && k <= 6) {
    line.fg = int16_t(k + 1);
    line.bright = true;
  } else if (k >= 7 && k <= 13) {
    line.fg = int16_t(k - 6);
    line.bright = false;
  } else if (k == 14) {
    line.fg = 0;
    line.bright = true;
  } else {
    return;  // a negative team keeps the colour the line started with
  }
  line.bg = 0;
}

void category_line(unit_status_linest &line, const unitst &u) {
  // Computed once for the branches that build their own text. The ones going through
  // restrained_label, friendly_line or prisoner_line leave it out, because those already word the
  // restraint.
  const std::string cage = restraint_suffix(u);
  switch (u.get_list_category()) {
  case 0:
  case 11:
    set_line(line, "Wild Animal" + cage, 2, false);
    break;
  case 1:
    // The parentheses around the choice matter: without them the suffix would join only the second
    // wording, and a caged undead would lose its mark.
    set_line(line, (u.undead_info || (u.flags3 & UNIT_FLAGS3_GHOST) ? "Undead" : "Opposed to life") + cage, 0,
             true);
    break;
  case 5:
  case 14:
    set_line(line, "Berserk" + cage, 4, true);
    break;
  case 6:
    set_line(line, "Invader" + cage, 4, false);
    break;
  case 8:
    // The order sets the priority: a diplomat's meeting wins over a caravan, and a unit with
    // neither falls back to the friendly labels.
    if (find_diplomat_meeting_of_unit(plotinfo, u))
      set_line(line, "Diplomat / " + activity_of(u) + cage, 7, true);
    else if (find_caravan_for_unit(plotinfo, u))
      set_line(line, "Merchant" + cage, 7, false);
    else
      friendly_line(line, u);
    break;
  case 9:
    set_line(line, "Underworld" + cage, 4, false);
    break;
  case 10:
    if (u.is_friendly_to_player())
      friendly_line(line, u);
    else
      prisoner_line(line, u);
    break;
  case 12:
    set_line(line, restrained_label(u, "Caged Guest", "Chained Guest", "Uninvited Guest"), 4, false);
    break;
  case 13:
    set_line(line, "Current Resident" + cage, 4, false);
    break;
  case 15:
    set_line(line, "Undead" + cage, 0, true);
    break;
  case 16:
    set_line(line,
             restrained_label(u, "Agitated Caged Creature", "Agitated Chained Creature",
                              "Agitated Wilderness Creature"),
             4, false);
    break;
  default:
    prisoner_line(line, u);
    break;
  }
}

// A dead citizen whose death the keepstead has not discovered is missing.
bool missing(const unitst &u) {
  // Without an incident on record the unit counts as deceased, not missing; so does one whose
  // incident is already discovered.
  const incidentst *incident = find_in_id_vector(world.incidents, u.incident_id);
  if (!incident || (incident->flags & INCIDENT_FLAG_DISCOVERED)) return false;
  // The test against -1 keeps a unit of no civilization from matching when plotinfo.civ_id is -1
  // as well.
  return u.is_player_civ_member() || (u.civ_id != -1 && u.civ_id == plotinfo.civ_id);
}

struct occupation_iconst {
  int32_t kind;
  int32_t help;
};

// The picture and help of an occupation kind; kind -1 for none.
occupation_iconst occupation_icon(int32_t type) {
  switch (type) {
  case OCCUPATION_TAVERN_KEEPER: return {387, 261};
  case OCCUPATION_PERFORMER: return {388, 262};
  case OCCUPATION_SCHOLAR: return {391, 263};
  case OCCUPATION_MERCENARY: return {389, 265};
  case OCCUPATION_MONSTER_SLAYER: return {390, 266};
  case OCCUPATION_SCRIBE: return {392, 264};
  case OCCUPATION_DOCTOR:
  case OCCUPATION_DIAGNOSTICIAN:
  case OCCUPATION_SURGEON:
  case OCCUPATION_BONE_DOCTOR: return {393, 267};
  default: return {-1, -1};
  }
}

// A picture for every workshop or furnace of the list whose workers include
// the unit.
void add_assigned_building_pictures(columns_container &cell, const std::vector<buildingst *> &list, int32_t unit_id) {
  for (buildingst *b : list) {
    const workshop_profilest *profile = b ? b->get_profile() : nullptr;
    // The building needs a profile that names this unit. An empty worker list names nobody, so
    // such a building adds no picture.
    if (!profile ||
        std::find(profile->permitted_workers.begin(), profile->permitted_workers.end(), unit_id) ==
            profile->permitted_workers.end())
      continue;
    const int32_t tile = building_icon(*b);
    if (tile == 0) continue;
    auto picture = cell.add_child<anchored_tile>(tile, 0, 2, 0);
    picture->min_width = 4;
    picture->min_height = 3;
    picture->tooltip = widget::tooltip_callback([] { request_cell_help(HELP_ASSIGNED_WORKSHOP); });
  }
}

// The main-button kind of a work detail's symbol; -1 none.
int32_t work_detail_icon_kind(int32_t icon) {
  // The picture kinds don't follow the symbol numbers: 0 to 9 map to 364 to 373, 18 takes 374, and
  // 10 to 17 map to 375 to 382. Symbol 12, for example, gives 377.
  if (icon >= 0 && icon <= 9) return 364 + icon;
  if (icon == 18) return 374;
  if (icon >= 10 && icon <= 17) return 375 + (icon - 10);
  return -1;
}

}  // namespace

void request_cell_help(int32_t index, int32_t hotkey) { request_button_help(game.main_interface, index, hotkey); }

unit_status_linest unit_status_line(const unitst &u) {
  unit_status_linest line;
  // Tested before membership, so a dead citizen is reported as missing or deceased and never
  // reaches the training or activity text.
  if (u.flags1 & UNIT_FLAGS1_INACTIVE) {
    if (missing(u))
      set_line(line, "Missing", 7, false);
    else
      set_line(line, "Deceased", 5, true);
  } else if (u.is_player_civ_member()) {
    // Members that can't learn show how well they are trained; the others show their activity in
    // the colours get_activity_text supplies.
    if (!u.can_learn()) {
      training_line(line, u);
    } else {
      u.get_activity_text(line.text, line.fg, line.bg, line.bright);
    }
  } else if (gametype == GAMETYPE_ARENA) {
    arena_team_line(line, u);
  } else {
    category_line(line, u);
  }
  return line;
}

std::shared_ptr<text_truncated> add_job_cell(const std::shared_ptr<container> &row) {
  auto cell = row->add_child_named<container>("Job");
  if (!cell) return nullptr;
  cell->min_width = 35;
  auto line = cell->add_child<text_truncated>();
  line->truncation_flags = TRUNCATE_ELLIPSIS;
  // Starting colours. add_unit_job_str replaces all three for a status line, but a task line
  // changes only fg, so its background and brightness come from here.
  line->fg = 7;
  line->bg = 0;
  line->bright = 1;
  line->min_width = 35;
  line->offset_top = 1;
  line->offset_right = 0;
  return line;
}

happiness_lookst happiness_look(const unitst &unit) {
  // A unit without a soul counts as stress 0 and gets the middle picture, kind 9, unless its mood
  // decides otherwise.
  const int32_t stress = unit.current_soul ? unit.current_soul->personality.stress : 0;
  const int16_t mood = unit.mood;
  // These moods give the worst picture whatever the stress. The tests below run from the extremes
  // inward, so their order matters: 30000 passes the first limit and stops at kind 11, -10000
  // gives 8, and 9999 stays at 9.
  if (mood == UNIT_MOOD_MELANCHOLY || mood == UNIT_MOOD_INSANE || mood == UNIT_MOOD_BERSERK ||
      mood == UNIT_MOOD_CATATONIC || stress > 49999)
    return {12, 258};
  if (stress > 24999) return {11, 257};
  if (stress > 9999) return {10, 256};
  if (stress < -49999) return {6, 252};
  if (stress < -24999) return {7, 253};
  if (stress < -9999) return {8, 254};
  return {9, 255};
}

void add_happiness_tex(const std::shared_ptr<container> &row, const unitst *unit) {
  if (!unit) return;
  const happiness_lookst look = happiness_look(*unit);
  auto button = row->add_child_named<interface_small_button>("Happiness indicator", look.kind);
  if (!button) return;
  button->min_width = 2;
  button->min_height = 2;
  // The tooltip captures just the help number, so it stays valid if the unit is gone while the row
  // remains.
  const int32_t help = look.help;
  button->tooltip = widget::tooltip_callback([help] { request_cell_help(help); });
}

void add_specialized_tex(const std::shared_ptr<container> &row, const unitst *unit) {
  if (!unit) return;
  auto cell = row->add_child_named<container>("Specialization button");
  if (!cell) return;
  cell->min_width = 4;
  cell->min_height = 3;
  cell->bound_keys.insert(interface_key::UNITLIST_SPECIALIZE);
  // Looked up by id each time: the row may outlive the unit.
  const int32_t id = unit->id;
  auto specialized = [id]() {
    const unitst *u = find_in_id_vector(world.units_all, id);
    return u && (u->flags4 & UNIT_FLAGS4_SPECIALIZED);
  };
  // Looks the unit up again on each use and returns false without changing anything when it is
  // gone.
  cell->add_activation_callback([id](widget &) {
    unitst *u = find_in_id_vector(world.units_all, id);
    if (!u) return false;
    u->flags4 ^= UNIT_FLAGS4_SPECIALIZED;
    // Must follow the flip, so that the work details are applied with the new flag value in place.
    apply_work_details_to_unit(*u);
    return true;
  });
  cell->tooltip = widget::tooltip_callback([specialized] {
    request_cell_help(specialized() ? HELP_SPECIALIZED : HELP_NOT_SPECIALIZED, interface_key::UNITLIST_SPECIALIZE);
  });
  // The flag is read on each draw, so the picture follows a toggle without a rebuild of the row.
  cell->set_custom_render([specialized](widget &w) {
    const int32_t kind = specialized() ? ICON_WORKER_ONLY_ASSIGNED : ICON_WORKER_ANY_JOB;
    for (int32_t c = 0; c < 4; ++c) {
      for (int32_t r = 0; r < 3; ++r) {
        // The cursor takes the row first, then the column, while interface_icon_cell takes column,
        // then row.
        gps.set_cursor(w.rect.y1 + r, w.rect.x1 + c);
        gps.set_graphic_tile(interface_icon_cell(kind, c, r), false);
      }
    }
  });
}

void add_details_tex(const std::shared_ptr<container> &row, const unitst *unit) {
  if (!unit) return;
  auto cell = row->add_child_named<columns_container>("Occupations/Work Details");
  if (!cell) return;
  // Holds the cell by reference, which is fine only because it is called within this function; the
  // tooltip it installs outlives the call and copies the help number instead.
  auto add_button = [&cell](int32_t kind, int32_t help) {
    auto button = cell->add_child<interface_main_button>(kind);
    button->tooltip = widget::tooltip_callback([help] { request_cell_help(help); });
  };
  for (const occupationst *occupation : unit->occupations) {
    if (!occupation) continue;
    const occupation_iconst icon = occupation_icon(occupation->type);
    if (icon.kind >= 0) add_button(icon.kind, icon.help);
  }
  const auto &lists = world.building_handler.lists;
  add_assigned_building_pictures(*cell, lists[BUILDING_LIST_WORKSHOP_ANY], unit->id);
  add_assigned_building_pictures(*cell, lists[BUILDING_LIST_FURNACE_ANY], unit->id);
  for (const work_detailst *detail : plotinfo.standing_orders.work_details) {
    // The binary search relies on the assigned ids being in ascending order; in an unsorted list a
    // worker could be passed over and its picture left out.
    if (!detail || !std::binary_search(detail->assigned.begin(), detail->assigned.end(), unit->id)) continue;
    const int32_t kind = work_detail_icon_kind(detail->icon);
    if (kind >= 0) add_button(kind, HELP_ASSIGNED_WORK_DETAIL);
  }
}

void add_skills_cell(const std::shared_ptr<container> &row, const unitst *unit,
                     const std::array<int32_t, 149> &weights) {
  if (!unit) return;
  auto cell = row->add_child<rows_container>();
  cell->min_width = 20;
  cell->min_height = 0;
  cell->offset_top = 1;
  // Checked after the cell is made, so a unit without a soul still gets an empty cell 20 wide.
  if (!unit->current_soul) return;
  struct shownst {
    int64_t score;
    int16_t skill;
    int32_t rating;
  };
  std::vector<shownst> shown;
  for (const unit_skill *s : unit->current_soul->skills) {
    // The skill number indexes the weights, so it must lie between 0 and 148.
    if (!s || s->skill < 0 || size_t(s->skill) >= weights.size()) continue;
    const int32_t weight = weights[size_t(s->skill)];
    if (weight <= 0 || s->rating <= 0) continue;
    // Widened before multiplying, so a large weight can't overflow 32 bits. Weight 3 with rating 5
    // scores 15 and goes ahead of weight 1 with rating 14.
    shown.push_back({int64_t(weight) * s->rating, s->skill, s->rating});
  }
  // Stable, so skills with equal scores keep the order they have in the soul and don't swap places
  // between rebuilds.
  std::stable_sort(shown.begin(), shown.end(), [](const shownst &a, const shownst &b) { return a.score > b.score; });
  for (const shownst &s : shown) {
    std::string rating, caption;
    get_skill_rating_name(rating, s.rating);
    get_profession_caption(caption, s.skill, unit->race, unit->caste);
    auto line = cell->add_child<text_truncated>();
    line->truncation_flags = TRUNCATE_ABBREVIATE;
    line->set_text(rating + " " + caption);
  }
}

}  // namespace widgets
