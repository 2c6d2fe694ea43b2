// Filling the sheet record for the object it shows: the unit's summary
// (room values, offices, unmet needs) and the lists of its current tab
// (notable traits, rooms, relations, groups, skills, labor), an item's texts,
// and the per-frame upkeep that closes a sheet whose object is gone and
// refreshes the summary every half second.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/art_image_text.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/knowledge_topics.h"
#include "history/world_history.h"
#include "core/word_wrap.h"
#include "defs/item_types.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/unit_sheet.h"
#include "keepstead/unit_sheet_feeling.h"
#include "keepstead/unit_sheet_visitor.h"
#include "keepstead/view_sheet.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "units/personality.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "units/unit_circumstance_text.h"
#include "units/unit_health_text.h"
#include "units/unit_kill_text.h"
#include "units/unit_lookup.h"
#include "units/unit_memory_text.h"
#include "units/unit_needs_text.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// The zone types of the four room kinds: office, bedroom, dining hall, tomb.
constexpr int32_t ROOM_ZONE_TYPES[4] = {93, 92, 80, 97};
constexpr int32_t SUMMARY_INTERVAL_MS = 500;

const history_figurest *unit_figure(const unitst &unit) {
  return unit.hist_figure_id == -1 ? nullptr : world.history.find_figure(unit.hist_figure_id);
}

// The position a figure's position link names, with its entity; false when
// any of the three is gone.
bool linked_position(const histfig_entity_linkst &link, historical_entityst *&entity,
                     const entity_positionst *&position, const entity_position_assignmentst *&assignment) {
  entity = get_entity_by_id(world.entities, link.entity_id);
  if (!entity) return false;
  assignment = find_in_id_vector_or_null(entity->positions.assignments, link.get_position_profile_id());
  if (!assignment) return false;
  position = find_in_id_vector_or_null(entity->positions.own, assignment->position_id);
  return position != nullptr;
}

bool has_spouse_title(const entity_positionst &position) {
  return !position.spouse_name[0].empty() || !position.spouse_female[0].empty() ||
         !position.spouse_male[0].empty();
}

const history_figurest *figure_spouse(const history_figurest &figure) {
  for (const histfig_hf_linkst *link : figure.histfig_links)
    if (link && link->get_type() == HISTFIG_HF_LINK_SPOUSE) return world.history.find_figure(link->target_hf);
  return nullptr;
}

void refresh_room_values(view_sheetst &sheet, const unitst &unit, const history_figurest *figure) {
  for (int32_t k = 0; k < 4; ++k) sheet.room_requirements[k] = sheet.room_values[k] = 0;
  if (figure) {
    for (const histfig_entity_linkst *link : figure->entity_links) {
      if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
      historical_entityst *entity = nullptr;
      const entity_positionst *position = nullptr;
      const entity_position_assignmentst *assignment = nullptr;
      if (!linked_position(*link, entity, position, assignment)) continue;
      const int32_t needs[4] = {position->req_throne, position->req_bedroom, position->req_dining,
                                position->req_tomb};
      for (int32_t k = 0; k < 4; ++k) sheet.room_requirements[k] = std::max(sheet.room_requirements[k], needs[k]);
    }
  }
  for (buildingst *b : unit.owned_buildings) {
    if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
    for (int32_t k = 0; k < 4; ++k) {
      if (b->get_subtype() != ROOM_ZONE_TYPES[k]) continue;
      const int32_t value = static_cast<building_civzonest *>(b)->get_room_value(const_cast<unitst *>(&unit));
      sheet.room_values[k] = std::max(sheet.room_values[k], value);
    }
  }
}

void refresh_held_positions(view_sheetst &sheet, const unitst &unit, const history_figurest *figure) {
  sheet.held_positions.clear();
  sheet.held_position_records.clear();
  sheet.held_position_flags.clear();
  if (!figure) return;
  auto add_from = [&](const history_figurest &holder, bool of_spouse) {
    for (const histfig_entity_linkst *link : holder.entity_links) {
      if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
      historical_entityst *entity = nullptr;
      const entity_positionst *position = nullptr;
      const entity_position_assignmentst *assignment = nullptr;
      if (!linked_position(*link, entity, position, assignment)) continue;
      if (of_spouse && !has_spouse_title(*position)) continue;
      sheet.held_positions.push_back(entity->id);
      sheet.held_position_records.push_back(position->id);
      sheet.held_position_flags.push_back(of_spouse ? 1 : 0);
    }
  };
  add_from(*figure, false);
  if (const history_figurest *spouse = figure_spouse(*figure)) add_from(*spouse, true);
}

void refresh_unmet_needs(view_sheetst &sheet, const unitst &unit) {
  sheet.need_kinds.clear();
  sheet.need_targets.clear();
  sheet.need_levels.clear();
  sheet.need_deity_names.clear();
  if (!unit.current_soul) return;
  constexpr size_t MAX_NEEDS = 30;
  for (const need_entryst *need : unit.current_soul->personality.need) {
    if (!need || need->level >= -999) continue;
    const int32_t level = need->level < -99999 ? -3 : (need->level < -9999 ? -2 : -1);
    // The most severe first; equal classes keep the personality's order.
    size_t at = 0;
    while (at < sheet.need_levels.size() && sheet.need_levels[at] <= level) ++at;
    if (at >= MAX_NEEDS) continue;
    std::string deity;
    if (need->spec_id != -1)
      if (const history_figurest *god = world.history.find_figure(need->spec_id)) god->name.get_translated_name(deity, true, false);
    sheet.need_kinds.insert(sheet.need_kinds.begin() + std::ptrdiff_t(at), need->type);
    sheet.need_targets.insert(sheet.need_targets.begin() + std::ptrdiff_t(at), need->spec_id);
    sheet.need_levels.insert(sheet.need_levels.begin() + std::ptrdiff_t(at), level);
    sheet.need_deity_names.insert(sheet.need_deity_names.begin() + std::ptrdiff_t(at), deity);
    if (sheet.need_kinds.size() > MAX_NEEDS) {
      sheet.need_kinds.pop_back();
      sheet.need_targets.pop_back();
      sheet.need_levels.pop_back();
      sheet.need_deity_names.pop_back();
    }
  }
}

