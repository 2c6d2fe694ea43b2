// Where a party member comes from: its home site, occupation and belief drawn
// at random (in Hero mode among the sites where it can join an office
// holder's squad), the skills its occupation brings, its home population, and
// the paragraph that tells its origin and worship.
#include <algorithm>
#include <cctype>

#include "core/id_vector.h"
#include "core/random.h"
#include "core/word_wrap.h"
#include "defs/converters/sphere_converters.h"
#include "defs/converters/unit_type_skills.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "screens/character_setup.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Both widths are handed to word_wrap_text: this one for the origin paragraph, the narrower one
// for the hover text.
constexpr int32_t BACKGROUND_TEXT_WIDTH = 56;
constexpr int32_t BACKGROUND_HOVER_WIDTH = 27;
// One value for each wording of worship_sentence: 100 reads as ardent, 82 as faithful, 50 has no
// adjective, 18 is casual and 1 is dubious. Changing a value or a threshold there can make two of
// them read alike.
constexpr int32_t worship_strengths[5] = {100, 82, 50, 18, 1};

int32_t random_worship_strength() { return worship_strengths[random_below(5)]; }

// The null result covers an id of -1 and a world without world data, so callers need one null
// check for every way of having no site.
world_sitest *site_by_id(int32_t id)
{
  return id == -1 || !world.world_data ? nullptr : world.world_data->find_site(id);
}

// An entity of type 0 is its own civilisation; for any other the parent is asked. Null goes in and
// comes out, so the result of get_site_owner can be passed straight in.
const historical_entityst *civilization_of(const historical_entityst *entity)
{
  if (!entity) return nullptr;
  return entity->type == 0 ? entity : entity->get_parent_civilization();
}

// The race is an index into the creature list and may be -1 for none, so it is checked at both
// ends before use.
const creature_rawst *creature_of(int32_t race)
{
  const auto &creatures = world.raws.creatures.creatures;
  return race >= 0 && race < int32_t(creatures.size()) ? creatures[size_t(race)] : nullptr;
}

const caste_rawst *caste_of(int32_t race, int32_t caste)
{
  const creature_rawst *creature = creature_of(race);
  if (!creature || caste < 0 || caste >= int32_t(creature->caste.size())) return nullptr;
  return creature->caste[size_t(caste)];
}

std::string translated_name(const namest &name)
{
  std::string out;
  name.get_translated_name(out, true, false);
  return out;
}

// The main skills of these professions give 6 levels and their secondary
// skills 2; every other profession gives 3 and 1.
bool skilled_trade(int16_t profession)
{
  // The numbers are profession values, and the gaps between the ranges matter: 22 and 25 lie in
  // none of them, so these professions give 3 and 1.
  return (profession >= 2 && profession <= 4) || (profession >= 11 && profession <= 15) ||
         (profession >= 17 && profession <= 21) || profession == 23 || profession == 24 ||
         (profession >= 26 && profession <= 36) || (profession >= 38 && profession <= 40) ||
         (profession >= 42 && profession <= 60) || (profession >= 62 && profession <= 65) ||
         (profession >= 70 && profession <= 73) || profession == 111 || (profession >= 113 && profession <= 115) ||
         (profession >= 118 && profession <= 124) || profession == 126 || profession == 127;
}

