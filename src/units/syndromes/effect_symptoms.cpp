// What the harmful syndrome effects do to a unit at one step: the symptoms
// they write into the syndrome's own wound (pain, swelling, bleeding,
// numbness ...), the blood they cost, the counters they raise and the changes
// of form, display and ability they write into the wound's effect block. The
// step clears the wound's values before the effects in force write them again.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/tissue.h"
#include "defs/tissue_material_vocab.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "units/combat/wound_record.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/personality.h"
#include "units/syndromes/effect_application.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/flows.h"
#include "world/tile_operations.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_COUGH_BLOOD = 240, ANNOUNCEMENT_VOMIT_BLOOD = 241;
constexpr int16_t STATUS_DRINKING_BLOOD = 47;
constexpr int32_t THOUGHT_SYNDROME_EMOTION = 187;
// Sums are formed in 64 bits and cut to this value, so the layer's total stays well inside an
// int32_t however long the syndrome runs.
constexpr int32_t BRUISE_DAMAGE_CAP = 1000000000;
constexpr int16_t WOUND_EFFECT_BRUISE = 0, WOUND_EFFECT_NECROSIS = 8, WOUND_EFFECT_BLISTER = 9;

// A negative part or a negative layer alone is enough to mean the whole unit. Pain, numbness and
// paralysis then write the wound's own field instead of a layer entry.
bool targets_whole_body(int16_t part, int16_t layer) { return part < 0 || layer < 0; }

// The three-argument draws of the shared generator: 0..999, 0..9999, 0..99.
int32_t draw(uint32_t divisor) { return static_cast<int32_t>((mt_genrand() % 2147483647u) / divisor); }
// The divisor yields 0..999, so a = 250 passes on 250 of 1000 draws. A value of zero or less fails
// on every draw, and 1000 or more passes on every draw.
bool chance_per_mille(int32_t a) { return draw(2147484) < std::min(a, 1000); }

// Returns the wound that carries this syndrome's symptoms, making it on first need. The pointer is
// taken by reference, so a wound made here is also seen by the caller and reused by later effects
// given the same pointer.
unit_woundst &syndrome_wound(unitst &unit, unit_syndromest &active, unit_woundst *&wound)
{
  if (!wound) {
    wound = unit.add_wound();
    // The link runs both ways: the wound names the syndrome and the active syndrome keeps the
    // wound's id. Both must be set together, or one side could not find the other.
    wound->syndrome_id = active.syndrome_id;
    active.wound_id = wound->id;
  }
  return *wound;
}

// The block is allocated the first time an effect needs it and then hangs on the wound. Effects
// that write to one block in the same step therefore see each other's values.
unit_wound_effectsst &effect_block(unit_woundst &wound)
{
  if (!wound.effects) wound.effects = new unit_wound_effectsst();
  return *wound.effects;
}

// Turns a symptom's value into a care level: 20 or more is severe, 5 to 19 mild, and less than 5
// leaves the flags alone. Bits are only added here, so a mild and a severe symptom can leave both
// set.
void care(unit_syndromest &active, const syndromest &syndrome, int32_t value)
{
  if (syndrome.flags & SYNDROME_FLAG_NO_HOSPITAL) return;
  if (value >= 20) active.care_flags |= UNIT_SYNDROME_CARE_SEVERE;
  else if (value >= 5) active.care_flags |= UNIT_SYNDROME_CARE_MILD;
}

// For symptoms that count as severe whatever their size. It obeys the same syndrome flag as
// care().
void care_severe(unit_syndromest &active, const syndromest &syndrome)
{
  if (!(syndrome.flags & SYNDROME_FLAG_NO_HOSPITAL)) active.care_flags |= UNIT_SYNDROME_CARE_SEVERE;
}

// Clears the two bits of mask 0x30 in flags2. The numbness, paralysis and impairment effects call
// it when a value crosses 100 against its gate field.
void reset_capabilities(unitst &unit) { unit.flags2 &= ~0x30u; }

// Looks the layer's tissue index up in the creature the unit is now, by its race field. A race or
// tissue index out of range gives null.
const tissuest *tissue_of(const unitst &unit, const caste_tissue_layerst &layer)
{
  auto &creatures = world.raws.creatures;
  if (unit.race < 0 || unit.race >= creatures.get_creature_count()) return nullptr;
  const creature_rawst &c = *creatures.creatures[unit.race];
  if (layer.tissue < 0 || layer.tissue >= static_cast<int32_t>(c.tissue.size())) return nullptr;
  return c.tissue[layer.tissue];
}

// A tissue that cannot be found counts as lacking the flag, so paralysis and impairment skip such
// a layer.
bool tissue_has(const unitst &unit, const caste_tissue_layerst &layer, int32_t flag)
{
  const tissuest *t = tissue_of(unit, layer);
  return t && t->flags.is_set(flag);
}

// The layer entry of the wound, made (contact area 1) when missing.
unit_wound_partst &layer_entry(unit_woundst &wound, int16_t part, int16_t layer, int32_t global_id)
{
  // An entry already on the layer is reused, so pain, swelling and bleeding of one layer end up
  // side by side in a single entry.
  if (unit_wound_partst *found = find_wound_part(wound, global_id)) return *found;
  auto *entry = new unit_wound_partst();
  entry->global_layer_id = global_id;
  entry->body_part = part;
  entry->layer = layer;
  entry->contact_area = 1;
  entry->fragment_layer_id = -1;
  insert_wound_part(wound, entry);
  // The entry is looked up again by its layer id, so the reference handed out is to what the wound
  // now holds for that layer.
  return *find_wound_part(wound, global_id);
}