// ---- Overview: the notable traits ----

struct trait_candidatest {
  int32_t kind = 0, index = 0, magnitude = 0;
};

// Inserted by key, larger first; `front_of_equal` puts a new entry before
// equal keys, else behind them.
void insert_by_key(std::vector<trait_candidatest> &list, const trait_candidatest &c, bool front_of_equal) {
  auto at = list.begin();
  while (at != list.end() && (front_of_equal ? at->magnitude > c.magnitude : at->magnitude >= c.magnitude)) ++at;
  list.insert(at, c);
}

int32_t value_class(int32_t s) {
  if (s > 40) return 1;
  if (s >= 26) return 2;
  if (s >= 11) return 3;
  if (s >= -10) return 4;
  if (s >= -25) return 5;
  if (s >= -40) return 6;
  return 7;
}

int32_t facet_band(int32_t x) {
  if (x > 90) return 3;
  if (x > 75) return 2;
  if (x > 60) return 1;
  if (x >= 40) return 0;
  if (x >= 25) return -1;
  if (x >= 10) return -2;
  return -3;
}

// d = (max(v, 0) - median) / 20, truncating toward zero; kept when beyond 24.
void attribute_candidates(std::vector<trait_candidatest> &out, const unit_attribute *attrs, int32_t count,
                          const int32_t (*ranges)[7], int32_t high_kind) {
  for (int32_t a = 0; a < count; ++a) {
    const int32_t v = attrs[a].value;
    const int32_t d = (std::max(v, 0) - ranges[a][3]) / 20;
    if (d <= 24 && d >= -24) continue;
    insert_by_key(out, {d >= 0 ? high_kind : high_kind + 1, a, d}, true);
  }
}

void build_notable_traits(view_sheetst &sheet, const unitst &unit) {
  sheet.trait_count = 0;
  const unit_soulst *soul = unit.current_soul;
  if (!soul) return;
  const bool learns = unit.can_learn();
  const personalityst &p = soul->personality;

  // The culture's values: the civilisation the personality's values default to.
  const int32_t *reference = nullptr;
  if (learns)
    if (const historical_entityst *civ = get_entity_by_id(world.entities, p.ethic_value_default_enid))
      reference = civ->values;
  auto own_value = [&](int32_t v) -> const value_entryst * {
    for (const value_entryst *e : p.value)
      if (e && e->type == v) return e;
    return nullptr;
  };
  std::vector<bool> shared(33, false);
  if (reference) {
    for (int32_t v = 0; v < 33; ++v) {
      const int32_t r = reference[v];
      if (r >= -10 && r <= 10) continue;
      const int32_t c = value_class(r);
      const value_entryst *e = own_value(v);
      if (!e) {
        shared[size_t(v)] = true;
        continue;
      }
      const int32_t s = e->strength, c2 = value_class(s);
      if ((s > 10 && c2 >= c) || (s >= -40 && s <= 10 && c2 <= c) || s < -40) shared[size_t(v)] = true;
    }
  }
  std::vector<trait_candidatest> values, facets, physical, mental;
  if (learns) {
    for (const value_entryst *e : p.value) {
      if (!e || e->type < 0 || e->type >= 33) continue;
      const int32_t s = e->strength;
      if (s >= -10 && s <= 10 && !(reference && (reference[e->type] < -10 || reference[e->type] > 10))) continue;
      if (shared[size_t(e->type)]) continue;
      insert_by_key(values, {s >= 0 ? 6 : 7, e->type, 2 * std::abs(s) + (s > 0 ? 1 : 0)}, false);
    }
    for (int32_t facet = 0; facet < PERSONALITY_FACET_COUNT; ++facet) {
      const int32_t x = p.facets[facet];
      if (x < 40 || x > 60) {
        insert_by_key(facets, {x < 50 ? 5 : 4, facet, std::abs(x - 50)}, false);
      } else if (p.uwss_pers_change && (*p.uwss_pers_change)[size_t(facet)] != 0 &&
                 facet_band(x + (*p.uwss_pers_change)[size_t(facet)]) != 0) {
        facets.push_back({5, facet, 0});
      }
    }
  }
  if (const caste_rawst *caste = world.raws.creatures.get_caste(soul->race, soul->caste)) {
    attribute_candidates(physical, unit.physical_attrs, 6, caste->phys_att_range, 0);
    if (learns) attribute_candidates(mental, soul->mental_attrs, 13, caste->ment_att_range, 2);
  }
  // The attribute candidates carry a signed d; the slots compare |d|.
  for (trait_candidatest &c : physical) c.magnitude = std::abs(c.magnitude);
  for (trait_candidatest &c : mental) c.magnitude = std::abs(c.magnitude);

  std::vector<trait_candidatest> slots;
  for (const std::vector<trait_candidatest> *list : {&physical, &mental, &values, &facets}) {
    for (const trait_candidatest &c : *list) {
      auto at = std::find_if(slots.begin(), slots.end(), [&](const trait_candidatest &s) { return s.magnitude < c.magnitude; });
      if (at == slots.end()) {
        if (slots.size() < 6) slots.push_back(c);
        continue;
      }
      slots.insert(at, c);
      if (slots.size() > 6) slots.pop_back();
    }
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    sheet.trait_kinds[i] = slots[i].kind;
    sheet.trait_indexes[i] = slots[i].index;
    sheet.trait_strengths[i] = slots[i].magnitude;
  }
  sheet.trait_count = int32_t(slots.size());
}

