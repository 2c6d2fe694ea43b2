// The syndrome-bearing effects (animate, add syndrome, resurrect, raise
// ghost): their syndromes, link, save record, and giving their syndromes to a
// unit on the map or a historical figure off it, which remembers the
// interaction. Animate also marks the unit as an animated dead body.
#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_context.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/creature_interaction_effect.h"
#include "units/syndromes/figure_effects.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Tested against the unit's per-part status words, which run parallel to the body's part list.
constexpr uint32_t PART_MISSING = 1u << 1;
constexpr uint32_t PART_UNCOUNTED = 1u << 21;  // left out of the head and grasp counts

bool syndrome_affects(const syndromest &syndrome, int32_t race, int32_t caste)
{
  return world.raws.creatures.syndrome_affects_caste(syndrome, race, caste);
}

// The first body part not missing, and the present HEAD and GRASP parts.
void count_present_parts(const unitst &unit, unit_undead_infost &record)
{
  // Set before the body check, so a unit without a body ends with no heads, no grasps and root
  // part -1.
  record.head_count = record.grasp_count = 0;
  record.root_part = -1;
  if (!unit.body) return;
  const std::vector<caste_body_partst *> &parts = unit.body->body_parts;
  // A part beyond the end of the status list reads as 0, which means present and counted.
  auto state = [&](size_t p) { return p < unit.body_part_status.size() ? unit.body_part_status[p] : 0u; };
  for (size_t p = 0; p < parts.size(); ++p)
    if (!(state(p) & PART_MISSING)) {
      record.root_part = int16_t(p);
      break;
    }
  // An uncounted part is skipped here, though the loop above may have chosen it as the root. A
  // part with both flags adds to both counts.
  for (size_t p = parts.size(); p-- > 0;) {
    if (state(p) & (PART_MISSING | PART_UNCOUNTED)) continue;
    if (parts[p]->flags.is_set(BODY_PART_FLAG_HEAD)) ++record.head_count;
    if (parts[p]->flags.is_set(BODY_PART_FLAG_GRASP)) ++record.grasp_count;
  }
}

// "zombie " and the caste's singular name, else the creature's.
std::string zombie_name(int32_t race, int32_t caste)
{
  // The result is never empty, even for an unknown race, and the curse code relies on that: a
  // filled name marks a figure as already animated.
  const creature_handlerst &creatures = world.raws.creatures;
  const creature_rawst *creature = creatures.get_creature(race);
  if (!creature) return "zombie ";
  const caste_rawst *c = caste >= 0 ? creatures.get_caste(race, caste) : nullptr;
  if (c && !c->caste_name.empty()) return "zombie " + c->caste_name;
  return "zombie " + creature->name[0];
}

// Null for an id outside the list; remember_on_figure then records the interaction as -1.
const interactionst *interaction_at(int32_t id)
{
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  return id >= 0 && size_t(id) < list.size() ? list[size_t(id)] : nullptr;
}

}  // namespace

interaction_effect_syndromest::~interaction_effect_syndromest() { clear_syndrome_list(syndromes); }

void interaction_effect_syndromest::link(int32_t id)
{
  interaction_effectst::link(id);
  finalize_syndrome_effects(syndromes);
}

// Compares pointers, so an equal copy of a syndrome does not count.
bool interaction_effect_syndromest::has_syndrome(const syndromest *syndrome) const
{
  return std::find(syndromes.begin(), syndromes.end(), syndrome) != syndromes.end();
}

// The leading :: is needed because this method's name hides the free function it calls.
void interaction_effect_syndromest::register_syndromes() { ::register_syndromes(syndromes, -1, -1, interaction_id); }

// Adds just effect_word to the base record; the syndromes themselves are not written here.
void interaction_effect_syndromest::write_file(compressed_filest &file) const
{
  interaction_effectst::write_file(file);
  file.write_int32(effect_word);
}

void interaction_effect_syndromest::read_file(compressed_filest &file)
{
  interaction_effectst::read_file(file);
  file.read_int32(effect_word);
}

// Notes the interaction and effect number on the figure, then applies the syndromes' effects that
// fit its race and caste. A pair already noted returns early, so repeating the same effect neither
// adds an entry nor applies anything again.
void interaction_effect_syndromest::remember_on_figure(history_figurest &figure, const interactionst *interaction,
                                                       int32_t at_year, int32_t at_season, bool flag)
{
  histfig_curse_infost &curse = figure.ensure_curse_info();
  const int32_t interaction_number = interaction ? interaction->id : -1;
  for (size_t i = 0; i < curse.interaction_ids.size() && i < curse.effect_numbers.size(); ++i)
    if (curse.interaction_ids[i] == interaction_number && curse.effect_numbers[i] == effect_number) return;
  // These four lists are parallel and must grow together.
  curse.interaction_ids.push_back(interaction_number);
  curse.effect_numbers.push_back(effect_number);
  curse.years.push_back(at_year);
  curse.season_counts.push_back(at_season);
  // An empty name means the figure has not been animated before, so its race and caste are kept
  // once and later animations do not overwrite them. When apply_to_unit has already filled the
  // curse, this step is skipped.
  if (get_type() == INTERACTION_EFFECT_KIND_ANIMATE && curse.name.empty()) {
    curse.secondary_figure_id = -1;
    curse.previous_race = figure.race;
    curse.previous_caste = figure.caste;
    curse.root_part = 0;
    curse.name = zombie_name(figure.race, figure.caste);
  }
  for (const syndromest *syndrome : syndromes) {
    if (!syndrome_affects(*syndrome, figure.race, figure.caste)) continue;
    // Effects with any end other than -1 are passed over for figures.
    for (creature_interaction_effectst *effect : syndrome->effects)
      if (effect && effect->end == -1) effect->apply_to_figure(figure, flag);
  }
}

