// What the healing syndrome effects do to a unit: they lower symptoms, clear
// nerve and infection marks, close wounds, mend tissues and regrow lost parts
// in every wound of the unit, whoever made it, and say so once per kind
// between two status updates. Also the rebuilding of the per-layer damage
// totals from the wounds that the mending kinds need afterwards.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/tissue_material_vocab.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "units/combat/wound_record.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_INTERACTION_TARGET = 149;
// Ceiling for each per-layer total. The sums are formed in 64 bits and cut to this value, so they
// fit the 32-bit fields.
constexpr int32_t LAYER_TOTAL_CAP = 1000000000;

// One marker counter per healing kind keeps its message to one per status
// update.
enum : int16_t {
  MARK_REDUCE_PAIN = 69,
  MARK_REDUCE_SWELLING = 70,
  MARK_CURE_INFECTION = 71,
  MARK_HEAL_NERVES = 72,
  MARK_STOP_BLEEDING = 73,
  MARK_CLOSE_OPEN_WOUNDS = 74,
  MARK_HEAL_TISSUES = 75,
  MARK_REDUCE_PARALYSIS = 77,
  MARK_REDUCE_FEVER = 78,
  MARK_REDUCE_NAUSEA = 79,
  MARK_REDUCE_DIZZINESS = 80,
};

constexpr uint32_t WOUND_INFECTED = 0x20;

// The product is formed in 64 bits and the division drops the fraction. Strength 50 with sev 30
// gives 15 + 1 = 16, and strength 1 with sev 30 gives 0 + 1 = 1, so a weak effect still does
// something.
int32_t severity(int32_t strength, int32_t sev)
{
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{strength} * sev / 100 + 1, INT32_MIN, INT32_MAX));
}

// A -1 matches anything in its place: part 3 with layer -1 takes every layer of part 3, and part
// -1 with layer 2 takes layer 2 of every part.
bool matches(const unit_wound_partst &e, int16_t part, int16_t layer)
{
  return (part == -1 || e.body_part == part) && (layer == -1 || e.layer == layer);
}

// Lowers a positive value by a, not below 0; whether it changed.
bool lower(int32_t &value, int32_t a)
{
  // Values of 0 or less count as unchanged, which keeps a unit with nothing to heal from getting a
  // message.
  if (value <= 0) return false;
  value = static_cast<int32_t>(std::max<int64_t>(int64_t{value} - a, 0));
  return true;
}

bool is_adventurer(const unitst &unit) { return world.adventurer == &unit; }

// Posts the line at the unit's tile, bright for the adventurer. It does not test whether this
// announcement type is shown; heal_message, the pain effect and the regrowth each do so before
// calling it.
void announce(unitst &unit, const std::string &text)
{
  announcement_requestst request;
  request.type = ANNOUNCEMENT_INTERACTION_TARGET;
  request.color = 7;
  request.bright = is_adventurer(unit) ? 1 : 0;
  request.pos = {unit.pos.x, unit.pos.y, unit.pos.z};
  request.unit_a = &unit;
  add_announcement(world.reports, text, request);
}

// Tests and sets in one step: the first call sets the counter and returns false, and later calls
// return true while the counter is still running. Ask it after all other conditions, or a message
// that is never shown would block the next one.
bool marked_now(unitst &unit, int16_t marker)
{
  if (unit.get_status_counter(marker)) return true;
  unit.set_status_counter(marker, 1);
  return false;
}

// Joins name, verb and text without adding spaces, so each verb and text has to begin with one.
// The first verb goes with the adventurer, the second with any other unit.
void heal_message(unitst &unit, int16_t marker, const char *adventurer_verb, const char *verb, const char *text)
{
  if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_INTERACTION_TARGET)) return;
  if (marked_now(unit, marker)) return;
  std::string line;
  unit.get_name_for_text(line, true, true, true);
  line += is_adventurer(unit) ? adventurer_verb : verb;
  line += text;
  announce(unit, line);
}

// Clears bits 4 and 5 of flags2, which set_body_state_marks clears as well. The nerve effect needs
// only these two and leaves the other marks alone.
void capability_reset(unitst &unit) { unit.flags2 &= ~0x30u; }

