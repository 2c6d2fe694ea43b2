// The party's figures at the start of an adventure (see the header).
#include "adventure/adventure_start_party.h"

#include <algorithm>

#include "adventure/adventure_state.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/histfig_vocab.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "screens/character_setup.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Record marks of a party member: part of the party, taken along, kept out
// of the world's bookkeeping while away, and kept loaded.
constexpr int32_t PARTY_MEMBER_NEMESIS_FLAGS[] = {2, 7, 4, 5, 6, 8};
// Two of the members' six marks: an animal is taken along and kept loaded, but not marked as a
// party member.
constexpr int32_t PARTY_ANIMAL_NEMESIS_FLAGS[] = {7, 8};
// The entity bit of a group an adventurer belongs to.
constexpr uint32_t ENTITY_FLAG_HAS_ADVENTURER = 1u << 3;
// Reputation kinds the party's ties are kept under.
constexpr int32_t TIE_BONDED = 1, TIE_COMRADE = 8;
constexpr int32_t RELATIONSHIP_TRUE_SELF_KNOWN = 0x1;

// Answers null for the id -1 and for a world without data, so callers need only test the result.
world_sitest *find_site(int32_t id)
{
  return world.world_data && id != -1 ? world.world_data->find_site(id) : nullptr;
}

// At the start site when that is where the figure comes from, else nowhere
// in particular.
void place_whereabouts(history_figurest &figure, int32_t from_site, int32_t start_site)
{
  // A figure from site 12 is put at the site when the party starts at 12, but gets state 0 and no
  // site when it starts at 30. Two ids of -1 match, yet find no site and also end in state 0.
  world_sitest *site = from_site == start_site ? find_site(start_site) : nullptr;
  if (site) figure.change_state(1, site->id, -1, -1, -1, -1, site);
  else figure.change_state(0, -1, -1, -1, -1, -1, nullptr);
}

// The list must already be in ascending order, as the binary search relies on it. A value already
// present is not added again: 5 leaves {2, 5, 9} alone, while 7 goes in before the 9.
void insert_sorted(std::vector<int32_t> &list, int32_t value)
{
  auto at = std::lower_bound(list.begin(), list.end(), value);
  if (at == list.end() || *at != value) list.insert(at, value);
}

void raise_scores(attitude_recordst &scores, bool close)
{
  // A score of -40 becomes 60, while anything from 0 up ends at exactly 100.
  auto raise = [](int32_t &score) { score = std::min(score + 100, 100); };
  raise(scores.love);
  raise(scores.respect);
  if (!close) return;
  raise(scores.loyalty);
  raise(scores.trust);
}

// X's record of Y, when X has met Y, becomes that of a tie of the kind; -1
// marks a tie kept closer than a count of meetings.
void bind(history_figurest &x, const history_figurest &y, int32_t tie, bool close)
{
  // Nothing is created here: the lookup passes false where settle_party_member passes true, so two
  // figures without a record stay strangers. Only x's side changes; y's view of x needs a call of
  // its own.
  relationship_hf_visualst *relation = get_visual_relationship(x, y.global_id, false);
  if (!relation) return;
  relation->flags |= RELATIONSHIP_TRUE_SELF_KNOWN;
  relation->meet_count = -1;
  if (tie != -1) change_reputation_amount(relation->reputation_kinds, relation->reputation_amounts, tie, 100, true);
  raise_scores(relation->attitude, close);
}

}  // namespace

// Links whose entity id finds nothing are skipped. Setting the bit again is harmless, so members
// sharing a group can each mark it.
void mark_party_groups(const history_figurest &figure)
{
  for (const histfig_entity_linkst *link : figure.entity_links)
    if (link)
      if (historical_entityst *entity = get_from_global_id_vector(link->entity_id, world.entities))
        entity->flags |= ENTITY_FLAG_HAS_ADVENTURER;
}

void mark_party_member(nemesis_recordst &record)
{
  for (int32_t flag : PARTY_MEMBER_NEMESIS_FLAGS) record.flags.set_flag_growing(flag);
  // A record without a figure still keeps the record marks set above.
  if (!record.figure) return;
  for (int32_t flag : {HISTFIG_FLAG_FLASHES, HISTFIG_FLAG_BRAG_ON_KILL, HISTFIG_FLAG_KILL_QUEST,
                       HISTFIG_FLAG_CHAT_WORTHY, HISTFIG_FLAG_DO_NOT_CULL})
    record.figure->flags.set_flag_growing(flag);
}

// The index is a position in world.nemesis.all, which is what a set-up's specific_person holds.
// Null means no such record; a returned record may still lack a unit, which the caller has to
// check.
nemesis_recordst *take_up_party_figure(int32_t index)
{
  if (index < 0 || index >= int32_t(world.nemesis.all.size())) return nullptr;
  nemesis_recordst *record = world.nemesis.all[size_t(index)];
  if (!record) return nullptr;
  mark_party_member(*record);
  record->load_unit();
  if (record->figure) mark_party_groups(*record->figure);
  record->clear_whereabouts();
  return record;
}

