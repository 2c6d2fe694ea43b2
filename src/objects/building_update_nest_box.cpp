// The per-tick update of nest boxes: a claim lapses once the box has stood
// without eggs long enough, and a fertile clutch in the box hatches into new
// creatures beside the box when its incubation is done, each set up for play
// (looks, soul, name), citizens joined to their peoples, and every hatchling
// tied to its mother's family and room.

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/preferences_noticed.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_naming.h"
#include "units/unit_newborn.h"
#include "units/unit_lookup.h"
#include "units/unit_soul_setup.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// Both limits are compared with a counter already raised in the same update, so a claim lapses on
// update 8400 and a clutch hatches on update 100800, counting from zero.
constexpr int32_t NEST_CLAIM_LAPSE = 8399;
constexpr int32_t NEST_INCUBATION_DONE = 100799;
constexpr int16_t NEST_DESTROY_JOB = 88;
constexpr int32_t EGG_FERTILE = 0x1, EGG_MAKES_FIGURE = 0x2;
constexpr int32_t NEST_THOUGHT_GAVE_BIRTH = 159, NEST_THOUGHT_FAMILY_GREW = 160;
constexpr int32_t NEST_FAMILY_SIBLINGS = 11, NEST_FAMILY_CHILDREN = 12;
constexpr int32_t NEST_RELATED_SPOUSE = 1, NEST_RELATED_MOTHER = 2, NEST_RELATED_FATHER = 3;
constexpr int16_t NEST_ANN_BIRTH_CITIZEN = 83, NEST_ANN_BIRTH_ANIMAL = 84, NEST_ANN_BIRTH_WILD_ANIMAL = 180;
constexpr int16_t NEST_STATUS_TRAINING_DELAY = 50;
constexpr int32_t NEST_TRAINED_LEVEL = 7;
constexpr int16_t NEST_TARGET_KIND_LYING = 3;

// Gate for the whole update: while it is false, update_tick returns before either counter moves,
// so claims and incubation pause and later go on from the value they had.
bool nest_box_usable(const building_nest_boxst &box)
{
  if (!box.is_built() || box.is_forbidden() || building_has_job_of_type(box, NEST_DESTROY_JOB)) return false;
  // Just the job at the head of the list is looked at. Types 53 to 65, both ends included, put the
  // box out of use; a job of such a type further back does not.
  return box.jobs.empty() || box.jobs[0]->job_type < 53 || box.jobs[0]->job_type > 65;
}

// A citizen hatchling joins the player's civilisation, is born a slave of
// whomever its mother serves (each bond a little stronger or weaker than
// hers), and joins the keepstead's government.
void join_peoples(unitst &n, const history_figurest *mother_figure)
{
  // The entity is looked up first so that no membership is recorded for a civilisation that does
  // not exist.
  if (get_entity_by_id(world.entities, plotinfo.civ_id) != nullptr)
    n.add_figure_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.civ_id, 100);
  // The loop runs over a copy of the pointer list, so links added along the way cannot invalidate
  // the iteration.
  if (mother_figure != nullptr)
    for (const histfig_entity_linkst *link : std::vector<histfig_entity_linkst *>(mother_figure->entity_links)) {
      if (link == nullptr || link->get_type() != HISTFIG_ENTITY_LINK_SLAVE) continue;
      // The roll shifts the mother's strength by -20 to +20 and the clamp keeps it within 1 to
      // 100: a bond of 90 gives 70 to 100, one of 10 gives 1 to 30.
      const int32_t strength = std::clamp<int32_t>(link->link_strength + random_below(41) - 20, 1, 100);
      n.add_figure_entity_link(HISTFIG_ENTITY_LINK_SLAVE, link->entity_id, int16_t(strength));
    }
  if (plotinfo.site_government != nullptr)
    n.add_figure_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.site_government->id, 100);
}

// The hatchling's family: its figure is its mother's child and the father's
// the egg names, it lives in the room its mother is assigned to, and its
// family line is hers.
void link_to_family(unitst &n, const unitst &mother, history_figurest *mother_figure, int32_t father_figure_id)
{
  // Null when the hatchling was given no historical figure. The figure links are then skipped, but
  // the father's unit id and the room are still passed on.
  history_figurest *figure = world.history.find_figure(n.hist_figure_id);
  if (figure != nullptr && mother_figure != nullptr) {
    // Kinship is written on both figures, child to parent and parent to child. Adding one side
    // without the other would leave the two histories disagreeing.
    figure->add_hf_link(HISTFIG_HF_LINK_MOTHER, mother_figure->global_id, 100);
    mother_figure->add_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id, 100);
  }
  if (father_figure_id != -1) {
    if (history_figurest *father = world.history.find_figure(father_figure_id)) {
      if (figure != nullptr) {
        figure->add_hf_link(HISTFIG_HF_LINK_FATHER, father->global_id, 100);
        father->add_hf_link(HISTFIG_HF_LINK_CHILD, figure->global_id, 100);
      }
      // Set even when the hatchling has no figure of its own, since hatch_clutch finds siblings on
      // the father's side through this unit id.
      n.relationship_ids[NEST_RELATED_FATHER] = father->unit_id;
    }
  }
  for (general_refst *ref : std::vector<general_refst *>(mother.general_refs)) {
    if (ref == nullptr || ref->get_type() != GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) continue;
    if (auto *zone = dynamic_cast<building_civzonest *>(ref->get_building())) zone->assign_unit(&n);
    // The first assigned room settles it; further rooms of the mother are not handed on.
    break;
  }
  if (figure != nullptr && mother_figure != nullptr) figure->family_source_hfid = mother_figure->family_source_hfid;
}