// Has to follow a change to the layer totals or to the parts: recount_layer_damage ends with it,
// and the regrowth, which does no recount, calls it directly.
void set_body_state_marks(unitst &unit)
{
  unit.flags2 &= ~((1u << 4) | (1u << 5) | (1u << 21));
  unit.flags2 |= 1u << 13;
  unit.flags3 &= ~((1u << 3) | (1u << 7));
}

// Lowers the field of every matching entry of every wound; with `whole` also
// the wound's own whole-body value.
bool lower_entries(unitst &unit, int32_t unit_wound_partst::*field, int32_t a, int16_t part, int16_t layer)
{
  bool changed = false;
  // The order in the condition matters, because lower changes the value and may run only once the
  // entry has matched. The loop goes on after the first change, so each matching entry loses the
  // full amount.
  for (unit_woundst *w : unit.wounds)
    for (unit_wound_partst *e : w->parts)
      if (matches(*e, part, layer) && lower(e->*field, a)) changed = true;
  return changed;
}

// A wound's own values are stored apart from those of its entries. An effect that is to lower both
// must call lower_entries too, as the pain and paralysis effects do.
bool lower_whole(unitst &unit, int32_t unit_woundst::*field, int32_t a)
{
  bool changed = false;
  for (unit_woundst *w : unit.wounds)
    if (lower(w->*field, a)) changed = true;
  return changed;
}

// True for a call that names neither part nor layer. Some effects turn such a call away, while
// pain and paralysis take it as the sign to lower the wounds' own values as well.
bool whole_body(int16_t part, int16_t layer) { return part == -1 && layer == -1; }

// Expects the layer's index within the whole body, not within its part. Each list is checked
// against its own size, and a negative slot means that the layer has no fluid to fill up.
void reset_layer(unitst &unit, int32_t global_id)
{
  if (global_id < 0) return;
  const auto g = static_cast<size_t>(global_id);
  for (std::vector<int32_t> *list :
       {&unit.layer_hole_area, &unit.layer_damage_a, &unit.layer_damage_b, &unit.layer_effect_damage})
    if (g < list->size()) (*list)[g] = 0;
  if (unit.body && g < unit.body->layer_nonsolid_slot.size() && unit.body->layer_nonsolid_slot[g] >= 0)
    unit.set_layer_fluid_amount(unit.body->layer_nonsolid_slot[g], 100);
}

// Falls back to a general word when the body, the index or the name is missing, so the sentence
// still has a subject. A part with a number above 1 is named in the plural.
std::string part_name(const unitst &unit, int32_t part)
{
  if (!unit.body || part < 0 || static_cast<size_t>(part) >= unit.body->body_parts.size()) return "body part";
  const caste_body_partst &p = *unit.body->body_parts[static_cast<size_t>(part)];
  if (p.number > 1) return p.name_plural.empty() ? "body parts" : p.name_plural[0];
  return p.name_singular.empty() ? "body part" : p.name_singular[0];
}

}  // namespace

// Builds the three totals anew from the wounds instead of subtracting what was healed. The wound
// entries must therefore be in their final state before the call. The hole areas are not touched
// here.
void unitst::recount_layer_damage()
{
  for (std::vector<int32_t> *list : {&layer_damage_a, &layer_damage_b, &layer_effect_damage})
    std::fill(list->begin(), list->end(), 0);
  // Ignores amounts of 0 or less and indexes outside the list, so the calls below need no tests of
  // their own for those.
  auto add = [](std::vector<int32_t> &list, int32_t g, int64_t amount) {
    if (amount <= 0 || g < 0 || static_cast<size_t>(g) >= list.size()) return;
    int32_t &t = list[static_cast<size_t>(g)];
    t = static_cast<int32_t>(std::min<int64_t>(int64_t{t} + amount, LAYER_TOTAL_CAP));
  };
  for (const unit_woundst *w : wounds)
    for (const unit_wound_partst *e : w->parts) {
      // An entry counts only if it names a part and a layer and has some contact area.
      if (e->body_part == -1 || e->layer == -1 || e->contact_area <= 0) continue;
      const caste_tissue_layerst *layer = nullptr;
      // Without a body definition no layer is found and the totals stay at 0. A negative index
      // becomes a huge number in the cast and fails the range test.
      if (body && static_cast<size_t>(e->body_part) < body->body_parts.size()) {
        const caste_body_partst *p = body->body_parts[static_cast<size_t>(e->body_part)];
        if (static_cast<size_t>(e->layer) < p->layers.size()) layer = p->layers[static_cast<size_t>(e->layer)];
      }
      if (!layer) continue;
      const int32_t g = layer->global_index;
      const int64_t c = e->contact_percent;
      // With a contact of 40 percent, a penetration of 50 adds 40 × 50 = 2000. A penetration of
      // 150 is counted as 100 and adds 4000.
      if (e->penetration_percent > 0) add(layer_damage_a, g, c * std::min<int32_t>(e->penetration_percent, 100));
      if (e->strain > 0) add(layer_damage_b, g, c * std::min(e->strain, 100));
      // Each effect is capped at 100 by itself, not the sum of them: at a contact of 40, effects
      // of 60 and 70 add 2400 + 2800 = 5200.
      for (int16_t v : e->effect_percents) add(layer_effect_damage, g, c * std::min<int32_t>(v, 100));
    }
  set_body_state_marks(*this);
}