// The name is first asked for the member's own race and caste. If there is none, the profession's
// token is made readable: underscores become spaces and letters become small, so a token such as
// WOOD_WORKER would give "wood worker".
std::string profession_noun(const character_setupst &member)
{
  std::string out;
  if (world.raws.creatures.get_profession_name(out, member.race, member.caste, member.profession, false, false))
    return out;
  out = profession_tokens.get_token(member.profession).value_or("");
  // The cast is needed because tolower is undefined for a negative char other than EOF.
  for (char &c : out) c = c == '_' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The cases run from the least attached to the most: no home, a site without a civilisation, a
// squad post, then a plain occupation. Each one relies on those before it having returned, so
// place can be built once the site is known.
std::string origin_sentence(const character_setupst &member)
{
  if (member.home_sites.empty()) return "You are a wanderer of the wilderness.";
  const world_sitest *site = site_by_id(member.start_site);
  // A start site that names no site leaves the member without a home.
  if (!site) return "You are a wanderer of the wilderness.";
  const std::string place = translated_name(site->name) + ", a " + site_kind_description(*site);
  if (member.civ == -1) return "Your wanderings have led you to " + place + ".  You are a stranger here.";
  if (member.position_assignment != -1) {
    // The post is stored as an assignment id that means something only within the site's owner.
    // The path is owner, assignment, position, and a missing step makes the following ones null,
    // so one test at the end covers them all.
    const historical_entityst *owner = get_site_owner(*site);
    const entity_position_assignmentst *assignment =
        owner ? find_entity_by_id(owner->positions.assignments, member.position_assignment) : nullptr;
    const entity_positionst *position =
        assignment ? find_entity_by_id(owner->positions.own, assignment->position_id) : nullptr;
    // Without a position there is no origin sentence, and the paragraph consists of the worship
    // sentence alone.
    if (!position) return "";
    std::string out = member.from_wilderness
                          ? "You emerged from the wilds and managed to prove yourself to the locals.  Now you are "
                            "finally a "
                          : "You are a newly-minted ";
    out += position->squad_name[0];
    // The office holder is named when the assignment's figure can be found; otherwise the sentence
    // goes straight on to the place.
    if (const history_figurest *holder = world.history.find_figure(assignment->histfig))
      out += " of the great " + translated_name(holder->name);
    return out + " in " + place + ".  Destiny is calling!";
  }
  if (member.from_wilderness)
    return "You emerged from the wilds and came to be a " + profession_noun(member) + " in " + place + ".";
  return "You are a " + profession_noun(member) + " in " + place + ", and you have never strayed far from home.";
}

// Starts with two spaces because rebuild_background_text appends it right after the origin
// sentence. Without a deity that can be found it is empty, and then the religion is not mentioned
// either.
std::string worship_sentence(const character_setupst &member)
{
  const history_figurest *figure = member.deity == -1 ? nullptr : world.history.find_figure(member.deity);
  if (!figure) return "";
  const int32_t w = member.worship_strength;
  std::string out = "  You are a";
  // The text so far ends in "a", so this branch adds the "n" of "an ardent". The test for below 10
  // must stand before the one for below 25, or a strength of 1 would read as casual. From 25 to 74
  // no adjective is added.
  if (w >= 90) out += "n ardent";
  else if (w >= 75) out += " faithful";
  else if (w < 10) out += " dubious";
  else if (w < 25) out += " casual";
  out += " worshipper of " + translated_name(figure->name);
  append_figure_nature(out, *figure, member.race, ", the ", ", the ");
  if (member.religion != -1) {
    out += ", and you belong to ";
    append_entity_name(out, member.religion, 0);
  }
  return out + ".";
}

// The culture of an entry of the site's own people of the race with a known
// cultural identity; null for any other entry.
const cultural_identityst *own_people_identity(const site_population_entryst &entry, int32_t race)
{
  // Both link ids must be -1 for the entry to count as the site's own people. fill_beliefs and
  // rebuild_background_text share this test, so the beliefs on offer come from the same entries
  // that can become the home population.
  if (entry.link_id != -1 || entry.second_link_id != -1 || entry.race != race || entry.count <= 0 ||
      entry.cultural_identity_id == -1)
    return nullptr;
  return find_entity_by_id(world.cultural_identities, entry.cultural_identity_id);
}

// The beliefs of the site's own people of the race, each (kind, id) once,
// then the none entry.
void fill_beliefs(character_setupst &member, const world_sitest *site)
{
  // The two lists run in parallel, with entry i of one belonging to entry i of the other, so they
  // are cleared and extended together.
  member.belief_kinds.clear();
  member.belief_ids.clear();
  if (site) {
    for (const site_population_entryst &entry : site->population_entries) {
      const cultural_identityst *identity = own_people_identity(entry, member.race);
      if (!identity) continue;
      // The identity's kinds and ids are parallel too; the loop stops at the shorter one.
      for (size_t i = 0; i < identity->worship_kinds.size() && i < identity->worship_ids.size(); ++i) {
        const int32_t kind = identity->worship_kinds[i], id = identity->worship_ids[i];
        if (kind == -1) continue;
        // Kind and id are compared together because a deity and a religion can bear the same
        // number.
        bool listed = false;
        for (size_t j = 0; j < member.belief_kinds.size(); ++j)
          listed |= member.belief_kinds[j] == kind && member.belief_ids[j] == id;
        if (listed) continue;
        member.belief_kinds.push_back(kind);
        member.belief_ids.push_back(id);
      }
    }
  }
  // The closing pair of -1 stands for no belief. It keeps the list from being empty and makes
  // unbelief one of the outcomes of a random choice.
  member.belief_kinds.push_back(-1);
  member.belief_ids.push_back(-1);
}

// The civilisation's professions its definition permits.
void add_permitted_professions(character_setupst &member, const historical_entityst *civ)
{
  if (!civ || !civ->entity_raw) return;
  for (int16_t p = 0; p < PROFESSION_COUNT && p < 135; ++p)
    if (civ->entity_raw->permitted_job[p]) {
      // Kind 1 with an id of -1 is a plain occupation. The id becomes the member's
      // position_assignment, where -1 tells the later code that there is no squad post.
      member.occupation_kinds.push_back(1);
      member.occupation_ids.push_back(-1);
      member.occupation_professions.push_back(p);
    }
}

void add_squad_posts(character_setupst &member, historical_entityst *government)
{
  if (!government) return;
  for (entity_position_assignmentst *assignment : government->positions.assignments) {
    if (!assignment || !assignment_can_take_squad_member(*government, *assignment)) continue;
    // Kind 0 is a post in a squad, with the assignment's id kept so that origin_sentence can find
    // the position again. The profession is recruit whatever the position.
    member.occupation_kinds.push_back(0);
    member.occupation_ids.push_back(assignment->id);
    member.occupation_professions.push_back(PROFESSION_RECRUIT);
  }
}

// Each entry is equally open to the draw, the none entry included: with two beliefs at the site,
// one of the three entries leaves the member without a faith. The scroll is set to the chosen row.
void choose_random_belief(character_setupst &member)
{
  if (member.belief_kinds.empty()) return;
  const int32_t f = int32_t(random_below(uint32_t(member.belief_kinds.size())));
  member.belief_scroll = f;
  set_member_belief(member, member.belief_kinds[size_t(f)], member.belief_ids[size_t(f)]);
}

}  // namespace