// One hatchling of the egg, lying at the box's centre; null when its kind
// cannot be set up.
unitst *hatch_one(const building_nest_boxst &box, const item_eggst &egg, unitst *mother)
{
  const creature_rawst *kind = world.raws.creatures.get_creature(egg.race);
  if (!kind || kind->caste.empty()) return nullptr;
  unitst *n = unitst::create();
  if (!n) return nullptr;
  // Raised for the whole setup and dropped again before either return that hands the unit back. A
  // new early return after this point has to clear it too.
  n->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
  // The egg carries its parents' allegiance in a fixed order: civilisation, population, population
  // identity, cultural identity. Code that fills parent_values must keep to the same order.
  n->civ_id = egg.parent_values[0];
  n->population_id = egg.parent_values[1];
  n->population_identity = egg.parent_values[2];
  n->cultural_identity = egg.parent_values[3];
  if (!n->set_race_and_caste(egg.race, -1, false)) {
    n->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
    return n;
  }
  // The caste flags can be asked for only now that race and caste are set. Baby state wins over
  // child state, and a kind with neither starts out with the standard profession.
  if (n->has_caste_flag(CASTE_RAW_FLAG_HAS_BABYSTATE)) {
    n->profession = PROFESSION_BABY;
    n->mood = MOOD_BABY;
  } else {
    n->profession = n->has_caste_flag(CASTE_RAW_FLAG_HAS_CHILDSTATE) ? int16_t(PROFESSION_CHILD)
                                                                     : int16_t(PROFESSION_STANDARD);
  }
  n->profession2 = n->profession;
  n->create_soul();
  if (gamemode == GAMEMODE_KEEPSTEAD) note_creature_seen(n->race);
  // The position has to be in place before add_occupancy and set_target_position below, which work
  // from the unit's own tile.
  n->pos.x = int16_t(box.centerx);
  n->pos.y = int16_t(box.centery);
  n->pos.z = int16_t(box.z);
  // The egg's first four values are or-ed in, so bits set earlier, the quiet setup flag among
  // them, survive. The fifth value is the training level.
  n->flags1 |= uint32_t(egg.egg_values[0]);
  n->flags2 |= uint32_t(egg.egg_values[1]);
  n->flags3 |= uint32_t(egg.egg_values[2]);
  n->flags4 |= uint32_t(egg.egg_values[3]);
  n->training_level = egg.egg_values[4];
  // Relies on the tame bit and the level just copied from the egg, so it cannot move above them.
  if ((n->flags1 & UNIT_FLAGS1_TAME) && n->training_level == NEST_TRAINED_LEVEL)
    n->set_status_counter(NEST_STATUS_TRAINING_DELAY, 100800);
  n->flags1 |= UNIT_FLAGS1_PRONE;
  n->add_occupancy();
  n->set_target_position(n->pos.x, n->pos.y, n->pos.z, NEST_TARGET_KIND_LYING, 0);
  date_new_life(*n);
  unit_set_up_appearance(*n);
  // A hatchling has lived nowhere yet: no background, no social skills.
  unit_set_up_soul_contents(*n, false, false, false);
  if (unit_should_get_name(*n)) unit_generate_name(*n);
  n->add_to_active_list();
  // Citizens need both membership and the ability to learn: a tame animal of the player's
  // civilisation fails the second test and gets a figure only if the egg asks for one.
  const bool citizen = n->is_player_civ_member() && n->can_learn();
  if (citizen || (egg.egg_flags & EGG_MAKES_FIGURE)) n->get_or_make_nemesis(false, true, false);
  history_figurest *mother_figure = mother ? world.history.find_figure(mother->hist_figure_id) : nullptr;
  // The figure id is tested again because the entity links are kept on the figure; without one
  // there is nothing to attach them to.
  if (citizen && n->hist_figure_id != -1) join_peoples(*n, mother_figure);
  if (mother) {
    // Young that cannot learn trail their mother at distance 2; those that can are left to move on
    // their own.
    if (!n->can_learn()) {
      n->follow_unit = mother->id;
      n->follow_distance[0] = 2;
    }
    n->relationship_ids[NEST_RELATED_MOTHER] = mother->id;
    link_to_family(*n, *mother, mother_figure, egg.figure_b);
  }
  n->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
  return n;
}

