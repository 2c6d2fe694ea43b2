// Title words of the references to figures, groups, spheres and artifacts: a
// figure by its name, its highest office, a sphere of its own or of its kind,
// its ghost or its kind; a group by its name, its people or its sort; an
// artifact by its name, its material or its item.

#include <string>

#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/item_types.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/name.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "objects/title_composer.h"
#include "objects/title_draws.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Offices of this precedence or less senior never title a work.
constexpr int16_t PRECEDENCE_BOUND = 30001;

// Hands the whole title to a sphere reference made for the sphere.
void title_by_sphere(int16_t sphere, int32_t form, std::string &out)
{
  // A temporary reference on the stack carries only the sphere number, so a figure or group titled
  // through a sphere gets the same wording as a sphere reference proper.
  general_ref_spherest by_sphere;
  by_sphere.sphere = sphere;
  // The call clears and fills the caller's string itself, so callers return straight after it.
  by_sphere.get_title_words(form, out);
}

// Gives one null answer both for a race without a creature and for a creature without spheres, so
// a non-null list has at least one entry and callers can pass its size to random_below. The
// pointer leads into the loaded raws, and the caller does not own it.
const std::vector<int16_t> *creature_spheres(int32_t race)
{
  const creature_rawst *creature = world.raws.creatures.get_creature(race);
  return creature && !creature->sphere.empty() ? &creature->sphere : nullptr;
}

// Picks a word for the group's type number when its name and its people were passed over. A type
// outside 0 to 10 gives an empty word, which the caller still hands to the composer.
std::string group_word(int16_t type)
{
  switch (type) {
    case 0: { static const char *const W[] = {"Civilization", "the People"}; return title_pick(W); }
    case 1: { static const char *const W[] = {"the Group", "the Settlement", "the People"}; return title_pick(W); }
    case 2: return "the Vessel";
    case 3: { static const char *const W[] = {"the Journey", "the Migration", "the People"}; return title_pick(W); }
    case 4: { static const char *const W[] = {"the Journey", "the People"}; return title_pick(W); }
    case 5: { static const char *const W[] = {"the Religion", "the Faith", "Beliefs"}; return title_pick(W); }
    case 6: { static const char *const W[] = {"the Fighters", "the Company"}; return title_pick(W); }
    case 7: { static const char *const W[] = {"the Outcasts", "the Criminals"}; return title_pick(W); }
    case 8: { static const char *const W[] = {"the Performance", "the Show", "Entertainment", "the Troupe"}; return title_pick(W); }
    case 9: { static const char *const W[] = {"the Merchants", "the Company", "the Traders"}; return title_pick(W); }
    case 10: { static const char *const W[] = {"the Guild", "the Artisans"}; return title_pick(W); }
    default: return {};
  }
}

}  // namespace

// The sphere's name is handed over both as the name word and as the word without an article, since
// no "the" is put before it here.
void general_ref_spherest::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  std::string word;
  get_sphere_name(sphere, word);
  capitalize_string_words(word);
  compose_title(out, form, word, word);
}

