// The reasons for a like and the Preferences paragraph of a unit's sheet.
#include "units/unit_preference_text.h"

#include <vector>

#include "core/random.h"
#include "core/record_utils.h"
#include "defs/creature_raw.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/plant/plant_queries.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/creature_words.h"
#include "objects/item_type_name.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_soul.h"
#include "world/material_properties.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Values of unit_preference::type that this file names itself, next to the UNIT_PREFERENCE_ ones.
// A hatred is stored in the same list as the likes, so PREF_HATED has to be filtered out of the
// likes sentence.
constexpr int16_t PREF_HATED = 3, PREF_PLANT = 5, PREF_TREE = 6, PREF_POETIC = 9, PREF_MUSICAL = 10, PREF_DANCE = 11;
// Item types that a food like carries in ids[0]; food_words picks its wording and its fallback by
// them.
constexpr int16_t ITEM_MEAT = 48, ITEM_FISH = 49, ITEM_SEEDS = 53, ITEM_PLANT = 54, ITEM_PLANT_GROWTH = 56,
                  ITEM_DRINK = 69, ITEM_POWDER_MISC = 70, ITEM_CHEESE = 71, ITEM_LIQUID_MISC = 73;

// Reseeds the shared generator, so the choice depends on the seed and the number of phrases alone.
// Whatever draws from fast_random_state next continues from this seed. An empty list returns
// before the state or `out` is touched.
void pick_phrase(std::string &out, const std::vector<std::string> &phrases, uint32_t seed) {
  if (phrases.empty()) return;
  fast_random_state = uint64_t(seed);
  out = phrases[splitmix_below(fast_random_state, uint32_t(phrases.size()))];
}

// The three joiners of a list of n words: ", " before the last two, " and "
// before the last, ".  " after it.
void join(std::string &text, int32_t &left) {
  // The count drops first, so `left` is the number of words still to come. Three words go 3 to 2
  // (", "), 2 to 1 (" and "), 1 to 0 (".  ").
  --left;
  text += left > 1 ? ", " : (left == 1 ? " and " : ".  ");
}

std::string creature_name(int32_t race, bool plural) {
  std::string name;
  // A race outside the list leaves the name empty, which food_words turns into its fallback.
  if (race >= 0 && race < world.raws.creatures.get_creature_count()) get_creature_name(race, name, plural, -1);
  return name;
}

// Searches by the form's id, not by its position in the list, and skips null entries. An id that
// isn't found gives an empty string.
template <class Form>
std::string form_name(const std::vector<Form *> &forms, int32_t id) {
  for (const Form *form : forms)
    if (form && form->id == id) {
      std::string name;
      form->name.get_translated_name(name, true, false);
      return name;
    }
  return {};
}

// Which ids count depends on the type: a material like reads its pair from ids[2] and ids[3], the
// others start from ids[0], as a creature, item type, plant, descriptor or form id.
std::string like_words(const unit_preference &p) {
  const int32_t id = p.ids[0], subtype = p.ids[1];
  const int16_t mat_type = int16_t(p.ids[2]);
  const int32_t mat_index = p.ids[3];
  std::string out;
  switch (p.type) {
    case UNIT_PREFERENCE_MATERIAL: {
      get_material_class_word(world, out, mat_type, mat_index, 0, false, p.value16);
      // A plant's material is worded as its wood or its fabric.
      if (p.value16 == 0 && mat_type >= 419 && mat_type <= 618) {
        // The suffix is added only when value16 is 0. Wood is tested first, so a material with
        // both flags is worded as wood.
        if (material_has_flag(world, MATERIAL_FLAG_WOOD, mat_type, mat_index)) out += " wood";
        else if (material_has_flag(world, MATERIAL_FLAG_THREAD_PLANT, mat_type, mat_index)) out += " fabric";
      }
      return out;
    }
    case UNIT_PREFERENCE_CREATURE: {
      out = creature_name(int16_t(id), true) + " for their ";
      std::string reason;
      // value32 is the seed kept with the like, reread as unsigned; changing it changes the reason
      // shown.
      creature_preference_string(reason, int16_t(id), uint32_t(p.value32));
      return out + reason;
    }
    case UNIT_PREFERENCE_ITEM:
      // The material pair is passed as -1, so the like is worded by item type and subtype, without
      // a material.
      get_item_type_name(out, int16_t(id), int16_t(subtype), -1, -1, -1, 0, false, nullptr, -1, -1, true);
      return out;
    case PREF_PLANT:
    case PREF_TREE: {
      // Plants and trees share this case because both index the one plant list.
      get_plant_name(id, out, false, true);
      out += " for their ";
      std::string reason;
      plant_preference_string(reason, id, uint32_t(p.value32));
      return out + reason;
    }
    case UNIT_PREFERENCE_COLOR: {
      const auto &colors = world.raws.descriptors.colors;
      const int16_t c = int16_t(id);
      return c >= 0 && size_t(c) < colors.size() && colors[size_t(c)] ? "the color " + colors[size_t(c)]->name
                                                                        : std::string("the color ");
    }
    case UNIT_PREFERENCE_SHAPE: {
      const auto &shapes = world.raws.descriptors.shapes;
      const int16_t s = int16_t(id);
      return s >= 0 && size_t(s) < shapes.size() && shapes[size_t(s)] ? shapes[size_t(s)]->name_plural : std::string();
    }
    // The lead-in is added only when the form was found, so a missing form gives no dangling "the
    // words of ". The next two cases do the same.
    case PREF_POETIC: out = form_name(world.poetic_forms, id); return out.empty() ? out : "the words of " + out;
    case PREF_MUSICAL: out = form_name(world.musical_forms, id); return out.empty() ? out : "the sound of " + out;
    case PREF_DANCE: out = form_name(world.dance_forms, id); return out.empty() ? out : "the sight of " + out;
    default: return out;
  }
}