// ---- Rooms ----

void build_rooms(view_sheetst &sheet, const unitst &unit) {
  sheet.rooms_scroll = 0;
  sheet.rooms_scroll_flag = 0;
  sheet.room_ids.clear();
  sheet.room_list_values.clear();
  sheet.room_zone_kinds.clear();
  for (int32_t k = 0; k < 4; ++k) {
    bool found = false;
    for (buildingst *b : unit.owned_buildings) {
      if (!b || b->get_type() != BUILDING_TYPE_CIVZONE || b->get_subtype() != ROOM_ZONE_TYPES[k]) continue;
      sheet.room_ids.push_back(b->id);
      sheet.room_list_values.push_back(static_cast<building_civzonest *>(b)->get_room_value(const_cast<unitst *>(&unit)));
      sheet.room_zone_kinds.push_back(k);
      found = true;
    }
    if (found) continue;
    sheet.room_ids.push_back(-1 - k);
    sheet.room_list_values.push_back(0);
    sheet.room_zone_kinds.push_back(k);
  }
}

// ---- Relations ----

// The order of kin on the Relations tab by kinship code: spouses, children
// eldest first, parents, grandparents, siblings and the rest.
int32_t kin_priority(int32_t code) {
  switch (code) {
    case 3: case 4: case 5: return 15000;
    case 6: case 19: case 32: return 12500;
    case 7: case 20: case 33: return 12400;
    case 8: case 21: case 34: return 12300;
    case 9: case 22: case 35: return 12299;
    case 10: case 23: case 36: return 12298;
    case 11: case 24: case 37: return 12297;
    case 12: case 25: case 38: return 12296;
    case 13: case 26: case 39: return 12295;
    case 14: case 27: case 40: return 12294;
    case 15: case 28: case 41: return 12293;
    case 16: case 18: case 29: case 31: case 42: case 44: return 12200;
    case 17: case 30: case 43: return 12100;
    case 0: return 10000;
    case 1: case 2: return 9900;
    case 45: case 49: case 50: case 51: return 9800;
    case 64: return 9750;
    case 46: case 52: case 53: case 54: return 9700;
    case 47: case 55: case 56: case 57: case 63: return 9600;
    case 48: case 59: case 65: case 66: case 67: return 9500;
    case 60: case 68: case 69: case 70: case 71: return 9400;
    case 61: return 9350;
    case 62: return 9340;
    case 58: return 9300;
    default: return 0;
  }
}

const history_figurest *linked_figure(const history_figurest &figure, histfig_hf_link_type kind) {
  for (const histfig_hf_linkst *link : figure.histfig_links)
    if (link && link->get_type() == kind) return world.history.find_figure(link->target_hf);
  return nullptr;
}

std::vector<const history_figurest *> linked_figures(const history_figurest &figure, histfig_hf_link_type kind) {
  std::vector<const history_figurest *> out;
  for (const histfig_hf_linkst *link : figure.histfig_links)
    if (link && link->get_type() == kind)
      if (const history_figurest *other = world.history.find_figure(link->target_hf)) out.push_back(other);
  return out;
}

// A figure's relatives reachable through its own links and theirs, with
// their kinship codes: parents, spouses, children, grandparents, siblings
// (older or younger by birth year, half when one parent differs) and
// grandchildren.
std::vector<std::pair<const history_figurest *, int32_t>> figure_relatives(const history_figurest &me) {
  std::vector<std::pair<const history_figurest *, int32_t>> out;
  auto by_sex = [](const history_figurest &f, int32_t male, int32_t female, int32_t other) {
    return f.gender == 1 ? male : (f.gender == 0 ? female : other);
  };
  const history_figurest *mother = linked_figure(me, HISTFIG_HF_LINK_MOTHER);
  const history_figurest *father = linked_figure(me, HISTFIG_HF_LINK_FATHER);
  if (mother) out.push_back({mother, 0});
  if (father) out.push_back({father, 1});
  for (const history_figurest *spouse : linked_figures(me, HISTFIG_HF_LINK_SPOUSE))
    out.push_back({spouse, by_sex(*spouse, 3, 4, 5)});
  for (const history_figurest *child : linked_figures(me, HISTFIG_HF_LINK_CHILD))
    out.push_back({child, by_sex(*child, 16, 29, 42)});
  if (father) {
    if (const history_figurest *g = linked_figure(*father, HISTFIG_HF_LINK_MOTHER)) out.push_back({g, 45});
    if (const history_figurest *g = linked_figure(*father, HISTFIG_HF_LINK_FATHER)) out.push_back({g, 46});
  }
  if (mother) {
    if (const history_figurest *g = linked_figure(*mother, HISTFIG_HF_LINK_MOTHER)) out.push_back({g, 47});
    if (const history_figurest *g = linked_figure(*mother, HISTFIG_HF_LINK_FATHER)) out.push_back({g, 48});
  }
  std::vector<const history_figurest *> siblings;
  for (const history_figurest *parent : {mother, father}) {
    if (!parent) continue;
    for (const history_figurest *child : linked_figures(*parent, HISTFIG_HF_LINK_CHILD))
      if (child != &me && std::find(siblings.begin(), siblings.end(), child) == siblings.end()) siblings.push_back(child);
  }
  for (const history_figurest *sibling : siblings) {
    const bool whole = (!mother || linked_figure(*sibling, HISTFIG_HF_LINK_MOTHER) == mother) &&
                       (!father || linked_figure(*sibling, HISTFIG_HF_LINK_FATHER) == father);
    int32_t code = 71;
    if (sibling->birth_year == me.birth_year) code = whole ? 63 : 71;
    else if (sibling->birth_year < me.birth_year) code = whole ? by_sex(*sibling, 52, 53, 54) : by_sex(*sibling, 65, 66, 67);
    else code = whole ? by_sex(*sibling, 55, 56, 57) : by_sex(*sibling, 68, 69, 70);
    out.push_back({sibling, code});
  }
  for (const history_figurest *child : linked_figures(me, HISTFIG_HF_LINK_CHILD))
    for (const history_figurest *grandchild : linked_figures(*child, HISTFIG_HF_LINK_CHILD))
      out.push_back({grandchild, 64});
  return out;
}