// Gives the member its whereabouts, then acquaintance with the living residents of its home site
// and with the cultures there. It has to run for every member before bond_party: that only alters
// records which exist, many of them made here, and a later run would add meetings to the -1 set by
// bind, turning it into 19 or more.
void settle_party_member(nemesis_recordst &member, const character_setupst &setup, int32_t start_site)
{
  history_figurest *figure = member.figure;
  if (!figure) return;
  member.clear_whereabouts();
  place_whereabouts(*figure, setup.start_site, start_site);
  const bool taken_up = setup.specific_person != -1;
  // A newly made adventurer of no civilisation knows nobody at its site; an existing person goes
  // on whatever its civ.
  if (!taken_up && setup.civ == -1) return;
  const world_sitest *home = find_site(setup.start_site);
  if (!home) return;
  history_figure_relationship_profilest &profile = ensure_relationship_profile(*figure);
  for (int32_t resident_id : home->resident_nemesis_ids) {
    const nemesis_recordst *resident = get_from_global_id_vector(resident_id, world.nemesis.all);
    const history_figurest *other = resident ? resident->figure : nullptr;
    if (!other || other == figure || other->died_year != -1) continue;
    relationship_hf_visualst *relation = get_visual_relationship(*figure, other->global_id, true);
    if (!relation) continue;
    // Added to the count already there, so earlier meetings still tell. A new adventurer starts
    // from 200 and a person taken up from 20, each with a random extra.
    relation->meet_count += taken_up ? 20 + int32_t(random_below(11)) : 200 + int32_t(random_below(101));
    // A resident living under an identity is known by that identity; the true self counts as known
    // only when there is none.
    const int32_t identity = other->info ? other->info->current_identity_id : -1;
    if (identity != -1) insert_sorted(relation->known_identity_id, identity);
    else relation->flags |= RELATIONSHIP_TRUE_SELF_KNOWN;
  }
  for (const site_population_entryst &people : home->population_entries)
    if (people.link_id == -1 && people.cultural_identity_id != -1)
      insert_sorted(profile.group_ids, people.cultural_identity_id);
}

void take_along_owned_animals(nemesis_recordst &member, const departing_partyst &departing, int32_t start_site,
                              adventure_party_recordsst &records)
{
  const history_figurest *owner = member.figure;
  if (!owner) return;
  for (nemesis_recordst *record : world.nemesis.all) {
    if (!record || !record->figure || record->figure->died_year != -1) continue;
    // The animals list is shared by the whole party, so an animal linked to two members goes with
    // the first one handled. It also passes over the pets already made for earlier members.
    if (std::find(records.animals.begin(), records.animals.end(), record) != records.animals.end()) continue;
    if (!record->figure->find_hf_link(HISTFIG_HF_LINK_PET_OWNER, owner->global_id)) continue;
    // The animal comes along from a place one of the party comes from; an
    // animal that is itself one of the party is not taken twice.
    const histfig_state_profilest *where = record->figure->get_whereabouts();
    int32_t found_at = -1;
    for (const character_setupst *setup : departing.members) {
      if (!setup) continue;
      if (setup->specific_person != -1 && setup->specific_person < int32_t(world.nemesis.all.size()) &&
          world.nemesis.all[size_t(setup->specific_person)] == record)
        break;
      // The site may be the home of any member, not just of the owner, and once set it equals the
      // animal's own site.
      if (where && setup->start_site != -1 && setup->start_site == where->site_id) found_at = setup->start_site;
    }
    if (found_at == -1) continue;
    for (int32_t flag : PARTY_ANIMAL_NEMESIS_FLAGS) record->flags.set_flag_growing(flag);
    record->figure->flags.set_flag_growing(HISTFIG_FLAG_FLASHES);
    record->figure->flags.set_flag_growing(HISTFIG_FLAG_DO_NOT_CULL);
    record->load_unit();
    record->clear_whereabouts();
    // An animal found at a second member's home, site 40, still comes along when the party starts
    // at 12, but is then placed nowhere in particular. This follows clear_whereabouts so that the
    // new state is not wiped.
    place_whereabouts(*record->figure, found_at, start_site);
    adventurest::add_party_figure(adventure.party_animal_figure_ids, record->figure->global_id);
    records.animals.push_back(record);
    // Both directions are kept: the animal names its leader and the leader lists the animal.
    // start_adventure_mode goes by group_leader_id to pick which animals' units join the party
    // beside this member.
    record->group_leader_id = member.id;
    if (std::find(member.companions.begin(), member.companions.end(), record->id) == member.companions.end())
      member.companions.push_back(record->id);
  }
}

// Members are bound over ordered pairs, so each one's record of the other is raised in its own
// turn. Animals are bound from the member's side alone.
void bond_party(const adventure_party_recordsst &records)
{
  for (const nemesis_recordst *x : records.members) {
    if (!x || !x->figure) continue;
    for (const nemesis_recordst *y : records.members)
      if (y && y != x && y->figure) bind(*x->figure, *y->figure, TIE_COMRADE, true);
    for (const nemesis_recordst *y : records.animals) {
      if (!y || !y->figure) continue;
      const bool owned = y->figure->find_hf_link(HISTFIG_HF_LINK_PET_OWNER, x->figure->global_id) != nullptr;
      // An owned animal gets the bonded tie and all four scores raised; another member's animal
      // gets no tie kind, only love and respect.
      bind(*x->figure, *y->figure, owned ? TIE_BONDED : -1, owned);
    }
  }
}