// "dark " for a dark site, the adjective of its owners' race (not for type
// 10, nor for a civilisation that hides it), and the noun of its type.
std::string site_kind_description(const world_sitest &site)
{
  std::string out;
  if (site.type == 1) out += "dark ";
  if (site.type != 10) {
    // A site may lack an owner and an owner may lack a civilisation; both end as null here and
    // simply leave out the adjective.
    const historical_entityst *civ = civilization_of(get_site_owner(site));
    const creature_rawst *creature = civ ? creature_of(civ->race) : nullptr;
    if (creature && !(civ->flags & (1u << 10))) out += creature->name[2] + " ";
  }
  return out + get_site_type_noun(site);
}

// Appends to out what kind of being the figure is, seen by a member of viewer_race. Deities and
// forces are led in by joiner, ordinary creatures by creature_joiner, so the caller can write "the
// god" but "a dwarf". A figure that is neither deity nor force and has no race adds nothing, not
// even the joiner.
void append_figure_nature(std::string &out, const history_figurest &figure, int32_t viewer_race, const char *joiner,
                          const char *creature_joiner)
{
  if (figure.flags.is_set(2)) {
    out += joiner;
    // The race of a deity is named only when it differs from the viewer's own.
    const creature_rawst *creature = figure.race != viewer_race ? creature_of(figure.race) : nullptr;
    if (creature && figure.race != -1) out += creature->name[2] + " ";
    out += figure.gender == 0 ? "goddess" : figure.gender == 1 ? "god" : "deity";
    if (!figure.spheres.empty()) {
      out += " of ";
      std::string name;
      // The spheres are written from last to first. With three of them, index 2 is followed by a
      // comma, index 1 by "and" and index 0 by nothing, which reads "C, B and A".
      for (size_t i = figure.spheres.size(); i-- > 0;) {
        out += get_sphere_definite_name(figure.spheres[i], name);
        if (i == 1) out += " and ";
        else if (i > 1) out += ", ";
      }
    }
    return;
  }
  if (figure.flags.is_set(3)) {
    out += joiner;
    out += "force";
    if (world.world_data)
      if (const world_regionst *region = world.world_data->find_region_of_force(figure.global_id))
        out += " which permeates " + translated_name(region->name);
    return;
  }
  if (figure.race == -1) return;
  const caste_rawst *caste = caste_of(figure.race, figure.caste);
  const creature_rawst *creature = creature_of(figure.race);
  // The caste's own name is preferred, such as one that differs by sex; the creature's general
  // name fills in when the caste is unknown or has no name.
  std::string noun = caste ? caste->caste_name : std::string();
  if (noun.empty() && creature) noun = creature->name[0];
  out += creature_joiner + noun;
}

