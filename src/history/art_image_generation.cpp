#include "history/art_image_generation.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/converters/sphere_art_colors.h"
#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// a chances in b.

// A run of four-in-five draws that stops at the first failure, each success
// moving the count on to the next value.
void count_ladder(art_image_elementst &element, int32_t first, int32_t last)
{
  for (int32_t value = first; value <= last; ++value)
    if (random_chance(4, 5)) {
      element.count = value;
      return;
    }
}

void standard_count(art_image_elementst &element)
{
  if (random_below(3) == 0) {
    element.count = -1;
    return;
  }
  count_ladder(element, 1, 5);
}

void shape_count(art_image_elementst &element)
{
  if (random_below(2) == 0) {
    element.count = -1;
    return;
  }
  count_ladder(element, 1, 5);
}

// The chance, by quality, that an image depicts history, a figure or a real
// item (numerator, denominator); quality outside 1..5 never does.
bool quality_chance(int16_t quality, const uint32_t (&table)[5][2])
{
  if (quality < 1 || quality > 5) return false;
  return random_chance(table[quality - 1][0], table[quality - 1][1]);
}
const uint32_t HISTORY_CHANCE[5][2] = {{1, 5}, {1, 2}, {4, 5}, {7, 8}, {9, 10}};
const uint32_t FIGURE_CHANCE[5][2] = {{1, 3}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
const uint32_t ITEM_CHANCE[5][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {7, 8}};

art_image_element_creaturest *add_creature(art_imagest &image, int32_t race, int16_t caste, int32_t figure)
{
  auto element = std::make_unique<art_image_element_creaturest>();
  element->count = 1;
  element->race = race;
  element->caste = caste;
  element->hf_id = figure;
  image.elements.push_back(std::move(element));
  return static_cast<art_image_element_creaturest *>(image.elements.back().get());
}

int32_t uniform_index(size_t size) { return size == 0 ? -1 : int32_t(random_below(uint32_t(size))); }

// A figure shown in person may be shown with one of its unit's likes: the
// active likes of creatures (and hated ones), items, plants and trees, and of
// plant and cheese foods, one picked uniformly.
void show_figure_likes(art_imagest &image, int32_t figure_id)
{
  const unitst *unit = get_unit_by_figure_id(world.units_all, figure_id);
  const unit_soulst *soul = unit ? unit->current_soul : nullptr;
  if (!soul) return;
  std::vector<const unit_preference *> likes;
  for (const unit_preference *like : soul->preferences) {
    if (!like || !(like->flags & 1)) continue;
    const bool food = like->type == 2 && (like->ids[0] == 54 || like->ids[0] == 71);
    if (food || like->type == 1 || like->type == 3 || like->type == 4 || like->type == 5 || like->type == 6)
      likes.push_back(like);
  }
  if (likes.empty()) return;
  likes[random_below(uint32_t(likes.size()))]->add_to_art_image(image, int32_t(image.elements.size()) - 1);
}

// The soul's likes an image may show, by preference kind; the first id names
// the liked thing (an item like gives type, subtype, material type and index).
enum : int16_t {
  LIKED_CREATURE = 1,
  LIKED_ITEM = 4,
  LIKED_PLANT = 5,
  LIKED_TREE = 6,
  LIKED_SHAPE = 8,
  HATED_CREATURE = 3,
};
// Bit 0 of a like's flags marks it as one the soul holds now.
constexpr int8_t LIKE_ACTIVE = 1;

const unit_soulst *soul_of(const unitst *unit) { return unit ? unit->current_soul : nullptr; }

// The active likes of the given kinds, in the soul's order.
std::vector<const unit_preference *> active_likes(const unit_soulst *soul, int16_t kind, int16_t other_kind = -2)
{
  std::vector<const unit_preference *> found;
  if (!soul) return found;
  for (const unit_preference *like : soul->preferences)
    if (like && (like->flags & LIKE_ACTIVE) && (like->type == kind || like->type == other_kind)) found.push_back(like);
  return found;
}

// A uniform pick among the soul's active likes of a kind replaces `index`
// when there is one.
void liked_index(const unit_soulst *soul, int16_t kind, int32_t &index, int16_t other_kind = -2)
{
  std::vector<const unit_preference *> likes = active_likes(soul, kind, other_kind);
  if (!likes.empty()) index = likes[random_below(uint32_t(likes.size()))]->ids[0];
}

// A uniform plant of a finalised list, as its index among all plants.
int32_t random_plant_index(const std::vector<plant_rawst *> &list)
{
  int32_t at = uniform_index(list.size());
  return at < 0 || !list[size_t(at)] ? -1 : list[size_t(at)]->index;
}

// The 69 item kinds an image may show; true where a subtype is drawn.
struct item_outcomest {
  int16_t type;
  bool subtype;
};
const item_outcomest ITEM_OUTCOMES[69] = {
    {24, true}, {39, true}, {1, false},  {5, false},  {6, false},  {7, false},  {8, false},  {9, false},
    {10, false}, {11, false}, {12, false}, {13, true}, {14, true}, {15, false}, {16, false}, {17, false},
    {18, false}, {19, false}, {20, false}, {21, false}, {22, false}, {25, true}, {26, true}, {27, true},
    {74, false}, {28, true}, {29, true}, {32, false}, {33, false}, {34, false}, {35, false}, {36, false},
    {37, false}, {38, false}, {40, false}, {41, false}, {42, false}, {43, false}, {45, false}, {55, false},
    {56, false}, {57, false}, {58, false}, {59, false}, {60, false}, {61, false}, {62, false}, {63, false},
    {64, false}, {65, true}, {66, false}, {67, false}, {68, true}, {71, false}, {77, false}, {78, false},
    {79, false}, {80, false}, {81, false}, {82, false}, {83, false}, {84, false}, {85, false}, {86, true},
    {87, false}, {89, false}, {90, false}, {91, false}, {92, false},
};

const std::vector<itemdefst *> *subtypes_of(int16_t type) { return world.raws.itemdefs.list_for_item_type(type); }

// A uniform pick among the candidates whose weight is at least half the
// best one; null when there are none.
template <typename T>
const T *pick_among_best_half(const std::vector<const T *> &candidates, const std::vector<int32_t> &weights)
{
  if (candidates.empty()) return nullptr;
  const int32_t best = *std::max_element(weights.begin(), weights.end());
  std::vector<const T *> kept;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (weights[i] >= best / 2) kept.push_back(candidates[i]);
  return kept[random_below(uint32_t(kept.size()))];
}

// Whether an item is bound to an artifact record.
bool carries_artifact(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_ARTIFACT)) return false;
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_artifact()) return true;
  return false;
}