// Tries the sources in a fixed order and returns at the first that is taken: name, office, the
// figure's own spheres, the spheres of its race, ghost, and at last its kind. Each later source is
// reached only when the earlier ones are lacking or their draw fails, so moving a step changes how
// often the others appear.
void general_ref_historical_figurest::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  const history_figurest *figure = hist_figure_id == -1 ? nullptr : world.history.find_figure(hist_figure_id);
  if (!figure) return;
  std::string word;
  if (title_name_draw(&figure->name, word)) {
    compose_title_from_word(out, form, word);
    return;
  }
  const entity_positionst *position = figure->get_highest_position(-1, nullptr, nullptr);
  // The draw stands last in the condition, so a figure without a fitting office uses up no random
  // number here. The bound is strict: precedence 30000 can still title a work, 30001 cannot.
  if (position && position->precedence < PRECEDENCE_BOUND && title_one_in_three()) {
    // Works on a copy, so capitalizing does not alter the office's stored name.
    std::string title = position->name[0];
    capitalize_string_words(title);
    compose_title_from_word(out, form, "the " + title);
    return;
  }
  // The emptiness test must come first, because the size is then the range of the random index.
  if (!figure->spheres.empty() && title_one_in_three()) {
    title_by_sphere(figure->spheres[random_below((uint32_t)figure->spheres.size())], form, out);
    return;
  }
  if (const std::vector<int16_t> *spheres = creature_spheres(figure->race); spheres && title_one_in_three()) {
    title_by_sphere((*spheres)[random_below((uint32_t)spheres->size())], form, out);
    return;
  }
  if (figure->flags.is_set(HISTFIG_FLAG_GHOST) && title_one_in_three()) {
    static const char *const GHOST[] = {"the Spirit", "the Dead", "the Ghost"};
    compose_title_from_word(out, form, title_pick(GHOST));
    return;
  }
  // Draws lie below 2147483648, so 1073741824 is an even chance: half the time -1 goes to the name
  // lookup in place of the figure's caste.
  const int32_t caste = random_draw() < 1073741824u ? -1 : figure->caste;
  // 429496730 of 2147483648 is one chance in five for the plural.
  const bool plural = random_draw() < 429496730u;
  std::string kind;
  get_creature_name(figure->race, kind, plural, caste);
  word = "the " + kind;
  capitalize_string_words(word);
  compose_title_from_word(out, form, word);
}

// Uses the group's name if the draw gives it. Otherwise an even draw chooses between its people,
// by a sphere of the race or the creature's name, and the word for its type.
void general_ref_entityst::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  if (world.entities.empty() || entity_id == -1) return;
  const historical_entityst *entity = get_entity();
  if (!entity) return;
  std::string word;
  if (!title_name_draw(&entity->name, word)) {
    // The draw comes before the race test, so a random number is used even for a group without a
    // race, which then goes to the type word.
    if (random_draw() < 1073741824u && entity->race != -1) {
      if (const std::vector<int16_t> *spheres = creature_spheres(entity->race); spheres && title_one_in_three()) {
        title_by_sphere((*spheres)[random_below((uint32_t)spheres->size())], form, out);
        return;
      }
      const creature_rawst *creature = world.raws.creatures.get_creature(entity->race);
      std::string name = creature ? creature->name[random_below(2)] : std::string();
      capitalize_string_words(name);
      word = "the " + name;
    } else {
      word = group_word(entity->type);
    }
  }
  compose_title_from_word(out, form, word);
}

// Falls from the artifact's name to a general word, then to the material or the item's type.
void general_ref_artifactst::get_title_words(int32_t form, std::string &out)
{
  out.clear();
  if (world.artifacts.empty() || artifact_id == -1) return;
  const artifact_recordst *artifact = get_artifact();
  if (!artifact) return;
  std::string word;
  if (title_name_draw(&artifact->name, word)) {
    compose_title_from_word(out, form, word);
    return;
  }
  const itemst *item = artifact->item;
  // About one chance in twenty, and the sure outcome when the record has no item. This return is
  // also what lets the lines below use the item without a further test.
  if (random_draw() < 107374183u || !item) {
    if (random_below(2) == 0) compose_title(out, form, "the Treasure", "Treasure");
    else compose_title(out, form, "the Artifact", "Artifact");
    return;
  }
  // One chance in ten, and drawn only for types with a plain material. The material word stands
  // without "the", unlike the item noun below.
  if (item_type_has_plain_material(item->get_type()) && random_draw() < 214748365u) {
    get_material_class_word(world, word, item->get_mat_type(), item->get_mat_index(), 0, false, MATERIAL_STATE_SOLID);
    capitalize_string_words(word);
  } else {
    std::string noun;
    get_item_type_name(noun, item->get_type(), item->get_subtype(), -1, -1, 1);
    capitalize_string_words(noun);
    word = "the " + noun;
  }
  compose_title_from_word(out, form, word);
}
