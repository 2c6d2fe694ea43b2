// The drawing of adventurer creation in text form: the mode and difficulty
// step with its point panel, the race, person and civilisation lists with
// their cached hover texts, the frame of a member's sheet, and the party with
// its start sites.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/id_vector.h"
#include "core/init.h"
#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/entity_population.h"
#include "history/histfig.h"
#include "history/link_phrases.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "render/creature_textures.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "screens/adventure_setup_boxes.h"
#include "screens/character_setup.h"
#include "keepstead/game.h"
#include "screens/viewscreen_setupadventure.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "world/world.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/map_draw_params.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_area.h"

namespace {

// One row of the phrase table: `from` is the lowest population, itself included, at which the
// phrase applies. A row has no upper bound of its own, as the next row's `from` ends it.
struct population_phrasest {
  int64_t from;
  const char *phrase;
};

// Rows must stay in ascending order of `from`, because population_phrase keeps the last row whose
// bound is reached. A population of 100 passes 1, 10, 25 and 80 but not 120, so it reads
// "population of roughly a hundred". A row out of order would overwrite a better match.
constexpr population_phrasest population_phrases[] = {
    {1, "tiny population"},
    {10, "population of a few dozen"},
    {25, "population of some dozens"},
    {80, "population of roughly a hundred"},
    {120, "population of well over a hundred"},
    {175, "population of a few hundred"},
    {250, "population of several hundred"},
    {750, "population of a thousand"},
    {1500, "population of a few thousand"},
    {2500, "population of thousands"},
    {7500, "population of nearly ten thousand"},
    {9999, "population of ten thousand"},
    {12500, "population of well over ten thousand"},
    {17500, "population of nearly twenty thousand"},
    {19999, "population of twenty thousand"},
    {22500, "population of well over twenty thousand"},
    {27500, "population in the tens of thousands"},
    {75000, "population of nearly one hundred thousand"},
    {99999, "population of one hundred thousand"},
    {125000, "population of well over one hundred thousand"},
    {175000, "population of nearly two hundred thousand"},
    {199999, "population of two hundred thousand"},
    {225000, "population of well over two hundred thousand"},
    {275000, "population in the hundreds of thousands"},
    {750000, "population of nearly one million"},
    {999999, "population of one million"},
    {1250000, "population of well over one million"},
    {1750000, "population of nearly two million"},
    {1999999, "population in the millions"},
};

// The race's portrait in the picture box of a list entry in graphics
// display, its map character in its colours in text display.
void draw_race_picture(int32_t race, int32_t row, int32_t L)
{
  // Graphics display leaves here whether or not a portrait was found. A race whose sprite lookup
  // gives 0 keeps an empty picture box and does not fall through to the map character below.
  if (screenst::graphics_mode()) {
    if (const int32_t texture = get_creature_sprite(world.raws.creatures, "", race, 0, -1, -1, PROFESSION_STANDARD, CREATURE_TEXTURE_PORTRAIT, nullptr)) {
      gps.set_cursor(row, L + 2);
      gps.fill_layered_rect(texture, 2, 2, 5, 3, false);
    }
    return;
  }
  // The character goes one row below `row`, which puts it in the middle of the three-row list
  // entry. apply_color has to run before put_char so that the character takes the race's colours.
  const uint8_t tile = world.raws.creatures.get_tile(race, 0, false, false);
  world.raws.creatures.apply_color(race, 0, 0);
  gps.set_cursor(row + 1, L + 4);
  gps.put_char(tile, 1);
}

// Bounds-checked lookup that returns null for a race outside the raws. The list markers -1 and -2
// and an unset race therefore give null, and callers test the result before reading names or
// castes. The pointer refers to the world's own raws and must not be freed.
const creature_rawst *creature_at(int32_t race)
{
  const auto &creatures = world.raws.creatures.creatures;
  return race >= 0 && race < int32_t(creatures.size()) ? creatures[size_t(race)] : nullptr;
}

// Short local name for draw_setup_text, which is defined outside the anonymous namespace. The
// clipping rules are kept there, so both names behave alike.
void draw_text(int32_t row, int32_t column, const std::string &text, int8_t fg, int8_t bg, bool bright)
{
  draw_setup_text(row, column, text, fg, bg, bright);
}

// Colour 7 with the bright flag on black, used here for headings, button captions and values that
// must stand out from the plain colour 7 text.
void draw_white(int32_t row, int32_t column, const std::string &text) { draw_text(row, column, text, 7, 0, true); }

// Local name for cut_setup_text. The string is taken by value and moved on, so the caller's own
// text stays whole.
std::string cut_to(std::string text, int32_t width, int32_t margin)
{
  return cut_setup_text(std::move(text), width, margin);
}

std::string translated(const namest &name)
{
  std::string out;
  name.get_translated_name(out, false, false);
  return out;
}

std::string native(const namest &name)
{
  std::string out;
  name.get_native_name(out);
  return out;
}

// The sites the entity or one of its site governments holds.
std::vector<const world_sitest *> sites_held_by(const historical_entityst &entity)
{
  // The result holds borrowed pointers into the world's site list and is empty when there is no
  // world data. A site counts when its owner is the entity itself or has the entity as parent
  // civilisation. Null sites and sites without an owner are passed over.
  std::vector<const world_sitest *> held;
  if (!world.world_data) return held;
  for (const world_sitest *site : world.world_data->sites) {
    const historical_entityst *owner = site ? get_site_owner(*site) : nullptr;
    if (owner && (owner == &entity || owner->get_parent_civilization() == &entity)) held.push_back(site);
  }
  return held;
}

// `top` and `bottom` are the border rows of the box, so text may use top + 1 to bottom - 1. With
// top 10 and bottom 14 three lines fit, in rows 11, 12 and 13, and further lines are dropped
// instead of overwriting the lower border.
void draw_lines(const owned_string_list &lines, int32_t top, int32_t bottom, int32_t column)
{
  for (size_t i = 0; i < lines.size() && top + 1 + int32_t(i) < bottom; ++i)
    draw_text(top + 1 + int32_t(i), column, *lines[i], 7, 0, false);
}

// Whether the world map is drawn as pictures: graphics display with a tile
// buffer and world map pictures loaded (without them the pictures would be
// an empty map, and the characters stand in).
bool graphic_setup_map()
{
  return screenst::graphics_mode() && gps.world_layer_buffer &&
         gps.texture_indices.slot[TS_GRASSLAND_TEMP] != 0;
}

// The world map beside the lists: centred on a site (site form, the holder's
// view) or, in mark form, the whole world. `marks` lists the civilisations
// whose sites are marked (ascending ids) or, with marks_are_sites, the sites.
// In text display the map fills its square; in graphics the tile buffer.
void draw_setup_map(int32_t center_x, int32_t center_y, int32_t top_row, int32_t extra, int32_t mode,
                    int32_t viewer = -1, const std::vector<int32_t> *marks = nullptr, bool marks_are_sites = false)
{
  // Without world data, or with a world of no width, nothing is drawn and the buffer's show flag
  // stays as render left it.
  const world_datast *data = world.world_data;
  if (!data || data->width <= 0) return;
  if (graphic_setup_map()) {
    map_draw_paramst params;
    init_view_record(params);
    params.marked_ids = marks;
    params.marks_are_sites = marks_are_sites;
    // The overview has no site to centre on: the world's middle stands in
    // the middle of the buffer.
    if (mode == WORLD_MAP_VIEW_OVERVIEW) {
      center_x = data->width / 2;
      center_y = data->height / 2;
    }
    draw_world_map(*data, gps.world_layer_buffer, center_x, center_y, mode, viewer, false, &params, 0);
    // Bit 0 makes the buffer show in this frame. render clears it at the start of each frame, so
    // it has to be set again here whenever a map is drawn, or the map would vanish.
    gps.world_layer_buffer->flags |= 1;
    return;
  }
  // The square takes the smaller of the free rows and free columns plus `extra`. With 60 rows, 160
  // columns and extra 21 it is min(35, 80) + 21 = 56 cells wide and starts at column 160 - 56 - 1
  // = 103. A small grid can bring the side to zero or below, and then no map is drawn.
  const int32_t side = std::min(gps.rows - 25, gps.columns - 80) + extra;
  if (side <= 0) return;
  world_map_draw_optionsst options;
  // The text map's options take civilisation ids. Site ids are therefore left out, since they
  // would be read as civilisations, and with no ids to mark the options pointer itself is passed
  // as null.
  options.civilisation_ids = marks_are_sites ? nullptr : marks;
  draw_world_map_area(*data, int16_t(center_x), int16_t(center_y), gps.columns - side - 1, top_row, side, side, true,
                      mode, false, options.civilisation_ids ? &options : nullptr);
}

// The site form; `marked_civs` marks those civilisations' sites instead of
// the site itself.
void draw_site_map(int32_t site_id, int32_t top_row, int32_t extra, const std::vector<int32_t> *marked_civs = nullptr)
{
  // An id that matches no site, such as -1 for a start site not yet chosen, draws no map at all.
  const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
  if (!site) return;
  const historical_entityst *owner = get_site_owner(*site);
  // The one-element list is passed on by pointer, so it has to live in this function until
  // draw_setup_map returns. It is used when no civilisations are given, and the last argument then
  // says that the ids are sites.
  const std::vector<int32_t> own{site->id};
  draw_setup_map(site->pos_x, site->pos_y, top_row, extra, WORLD_MAP_VIEW_ADVENTURE_SETUP, owner ? owner->id : -1,
                 marked_civs ? marked_civs : &own, marked_civs == nullptr);
}

}  // namespace

