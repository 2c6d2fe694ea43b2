// The short biography the figure summaries and the image designer show for a
// historical figure: what it is, its birth and parents, its destiny, how a
// deity is shown and the spheres it stands for.
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/converters/kinship_words.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/figure_knowledge_profile.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Kinship codes from 6 to 44 are put into words; a code outside the range is told as plain
// "child".
constexpr int32_t FIRST_CHILD_CODE = 6, LAST_CHILD_CODE = 44;
constexpr int32_t NEMESIS_FLAG_DESTINED = 2, NEMESIS_FLAG_VANGUARD = 10, NEMESIS_FLAG_UNUSUAL_DESTINY = 9;

// The target of the figure's first link of that kind, -1 when none.
int32_t first_link_target(const history_figurest &figure, histfig_hf_link_type kind)
{
  // With several links of one kind the earliest in the list wins. The -1 result can go straight to
  // find_figure, which answers null for it.
  for (const histfig_hf_linkst *link : figure.histfig_links)
    if (link && link->get_type() == kind) return link->target_hf;
  return -1;
}

bool race_has(int32_t race, creature_raw_flag flag) { return world.raws.creatures.creature_has_flag(race, flag); }

bool breeds_in_pairs(int32_t race)
{
  return race_has(race, CREATURE_RAW_FLAG_MATES_TO_BREED) && race_has(race, CREATURE_RAW_FLAG_HAS_MALE) &&
         race_has(race, CREATURE_RAW_FLAG_HAS_FEMALE);
}

// Null for a race or caste outside the raws, including -1, so callers must test the result before
// reading flags or names.
const caste_rawst *caste_of(int32_t race, int32_t caste)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return nullptr;
  const auto &castes = creatures[size_t(race)]->caste;
  if (caste < 0 || size_t(caste) >= castes.size()) return nullptr;
  return castes[size_t(caste)];
}

std::string capitalised_pronoun(int32_t gender)
{
  std::string out;
  get_subject_pronoun(gender, out, true);
  return out;
}

std::string possessive_of(int32_t gender)
{
  std::string out;
  get_possessive_pronoun(gender, out, false);
  return out;
}

std::string english_name(const namest &name)
{
  std::string out;
  name.get_translated_name(out, true, false);
  return out;
}

}  // namespace

