// The syndromes on a unit: contracting and renewing them, choosing the body
// layers their effects act on, one step of their progress, and removal.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "units/creature_interaction_effect.h"
#include "units/syndromes/syndrome_curve.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t DISEASE_RESISTANCE = 5;
constexpr int32_t DELAY_COUNT_CAP = 10000000;
// Stops the 16-bit exposure count well before it could overflow.
constexpr int16_t EXPOSURE_COUNT_CAP = 10000;

// The entry of the list (sorted by id) for the id: a halving search narrows
// long lists, the rest is scanned.
std::vector<unit_syndromest *>::iterator find_active(std::vector<unit_syndromest *> &list, int32_t id)
{
  auto lo = list.begin();
  if (list.size() > 64)
    lo = std::lower_bound(list.begin(), list.end(), id,
                          [](const unit_syndromest *a, int32_t want) { return a->syndrome_id < want; });
  for (; lo != list.end(); ++lo) {
    if ((*lo)->syndrome_id == id) return lo;
    // Stopping at the first larger id is right only while the list stays in ascending order, which
    // the insertion in add_syndrome keeps up.
    if ((*lo)->syndrome_id > id) break;
  }
  return list.end();
}

// With a concentration, exposures add up to its maximum: 80 plus 30 with a maximum of 100 gives
// 100. Without one they do not add up; the stronger of the old strength and the new dose counts.
int32_t renewed_strength(int32_t strength, const syndromest &syndrome, int32_t added, int32_t dose)
{
  if (syndrome.concentration_added[1] > 0)
    return static_cast<int32_t>(std::min<int64_t>(int64_t{strength} + added, syndrome.concentration_added[1]));
  return std::max(strength, dose);
}

// The layer is excluded by the effect's VASCULAR_ONLY or MUSCULAR_ONLY.
bool layer_excluded(const creature_interaction_effectst &effect, const creature_rawst &creature,
                    const caste_tissue_layerst &layer)
{
  if ((effect.flags & CIE_VASCULAR_ONLY) && layer.vascular == 0) return true;
  if (effect.flags & CIE_MUSCULAR_ONLY) {
    // A tissue index outside the creature's list yields null, and the layer then counts as not
    // muscular.
    const tissuest *t = layer.tissue >= 0 && layer.tissue < static_cast<int32_t>(creature.tissue.size())
                            ? creature.tissue[layer.tissue]
                            : nullptr;
    if (!t || !t->flags.is_set(TISSUE_FLAG_MUSCULAR)) return true;
  }
  return false;
}

// The wounds of the syndrome keep their entries but no longer belong to it;
// what it changed of attributes and personality goes.
void release_syndrome_wounds(std::vector<unit_woundst *> &wounds, int32_t syndrome_id)
{
  for (size_t i = wounds.size(); i-- > 0;) {
    unit_woundst *w = wounds[i];
    if (w->syndrome_id != syndrome_id) continue;
    // The wound and its effects record live on, so the freed pointers must be nulled;
    // reset_syndrome_wound and later releases test or delete them again.
    if (w->effects) {
      delete w->effects->attribute_changes;
      w->effects->attribute_changes = nullptr;
      delete[] w->effects->facet_changes;
      w->effects->facet_changes = nullptr;
    }
    w->syndrome_id = -1;
  }
}

// Clears what the syndrome wrote into its wound at the last step, so that the
// step rebuilds it from the effects in force.
void reset_syndrome_wound(unit_woundst &w)
{
  // The gates take over the last step's values, so they must be copied before the zeroing below.
  w.paralysis_gate = w.paralysis;
  w.numbness_gate = w.numbness;
  w.pain = w.nausea = w.dizziness = w.paralysis = w.numbness = w.fever = 0;
  if (unit_wound_effectsst *e = w.effects) {
    e->sense_flags = 0;
    e->added_tags1 = e->removed_tags1 = e->added_tags2 = e->removed_tags2 = 0;
    e->has_display_name = 0;
    e->display_tile[0] = 0;
    e->flash_tile[0] = 0;
    e->speed_add = 0;
    // Percentages go back to 100 and additions to 0, the values that change nothing.
    e->speed_percent = 100;
    if (e->attribute_changes) e->attribute_changes->reset();
    e->skill_roll_percent = 100;
    e->erratic_behavior = 0;
    ++e->step_count;
    e->transform_race = e->transform_caste = -1;
    std::fill(e->body_modifier_values.begin(), e->body_modifier_values.end(), 100);
    std::fill(e->bp_modifier_values.begin(), e->bp_modifier_values.end(), 100);
  }
  for (unit_wound_partst *p : w.parts) {
    p->paralysis_gate = p->paralysis;
    p->numbness_gate = p->numbness;
    p->impairment_gate = p->impairment;
    p->nausea = p->dizziness = p->paralysis = p->numbness = p->swelling = p->impairment = 0;
  }
}

}  // namespace