// Shared text routine of the setup pages. A row outside the grid or a column past the right edge
// draws nothing. A negative column is moved to 0, which shifts the text right and keeps its
// beginning: text meant for column -3 starts at column 0. Length is not limited here, so callers
// cut the text to their box first.
void draw_setup_text(int32_t row, int32_t column, const std::string &text, int8_t fg, int8_t bg, bool bright)
{
  if (row < 0 || row >= gps.rows || column >= gps.columns) return;
  gps.set_color(fg, bg, bright);
  gps.set_cursor(row, std::max(0, column));
  gps.print_string(text);
}

// Text shorter than `width - margin` passes unchanged, and longer text is cut to one less than
// that, ending in dots. Width 44 and margin 9 give room 35: a text of 34 characters stays whole,
// while one of 35 or more becomes 31 characters and "...".
std::string cut_setup_text(std::string text, int32_t width, int32_t margin)
{
  const int32_t room = width - margin;
  if (int32_t(text.size()) >= room) {
    // With no room at all the size is held at 0, since a negative count turned into size_t would
    // ask for a huge string. The dots need more than three characters left, so very narrow boxes
    // get a plain cut.
    text.resize(size_t(std::max(0, room - 1)));
    if (room - 1 > 3) text.replace(text.size() - 3, 3, "...");
  }
  return text;
}

// Returns the phrase of the highest bound reached, or null for a population below 1, which callers
// must test for. The returned text is a literal in the static table, so it needs no freeing.
const char *population_phrase(int64_t population)
{
  const char *phrase = nullptr;
  for (const population_phrasest &p : population_phrases)
    if (population >= p.from) phrase = p.phrase;
  return phrase;
}

// Fills the hover text of a civilisation and records whose text it is. render calls this when the
// hovered id differs from civ_text_entity, so the wrapping and the walk over the sites do not run
// on every frame.
void viewscreen_setupadventurest::rebuild_civ_text(int32_t entity_id, int32_t width)
{
  civ_text.clear();
  // The id is stored before the lookup, so an entity that can't be found is remembered with an
  // empty text and not looked up again while the mouse stays on it.
  civ_text_entity = entity_id;
  const historical_entityst *entity = find_entity_by_id(world.entities, entity_id);
  if (!entity) return;
  std::string first;
  append_entity_name(first, entity_id, 0);
  first += " is settled in the indicated locations above.";
  capitalize_string_first_word(first);
  word_wrap_text(civ_text, first, width);
  const creature_rawst *creature = creature_at(entity->race);
  // Entities of another type, or with a race missing from the raws, get the location sentence
  // alone. What follows calls the entity a civilization and needs the creature's name.
  if (entity->type != 0 || !creature) return;
  // An empty item makes a blank line between the two paragraphs.
  add_cstring_to_vector(civ_text.items, "");
  std::string sentence = "This is a " + creature->name[0] + " civilization";
  const std::vector<const world_sitest *> sites = sites_held_by(*entity);
  if (!sites.empty()) {
    std::string count;
    number_to_words(int32_t(sites.size()), count);
    sentence += " inhabiting " + count + " location" + (sites.size() > 1 ? "s" : "");
  }
  // The total adds the resident nemesis records of the held sites to the counts of those
  // population entries whose link_id is -1. Linked entries are left out. Three residents, an
  // unlinked entry of 40 and a linked entry of 10 give 43, which reads "population of some
  // dozens". The sum is 64 bits wide, so large counts over many sites fit.
  int64_t population = 0;
  for (const world_sitest *site : sites) {
    population += int64_t(site->resident_nemesis_ids.size());
    for (const site_population_entryst &entry : site->population_entries)
      if (entry.link_id == -1) population += entry.count;
  }
  // A total of zero leaves the phrase null and the clause out, so the sentence ends after the
  // locations.
  if (const char *phrase = population >= 1 ? population_phrase(population) : nullptr)
    sentence += std::string(" with a ") + phrase;
  word_wrap_text(civ_text, sentence + ".", width);
}

// Race counterpart of rebuild_civ_text, with race_text_race as the key that render compares. The
// current step picks the wording: wilderness races "can start" in the marked places, while others
// "live" there.
void viewscreen_setupadventurest::rebuild_race_text(int32_t race, int32_t width)
{
  race_text.clear();
  // Recorded even when the race turns out to be missing, so the empty result is kept and not
  // rebuilt on the following frames.
  race_text_race = race;
  const creature_rawst *creature = creature_at(race);
  if (!creature) return;
  std::string text = creature->name[1] + (step == SETUP_WILDERNESS_RACE ? " can start in the indicated locations above."
                                                                        : " live in the indicated locations above.");
  capitalize_string_first_word(text);
  word_wrap_text(race_text, text, width);
  add_cstring_to_vector(race_text.items, "");
  // The description comes from the first caste and stands for the whole race. The checks cover a
  // creature without castes, a null first caste and a caste with no description.
  if (!creature->caste.empty() && creature->caste[0] && !creature->caste[0]->description.empty())
    word_wrap_text(race_text, creature->caste[0]->description, width);
}