// Takes the same amount from each matching entry and, in a whole-body call, from each wound's own
// pain. Unlike the other lowering effects, it reports only in adventure mode and only while there
// is an adventurer, so it does not go through heal_message.
void creature_interaction_effect_reduce_painst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                              int32_t strength, int16_t body_part, int16_t layer,
                                                              unit_woundst *&)
{
  const int32_t a = severity(strength, sev);
  bool changed = lower_entries(unit, &unit_wound_partst::pain, a, body_part, layer);
  if (whole_body(body_part, layer) && lower_whole(unit, &unit_woundst::pain, a)) changed = true;
  // marked_now stands last because it sets the marker; the tests before it make sure that the
  // message will really be shown.
  if (!changed || gamemode != GAMEMODE_ADVENTURE || !world.adventurer ||
      !is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_INTERACTION_TARGET) ||
      marked_now(unit, MARK_REDUCE_PAIN))
    return;
  std::string line;
  unit.get_name_for_text(line, true, true, true);
  line += is_adventurer(unit) ? " feel less pain." : " looks less pained.";
  announce(unit, line);
}

void creature_interaction_effect_reduce_swellingst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                                  int32_t strength, int16_t body_part, int16_t layer,
                                                                  unit_woundst *&)
{
  // A call without part and layer ends here with nothing changed. With just one of the two given,
  // the other matches everything.
  if (whole_body(body_part, layer)) return;
  if (lower_entries(unit, &unit_wound_partst::swelling, severity(strength, sev), body_part, layer))
    heal_message(unit, MARK_REDUCE_SWELLING, " have", " has", " less swelling.");
}

// Works like the swelling effect, on the bleeding value alone. The artery marks of an entry stay;
// those are cleared when its tissues are healed.
void creature_interaction_effect_stop_bleedingst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                                int32_t strength, int16_t body_part, int16_t layer,
                                                                unit_woundst *&)
{
  if (whole_body(body_part, layer)) return;
  if (lower_entries(unit, &unit_wound_partst::bleeding, severity(strength, sev), body_part, layer))
    heal_message(unit, MARK_STOP_BLEEDING, " have", " has", " less bleeding.");
}

// Accepts a whole-body call, unlike the swelling and bleeding effects, and uses the same amount
// for the entries and for the wounds' own values.
void creature_interaction_effect_reduce_paralysisst::apply_to_unit(unitst &unit, unit_syndromest &,
                                                                   const syndromest &, int32_t strength,
                                                                   int16_t body_part, int16_t layer, unit_woundst *&)
{
  const int32_t a = severity(strength, sev);
  const bool changed = lower_entries(unit, &unit_wound_partst::paralysis, a, body_part, layer);
  // The whole-body value is lowered too, but only the entries make news.
  if (whole_body(body_part, layer)) lower_whole(unit, &unit_woundst::paralysis, a);
  if (changed) heal_message(unit, MARK_REDUCE_PARALYSIS, " are", " looks", " less sluggish.");
}