struct relation_rowst {
  std::string name;
  uint16_t kind = 0xffff, kinship = 0xffff;
  int32_t unit_id = -1, strength = INT32_MIN, figure_flags = -1, figure_id = -1, priority = 0;
};

// The unit in play of a figure, else null.
const unitst *figure_unit(int32_t figure_id) {
  if (figure_id == -1) return nullptr;
  for (const unitst *u : world.units_all)
    if (u && u->hist_figure_id == figure_id) return u;
  return nullptr;
}

void build_relations(view_sheetst &sheet, const unitst &unit) {
  sheet.relations_scroll = 0;
  sheet.relations_scroll_flag = 0;
  sheet.relation_names.clear();
  sheet.relation_kinds.clear();
  sheet.relation_kinship.clear();
  sheet.relation_unit_ids.clear();
  sheet.relation_reasons.clear();
  sheet.relation_strengths.clear();
  sheet.relation_figure_flags.clear();
  std::vector<relation_rowst> rows;
  auto known_figure = [&](int32_t id) {
    return id != -1 && std::any_of(rows.begin(), rows.end(), [&](const relation_rowst &r) { return r.figure_id == id; });
  };
  auto add = [&](relation_rowst row) {
    // Larger priority first; equal priorities in the order found.
    auto at = std::find_if(rows.begin(), rows.end(), [&](const relation_rowst &r) { return r.priority < row.priority; });
    rows.insert(at, std::move(row));
  };
  auto add_figure = [&](const history_figurest &other, relation_rowst row) {
    if (known_figure(other.global_id)) return;
    row.figure_id = other.global_id;
    row.figure_flags = 0;
    for (int32_t bit = 0; bit < 31; ++bit)
      if (other.flags.is_set(bit)) row.figure_flags |= int32_t(1u << bit);
    if (const unitst *u = figure_unit(other.global_id)) {
      u->get_name_with_training(row.name, false);
      row.unit_id = u->id;
    } else {
      other.name.get_native_name(row.name);
    }
    add(std::move(row));
  };

  const history_figurest *figure = unit_figure(unit);
  if (figure) {
    for (const auto &[other, code] : figure_relatives(*figure)) {
      relation_rowst row;
      row.kinship = uint16_t(code);
      row.priority = kin_priority(code);
      add_figure(*other, std::move(row));
    }
    // The other figure links that the tab names.
    for (const histfig_hf_linkst *link : figure->histfig_links) {
      if (!link) continue;
      int32_t label = -1, priority = 0;
      switch (link->get_type()) {
        case HISTFIG_HF_LINK_DEITY: label = 15; priority = 5000; break;
        case HISTFIG_HF_LINK_LOVER: label = 10; priority = 6000; break;
        case HISTFIG_HF_LINK_MASTER: label = 39; priority = 4005; break;
        case HISTFIG_HF_LINK_APPRENTICE: label = 40; priority = 4004; break;
        case HISTFIG_HF_LINK_COMPANION: label = 41; priority = 3000; break;
        case HISTFIG_HF_LINK_FORMER_MASTER: label = 42; priority = 4003; break;
        case HISTFIG_HF_LINK_FORMER_APPRENTICE: label = 43; priority = 4002; break;
        default: break;
      }
      if (label == -1) continue;
      const history_figurest *other = world.history.find_figure(link->target_hf);
      if (!other) continue;
      relation_rowst row;
      row.kind = uint16_t(label);
      row.priority = priority;
      add_figure(*other, std::move(row));
    }
  }
  // Pets, except on the embark screen, where the pets are chosen apart.
  if (sheet.layout != 1) {
    for (const unitst *pet : world.units_active) {
      if (!pet || pet->relationship_ids[0] != unit.id) continue;
      if (std::any_of(rows.begin(), rows.end(), [&](const relation_rowst &r) { return r.unit_id == pet->id; })) continue;
      relation_rowst row;
      row.kind = 51;
      row.priority = 501;
      row.unit_id = pet->id;
      row.figure_id = pet->hist_figure_id;
      pet->get_name_with_training(row.name, false);
      add(std::move(row));
    }
  }
  // Friends and grudges the figure keeps.
  if (figure && figure->info) {
    for (const histfig_relationshipst *record : figure->info->relationships) {
      if (!record) continue;
      const int32_t code = figure_relationship_code(*record);
      if (code == -1) continue;
      const history_figurest *other = world.history.find_figure(record->figure_id);
      if (!other) continue;
      relation_rowst row;
      row.kind = uint16_t(code);
      row.strength = record->rapport;
      row.priority = 1000;
      add_figure(*other, std::move(row));
    }
  }
  for (const relation_rowst &r : rows) {
    sheet.relation_names.push_back(r.name);
    sheet.relation_kinds.push_back(r.kind);
    sheet.relation_kinship.push_back(r.kinship);
    sheet.relation_unit_ids.push_back(r.unit_id);
    sheet.relation_reasons.push_back(0);
    sheet.relation_strengths.push_back(r.strength);
    sheet.relation_figure_flags.push_back(r.figure_flags);
  }
}

