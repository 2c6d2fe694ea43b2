// Whether a creature or corpse target may select a candidate: a bare race and
// caste, a corpse, a unit on the map or a historical figure off it. The checks
// only read (the unit check refreshes the unit's body-capability cache first).
#include <algorithm>

#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Tested both by the body walk and on the first part alone, so the two fitness tests agree on what
// missing means.
constexpr uint32_t PART_MISSING = 1u << 1;
// A ruined part is still present: it keeps the body joined together, but does not count as a whole
// head or a whole grasp.
constexpr uint32_t PART_RUINED = 1u << 21;

// What a special state does to a tag-word property: 'h' has it, 'l' lacks
// it, '-' leaves it to the effective property. One character per bit. (A
// unit's own flag test holds the same table, with a ghost unit leaving
// NOTHOUGHT to its caste.)
constexpr const char REANIMATED[] = "h-hhhhlhhhh-h-hhhhh-hhhhlll--h-";
// Differs from REANIMATED at bits 12, 24, 25 and 26, which a ghost leaves to the effective
// property.
constexpr const char FIGURE_GHOST[] = "h-hhhhlhhhh---hhhhh-hhhh-----h-";
// sizeof counts the closing NUL, so each table must hold exactly 31 characters, one for each
// tag-word bit.
static_assert(sizeof REANIMATED == TAG_WORD_BITS + 1 && sizeof FIGURE_GHOST == TAG_WORD_BITS + 1);

const caste_rawst *caste_of(int32_t race, int32_t caste) { return world.raws.creatures.get_caste(race, caste); }

bool caste_has_class(const caste_rawst &caste, const std::string &name)
{
  return std::find(caste.creature_class.begin(), caste.creature_class.end(), name) != caste.creature_class.end();
}

bool syndrome_has_class(const syndromest &syndrome, const std::string &name)
{
  return std::find(syndrome.syndrome_classes.begin(), syndrome.syndrome_classes.end(), name) !=
         syndrome.syndrome_classes.end();
}

bool caste_has_tag(const caste_rawst &caste, int32_t bit)
{
  // bit must be 0 to 30, as it indexes the table directly; the loop in tag_bits_pass keeps to that
  // range.
  return caste.caste_flags.is_set(TAG_WORD_CASTE_FLAGS[bit]);
}

// A property had or lacked by (added, removed) masks: in the removed mask it
// is lacked, else in the added mask it is had.
bool masked_life(uint32_t added, uint32_t removed, uint32_t flag) { return (added & flag) && !(removed & flag); }

// Every required bit had and no forbidden bit had, for the properties that
// `has` answers.
template <class F>
bool tag_bits_pass(uint32_t required, uint32_t forbidden, F &&has)
{
  // Bits set in neither mask are never asked about. A bit set in both masks can never pass,
  // whatever `has` answers.
  for (int32_t bit = 0; bit < TAG_WORD_BITS; ++bit) {
    const uint32_t mask = 1u << bit;
    if ((required & mask) && !has(bit)) return false;
    if ((forbidden & mask) && has(bit)) return false;
  }
  return true;
}

bool life_bits_pass(uint32_t required, uint32_t forbidden, uint32_t had)
{
  // The two fitness bits are masked out because they describe a dead body; check_corpse tests them
  // itself.
  constexpr uint32_t TESTED = LIFE_FLAG_NO_AGING | LIFE_FLAG_STERILE | LIFE_FLAG_MORTAL;
  // With required 5 (no aging, sterile) and had 1, 5 & ~1 leaves 4, so sterility is unmet and the
  // check fails.
  return (required & TESTED & ~had) == 0 && (forbidden & TESTED & had) == 0;
}

// The caller must keep i inside both curse lists. The recorded numbers themselves may be out of
// range or name an empty slot, and then the answer is null.
const interaction_effectst *curse_effect(const histfig_curse_infost &curse, size_t i)
{
  const std::vector<interactionst *> &list = world.raws.interactions.definitions;
  const int32_t id = curse.interaction_ids[i], number = curse.effect_numbers[i];
  if (id < 0 || size_t(id) >= list.size() || !list[size_t(id)]) return nullptr;
  const std::vector<interaction_effectst *> &effects = list[size_t(id)]->effects;
  return number >= 0 && size_t(number) < effects.size() ? effects[size_t(number)] : nullptr;
}