// The target is ignored, because fever is read from the wound and not from its entries. Each wound
// loses the full amount: with a severity of 16, fevers of 10 and 40 become 0 and 24.
void creature_interaction_effect_reduce_feverst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                               int32_t strength, int16_t, int16_t, unit_woundst *&)
{
  if (lower_whole(unit, &unit_woundst::fever, severity(strength, sev)))
    heal_message(unit, MARK_REDUCE_FEVER, " feel", " looks", " less feverish.");
}

// Takes the same path as fever: whatever part or layer the call names, the nausea of every wound
// is lowered.
void creature_interaction_effect_reduce_nauseast::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                                int32_t strength, int16_t, int16_t, unit_woundst *&)
{
  if (lower_whole(unit, &unit_woundst::nausea, severity(strength, sev)))
    heal_message(unit, MARK_REDUCE_NAUSEA, " feel", " looks", " less nauseated.");
}

// The target is ignored here as well, and one wound with some dizziness left is enough for the
// message.
void creature_interaction_effect_reduce_dizzinessst::apply_to_unit(unitst &unit, unit_syndromest &,
                                                                   const syndromest &, int32_t strength, int16_t,
                                                                   int16_t, unit_woundst *&)
{
  if (lower_whole(unit, &unit_woundst::dizziness, severity(strength, sev)))
    heal_message(unit, MARK_REDUCE_DIZZINESS, " feel", " looks", " less dizzy.");
}

// Strength plays no part: a severed nerve mark is either there or gone, and both kinds are cleared
// together. The layer totals are not built from these marks, so no recount is needed.
void creature_interaction_effect_heal_nervesst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                              int32_t, int16_t body_part, int16_t layer,
                                                              unit_woundst *&)
{
  if (whole_body(body_part, layer)) return;
  constexpr uint32_t nerves = WOUND_PART_MOTOR_NERVE_SEVERED | WOUND_PART_SENSORY_NERVE_SEVERED;
  bool changed = false;
  for (unit_woundst *w : unit.wounds)
    for (unit_wound_partst *e : w->parts)
      if (matches(*e, body_part, layer) && (e->flags1 & nerves)) {
        e->flags1 &= ~nerves;
        // Done only when a mark was really removed, so a call that finds no nerve damage leaves
        // the unit's flags as they were.
        capability_reset(unit);
        changed = true;
      }
  if (changed) heal_message(unit, MARK_HEAL_NERVES, " recover", " recovers", " from nerve damage.");
}

// The infection is the wound's own mark; a wound with an entry the call
// names loses it.
void creature_interaction_effect_cure_infectionst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                                 int32_t, int16_t body_part, int16_t layer,
                                                                 unit_woundst *&)
{
  if (whole_body(body_part, layer)) return;
  bool changed = false;
  for (unit_woundst *w : unit.wounds) {
    if (!(w->flags & WOUND_INFECTED)) continue;
    // One matching entry frees the whole wound, so curing one part also ends the infection for
    // other parts hurt by the same wound. A wound without entries matches nothing and keeps its
    // mark.
    if (std::any_of(w->parts.begin(), w->parts.end(),
                    [&](const unit_wound_partst *e) { return matches(*e, body_part, layer); })) {
      w->flags &= ~WOUND_INFECTED;
      changed = true;
    }
  }
  if (changed) heal_message(unit, MARK_CURE_INFECTION, " are", " is", " no longer infected.");
}