// A real artifact to show: one in play (when asked for and allowed), else any
// of the world's artifacts by the value of its item (only those the culture's
// own race made count with an entity); candidates under half the best are
// dropped.
const itemst *pick_artifact_item(const historical_entityst *entity, bool favour_context, bool allow_local_subjects)
{
  std::vector<const itemst *> items;
  std::vector<int32_t> weights;
  if ((favour_context || random_below(2) == 0) && allow_local_subjects) {
    const std::vector<itemst *> &all = world.items.all_items;
    for (size_t i = all.size(); i-- > 0;)
      if (all[i] && carries_artifact(*all[i])) {
        items.push_back(all[i]);
        weights.push_back(0);
      }
  }
  if (items.empty()) {
    for (const artifact_recordst *artifact : world.artifacts) {
      if (!artifact || !artifact->item) continue;
      const itemst *item = artifact->item;
      int32_t weight = 0;
      const auto *made = dynamic_cast<const item_craftedst *>(item);
      if (!entity || (made && made->maker_race == entity->race)) weight = item->get_value(nullptr);
      items.push_back(item);
      weights.push_back(weight);
    }
  }
  return pick_among_best_half(items, weights);
}

// The culture's own list of subtypes of an item type; empty for a type it
// keeps no list of. Its weapons are its fighting weapons followed by its
// digging tools.
std::vector<int16_t> culture_item_list(const historical_entityst &entity, int16_t type)
{
  switch (type) {
  case ITEM_TYPE_INSTRUMENT: return entity.instrument_types;
  case ITEM_TYPE_TOY: return entity.toy_types;
  case ITEM_TYPE_WEAPON: {
    std::vector<int16_t> weapons = entity.weapon_types;
    weapons.insert(weapons.end(), entity.digger_types.begin(), entity.digger_types.end());
    return weapons;
  }
  case ITEM_TYPE_ARMOR: return entity.armor_types;
  case ITEM_TYPE_SHOES: return entity.shoes_types;
  case ITEM_TYPE_SHIELD: return entity.shield_types;
  case ITEM_TYPE_HELM: return entity.helm_types;
  case ITEM_TYPE_GLOVES: return entity.gloves_types;
  case ITEM_TYPE_AMMO: return entity.ammo_types;
  case ITEM_TYPE_PANTS: return entity.pants_types;
  case ITEM_TYPE_SIEGEAMMO: return entity.siege_ammo_types;
  case ITEM_TYPE_TRAPCOMP: return entity.trapcomp_types;
  case ITEM_TYPE_TOOL: return entity.tool_types;
  default: return {};
  }
}