// Whether some effect of the interaction carries the syndrome.
bool interaction_carries(const interactionst &interaction, const syndromest *syndrome)
{
  for (const interaction_effectst *effect : interaction.effects)
    if (effect && effect->has_syndrome(syndrome)) return true;
  return false;
}

}  // namespace

// One pass tallies the parts that are present, and the tests after it give the verdict. The
// tallies separate what the body plan has from what this corpse still has.
bool caste_body_can_be_animated(const std::vector<caste_body_partst *> &parts, const std::vector<uint32_t> &states)
{
  // A part without a state word reads as 0, present and whole, so an empty list describes an
  // undamaged body.
  auto state = [&](size_t p) { return p < states.size() ? states[p] : 0u; };
  auto present = [&](size_t p) { return !(state(p) & PART_MISSING); };
  size_t roots = 0;
  bool has_head_part = false, has_grasp_part = false;
  int32_t heads = 0, heads_ruined = 0, grasps = 0, grasps_whole = 0;
  int32_t upper = 0, upper_ruined = 0, lower = 0, lower_ruined = 0;
  for (size_t p = 0; p < parts.size(); ++p) {
    const caste_body_partst &part = *parts[p];
    const flagarrayst &flags = part.flags;
    // Noted before missing parts are skipped, so a body that has lost its only head still counts
    // as one that should have a head.
    has_head_part |= flags.is_set(BODY_PART_FLAG_HEAD);
    has_grasp_part |= flags.is_set(BODY_PART_FLAG_GRASP);
    if (!present(p)) continue;
    // A present part whose parent is missing, or that has no parent, starts a separate piece. With
    // torso, arm and hand in a chain, a missing arm leaves torso and hand as two roots, while a
    // missing hand leaves one.
    const bool parent_present = part.parent >= 0 && size_t(part.parent) < parts.size() && present(size_t(part.parent));
    if (!parent_present) ++roots;
    const bool ruined = (state(p) & PART_RUINED) != 0;
    if (flags.is_set(BODY_PART_FLAG_HEAD)) ++heads, heads_ruined += ruined;
    if (flags.is_set(BODY_PART_FLAG_GRASP)) ++grasps, grasps_whole += !ruined;
    if (flags.is_set(BODY_PART_FLAG_UPPERBODY)) ++upper, upper_ruined += ruined;
    if (flags.is_set(BODY_PART_FLAG_LOWERBODY)) ++lower, lower_ruined += ruined;
  }
  // No roots at all means every part is missing; the tests below turn that body down.
  if (roots > 1) return false;
  // A body plan with neither head nor grasp is judged by its first part alone, and the upper and
  // lower body tests are not reached.
  if (!has_head_part && !has_grasp_part) return states.empty() || !(states[0] & (PART_MISSING | PART_RUINED));
  // One whole head among several is enough; this fails only when every head still present is
  // ruined.
  if (heads > 0 && heads_ruined == heads) return false;
  if (heads == 0 && grasps == 0) return false;
  if (upper > 0 && upper_ruined == upper) return false;
  if (lower > 0 && lower_ruined == lower) return false;
  // Any head counted here includes a whole one, since the all-ruined case has returned already. So
  // only a headless body needs a whole grasp: no heads and two ruined grasps fail, one whole head
  // and two ruined grasps pass.
  return grasps == 0 || grasps_whole > 0 || heads > 0;
}

// The four lists are combined: immunity by caste or class excludes, and each non-empty affected
// list must also match. An empty affected list admits everyone, but with both filled a caste needs
// its number in one and a class in the other. The caste lists must be ascending for the binary
// search.
bool interaction_target_requirementsst::is_member(int32_t race, int32_t caste) const
{
  const caste_rawst *c = caste_of(race, caste);
  if (!c) return false;
  if (!immune_castes.empty() && binary_vector_find(immune_castes, c->combined_id).found) return false;
  if (!affected_castes.empty() && !binary_vector_find(affected_castes, c->combined_id).found) return false;
  for (size_t i = immune_class_names.size(); i-- > 0;)
    if (caste_has_class(*c, immune_class_names[i])) return false;
  if (!affected_class_names.empty() &&
      std::none_of(affected_class_names.begin(), affected_class_names.end(),
                   [&](const std::string &name) { return caste_has_class(*c, name); }))
    return false;
  return true;
}