// Gives a reference the caller can add to without testing the id. An id outside the unit's list
// yields a scratch value that is set back to 0 on each such call, so what is added to it is lost.
int32_t &bruise_total(unitst &unit, int32_t global_id)
{
  static int32_t none = 0;
  if (global_id < 0 || static_cast<size_t>(global_id) >= unit.layer_effect_damage.size()) return none = 0;
  return unit.layer_effect_damage[static_cast<size_t>(global_id)];
}

// Bruising, blisters and necrosis: the kind's percentage on the layer climbs
// by one per call up to 100, and each rise adds to the layer's bruise total.
void wound_effect_entry(unitst &unit, unit_syndromest &active, const syndromest &syndrome, unit_woundst &wound,
                        int16_t kind, int16_t part, int16_t layer, int32_t global_id)
{
  unit_wound_partst *entry = find_wound_part(wound, global_id);
  if (entry) {
    // effect_kinds is kept sorted, and the two percentage lists run parallel to it by index. Any
    // insertion must happen at the same place in all three.
    auto at = std::lower_bound(entry->effect_kinds.begin(), entry->effect_kinds.end(), kind);
    // The position is taken as a number before the insertion below, which invalidates the
    // iterator.
    const size_t i = static_cast<size_t>(at - entry->effect_kinds.begin());
    if (at == entry->effect_kinds.end() || *at != kind) {
      entry->effect_kinds.insert(at, kind);
      auto put = [i](std::vector<int16_t> &list) {
        // Clamping the index to the list's size keeps the insertion valid when a percentage list
        // is shorter than the list of kinds.
        list.insert(list.begin() + static_cast<ptrdiff_t>(std::min(i, list.size())), int16_t{1});
      };
      put(entry->effect_percents);
      put(entry->effect_max_percents);
    } else {
      // At 100 the function returns at once, so a layer that is fully affected also stops adding
      // to the bruise total.
      if (i >= entry->effect_percents.size() || entry->effect_percents[i] >= 100) return;
      ++entry->effect_percents[i];
      // The maximum follows the current percentage upward and is not lowered here.
      if (i < entry->effect_max_percents.size())
        entry->effect_max_percents[i] = std::max(entry->effect_max_percents[i], entry->effect_percents[i]);
      // With the thresholds of care(), a kind becomes mild at 5 percent and severe at 20. A kind
      // that has just started at 1 percent would raise nothing, so the other branches skip the
      // call.
      care(active, syndrome, entry->effect_percents[i]);
    }
  } else {
    entry = new unit_wound_partst();
    entry->global_layer_id = global_id;
    entry->body_part = part;
    entry->layer = layer;
    entry->effect_kinds = {kind};
    entry->effect_percents = {1};
    entry->effect_max_percents = {1};
    // An entry made here has contact area -1 and contact percent 100, unlike layer_entry(), which
    // sets an area of 1. The 100 is what gets added to the bruise total below.
    entry->contact_area = -1;
    entry->contact_percent = 100;
    entry->fragment_layer_id = -1;
    insert_wound_part(wound, entry);
  }
  // Reached by a new entry, a new kind and a raised percentage alike. A fresh entry adds 100 to
  // the layer's total; an entry with no contact percent adds nothing.
  if (entry->contact_percent > 0) {
    int32_t &total = bruise_total(unit, global_id);
    total = static_cast<int32_t>(std::min<int64_t>(int64_t{total} + entry->contact_percent, BRUISE_DAMAGE_CAP));
  }
}

bool mode_shows(int16_t type)
{
  return is_announcement_shown(d_init.announcement_flags, type);
}

// Coughing or vomiting blood: one blood at a time, at most one chance in ten.
void lose_blood(const creature_interaction_effect_severityst &effect, unitst &unit, unit_syndromest &active,
                const syndromest &syndrome, int32_t strength, bool vomit)
{
  // A unit without blood left has nothing to lose, so there is no roll, no message and no care
  // flag.
  if (unit.blood <= 0) return;
  const int32_t a = syndrome_effect_severity(strength, effect.sev);
  // This draw runs over 0..9999 while the severity is capped at 1000, which gives the limit of one
  // in ten. Strength 100 with sev 50 gives a = 51, so 51 chances in 10000.
  if (draw(214749) >= std::min(a, 1000)) return;
  const int16_t type = vomit ? ANNOUNCEMENT_VOMIT_BLOOD : ANNOUNCEMENT_COUGH_BLOOD;
  const bool is_adventurer = world.adventurer == &unit;
  // Only the message depends on the mode and the announcement settings. The spilled blood, the
  // lost point and the care flag below apply in every mode.
  if (gamemode == GAMEMODE_ADVENTURE && world.adventurer && mode_shows(type)) {
    std::string text;
    unit.get_name_for_text(text, true, true, true);
    // The verb agrees with the subject: the player's own adventurer gets the bare form, any other
    // unit the form with an s.
    if (vomit) text += is_adventurer ? " vomit" : " vomits";
    else text += is_adventurer ? " cough" : " coughs";
    text += vomit ? " blood." : " up blood.";
    announcement_requestst request;
    request.type = type;
    request.color = 4;
    request.bright = is_adventurer ? 1 : 0;
    request.pos = {unit.pos.x, unit.pos.y, unit.pos.z};
    request.unit_a = &unit;
    add_announcement(world.reports, text, request);
  }
  int16_t mat_type = -1, mat_state = -1;
  int32_t mat_index = -1;
  // The material comes back through the three variables. If the type is still -1 nothing is put on
  // the ground, yet the unit loses its blood all the same.
  world.raws.creatures.get_blood_material(unit.race, unit.caste, mat_type, mat_index, mat_state);
  if (mat_type != -1) {
    // A caged unit bleeds where its cage is.
    int16_t x = 0, y = 0, z = 0;
    get_unit_position(unit, x, y, z);
    // Blood in state 2 is released as a material flow; any other state is laid down as a spatter
    // on the tile.
    if (mat_state == 2) add_material_flow(world, x, y, z, mat_type, mat_index, 1);
    else add_spatter(world, x, y, z, mat_type, mat_index, mat_state, 1, true);
  }
  // The test at the top ensures blood was above zero, so this cannot take it below zero.
  --unit.blood;
  care_severe(active, syndrome);
}