void add_item(art_imagest &image, const unitst *artist, const historical_entityst *entity, int16_t quality,
              bool favour_context, bool allow_local_subjects, bool allow_history)
{
  auto element = std::make_unique<art_image_element_itemst>();
  int16_t subtype = -1;
  const item_outcomest *outcome = nullptr;
  // A kind whose subtypes are all missing cannot be shown; draw again. The
  // kinds without subtypes always stand, so the loop ends.
  for (;;) {
    outcome = &ITEM_OUTCOMES[random_below(69)];
    if (!outcome->subtype) break;
    const std::vector<itemdefst *> *list = subtypes_of(outcome->type);
    if (list && !list->empty()) {
      subtype = int16_t(random_below(uint32_t(list->size())));
      break;
    }
  }
  element->item_type = outcome->type;
  element->item_subtype = subtype;
  // A culture mostly shows the kinds of its own make.
  if (entity && random_chance(4, 5)) {
    std::vector<int16_t> own = culture_item_list(*entity, outcome->type);
    if (!own.empty()) element->item_subtype = own[random_below(uint32_t(own.size()))];
  }
  const itemst *shown = nullptr;
  if (quality_chance(quality, ITEM_CHANCE) && !world.artifacts.empty() && allow_history) {
    shown = pick_artifact_item(entity, favour_context, allow_local_subjects);
  } else if (random_below(2) != 0) {
    std::vector<const unit_preference *> likes = active_likes(soul_of(artist), LIKED_ITEM);
    if (!likes.empty()) {
      const unit_preference *like = likes[random_below(uint32_t(likes.size()))];
      element->item_type = int16_t(like->ids[0]);
      element->item_subtype = int16_t(like->ids[1]);
      element->mat_type = int16_t(like->ids[2]);
      element->mat_index = int16_t(like->ids[3]);
    }
  }
  element->count = 1;
  standard_count(*element);
  if (shown) {
    element->item_type = shown->get_type();
    element->item_subtype = shown->get_subtype();
    element->mat_type = shown->get_mat_type();
    element->mat_index = int16_t(shown->get_mat_index());
    element->item_flags = int32_t(shown->flags);
    element->item_id = shown->id;
    element->count = 1;
  }
  image.elements.push_back(std::move(element));
}

// A figure chosen by how much it counts to the culture (its standing there;
// without an entity every figure weighs 0). The figures now in play are
// asked first when allowed, and only those that count at all; else every
// figure of the world. Figures under half the best weight are passed over.
const history_figurest *pick_important_figure(const historical_entityst *entity, bool favour_context,
                                              bool allow_local_subjects)
{
  const bool first = random_below(2) == 0;
  const bool second = favour_context && random_chance(9, 10);
  std::vector<const history_figurest *> figures;
  std::vector<int32_t> weights;
  if ((first || second) && allow_local_subjects) {
    for (size_t i = world.units_active.size(); i-- > 0;) {
      const unitst *unit = world.units_active[i];
      const history_figurest *figure = unit ? world.history.find_figure(unit->hist_figure_id) : nullptr;
      if (!figure) continue;
      const int32_t weight = figure->get_entity_standing(entity);
      if (weight <= 0) continue;
      figures.push_back(figure);
      weights.push_back(weight);
    }
  }
  if (figures.empty())
    for (const history_figurest *figure : world.history.figures) {
      if (!figure) continue;
      figures.push_back(figure);
      weights.push_back(figure->get_entity_standing(entity));
    }
  return pick_among_best_half(figures, weights);
}