// What a food like names, with its own word when it names nothing known.
std::string food_words(const unit_preference &p) {
  // A food like uses all four ids: item type, subtype, then the material pair. For meat, fish and
  // plants the pair is read as a creature or plant index instead.
  const int16_t type = int16_t(p.ids[0]), subtype = int16_t(p.ids[1]), mat_type = int16_t(p.ids[2]);
  const int32_t mat_index = p.ids[3];
  std::string out;
  auto item_name = [&](int16_t t, int16_t sub, int32_t count) {
    get_item_type_name(out, t, sub, mat_type, mat_index, count, 0, false, nullptr, -1, -1, true);
  };
  const char *fallback = "unknown item";
  switch (type) {
    // The race sits in the low 16 bits of mat_index: 65541 gives creature 5. An index of -1 masks
    // to 65535, which narrows back to -1, so the name stays empty and "unknown meat" is used.
    case ITEM_MEAT: out = creature_name(int16_t(mat_index & 0xffff), false); fallback = "unknown meat"; break;
    // For fish the race is in mat_type, not in mat_index as for meat.
    case ITEM_FISH: out = creature_name(mat_type, false); fallback = "unknown fish"; break;
    case ITEM_SEEDS: item_name(ITEM_SEEDS, -1, 1); fallback = "unknown seeds"; break;
    case ITEM_PLANT:
      // A negative index skips the lookup and leaves `out` empty for the fallback.
      if (mat_index >= 0) get_plant_name(mat_index, out, false, true);
      fallback = "unknown plants";
      break;
    case ITEM_PLANT_GROWTH: item_name(ITEM_PLANT_GROWTH, subtype, -1); fallback = "unknown leaves"; break;
    case ITEM_DRINK: item_name(type, -1, 1); fallback = "unknown drink"; break;
    case ITEM_POWDER_MISC: item_name(type, -1, 1); fallback = "unknown powder"; break;
    case ITEM_CHEESE: item_name(type, -1, 1); fallback = "unknown cheese"; break;
    case ITEM_LIQUID_MISC: item_name(type, -1, 1); fallback = "unknown liquid"; break;
    // Other item types keep their own subtype and the general "unknown item" fallback.
    default: item_name(type, subtype, 1); break;
  }
  return out.empty() ? std::string(fallback) : out;
}

}  // namespace

void creature_preference_string(std::string &out, int32_t creature, uint32_t seed) {
  const creature_rawst *raw =
      creature >= 0 && creature < world.raws.creatures.get_creature_count() ? world.raws.creatures.get_creature(creature)
                                                                             : nullptr;
  if (raw) pick_phrase(out, raw->prefstring, seed);
}

void plant_preference_string(std::string &out, int32_t plant, uint32_t seed) {
  const auto &all = world.raws.plants.plants;
  // Checks the range and then the entry, since the list may hold null plants.
  if (plant >= 0 && size_t(plant) < all.size() && all[size_t(plant)]) pick_phrase(out, all[size_t(plant)]->prefstrings, seed);
}

// Works in two passes: the first counts the noticed entries of each kind, the second writes a
// sentence for each kind that has some. If entries exist but none is noticed, the result is the
// opening tag alone, so a non-empty string does not prove that there are words in it.
std::string unit_preferences_text(const unitst &unit) {
  const unit_soulst *soul = unit.current_soul;
  if (!soul || soul->preferences.empty()) return {};
  std::string text = "[C:7:0:1]";
  auto active = [](const unit_preference *p) { return p && (p->flags & UNIT_PREFERENCE_NOTICED); };
  // These totals are handed to join, which counts them down to 0. Each writing loop must therefore
  // accept exactly the entries counted here; a filter changed in one place only would put " and "
  // and the full stop after the wrong words.
  int32_t likes = 0, foods = 0, hated = 0;
  for (const unit_preference *p : soul->preferences) {
    if (!active(p)) continue;
    if (p->type == UNIT_PREFERENCE_FOOD) ++foods;
    else if (p->type == PREF_HATED) ++hated;
    else ++likes;
  }
  if (likes > 0) {
    std::string name;
    unit.get_current_name().get_native_name(name);
    text += name + " likes ";
    for (const unit_preference *p : soul->preferences) {
      if (!active(p) || p->type == UNIT_PREFERENCE_FOOD || p->type == PREF_HATED) continue;
      text += like_words(*p);
      join(text, likes);
    }
  }
  if (foods > 0) {
    std::string pronoun;
    // The last argument is false because the pronoun stands inside the sentence; the hatred
    // sentence below passes true because the pronoun opens it.
    get_subject_pronoun(unit.sex, pronoun, false);
    text += "When possible, " + pronoun + " prefers to consume ";
    for (const unit_preference *p : soul->preferences) {
      if (!active(p) || p->type != UNIT_PREFERENCE_FOOD) continue;
      text += food_words(*p);
      join(text, foods);
    }
  }
  if (hated > 0) {
    std::string pronoun;
    get_subject_pronoun(unit.sex, pronoun, true);
    text += pronoun + " absolutely detests ";
    for (const unit_preference *p : soul->preferences) {
      if (!active(p) || p->type != PREF_HATED) continue;
      text += creature_name(int16_t(p->ids[0]), true);
      join(text, hated);
    }
  }
  return text;
}