// Works out the column and texture of the strip's pictures without drawing them. The tabs of the
// current page come first, then the two page arrows if the party needs more than one page, then
// the add button. Pictures are 12 columns wide. An empty party gives an empty strip, without even
// the add button.
void viewscreen_setupadventurest::party_strip_slots(int32_t L, int32_t R, std::vector<party_strip_slotst> &out) const
{
  out.clear();
  if (party.empty()) return;
  const int32_t *slot = gps.texture_indices.slot;
  const int32_t per = party_tabs_per_page();
  const int32_t size = int32_t(party.size());
  const bool paged = size > per;
  // Paging leaves the first 12 columns to the left arrow. With 5 tabs per page, 7 members and
  // party_tab_page 1, the loop covers members 5 and 6 at columns L + 12 and L + 24, and the right
  // arrow stands at L + 72, past the space of a full page.
  int32_t column = paged ? L + 12 : L;
  for (int32_t i = per * party_tab_page; i < per * party_tab_page + per && i < size; ++i, column += 12) {
    const bool selected = i == current_member;
    const character_setupst *member = party[size_t(i)];
    // A member starts with the mode chosen for this setup. An existing person with a named figure
    // is shown by its own record instead: flag 10 gives mode 0, otherwise flag 9 gives mode 1, and
    // neither gives mode 2. Flag 10 is tested first, so it decides when both are set.
    int32_t mode_of = mode;
    int32_t texture = 0;
    if (member && member->specific_person != -1) {
      const nemesis_recordst *record = member->specific_person < int32_t(world.nemesis.all.size())
                                           ? world.nemesis.all[size_t(member->specific_person)]
                                           : nullptr;
      if (record && record->figure && record->figure->name.has_name)
        mode_of = record->flags.is_set(10) ? 0 : record->flags.is_set(9) ? 1 : 2;
    } else if (member && member->portrait != 0) {
      texture = selected ? member->portrait_selected : member->portrait;
    }
    // Texture 0 means that no portrait of the member's own is used, which includes the specific
    // persons handled above. The general picture of the mode stands in, in its selected form for
    // the current member. The clamp keeps the index inside the two three-element tables.
    if (texture == 0) {
      static constexpr int32_t plain[3] = {TS_PORTRAIT_CHOSEN, TS_PORTRAIT_HERO, TS_PORTRAIT_ORDINARY};
      static constexpr int32_t chosen[3] = {TS_PORTRAIT_CHOSEN_SELECTED, TS_PORTRAIT_HERO_SELECTED,
                                            TS_PORTRAIT_ORDINARY_SELECTED};
      const int32_t m = std::clamp(mode_of, 0, 2);
      texture = slot[selected ? chosen[m] : plain[m]];
    }
    out.push_back({column, texture});
  }
  if (paged) {
    out.push_back({L, slot[TS_PORTRAIT_LEFT]});
    out.push_back({L + per * 12 + 12, slot[TS_PORTRAIT_RIGHT]});
  }
  // The add button looks active once the last member of the party has reached the mount and pets
  // page, the last of the sheet's tabs. A null last member leaves it inactive.
  const character_setupst *last = party.back();
  const bool open = last && last->page_reached[PAGE_MOUNT_AND_PETS];
  // Without paging the button follows the last tab, so three members put it at L + 36. With paging
  // it is set against the right edge, where its 12 columns run from R - 11 to R.
  out.push_back({paged ? R - 11 : L + 12 * size, slot[open ? TS_PORTRAIT_ADD_ACTIVE : TS_PORTRAIT_ADD_INACTIVE]});
}

// Draws what party_strip_slots worked out, from row 0 down. Text display has no strip. A texture
// of 0 is an unloaded picture and is skipped, which leaves its place empty without moving the
// others.
void viewscreen_setupadventurest::draw_party_strip(int32_t L, int32_t R) const
{
  if (!screenst::graphics_mode()) return;
  std::vector<party_strip_slotst> slots;
  party_strip_slots(L, R, slots);
  for (const party_strip_slotst &s : slots) {
    if (s.texture == 0) continue;
    gps.set_cursor(0, s.column);
    gps.fill_layered_rect(s.texture, 0, 0, 12, 8, false);
  }
}