// Both fields are reset first, so any kind other than 0 or 1 leaves the member without belief. A
// religion also sets the deity, to the first in its list, and the deity stays -1 if the religion
// is not found or has none.
void set_member_belief(character_setupst &member, int32_t kind, int32_t id)
{
  member.deity = member.religion = -1;
  if (kind == 0) {
    member.deity = id;
  } else if (kind == 1) {
    member.religion = id;
    const historical_entityst *religion = find_entity_by_id(world.entities, id);
    if (religion && !religion->deity_ids.empty()) member.deity = religion->deity_ids.front();
  }
}

// Builds the occupation and belief lists anew for the current start site and civilisation. Without
// choose_at_random, a choice that is still in the new lists is kept and the scroll moves to it;
// one that is gone is replaced by a random one. start_site must be set before the call.
void character_setupst::rebuild_background_choices(bool choose_at_random)
{
  // The old choices are saved first because they are compared with the new lists further down.
  const int32_t old_assignment = position_assignment;
  const int16_t old_profession = profession;
  const int32_t old_deity = deity, old_religion = religion;
  occupation_kinds.clear();
  occupation_ids.clear();
  occupation_professions.clear();
  occupation_scroll = belief_scroll = 0;
  world_sitest *site = site_by_id(start_site);
  const historical_entityst *civilization = civ == -1 ? nullptr : find_entity_by_id(world.entities, civ);
  if (mode == ADVENTURE_MODE_HERO && site) add_squad_posts(*this, get_site_owner(*site));
  add_permitted_professions(*this, civilization);
  fill_beliefs(*this, site);

  bool kept_occupation = false, kept_belief = false;
  if (!choose_at_random) {
    for (size_t i = 0; i < occupation_ids.size(); ++i)
      if (occupation_ids[i] == old_assignment && occupation_professions[i] == old_profession) {
        occupation_scroll = int32_t(i);
        kept_occupation = true;
        break;
      }
    // The lists hold a kind and an id but the member holds a deity and a religion, so each entry
    // is applied to a scratch member and the results are compared. This tells a religion (deity
    // and religion set) from its deity worshipped alone (religion -1), and lets the none entry
    // match a member without faith.
    for (size_t i = 0; i < belief_kinds.size(); ++i) {
      character_setupst probe;
      set_member_belief(probe, belief_kinds[i], belief_ids[i]);
      if (probe.deity == old_deity && probe.religion == old_religion) {
        belief_scroll = int32_t(i);
        kept_belief = true;
        break;
      }
    }
  }
  if (!kept_occupation && !occupation_ids.empty()) {
    const int32_t j = int32_t(random_below(uint32_t(occupation_ids.size())));
    position_assignment = occupation_ids[size_t(j)];
    profession = occupation_professions[size_t(j)];
    occupation_scroll = j;
  }
  if (!kept_belief) choose_random_belief(*this);
}

