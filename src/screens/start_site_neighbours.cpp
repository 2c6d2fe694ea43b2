// The chooser's neighbours: for each kind of civilisation the nearest one
// within a month's travel of the chosen square or rectangle, with how it
// stands with the player's civilisation and how many of its people can be
// reached, and the lines that tell them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/viewscreen_choose_start_site.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint32_t NEIGHBOUR_ENTITY_GONE = 16;
// Of an entity's animal lists.
constexpr int32_t ENTITY_ANIMALS_WAGONS = 1, ENTITY_ANIMALS_PACK = 2, ENTITY_ANIMALS_WAGON_PULLERS = 3;

// Travel steps from the last spread to the site's square; -1 unreached.
int32_t steps_to(const world_datast &data, const world_sitest &site)
{
  if (!data.in_map(site.pos_x, site.pos_y)) return -1;
  // The mark holds the base plus the steps: with a base of 1000, a mark of 1004 is 4 steps away,
  // while 998 does not belong to the last spread and counts as unreached.
  const int32_t mark = data.square(site.pos_x, site.pos_y).spread_mark;
  return mark >= data.spread_base ? mark - data.spread_base : -1;
}

// The result is the slot of a civilisation in all the neighbour lists, so civilisations that share
// a definition also share a slot. Definitions are matched by pointer, and -1 means that the
// entity's is not in the list.
int32_t definition_index(const historical_entityst &entity)
{
  const std::vector<entity_rawst *> &defs = world.raws.entity_definitions;
  auto at = std::find(defs.begin(), defs.end(), entity.entity_raw);
  return at == defs.end() ? -1 : int32_t(at - defs.begin());
}

// The sites of the entity: its own links with any of the bits, and the
// holding links of the site governments it has as children.
std::vector<const world_sitest *> sites_of(const world_datast &data, const historical_entityst &entity)
{
  std::vector<const world_sitest *> out;
  auto add = [&](const historical_entityst &holder, int32_t bits) {
    for (const entity_site_linkst *link : holder.site_links) {
      if (!link || !(link->flags & bits)) continue;
      const world_sitest *site = data.find_site(link->site_id);
      // A site can be linked both by the entity and by a child government; without this test its
      // people would be summed twice in the population count.
      if (site && std::find(out.begin(), out.end(), site) == out.end()) out.push_back(site);
    }
  };
  add(entity, 0x1 | 0x4 | 0x20);
  // Goes one level down only: the children of a child government are not followed.
  for (const entity_entity_linkst *link : entity.entity_links) {
    if (!link || link->type != 1) continue;
    const historical_entityst *child = find_entity_by_id(world.entities, link->target);
    if (child && child->type == 1) add(*child, 0x1);
  }
  return out;
}

bool links_as_child(const historical_entityst &parent, int32_t child_id)
{
  for (const entity_entity_linkst *link : parent.entity_links)
    if (link && link->type == 1 && link->target == child_id) return true;
  return false;
}

// The bounds are exclusive and must stay ascending, because the first band above the number wins:
// 24 is "few dozen", 25 is "some dozens", and 1500000 passes every band and becomes "millions".
const char *detailed_population_word(int32_t p)
{
  struct bandst {
    int32_t below;
    const char *word;
  };
  static const bandst BANDS[] = {
      {10, "few"},           {25, "few dozen"},          {80, "some dozens"},        {120, "a hundred"},
      {175, "over a hundred"}, {250, "a few hundred"},   {750, "hundreds"},          {1500, "a thousand"},
      {2500, "two thousand"}, {3500, "three thousand"},  {4500, "four thousand"},    {5500, "five thousand"},
      {6500, "six thousand"}, {7500, "seven thousand"},  {8500, "eight thousand"},   {9500, "nine thousand"},
      {15000, "ten thousand"}, {25000, "twenty thousand"}, {35000, "thirty thousand"}, {45000, "forty thousand"},
      {55000, "fifty thousand"}, {65000, "sixty thousand"}, {75000, "seventy thousand"},
      {85000, "eighty thousand"}, {95000, "ninety thousand"}, {150000, "hundred thousand"},
      {950000, "hundred thousands"}, {1500000, "one million"}};
  for (const bandst &band : BANDS)
    if (p < band.below) return band.word;
  return "millions";
}

}  // namespace