// Whether a display effect that can be hidden shows on the unit now.
bool display_shows(const unitst &unit, uint32_t display_flags, bool flash)
{
  // Without bit 0x1 the display cannot be hidden, and none of the rules on identity or society
  // below apply.
  if (!(display_flags & 0x1)) return true;
  auto drinking_blood = [&unit] {
    // The counter's getter is not const, hence the cast; the value is only read. A missing counter
    // counts as not drinking.
    const int32_t *v = const_cast<unitst &>(unit).get_status_counter(STATUS_DRINKING_BLOOD);
    return v && *v > 0;
  };
  // In this mode a unit with a current identity hides the display except while it drinks blood. A
  // unit without one shows it openly.
  if (gamemode == GAMEMODE_KEEPSTEAD) return !unit.get_current_identity() || drinking_blood();
  if (gamemode != GAMEMODE_ADVENTURE) return true;
  // The player's own steady display shows only while drinking blood. A flash skips this test and
  // is judged like that of any other unit.
  if (!flash && world.adventurer == &unit) return drinking_blood();
  // A unit whose figure belongs to a society hides the sign. A unit with no historical figure is
  // in no society, so its display shows.
  return !figure_in_society(unit.hist_figure_id);
}

// Makes the wound and then its effect block as needed. Callers that may decide to do nothing
// should test first, because this call leaves both behind.
unit_wound_effectsst *block_for(unitst &unit, unit_syndromest &active, unit_woundst *&wound)
{
  return &effect_block(syndrome_wound(unit, active, wound));
}

}  // namespace

// Scales an effect's sev by the strength in percent and adds 1. Strength 100 and sev 50 give 51;
// strength 0 gives 1, so an effect with non-negative inputs has at least severity 1.
int32_t syndrome_effect_severity(int32_t strength, int32_t sev)
{
  // The product is taken in 64 bits because two large 32-bit values would overflow before the
  // division; the result is clamped on the way back.
  const int64_t a = int64_t{strength} * sev / 100 + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX));
}

// Returns null for a whole-body target, a unit without a body or an index out of range. The kinds
// that act on layers take null to mean that there is nothing to do.
const caste_tissue_layerst *syndrome_target_layer(const unitst &unit, int16_t part, int16_t layer)
{
  if (!unit.body || part < 0 || layer < 0 || static_cast<size_t>(part) >= unit.body->body_parts.size()) return nullptr;
  const caste_body_partst *p = unit.body->body_parts[static_cast<size_t>(part)];
  if (!p || static_cast<size_t>(layer) >= p->layers.size()) return nullptr;
  return p->layers[static_cast<size_t>(layer)];
}

// ---- Kinds that write symptoms into the wound ----

void creature_interaction_effect_painst::apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome,
                                                       int32_t strength, int16_t body_part, int16_t layer,
                                                       unit_woundst *&wound)
{
  // The wound is made before the target is checked, so it exists even when the layer turns out to
  // feel no pain.
  unit_woundst &w = syndrome_wound(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  if (targets_whole_body(body_part, layer)) {
    // Whole-body pain is a hundredth of the severity plus 1: a = 450 gives 5, the first value that
    // asks for mild care.
    w.pain = a / 100 + 1;
    care(active, syndrome, w.pain);
    return;
  }
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  if (!l || l->pain_receptors <= 0) return;
  unit_wound_partst &e = layer_entry(w, body_part, layer, l->global_index);
  // Layer pain grows with the layer's receptors. With a = 50 and 5 receptors it is 250 / 100 + 1 =
  // 3. The 64-bit product is capped before it is narrowed.
  e.pain = static_cast<int32_t>(std::min<int64_t>(int64_t{a} * l->pain_receptors / 100 + 1, INT32_MAX));
  care(active, syndrome, e.pain);
}

void creature_interaction_effect_swellingst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                           const syndromest &syndrome, int32_t strength,
                                                           int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  // Swelling needs a layer with a vascular value. The test comes before the wound is made, so a
  // layer that cannot swell leaves no wound behind.
  if (!l || l->vascular <= 0) return;
  unit_woundst &w = syndrome_wound(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  unit_wound_partst &e = layer_entry(w, body_part, layer, l->global_index);
  // Assigned, not added, and limited to 100. The care thresholds apply to the limited value.
  e.swelling = std::min(a, 100);
  care(active, syndrome, e.swelling);
}

void creature_interaction_effect_oozingst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                         const syndromest &syndrome, int32_t strength,
                                                         int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  if (!l) return;
  // Called for its side effect: the syndrome gets its wound even if the roll below fails.
  syndrome_wound(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  // The roll stands before the vascular test, so a random number is used up even on a layer that
  // cannot ooze. Swapping the two would shift every later draw.
  if (!chance_per_mille(a) || l->vascular <= 0) return;
  const caste_rawst *c = world.raws.creatures.get_caste(unit.race, unit.caste);
  // A caste without a pus material cannot ooze.
  if (!c || c->pus_mat_type == -1) return;
  int32_t wound_id = -1;
  const size_t n = active.delivering_wound_ids.size();
  if (n > 0) {
    // Cuts the generator's range into n nearly equal bands. With n = 3 each band is 715827883
    // wide, so the pick is 0, 1 or 2; the min below guards the index as well.
    const uint32_t pick = (mt_genrand() % 2147483647u) / (2147483647u / static_cast<uint32_t>(n) + 1);
    wound_id = active.delivering_wound_ids[std::min<size_t>(pick, n - 1)];
  }
  // The pus is tied to one of the wounds that delivered the syndrome, or to -1 when none is
  // recorded.
  unit.add_body_contaminant(c->pus_mat_type, c->pus_mat_index, c->pus_state, 10015, 1, body_part, 1, wound_id);
  if (!(syndrome.flags & SYNDROME_FLAG_NO_HOSPITAL)) active.care_flags |= UNIT_SYNDROME_CARE_MILD;
}

namespace {
// Shared path of bruising, blisters and necrosis, which differ only in the kind number stored. It
// finds the layer, makes the wound, rolls the severity per mille, and on success raises that kind
// by one percent. At severity 1000 or more the roll passes on every call.
template <int16_t KIND, typename E>
void apply_wound_effect_kind(const E &effect, unitst &unit, unit_syndromest &active, const syndromest &syndrome,
                             int32_t strength, int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  if (!l) return;
  unit_woundst &w = syndrome_wound(unit, active, wound);
  if (!chance_per_mille(syndrome_effect_severity(strength, effect.sev))) return;
  wound_effect_entry(unit, active, syndrome, w, KIND, body_part, layer, l->global_index);
}
}  // namespace

void creature_interaction_effect_bruisingst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                           const syndromest &syndrome, int32_t strength,
                                                           int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  apply_wound_effect_kind<WOUND_EFFECT_BRUISE>(*this, unit, active, syndrome, strength, body_part, layer, wound);
}