// A bare race and caste has no curse, age or injuries, so the tags come straight from the caste
// and mortality is the one life bit tested.
bool interaction_target_requirementsst::check_creature(int16_t race, int16_t caste) const
{
  if (!is_member(race, caste)) return false;
  // Safe to dereference because is_member returns false when the race and caste name no caste.
  const caste_rawst &c = *caste_of(race, caste);
  if (!tag_bits_pass(required_tag_flags, forbidden_tag_flags, [&](int32_t bit) { return caste_has_tag(c, bit); }))
    return false;
  // A maximum age of -1 marks a caste that does not die of old age.
  const bool ages = c.maxage_max != -1;
  if ((required_life_flags & LIFE_FLAG_MORTAL) && !ages) return false;
  if ((forbidden_life_flags & LIFE_FLAG_MORTAL) && ages) return false;
  return true;
}

// The creature check comes first, both to reject an unsuitable caste and to guarantee that the
// caste looked up below exists.
bool interaction_target_requirementsst::check_corpse(const corpse_body_viewst *corpse) const
{
  if (!corpse || !check_creature(corpse->race, corpse->caste)) return false;
  static const std::vector<uint32_t> NO_STATES;
  // The static empty vector gives the reference something to bind to when the view carries no
  // state words; the body then counts as undamaged.
  const std::vector<uint32_t> &states = corpse->part_states ? *corpse->part_states : NO_STATES;
  const caste_rawst &c = *caste_of(corpse->race, corpse->caste);
  uint32_t fit = 0;
  if (caste_body_can_be_animated(c.body_info.body_parts, states)) fit |= LIFE_FLAG_FIT_FOR_ANIMATION;
  // Resurrection asks about the first part only, while animation looks at the whole body. A corpse
  // whose only head is ruined but whose first part is whole is fit for the first and not for the
  // second.
  if (states.empty() || !(states[0] & (PART_MISSING | PART_RUINED))) fit |= LIFE_FLAG_FIT_FOR_RESURRECTION;
  constexpr uint32_t TESTED = LIFE_FLAG_FIT_FOR_ANIMATION | LIFE_FLAG_FIT_FOR_RESURRECTION;
  return (required_life_flags & TESTED & ~fit) == 0 && (forbidden_life_flags & TESTED & fit) == 0;
}

// Gathers the life bits the unit has into one word, tests tags and life bits, and leaves the walks
// over its syndromes for last.
bool interaction_target_requirementsst::check_unit(unitst *unit, const interactionst *interaction) const
{
  if (!unit || !is_member(unit->race, unit->caste)) return false;
  // The unit's own flag test already applies its curse masks and both
  // special states.
  auto has = [&](int32_t bit) { return unit->has_caste_flag(TAG_WORD_CASTE_FLAGS[bit]); };
  const bool reanimated = unit->undead_info != nullptr;
  const bool ghost = (unit->flags3 & UNIT_FLAGS3_GHOST) != 0;
  const uint32_t added = unit->curse_added_life, removed = unit->curse_removed_life;
  uint32_t had = 0;
  if (reanimated || ghost || masked_life(added, removed, LIFE_FLAG_NO_AGING)) had |= LIFE_FLAG_NO_AGING;
  if ((required_life_flags | forbidden_life_flags) & LIFE_FLAG_STERILE) {
    // Must run before reproductive_part_lost is read, as it refreshes the cache. It is skipped
    // when neither mask mentions sterility, since the bit is then never looked at.
    unit->update_body_capability_flags();
    if (ghost || unit->reproductive_part_lost || reanimated || masked_life(added, removed, LIFE_FLAG_STERILE))
      had |= LIFE_FLAG_STERILE;
  }
  // The removed mask wins over everything; otherwise either the added mask or an old-age year of 0
  // or later makes the unit mortal.
  if (!(removed & LIFE_FLAG_MORTAL) && ((added & LIFE_FLAG_MORTAL) || unit->old_year >= 0)) had |= LIFE_FLAG_MORTAL;
  if (!tag_bits_pass(required_tag_flags, forbidden_tag_flags, has)) return false;
  if (!life_bits_pass(required_life_flags, forbidden_life_flags, had)) return false;
  // Needs an interaction to compare with, so a null one skips this rule; the barred classes below
  // are tested either way.
  if ((rule_flags & 1) && interaction)
    for (const unit_syndromest *active : unit->syndromes)
      if (active && interaction_carries(*interaction, active->syndrome)) return false;
  for (const std::string &name : barred_syndrome_classes)
    for (const unit_syndromest *active : unit->syndromes)
      if (active && active->syndrome && syndrome_has_class(*active->syndrome, name)) return false;
  return true;
}