// Appends to whatever out already holds, in four steps: what the figure is, its destiny, its form,
// its spheres. Sentences end with two spaces, so the next step can begin at once. The deity's form
// is the exception: it is left open, and the sphere step has to finish it.
void world_historyst::describe_figure(std::string &out, const history_figurest &figure, int32_t figure_id,
                                      const history_text_contextst &context) const
{
  const bool past = gamemode != GAMEMODE_KEEPSTEAD && gamemode != GAMEMODE_ADVENTURE;
  // Padded on both sides, so text before it must not end in a space and text after it must not
  // start with one.
  const char *is = past ? " was " : " is ";
  const int32_t race = figure.race;

  // Both counts cover the whole figure list, including this figure if it is listed, and are used
  // only to place a figure from before year 1 among its kind.
  int32_t of_race = 0, born_later = 0;
  for (const history_figurest *other : figures) {
    if (!other || other->race != race) continue;
    ++of_race;
    if (other->birth_year >= 1) ++born_later;
  }

  // Sentence 1: what the figure is.
  if (figure.name.has_name) {
    // The opening name is written with a freshly initialised context; the names further down use
    // the caller's.
    history_text_contextst plain;
    init_history_text_context(plain);
    append_figure_name(out, figure_id, plain, FIGURE_CASE_SUBJECT, FIGURE_FORM_NO_RACE);
  } else {
    out += "This nameless being";
  }
  out += is;

  // Stays true unless a branch below has already ended its own sentence.
  bool close_sentence = true;
  const history_figure_interaction_profilest *profile = figure.info ? figure.info->interaction.get() : nullptr;
  // The first matching branch wins, in the order deity, force, animated being, ordinary creature.
  // Only the last one tells of birth and parents.
  if (figure.flags.is_set(HISTFIG_FLAG_DEITY)) {
    out += "a deity";
    // Names the first entity in world order that lists this figure among its deities; with none,
    // the text stays "a deity".
    for (const historical_entityst *entity : world.entities) {
      if (!entity) continue;
      bool worships = false;
      for (const int32_t id : entity->deity_ids) worships = worships || id == figure_id;
      if (!worships) continue;
      out += past ? " that occurs in the myths of " : " of ";
      out += english_name(entity->name);
      break;
    }
  } else if (figure.flags.is_set(HISTFIG_FLAG_FORCE)) {
    out += "a force";
    if (const world_regionst *region = world.world_data ? world.world_data->find_region_of_force(figure_id) : nullptr) {
      out += past ? " which was said to permeate " : " which permeates ";
      out += english_name(region->name);
    }
  } else if (profile && profile->words_b[1] != -1) {
    // The article is left out when the first word id belongs to a known figure.
    if (!find_figure(profile->words_b[0])) out += "a ";
    out += profile->text;
    out += ", animated by unknown forces";
  } else {
    const bool display_name = profile && profile->uwss_use_display_name;
    out += "a ";
    if (figure.flags.is_set(HISTFIG_FLAG_GHOST) && !display_name) out += "ghostly ";
    append_creature_name(out, race, false, figure.caste, false);
    if (display_name) out += " " + profile->uwss_display_name_sing;

    // A figure from before year 1 has no birth year told. It is placed among its kind instead,
    // unless its race is a large roaming one, where the text stops after the creature name.
    if (figure.birth_year < 1) {
      if (!race_has(race, CREATURE_RAW_FLAG_LARGE_ROAMING)) {
        out += ".  " + capitalised_pronoun(figure.gender) + (past ? " was" : " is");
        // With five of the race and four born from year 1 on, 5 - 4 = 1 gives "the first of"; with
        // three born later, 2 gives "one of the first of". If none was born later, a race of two
        // or more gives "one of the only ones of".
        if (born_later >= 1) out += of_race - born_later <= 1 ? " the first of " : " one of the first of ";
        else out += of_race > 1 ? " one of the only ones of " : " the only one of ";
        out += possessive_of(figure.gender) + " kind";
      }
    } else {
      // This ends the birth sentence, so what follows must start a new one or clear
      // close_sentence.
      out += " born in " + std::to_string(figure.birth_year) + ".  ";
      const int32_t mother_id = first_link_target(figure, HISTFIG_HF_LINK_MOTHER);
      const int32_t father_id = first_link_target(figure, HISTFIG_HF_LINK_FATHER);
      if (mother_id == -1 && father_id == -1) {
        out += capitalised_pronoun(figure.gender) + (past ? " was" : " is") + " of unknown parentage";
      } else {
        // A parent without a link and one whose id finds no figure both come out null here, and
        // are treated alike from now on.
        const history_figurest *mother = find_figure(mother_id);
        const history_figurest *father = find_figure(father_id);
        if (mother || father) {
          out += capitalised_pronoun(figure.gender) + (past ? " was the " : " is the ");
          // The kinship is asked of the parent, the mother first, so the code says what this
          // figure is to that parent.
          const int32_t code = (mother ? mother : father)->get_kinship(figure_id);
          std::string word = "child";
          if (code >= FIRST_CHILD_CODE && code <= LAST_CHILD_CODE) get_kinship_word(int16_t(code), word, false, false);
          out += word + " of ";
          if (mother) append_figure_name(out, mother_id, context, FIGURE_CASE_OBJECT, FIGURE_FORM_NO_RACE);
          if (mother && father) out += " and ";
          if (father) append_figure_name(out, father_id, context, FIGURE_CASE_OBJECT, FIGURE_FORM_NO_RACE);
          // With one parent found, the other is called lost only for races that need a male and a
          // female to breed; for other races a single parent is nothing unusual.
          if ((!mother || !father) && breeds_in_pairs(race))
            out += ".  The identity of " + possessive_of(figure.gender) + " " + (mother ? "father" : "mother") +
                   " has been lost to time";
        } else if (breeds_in_pairs(race)) {
          out += capitalised_pronoun(figure.gender) + (past ? " was" : " is") + " of unknown parentage";
        } else {
          // Links exist but lead to no figure, and the race does not breed in pairs: nothing is
          // added after "born in ...", which already has its full stop.
          close_sentence = false;
        }
      }
    }
  }
  if (close_sentence) out += ".  ";

  // Sentence 2: the figure's destiny.
  if (const nemesis_recordst *nemesis = nemesis_recordst::find_by_figure_id(world.nemesis.all, figure_id);
      nemesis && nemesis->flags.is_set(NEMESIS_FLAG_DESTINED)) {
    if (past) out += "Although accounts vary, it is universally agreed that ";
    append_figure_name(out, figure_id, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_NO_RACE);
    out += is;
    // Flags 9 and 10 lie in the second byte, so a shorter flag array goes straight to the general
    // wording. When both are set, the vanguard wins.
    if (nemesis->flags.byte_count < 2) out += "guided by forces unknown.  ";
    else if (nemesis->flags.is_set(NEMESIS_FLAG_VANGUARD)) out += "chosen by fate as the vanguard of destiny.  ";
    else if (nemesis->flags.is_set(NEMESIS_FLAG_UNUSUAL_DESTINY)) out += "possessed of an unusual destiny.  ";
    else out += "guided by forces unknown.  ";
  }

  // Sentence 3: a deity's form, or what a great beast's kind is.
  const bool deity = figure.flags.is_set(HISTFIG_FLAG_DEITY);
  const caste_rawst *caste = caste_of(race, figure.caste);
  if (deity) {
    append_figure_name(out, figure_id, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_NO_RACE);
    out += past ? " was most often depicted as a " : " most often takes the form of a ";
    // These adjectives add up, so a figure with two of the flags gets both, in this order and
    // ahead of the gender.
    if (figure.flags.is_set(HISTFIG_FLAG_DEITY_SKELETON)) out += "skeletal ";
    if (figure.flags.is_set(HISTFIG_FLAG_DEITY_ZOMBIE)) out += "rotting ";
    if (figure.flags.is_set(HISTFIG_FLAG_GHOST)) out += "ghostly ";
    if (race_has(race, CREATURE_RAW_FLAG_TWO_GENDERS)) {
      if (figure.gender == 0) out += "female ";
      else if (figure.gender == 1) out += "male ";
    }
    // Without a caste name the creature's name stands in, asked for with caste -1 rather than the
    // figure's own.
    if (caste && !caste->caste_name.empty()) out += caste->caste_name;
    else append_creature_name(out, race, false, -1, false);
  } else if (caste && (caste->caste_flags.is_set(CASTE_RAW_FLAG_TITAN) || caste->caste_flags.is_set(CASTE_RAW_FLAG_DEMON) ||
                       caste->caste_flags.is_set(CASTE_RAW_FLAG_NIGHT_CREATURE) ||
                       caste->caste_flags.is_set(CASTE_RAW_FLAG_FEATURE_BEAST))) {
    // No full stop is added here, so the description has to bring its own.
    out += caste->description + "  ";
  }

  // Sentence 4: the spheres, the last stored first.
  const bool spheres = figure.info && figure.info->mpp && !figure.spheres.empty();
  // Without spheres to tell, a deity's open sentence is closed here; for other figures nothing is
  // pending.
  if (!spheres) {
    if (deity) out += ".  ";
    return;
  }
  if (deity) {
    // Carries on the deity's open sentence, while other figures need a new one with their name.
    out += " and";
    out += is;
  } else {
    append_figure_name(out, figure_id, context, FIGURE_CASE_SUBJECT, FIGURE_FORM_NO_RACE);
    out += is;
  }
  out += "associated with ";
  const size_t count = figure.spheres.size();
  // Three stored spheres A, B, C come out as "C, B and A": two still to come gives a comma, one
  // gives "and", none gives nothing.
  for (size_t written = 0; written < count; ++written) {
    std::string sphere;
    out += get_sphere_definite_name(figure.spheres[count - 1 - written], sphere);
    const size_t still_to_come = count - 1 - written;
    if (still_to_come >= 2) out += ", ";
    else if (still_to_come == 1) out += " and ";
  }
  out += ".  ";
}