void creature_interaction_effect_blistersst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                           const syndromest &syndrome, int32_t strength,
                                                           int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  apply_wound_effect_kind<WOUND_EFFECT_BLISTER>(*this, unit, active, syndrome, strength, body_part, layer, wound);
}

void creature_interaction_effect_necrosisst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                           const syndromest &syndrome, int32_t strength,
                                                           int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  apply_wound_effect_kind<WOUND_EFFECT_NECROSIS>(*this, unit, active, syndrome, strength, body_part, layer, wound);
}

void creature_interaction_effect_numbnessst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                           const syndromest &syndrome, int32_t strength,
                                                           int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  unit_woundst &w = syndrome_wound(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  // Below 100 the effect writes nothing, though the wound has been made. Strength 100 with sev 99
  // just reaches the limit, as the severity adds 1.
  if (a < 100) return;
  if (targets_whole_body(body_part, layer)) {
    // The gate field is compared but not written here. A gate below 100 meeting a severity of at
    // least 100 is a crossing, so the capability bits are cleared.
    if (w.numbness_gate < 100) reset_capabilities(unit);
    w.numbness = a;
    // The value is at least 100 here, so this comes out as severe care, as does the layer case
    // below, unless the syndrome bars it.
    care(active, syndrome, a);
    return;
  }
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  // A layer without pain receptors has no feeling to lose.
  if (!l || l->pain_receptors <= 0) return;
  unit_wound_partst &e = layer_entry(w, body_part, layer, l->global_index);
  if (e.numbness_gate < 100) reset_capabilities(unit);
  e.numbness = a;
  care_severe(active, syndrome);
}

void creature_interaction_effect_paralysisst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                            const syndromest &syndrome, int32_t strength,
                                                            int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  unit_woundst &w = syndrome_wound(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  // The same threshold as for numbness: smaller severities leave the paralysis fields untouched.
  if (a < 100) return;
  if (targets_whole_body(body_part, layer)) {
    if (w.paralysis_gate < 100) reset_capabilities(unit);
    w.paralysis = a;
    care(active, syndrome, a);
    return;
  }
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  // Where numbness asks for pain receptors, paralysis of a layer asks for tissue with the muscular
  // flag. Other layers are skipped without an entry.
  if (!l || !tissue_has(unit, *l, TISSUE_FLAG_MUSCULAR)) return;
  unit_wound_partst &e = layer_entry(w, body_part, layer, l->global_index);
  // Each layer entry has its own gate, separate from that of the wound, so the crossing is judged
  // for this layer alone.
  if (e.paralysis_gate < 100) reset_capabilities(unit);
  e.paralysis = a;
  care_severe(active, syndrome);
}

void creature_interaction_effect_feverst::apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome,
                                                        int32_t strength, int16_t, int16_t, unit_woundst *&wound)
{
  unit_woundst &w = syndrome_wound(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  if (a < 100) return;
  // No 1 is added, because the test above already ensures a result of at least 1. Severity 100 to
  // 199 gives fever 1; mild care starts at severity 500 and severe care at 2000.
  w.fever = a / 100;
  care(active, syndrome, w.fever);
}

void creature_interaction_effect_bleedingst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                           const syndromest &syndrome, int32_t strength,
                                                           int16_t body_part, int16_t layer, unit_woundst *&wound)
{
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  if (!l) return;
  unit_woundst &w = syndrome_wound(unit, active, wound);
  // A failed roll leaves any bleeding already on the layer as it is.
  if (!chance_per_mille(syndrome_effect_severity(strength, sev))) return;
  const int32_t v = l->vascular;
  if (v <= 0) return;
  // Bleeding builds up by the vascular value to three times that value. A layer with vascular 4
  // goes 4, 8, 12 and then stops rising.
  const int64_t most = int64_t{v} * 3;
  if (unit_wound_partst *e = find_wound_part(w, l->global_index)) {
    // At the limit the function returns before the care flag, so such a call asks for no care
    // itself.
    if (e->bleeding >= most) return;
    e->bleeding = static_cast<int32_t>(std::min<int64_t>(int64_t{e->bleeding} + v, most));
  } else {
    // With no entry on the layer yet, one is made and starts at a single vascular value.
    layer_entry(w, body_part, layer, l->global_index).bleeding = v;
  }
  care_severe(active, syndrome);
}