void add_intransitive(art_imagest &image, int32_t subject, int32_t verb)
{
  auto property = std::make_unique<art_image_property_intransitive_verbst>();
  property->subject = subject;
  property->verb = int16_t(verb);
  image.properties.push_back(std::move(property));
}

void add_transitive(art_imagest &image, int32_t subject, int32_t object, int32_t verb)
{
  auto property = std::make_unique<art_image_property_transitive_verbst>();
  property->subject = subject;
  property->object = object;
  property->verb = int16_t(verb);
  image.properties.push_back(std::move(property));
}

// A deity (the image's last element) shown doing what its sphere stands for:
// mostly alone, sometimes before a crowd of the culture's people; else in an
// action with one or a few of them.
void show_deity_at_work(art_imagest &image, int16_t sphere, int16_t culture_race)
{
  const int32_t deity = int32_t(image.elements.size()) - 1;
  if (random_below(5) != 0) {
    std::vector<int32_t> verbs;
    get_sphere_art_verbs(verbs, sphere);
    if (!verbs.empty()) add_intransitive(image, deity, verbs[random_below(uint32_t(verbs.size()))]);
    if (random_one_in(10)) {
      art_image_element_creaturest *crowd = add_creature(image, culture_race, -1, -1);
      crowd->count = -1;
      if (random_below(3) != 0) count_ladder(*crowd, 3, 5);
      add_transitive(image, deity, deity + 1, 1);
    }
    return;
  }
  std::vector<int32_t> main_verbs, second_verbs;
  std::vector<uint8_t> kinds;
  get_sphere_art_actions(main_verbs, second_verbs, kinds, sphere);
  if (main_verbs.empty()) return;
  const size_t k = random_below(uint32_t(main_verbs.size()));
  art_image_element_creaturest *other = add_creature(image, culture_race, -1, -1);
  other->count = -1;
  standard_count(*other);
  const int32_t companion = deity + 1;
  // The kinds: the other does it to the deity; the deity does it to the
  // other; each does a verb of its own, the deity first; the other first.
  switch (kinds[k]) {
  case 0: add_transitive(image, companion, deity, main_verbs[k]); break;
  case 1: add_transitive(image, deity, companion, main_verbs[k]); break;
  case 2:
    add_intransitive(image, deity, main_verbs[k]);
    add_intransitive(image, companion, second_verbs[k]);
    break;
  default:
    add_intransitive(image, companion, main_verbs[k]);
    add_intransitive(image, deity, second_verbs[k]);
    break;
  }
}

// Makes the image the scene of an event about the subject, when one up to
// the cut-off year exists; whether it did.
bool show_event_about(art_imagest &image, int16_t about, int32_t subject_id, int32_t last_year)
{
  const history_eventst *event = world.history.pick_event_about(about, subject_id, last_year);
  if (!event) return false;
  image.event_id = event->id;
  event->fill_art_image(image);
  return true;
}

// The region at the site's world square, -1 without one.
int32_t region_of_site(const world_sitest &site)
{
  const world_regionst *region = world_get_region_at(world.world_data, site.pos_x, site.pos_y);
  return region ? region->id : -1;
}

// An event about the culture, the place or the place's region, one search
// each for the subjects there are, then a uniform pick among those found.
bool show_local_event(art_imagest &image, const historical_entityst *entity, const world_sitest *site,
                      int32_t last_year)
{
  std::vector<const history_eventst *> found;
  if (entity)
    if (const history_eventst *event = world.history.pick_event_about(EVENT_ABOUT_ENTITY, entity->id, last_year))
      found.push_back(event);
  if (site) {
    if (const history_eventst *event = world.history.pick_event_about(EVENT_ABOUT_SITE, site->id, last_year))
      found.push_back(event);
    const int32_t region = region_of_site(*site);
    if (region != -1)
      if (const history_eventst *event = world.history.pick_event_about(EVENT_ABOUT_REGION, region, last_year))
        found.push_back(event);
  }
  if (found.empty()) return false;
  const history_eventst *event = found[random_below(uint32_t(found.size()))];
  image.event_id = event->id;
  event->fill_art_image(image);
  return true;
}