// Nine steps make a day, rounded down, so 18 steps read "2 days' travel" and 30, the farthest that
// find_neighbours keeps, read "3 days' travel". A negative count, meaning unreached, gives an
// empty phrase.
std::string neighbour_travel_phrase(int32_t steps)
{
  if (steps >= 18) return std::to_string(steps / 9) + " days' travel";
  if (steps >= 8) return "A day's travel";
  if (steps >= 3) return "1/2 day's travel";
  if (steps >= 1) return "A short trip";
  if (steps == 0) return "Here";
  return "";
}

namespace {

// Whether a creature of the caste stands the site's lowest and highest
// temperatures; an unknown race or caste, a bound or a tolerance of 60001
// (none) never stops it.
bool stands_temperatures(int32_t race, int32_t caste, int32_t low, int32_t high)
{
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  if (!c) return true;
  auto within = [c](int32_t t) {
    if (t == TEMPERATURE_NONE) return true;
    return (c->safe_low_temp == TEMPERATURE_NONE || t >= c->safe_low_temp) &&
           (c->safe_high_temp == TEMPERATURE_NONE || t <= c->safe_high_temp);
  };
  return within(low) && within(high);
}

bool any_stands(const entity_creature_listst &list, int32_t low, int32_t high)
{
  // Race and caste are parallel lists, so the shorter one bounds the loop. An empty list has no
  // animal that stands the climate and gives false.
  for (size_t i = 0; i < std::min(list.race.size(), list.caste.size()); ++i)
    if (stands_temperatures(list.race[i], list.caste[i], low, high)) return true;
  return false;
}

}  // namespace

// One pack animal that stands the climate is enough. Otherwise there must be both a puller that
// stands it and some wagon; the wagons themselves are not tested against the temperatures.
bool caravans_can_come(const historical_entityst &civ, int32_t low, int32_t high)
{
  const entity_resourcesst &res = civ.resources;
  if (any_stands(res.animals[ENTITY_ANIMALS_PACK], low, high)) return true;
  return any_stands(res.animals[ENTITY_ANIMALS_WAGON_PULLERS], low, high) && !res.animals[ENTITY_ANIMALS_WAGONS].race.empty();
}

// Takes the rectangle in mid-level tiles, 16 to a square, and widens the bounds over the world
// squares those tiles effectively belong to, which may be neighbours of the square they lie in. If
// no square qualifies, both bounds stay TEMPERATURE_NONE, which stands_temperatures accepts for
// any creature.
void rectangle_temperature_bounds(world_datast &data, int32_t sx, int32_t sy, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2, int32_t &low, int32_t &high)
{
  low = high = TEMPERATURE_NONE;
  int32_t count[5][5] = {};
  for (int32_t x = std::max(0, x1); x <= x2 && x < 16 * data.width; ++x)
    for (int32_t y = std::max(0, y1); y <= y2 && y < 16 * data.height; ++y) {
      const region_detailsst *details = get_region_details(data, x / 16, y / 16, false, false);
      if (!details) continue;
      int16_t gx = 0, gy = 0;
      get_midmap_effective_coords(data, *details, gx, gy, x % 16, y % 16);
      // The table covers two squares each way from (sx, sy), with the centre at [2][2]: a tile
      // belonging to the square one west and two south is counted in [1][4]. Tiles belonging
      // farther off are dropped, which also keeps the indices in range.
      if (std::abs(gx - sx) <= 2 && std::abs(gy - sy) <= 2) ++count[gx - sx + 2][gy - sy + 2];
    }
  for (int32_t dx = -2; dx <= 2; ++dx)
    for (int32_t dy = -2; dy <= 2; ++dy) {
      const int32_t x = sx + dx, y = sy + dy;
      if (count[dx + 2][dy + 2] <= 0 || !data.in_map(x, y)) continue;
      const int32_t elevation = data.value(x, y, WORLD_SQUARE_ELEVATION);
      // Only squares of elevation 100 to 149 that are not lakes set the bounds, however many tiles
      // of the rectangle belong to the others.
      if (elevation < 100 || elevation > 149 || data.square(x, y).flags.is_set(WORLD_SQUARE_IS_LAKE)) continue;
      int32_t l = 0, h = 0;
      data.get_temperature_bounds(x, y, l, h);
      // TEMPERATURE_NONE stands for "nothing yet" and needs its own test, since comparing a real
      // temperature with it would not give a proper minimum or maximum.
      if (low == TEMPERATURE_NONE || l < low) low = l;
      if (high == TEMPERATURE_NONE || h > high) high = h;
    }
}