// Works in a fixed order: refuse unsuitable units, mark an animated body, add the syndromes, then
// note the interaction on the historical figure or, lacking one, on the unit.
void interaction_effect_syndromest::apply_to_unit(unitst *unit, interaction_contextst *context, bool flag,
                                                  std::optional<int32_t> at_year, std::optional<int32_t> at_season)
{
  if (!unit) return;
  const int32_t kind = get_type();
  // A unit that already has an undead record accepts only ADD_SYNDROME, so the record made below
  // cannot replace another. A ghost also needs a historical figure. Both tests come before the
  // context is told, so refused units are not listed as affected.
  if (kind != INTERACTION_EFFECT_KIND_ADD_SYNDROME && unit->undead_info) return;
  if (kind == INTERACTION_EFFECT_KIND_RAISE_GHOST && unit->hist_figure_id == -1) return;
  if (context) context->add_affected_unit(unit->id);
  if (kind == INTERACTION_EFFECT_KIND_ANIMATE) {
    auto *record = new unit_undead_infost();
    unit->undead_info = record;
    record->marker = 1;
    record->effect_word = effect_word;
    record->interaction_id = interaction_id;
    if (context) record->context_value = context->kind;
    record->effect_number = effect_number;
    // Keeps the top bit of a 31-bit draw: 0 for draws below 1073741824, otherwise 1.
    record->decay_choice = int32_t(random_draw() >> 30);
    // The body step that a set flag asks for belongs to the syndrome effects'
    // own subsystem; the record is complete without it.
    count_present_parts(*unit, *record);
    // The current soul points into this list, so it is reset as soon as the list is cleared.
    clear_owned_pointer_list(unit->souls);
    unit->current_soul = nullptr;
    unit->civ_id = -1;
    const int16_t p = unit->profession;
    // Professions 75 to 97, 103 and 104 are kept; any other, such as 98, becomes the standard one.
    if (!((p >= 75 && p <= 97) || p == 103 || p == 104)) unit->profession = PROFESSION_STANDARD;
  }
  for (const syndromest *syndrome : syndromes) {
    if (!syndrome_affects(*syndrome, unit->race, unit->caste)) continue;
    unit->add_syndrome(syndrome, -1, -1, syndrome->concentration_added[0], true, at_year, at_season);
  }
  history_figurest *figure = unit->hist_figure_id == -1
                                 ? nullptr
                                 : world.history.find_figure(unit->hist_figure_id, unit->hist_figure_index_hint);
  // Without a figure, only ADD_SYNDROME is remembered, on the unit itself, and each pair of
  // interaction and effect number is stored once.
  if (!figure) {
    if (kind != INTERACTION_EFFECT_KIND_ADD_SYNDROME) return;
    for (size_t i = 0; i < unit->known_interaction_ids.size(); ++i)
      if (unit->known_interaction_ids[i] == interaction_id && unit->known_interaction_effects[i] == effect_number)
        return;
    unit->known_interaction_ids.push_back(interaction_id);
    unit->known_interaction_effects.push_back(effect_number);
    return;
  }
  // A figure animated before passes its name on to the unit. Otherwise the curse is filled here,
  // before remember_on_figure, because the unit knows its real root part and secondary figure,
  // where that method would store 0 and -1.
  if (kind == INTERACTION_EFFECT_KIND_ANIMATE) {
    histfig_curse_infost &curse = figure->ensure_curse_info();
    if (!curse.name.empty()) unit->undead_info->name = curse.name;
    figure->remove_entity_links();
    if (figure->u_type != PROFESSION_STANDARD) figure->u_type = PROFESSION_STANDARD;
    if (curse.name.empty()) {
      // A secondary figure equal to the figure itself is stored as -1, meaning none.
      curse.secondary_figure_id =
          unit->secondary_hist_figure_id == figure->global_id ? -1 : unit->secondary_hist_figure_id;
      curse.previous_race = int16_t(unit->race);
      curse.previous_caste = unit->caste;
      curse.root_part = unit->undead_info->root_part;
      curse.name = zombie_name(figure->race, figure->caste);
    }
  }
  // Missing dates fall back to the current calendar.
  remember_on_figure(*figure, interaction_at(interaction_id), at_year.value_or(year),
                     at_season.value_or(season_count), false);
}

// The path for a figure without going through a unit. Raising a ghost or resurrecting first clears
// the death year, entity links and profession; animate and add syndrome leave these alone and go
// straight to remember_on_figure.
void interaction_effect_syndromest::apply_to_figure(history_figurest *figure, const interactionst *interaction,
                                                    bool flag)
{
  if (!figure) return;
  figure->ensure_curse_info();
  const int32_t kind = get_type();
  if (kind == INTERACTION_EFFECT_KIND_RAISE_GHOST || kind == INTERACTION_EFFECT_KIND_RESURRECT) {
    figure->died_year = -1;
    if (kind == INTERACTION_EFFECT_KIND_RAISE_GHOST && figure->flags.byte_count > 0)
      figure->flags.set_flag_growing(HISTFIG_FLAG_GHOST);
    figure->remove_entity_links();
    if (figure->u_type != PROFESSION_STANDARD) figure->u_type = PROFESSION_STANDARD;
  }
  remember_on_figure(*figure, interaction, year, season_count, flag);
}