void viewscreen_setupadventurest::randomize_background()
{
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  // Cleared first, so that a member without home sites ends with no start site.
  member.start_site = -1;
  if (!member.home_sites.empty()) {
    const int32_t i = int32_t(random_below(uint32_t(member.home_sites.size())));
    member.start_site = member.home_sites[size_t(i)]->id;
    member.home_site_scroll = i;
    member.background_tab = 0;
  } else {
    // Tab 0 is the one for home sites; with none to show, tab 1 is opened instead.
    member.background_tab = 1;
  }
  member.worship_strength = random_worship_strength();
  // Runs last because the lists depend on the start site chosen above.
  member.rebuild_background_choices(true);
}

// Looks for a home site whose owner has a post open to the member. Where no civilisation, no home
// site or no such post exists, it hands over to randomize_background, which then sets site,
// worship, occupation and belief itself.
void viewscreen_setupadventurest::randomize_hero_background()
{
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  member.start_site = -1;
  if (member.home_sites.empty() || member.civ == -1) return randomize_background();
  member.worship_strength = random_worship_strength();
  std::vector<int32_t> candidates;
  int32_t best_rank = 0;
  for (size_t i = 0; i < member.home_sites.size(); ++i) {
    const world_sitest *site = member.home_sites[i];
    historical_entityst *owner = site ? get_site_owner(*site) : nullptr;
    if (!owner) continue;
    // This is the same test that add_squad_posts applies, so a site picked here is one that yields
    // posts below.
    const bool post = std::any_of(owner->positions.assignments.begin(), owner->positions.assignments.end(),
                                  [&](entity_position_assignmentst *a) {
                                    return a && assignment_can_take_squad_member(*owner, *a);
                                  });
    if (!post) continue;
    // Sites with the larger form flag rank lower and are used only if no other site has a post.
    // With ranks 1, 1, 2, 1 the first two are listed, the third clears them and stands alone, and
    // the fourth is ignored.
    const int32_t rank = (site->flags & WORLD_SITE_LARGER_FORM) ? 1 : 2;
    if (rank > best_rank) {
      candidates.clear();
      best_rank = rank;
    }
    if (rank == best_rank) candidates.push_back(int32_t(i));
  }
  if (candidates.empty()) return randomize_background();
  const int32_t i = candidates[random_below(uint32_t(candidates.size()))];
  world_sitest *site = member.home_sites[size_t(i)];
  member.start_site = site->id;
  member.background_tab = 0;
  member.home_site_scroll = i;
  member.occupation_scroll = 0;
  member.occupation_kinds.clear();
  member.occupation_ids.clear();
  member.occupation_professions.clear();
  // The posts go in before the professions, so the first post is row 0 and agrees with the
  // occupation_scroll set above.
  add_squad_posts(member, get_site_owner(*site));
  const bool chose_post = !member.occupation_ids.empty();
  if (chose_post) {
    member.position_assignment = member.occupation_ids.front();
    member.profession = PROFESSION_RECRUIT;
  }
  add_permitted_professions(member, find_entity_by_id(world.entities, member.civ));
  // Only reached as a fallback when no post was listed; the draw is then among the plain
  // professions.
  if (!chose_post && !member.occupation_ids.empty()) {
    const int32_t j = int32_t(random_below(uint32_t(member.occupation_ids.size())));
    member.position_assignment = member.occupation_ids[size_t(j)];
    member.profession = member.occupation_professions[size_t(j)];
    member.occupation_scroll = j;
  }
  fill_beliefs(member, site);
  choose_random_belief(member);
}