void creature_interaction_effect_cough_bloodst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                              const syndromest &syndrome, int32_t strength, int16_t,
                                                              int16_t, unit_woundst *&)
{
  // The wound parameter is unused: coughing blood changes the unit's blood and the care flags and
  // makes no wound. Vomiting blood takes the same path.
  lose_blood(*this, unit, active, syndrome, strength, false);
}

void creature_interaction_effect_vomit_bloodst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                              const syndromest &syndrome, int32_t strength, int16_t,
                                                              int16_t, unit_woundst *&)
{
  lose_blood(*this, unit, active, syndrome, strength, true);
}

namespace {
// Shared by nausea and dizziness; the member pointer says which of the wound's fields is written.
// Body part and layer play no role.
void whole_body_sickness(int32_t unit_woundst::*field, int32_t sev, unitst &unit, unit_syndromest &active,
                         const syndromest &syndrome, int32_t strength, unit_woundst *&wound)
{
  unit_woundst &w = syndrome_wound(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  if (a < 100) return;
  // Adventure mode uses a fixed 200 for any severity that passes the threshold. Elsewhere the
  // value follows the severity: 100 gives 2, and 400 gives 5, where mild care begins.
  w.*field = gamemode == GAMEMODE_ADVENTURE ? 200 : a / 100 + 1;
  care(active, syndrome, w.*field);
}
}  // namespace

void creature_interaction_effect_nauseast::apply_to_unit(unitst &unit, unit_syndromest &active, const syndromest &syndrome,
                                                         int32_t strength, int16_t, int16_t, unit_woundst *&wound)
{
  whole_body_sickness(&unit_woundst::nausea, sev, unit, active, syndrome, strength, wound);
}

void creature_interaction_effect_dizzinessst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                            const syndromest &syndrome, int32_t strength, int16_t,
                                                            int16_t, unit_woundst *&wound)
{
  whole_body_sickness(&unit_woundst::dizziness, sev, unit, active, syndrome, strength, wound);
}

void creature_interaction_effect_unconsciousnessst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                  const syndromest &syndrome, int32_t strength,
                                                                  int16_t, int16_t, unit_woundst *&)
{
  const int32_t a = syndrome_effect_severity(strength, sev);
  if (a < 100) return;
  // Adventure mode replaces the counter with a random 5 to 9, whatever it held before. In the
  // other modes the severity is at least 100 by now, so the larger of the two, cut to 100, comes
  // out as 100.
  if (gamemode == GAMEMODE_ADVENTURE) unit.unconscious = static_cast<int16_t>(draw(429496730) + 5);
  else unit.unconscious = static_cast<int16_t>(std::min(std::max<int32_t>(unit.unconscious, a), 100));
  if (unit.unconscious > 0) care_severe(active, syndrome);
}

void creature_interaction_effect_impair_functionst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                  const syndromest &syndrome, int32_t strength,
                                                                  int16_t body_part, int16_t layer,
                                                                  unit_woundst *&wound)
{
  const caste_tissue_layerst *l = syndrome_target_layer(unit, body_part, layer);
  if (!l) return;
  unit_woundst &w = syndrome_wound(unit, active, wound);
  // Only tissue with the functional flag can be impaired. The wound is already made at this point,
  // but no layer entry is.
  if (!tissue_has(unit, *l, TISSUE_FLAG_FUNCTIONAL)) return;
  unit_wound_partst &e = layer_entry(w, body_part, layer, l->global_index);
  const int32_t a = syndrome_effect_severity(strength, sev);
  // Unlike numbness and paralysis, impairment is also written below 100, so the crossing is tested
  // in both directions. Gate 40 with severity 150 clears the bits, as does gate 150 with severity
  // 40; gate 120 with severity 150 does not.
  if ((e.impairment_gate < 100) != (a < 100)) reset_capabilities(unit);
  e.impairment = a;
  care(active, syndrome, a);
}

void creature_interaction_effect_drowsinessst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                             const syndromest &syndrome, int32_t strength, int16_t,
                                                             int16_t, unit_woundst *&)
{
  const int32_t a = syndrome_effect_severity(strength, sev);
  // The ceiling on the sleepiness timer differs by mode, and the effect cannot push the timer past
  // it.
  const int32_t most = gamemode == GAMEMODE_KEEPSTEAD ? 150000 : 345600;
  // A timer already above the ceiling is left alone, not pulled down. Exactly at the ceiling the
  // first mode returns, while the others go on and still raise the care flags with the timer
  // unchanged.
  if (gamemode == GAMEMODE_KEEPSTEAD ? unit.sleepiness_timer >= most : unit.sleepiness_timer > most) return;
  // A negative severity counts as 0, so this effect cannot make a unit less sleepy. The sum is
  // taken in 64 bits before the ceiling is applied.
  unit.sleepiness_timer =
      static_cast<int32_t>(std::min<int64_t>(int64_t{unit.sleepiness_timer} + std::max(a, 0), most));
  care(active, syndrome, a);
}

// ---- Kinds that write the wound's effect block ----

void creature_interaction_effect_add_simple_flagst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                  const syndromest &, int32_t, int16_t, int16_t,
                                                                  unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  // Tags are merged bit by bit, so several effects in force add up in any order.
  b->added_tags1 |= tags1;
  b->added_tags2 |= tags2;
}

void creature_interaction_effect_remove_simple_flagst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                     const syndromest &, int32_t, int16_t, int16_t,
                                                                     unit_woundst *&wound)
{
  // Removed tags go to fields of their own. Nothing is taken out of the added tags here, so a tag
  // can stand in both sets at once.
  unit_wound_effectsst *b = block_for(unit, active, wound);
  b->removed_tags1 |= tags1;
  b->removed_tags2 |= tags2;
}