// Draws one whole frame for the current step, starting from a cleared screen. Each case returns
// when done, so steps share nothing beyond the setup above the switch. Boxes are drawn before the
// text inside them, because drawing the box later would cover the text. Hover boxes follow from
// the mouse cell of this frame, and the hover texts behind them are rebuilt on the way when
// needed.
void viewscreen_setupadventurest::render(uint32_t tick)
{
  (void)tick;
  gps.clear();
  // The world map shows only on frames that draw it.
  if (gps.world_layer_buffer) gps.world_layer_buffer->flags &= uint8_t(~1u);
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t M = (L + R) / 2, rows = gps.rows;
  const int32_t mx = gps.mouse_column, my = gps.mouse_row;
  // Indexed by mode, so the order must match mode_text, the availability flags and the portrait
  // table below: 0, 1, 2.
  static const char *const mode_names[3] = {"Chosen", "Hero", "Ordinary"};
  switch (step) {
  case SETUP_MODE: {
    draw_white(6, M - 16, "Adventurer, choose your destiny!");
    // Positions scale with the grid height. With 60 rows the portraits start at row 9, the names
    // stand in row 19 and the description boxes begin at row 21. The three columns lie at a
    // quarter, half and three quarters of the content width.
    const int32_t r0 = rows * 3 / 20;
    const int32_t columns[3] = {(3 * L + R) / 4, M, (L + 3 * R) / 4};
    const bool available[3] = {chosen_mode_available != 0, hero_mode_available != 0, true};
    const bool graphics = screenst::graphics_mode();
    static constexpr int32_t mode_portraits[3][2] = {{TS_PORTRAIT_CHOSEN, TS_PORTRAIT_CHOSEN_SELECTED},
                                                     {TS_PORTRAIT_HERO, TS_PORTRAIT_HERO_SELECTED},
                                                     {TS_PORTRAIT_ORDINARY, TS_PORTRAIT_ORDINARY_SELECTED}};
    for (int32_t m = 0; m < 3; ++m) {
      const int32_t c = columns[m];
      // The first box alone grows with its text. Lines start at r0 + 13, so 8 lines fill up to r0
      // + 20 and the lower border moves to r0 + 21. Up to 7 lines fit the standard box, which ends
      // at r0 + 20.
      const int32_t bottom = m == 0 && mode_text[0].size() >= 8 ? r0 + 13 + int32_t(mode_text[0].size()) : r0 + 20;
      if (graphics) {
        if (const int32_t texture = gps.texture_indices.slot[mode_portraits[m][m == mode ? 1 : 0]]) {
          gps.set_cursor(r0, c - 6);
          gps.fill_layered_rect(texture, 0, 0, 12, 8, false);
        }
        draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), r0 + 12, c - 10, bottom, c + 9,
                                  CLEAR_CELL_CHARACTERS);
      } else {
        draw_nineslice_horizontal(
            interface_graphic(m == mode ? TS_BUTTON_CATEGORY_RECTANGLE_SELECTED : TS_BUTTON_CATEGORY_RECTANGLE),
            r0 + 12, c - 10, bottom, c + 9, 0);
      }
      // Half the name's length is subtracted to centre it on the column: "Ordinary" has 8 letters
      // and starts 4 cells left of `c`.
      const int32_t label_column = c - int32_t(std::string(mode_names[m]).size()) / 2;
      if (m == mode && !graphics) draw_text(r0 + 10, label_column, mode_names[m], 0, 7, false);
      else if (available[m]) draw_white(r0 + 10, label_column, mode_names[m]);
      else draw_text(r0 + 10, label_column, mode_names[m], 0, 0, true);
      // An unavailable Chosen is explained in red, an unavailable Hero greyed.
      const int8_t fg = available[m] ? 7 : m == 0 ? 4 : 0;
      // Colour 0 on black can be seen only with the bright flag, which turns it dark grey. The red
      // text of the first mode needs no such help.
      const bool bright = !available[m] && m != 0;
      for (size_t i = 0; i < mode_text[m].size(); ++i)
        draw_text(r0 + 13 + int32_t(i), c - 8, *mode_text[m][i], fg, 0, bright);
    }
    draw_text(rows * 11 / 20 + 1, M - 10, "Include tutorial", 2, 0, true);
    {
      // The check box: four columns by three rows of tiles, column by column.
      const int32_t *box = interface_graphic(include_tutorial ? TS_EMBARK_SELECTED : TS_EMBARK_NOT_SELECTED);
      for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 3; ++y) {
          // The tiles are stored by column, three to a column, so x = 1, y = 2 is tile 5. Swapping
          // the two factors would scramble the picture.
          gps.set_cursor(rows * 11 / 20 + y, M + 7 + x);
          gps.set_graphic_tile(box[x * 3 + y], false);
        }
    }
    // Three boxes of three rows with one free row between them. With 60 rows they cover rows 39 to
    // 41, 43 to 45 and 47 to 49. The labels and the mouse test below use the same `d0 + 4 * d` and
    // must change along with it.
    const int32_t d0 = rows * 13 / 20;
    for (int32_t d = 0; d < 3; ++d)
      draw_nineslice_horizontal(
          interface_graphic(d == difficulty ? TS_BUTTON_CATEGORY_RECTANGLE_SELECTED : TS_BUTTON_CATEGORY_RECTANGLE),
          d0 + 4 * d, M - 10, d0 + 4 * d + 2, M + 10, 0);
    draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), d0 + 2, M + 15, d0 + 7, M + 35,
                              CLEAR_CELL_CHARACTERS);
    draw_nineslice_horizontal(interface_graphic(TS_BUTTON_CATEGORY_RECTANGLE_ON), rows - 4, M - 16, rows - 2, M + 16,
                              0);
    static const char *const labels[3] = {"Easy difficulty", "Normal difficulty", "Hard difficulty"};
    // Half of each label's length, rounded down: 15, 17 and 15 letters give 7, 8 and 7. A changed
    // label needs a new offset to stay centred on M.
    static constexpr int32_t label_offsets[3] = {7, 8, 7};
    for (int32_t d = 0; d < 3; ++d) {
      // Text display has no box picture to show the choice: the label stands out.
      const bool marked = d == difficulty && !graphics;
      draw_text(d0 + 4 * d + 1, M - label_offsets[d], labels[d], marked ? 0 : 7, marked ? 7 : 0, !marked);
    }
    for (size_t i = 0; i < difficulty_text.size(); ++i)
      draw_text(d0 + 3 + int32_t(i), M + 17, *difficulty_text[i], 7, 0, false);
    if (mx >= M - 10 && mx <= M + 10)
      for (int32_t d = 0; d < 3; ++d) {
        if (my < d0 + 4 * d || my > d0 + 4 * d + 2) continue;
        // The points shown belong to the difficulty under the mouse, not the chosen one, so the
        // player can compare before clicking. The boxes don't overlap, so at most one panel
        // appears.
        const setup_point_panelst panel = difficulty_point_panel(d);
        draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), d0 + 2, M - 45, d0 + 7, M - 15,
                                  CLEAR_CELL_CHARACTERS);
        draw_white(d0 + 3, M - 43, labels[d]);
        draw_white(d0 + 4, M - 43, "Attribute points: ");
        // The value starts right after its caption: 18 is the length of "Attribute points: " with
        // its trailing space. The 14 and 22 below are the lengths of the other two captions.
        draw_text(d0 + 4, M - 43 + 18, std::to_string(panel.attribute_points), 2, 0, true);
        draw_white(d0 + 5, M - 43, "Skill points: ");
        draw_text(d0 + 5, M - 43 + 14, std::to_string(panel.skill_points), 3, 0, true);
        draw_white(d0 + 6, M - 43, "Equipment/pet points: ");
        draw_text(d0 + 6, M - 43 + 22, std::to_string(panel.equipment_points), 6, 0, true);
      }
    draw_text(d0 + 14, M - 30, "(Any unretired characters in your party will be unaffected.)", 7, 0, false);
    draw_white(rows - 3, M - 14, "Onward to character creation");
    return;
  }
  case SETUP_RACE:
  case SETUP_WILDERNESS_RACE: {
    draw_party_strip(L, R);
    // Both race steps share this drawing and differ in the list, cursor and scroll they read. An
    // entry of 0 or more is a race, -1 stands for the intelligent wilderness creatures and -2 for
    // a specific person.
    const std::vector<int32_t> &list = step == SETUP_RACE ? race_list : wilderness_race_list;
    const int32_t cursor = step == SETUP_RACE ? race_cursor : wilderness_race_cursor;
    const int32_t scroll = step == SETUP_RACE ? race_scroll : wilderness_race_scroll;
    draw_white(9, 1, "Create Your Character");
    // A list longer than one page gets entries two columns narrower. The page size must be the
    // same formula as `page` below, or width and paging would disagree.
    const int32_t E = int32_t(list.size()) > std::max(1, (rows - 18) / 3) ? L + 46 : L + 48;
    if (list.empty()) {
      if (step == SETUP_RACE) draw_white(2, 1, "There are no creatures available.");
    } else {
      // The panel's inner rows run from 12 to rows - 7, which is rows - 18 rows, at three per
      // entry. With 60 rows that is 14 entries. The minimum of 1 keeps the list usable on a very
      // low grid.
      const int32_t page = std::max(1, (rows - 18) / 3);
      // Drawing clamps a local value and leaves the stored scroll as it is, so a scroll beyond the
      // end still shows a valid page.
      const int32_t first = clamp_list_scroll(scroll, int32_t(list.size()), page);
      setup_boxes::panel(11, L, rows - 6, L + 50);
      for (int32_t k = 0; k < page && first + k < int32_t(list.size()); ++k) {
        const int32_t entry = list[size_t(first + k)];
        setup_boxes::picture_entry(12 + 3 * k, L + 2, E, first + k == cursor);
        if (entry >= 0) draw_race_picture(entry, 12 + 3 * k, L);
        std::string label = entry == -2 ? "Specific person" : entry == -1 ? "Intelligent wilderness creature" : "";
        if (entry >= 0 && creature_at(entry)) {
          label = creature_at(entry)->name[0];
          capitalize_string_first_word(label);
          // The label starts 8 columns into the entry, to the right of the picture, and the margin
          // of 9 accounts for that. With E at L + 46 the width is 44, so at most 34 characters are
          // drawn, in columns L + 10 to L + 43.
          label = cut_to(label, E - (L + 2), 9);
        }
        draw_text(13 + 3 * k, L + 10, label, 7, 0, first + k == cursor);
        // Entries the mouse is not on stop here. What follows draws the hover box, which starts at
        // L + 53 and so stays clear of the list panel that ends at L + 50.
        if (my < 12 + 3 * k || my > 14 + 3 * k || mx < L + 2 || mx > E) continue;
        const int32_t P = std::min(L + 123, gps.columns - 1);
        if (entry == -1 && step == SETUP_RACE) {
          setup_boxes::panel(std::max(10, rows - 10), L + 53, rows - 7, P);
          draw_text(std::max(10, rows - 10) + 1, L + 55, "Intelligent wilderness creatures live in the indicated locations",
                    7, 0, false);
          draw_text(std::max(10, rows - 10) + 2, L + 55, "above.", 7, 0, false);
        } else if (entry >= 0) {
          // The text must be rebuilt before the box is drawn, since its line count sets the box
          // height. Text starts at L + 55, and a width of P - L - 56 ends it at P - 2, one free
          // column before the right border.
          if (race_text_race != entry) rebuild_race_text(entry, P - L - 56);
          // The box grows upwards from row rows - 7. With 60 rows and 5 lines its top is row 47,
          // and the text fills rows 48 to 52. Its top goes no higher than row 10, and draw_lines
          // then drops the lines that don't fit.
          setup_boxes::panel(std::max(10, rows - 8 - int32_t(race_text.size())), L + 53, rows - 7, P);
          draw_lines(race_text, std::max(10, rows - 8 - int32_t(race_text.size())), rows - 7, L + 55);
        }
      }
    }
    // No overview is drawn while the cursor is on the specific person entry. The centre of 0, 0 is
    // a placeholder that graphics display replaces with the middle of the world.
    if (!marked_civs.empty() && !list.empty() && cursor >= 0 && cursor < int32_t(list.size()) &&
        list[size_t(cursor)] != -2)
      draw_setup_map(0, 0, 1, 21, WORLD_MAP_VIEW_OVERVIEW, -1, &marked_civs);
    if (!list.empty()) {
      std::string chosen;
      // A cursor outside the list leaves `chosen` empty, so the button reads just "Select ".
      if (cursor >= 0 && cursor < int32_t(list.size())) {
        const int32_t entry = list[size_t(cursor)];
        if (entry == -2) chosen = "specific person";
        else if (entry == -1) chosen = "intelligent wilderness creature";
        else world.raws.creatures.get_creature_name(chosen, entry, 0, false);
      }
      setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, L, rows - 2, L + 50);
      // The caption is cut without dots so that it ends at column E at the latest: with E at L +
      // 46 it keeps 45 characters from L + 2 on. The lower limit of 0 guards the conversion to
      // size_t.
      draw_white(rows - 3, L + 2, ("Select " + chosen).substr(0, size_t(std::max(0, E - (L + 2) + 1))));
    }
    if (step == SETUP_RACE) {
      setup_boxes::button(setup_boxes::BUTTON_OFF, rows - 4, R - 34, rows - 2, R - 3);
      draw_white(rows - 3, R - 32, "Back to difficulty selection");
      draw_text(rows - 2, R - 31, "(wipes any character data!)", 6, 0, true);
    } else {
      setup_boxes::button(setup_boxes::BUTTON_OFF, rows - 4, L + 53, rows - 2, L + 60);
      draw_white(rows - 3, L + 55, "Back");
    }
    return;
  }
  case SETUP_SPECIFIC_PERSON: {
    draw_party_strip(L, R);
    const int32_t page = std::max(1, (rows - 18) / 3);
    const int32_t E = int32_t(specific_person_list.size()) > page ? L + 46 : L + 48;
    const int32_t first = clamp_list_scroll(specific_person_scroll, int32_t(specific_person_list.size()), page);
    if (!specific_person_list.empty()) setup_boxes::panel(11, L, rows - 6, L + 50);
    for (int32_t k = 0; k < page && first + k < int32_t(specific_person_list.size()); ++k) {
      // List values are positions in world.nemesis.all, not record ids, and are checked against
      // its size before use. The record's own id is what the site search below takes.
      const int32_t index = specific_person_list[size_t(first + k)];
      setup_boxes::entry(12 + 3 * k, L + 2, E, first + k == specific_person_cursor);
      const nemesis_recordst *record =
          index >= 0 && index < int32_t(world.nemesis.all.size()) ? world.nemesis.all[size_t(index)] : nullptr;
      const std::string name = record && record->figure ? native(record->figure->name) : std::string();
      // The home is searched for on each frame for the visible entries only. A person for whom no
      // site is found is listed as coming from "an unknown place".
      const world_sitest *home = record && world.world_data ? world.world_data->find_site_of_nemesis(record->id) : nullptr;
      draw_text(13 + 3 * k, L + 2, cut_to(name, E - (L + 2), 2), 7, 0, first + k == specific_person_cursor);
      draw_text(14 + 3 * k, L + 3, cut_to(" from " + (home ? native(home->name) : std::string("an unknown place")),
                                          E - (L + 2), 2), 7, 0, true);
    }
    if (specific_person_cursor >= 0 && specific_person_cursor < int32_t(specific_person_list.size())) {
      const int32_t index = specific_person_list[size_t(specific_person_cursor)];
      const nemesis_recordst *record =
          index >= 0 && index < int32_t(world.nemesis.all.size()) ? world.nemesis.all[size_t(index)] : nullptr;
      const world_sitest *home = record && world.world_data ? world.world_data->find_site_of_nemesis(record->id) : nullptr;
      // Centred on the person's home, but marking the sites of marked_civs in place of the home
      // itself. Without a home there is no map, though the select button still appears.
      if (home) draw_site_map(home->id, 1, 21, &marked_civs);
      if (!specific_person_list.empty()) {
        setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, L, rows - 2, L + 50);
        const std::string name = record && record->figure ? native(record->figure->name) : std::string();
        draw_white(rows - 3, L + 2, ("Select " + name).substr(0, size_t(std::max(0, E - (L + 2) + 1))));
      }
    }
    setup_boxes::button(setup_boxes::BUTTON_OFF, rows - 4, L + 53, rows - 2, L + 60);
    draw_white(rows - 3, L + 55, "Back");
    return;
  }
  case SETUP_CIVILIZATION: {
    draw_party_strip(L, R);
    draw_white(9, 1, "Create Your Character");
    std::string heading = creature_at(chosen_race) ? creature_at(chosen_race)->name[0] : std::string();
    capitalize_string_first_word(heading);
    draw_text(11, 1, heading + ", " + mode_names[std::clamp(mode, 0, 2)], 3, 0, true);
    // Two rows fewer than in the race list, because the heading pushes the panel down to row 13.
    // With 60 rows the inner rows 14 to 53 hold 13 entries.
    const int32_t page = std::max(1, (rows - 20) / 3);
    const int32_t E = int32_t(civ_list.size()) > page ? L + 46 : L + 48;
    const int32_t first = clamp_list_scroll(civ_scroll, int32_t(civ_list.size()), page);
    if (!civ_list.empty()) setup_boxes::panel(13, L, rows - 6, L + 50);
    for (int32_t k = 0; k < page && first + k < int32_t(civ_list.size()); ++k) {
      const int32_t entity_id = civ_list[size_t(first + k)];
      setup_boxes::entry(14 + 3 * k, L + 2, E, first + k == civ_cursor);
      // The id -1 is the outsider entry, which belongs to no entity. It is labelled directly and
      // skips the hover text further down, as there is nothing to describe. An id that can't be
      // found leaves the label empty.
      const historical_entityst *entity = entity_id == -1 ? nullptr : find_entity_by_id(world.entities, entity_id);
      std::string label = entity_id == -1 ? "Outsider" : "";
      if (entity) label = "From " + native(entity->name) + ", " + translated(entity->name);
      draw_text(15 + 3 * k, L + 3, cut_to(label, E - (L + 2), 2), 7, 0, first + k == civ_cursor);
      if (entity_id == -1 || my < 14 + 3 * k || my > 16 + 3 * k || mx < L + 2 || mx > E) continue;
      const int32_t P = std::min(L + 123, gps.columns - 1);
      // Same order as for races: the cached text is brought up to date first, and the box is then
      // sized from its line count.
      if (civ_text_entity != entity_id) rebuild_civ_text(entity_id, P - L - 56);
      setup_boxes::panel(std::max(10, rows - 8 - int32_t(civ_text.size())), L + 53, rows - 7, P);
      draw_lines(civ_text, std::max(10, rows - 8 - int32_t(civ_text.size())), rows - 7, L + 55);
    }
    if (!marked_civs.empty()) draw_setup_map(0, 0, 1, 21, WORLD_MAP_VIEW_OVERVIEW, -1, &marked_civs);
    if (civ_cursor >= 0 && civ_cursor < int32_t(civ_list.size())) {
      const int32_t entity_id = civ_list[size_t(civ_cursor)];
      const historical_entityst *entity = entity_id == -1 ? nullptr : find_entity_by_id(world.entities, entity_id);
      setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, L, rows - 2, L + 50);
      draw_white(rows - 3, L + 2,
                 ("Select " + (entity_id == -1 ? std::string("outsider") : entity ? native(entity->name) : ""))
                     .substr(0, size_t(std::max(0, E - (L + 2) + 1))));
    }
    setup_boxes::button(setup_boxes::BUTTON_OFF, rows - 4, L + 53, rows - 2, L + 60);
    draw_white(rows - 3, L + 55, "Back");
    return;
  }
  case SETUP_CHARACTER: {
    // While a name is being edited its panel takes the place of the whole sheet, party strip
    // included.
    if (game.main_interface.naming_panel.open) {
      game.main_interface.naming_panel.render(tick, L, R);
      return;
    }
    draw_party_strip(L, R);
    // Without a valid current member the strip is all that is drawn. The pages below rely on this
    // check when they use `member`.
    if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
    const character_setupst &member = *party[size_t(current_member)];
    // An existing person is not edited, so there are no tabs or pages, just the name and the
    // button to start. The return keeps the sheet below to newly made characters.
    if (member.specific_person != -1) {
      draw_text(10, L + 2, "Name: ", 7, 0, false);
      const nemesis_recordst *record = member.specific_person < int32_t(world.nemesis.all.size())
                                           ? world.nemesis.all[size_t(member.specific_person)]
                                           : nullptr;
      if (record && record->figure)
        draw_text(10, L + 8, native(record->figure->name) + ", \"" + translated(record->figure->name) + "\"", 3, 0,
                  true);
      draw_text(12, L + 2, "This character is ready to adventure!", 3, 0, true);
      setup_boxes::button(setup_boxes::BUTTON_ON, 16, M - 15, 18, M + 15);
      draw_white(17, M - 13, "Go!");
      return;
    }
    setup_boxes::name_box(L + 8);
    draw_text(10, L + 2, "Name", 7, 0, false);
    draw_text(10, L + 10, native(member.name), 3, 0, true);
    draw_text(11, L + 10, "\"" + translated(member.name) + "\"", 3, 0, true);
    // The caste button appears only when there is a choice. The creature's name is the starting
    // point and is replaced by the caste's own name if that is present and not empty.
    if (member.castes.size() > 1) {
      std::string caste_name;
      world.raws.creatures.get_creature_name(caste_name, member.race, 0, true);
      if (const creature_rawst *creature = creature_at(member.race))
        if (member.caste >= 0 && member.caste < int16_t(creature->caste.size()) &&
            !creature->caste[size_t(member.caste)]->caste_name.empty())
          caste_name = creature->caste[size_t(member.caste)]->caste_name;
      capitalize_string_first_word(caste_name);
      // Cut before the sex sign is added, so that a long name can't push the sign off. 24
      // characters plus comma, space and sign make 27, which from L + 54 end at L + 80, inside the
      // button that ends at L + 82. A sex other than 0 or 1 adds no sign.
      caste_name = caste_name.substr(0, 24);
      const uint8_t sex = world.raws.creatures.get_caste_sex(member.race, member.caste);
      if (sex == 0 || sex == 1) caste_name += std::string(", ") + char(sex == 0 ? 12 : 11);
      setup_boxes::button(setup_boxes::BUTTON_NORMAL, 9, L + 52, 11, L + 82);
      draw_text(10, L + 54, caste_name, 3, 0, true);
    }
    // Columns are relative to L, and each tab starts right after the one before it: 0 to 13, 14 to
    // 23 and so on. Labels begin two columns into the tab, so a longer label means a new end and a
    // shift of the tabs that follow.
    static const struct {
      const char *label;
      int32_t start, end, page;
    } tabs[] = {{"Background", 0, 13, PAGE_BACKGROUND},   {"Skills", 14, 23, PAGE_SKILLS},
                {"Appearance", 24, 37, PAGE_APPEARANCE},  {"Personality", 38, 52, PAGE_PERSONALITY},
                {"Equipment", 53, 65, PAGE_EQUIPMENT},    {"Mount and pets", 66, 84, PAGE_MOUNT_AND_PETS}};
    for (const auto &tab : tabs) {
      const bool current = tab.page == member.page;
      setup_boxes::short_tab(L + tab.start, L + tab.end, current);
      if (screenst::graphics_mode()) {
        // A reached page's tab reads white; the current and the unreached brown.
        const bool bright = member.page_reached[tab.page] && !current;
        gps.set_fg_rgb(bright ? 255 : 70, bright ? 255 : 44, bright ? 255 : 0);
        gps.set_bg_rgb(0, 0, 0);
        // The label is printed in two passes, one for each of the rows 13 and 14. Both need the
        // same column and colours to form one word.
        gps.set_cursor(13, L + tab.start + 2);
        gps.print_string_top(tab.label, 0, 8);
        gps.set_cursor(14, L + tab.start + 2);
        gps.print_string_top(tab.label, 0, 16);
      } else {
        draw_text(14, L + tab.start + 2, tab.label, 7, 0, current);
      }
    }
    // The background page gets the member through the party pointer because it stores a hover text
    // in it. The other pages take it as const.
    if (member.page == PAGE_BACKGROUND) draw_background_page(*party[size_t(current_member)], L, R);
    if (member.page == PAGE_SKILLS) draw_skills_page(member, L, R);
    if (member.page == PAGE_PERSONALITY) draw_personality_page(member, L, R);
    if (member.page == PAGE_APPEARANCE) draw_appearance_page(member, L, R);
    if (member.page == PAGE_EQUIPMENT || member.page == PAGE_MOUNT_AND_PETS) draw_kit_pages(member, L, R, tick);
    return;
  }
  case SETUP_START_SITE: {
    draw_white(1, L, party.size() < 2 ? "Adventure awaits" : "Adventure awaits!  The party:");
    int32_t row = 3;
    for (const character_setupst *member : party) {
      // Null members and names that would reach the bottom two rows are skipped. The row number
      // moves on only for names drawn, so a null member leaves no gap.
      if (!member || row >= rows - 2) continue;
      draw_white(row++, L, native(member->name).substr(0, 40));
    }
    // A single start site offers no choice, so no list is drawn, but the map below still shows it.
    if (start_site_list.size() > 1) {
      const int32_t page = std::max(1, (rows - 8) / 3);
      const int32_t first = clamp_list_scroll(start_site_scroll, int32_t(start_site_list.size()), page);
      const bool bar = int32_t(start_site_list.size()) > page;
      const int32_t E = bar ? L + 78 : L + 80;
      for (int32_t k = 0; k < page && first + k < int32_t(start_site_list.size()); ++k) {
        setup_boxes::button(first + k == start_site_cursor ? setup_boxes::BUTTON_ON : setup_boxes::BUTTON_NORMAL,
                            3 + 3 * k, L + 40, 5 + 3 * k, E);
        const world_sitest *site =
            world.world_data ? world.world_data->find_site(start_site_list[size_t(first + k)]) : nullptr;
        std::string label = site ? translated(site->name) : std::string();
        if (int32_t(label.size()) >= (bar ? 32 : 34)) label = cut_to(label, bar ? 32 : 34, 0);
        draw_text(4 + 3 * k, L + 42, label, 7, 0, first + k == start_site_cursor);
      }
    }
    // The list is known not to be empty here, so clamping the cursor gives a valid index even if
    // it stands at -1 or past the end.
    if (!start_site_list.empty())
      draw_site_map(start_site_list[size_t(std::clamp(start_site_cursor, 0, int32_t(start_site_list.size()) - 1))], 1,
                    19);
    if (!start_problem.empty()) draw_white(rows - 6, M - int32_t(start_problem.size()) / 2, start_problem);
    setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M - 15, rows - 2, M + 15);
    draw_white(rows - 3, M - 13, "Go!");
    return;
  }
  default: return;
  }
}

