/*
 * Builds a set of divination dice and a reading for each throw they can give.
 * give_deity_divination_set collects face counts from a culture's tools and hands them to
 * generate_divination_set, which draws the dice, gives each a new or shared image set, fills the
 * faces and then lists the throws. A share of the throws becomes blessings and curses, tied to
 * generated interactions; the rest keep neutral readings. The new sets go into the world's lists
 * under ids from its global counters. Choices come from the shared random generator, so adding or
 * reordering a draw changes what follows.
 */
#include "history/divination_set_generation.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/converters/sphere_converters.h"
#include "defs/entity_raw.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/itemdef.h"
#include "defs/misc/descriptors.h"
#include "defs/scripting/history_generation_requests.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/culture_records.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/language.h"
#include "history/world_history.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_gen_params.h"

namespace {

// Selects the tools whose shapes supply face counts, and also marks each new image set.
constexpr int16_t TOOL_USE_DIVINATION = 24;
constexpr int32_t TOOL_FLAG_NOT_FOR_DIVINATION = 18;
constexpr int32_t MAX_DICE = 5, MAX_OUTCOMES_BEFORE_LAST_DIE = 25;
constexpr int32_t NEUTRAL_READINGS = 120;
constexpr int32_t OUTCOME_NEUTRAL = 4;
// The intransitive verbs a face image may show; 14 is the one it falls back to.
constexpr int16_t FACE_VERBS[] = {4, 10, 11, 14, 15, 18, 19, 22, 23, 27, 28, 29, 31, 36, 47};
constexpr int16_t FALLBACK_VERB = 14;

// The mode decides what a face's two references mean: chunk and slot of an art image, language and
// word for a symbol, shape and adjective for a shape. Pips and numerals leave both at -1 and use
// only the number.
enum face_mode : int32_t { FACE_IMAGE = 0, FACE_SYMBOL = 1, FACE_SHAPE = 2, FACE_PIPS = 3, FACE_NUMERAL = 4 };

// Elements are only swapped, so the list keeps its contents; an empty list draws nothing.
template <typename T>
void shuffle_divination_list(std::vector<T> &list)
{
  for (size_t i = 0; i < list.size(); ++i) std::swap(list[i], list[random_below(uint32_t(list.size()))]);
}

template <typename T>
bool set_holds(const std::vector<T> &list, const T &value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

int16_t random_face_verb() { return FACE_VERBS[random_below(uint32_t(std::size(FACE_VERBS)))]; }

// What one set's face images have shown so far: each subject once per set.
struct image_choicest {
  // Filled by try_face_subject and shared by all dice of one divination set, so a subject used on
  // one die is also refused on the next. An item is remembered as its type and subtype together,
  // since subtypes of different item types can have equal numbers.
  std::vector<int16_t> verbs;
  std::vector<std::pair<int16_t, int16_t>> items;
  std::vector<int32_t> creatures;
};

// Adds a creature and, unless the verb is negative, a property making it the doer. The property
// refers to the creature by its position among the elements, so that index is taken before the
// element is pushed.
void add_face_creature(art_imagest &image, int32_t race, int32_t count, int16_t verb)
{
  auto element = std::make_unique<art_image_element_creaturest>();
  element->race = race;
  element->count = count;
  const int32_t subject = int32_t(image.elements.size());
  image.elements.push_back(std::move(element));
  if (verb < 0) return;
  auto property = std::make_unique<art_image_property_intransitive_verbst>();
  property->subject = subject;
  property->verb = verb;
  image.properties.push_back(std::move(property));
}

// One attempt at a subject not yet shown in the set; false when the attempt
// found only used ones.
bool try_face_subject(art_imagest &image, const historical_entityst &culture, image_choicest &used,
                      const std::vector<int32_t> &creatures)
{
  // The two draws give three equal chances: one in three for the culture's own race with a verb,
  // then half of the remaining two thirds for an item, and the last third for a creature from its
  // animal lists.
  if (random_below(3) == 0) {
    const int16_t verb = random_face_verb();
    if (set_holds(used.verbs, verb)) return false;
    used.verbs.push_back(verb);
    add_face_creature(image, culture.race, 1, verb);
    return true;
  }
  if (random_below(2) == 0) {
    const std::pair<const std::vector<int16_t> *, int16_t> lists[] = {
        {&culture.digger_types, 24},    {&culture.weapon_types, 24},   {&culture.training_weapon_types, 24},
        {&culture.armor_types, 25},     {&culture.ammo_types, 39},     {&culture.helm_types, 28},
        {&culture.gloves_types, 29},    {&culture.shoes_types, 26},    {&culture.pants_types, 60},
        {&culture.shield_types, 27},    {&culture.trapcomp_types, 68}, {&culture.toy_types, 14},
        {&culture.instrument_types, 13}, {&culture.siege_ammo_types, 65}, {&culture.tool_types, 86}};
    // Redraws while the chosen list is empty, and gives up after 100 draws so that a culture
    // without any items cannot hang the loop. A used item ends the attempt at once; the caller
    // decides whether to try again.
    for (int32_t draw = 0; draw < 100; ++draw) {
      const auto &[list, type] = lists[random_below(uint32_t(std::size(lists)))];
      if (list->empty()) continue;
      const std::pair<int16_t, int16_t> item{type, (*list)[random_below(uint32_t(list->size()))]};
      if (set_holds(used.items, item)) return false;
      used.items.push_back(item);
      auto element = std::make_unique<art_image_element_itemst>();
      element->item_type = item.first;
      element->item_subtype = item.second;
      image.elements.push_back(std::move(element));
      return true;
    }
    return false;
  }
  if (creatures.empty()) return false;
  const int32_t race = creatures[random_below(uint32_t(creatures.size()))];
  if (set_holds(used.creatures, race)) return false;
  used.creatures.push_back(race);
  // Nine in ten of these creatures are shown without a verb, as -1 makes add_face_creature skip
  // the property.
  const int16_t verb = random_below(10) == 0 ? random_face_verb() : int16_t(-1);
  add_face_creature(image, race, 1, verb);
  return true;
}

// Allocates an art image and points the face at it by chunk and slot. The face is filled in before
// the null check, so it holds a mode and number even when no image comes back.
void compose_face_image(image_set_facest &face, const historical_entityst *culture, image_choicest &used,
                        const std::vector<int32_t> &creatures)
{
  int32_t chunk = -1;
  int16_t slot = -1;
  art_imagest *image = allocate_art_image(world.art_images, chunk, slot);
  face.mode = FACE_IMAGE;
  face.ref1 = chunk;
  face.ref2 = slot;
  face.number = 1;
  if (!image) return;
  image->clear();
  image->year = year;
  image->year_tick = season_count;
  image->event_id = -1;
  if (!culture) {
    add_face_creature(*image, 0, -1, -1);
  } else {
    bool made = false;
    for (int32_t attempt = 0; attempt < 100 && !made; ++attempt)
      made = try_face_subject(*image, *culture, used, creatures);
    // After 100 failed attempts the culture's own race with the fallback verb is used. This is not
    // entered in the used lists, so it may appear on several faces.
    if (!made) add_face_creature(*image, culture->race, 1, FALLBACK_VERB);
  }
  image->source_kind = ART_IMAGE_SOURCE_NONE;
  image->mat_type = -1;
  image->mat_index = -1;
  image->quality = 0;
  image->artist_hf_id = -1;  // and no bearer: clear() dropped it
}

// The faces of one new die.
struct face_sourcest {
  int32_t language = -1;
  std::vector<int32_t> symbol_words;
  std::vector<int32_t> shape_pairs;  // entries of the simple-shape table
  std::vector<int32_t> pips_counts, numeral_counts;
};

// Used when the wanted pips or numerals are already taken. Symbols need a language, a won coin
// toss and a word for each face; otherwise shapes are used, or images when there are none.
int32_t fallback_mode(const face_sourcest &src, int32_t faces)
{
  if (src.language != -1 && random_below(2) == 0 && int32_t(src.symbol_words.size()) >= faces) return FACE_SYMBOL;
  if (!src.shape_pairs.empty()) return FACE_SHAPE;
  return FACE_IMAGE;
}

int32_t choose_face_mode(face_sourcest &src, int32_t faces)
{
  // Masking to 31 bits and shifting by 29 leaves two bits, so d runs from 0 to 3 with equal
  // chances. Zero keeps the image mode, which is also what remains when symbols or shapes cannot
  // be had.
  const uint32_t d = (mt_genrand() & 0x7fffffffu) >> 29;
  int32_t mode = FACE_IMAGE;
  if (d == 1) {
    if (src.language != -1 && int32_t(src.symbol_words.size()) >= faces) mode = FACE_SYMBOL;
    else if (!src.shape_pairs.empty()) mode = FACE_SHAPE;
  } else if (d == 2) {
    if (!src.shape_pairs.empty()) mode = FACE_SHAPE;
  } else if (d == 3) {
    // Seven or more faces always give numerals, without a second draw. Each count is then recorded
    // per style: with one six-faced die in pips, another that picks pips goes to fallback_mode,
    // while one that picks numerals may still have them.
    mode = faces >= 7 || random_below(2) == 0 ? FACE_NUMERAL : FACE_PIPS;
    std::vector<int32_t> &shown = mode == FACE_PIPS ? src.pips_counts : src.numeral_counts;
    if (set_holds(shown, faces)) return fallback_mode(src, faces);
    shown.push_back(faces);
  }
  return mode;
}

// Fills a set with faces of a single mode. Shuffling first and then walking the list gives
// distinct entries until it runs out. Symbols never wrap, because their mode requires at least as
// many words as faces; shapes can, so with 4 shapes on 6 faces the fifth face repeats the first.
void make_faces(image_setst &set, int32_t faces, face_sourcest &src, const historical_entityst *culture,
                image_choicest &used, const std::vector<int32_t> &creatures)
{
  const int32_t mode = choose_face_mode(src, faces);
  set.faces.assign(size_t(faces), image_set_facest{});
  if (mode == FACE_SYMBOL) shuffle_divination_list(src.symbol_words);
  if (mode == FACE_SHAPE) shuffle_divination_list(src.shape_pairs);
  const descriptor_listsst &descriptors = world.raws.descriptors;
  for (int32_t i = 0; i < faces; ++i) {
    image_set_facest &face = set.faces[size_t(i)];
    switch (mode) {
      case FACE_SYMBOL:
        face = {FACE_SYMBOL, src.language, src.symbol_words[size_t(i) % src.symbol_words.size()], 1};
        break;
      case FACE_SHAPE: {
        const size_t entry = size_t(src.shape_pairs[size_t(i) % src.shape_pairs.size()]);
        face = {FACE_SHAPE, descriptors.simple_shape_shape[entry], descriptors.simple_shape_adjective[entry], 1};
        break;
      }
      case FACE_PIPS:
      case FACE_NUMERAL: face = {mode, -1, -1, i + 1}; break;
      default: compose_face_image(face, culture, used, creatures);
    }
  }
}

// Gathers what the dice can show. Symbol words need both spheres and a translation for the
// culture; words are kept once each, so the list's size is the number of different symbols
// available.
face_sourcest face_sources(const std::vector<int16_t> *spheres, const historical_entityst *culture)
{
  face_sourcest src;
  if (culture && culture->entity_raw && !culture->entity_raw->translation_token.empty())
    src.language = world.language.find_translation(culture->entity_raw->translation_token);
  if (spheres && src.language != -1) {
    std::vector<int32_t> select, cull;
    for (auto it = spheres->rbegin(); it != spheres->rend(); ++it) {
      std::vector<int32_t> s, c;
      get_sphere_symbol_ids(*it, s, c);
      for (int32_t id : s)
        if (!set_holds(select, id)) select.push_back(id);
      for (int32_t id : c)
        if (!set_holds(cull, id)) cull.push_back(id);
    }
    remove_listed_values(cull, select);
    name_word_setst first, second;
    collect_symbol_words(world.language, first, second, select, {}, cull);
    for (const std::vector<int32_t> &row : first.words)
      for (int32_t word : row)
        if (!set_holds(src.symbol_words, word)) src.symbol_words.push_back(word);
  }
  // With no words the language is dropped as well, so the mode choosers need not consider symbols.
  if (src.symbol_words.empty()) src.language = -1;
  for (size_t i = 0; i < world.raws.descriptors.simple_shape_shape.size(); ++i) src.shape_pairs.push_back(int32_t(i));
  return src;
}

// The hints by which a made interaction says which special reading it is.
int32_t outcome_kind_of_hint(int32_t hint)
{
  switch (hint) {
    case 11: return 0;  // medium blessing
    case 12: return 1;  // minor blessing
    case 9: return 2;   // medium curse
    case 10: return 3;  // minor curse
    default: return -1;
  }
}

}  // namespace

// Counts are not deduplicated: a number of faces offered by several tool shapes appears several
// times and is drawn that much more often. The result is empty when no tool qualifies.
std::vector<int32_t> divination_face_counts(const historical_entityst &culture)
{
  std::vector<int32_t> counts;
  const std::vector<itemdefst *> &tools = world.raws.itemdefs.tools;
  const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
  for (int16_t subtype : culture.tool_types) {
    if (subtype < 0 || size_t(subtype) >= tools.size()) continue;
    const auto *tool = static_cast<const itemdef_toolst *>(tools[size_t(subtype)]);
    if (!set_holds(tool->tool_use, TOOL_USE_DIVINATION) || tool->flags.is_set(TOOL_FLAG_NOT_FOR_DIVINATION)) continue;
    for (int32_t shape : tool->shape_index)
      if (shape >= 0 && size_t(shape) < shapes.size()) counts.push_back(shapes[size_t(shape)]->face_count);
  }
  return counts;
}

// Returns nullptr for an id that finds nothing or for empty face counts, before any id is used or
// set is made. An id of -1 means no deity or no religion and is accepted.
divination_setst *generate_divination_set(int32_t deity_hfid, int32_t entity_id,
                                          const std::vector<int32_t> &face_counts,
                                          const std::vector<int16_t> *spheres, const historical_entityst *culture)
{
  const historical_entityst *religion = nullptr;
  if (entity_id != -1) {
    religion = find_entity_by_id(world.entities, entity_id);
    if (!religion) return nullptr;
  }
  const history_figurest *deity = nullptr;
  if (deity_hfid != -1) {
    deity = world.history.find_figure(deity_hfid);
    if (!deity) return nullptr;
  }
  if (face_counts.empty()) return nullptr;

  face_sourcest src = face_sources(spheres, culture);
  std::vector<int32_t> dice;
  int32_t outcomes = 1;
  for (;;) {
    // At least one face is required: the count later serves as a divisor, and an empty face list
    // means a die is still to be filled.
    const int32_t faces = std::max(face_counts[random_below(uint32_t(face_counts.size()))], 1);
    // The limit applies to the throws including the new die, and only the first die is exempt.
    // After a 6, a second 6 would give 36 and is dropped, but 4 and 6 give 24 and stay. After each
    // die kept there is a four in five chance to stop.
    if (outcomes * faces > MAX_OUTCOMES_BEFORE_LAST_DIE && !dice.empty()) break;
    outcomes *= faces;
    dice.push_back(faces);
    if (int32_t(dice.size()) >= MAX_DICE || random_below(5) < 4) break;
  }

  std::vector<int32_t> creatures;
  if (culture)
    for (const entity_creature_listst &list : culture->resources.animals)
      creatures.insert(creatures.end(), list.race.begin(), list.race.end());
  image_choicest used;
  std::vector<image_setst *> die_sets;
  for (size_t i = 0; i < dice.size(); ++i) {
    std::vector<size_t> same;
    for (size_t j = 0; j < i; ++j)
      if (dice[j] == dice[i]) same.push_back(j);
    // A die with as many faces as an earlier one usually shares its image set, so both hold the
    // same pointer and later the same id.
    if (i > 0 && random_below(5) < 4 && !same.empty()) {
      die_sets.push_back(die_sets[same[random_below(uint32_t(same.size()))]]);
      continue;
    }
    auto *set = new image_setst();
    set->id = next_image_set_global_id++;
    set->state = 0;
    set->tool_uses = {TOOL_USE_DIVINATION};
    id_vector_insert(set, world.image_sets);
    die_sets.push_back(set);
  }
  // A shared set is filled at its first die and skipped afterwards, since its faces are no longer
  // empty.
  for (size_t i = 0; i < dice.size(); ++i)
    if (die_sets[i]->faces.empty()) make_faces(*die_sets[i], dice[i], src, culture, used, creatures);

  auto *set = new divination_setst();
  set->id = next_divination_set_global_id++;
  set->deity_hfid = deity_hfid;
  set->entity_id = entity_id;
  for (const image_setst *die : die_sets) set->image_set_ids.push_back(die->id);
  id_vector_insert(set, world.divination_sets);

  std::vector<int32_t> readings(NEUTRAL_READINGS);
  for (int32_t i = 0; i < NEUTRAL_READINGS; ++i) readings[size_t(i)] = i;
  set->outcomes.resize(size_t(outcomes));
  for (int32_t n = 0; n < outcomes; ++n) {
    // Neutral readings are dealt like a deck: none repeats within a block of 120 throws, and the
    // deck is reshuffled for the next block.
    if (n % NEUTRAL_READINGS == 0) shuffle_divination_list(readings);
    divination_outcomest &outcome = set->outcomes[size_t(n)];
    // The throw's number is split into one face index per die, counted from 0, with the first die
    // changing fastest. For dice of 4 and 6 faces, throw 13 gives 13 % 4 = 1, then 3 % 6 = 3.
    for (int32_t rest = n, i = 0; i < int32_t(dice.size()); ++i) {
      outcome.faces.push_back(rest % dice[size_t(i)]);
      rest /= dice[size_t(i)];
    }
    outcome.kind = OUTCOME_NEUTRAL;
    outcome.value = readings[size_t(n % NEUTRAL_READINGS)];
  }

  // Integer division leaves small sets with few specials or none. With 24 throws, medium is 2 and
  // minor 6, so 16 become special and 8 stay neutral. The total is at most seven tenths of the
  // throws, so the redraw loop below can always find a neutral one.
  const int32_t medium = outcomes / 10, minor = outcomes / 4;
  const int32_t special[4] = {medium, minor, medium, minor};
  for (int32_t kind = 0; kind < 4; ++kind)
    for (int32_t k = 0; k < special[kind]; ++k)
      for (;;) {
        divination_outcomest &outcome = set->outcomes[random_below(uint32_t(outcomes))];
        if (outcome.kind != OUTCOME_NEUTRAL) continue;
        outcome.kind = kind;
        // Marks a special throw that still waits for its interaction.
        outcome.value = -1;
        break;
      }

  if (medium > 0 || minor > 0) {
    // Each recognised hint of a deity source claims the first waiting throw of its kind and stores
    // the interaction's index there. A throw that no hint claims keeps -1.
    for (int32_t index : generate_divination_interactions(religion, deity, outcomes)) {
      const interactionst *interaction = world.raws.interactions.definitions[size_t(index)];
      for (const interaction_sourcest *source : interaction->sources) {
        if (source->get_type() != INTERACTION_SOURCE_DEITY) continue;
        for (int32_t hint : static_cast<const interaction_source_deityst *>(source)->usage_hints) {
          const int32_t kind = outcome_kind_of_hint(hint);
          if (kind < 0) continue;
          for (divination_outcomest &outcome : set->outcomes)
            if (outcome.kind == kind && outcome.value == -1) {
              outcome.value = index;
              break;
            }
        }
      }
    }
  }
  return set;
}

// Makes a set tied to the deity alone, with no religion, and records its id on the figure. Returns
// nullptr, with the figure unchanged, when divination is disabled, there is no culture, or its
// tools give no face counts. The info records are created only once a set exists.
divination_setst *give_deity_divination_set(history_figurest &deity, const historical_entityst *culture)
{
  if (!world.world_gen_params.allow_divination || !culture) return nullptr;
  const std::vector<int32_t> faces = divination_face_counts(*culture);
  if (faces.empty()) return nullptr;
  divination_setst *set = generate_divination_set(deity.global_id, -1, faces, &deity.spheres, culture);
  if (!set) return nullptr;
  if (!deity.info) deity.info = new histfig_infost();
  if (!deity.info->mpp) deity.info->mpp = std::make_unique<history_figure_mppst>();
  deity.info->mpp->associated_divination_set_id.push_back(set->id);
  return set;
}