// ---- Groups ----

void build_groups(view_sheetst &sheet, const unitst &unit) {
  sheet.groups_scroll = 0;
  sheet.groups_scroll_flag = 0;
  sheet.group_entity_ids.clear();
  sheet.group_link_kinds.clear();
  sheet.group_position_ids.clear();
  sheet.group_assignment_ids.clear();
  sheet.group_spouse_flags.clear();
  sheet.group_reputation_kinds.clear();
  sheet.group_reputation_values.clear();
  const history_figurest *figure = unit_figure(unit);
  if (!figure) return;
  auto add = [&](int32_t entity_id, int32_t link_kind, int32_t position_id, int32_t assignment_id, bool spouse) {
    sheet.group_entity_ids.push_back(entity_id);
    sheet.group_link_kinds.push_back(link_kind);
    sheet.group_position_ids.push_back(position_id);
    sheet.group_assignment_ids.push_back(assignment_id);
    sheet.group_spouse_flags.push_back(spouse ? 1 : 0);
    sheet.group_reputation_kinds.push_back(-1);
    sheet.group_reputation_values.push_back(0);
  };
  for (const histfig_entity_linkst *link : figure->entity_links) {
    if (!link) continue;
    const historical_entityst *entity = get_entity_by_id(world.entities, link->entity_id);
    if (!entity) continue;
    const int32_t kind = link->get_type();
    int32_t position_id = -1;
    const int32_t assignment_id = link->get_position_profile_id();
    if (assignment_id != -1) {
      if (const entity_position_assignmentst *a = find_in_id_vector_or_null(entity->positions.assignments, assignment_id))
        position_id = a->position_id;
    } else if (link->get_squad_id() != -1) {
      // A squad entry names the office that leads the squad.
      if (const squadst *squad = find_in_id_vector_or_null(world.squads, link->get_squad_id()))
        position_id = squad->leader_position;
    }
    add(entity->id, kind, position_id, assignment_id, false);
  }
  if (const history_figurest *spouse = figure_spouse(*figure)) {
    for (const histfig_entity_linkst *link : spouse->entity_links) {
      if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
      historical_entityst *entity = nullptr;
      const entity_positionst *position = nullptr;
      const entity_position_assignmentst *assignment = nullptr;
      if (!linked_position(*link, entity, position, assignment) || !has_spouse_title(*position)) continue;
      add(entity->id, HISTFIG_ENTITY_LINK_POSITION, position->id, assignment->id, true);
    }
  }
  // What the groups think of the figure: its reputations of the kinds the
  // tab words, each with a strength above 0.
  const history_figure_reputation_profilest *reputation = figure->info ? figure->info->reputation.get() : nullptr;
  if (!reputation) return;
  auto shown_kind = [](int32_t k) {
    return k == 0 || k == 2 || k == 3 || k == 6 || k == 7 || (k >= 11 && k <= 16) || (k >= 23 && k <= 26) || k == 28 ||
           k == 29;
  };
  for (const auto &record : reputation->entity_reputations) {
    if (!record) continue;
    const historical_entityst *entity = get_entity_by_id(world.entities, record->entity_id);
    if (!entity) continue;
    const std::vector<int32_t> &kinds = record->record.kinds;
    const std::vector<int32_t> &amounts = record->record.amounts;
    for (size_t i = 0; i < kinds.size() && i < amounts.size(); ++i) {
      if (amounts[i] <= 0 || !shown_kind(kinds[i])) continue;
      add(entity->id, -1, -1, -1, false);
      sheet.group_reputation_kinds.back() = kinds[i];
      sheet.group_reputation_values.back() = amounts[i];
    }
  }
}

// ---- Skills ----

// The Skills tab's social page takes the skills of speech and dealing with
// people; the rest of the social-and-other group goes on the Other page.
bool social_page_skill(int32_t s) {
  return (s >= 70 && s <= 72) || (s >= 76 && s <= 82) || s == 92 || s == 95 || s == 96;
}

void add_knowledge(view_sheetst &sheet, int32_t kind, int32_t id, int32_t flag, std::string name) {
  sheet.knowledge_kinds.push_back(kind);
  sheet.knowledge_ids.push_back(id);
  sheet.knowledge_flags.push_back(flag);
  sheet.knowledge_names.push_back(std::move(name));
}