// Mirrors check_unit for a figure with no unit at hand: state comes from its curse record, flags
// and body info, and its syndromes are worked out from the interaction effects the curse lists.
bool interaction_target_requirementsst::check_figure(const history_figurest *figure,
                                                     const interactionst *interaction) const
{
  if (!figure || !is_member(figure->race, figure->caste)) return false;
  const caste_rawst &c = *caste_of(figure->race, figure->caste);
  const histfig_curse_infost *curse = figure->get_curse_info();
  // A curse record alone is not enough: it must carry a name for the figure to count as
  // reanimated.
  const bool reanimated = curse && !curse->name.empty();
  const bool ghost = figure->flags.is_set(HISTFIG_FLAG_GHOST);
  const uint32_t added_tags = curse ? curse->added_tags : 0, removed_tags = curse ? curse->removed_tags : 0;
  auto has = [&](int32_t bit) {
    // The reanimated table is asked before the ghost one, so for a figure that is both, bits 24 to
    // 26 are lacked. A '-' in the tables that apply falls through to the masks.
    if (reanimated && REANIMATED[bit] != '-') return REANIMATED[bit] == 'h';
    if (ghost && FIGURE_GHOST[bit] != '-') return FIGURE_GHOST[bit] == 'h';
    const uint32_t mask = 1u << bit;
    // The removed mask beats both the caste's own flag and the added mask.
    return !(removed_tags & mask) && (caste_has_tag(c, bit) || (added_tags & mask));
  };
  const uint32_t added = curse ? curse->added_life : 0, removed = curse ? curse->removed_life : 0;
  const bool body_sterile = figure->info && figure->info->body && (figure->info->body->flags & 1);
  uint32_t had = 0;
  if (ghost || reanimated || masked_life(added, removed, LIFE_FLAG_NO_AGING)) had |= LIFE_FLAG_NO_AGING;
  if (ghost || body_sterile || reanimated || masked_life(added, removed, LIFE_FLAG_STERILE)) had |= LIFE_FLAG_STERILE;
  // Either special state rules mortality out here, whatever the masks or the death year say.
  if (!ghost && !reanimated && (masked_life(added, removed, LIFE_FLAG_MORTAL) || figure->age_death_year >= 0))
    had |= LIFE_FLAG_MORTAL;
  if (!tag_bits_pass(required_tag_flags, forbidden_tag_flags, has)) return false;
  if (!life_bits_pass(required_life_flags, forbidden_life_flags, had)) return false;
  // Only the syndrome rules remain, and without a curse there are no effects to take syndromes
  // from.
  if (!curse) return true;
  // The two lists run in parallel, entry i naming an interaction and the effect within it; the
  // walk stops at the end of the shorter one.
  for (size_t i = 0; i < curse->interaction_ids.size() && i < curse->effect_numbers.size(); ++i) {
    const interaction_effectst *effect = curse_effect(*curse, i);
    // The type test must come before the cast below, which is unchecked and holds only for
    // syndrome effects.
    if (!effect || effect->get_type() != INTERACTION_EFFECT_KIND_ADD_SYNDROME) continue;
    const auto &syndromes = static_cast<const interaction_effect_syndromest *>(effect)->syndromes;
    for (const syndromest *syndrome : syndromes) {
      if ((rule_flags & 1) && interaction && interaction_carries(*interaction, syndrome)) return false;
      for (const std::string &name : barred_syndrome_classes)
        if (syndrome_has_class(*syndrome, name)) return false;
    }
  }
  return true;
}