// Burst marks, the amount taken and torn tendons or ligaments are mended at any strength.
// Penetration, and with it the bleeding and most other marks, goes only when the severity reaches
// it. Stump wounds are passed over.
void creature_interaction_effect_close_open_woundsst::apply_to_unit(unitst &unit, unit_syndromest &,
                                                                    const syndromest &, int32_t strength,
                                                                    int16_t body_part, int16_t layer, unit_woundst *&)
{
  const int32_t a = severity(strength, sev);
  bool changed = false;
  for (unit_woundst *w : unit.wounds) {
    if (w->flags & WOUND_STUMP) continue;
    for (unit_wound_partst *e : w->parts) {
      if (!matches(*e, body_part, layer)) continue;
      if (e->flags1 & WOUND_PART_BURST) {
        e->flags1 &= ~WOUND_PART_BURST;
        w->flags &= ~WOUND_BURST_OPEN;
        if (body_part >= 0 && static_cast<size_t>(body_part) < unit.body_part_status.size())
          unit.body_part_status[static_cast<size_t>(body_part)] &= ~(1u << 11);
        changed = true;
      }
      if (e->amount_taken > 0) {
        e->amount_taken = 0;
        changed = true;
      }
      const int32_t g = e->penetration_percent;
      // All or nothing: strength 100 with sev 40 gives a severity of 41, which closes a
      // penetration of 41 but leaves one of 42 as it is. An entry without penetration does not
      // count as closed.
      const bool closed = g > 0 && a >= g;
      if (closed) {
        e->penetration_percent = e->max_penetration_percent = 0;
        if (e->fragment_layer_id != -1) {
          // The id leads to the entry of this wound that carries the driven-in mark. The mark has
          // to be cleared before the id is reset, as nothing else here leads back to it.
          if (unit_wound_partst *source = find_wound_part(*w, e->fragment_layer_id))
            source->flags1 &= ~WOUND_PART_FRAGMENTS_DRIVEN_IN;
          e->fragment_layer_id = -1;
        }
        changed = true;
      }
      for (uint32_t bit : {uint32_t{WOUND_PART_TENDON_TORN}, uint32_t{WOUND_PART_LIGAMENT_TORN}})
        if (e->flags1 & bit) {
          e->flags1 &= ~bit;
          changed = true;
        }
      if (closed) {
        e->bleeding = 0;
        // The mask names the bits that stay; every other bit of flags1 is cleared, among them the
        // lowest four.
        e->flags1 &= 0x3924BFF0u;
        e->flags2 &= ~WOUND_PART2_SETTABLE_BROKEN;
      }
    }
  }
  if (!changed) return;
  // Has to wait until all wounds are done, since the totals are taken from the penetration values
  // changed above.
  unit.recount_layer_damage();
  heal_message(unit, MARK_CLOSE_OPEN_WOUNDS, " have", " has", " fewer wounds.");
}

// Goes through each matching entry in stages. Strain and the amount taken are removed at any
// strength, effects and partial penetration only if the severity reaches them, and bleeding and
// the remaining marks only when nothing else is left. The later stages depend on what the earlier
// ones have cleared.
void creature_interaction_effect_heal_tissuesst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                               int32_t strength, int16_t body_part, int16_t layer,
                                                               unit_woundst *&)
{
  const int32_t a = severity(strength, sev);
  bool changed = false;
  // Reports a change only if one of the bits was set, so an already healed entry causes neither a
  // recount nor a message.
  auto clear = [&changed](uint32_t &word, uint32_t bits) {
    if (!(word & bits)) return;
    word &= ~bits;
    changed = true;
  };
  for (unit_woundst *w : unit.wounds) {
    if (w->flags & WOUND_STUMP) continue;
    for (unit_wound_partst *e : w->parts) {
      if (!matches(*e, body_part, layer)) continue;
      if (e->strain > 0) {
        e->strain = 0;
        changed = true;
      }
      if (e->amount_taken > 0) {
        e->amount_taken = 0;
        changed = true;
      }
      // Kinds, percents and maximum percents are parallel lists, so the same index has to leave
      // all three. Going backwards keeps the indexes still to come valid. With a severity of 20,
      // percents of 10, 35 and 20 leave only the 35.
      for (size_t i = e->effect_percents.size(); i-- > 0;) {
        if (e->effect_percents[i] > a) continue;
        e->effect_percents.erase(e->effect_percents.begin() + static_cast<ptrdiff_t>(i));
        if (i < e->effect_kinds.size()) e->effect_kinds.erase(e->effect_kinds.begin() + static_cast<ptrdiff_t>(i));
        if (i < e->effect_max_percents.size())
          e->effect_max_percents.erase(e->effect_max_percents.begin() + static_cast<ptrdiff_t>(i));
        changed = true;
      }
      const bool burst = w->flags & WOUND_BURST_OPEN;
      // Heals partial penetration only. A severity of 60 mends 60 but not 61, and a penetration of
      // 100 stays whatever the strength. A burst wound keeps its penetration as well.
      if (!burst && e->penetration_percent >= 1 && e->penetration_percent <= 99 && a >= e->penetration_percent) {
        e->penetration_percent = e->max_penetration_percent = 0;
        e->fragment_layer_id = -1;
        changed = true;
      }
      clear(e->flags1, 0x70);
      clear(e->flags1, 0x380);
      if (e->strain == 0) clear(e->flags1, 0x9243000);
      // While the wound is burst, or the entry still has penetration or an effect, its bleeding
      // and the marks below must stay.
      if (burst || e->penetration_percent != 0 || !e->effect_percents.empty()) continue;
      if (e->bleeding > 0) {
        e->bleeding = 0;
        changed = true;
      }
      clear(e->flags1, WOUND_PART_THROUGH_MASK | 0x492000Cu | WOUND_PART_ARTERY | WOUND_PART_MAJOR_ARTERY |
                           WOUND_PART_SPLINTERS_OUT);
      clear(e->flags2, WOUND_PART2_SETTABLE_BROKEN);
    }
  }
  if (!changed) return;
  unit.recount_layer_damage();
  heal_message(unit, MARK_HEAL_TISSUES, " have", " has", " fewer damaged tissues.");
}