// Works out afresh everything that follows from the background choices: the skill bonuses, the
// home population with its breed and culture, and the wrapped paragraph. It must run after the
// site, occupation or belief has changed, or these keep their former values.
void viewscreen_setupadventurest::rebuild_background_text()
{
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  member.background_text.clear();
  member.population_group = member.breed = member.cultural_identity = -1;
  // The bonuses are added up below, so without this reset they would grow with each call.
  std::fill(std::begin(member.background_skill_bonus), std::end(member.background_skill_bonus), 0);
  // A squad post brings no occupation skills; the bonus is for plain professions alone.
  if (member.position_assignment == -1 && member.profession != -1) {
    std::vector<int16_t> main, secondary;
    get_unit_type_skills(member.profession, main, secondary);
    const bool trade = skilled_trade(member.profession);
    // Adding rather than setting lets a skill in both lists get both shares: 6 + 2 = 8 for a
    // skilled trade, 3 + 1 = 4 otherwise.
    for (int16_t skill : main)
      if (skill >= 0 && skill < SETUP_SKILL_COUNT) member.background_skill_bonus[skill] += trade ? 6 : 3;
    for (int16_t skill : secondary)
      if (skill >= 0 && skill < SETUP_SKILL_COUNT) member.background_skill_bonus[skill] += trade ? 2 : 1;
  }
  std::string text = origin_sentence(member);
  const world_sitest *site = site_by_id(member.start_site);
  if (site && member.civ != -1 && !member.from_wilderness) {
    std::vector<const site_population_entryst *> best;
    // Starting below the lowest score of 0 makes the first fitting entry count, so people who hold
    // another belief are still used when nobody shares the member's.
    int32_t best_score = -1;
    for (const site_population_entryst &entry : site->population_entries) {
      const cultural_identityst *identity = own_people_identity(entry, member.race);
      if (!identity) continue;
      auto holds = [&](int32_t kind, int32_t id) {
        for (size_t i = 0; i < identity->worship_kinds.size() && i < identity->worship_ids.size(); ++i)
          if (identity->worship_kinds[i] == kind && identity->worship_ids[i] == id) return true;
        return false;
      };
      // Sharing the religion outweighs sharing the deity. With scores 0, 1, 1, 2 the list is
      // restarted twice and holds the last entry alone; with 0, 1, 1 the two entries of score 1
      // remain for the draw.
      const int32_t score = holds(1, member.religion) ? 2 : holds(0, member.deity) ? 1 : 0;
      if (score > best_score) {
        best.clear();
        best_score = score;
      }
      if (score == best_score) best.push_back(&entry);
    }
    if (!best.empty()) {
      // Between equals the home is drawn at random, so a repeated call can settle on another
      // population and breed. A single candidate uses no random number.
      const site_population_entryst &home = *best[best.size() == 1 ? 0 : random_below(uint32_t(best.size()))];
      member.cultural_identity = home.cultural_identity_id;
      member.population_group = home.entity_population_id;
      member.breed = home.breed_id;
    }
  }
  text += worship_sentence(member);
  owned_string_list lines;
  word_wrap_text(lines, text, BACKGROUND_TEXT_WIDTH);
  for (const std::string *line : lines) member.background_text.push_back(*line);
  // A new home population changes how its people look.
  if (member.page_reached[PAGE_APPEARANCE] && !member.appearance_full_random) roll_appearance(false);
}

namespace {

// Each limit relies on the ones before it having failed: 119 people are roughly a hundred, 120 are
// well over a hundred.
const char *residents_phrase(int64_t people)
{
  if (people <= 0) return "Nobody lives there";
  if (people <= 9) return "Few live there";
  if (people <= 24) return "A few dozen or less live there";
  if (people <= 79) return "Some dozens live there";
  if (people <= 119) return "Roughly a hundred live there";
  if (people <= 174) return "Well over a hundred live there";
  if (people <= 249) return "A few hundred live there";
  if (people <= 749) return "Several hundred live there";
  if (people <= 1499) return "A thousand live there";
  if (people <= 2499) return "A few thousand live there";
  return "Thousands live there";
}

constexpr uint32_t STRUCTURE_PASSED_OVER = 1u << 1;
// Either of the two bits is enough to count as ruined, since the mask is tested for any overlap.
constexpr uint32_t STRUCTURE_IN_RUINS = (1u << 0) | (1u << 3);

}  // namespace