// Draws the three tabs of the background page and the list of the open one. The tabs turn their
// different data into the same name and kind rows, so that scrolling, drawing and the mouse test
// are written once. `member` is not const because the hover text is built inside it.
void viewscreen_setupadventurest::draw_background_page(character_setupst &member, int32_t L, int32_t R)
{
  const int32_t rows = gps.rows, M = (L + R) / 2;
  const int32_t mx = gps.mouse_column, my = gps.mouse_row;
  setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M - 15, rows - 2, M + 15);
  draw_white(rows - 3, M - 13, "Accept background");
  for (size_t i = 0; i < member.background_text.size(); ++i)
    draw_text(16 + int32_t(i), L, member.background_text[i], 3, 0, true);
  setup_boxes::button(setup_boxes::BUTTON_NORMAL, 16, L + 60, 18, L + 83);
  draw_white(17, L + 62, "Randomize background");
  static const struct {
    const char *label;
    int32_t column, end;
  } heads[] = {{"Home", 2, 7}, {"Occupation", 10, 21}, {"Beliefs", 24, 32}};
  // Order follows `heads` and background_tab. A tab with an empty list is still drawn but in the
  // muted colour.
  const bool available[3] = {!member.home_sites.empty(), !member.occupation_kinds.empty(),
                             !member.belief_kinds.empty()};
  for (int32_t t = 0; t < 3; ++t) {
    const bool current = t == member.background_tab;
    setup_boxes::short_tab(L + heads[t].column - 2, L + heads[t].end, current, 23);
    if (screenst::graphics_mode()) {
      const bool bright = available[t] && !current;
      gps.set_fg_rgb(bright ? 255 : 70, bright ? 255 : 44, bright ? 255 : 0);
      gps.set_bg_rgb(0, 0, 0);
      gps.set_cursor(23, L + heads[t].column);
      gps.print_string_top(heads[t].label, 0, 8);
      gps.set_cursor(24, L + heads[t].column);
      gps.print_string_top(heads[t].label, 0, 16);
      continue;
    }
    if (current) draw_text(24, L + heads[t].column, heads[t].label, 7, 0, true);
    else if (available[t]) draw_text(24, L + heads[t].column, heads[t].label, 7, 0, false);
    else draw_text(24, L + heads[t].column, heads[t].label, 0, 0, true);
  }
  // Entries start at row 25 and take three rows. The beliefs tab gives up four more rows for the
  // Believe and Doubt buttons, which start at rows - 8. With 60 rows the other tabs show 10
  // entries and beliefs show 8, ending at row 48 with the buttons at row 52.
  const int32_t visible = std::max(1, (rows - (member.background_tab == 2 ? 34 : 30)) / 3);
  // Two rows per entry: its name and what it is, lit when chosen.
  struct rowst {
    std::string name, kind;
    bool chosen;
  };
  std::vector<rowst> entries;
  int32_t scroll = 0;
  // The chosen start site, found among the member's home sites. It stays null if it is not one of
  // them, and the occupation and belief tabs then go without position names and temple notes.
  const world_sitest *home = nullptr;
  for (const world_sitest *site : member.home_sites)
    if (site && site->id == member.start_site) home = site;
  if (member.background_tab == 0) {
    for (const world_sitest *site : member.home_sites) {
      if (!site) continue;
      std::string kind = site_kind_description(*site);
      capitalize_string_first_word(kind);
      entries.push_back({translated(site->name), kind, site->id == member.start_site});
    }
    scroll = member.home_site_scroll;
  } else if (member.background_tab == 1) {
    const historical_entityst *owner = home ? get_site_owner(*home) : nullptr;
    // Three parallel arrays describe the occupations: the same index in each is one entry. The
    // loop ends with the shortest, so uneven lengths cause no read past an end.
    for (size_t i = 0; i < member.occupation_kinds.size() && i < member.occupation_ids.size() &&
                       i < member.occupation_professions.size();
         ++i) {
      std::string label;
      bool chosen = false;
      // Kind 0 is a position held with the owner of the home site: the id leads to an assignment,
      // and that to the position whose name is shown. If a link of this chain is missing the label
      // is "Squad member".
      if (member.occupation_kinds[i] == 0) {
        chosen = member.occupation_ids[i] == member.position_assignment;
        const entity_position_assignmentst *assignment =
            owner ? find_entity_by_id(owner->positions.assignments, member.occupation_ids[i]) : nullptr;
        const entity_positionst *position =
            assignment ? find_entity_by_id(owner->positions.own, assignment->position_id) : nullptr;
        label = position ? position->name[0] : std::string("Squad member");
        capitalize_string_first_word(label);
      } else {
        const int16_t profession = member.occupation_professions[i];
        // A plain profession is lit only when no position is assigned. Otherwise a member with a
        // position could have two entries lit, as both may share the profession.
        chosen = member.position_assignment == -1 && profession == member.profession;
        if (!world.raws.creatures.get_profession_name(label, member.race, member.caste, profession, false, true))
          label = profession_tokens.get_token(profession).value_or("");
      }
      entries.push_back({label, std::string(), chosen});
    }
    scroll = member.occupation_scroll;
  } else {
    for (size_t i = 0; i < member.belief_kinds.size() && i < member.belief_ids.size(); ++i) {
      const int32_t kind = member.belief_kinds[i], id = member.belief_ids[i];
      // Starts as the "None" entry, which is what a kind other than 0 or 1 keeps. It is lit when
      // the member has neither deity nor religion.
      rowst entry{"None", std::string(), member.deity == -1 && member.religion == -1};
      if (kind == 0) {
        const history_figurest *figure = world.history.find_figure(id);
        entry.name = figure ? translated(figure->name) : std::string();
        entry.kind = figure && figure->flags.is_set(2)   ? "Deity"
                     : figure && figure->flags.is_set(3) ? "Force"
                                                         : "Object of worship";
        // A religion takes precedence over a deity: with both set the religion entry is lit and
        // the deity entry stays plain, so the list shows one choice.
        entry.chosen = id == member.deity && member.religion == -1;
      } else if (kind == 1) {
        entry.name.clear();
        append_entity_name(entry.name, id, 0);
        entry.kind = "Religion";
        // Looks for this religion's temples in the home site. Buildings with flag bit 1 are passed
        // over, and bits 0 or 3 mark a temple as ruined. One intact temple outweighs ruined ones,
        // so a site with both reads "Religion with temple".
        bool intact = false, ruined = false;
        if (home)
          for (const abstract_buildingst *structure : home->buildings) {
            if (!structure || structure->get_type() != ABSTRACT_BUILDING_TEMPLE || structure->religion_id != id ||
                (structure->flags & (1u << 1)))
              continue;
            ((structure->flags & ((1u << 0) | (1u << 3))) ? ruined : intact) = true;
          }
        if (intact) entry.kind += " with temple";
        else if (ruined) entry.kind += " with ruined temple";
        entry.chosen = id == member.religion;
      }
      capitalize_string_first_word(entry.name);
      entries.push_back(entry);
    }
    scroll = member.belief_scroll;
    // The two buttons concern a deity, so they are left out when none is chosen. The space for
    // them is set aside on this tab either way.
    if (member.deity != -1) {
      setup_boxes::button(setup_boxes::BUTTON_NORMAL, rows - 8, L, rows - 6, L + 11);
      draw_white(rows - 7, L + 2, "Believe");
      setup_boxes::button(setup_boxes::BUTTON_NORMAL, rows - 8, L + 13, rows - 6, L + 24);
      draw_white(rows - 7, L + 16, "Doubt");
    }
  }
  const bool bar = int32_t(entries.size()) > visible;
  const int32_t E = bar ? L + 48 : L + 50;
  const int32_t first = clamp_list_scroll(scroll, int32_t(entries.size()), visible);
  // Index into `entries`, counted from the start of the list and not from the first visible row.
  // It stays -1 when the mouse is on no entry.
  int32_t hovered = -1;
  for (int32_t k = 0; k < visible && first + k < int32_t(entries.size()); ++k) {
    const rowst &entry = entries[size_t(first + k)];
    setup_boxes::button(entry.chosen ? setup_boxes::BUTTON_ON : setup_boxes::BUTTON_NORMAL, 25 + 3 * k, L, 27 + 3 * k,
                        E);
    draw_text(26 + 3 * k, L + 2, cut_to(entry.name, bar ? 42 : 44, 0), 7, 0, entry.chosen);
    if (!entry.kind.empty()) draw_text(27 + 3 * k, L + 4, cut_to(entry.kind, bar ? 40 : 42, 0), 7, 0, entry.chosen);
    if (my >= 25 + 3 * k && my <= 27 + 3 * k && mx >= L && mx <= E) hovered = first + k;
  }
  // On the home tab the map follows the mouse, to preview a site before it is chosen. In other
  // cases it shows the member's start site.
  const bool shows_hovered_home = hovered != -1 && member.background_tab == 0;
  draw_site_map(shows_hovered_home && member.home_sites[size_t(hovered)] ? member.home_sites[size_t(hovered)]->id
                                                                          : member.start_site,
                2, 19);
  // Occupations have no hover text. For the other two tabs the index goes in the place of its own
  // kind, with -1 in the other.
  if (hovered == -1 || member.background_tab == 1) return;
  build_background_hover_text(member, member.background_tab == 0 ? hovered : -1,
                              member.background_tab == 2 ? hovered : -1);
  const int32_t n = int32_t(member.background_hover_text.size());
  // Sized from the text just built, so the call above must come first. With 60 rows and 5 lines
  // the top border is row 48 and the text fills rows 49 to 53. Beyond rows - 20 lines the box
  // stops growing and the loop drops the rest.
  const int32_t top = rows - std::min(n, rows - 20) - 7;
  if (n > 0) setup_boxes::panel(top, L + 53, rows - 6, L + 84);
  for (int32_t i = 0; i < n && top + 1 + i < rows - 6; ++i)
    draw_text(top + 1 + i, L + 55, member.background_hover_text[size_t(i)], 6, 0, true);
}