void hatch_clutch(const building_nest_boxst &box, const item_eggst &egg)
{
  // An empty clutch hatches nobody, so there is no first hatchling to name.
  if (egg.stack_size <= 0) return;
  // The mother may no longer be found. The clutch still hatches and is announced, but family ties
  // and thoughts are left out.
  unitst *mother = find_unit_by_id(world.units_all, egg.mother_id);
  std::vector<unitst *> hatched;
  for (int32_t i = 0; i < egg.stack_size; ++i)
    if (unitst *n = hatch_one(box, egg, mother)) hatched.push_back(n);
  if (hatched.empty()) return;
  const int32_t count = int32_t(hatched.size());
  // A caste is named just for a single hatchling. With three hatched, count is 3 and caste is -1,
  // as the brood may be mixed.
  const int32_t caste = count == 1 ? hatched[0]->caste : -1;
  if (mother) {
    give_thought(*mother, NEST_THOUGHT_GAVE_BIRTH, caste, count, 100);
    const int32_t mate_id = mother->relationship_ids[NEST_RELATED_SPOUSE];
    if (unitst *mate = mate_id == -1 ? nullptr : find_unit_by_id(world.units_all, mate_id))
      give_thought(*mate, NEST_THOUGHT_FAMILY_GREW, NEST_FAMILY_CHILDREN, count, 100);
    // Goes through active units for older brothers and sisters, matching by mother or by the
    // mother's mate as father, so half-siblings on either side count.
    for (unitst *o : world.units_active) {
      // The new hatchlings are already on the active list and carry this very moment as their
      // birth date. Without the skip, each would get a thought about its own brood as if it were
      // an elder sibling.
      if (o->birth_year == year && o->birth_time == season_count) continue;
      if (o->relationship_ids[NEST_RELATED_MOTHER] == mother->id ||
          (mate_id != -1 && o->relationship_ids[NEST_RELATED_FATHER] == mate_id))
        give_thought(*o, NEST_THOUGHT_FAMILY_GREW, NEST_FAMILY_SIBLINGS, count, 100);
    }
  }
  // The first hatchling stands for the brood: whether it can learn and whose member it is decide
  // both the wording and the kind of announcement.
  unitst &first = *hatched[0];
  std::string brood;
  world.raws.creatures.get_birth_text(brood, egg.race, caste, count, first.can_learn());
  capitalize_string_first_word(brood);
  announcement_requestst request;
  request.type = !first.is_player_civ_member() ? NEST_ANN_BIRTH_WILD_ANIMAL
                 : !first.can_learn()          ? NEST_ANN_BIRTH_ANIMAL
                                               : NEST_ANN_BIRTH_CITIZEN;
  request.color = 2;
  request.bright = 1;
  request.pos.x = int16_t(box.centerx);
  request.pos.y = int16_t(box.centery);
  request.pos.z = int16_t(box.z);
  request.display_time = 2000;
  add_announcement(world.reports, brood + " have hatched.", request);
}

}  // namespace

// Runs the two counters of the box, the claim's and each fertile egg stack's, and hands finished
// clutches to hatch_clutch.
void building_nest_boxst::update_tick()
{
  if (!nest_box_usable(*this)) return;
  // References to the members, so the changes below are written straight into the building.
  int32_t &claimant = nest_box_id;
  int32_t &claim_countdown = nest_box_count;
  // The order of the tests matters: the counter is raised only when the box is claimed and holds
  // fewer than two items. With more in it, the count stands still and is not reset.
  if (claimant != -1 && contained_items.size() < 2 && ++claim_countdown > NEST_CLAIM_LAPSE) {
    claimant = -1;
    claim_countdown = 0;
  }
  // Finished eggs are collected here and destroyed after the loop, because removing one inside it
  // could shift contained_items under the index.
  std::vector<itemst *> hatched_eggs;
  for (size_t i = 0; i < contained_items.size(); ++i) {
    auto *egg = dynamic_cast<item_eggst *>(contained_items[i]->item);
    if (!egg || !(egg->egg_flags & EGG_FERTILE)) continue;
    // Counts per item, so clutches laid at different times hatch separately. Infertile eggs never
    // get this far and keep their value.
    if (++egg->egg_value_a > NEST_INCUBATION_DONE) {
      hatch_clutch(*this, *egg);
      hatched_eggs.push_back(egg);
    }
  }
  // Every egg stack that reached its time is destroyed, even when hatch_clutch brought forth
  // nobody from it.
  for (itemst *egg : hatched_eggs) item_list_remove_and_destroy(egg, true);
}