// A straight direction needs one offset to be more than twice the other: 10 across and 4 down is
// "east", but 10 across and 5 down is "SE". Y grows southward.
std::string neighbour_direction(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y)
{
  const int32_t dx = std::abs(to_x - from_x), dy = std::abs(to_y - from_y);
  if (2 * dy < dx) return to_x < from_x ? "west" : "east";
  if (2 * dx < dy) return to_y < from_y ? "north" : "south";
  // With one offset zero and the other not, a straight direction has already been returned, so
  // this is reached only when both points coincide.
  if (to_x == from_x || to_y == from_y) return "";
  if (to_x < from_x) return to_y < from_y ? "NW" : "SW";
  return to_y < from_y ? "NE" : "SE";
}

// A short name leaves room on the line for the finer words: 100 people are "a hundred" beside a
// short name and "dozens" beside a long one.
std::string neighbour_population_word(int32_t people, bool short_name)
{
  if (short_name) return detailed_population_word(people);
  if (people < 24) return "few";
  if (people < 200) return "dozens";
  if (people < 2000) return "hundreds";
  return "thousands";
}

// Fills the parallel neighbour lists in three passes: the nearest civilisation for each
// definition, then its standing with the player, then its people within reach. The stored square
// and rectangle are the key that spares a repeat of this work while the choice stays the same.
void viewscreen_choose_start_sitest::find_neighbours(int32_t x, int32_t y)
{
  world_datast *data = world.world_data;
  if (!data || data->width <= 0) return;
  if (!placing_embark) {
    if (x == neighbour_search_x && y == neighbour_search_y) return;
    neighbour_search_x = x;
    neighbour_search_y = y;
  } else {
    const int32_t rect[4] = {embark_x1, embark_y1, embark_x2, embark_y2};
    // While placing, the rectangle is part of the key, because it can move within one square and
    // change the temperatures. An embark_square_x of -1 ends the search before anything is stored.
    if ((x == neighbour_search_x && y == neighbour_search_y && std::equal(rect, rect + 4, neighbour_search_rect)) ||
        embark_square_x == -1)
      return;
    std::copy(rect, rect + 4, neighbour_search_rect);
    neighbour_search_x = embark_square_x;
    neighbour_search_y = embark_square_y;
    if (embark_x1 < 0 || embark_y1 < 0 || embark_x2 >= 16 * data->width || embark_y2 >= 16 * data->height) return;
  }
  if (!data->in_map(neighbour_search_x, neighbour_search_y)) return;
  const historical_entityst *player = find_entity_by_id(world.entities, plotinfo.civ_id);
  // Must come before the passes below, as their steps_to calls measure from the last spread.
  data->set_region_information(neighbour_search_x, neighbour_search_y, -1);
  const size_t kinds = world.raws.entity_definitions.size();
  // All five lists are indexed by entity definition and must keep the same size. The starting
  // values mean no civilisation, unreached, no people, and relation 4, for which draw_neighbours
  // prints no word.
  neighbour_civs.assign(kinds, nullptr);
  neighbour_sites.assign(kinds, nullptr);
  neighbour_distances.assign(kinds, -1);
  neighbour_populations.assign(kinds, 0);
  neighbour_relations.assign(kinds, 4);

  for (historical_entityst *entity : world.entities) {
    if (!entity || entity->type != 1 || (entity->flags & NEIGHBOUR_ENTITY_GONE)) continue;
    bool disqualified = false;
    int32_t nearest = -1;
    world_sitest *last = nullptr;
    for (const entity_site_linkst *link : entity->site_links) {
      if (!link || !(link->flags & 0x7)) continue;
      world_sitest *site = data->find_site(link->site_id);
      if (!site) continue;
      last = site;
      if (site->type == 8)
        for (const site_population_entryst &entry : site->population_entries)
          if (entry.link_id == -1 && entry.second_link_id != -1) disqualified = true;
      const int32_t d = steps_to(*data, *site);
      if (d >= 0 && (nearest < 0 || d < nearest)) nearest = d;
    }
    // Drops entities with no reached site, those of the player's race and those 31 or more steps
    // away.
    if (nearest < 0 || disqualified || entity->race == plotinfo.race_id || nearest >= 31) continue;
    historical_entityst *civ = entity->get_parent_civilization();
    if (!civ) continue;
    const int32_t k = definition_index(*civ);
    if (k < 0) continue;
    // The -1 needs its own test, since it is smaller than any real distance and would never be
    // replaced. On a tie the entity earlier in the world's list keeps the slot.
    if (neighbour_distances[size_t(k)] == -1 || neighbour_distances[size_t(k)] > nearest) {
      neighbour_civs[size_t(k)] = civ;
      neighbour_sites[size_t(k)] = last;
      neighbour_distances[size_t(k)] = nearest;
    }
  }

  if (player) {
    const int32_t own = definition_index(*player);
    // Clearing the civilisation alone is enough to hide the slot, because the later passes and the
    // drawing skip a null entry whatever the other lists hold.
    if (own >= 0) neighbour_civs[size_t(own)] = nullptr;
    int32_t low = TEMPERATURE_NONE, high = TEMPERATURE_NONE;
    // The bounds serve only the caravan test below. A rectangle is measured over the squares its
    // tiles belong to, a bare choice over the one square.
    if (placing_embark)
      rectangle_temperature_bounds(*data, neighbour_search_x, neighbour_search_y, embark_x1, embark_y1, embark_x2,
                                   embark_y2, low, high);
    else
      data->get_temperature_bounds(neighbour_search_x, neighbour_search_y, low, high);
    for (size_t k = 0; k < kinds; ++k) {
      const historical_entityst *other = neighbour_civs[k];
      if (!other) continue;
      // State 2 is assumed when the player has no diplomacy entry for the other side; if there are
      // several, the last one counts.
      int32_t state = 2;
      for (const entity_diplomacy_statest *relation : player->diplomacy_states)
        if (relation && relation->other_entity_id == other->id) state = relation->state;
      if (state == 1 || state == 5) {
        neighbour_relations[k] = 0;
        continue;
      }
      const bool same = other->same_race(*player);
      auto flag_of = [](const historical_entityst &e, int32_t flag) {
        return e.entity_raw && e.entity_raw->flags.is_set(flag);
      };
      // What matters is a difference between the two sides: two civilisations that both snatch
      // babies, or that both steal items, are not set apart by it.
      const bool raiders_differ =
          flag_of(*other, ENTITY_RAW_FLAG_BABYSNATCHER) != flag_of(*player, ENTITY_RAW_FLAG_BABYSNATCHER) ||
          flag_of(*other, ENTITY_RAW_FLAG_ITEM_THIEF) != flag_of(*player, ENTITY_RAW_FLAG_ITEM_THIEF);
      // The order decides the word shown. Differing raider habits come first unless the state is 3
      // or 4, then a different race, and only a civilisation of the same race gets as far as the
      // caravan test. One that passes them all keeps relation 4.
      if (state != 3 && state != 4 && raiders_differ) neighbour_relations[k] = same ? 1 : 2;
      else if (!same) neighbour_relations[k] = 2;
      else if (!caravans_can_come(*other, low, high)) neighbour_relations[k] = 3;
    }
  }

  for (size_t k = 0; k < kinds; ++k) {
    const historical_entityst *civ = neighbour_civs[k];
    if (!civ) continue;
    int32_t sum = 0;
    for (const world_sitest *site : sites_of(*data, *civ)) {
      // Any reached site counts here, even one beyond the 31 step limit used to pick the
      // neighbours.
      if (steps_to(*data, *site) < 0) continue;
      const historical_entityst *owner = get_site_owner(*site);
      const bool owns = owner && (owner == civ || (civ->type == 0 && links_as_child(*civ, owner->id)));
      // Entries without a link of their own go to the site's owner. At an owned site, 40 linked to
      // the civilisation and 30 unlinked add 70, while 20 linked to another entity add nothing.
      for (const site_population_entryst &entry : site->population_entries)
        if (entry.count > 0 && (entry.link_id == civ->id || (entry.link_id == -1 && owns))) sum += entry.count;
    }
    // Totals under 10 stay 0, which reads "few" just as the small number would.
    if (sum >= 10) neighbour_populations[k] += sum;
  }
}