// A wound that still names a syndrome is never empty, whatever its values; release_syndrome_wounds
// lifts that by setting the id to -1.
bool unit_woundst::is_empty() const
{
  return parts.empty() && pain <= 0 && nausea <= 0 && dizziness <= 0 && paralysis <= 0 && numbness <= 0 &&
         fever <= 0 && syndrome_id == -1 && (!effects || effects->is_empty());
}

// Appends the chosen places to two parallel lists, where equal positions form one body part and
// layer pair and layer -1 means the whole part. The lists are not cleared first, so add_syndrome
// passes empty ones. An unknown race or caste adds nothing.
void unitst::select_effect_targets(const creature_interaction_effectst &effect, std::vector<int16_t> &parts,
                                   std::vector<int16_t> &layers, int32_t wound_id, int16_t body_part) const
{
  auto &creatures = world.raws.creatures;
  if (race < 0 || race >= creatures.get_creature_count()) return;
  const creature_rawst &creature = *creatures.creatures[race];
  const caste_rawst *own_caste = creatures.get_caste(race, caste);
  if (!own_caste) return;
  const auto &body = own_caste->body_info.body_parts;
  const auto *selectors = effect.get_target_selectors();
  const auto *words = effect.get_target_parts();
  const auto *tissues = effect.get_target_tissues();
  // An effect with selectors that is not localized searches the whole body and ignores the wound
  // and body part given. Other effects use only the place of exposure, handled further down.
  if (selectors && !selectors->empty() && words && tissues && !(effect.flags & CIE_LOCALIZED)) {
    for (size_t p = body.size(); p-- > 0;) {
      const caste_body_partst &part = *body[p];
      // Selectors are tried from last to first, and the first that yields a target ends the search
      // for this part, so no layer of it is added twice.
      for (size_t t = selectors->size(); t-- > 0;) {
        const std::string &word = (*words)[t];
        bool match = false;
        switch ((*selectors)[t]) {
        case 0: {
          // A word that names no flag gives a negative number and matches nothing.
          const int16_t flag = body_part_flag_from_token(word, false);
          match = flag >= 0 && part.flags.is_set(flag);
          break;
        }
        case 1: match = part.token == word; break;
        case 2: match = part.category == word || word == "ALL"; break;
        default: break;
        }
        if (!match) continue;
        const std::string &tissue_word = (*tissues)[t];
        if (tissue_word == "RESERVED_WHOLE_PART") {
          parts.push_back(static_cast<int16_t>(p));
          layers.push_back(-1);
          break;
        }
        bool any = false;
        for (size_t l = part.layers.size(); l-- > 0;) {
          const caste_tissue_layerst &layer = *part.layers[l];
          if (layer_excluded(effect, creature, layer)) continue;
          if (tissue_word != "ALL" && tissue_word != layer.tissue_id) continue;
          parts.push_back(static_cast<int16_t>(p));
          layers.push_back(static_cast<int16_t>(l));
          any = true;
        }
        // A selector that matched the part but none of its layers does not end the search; the
        // remaining selectors still get their turn.
        if (any) break;
      }
    }
    return;
  }
  std::vector<std::pair<int16_t, int16_t>> candidates;
  // A wound id takes precedence over the body part. If no wound has that id, there are no
  // candidates and the body part is not used instead.
  if (wound_id != -1) {
    for (const unit_woundst *w : wounds) {
      if (w->id != wound_id) continue;
      for (size_t i = w->parts.size(); i-- > 0;)
        if (w->parts[i]->body_part != -1 && w->parts[i]->layer != -1)
          candidates.emplace_back(static_cast<int16_t>(w->parts[i]->body_part),
                                  static_cast<int16_t>(w->parts[i]->layer));
      break;
    }
  } else if (body_part >= 0 && body_part < static_cast<int32_t>(body.size())) {
    for (size_t l = body[body_part]->layers.size(); l-- > 0;) candidates.emplace_back(body_part, static_cast<int16_t>(l));
  }
  // The candidates were gathered back to front, so walking them backwards restores the order of
  // the wound's parts or of the body part's layers.
  for (size_t i = candidates.size(); i-- > 0;) {
    const auto [p, l] = candidates[i];
    // Wound entries carry stored indexes, so they are checked against the present caste's body
    // before use.
    if (p < 0 || p >= static_cast<int32_t>(body.size()) || l < 0 ||
        l >= static_cast<int32_t>(body[p]->layers.size()))
      continue;
    if (layer_excluded(effect, creature, *body[p]->layers[l])) continue;
    parts.push_back(p);
    layers.push_back(l);
  }
}