void creature_interaction_effect_display_symbolst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                 const syndromest &, int32_t, int16_t, int16_t,
                                                                 unit_woundst *&wound)
{
  // Tested before the block is asked for, so a hidden display makes neither a wound nor a block.
  if (!display_shows(unit, display_flags, false)) return;
  unit_wound_effectsst *b = block_for(unit, active, wound);
  // The four values are overwritten as a set: when several such effects run, the last one applied
  // decides the symbol.
  b->display_tile[0] = tile;
  b->display_tile[1] = fg;
  b->display_tile[2] = bg;
  b->display_tile[3] = bright;
}

void creature_interaction_effect_flash_symbolst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                               const syndromest &, int32_t, int16_t, int16_t,
                                                               unit_woundst *&wound)
{
  // Passing true for a flash skips the rule for the player's own adventurer in display_shows().
  if (!display_shows(unit, display_flags, true)) return;
  unit_wound_effectsst *b = block_for(unit, active, wound);
  b->flash_tile[0] = tile;
  b->flash_tile[1] = fg;
  b->flash_tile[2] = bg;
  b->flash_tile[3] = bright;
  b->flash_period = flash_period;
  b->flash_time = flash_time;
}

void creature_interaction_effect_speed_changest::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                               const syndromest &, int32_t, int16_t, int16_t,
                                                               unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  // Both speed values are assigned, not combined, so the last speed effect applied replaces an
  // earlier one.
  b->speed_add = speed_add;
  b->speed_percent = speed_percent;
}

void creature_interaction_effect_can_do_interactionst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                     const syndromest &, int32_t, int16_t, int16_t,
                                                                     unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  // The ids are kept sorted, and interaction_marks runs parallel to them by index.
  auto at = std::lower_bound(b->interaction_effect_ids.begin(), b->interaction_effect_ids.end(), id);
  const size_t i = static_cast<size_t>(at - b->interaction_effect_ids.begin());
  if (at != b->interaction_effect_ids.end() && *at == id) {
    // An ability already listed only has its mark renewed with the block's current step count, so
    // each id stays in the list once.
    if (i < b->interaction_marks.size()) b->interaction_marks[i] = b->step_count;
    return;
  }
  // The index was worked out before this insertion, which invalidates the iterator. The mark goes
  // in at the same place, clamped in case its list is shorter.
  b->interaction_effect_ids.insert(at, id);
  b->interaction_marks.insert(b->interaction_marks.begin() + static_cast<ptrdiff_t>(std::min(i, b->interaction_marks.size())),
                              b->step_count);
}

void creature_interaction_effect_skill_roll_adjustst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                    const syndromest &, int32_t, int16_t, int16_t,
                                                                    unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  // The draw is 0..99, so a chance of 30 passes on 30 of 100 draws. When it fails, the percentage
  // in the block stays as it was.
  if (draw(21474837) < roll_chance) b->skill_roll_percent = roll_percent;
}

namespace {

// Folds an effect's percentages and additions into the unit's running
// attribute changes, in 64 bits and clamped.
template <size_t N>
void scale_attribute_changes(int32_t (&percent)[N], int32_t (&add)[N], const int32_t (&by_percent)[N],
                             const int32_t (&by_add)[N])
{
  for (size_t i = 0; i < N; ++i) {
    // Percentages multiply: 100 changed by 150 and then by 50 goes to 150 and then 75. An effect
    // value of 100 changes nothing. Each division drops the fraction, so the order of effects can
    // shift the result slightly.
    percent[i] =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{percent[i]} * by_percent[i] / 100, INT32_MIN, INT32_MAX));
    // Additions are summed apart from the percentages and are not scaled by them here.
    add[i] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{add[i]} + by_add[i], INT32_MIN, INT32_MAX));
  }
}

}  // namespace

void creature_interaction_effect_phys_att_changest::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                  const syndromest &, int32_t, int16_t, int16_t,
                                                                  unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  // Physical and mental changes share one block, made by whichever effect comes first. The
  // percentages multiply what the block already holds, so the result depends on its values at the
  // start of the step.
  if (!b->attribute_changes) b->attribute_changes = new attribute_modifier_blockst();
  scale_attribute_changes(b->attribute_changes->physical_percent, b->attribute_changes->physical_add,
                          phys_att_percent, phys_att_add);
}

void creature_interaction_effect_ment_att_changest::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                  const syndromest &, int32_t, int16_t, int16_t,
                                                                  unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  if (!b->attribute_changes) b->attribute_changes = new attribute_modifier_blockst();
  scale_attribute_changes(b->attribute_changes->mental_percent, b->attribute_changes->mental_add, ment_att_percent,
                          ment_att_add);
}

void creature_interaction_effect_body_appearance_modifierst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                           const syndromest &, int32_t, int16_t,
                                                                           int16_t, unit_woundst *&wound)
{
  const caste_rawst *c = world.raws.creatures.get_caste(unit.race, unit.caste);
  if (!c) return;
  unit_wound_effectsst *b = block_for(unit, active, wound);
  const size_t n = c->body_appearance_modifiers.size();
  // The values run parallel to the caste's modifiers. If the count does not match, for instance
  // after the unit became another caste, the whole list starts over at 100 and earlier values are
  // dropped.
  if (b->body_modifier_values.size() != n) b->body_modifier_values.assign(n, 100);
  // Every modifier of the effect's type takes the value, so a caste that lists the type twice has
  // both changed. With no match the list stays as it was.
  for (size_t i = 0; i < n; ++i)
    if (c->body_appearance_modifiers[i] && c->body_appearance_modifiers[i]->type == appearance_modifier)
      b->body_modifier_values[i] = appearance_value;
}