// Prints what find_neighbours last stored, so that search has to run first. Each neighbour takes
// two rows starting from row 27, which leaves room for four; later ones are not shown.
void viewscreen_choose_start_sitest::draw_neighbours(int32_t left, int32_t right)
{
  int32_t row = 27;
  bool heading = false;
  for (size_t k = 0; k < neighbour_civs.size() && row <= 33; ++k) {
    const historical_entityst *civ = neighbour_civs[k];
    const world_sitest *site = k < neighbour_sites.size() ? neighbour_sites[k] : nullptr;
    if (!civ || !site || site->type == 2) continue;
    // The heading waits for the first neighbour that is really drawn, so an empty list leaves no
    // title behind.
    if (!heading) {
      gps.set_color(7, 0, true);
      gps.set_cursor(25, left);
      gps.print_string("Neighbors:");
      heading = true;
    }
    std::string name;
    if (civ->race >= 0) get_creature_name(civ->race, name, true, -1);
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    // Sixteen letters end short of column left + 18, where the text after a long name begins.
    if (name.size() > 16) name.resize(16);
    gps.set_color(7, 0, false);
    gps.set_cursor(row, left);
    gps.print_string(name);
    const int32_t relation = neighbour_relations[k];
    // Both tables are indexed by the relation set in find_neighbours. Relations 1 and 2 look the
    // same on screen, and the clamp keeps an unexpected value inside the tables.
    static const char *const WORDS[] = {"war, ", "hostile, ", "hostile, ", "no trade, ", ""};
    static const int8_t COLOURS[][2] = {{4, 1}, {4, 0}, {4, 0}, {6, 1}, {7, 0}};
    // Nine letters at most still leave a blank before column left + 10.
    const bool short_name = name.size() < 10;
    std::string text = std::string(WORDS[std::clamp(relation, 0, 4)]) +
                       neighbour_population_word(neighbour_populations[k], short_name);
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    gps.set_color(COLOURS[std::clamp(relation, 0, 4)][0], 0, COLOURS[std::clamp(relation, 0, 4)][1] != 0);
    gps.set_cursor(row, short_name ? left + 10 : left + 18);
    gps.print_string(text);

    // Positions in travel units: 48 a square, 3 a mid-level tile.
    const int32_t w = neighbour_distances[k];
    std::string phrase;
    // Three units a tile times the midpoint of the two edges: a site from tile 100 to 102 is
    // centred on 202 * 3 / 2 = 303.
    const int32_t site_x = (site->global_x1 + site->global_x2) * 3 / 2, site_y = (site->global_y1 + site->global_y2) * 3 / 2;
    int32_t from_x = neighbour_search_x * 48 + 24, from_y = neighbour_search_y * 48 + 24;
    if (placing_embark) {
      from_x = (neighbour_search_rect[0] + neighbour_search_rect[2]) * 3 / 2;
      from_y = (neighbour_search_rect[1] + neighbour_search_rect[3]) * 3 / 2;
    }
    // Distance 0 means only that the same world square is shared, so the tile bounds decide: a
    // rectangle ending at tile 103 and a site starting at 104 are "A short trip" apart, and any
    // overlap is "Here".
    if (placing_embark && w == 0) {
      const bool apart = site->global_x2 < neighbour_search_rect[0] || site->global_x1 > neighbour_search_rect[2] ||
                         site->global_y2 < neighbour_search_rect[1] || site->global_y1 > neighbour_search_rect[3];
      phrase = apart ? "A short trip" : "Here";
    } else {
      phrase = neighbour_travel_phrase(w);
    }
    std::string line = "Nearest site: " + phrase;
    if (phrase != "Here" && !phrase.empty()) {
      const std::string direction = neighbour_direction(from_x, from_y, site_x, site_y);
      if (!direction.empty()) line += " " + direction;
    }
    // The max keeps a panel of negative width from turning into a huge size in the cast; the line
    // is then emptied.
    if (int32_t(line.size()) > right - left + 1) line.resize(size_t(std::max(0, right - left + 1)));
    gps.set_color(2, 0, true);
    gps.set_cursor(row + 1, left + 1);
    gps.print_string(line);
    row += 2;
  }
}