// The Knowledge page: the scholarly topics, forms and written works the
// unit's figure knows, then the forms its soul learned that the figure's
// record does not hold.
void build_knowledge_page(view_sheetst &sheet, const unitst &unit) {
  const history_figurest *figure = unit_figure(unit);
  if (const histfig_knowledgest *known = figure && figure->info ? figure->info->knowledge : nullptr) {
    for (int32_t k = 0; k < 14; ++k)
      for (int32_t bit = 0; bit < 32; ++bit) {
        const uint32_t mask = 1u << bit;
        if (!(uint32_t(known->topic_words[k]) & mask)) continue;
        const char *name = knowledge_topic_name(k, mask);
        add_knowledge(sheet, k, -1, int32_t(mask), name ? name : "");
      }
    const std::vector<int32_t> *lists[4] = {&known->known_poetic_forms, &known->known_musical_forms,
                                            &known->known_dance_forms, &known->known_written_contents};
    for (int32_t list = 0; list < 4; ++list)
      for (int32_t id : *lists[list]) add_knowledge(sheet, 14 + list, id, 0, std::string());
  }
  const soul_knowledgest *soul_known = unit.current_soul ? unit.current_soul->knowledge : nullptr;
  if (!soul_known) return;
  for (int32_t list = 1; list <= 3 && list < SOUL_KNOWLEDGE_LIST_COUNT; ++list)
    for (const soul_knowledge_entryst *entry : soul_known->lists[list]) {
      if (!entry) continue;
      bool listed = false;
      for (size_t i = 0; i < sheet.knowledge_kinds.size(); ++i)
        listed = listed || (sheet.knowledge_kinds[i] == 13 + list && sheet.knowledge_ids[i] == entry->form_id);
      if (!listed) add_knowledge(sheet, 13 + list, entry->form_id, 0, std::string());
    }
}

void build_skill_page(view_sheetst &sheet, const unitst &unit) {
  sheet.skills_scroll = 0;
  sheet.skills_scroll_flag = 0;
  sheet.skill_ids.clear();
  sheet.skill_levels.clear();
  sheet.skill_effective_levels.clear();
  sheet.knowledge_kinds.clear();
  sheet.knowledge_ids.clear();
  sheet.knowledge_flags.clear();
  sheet.knowledge_names.clear();
  if (!unit.current_soul) return;
  const int32_t page = sheet.skills_subtab;
  if (page == 4) {
    build_knowledge_page(sheet, unit);
    return;
  }
  if (page < 0 || page > 3) return;
  const int32_t group = page == 0 ? 0 : (page == 1 ? 1 : 2);
  for (const sheet_skill_entryst &e : unit_skill_list(unit, group)) {
    if (page >= 2 && social_page_skill(e.skill) != (page == 2)) continue;
    sheet.skill_ids.push_back(e.skill);
    sheet.skill_levels.push_back(e.level);
    sheet.skill_effective_levels.push_back(e.current);
  }
}

// ---- Labor ----

constexpr int16_t PROFESSION_TRAINED_HUNTER_CODE = 98, PROFESSION_TRAINED_WAR_CODE = 99;
constexpr int16_t STATUS_WORK_ANIMAL_BARRED = 7;

// Whether the unit's figure holds a seat in the keepstead's group.
bool holds_keepstead_position(const unitst &unit) {
  const history_figurest *figure = unit_figure(unit);
  if (!figure || plotinfo.group_id == -1) return false;
  for (const histfig_entity_linkst *link : figure->entity_links)
    if (link && link->get_type() == HISTFIG_ENTITY_LINK_POSITION && link->entity_id == plotinfo.group_id) return true;
  return false;
}

// The Labor tab's page: the workshops that name the unit among their
// workers (each once, by id), or the trained hunting and war animals of the
// civilisation, the unit's own first.
void build_labor_page(view_sheetst &sheet, const unitst &unit) {
  sheet.labor_scroll = 0;
  sheet.labor_scroll_flag = 0;
  sheet.workshop_ids.clear();
  sheet.work_animal_ids.clear();
  sheet.assignable_animal_ids.clear();
  if (sheet.labor_subtab == 1) {
    for (buildingst *b : world.building_handler.all) {
      const workshop_profilest *profile = b ? b->get_profile() : nullptr;
      if (!profile) continue;
      for (size_t i = profile->permitted_workers.size(); i-- > 0;) {
        if (profile->permitted_workers[i] != unit.id) continue;
        auto at = std::lower_bound(sheet.workshop_ids.begin(), sheet.workshop_ids.end(), b->id);
        if (at == sheet.workshop_ids.end() || *at != b->id) sheet.workshop_ids.insert(at, b->id);
      }
    }
    return;
  }
  if (sheet.labor_subtab != 3 || !unit_may_take_work_details(unit) || unit.has_caste_flag(CASTE_RAW_FLAG_PET_EXOTIC) ||
      holds_keepstead_position(unit))
    return;
  for (const unitst *animal : world.units_active) {
    if (!animal || (animal->flags1 & UNIT_FLAGS1_INACTIVE) || !animal->is_player_civ_member()) continue;
    if (const_cast<unitst *>(animal)->get_status_counter(STATUS_WORK_ANIMAL_BARRED)) continue;
    if (animal->profession != PROFESSION_TRAINED_HUNTER_CODE && animal->profession != PROFESSION_TRAINED_WAR_CODE)
      continue;
    (animal->relationship_ids[0] == unit.id ? sheet.work_animal_ids : sheet.assignable_animal_ids)
        .push_back(animal->id);
  }
}

void build_military_page(view_sheetst &sheet, const unitst &unit);

// The Personality tab's page of the current sub-tab.
void build_personality_page(view_sheetst &sheet, const unitst &unit) {
  std::vector<std::string> text;
  write_unit_personality_page(unit, sheet.personality_subtab, text);
  sheet.personality_page.set_sources(std::move(text));
}