void creature_interaction_effect_bp_appearance_modifierst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                         const syndromest &, int32_t, int16_t body_part,
                                                                         int16_t layer, unit_woundst *&wound)
{
  const caste_rawst *c = world.raws.creatures.get_caste(unit.race, unit.caste);
  if (!c) return;
  unit_wound_effectsst *b = block_for(unit, active, wound);
  const size_t n = c->bp_appearance_modifiers.size();
  // As with the body modifiers, a wrong count resets the list to 100 throughout before this effect
  // writes its own value.
  if (b->bp_modifier_values.size() != n) b->bp_modifier_values.assign(n, 100);
  for (size_t i = 0; i < n; ++i) {
    const caste_part_appearance_modifierst *m = c->bp_appearance_modifiers[i];
    if (!m || m->type != appearance_modifier) continue;
    // body_parts and layers form pairs by index, and both halves must match the target. One
    // matching pair is enough, since the value is stored per modifier and not per layer.
    for (size_t k = 0; k < m->body_parts.size() && k < m->layers.size(); ++k)
      if (m->body_parts[k] == body_part && m->layers[k] == layer) {
        b->bp_modifier_values[i] = appearance_value;
        break;
      }
  }
}

void creature_interaction_effect_display_namest::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                               const syndromest &, int32_t, int16_t, int16_t,
                                                               unit_woundst *&wound)
{
  // The name follows the same rules for hiding as the steady symbol, and a hidden name creates no
  // block.
  if (!display_shows(unit, display_flags, false)) return;
  unit_wound_effectsst *b = block_for(unit, active, wound);
  b->has_display_name = 1;
  b->name_singular = name_singular;
  b->name_plural = name_plural;
  b->name_adjective = name_adjective;
}

void creature_interaction_effect_sense_creature_classst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                       const syndromest &, int32_t, int16_t, int16_t,
                                                                       unit_woundst *&wound)
{
  // Only a bit is raised in the block; which class is sensed is not copied there.
  block_for(unit, active, wound)->sense_flags |= 1;
}

void creature_interaction_effect_change_personalityst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                     const syndromest &, int32_t, int16_t, int16_t,
                                                                     unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  // The array starts out zeroed and is kept for later calls.
  if (!b->facet_changes) b->facet_changes = new int16_t[WOUND_PERSONALITY_VALUES]();
  // The whole array is overwritten, so two personality effects in force do not add up: the last
  // one applied sets every value.
  std::copy(facet_changes, facet_changes + WOUND_PERSONALITY_VALUES, b->facet_changes);
}

void creature_interaction_effect_erratic_behaviorst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                   const syndromest &, int32_t strength, int16_t,
                                                                   int16_t, unit_woundst *&wound)
{
  unit_wound_effectsst *b = block_for(unit, active, wound);
  const int32_t a = syndrome_effect_severity(strength, sev);
  if (a < 100) return;
  // The strongest effect wins rather than the last. Severity 250 gives 2, and the value stops at
  // 100.
  b->erratic_behavior = std::max(b->erratic_behavior, std::min(a / 100, 100));
}

// ---- The rest ----

// Read by the strike code from the effect state's in-force bit.
void creature_interaction_effect_material_force_adjustst::apply_to_unit(unitst &, unit_syndromest &,
                                                                        const syndromest &, int32_t, int16_t, int16_t,
                                                                        unit_woundst *&)
{
}

// Nothing is written at the step, and no wound is made for it.
void creature_interaction_effect_special_attack_interactionst::apply_to_unit(unitst &, unit_syndromest &,
                                                                             const syndromest &, int32_t, int16_t,
                                                                             int16_t, unit_woundst *&)
{
}

// The entry outlives the syndrome: the figure's own body carries it.
void creature_interaction_effect_body_mat_interactionst::apply_to_unit(unitst &unit, unit_syndromest &,
                                                                       const syndromest &, int32_t, int16_t, int16_t,
                                                                       unit_woundst *&)
{
  // The entry is stored on the historical figure, so a unit without one is passed over.
  if (unit.hist_figure_id == -1) return;
  history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
  if (!figure) return;
  std::vector<int32_t> &ids = figure->ensure_curse_info().material_interaction_effects;
  auto at = std::lower_bound(ids.begin(), ids.end(), id);
  // The list is kept sorted and holds an id once, so applying the effect step after step does not
  // make it grow.
  if (at == ids.end() || *at != id) ids.insert(at, id);
}

void creature_interaction_effect_feel_emotionst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                               const syndromest &, int32_t strength, int16_t, int16_t,
                                                               unit_woundst *&)
{
  thought_circumstancest thought;
  thought.kind = THOUGHT_SYNDROME_EMOTION;
  thought.subject = active.syndrome_id;
  thought.subject2 = 0;
  thought.emotion = emotion;
  // The severity is limited to 100 from above only. Strength 200 with sev 50 gives 101 and is cut
  // to 100.
  thought.strength = std::min(100, syndrome_effect_severity(strength, sev));
  // A thought is handed over on each call, with no check here for one already given.
  unit.add_emotion(thought);
}