// Draws the appearance text and the buttons to randomize or accept it. L is unused because
// everything here is centred on M.
void viewscreen_setupadventurest::draw_appearance_page(const character_setupst &member, int32_t L, int32_t R)
{
  (void)L;
  const int32_t rows = gps.rows, M = (L + R) / 2;
  const int32_t n = int32_t(member.appearance_text.size());
  // `D` is the lower border row, one below the last line: 4 lines fill rows 17 to 20 and give 21.
  // It is held at rows - 18 so that the box stays above the note at rows - 14, and text lines that
  // would reach the border are not drawn.
  const int32_t D = std::min(rows - 18, n + 17);
  setup_boxes::panel(16, M - 40, D, M + 40);
  for (int32_t i = 0; i < n && 17 + i < D; ++i) draw_text(17 + i, M - 38, member.appearance_text[size_t(i)], 7, 0, true);
  // A member with a local population gets two ways to randomize, within that population or without
  // regard to it, and a note on the difference. Without one the distinction means nothing, so a
  // single button takes their place.
  if (member_has_local_population(member)) {
    draw_text(rows - 14, M - 40, "Note: This character's appearance is governed by local population information.", 7,
              0, false);
    draw_text(rows - 13, M - 40, "Certain shapes and colors might not occur without full randomization.", 7, 0,
              false);
    setup_boxes::button(setup_boxes::BUTTON_NORMAL, rows - 11, M - 40, rows - 9, M + 40);
    draw_white(rows - 10, M - 38, "Fully randomize appearance, without respecting population information");
    setup_boxes::button(setup_boxes::BUTTON_NORMAL, rows - 8, M - 40, rows - 6, M + 40);
    draw_white(rows - 7, M - 38, "Randomize appearance, respecting local populations");
  } else {
    setup_boxes::button(setup_boxes::BUTTON_NORMAL, rows - 8, M - 15, rows - 6, M + 15);
    draw_white(rows - 7, M - 13, "Randomize appearance");
  }
  setup_boxes::button(setup_boxes::BUTTON_ON, rows - 4, M - 15, rows - 2, M + 15);
  draw_white(rows - 3, M - 13, "Accept appearance");
}