// Fills the hover text for a row of the home site tab or of the belief tab; the tab decides which
// index is used. Any other tab, or an index outside its list, leaves the text empty.
void build_background_hover_text(character_setupst &member, int32_t site_index, int32_t belief_index)
{
  // The text is kept while the same two indexes are asked for. Nothing else is compared, so to
  // force a rebuild the stored indexes must be changed first.
  if (member.hover_site == site_index && member.hover_belief == belief_index) return;
  member.hover_site = site_index;
  member.hover_belief = belief_index;
  member.background_hover_text.clear();
  owned_string_list lines;
  std::string text;
  if (member.background_tab == 0 && site_index >= 0 && site_index < int32_t(member.home_sites.size()) &&
      member.home_sites[size_t(site_index)]) {
    const world_sitest &site = *member.home_sites[size_t(site_index)];
    text = translated_name(site.name) + " is a " + site_kind_description(site) + ".  ";
    // Residents with a nemesis record are added to the head counts of all population entries,
    // whatever their race. The sum is kept in 64 bits.
    int64_t people = int64_t(site.resident_nemesis_ids.size());
    for (const site_population_entryst &entry : site.population_entries) people += entry.count;
    text += residents_phrase(people);
    if (const historical_entityst *owner = get_site_owner(site)) {
      text += " and it is controlled by ";
      append_entity_name(text, owner->id, 0);
    }
    text += ".";
  } else if (member.background_tab == 2 && belief_index >= 0 &&
             belief_index < int32_t(std::min(member.belief_kinds.size(), member.belief_ids.size()))) {
    const int32_t kind = member.belief_kinds[size_t(belief_index)], id = member.belief_ids[size_t(belief_index)];
    const historical_entityst *religion = nullptr;
    const history_figurest *figure = nullptr;
    // A religion is introduced by name and then by the deity its adherents worship; a deity entry
    // goes straight to the figure. The none entry has neither figure nor religion, so its text
    // stays empty.
    if (kind == 1) {
      append_entity_name(text, id, 0);
      text += " is a religion";
      religion = find_entity_by_id(world.entities, id);
      if (religion && !religion->deity_ids.empty()) figure = world.history.find_figure(religion->deity_ids.front());
      if (figure) text += " whose adherents worship ";
    } else if (kind == 0) {
      figure = world.history.find_figure(id);
    }
    if (figure) {
      text += translated_name(figure->name);
      // The joiners fit the sentence already begun: after a religion the nature is an aside, as in
      // "worship X, the god", while a deity on its own gets a verb, as in "X is the god".
      append_figure_nature(text, *figure, member.race, religion ? ", the " : " is the ", religion ? ", a " : " is a ");
      text += ".";
    }
    const world_sitest *home = nullptr;
    for (const world_sitest *site : member.home_sites)
      if (site && site->id == member.start_site) {
        home = site;
        break;
      }
    if (religion && home) {
      // An intact temple and a ruined one are remembered separately, so that an intact one is
      // named even if a ruin comes later in the list. Among several of the same state the last is
      // used.
      const abstract_buildingst *intact = nullptr, *ruined = nullptr;
      for (const abstract_buildingst *structure : home->buildings) {
        if (!structure || (structure->flags & STRUCTURE_PASSED_OVER)) continue;
        if (structure->get_type() != ABSTRACT_BUILDING_TEMPLE || structure->religion_id != religion->id) continue;
        ((structure->flags & STRUCTURE_IN_RUINS) ? ruined : intact) = structure;
      }
      if (intact || ruined) {
        // The description is wrapped now and followed by an empty line, because text is then
        // reused for the temple sentence, which is wrapped at the end.
        word_wrap_text(lines, text, BACKGROUND_HOVER_WIDTH);
        add_cstring_to_vector(lines.items, "");
        text = intact ? "They worship at " : "Their temple ";
        append_structure_name(text, home->id, (intact ? intact : ruined)->id, true, 0);
        text += intact ? "." : " is ruined.";
      }
    }
  }
  if (!text.empty()) word_wrap_text(lines, text, BACKGROUND_HOVER_WIDTH);
  for (const std::string *line : lines) member.background_hover_text.push_back(*line);
}