void free_composition(art_imagest &image, unitst *artist, const historical_entityst *entity,
                      const world_sitest *site, int16_t quality, bool favour_context, bool allow_local_subjects,
                      bool allow_history, int32_t last_year, int16_t source_kind, int16_t culture_race)
{
  if ((favour_context || random_below(3) == 0) && quality_chance(quality, HISTORY_CHANCE) && allow_history &&
      show_local_event(image, entity, site, last_year))
    return;
  int32_t kind = ART_IMAGE_ELEMENT_CREATURE;
  const int32_t *weights = entity && entity->entity_raw ? entity->entity_raw->art_image_element_modifier : nullptr;
  int32_t total = 0;
  if (weights)
    for (int i = 0; i < 5; ++i) total += weights[i] > 0 ? weights[i] : 0;
  if (total > 0) {
    int32_t draw = int32_t(random_below(uint32_t(total)));
    for (int i = 0, sum = 0; i < 5; ++i) {
      sum += weights[i] > 0 ? weights[i] : 0;
      if (draw < sum) {
        kind = i;
        break;
      }
    }
  } else {
    kind = int32_t(random_below(5));
  }
  if (source_kind == ART_IMAGE_SOURCE_ITEM) kind = ART_IMAGE_ELEMENT_CREATURE;

  int32_t main_index = -1;
  switch (kind) {
  case ART_IMAGE_ELEMENT_CREATURE:
    main_index = uniform_index(world.raws.creatures.creatures.size());
    if (random_chance(4, 10)) {
      if (culture_race != -1) main_index = culture_race;
      if (quality_chance(quality, FIGURE_CHANCE) && allow_history) {
        if (const history_figurest *figure = pick_important_figure(entity, favour_context, allow_local_subjects)) {
          add_creature(image, figure->race, figure->caste, figure->global_id);
          show_figure_likes(image, figure->global_id);
          return;
        }
      }
    } else if (artist && random_chance(4, 5)) {
      // The artist's deity, when the artist's faith is strong enough.
      if (const history_figurest *figure = world.history.find_figure(artist->hist_figure_id)) {
        std::vector<int32_t> weights, deities;
        int32_t strongest = 0;
        for (size_t i = figure->histfig_links.size(); i-- > 0;) {
          const histfig_hf_linkst *link = figure->histfig_links[i];
          if (!link || link->get_type() != HISTFIG_HF_LINK_DEITY || link->link_strength <= 0) continue;
          const history_figurest *deity = world.history.find_figure(link->target_hf);
          if (!deity || !deity->flags.is_set(HISTFIG_FLAG_DEITY)) continue;
          deities.push_back(link->target_hf);
          weights.push_back(link->link_strength);
          strongest = std::max<int32_t>(strongest, link->link_strength);
        }
        if (!deities.empty() && random_below_int(110) < strongest) {
          const int32_t at = weighted_random_index(weights);
          const history_figurest *deity = world.history.find_figure(deities[size_t(std::max(at, 0))]);
          add_creature(image, deity->race, deity->caste, deity->global_id);
          if (!deity->spheres.empty()) {
            const int16_t sphere = deity->spheres[random_below(uint32_t(deity->spheres.size()))];
            if (sphere != -1) show_deity_at_work(image, sphere, culture_race);
          }
          return;
        }
      }
      // A creature the artist likes (or loathes) in place of the drawn one.
      liked_index(soul_of(artist), LIKED_CREATURE, main_index, HATED_CREATURE);
    }
    break;
  case ART_IMAGE_ELEMENT_PLANT:
    main_index = random_plant_index(world.raws.plants.shrubs);
    if (artist && random_chance(4, 5)) liked_index(soul_of(artist), LIKED_PLANT, main_index);
    break;
  case ART_IMAGE_ELEMENT_TREE:
    main_index = random_plant_index(world.raws.plants.trees);
    if (artist && random_chance(4, 5)) liked_index(soul_of(artist), LIKED_TREE, main_index);
    break;
  case ART_IMAGE_ELEMENT_SHAPE: {
    const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
    int32_t shape = shapes.size() < 2 ? 0 : int32_t(random_below(uint32_t(shapes.size())));
    if (artist && random_chance(4, 5)) liked_index(soul_of(artist), LIKED_SHAPE, shape);
    auto element = std::make_unique<art_image_element_shapest>();
    shape_count(*element);
    element->shape_id = shape;
    if (shape >= 0 && shape < int32_t(shapes.size()) && shapes[size_t(shape)] && !shapes[size_t(shape)]->adj.empty())
      element->shape_adjective = int16_t(random_below(uint32_t(shapes[size_t(shape)]->adj.size())));
    image.elements.push_back(std::move(element));
    return;
  }
  default:
    add_item(image, artist, entity, quality, favour_context, allow_local_subjects, allow_history);
    return;
  }
  std::unique_ptr<art_image_elementst> element(make_art_image_element(kind));
  element->count = -1;
  element->set_main_index(main_index);
  standard_count(*element);
  image.elements.push_back(std::move(element));
}

}  // namespace