// The Health tab's page of the current sub-tab, told as far as the
// keepstead's health manager can tell it; nothing on the embark screen.
void build_health_page(view_sheetst &sheet, const unitst &unit) {
  std::vector<std::string> text;
  if (sheet.layout != 1)
    write_unit_health_text(unit, sheet.health_subtab,
                           health_diagnosis_level(get_entity_by_id(world.entities, plotinfo.group_id)), text);
  sheet.health_page.set_sources(std::move(text));
}

// The Memories page; unchanged text keeps its wrapped lines.
void build_memories_page(view_sheetst &sheet, const unitst &unit) {
  std::vector<std::string> text;
  if (sheet.thoughts_subtab == 1 && unit.current_soul)
    write_memories_text(unit.current_soul->personality, text, [&unit](int32_t kind, int32_t subject, int32_t subject2) {
      std::string words;
      append_circumstance_phrase(unit, words, kind, subject, subject2, false);
      return words;
    });
  if (text != sheet.memories_page.sources) sheet.memories_page.set_sources(std::move(text));
}

void rebuild_unit(view_sheetst &sheet, const unitst &unit) {
  refresh_unit_summary(sheet, unit);
  switch (sheet.tab) {
    case 0: build_notable_traits(sheet, unit); break;
    case 2:
      sheet.health_subtab = 0;
      sheet.health_scroll = 0;
      build_health_page(sheet, unit);
      break;
    case 3:
      sheet.skills_subtab = 0;
      sheet.skill_detail_page = sheet_text_pagest{};
      sheet.skill_detail_scroll = 0;
      build_skill_page(sheet, unit);
      break;
    case 4: build_rooms(sheet, unit); break;
    case 5:
      sheet.labor_subtab = 0;
      build_labor_page(sheet, unit);
      break;
    case 6: build_relations(sheet, unit); break;
    case 7: build_groups(sheet, unit); break;
    case 8:
      sheet.military_subtab = 0;
      build_military_page(sheet, unit);
      break;
    case 9:
      sheet.thoughts_scroll = 0;
      sheet.thoughts_scroll_flag = 0;
      build_memories_page(sheet, unit);
      break;
    case 10:
      sheet.personality_subtab = 0;
      sheet.personality_scroll = 0;
      build_personality_page(sheet, unit);
      break;
    default: break;
  }
}

// The squad whose ammunition holds the item, by the name it shows.
std::string ammunition_squad_name(const itemst &item) {
  for (const squadst *squad : world.squads) {
    if (!squad) continue;
    for (const ammunition_specst *ammo : squad->ammunition) {
      if (!ammo || std::find(ammo->assigned_items.begin(), ammo->assigned_items.end(), item.id) ==
                       ammo->assigned_items.end())
        continue;
      if (!squad->alias.empty()) return squad->alias;
      std::string name;
      squad->name.get_translated_name(name, true, false);
      return name;
    }
  }
  return std::string();
}

void refresh_item_text(view_sheetst &sheet, const itemst *item) {
  sheet.refresh_tick = get_tick_count();
  sheet.description.clear();
  sheet.description_width = -1;
  sheet.item_uses.clear();
  if (!item) return;
  make_item_description(*item, sheet.description, true);
  // What the keepstead may make of a raw material.
  switch (item->get_type()) {
    case ITEM_TYPE_BAR:
      if (item->get_mat_type() == 7) sheet.item_uses.push_back("Fuel");
      break;
    case ITEM_TYPE_BOULDER: sheet.item_uses.push_back("Making furniture"); break;
    case ITEM_TYPE_WOOD:
      sheet.item_uses.push_back("Making projectiles");
      sheet.item_uses.push_back("Making furniture");
      break;
    default: break;
  }
  sheet.appraisal_level = keepstead_hooks.appraisal_level ? keepstead_hooks.appraisal_level() : 0;
  sheet.ammo_squad_name = item->get_type() == ITEM_TYPE_AMMO ? ammunition_squad_name(*item) : std::string();
}

// An engraving's title and description from its art image; a tile only
// marked to be engraved turns into the engraving's sheet once it is carved.
void refresh_engraving_text(view_sheetst &sheet) {
  sheet.refresh_tick = get_tick_count();
  sheet.place_title.clear();
  sheet.description.clear();
  sheet.description_width = -1;
  engravingst *engraving = nullptr;
  for (engravingst *e : world.engravings)
    if (e && e->x == sheet.x && e->y == sheet.y && e->z == sheet.z) {
      engraving = e;
      break;
    }
  if (!engraving) return;
  sheet.kind = VIEW_SHEET_LOCATION;
  if (engraving->art_chunk_id == -1) engraving->make_art_image();
  const art_imagest *image = get_art_image(world.art_images, engraving->art_chunk_id, engraving->art_index);
  if (!image) return;
  std::string native;
  image->name.get_native_name(native);
  if (native.empty()) {
    sheet.place_title = "Untitled";
  } else {
    std::string translated;
    image->name.get_translated_name(translated, true, false);
    sheet.place_title = native + ", \"" + translated + "\"";
  }
  describe_art_image(*image, sheet.description, false, false, true, -1, engraving->quality, engraving->artist, true,
                     false);
}