// Contracts the syndrome, or renews it if the unit already has it. Returns the record kept in the
// unit's list, or null when no syndrome was given or when the immediate step already finished it,
// in which case the record has been deleted.
unit_syndromest *unitst::add_syndrome(const syndromest *syndrome, int32_t wound_id, int16_t body_part, int32_t dose,
                                      bool step_now, std::optional<int32_t> start_year_given,
                                      std::optional<int32_t> start_tick_given)
{
  if (!syndrome) return nullptr;
  const bool concentrated = syndrome->concentration_added[1] > 0;
  const int32_t added = syndrome_added_amount(*syndrome, dose);
  const int32_t first_strength = concentrated ? added : dose;

  unit_syndromest *found = nullptr;
  if (auto it = find_active(syndromes, syndrome->id); it != syndromes.end()) found = *it;
  // Syndromes with different ids but the same non-empty identifier count as one, so the exposure
  // strengthens the record already there instead of adding a second.
  if (!found && !syndrome->identifier.empty()) {
    for (unit_syndromest *active : syndromes)
      if (active->syndrome && active->syndrome->identifier == syndrome->identifier) {
        found = active;
        break;
      }
  }

  // Renewal changes strengths, timers and places only. The exposure count and the given start date
  // are used just for a new contraction.
  if (found) {
    if (wound_id != -1 &&
        std::find(found->delivering_wound_ids.begin(), found->delivering_wound_ids.end(), wound_id) ==
            found->delivering_wound_ids.end())
      found->delivering_wound_ids.push_back(wound_id);
    // The record found by identifier may belong to another syndrome, so its states are paired with
    // the effects of its own syndrome, while the amounts and the maximum come from the one now
    // delivered.
    const syndromest &own = found->syndrome ? *found->syndrome : *syndrome;
    const size_t count = std::min(found->effect_states.size(), own.effects.size());
    for (size_t i = count; i-- > 0;) {
      unit_syndrome_effectst &state = found->effect_states[i];
      const creature_interaction_effectst *effect = own.effects[i];
      // An effect that has run out, or failed its roll at contraction, is not revived by another
      // exposure.
      if (!effect || (state.flags & UNIT_SYNDROME_EFFECT_DONE)) continue;
      // An effect past its peak is taken back to it, and one still rising is left alone. With
      // start 0, peak 10 and stretch 1, a timer of 25 becomes 10 while a timer of 4 stays.
      const int64_t peak_timer = int64_t{effect->peak - effect->start} * syndrome_effect_stretch(*effect);
      auto pull_back = [&](int32_t &timer) {
        if (timer > peak_timer) timer = static_cast<int32_t>(std::max<int64_t>(peak_timer, 0));
      };
      if (effect->affects_whole_body()) {
        state.strength = renewed_strength(state.strength, *syndrome, added, dose);
        pull_back(state.timer);
        continue;
      }
      if (effect->flags & CIE_LOCALIZED) {
        std::vector<int16_t> parts, layers;
        select_effect_targets(*effect, parts, layers, wound_id, body_part);
        // A localized effect can spread: layers it already holds are strengthened, and layers
        // newly exposed join with a timer of their own starting at 0.
        for (size_t k = parts.size(); k-- > 0;) {
          size_t j = 0;
          while (j < state.part_indices.size() &&
                 !(state.part_indices[j] == parts[k] && state.layer_indices[j] == layers[k]))
            ++j;
          if (j < state.part_indices.size()) {
            state.part_strengths[j] = renewed_strength(state.part_strengths[j], *syndrome, added, dose);
            if (effect->end != -1) pull_back(state.part_timers[j]);
            continue;
          }
          // The five lists describe one place per position and must grow together;
          // advance_syndrome skips a position that is missing from one of them.
          state.part_indices.push_back(parts[k]);
          state.layer_indices.push_back(layers[k]);
          state.part_strengths.push_back(first_strength);
          state.part_delay_counts.push_back(0);
          state.part_timers.push_back(0);
        }
        continue;
      }
      // The other effects keep the places chosen at contraction; nothing is selected anew.
      for (size_t j = 0; j < state.part_strengths.size(); ++j) {
        state.part_strengths[j] = renewed_strength(state.part_strengths[j], *syndrome, added, dose);
        if (effect->end != -1) pull_back(state.part_timers[j]);
      }
    }
    // advance_syndrome only reports that the syndrome is over; removing it is left to the caller.
    // After the removal found points to freed memory, hence the null.
    if (step_now && advance_syndrome(*found)) {
      remove_syndrome(found);
      return nullptr;
    }
    return found;
  }

  auto *active = new unit_syndromest();
  active->syndrome = syndrome;
  active->syndrome_id = syndrome->id;
  auto seen = std::find(exposure_syndrome_ids.begin(), exposure_syndrome_ids.end(), syndrome->id);
  if (seen != exposure_syndrome_ids.end()) {
    // The record gets the count from before this exposure: on the third contraction it stores 2
    // and the unit's count becomes 3. The id and count lists are parallel.
    int16_t &times = exposure_counts[seen - exposure_syndrome_ids.begin()];
    active->earlier_exposures = times;
    if (times < EXPOSURE_COUNT_CAP) ++times;
  } else {
    exposure_syndrome_ids.push_back(syndrome->id);
    exposure_counts.push_back(1);
  }
  active->start_year = start_year_given.value_or(year);
  active->start_tick = start_tick_given.value_or(season_count);
  // A date far back must not wrap the step count.
  const int64_t since = (int64_t{year} - active->start_year) * 403200 + season_count - active->start_tick;
  // A year counts 403200 ticks, so a start at tick 403000 of last year seen at tick 200 gives 400.
  // A start in the future gives a negative count, which holds the effects back until it has caught
  // up.
  active->elapsed = static_cast<int32_t>(std::clamp<int64_t>(since, -(INT32_MAX / 2), INT32_MAX / 2));
  if (wound_id != -1) active->delivering_wound_ids.push_back(wound_id);
  // States match the syndrome's effects by index, so effects that fail the roll keep a slot as
  // well.
  active->effect_states.resize(syndrome->effects.size());
  for (size_t i = syndrome->effects.size(); i-- > 0;) {
    unit_syndrome_effectst &state = active->effect_states[i];
    const creature_interaction_effectst *effect = syndrome->effects[i];
    const int32_t roll = static_cast<int32_t>((mt_genrand() % 2147483647u) / 21474837u);
    // The roll lies between 0 and 99, so a prob of 100 always takes hold and a prob of 0 never
    // does.
    if (!effect || roll >= effect->prob) {
      state.flags |= UNIT_SYNDROME_EFFECT_DONE;
      continue;
    }
    if (effect->affects_whole_body()) {
      state.strength = first_strength;
      continue;
    }
    // If no layer is chosen, the lists stay empty and advance_syndrome marks the effect done once
    // its start is reached.
    select_effect_targets(*effect, state.part_indices, state.layer_indices, wound_id, body_part);
    state.part_strengths.assign(state.part_indices.size(), first_strength);
    state.part_delay_counts.assign(state.part_indices.size(), 0);
    state.part_timers.assign(state.part_indices.size(), 0);
  }
  // The first step runs before the record enters the list, so a syndrome that ends at once is
  // deleted here directly instead of through remove_syndrome.
  if (step_now && advance_syndrome(*active)) {
    release_syndrome_wounds(wounds, active->syndrome_id);
    delete active;
    return nullptr;
  }
  // The position is looked up only after the step, since effects may have changed the list, and it
  // keeps the ascending order find_active relies on.
  auto at = std::lower_bound(syndromes.begin(), syndromes.end(), active->syndrome_id,
                             [](const unit_syndromest *a, int32_t id) { return a->syndrome_id < id; });
  syndromes.insert(at, active);
  return active;
}