void generate_art_image(art_imagest &image, unitst *artist, const historical_entityst *entity,
                        const world_sitest *site, int16_t quality, bool favour_context, bool allow_local_subjects,
                        bool allow_history, int32_t year_made, int16_t source_kind, int32_t subject_kind,
                        int32_t subject_id, int16_t subject_sub_id)
{
  if (year_made == -1) {
    image.year = year;
    image.year_tick = season_count;
  } else {
    image.year = year_made;
    image.year_tick = -1;
  }
  image.event_id = -1;
  image.elements.clear();
  image.properties.clear();
  int16_t culture_race = entity ? entity->race : -1;

  switch (subject_kind) {
  case ART_IMAGE_SUBJECT_FIGURE:
    // A scene from the figure's life, else the figure in person with one of
    // its likes.
    if (const history_figurest *figure = world.history.find_figure(subject_id)) {
      if (show_event_about(image, EVENT_ABOUT_FIGURE, subject_id, year_made)) break;
      add_creature(image, figure->race, figure->caste, figure->global_id);
      show_figure_likes(image, figure->global_id);
    }
    break;
  case ART_IMAGE_SUBJECT_FIGURE_NO_EVENT:
    if (const history_figurest *figure = world.history.find_figure(subject_id))
      add_creature(image, figure->race, figure->caste, figure->global_id);
    break;
  case ART_IMAGE_SUBJECT_SITE: {
    // The people of the site: its holder, else the entity the site names.
    if (show_event_about(image, EVENT_ABOUT_SITE, subject_id, year_made)) break;
    const world_sitest *subject =
        subject_id == -1 || !world.world_data ? nullptr : world.world_data->find_site(subject_id);
    const historical_entityst *people = subject ? get_site_owner(*subject) : nullptr;
    if (subject && !people) people = find_entity_by_id(world.entities, subject->founder_entity_id);
    if (people) add_creature(image, people->race, -1, -1);
    break;
  }
  case ART_IMAGE_SUBJECT_ENTITY:
    if (show_event_about(image, EVENT_ABOUT_ENTITY, subject_id, year_made)) break;
    if (const historical_entityst *subject = find_entity_by_id(world.entities, subject_id))
      add_creature(image, subject->race, -1, -1);
    break;
  case ART_IMAGE_SUBJECT_RACE:
    add_creature(image, subject_id, subject_sub_id, -1);
    break;
  default:
    free_composition(image, artist, entity, site, quality, favour_context, allow_local_subjects, allow_history,
                     year_made, source_kind, culture_race);
    break;
  }
  // The artist is credited whatever the image shows.
  if (artist && artist->hist_figure_id != -1)
    if (history_figurest *figure = world.history.find_figure(artist->hist_figure_id)) ++figure->art_count;
}