void build_creature_kind_text(view_sheetst &sheet) {
  sheet.creature_lines.clear();
  const creature_handlerst &creatures = world.raws.creatures;
  if (sheet.id < 0 || size_t(sheet.id) >= creatures.caste_creature.size() ||
      size_t(sheet.id) >= creatures.caste_index.size())
    return;
  const caste_rawst *caste = creatures.get_caste(creatures.caste_creature[size_t(sheet.id)],
                                                 creatures.caste_index[size_t(sheet.id)]);
  if (!caste || caste->description.empty()) return;
  owned_string_list lines;
  word_wrap_text(lines, caste->description, 56);
  for (const std::string *line : lines) sheet.creature_lines.push_back(*line);
}

// The Military tab: the uniform list of the unit's place in its squad, and
// the Kills page from its figure's kill list.
void build_military_page(view_sheetst &sheet, const unitst &unit) {
  sheet.uniform_scroll = 0;
  sheet.uniform_scroll_flag = 0;
  sheet.uniform_item_ids.clear();
  std::vector<std::string> kills;
  if (const history_figurest *figure = unit_figure(unit)) {
    std::string text;
    append_figure_kill_text(*figure, text);
    if (!text.empty()) kills.push_back(std::move(text));
  }
  sheet.kills_page.set_sources(std::move(kills));
  const squadst *squad = find_unit_squad(unit);
  if (!squad || unit.squad_position < 0 || size_t(unit.squad_position) >= squad->positions.size()) return;
  if (const squad_positionst *place = squad->positions[size_t(unit.squad_position)])
    sheet.uniform_item_ids = place->assigned_items;
}

}  // namespace

void refresh_unit_summary(view_sheetst &sheet, const unitst &unit) {
  sheet.refresh_tick = get_tick_count();
  const history_figurest *figure = unit_figure(unit);
  // A unit without a figure counts its age from its own birth year.
  sheet.unit_age_years = unit.birth_year != -1 && year >= unit.birth_year ? year - unit.birth_year : 0;
  refresh_room_values(sheet, unit, figure);
  refresh_held_positions(sheet, unit, figure);
  refresh_unmet_needs(sheet, unit);
  refresh_visitor_lines(sheet, unit);
  refresh_feeling_line(sheet, unit);
  build_unit_emotion_lines(sheet, unit);
  if (sheet.tab == 9) build_memories_page(sheet, unit);
}

void rebuild_unit_sheet_page(view_sheetst &sheet, const unitst &unit) {
  switch (sheet.tab) {
    case 2: build_health_page(sheet, unit); break;
    case 3: build_skill_page(sheet, unit); break;
    case 9: build_memories_page(sheet, unit); break;
    case 10: build_personality_page(sheet, unit); break;
    case 5: build_labor_page(sheet, unit); break;
    default: break;
  }
}

void rebuild_view_sheet(view_sheetst &sheet) {
  switch (sheet.kind) {
    case VIEW_SHEET_UNIT:
      if (const unitst *unit = find_unit_by_id(world.units_all, sheet.id)) {
        help_popupst &help = game.main_interface.help_popup;
        if (help.open && help.topic == 8) help.flags |= 0x1;  // the tutorial's unit sheet was seen
        rebuild_unit(sheet, *unit);
      }
      break;
    case VIEW_SHEET_ITEM:
      refresh_item_text(sheet, find_in_id_vector_or_null(world.items.all_items, sheet.id));
      sheet.contents_scroll = 0;
      sheet.contents_scroll_flag = 0;
      break;
    case VIEW_SHEET_BUILDING:
      sheet.item_list_scroll = sheet.linked_list_scroll = sheet.choice_scroll = sheet.occupant_scroll = 0;
      sheet.item_list_scroll_flag = sheet.choice_scroll_flag = sheet.occupant_scroll_flag = 0;
      sheet.task_menu_scroll = 0;
      sheet.task_menu_scroll_flag = sheet.task_menu_filter_edit = 0;
      sheet.mechanism_warning = false;
      break;
    case VIEW_SHEET_CREATURE_KIND: build_creature_kind_text(sheet); break;
    case VIEW_SHEET_ENGRAVING:
    case VIEW_SHEET_LOCATION:
      refresh_engraving_text(sheet);
      sheet.description_scroll = 0;
      sheet.description_scroll_flag = 0;
      break;
    default: break;
  }
}

void view_sheet_logic(view_sheetst &sheet) {
  if (!sheet.open) return;
  bool valid = true;
  const unitst *unit = nullptr;
  if (sheet.kind == VIEW_SHEET_UNIT) {
    unit = find_unit_by_id(world.units_all, sheet.id);
    valid = unit && !(unit->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE));
  } else if (sheet.kind == VIEW_SHEET_ITEM) {
    valid = find_in_id_vector_or_null(world.items.all_items, sheet.id) != nullptr;
  } else if (sheet.kind == VIEW_SHEET_BUILDING) {
    valid = find_building(sheet.id) != nullptr;
  }
  if (!valid) {
    sheet.open = false;
    gps.request_redraw(2);
    return;
  }
  if (sheet.link_mode) return;
  const uint32_t now = get_tick_count();
  // A count below the stored one is the millisecond counter wrapping.
  const bool due = now < sheet.refresh_tick || now - sheet.refresh_tick > uint32_t(SUMMARY_INTERVAL_MS);
  if (!due) return;
  if (unit) refresh_unit_summary(sheet, *unit);
  else if (sheet.kind == VIEW_SHEET_ITEM) refresh_item_text(sheet, find_in_id_vector_or_null(world.items.all_items, sheet.id));
  else if (sheet.kind == VIEW_SHEET_ENGRAVING || sheet.kind == VIEW_SHEET_LOCATION) refresh_engraving_text(sheet);
}