// Strength plays no part. The first pass restores lost layers and fluids of parts that are
// present, the second brings back missing parts, and then the wounds on those parts are deleted.
// The counters kept along the way decide at the end whether there is a message and how it reads.
void creature_interaction_effect_regrow_partsst::apply_to_unit(unitst &unit, unit_syndromest &, const syndromest &,
                                                               int32_t, int16_t body_part, int16_t layer,
                                                               unit_woundst *&)
{
  if (!unit.body) return;
  const auto &parts = unit.body->body_parts;
  // The definition and the unit's status list share the part index, so the loops stop at the
  // shorter of the two.
  const int32_t n = static_cast<int32_t>(std::min(parts.size(), unit.body_part_status.size()));
  // Bit 1 of a part's status marks it as missing; bringing the part back clears just this bit.
  auto missing = [&unit](int32_t p) { return (unit.body_part_status[static_cast<size_t>(p)] & 0x2) != 0; };
  // Returns null when the layer has no status word, so callers must test the pointer before using
  // it.
  auto layer_word = [&unit](const caste_tissue_layerst &l) -> int32_t * {
    if (l.global_index < 0 || static_cast<size_t>(l.global_index) >= unit.layer_status.size()) return nullptr;
    return &unit.layer_status[static_cast<size_t>(l.global_index)];
  };
  auto restore_layer = [&](const caste_tissue_layerst &l) {
    if (int32_t *s = layer_word(l)) *s &= ~0x3;
    reset_layer(unit, l.global_index);
  };

  int32_t tissues = 0, fluids = 0, regrown = 0;
  // These keep only the last find. That is enough, because the message names a part or tissue only
  // when its counter is exactly 1.
  int32_t tissue_part = -1, tissue_layer = -1, regrown_part = -1;
  bool geldables = false;
  // Layers of parts still there.
  for (int32_t p = n; p-- > 0;) {
    if ((body_part != -1 && p != body_part) || missing(p)) continue;
    for (int32_t k = static_cast<int32_t>(parts[static_cast<size_t>(p)]->layers.size()); k-- > 0;) {
      if (layer != -1 && k != layer) continue;
      const caste_tissue_layerst &l = *parts[static_cast<size_t>(p)]->layers[static_cast<size_t>(k)];
      int32_t *s = layer_word(l);
      // A layer that is present but short of fluid is filled up here. It then leaves at the next
      // test, so it counts as a fluid and not as a tissue.
      if (s && !(*s & 1) && l.nonsolid_slot >= 0 && unit.get_layer_fluid_amount(l.nonsolid_slot) < 100) {
        unit.set_layer_fluid_amount(l.nonsolid_slot, 100);
        ++fluids;
      }
      if (!s || !(*s & 1)) continue;
      restore_layer(l);
      ++tissues;
      tissue_part = p;
      tissue_layer = k;
    }
  }
  // Parts whose parent is there; a part of a missing parent waits for a
  // later call.
  std::vector<int32_t> collected;
  for (int32_t p = 0; p < n; ++p) {
    if ((body_part != -1 && p != body_part) || !missing(p)) continue;
    const int32_t parent = parts[static_cast<size_t>(p)]->parent;
    // Nothing is restored until this list is complete. If an arm and its hand are both missing,
    // only the arm is collected, because the hand's parent still reads as missing here. A part
    // without a parent is not collected at all.
    if (parent >= 0 && parent < n && !missing(parent)) collected.push_back(p);
  }
  for (int32_t p : collected) {
    unit.body_part_status[static_cast<size_t>(p)] &= ~0x2u;
    ++regrown;
    regrown_part = p;
    const auto &layers = parts[static_cast<size_t>(p)]->layers;
    // A collected part differs from body_part only when the call named no part; it then comes back
    // with all its layers. If the call named both part and layer, only that layer is restored and
    // the others are marked as gone, which a later call can mend.
    if (layer == -1 || p != body_part) {
      for (size_t k = 0; k < layers.size(); ++k) restore_layer(*layers[k]);
    } else if (layer >= 0 && static_cast<size_t>(layer) < layers.size()) {
      for (size_t k = 0; k < layers.size(); ++k) {
        if (static_cast<int32_t>(k) == layer) restore_layer(*layers[k]);
        else if (int32_t *s = layer_word(*layers[k])) *s |= 1;
      }
    }
  }
  if (!collected.empty())
    for (size_t i = unit.wounds.size(); i-- > 0;) {
      unit_woundst *w = unit.wounds[i];
      // One entry on a regrown part is enough for the whole wound to go, including its entries on
      // other parts.
      const bool on_regrown = std::any_of(w->parts.begin(), w->parts.end(), [&](const unit_wound_partst *e) {
        return std::find(collected.begin(), collected.end(), e->body_part) != collected.end();
      });
      if (!on_regrown) continue;
      // The list holds plain pointers, so the wound has to be deleted before its slot is erased.
      // Going backwards keeps the remaining indexes valid.
      delete w;
      unit.wounds.erase(unit.wounds.begin() + static_cast<ptrdiff_t>(i));
    }
  // Runs after the deletion, so it sees only the wounds that are left.
  for (unit_woundst *w : unit.wounds)
    for (unit_wound_partst *e : w->parts)
      if (matches(*e, body_part, layer) && (e->flags2 & WOUND_PART2_WHOLE_PART)) {
        e->flags2 &= ~WOUND_PART2_WHOLE_PART;
        geldables = true;
      }
  if (tissues == 0 && fluids == 0 && regrown == 0 && !geldables) return;
  // Also reached when only fluids were filled up: the marks change even though no message follows.
  set_body_state_marks(unit);
  // Fluids filled up again are nothing to see.
  if (tissues == 0 && regrown == 0 && !geldables) return;
  // Regrowth uses no marker counter, so each call that brings back something visible is announced,
  // even several between two status updates.
  if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_INTERACTION_TARGET)) return;
  std::string line;
  if (is_adventurer(unit)) {
    line = "Your";
  } else {
    unit.get_name_for_text(line, true, true, true);
    line += "'s";
  }
  line += ' ';
  // Parts come before tissues, and tissues before geldables. One regrown part along with two
  // tissues gives the part's name and "and more regrow!", while two tissues without a part give
  // "tissues regrow!".
  if (regrown >= 2) {
    line += "body parts regrow!";
  } else if (regrown == 1) {
    line += part_name(unit, regrown_part);
    line += tissues > 0 || fluids > 0 || geldables ? " and more regrow!" : " regrows!";
  } else if (tissues >= 2) {
    line += "tissues regrow!";
  } else if (tissues == 1) {
    const caste_body_partst &p = *parts[static_cast<size_t>(tissue_part)];
    line += p.name_singular.empty() ? "body part" : p.name_singular[0];
    // A part with a single layer is named alone. With two or more, the tissue's name is added to
    // tell which layer came back.
    if (p.layers.size() >= 2) {
      line += "'s";
      auto &creatures = world.raws.creatures;
      if (unit.race >= 0 && unit.race < creatures.get_creature_count()) {
        const creature_rawst &c = *creatures.creatures[unit.race];
        const int32_t t = p.layers[static_cast<size_t>(tissue_layer)]->tissue;
        if (t >= 0 && static_cast<size_t>(t) < c.tissue.size() && c.tissue[static_cast<size_t>(t)])
          line += " " + c.tissue[static_cast<size_t>(t)]->tissue_name_singular;
      }
    }
    line += geldables ? " and geldables regrow!" : " regrows!";
  } else {
    line += "geldables regrow!";
  }
  announce(unit, line);
}