// Takes the record off the unit and frees it, so the caller's pointer is dead afterwards. The
// wounds are released first, while the record's id can still be read.
void unitst::remove_syndrome(unit_syndromest *active)
{
  if (!active) return;
  release_syndrome_wounds(wounds, active->syndrome_id);
  auto it = find_active(syndromes, active->syndrome_id);
  // If the search by id misses or lands on another record, the exact pointer is searched for, so
  // that no other entry is erased.
  if (it == syndromes.end() || *it != active) it = std::find(syndromes.begin(), syndromes.end(), active);
  if (it != syndromes.end()) syndromes.erase(it);
  delete active;
}

// Moves the syndrome on by one step and returns true once none of its effects is waiting or
// running. The caller must then remove it, as nothing is taken off the list here.
bool unitst::advance_syndrome(unit_syndromest &active)
{
  if (active.elapsed < INT32_MAX) ++active.elapsed;
  unit_woundst *wound = find_wound(active.wound_id);
  // The clearing has to come before the effects run, because they write this step's values into
  // the wound.
  if (wound) reset_syndrome_wound(*wound);
  const syndromest *syndrome = active.syndrome;
  if (!syndrome) return true;
  const std::vector<creature_interaction_effectst *> &effects = syndrome->effects;

  bool going = false;
  bool resistance_known = false;
  int32_t resistance = 0;
  for (size_t i = effects.size(); i-- > 0;) {
    if (i >= active.effect_states.size()) {
      errorlog_write_string("Syndrome has only " + std::to_string(active.effect_states.size()) +
                            " effects, expected at least " + std::to_string(effects.size()));
      // The walk starts at the last effect, so missing states show at once, while going is still
      // false, and the syndrome is reported as over.
      return !going;
    }
    unit_syndrome_effectst &state = active.effect_states[i];
    if (state.flags & UNIT_SYNDROME_EFFECT_DONE) continue;
    creature_interaction_effectst *effect = effects[i];
    if (!effect) {
      state.flags |= UNIT_SYNDROME_EFFECT_DONE;
      continue;
    }
    const int32_t stretch = syndrome_effect_stretch(*effect);
    // An effect still waiting for its start keeps the syndrome alive. With stretch 10 and start 50
    // it waits until 500 steps have elapsed.
    if (int64_t{active.elapsed} < int64_t{stretch} * effect->start) {
      going = true;
      continue;
    }
    const int32_t rate = syndrome_delay_rate(*effect, size);
    // The length in timer counts from start to end: start 50, end 200 and stretch 10 give 1500. An
    // end of -1 makes this meaningless, so endless effects are tested for separately below.
    const int64_t run_length = int64_t{stretch} * (int64_t{effect->end} - effect->start);

    // Applies the effect once to one place, or to the whole body when part and layer are -1,
    // provided its moon and counter conditions hold.
    auto process = [&](int32_t strength, int32_t timer, int16_t part, int16_t layer) {
      if (!resistance_known) {
        resistance_known = true;
        int64_t r = std::max(get_physical_attribute(DISEASE_RESISTANCE), 0);
        const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
        if (c && !syndrome->identifier.empty()) {
          for (size_t d = 0; d < c->syndrome_dilution_identifier.size() && d < c->syndrome_dilution_factor.size();
               ++d)
            if (c->syndrome_dilution_identifier[d] == syndrome->identifier) {
              // The caste's factor is a percentage: a resistance of 1000 with a factor of 50
              // becomes 500. Only the first entry with the syndrome's identifier counts.
              r = r * c->syndrome_dilution_factor[d] / 100;
              break;
            }
        }
        resistance = syndrome_resistance(*effect, static_cast<int32_t>(std::min<int64_t>(r, INT32_MAX)), size,
                                         active.earlier_exposures);
      }
      const int32_t adjusted = syndrome_resisted_strength(strength, resistance);
      bool passes = true;
      if (effect->flags & CIE_MOON_PHASE_WINDOW)
        passes = syndrome_moon_window_passes(*effect, world.world_data ? world.world_data->moon_phase : 0);
      if (passes && (effect->flags & CIE_COUNTER_TRIGGERED)) {
        bool satisfied = false, blocked = false;
        for (size_t t = 0; t < effect->counter_kinds.size(); ++t) {
          const int32_t *value = get_status_counter(static_cast<int16_t>(effect->counter_kinds[t]));
          if (!value) continue;
          const bool inside = t < effect->counter_minimums.size() && t < effect->counter_maximums.size() &&
                              *value >= effect->counter_minimums[t] && *value <= effect->counter_maximums[t];
          if (inside) satisfied = true;
          else if (t < effect->counter_required.size() && effect->counter_required[t] == 1) blocked = true;
        }
        // At least one counter must lie in its range, and no required one may lie outside.
        // Counters the unit does not have are skipped, so an effect whose counters are all
        // unavailable does not pass.
        passes = satisfied && !blocked;
      }
      if (!passes) {
        // Only the application is left out. The timer is still advanced after this returns, so a
        // closed moon window or an unmet counter does not pause the effect's course.
        state.flags &= ~UNIT_SYNDROME_EFFECT_IN_FORCE;
        return;
      }
      const int32_t at = syndrome_curve_strength(*effect, adjusted, timer, stretch);
      effect->apply_to_unit(*this, active, *syndrome, at, part, layer, wound);
      // An effect may have deleted the wound the step holds (a regrowth):
      // look it up again rather than trust the pointer.
      wound = find_wound(active.wound_id);
      state.flags |= UNIT_SYNDROME_EFFECT_IN_FORCE;
    };

    bool running = false;
    if (effect->affects_whole_body() && (effect->end == -1 || state.timer < run_length)) {
      running = true;
      // Processing waits until the count reaches 1000: at rate 1000 the first step is enough, at
      // rate 300 it takes four.
      state.delay_count += rate;
      if (state.delay_count >= 1000) {
        process(state.strength, state.timer, -1, -1);
        state.delay_count = std::min(state.delay_count - rate, DELAY_COUNT_CAP);
        // Raised after processing, so the first application sees timer 0; steps spent waiting on
        // the delay do not count.
        ++state.timer;
      }
    }
    for (size_t k = state.part_indices.size(); k-- > 0;) {
      if (k >= state.part_timers.size() || k >= state.part_delay_counts.size() || k >= state.part_strengths.size() ||
          k >= state.layer_indices.size())
        continue;
      // Each place runs out by its own timer, and the effect goes on as long as one of them is
      // still running.
      if (effect->end != -1 && state.part_timers[k] >= run_length) continue;
      running = true;
      state.part_delay_counts[k] += rate;
      if (state.part_delay_counts[k] < 1000) continue;
      process(state.part_strengths[k], state.part_timers[k], state.part_indices[k], state.layer_indices[k]);
      state.part_delay_counts[k] = std::min(state.part_delay_counts[k] - rate, DELAY_COUNT_CAP);
      ++state.part_timers[k];
    }
    // The step that makes the last application still counts as running. The effect is marked done
    // only on the next step, after the wound has been cleared.
    if (running) going = true;
    else state.flags |= UNIT_SYNDROME_EFFECT_DONE;
  }
  return !going;
}