namespace {

// A negative bit counts as not set. A required flag of -1 therefore rules out every candidate,
// while a forbidden flag of -1 rules out none.
bool flag_set(const flagarrayst &flags, int32_t bit) { return bit >= 0 && flags.is_set(bit); }

// The caste's body passes the gait limits: one of its chosen gaits at most
// `fast`, every chosen gait at least `slow` (-1: no limit).
bool gaits_pass(const caste_rawst &caste, int32_t fast, int32_t slow)
{
  // With neither limit set every caste passes, even one without any gaits.
  if (fast == -1 && slow == -1) return true;
  bool any_fast = false;
  for (int kind = 0; kind < 5; ++kind) {
    const auto &list = caste.body_info.gaits[kind];
    const int32_t at = caste.body_info.gait_default[kind];
    // A kind of movement with no valid chosen gait is left out, counting neither for nor against
    // the caste.
    if (at < 0 || static_cast<size_t>(at) >= list.size() || !list[static_cast<size_t>(at)]) continue;
    const int32_t speed = list[static_cast<size_t>(at)]->speed;
    // A smaller number is a faster gait. With a fast limit of 500, speeds of 900 and 400 pass
    // because of the 400; with a slow limit of 1000, the 900 alone would reject the caste.
    if (fast != -1 && speed <= fast) any_fast = true;
    if (slow != -1 && speed < slow) return false;
  }
  // A caste without any chosen gait fails a fast limit but passes a slow one.
  return fast == -1 || any_fast;
}

// Picks an index below n with nearly equal chances. For n = 4 each band is 536870912 wide, giving
// 0 to 3. One choice uses no random number; n = 0 also returns 0, so callers must make sure the
// list is not empty.
int32_t uniform_pick(size_t n)
{
  if (n <= 1) return 0;
  const uint32_t pick = (mt_genrand() % 2147483647u) / (2147483647u / static_cast<uint32_t>(n) + 1);
  return static_cast<int32_t>(std::min<size_t>(pick, n - 1));
}

}  // namespace

void creature_interaction_effect_body_transformationst::apply_to_unit(unitst &unit, unit_syndromest &active,
                                                                      const syndromest &syndrome, int32_t, int16_t,
                                                                      int16_t, unit_woundst *&wound)
{
  // A list of named targets takes precedence over the search by flags. The pick is made anew on
  // every call and is not stored in the effect state, so with several targets the form can change
  // from call to call.
  if (!target_races.empty()) {
    const size_t i = static_cast<size_t>(uniform_pick(target_races.size()));
    unit_wound_effectsst *b = block_for(unit, active, wound);
    b->transform_race = target_races[i];
    // The castes run parallel to the races; a race without a matching caste entry gets -1.
    b->transform_caste = i < target_castes.size() ? target_castes[i] : -1;
    return;
  }
  // The form found by flags is chosen once and kept while the syndrome runs.
  const auto own = std::find(syndrome.effects.begin(), syndrome.effects.end(), this);
  // The effect finds itself in the syndrome by address, because its position there is also the
  // index of its state in the active syndrome. Without such a state the choice could not be
  // remembered, so nothing is done.
  const size_t position = static_cast<size_t>(own - syndrome.effects.begin());
  if (own == syndrome.effects.end() || position >= active.effect_states.size()) return;
  unit_syndrome_effectst &state = active.effect_states[position];
  // A race of -1 in the state means that no form has been chosen yet. The search through all
  // creatures and castes is then needed only until one is found.
  if (state.transform_race == -1) {
    std::vector<std::pair<int32_t, int32_t>> candidates;
    const auto &creatures = world.raws.creatures.creatures;
    for (size_t r = 0; r < creatures.size(); ++r) {
      const creature_rawst *c = creatures[r];
      if (!c) continue;
      // Tests that each listed flag has the wanted setting: true for required flags, false for
      // forbidden ones. An empty list passes.
      auto all = [&](const std::vector<int32_t> &want, const flagarrayst &have, bool set) {
        for (int32_t f : want)
          if (flag_set(have, f) != set) return false;
        return true;
      };
      if (!all(creature_flags, c->flags, true) || !all(forbidden_creature_flags, c->flags, false)) continue;
      for (size_t k = 0; k < c->caste.size(); ++k) {
        const caste_rawst *caste = c->caste[k];
        if (!caste || !all(caste_flags, caste->caste_flags, true) ||
            !all(forbidden_caste_flags, caste->caste_flags, false) ||
            !gaits_pass(*caste, fast_gait_speed, slow_gait_speed))
          continue;
        // Each fitting caste is a candidate of its own, so a creature with two fitting castes is
        // twice as likely to be chosen as one with a single caste.
        candidates.emplace_back(static_cast<int32_t>(r), static_cast<int32_t>(k));
      }
    }
    // With no match the state stays at -1, so the search runs again on the next call, and no wound
    // or block is made.
    if (candidates.empty()) return;
    const auto &chosen = candidates[static_cast<size_t>(uniform_pick(candidates.size()))];
    state.transform_race = chosen.first;
    state.transform_caste = chosen.second;
  }
  // The remembered form is written to the block on every call, since the step clears the wound's
  // values beforehand.
  unit_wound_effectsst *b = block_for(unit, active, wound);
  b->transform_race = state.transform_race;
  b->transform_caste = state.transform_caste;
}

// Tells whether a historical figure has a link of certain kinds to an entity of certain types.
// display_shows() uses it to decide which units hide their signs. An id of -1 or an unknown figure
// gives false.
bool figure_in_society(int32_t figure_id)
{
  if (figure_id == -1) return false;
  const history_figurest *figure = world.history.find_figure(figure_id);
  if (!figure) return false;
  for (const histfig_entity_linkst *link : figure->entity_links) {
    if (!link) continue;
    const int32_t kind = link->get_type();
    // Links of other kinds do not count, whatever entity they lead to.
    if (kind != 0 && kind != 2 && kind != 4 && kind != 6) continue;
    // The binary search relies on the world's entities being sorted by id.
    auto at = std::lower_bound(world.entities.begin(), world.entities.end(), link->entity_id,
                               [](const historical_entityst *e, int32_t id) { return e->id < id; });
    // The search yields the first id not below the wanted one, so it must be compared. A link to
    // an entity that is not in the list is skipped and the next link is tried.
    if (at == world.entities.end() || (*at)->id != link->entity_id) continue;
    const int16_t type = (*at)->type;
    // One fitting link is enough; an entity of another type does not end the search.
    if (type == 0 || type == 1 || type == 3 || type == 4 || type == 6 || type == 7) return true;
  }
  return false;
}
