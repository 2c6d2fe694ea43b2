// The looks of statues, slabs, planned constructions, nests and the tool
// furniture (nest boxes, offering places, display furniture, bookcases and
// hives) on the map view.

#include <cstdint>

#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "objects/building_draw.h"
#include "objects/building_draw_cells.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "render/item_textures.h"
#include "render/screen.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/texture_indices.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Sets the main picture of one cell, column i and row j from the building's corner, and empties
// its top layer, so no older top picture stays over the new one. The upper layer and the text cell
// are left alone; callers set those themselves.
void put_texture(building_draw_gridst &grid, int32_t i, int32_t j, int32_t texture)
{
  grid.texture[i][j] = texture;
  grid.texture_top[i][j] = 0;
}

// A placed piece of tool furniture shows the planned look of the tool its
// construction job brings (the last such job's); without one, the picture
// it was given stays.
void put_planned_tool_picture(const building_actualst &b, building_draw_gridst &grid)
{
  // There is no break, so a later matching job overwrites an earlier one. Callers put their
  // fallback picture first, because this writes over cell 0,0 as soon as a job fits and otherwise
  // leaves it as it was.
  for (const jobst *job : b.jobs) {
    if (job == nullptr || job->job_type != JOB_CONSTRUCT_BUILDING || job->items.empty()) continue;
    const itemst *tool = job->items[0] != nullptr ? job->items[0]->item : nullptr;
    if (tool == nullptr || tool->get_type() != ITEM_TYPE_TOOL) continue;
    // The cast is valid because the line above has let through tools alone.
    const auto *def = static_cast<const itemdef_toolst *>(static_cast<const item_toolst *>(tool)->subtype_def);
    // A tool without a definition still writes, and what it writes is 0, so the caller's fallback
    // picture is lost in that case.
    put_texture(grid, 0, 0, def != nullptr ? item_sprite_caches.get_planned_tool_texture(*def) : 0);
  }
}

int32_t first_item_texture(const building_actualst &b, uint32_t clock, int32_t fallback)
{
  // The fallback is used when the building holds no item at index 0; callers choose it, and 0
  // means no picture.
  const itemst *first = building_item_at(b, 0);
  return first ? first->get_texture(clock) : fallback;
}

// The display fore colour, or light grey for a black one: the background an
// item shown on the furniture stands on.
uint8_t display_back(const building_actualst &b)
{
  // The character passed is 0 because just the fore colour of the look is read.
  const building_cell_lookst own = building_display_look(b, 0);
  return own.fore == 0 ? 7 : own.fore;
}

// A statue's art image is made the first time it is seen; the changed item
// is stored again with its region.
void give_statue_its_image(itemst &statue)
{
  // Both pointers start as null, so an item that fills in no image reference is told apart from
  // one whose image id is still -1. Any other id means the image exists, and the function ends
  // without touching the item, which keeps the call cheap on later frames.
  int32_t *image_id = nullptr;
  int16_t *image_subid = nullptr;
  statue.get_image_ref(image_id, image_subid);
  if (image_id == nullptr || *image_id != -1) return;
  int32_t entity_id = -1, site_id = -1;
  statue.get_image_origin(entity_id, site_id);
  // An entity id of -1 gives null without a lookup, while the site id goes to the search as it is;
  // without world data the site is null too.
  const historical_entityst *entity = entity_id == -1 ? nullptr : get_entity_by_id(world.entities, entity_id);
  const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
  statue.create_art_image(nullptr, entity, site, true, true, nullptr);
  // The flag must be tested before the next line clears it, since it tells whether there is a tile
  // record to leave.
  if (statue.flags & ITEM_FLAG_IN_TILE_RECORD) remove_item_from_tile_record(&statue);
  statue.flags &= ~ITEM_FLAG_IN_TILE_RECORD;
}

// The picture choice of an artifact statue among the artifact pictures
// (plus 1), or -1 when the graphics give none; it hangs on the item's id
// alone, so the statue keeps its picture from frame to frame.
int32_t artifact_picture_choice(const itemst &item)
{
  const size_t pictures = gps.texture_indices.list[TL_ITEM_STATUE_ARTIFACT].size();
  if (pictures == 0) return -1;
  // The state is a local copy seeded from the id, so advancing it leaves nothing behind and the
  // same id gives the same number at each call. The step through int64_t sign-extends a negative
  // id.
  uint64_t state = uint64_t(int64_t(item.id));
  const uint32_t h = uint32_t(splitmix64_next(state) >> 32);
  uint32_t choice = h % uint32_t(pictures);
  // The result has to fit the eight bits statue_texture_key gives it. Choices 0 to 254 become 1 to
  // 255; larger ones are folded back, so 255 turns into 1 and is returned as 2, and 300 turns into
  // 46 and is returned as 47. The added 1 keeps 0 free to mean no artifact picture.
  if (choice >= 255) choice %= 254;
  return int32_t(choice) + 1;
}

}  // namespace

// Packs what decides a statue's look into one cache key: bits 0-31 the subject's picture
// reference, 32-33 the material class, 34-41 the palette code, 42 planned, 44-51 the artifact
// picture, 52-63 the quality. With reference 5, class 2, palette code 3, planned and no item in
// the building, the key is 0x40E00000005. A new field needs bits of its own, or two different
// looks would share a cache entry.
int64_t statue_texture_key(const building_actualst &statue, itemst &subject, bool planned)
{
  const int32_t *picture = subject.get_subject_ref_a();
  // The cast to uint32_t keeps a -1 within the low 32 bits; widened as a signed number it would
  // set every field above.
  uint64_t key = uint32_t(picture != nullptr ? *picture : -1);
  key |= uint64_t(material_look_class(subject.get_mat_type(), subject.get_mat_index()) & 3) << 32;
  key |= uint64_t(building_item_palette_code(statue) & 0xff) << 34;
  if (planned) key |= uint64_t(1) << 42;
  // Quality and artifact state come from the building's own first item, not from the subject,
  // which for a planned statue is the item of the job. With no item in the building these fields
  // stay 0.
  if (const itemst *first = building_item_at(statue, 0)) {
    if (!(first->flags & ITEM_FLAG_MOOD_ARTIFACT)) {
      key |= uint64_t(uint16_t(first->get_quality()) & 0xfff) << 52;
    } else if (const int32_t choice = artifact_picture_choice(*first); choice < 0) {
      // With no artifact pictures to choose from, the artifact gets the same key as an ordinary
      // statue of quality 6.
      key |= uint64_t(6) << 52;
    } else {
      // The quality bits stay 0 here. The choice is at least 1, so the key still differs from that
      // of an ordinary statue of quality 0.
      key |= uint64_t(choice & 0xff) << 44;
    }
  }
  return int64_t(key);
}

namespace {

// The statue's pictures from the statue cache: the upper one on the tile
// north of it, the main one when there is one.
void put_statue_pictures(building_actualst &statue, itemst &subject, bool planned, building_draw_gridst &grid)
{
  // This may change the item, so it comes before the key is built from it.
  give_statue_its_image(subject);
  int32_t top = 0, main = 0;
  item_sprite_caches.get_statue_textures(statue_texture_key(statue, subject, planned), top, main);
  // The upper picture is stored even when it is 0, but a main picture of 0 is skipped, so the
  // general statue picture the caller put down first remains.
  grid.texture_above[0] = top;
  if (main != 0) put_texture(grid, 0, 0, main);
}

void draw_statue(building_actualst &statue, uint32_t clock, building_draw_gridst &grid)
{
  (void)clock;
  if (statue.construction_stage == 0) {
    // The general picture goes down first and stays unless a job below brings a statue that has a
    // main picture of its own.
    put_texture(grid, 0, 0, texture_slot_texture(TS_ITEM_STATUE_TRANSLUCENT));
    // Each construction job with a statue as its first item is drawn in turn, so the last one
    // decides the picture above the tile.
    for (jobst *job : statue.jobs) {
      if (job == nullptr || job->job_type != JOB_CONSTRUCT_BUILDING || job->items.empty()) continue;
      itemst *subject = job->items[0] != nullptr ? job->items[0]->item : nullptr;
      if (subject != nullptr && subject->get_type() == ITEM_TYPE_STATUE) put_statue_pictures(statue, *subject, true, grid);
    }
    put_building_cell(grid, 0, 0, planned_cell_look(234));
  } else if (statue.construction_stage == 1) {
    put_texture(grid, 0, 0, texture_slot_texture(TS_ITEM_STATUE));
    // Once built, the subject is the building's own first item; if that is missing or no statue,
    // the general picture stays. Stages other than 0 and 1 write nothing.
    itemst *first = building_item_at(statue, 0);
    if (first != nullptr && first->get_type() == ITEM_TYPE_STATUE) put_statue_pictures(statue, *first, false, grid);
    put_building_cell(grid, 0, 0, building_display_look(statue, 234));
  }
}

// Engraved slabs show a character of their engraving kind, coloured over the
// building's display fore colour.
bool slab_engraving_look(int16_t kind, uint8_t back, building_cell_lookst &out)
{
  // Looks a kind up in a short list and fills out with its character and colours over the given
  // back. Kind 7 on a slab whose fore colour is 6 gives character 37, fore 2, back 6, bright 1.
  struct entry {
    int16_t kind;
    uint8_t ch, fore, bright;
  };
  static constexpr entry table[] = {
      {7, 37, 2, 1},   {8, 91, 2, 1},   {9, 230, 2, 1},  {15, 4, 2, 1},   {12, 91, 7, 1},  {14, 143, 7, 1},
      {23, 209, 7, 1}, {16, 47, 0, 0},  {18, 229, 0, 0}, {19, 91, 0, 0},  {20, 143, 0, 0}, {24, 209, 0, 0},
      {10, 167, 6, 1}, {11, 225, 6, 1}, {13, 91, 6, 1},  {17, 47, 6, 1},  {21, 143, 6, 1}, {22, 209, 6, 1},
      {25, 20, 6, 1}};
  for (const entry &e : table)
    if (e.kind == kind) {
      out = {e.ch, e.fore, back, e.bright};
      return true;
    }
  // An unlisted kind leaves out untouched, which draw_slab relies on.
  return false;
}

void draw_slab(building_actualst &slab, uint32_t clock, building_draw_gridst &grid)
{
  if (slab.construction_stage == 0) {
    put_texture(grid, 0, 0, texture_slot_texture(TS_ITEM_SLAB_BLANK_TRANSLUCENT));
    put_building_cell(grid, 0, 0, planned_cell_look(239));
    return;
  }
  if (slab.construction_stage != 1) return;
  put_texture(grid, 0, 0, first_item_texture(slab, clock, texture_slot_texture(TS_ITEM_SLAB_BLANK)));
  const building_cell_lookst own = building_display_look(slab, 239);
  // The slab's own look is the starting value, so the result of slab_engraving_look can be
  // ignored: a kind not in its table, or a slab without an item, keeps character 239.
  building_cell_lookst look = own;
  if (const itemst *first = building_item_at(slab, 0)) slab_engraving_look(first->get_engraving_type(), own.fore, look);
  put_building_cell(grid, 0, 0, look);
}

void draw_construction(building_constructionst &c, building_draw_gridst &grid)
{
  // The 30 kinds from 7 to 36 run through these 15 characters twice: kinds 7 and 22 both give 208,
  // kinds 21 and 36 both give 206. In text the two rounds look alike, while their textures differ.
  static constexpr uint8_t track_chars[15] = {208, 210, 198, 181, 186, 200, 188, 201, 187, 205, 204, 185, 202, 203, 206};
  static constexpr uint8_t plain_chars[7] = {206, 79, 43, 60, 62, 88, 30};
  const int32_t kind = c.construction_type;
  // The bounds keep the texture slot and both character tables in range; a kind outside 0 to 37
  // draws nothing.
  if (kind < 0 || kind > 37) return;
  // The slots are reached by adding the kind, so the texture slots must stay consecutive and in
  // the order of the construction kinds.
  put_texture(grid, 0, 0, texture_slot_texture(TS_PLANNED_CONSTRUCTION_FORTIFICATION + kind));
  if (kind < 7)
    put_building_cell(grid, 0, 0, planned_cell_look(plain_chars[kind]));
  else if (kind == 37)
    put_building_cell(grid, 0, 0, planned_cell_look(79));
  else
    put_building_cell(grid, 0, 0, {track_chars[(kind - 7) % 15], 4, 4, 1});
}

void draw_nest(building_actualst &nest, uint32_t clock, building_draw_gridst &grid)
{
  const building_cell_lookst own = building_display_look(nest, 172);
  // The bounds of the grid are inclusive, so w and h are one less than the width and height and
  // the loops run up to and including them.
  const int32_t w = grid.x2 - grid.x1, h = grid.y2 - grid.y1;
  for (int32_t i = 0; i <= w; ++i)
    for (int32_t j = 0; j <= h; ++j) {
      put_texture(grid, i, j, texture_slot_texture(TS_NATURAL_NEST));
      // The nest clears its upper layer over its whole area, since draw_structure_building leaves
      // that out for nests.
      grid.texture_upper[i][j] = 0;
      put_building_cell(grid, i, j, own);
    }
  // Fewer than two items means there is nothing to show besides the item at index 0.
  if (nest.contained_items.size() < 2) return;
  const itemst *shown = nullptr;
  int32_t eggs = 0;
  // Looks for the second egg in item order, not the first. With items nest, egg, egg the one at
  // index 2 is shown; with a single egg the search finds nothing and the item at index 1 is shown
  // with its own character instead of 236.
  for (size_t k = 0; k < nest.contained_items.size() && !shown; ++k) {
    const itemst *item = building_item_at(nest, k);
    if (item && item->get_type() == ITEM_TYPE_EGG && ++eggs == 2) shown = item;
  }
  const bool egg = shown != nullptr;
  if (!shown) shown = building_item_at(nest, 1);
  if (!shown) return;
  // Picks the middle cell, rounding up for even sizes: a width of 3 has w = 2 and gives column 1,
  // a width of 4 has w = 3 and gives column 2, a width of 1 gives column 0.
  const int32_t mx = (w + 1) / 2, my = (h + 1) / 2;
  building_cell_lookst look = item_display_look(*shown);
  if (egg) look.ch = 236;
  // With the same fore and back colour the character would vanish, so the bright bit sets it off.
  if (look.fore == look.back) look.bright = 1;
  grid.texture_upper[mx][my] = shown->get_texture(clock);
  put_building_cell(grid, mx, my, look);
}

void draw_nest_box(building_actualst &box, uint32_t clock, building_draw_gridst &grid)
{
  if (box.construction_stage == 0) {
    put_texture(grid, 0, 0, texture_slot_texture(TS_MISSING_BUILDING));
    put_planned_tool_picture(box, grid);
    put_building_cell(grid, 0, 0, {8, 0, 0, 1});
    return;
  }
  if (box.construction_stage != 1) return;
  if (box.contained_items.size() < 2) {
    put_building_cell(grid, 0, 0, building_display_look(box, 8));
  } else {
    const itemst *second = building_item_at(box, 1);
    // These values hold if the second item cannot be had: fore 0, which the test further down
    // makes bright.
    building_cell_lookst look{7, 0, 0, 0};
    if (second) {
      const building_cell_lookst item = item_display_look(*second);
      look.fore = item.fore;
      look.bright = item.bright;
    }
    look.back = display_back(box);
    // An item of fore 0 is brightened as well, even where the back differs: item fore 0 on a box
    // of fore 0 gives back 7 and bright 1.
    if (look.fore == 0 || look.fore == look.back) look.bright = 1;
    put_building_cell(grid, 0, 0, look);
  }
  // The picture is that of the first item in both cases; the second item changes just the text
  // cell.
  put_texture(grid, 0, 0, first_item_texture(box, clock, texture_slot_texture(TS_MISSING_BUILDING)));
}

// Offering places and display furniture: the furniture, and the second item
// shown on it.
void draw_display(building_actualst &b, uint32_t clock, building_draw_gridst &grid, uint8_t ch)
{
  if (b.construction_stage == 0) {
    // The picture is emptied first, so without a construction job that brings a tool nothing is
    // shown in graphics.
    put_texture(grid, 0, 0, 0);
    put_planned_tool_picture(b, grid);
    put_building_cell(grid, 0, 0, planned_cell_look(ch));
  } else if (b.construction_stage == 1) {
    put_texture(grid, 0, 0, first_item_texture(b, clock, texture_slot_texture(TS_MISSING_BUILDING)));
    building_cell_lookst look = building_display_look(b, ch);
    // The furniture item's own character replaces the one passed in, which thus serves when the
    // building has no first item.
    if (const itemst *first = building_item_at(b, 0)) look.ch = first->get_display_char();
    put_building_cell(grid, 0, 0, look);
  }
  // This part stands outside the stage tests, so a second item is drawn at any stage. Its picture
  // goes to the upper layer and leaves the furniture's picture in place, but its text cell
  // replaces the furniture's.
  const itemst *second = building_item_at(b, 1);
  if (!second) return;
  const uint8_t back = display_back(b);
  const building_cell_lookst item = item_display_look(*second);
  grid.texture_upper[0][0] = second->get_texture(clock);
  put_building_cell(grid, 0, 0, {item.ch, item.fore, back, uint8_t(item.fore == back ? 1 : item.bright)});
}

void draw_bookcase(building_actualst &b, uint32_t clock, building_draw_gridst &grid)
{
  if (b.construction_stage == 0) {
    put_texture(grid, 0, 0, 0);
    put_planned_tool_picture(b, grid);
    put_building_cell(grid, 0, 0, {240, 6, 7, 1});
  } else if (b.construction_stage == 1) {
    put_texture(grid, 0, 0, first_item_texture(b, clock, 0));
    const building_cell_lookst own = building_display_look(b, 240);
    // The colours are swapped: the bookcase's fore colour becomes the back. Fore 6 on back 0 turns
    // into 0 on 6. If both are 6 the new fore is 0, so the character stays visible; a fore of 0
    // uses 7 as the back.
    if (own.fore == 0)
      put_building_cell(grid, 0, 0, {240, 0, 7, 0});
    else
      put_building_cell(grid, 0, 0, {240, uint8_t(own.back == own.fore ? 0 : own.back), own.fore, 0});
  }
}

// A built hive of a tool shows its products when an item beyond the first
// is kept in it, else its swarm when vermin live in it, else the plain hive,
// each falling back to the tool's own picture.
int32_t hive_texture(const building_actualst &hive)
{
  const itemst *first = building_item_at(hive, 0);
  if (first == nullptr || first->get_type() != ITEM_TYPE_TOOL) return texture_slot_texture(TS_MISSING_BUILDING);
  const auto *def = static_cast<const itemdef_toolst *>(static_cast<const item_toolst *>(first)->subtype_def);
  if (def == nullptr) return texture_slot_texture(TS_MISSING_BUILDING);
  bool in_use = false, products = false;
  // Items without the in-building flag are passed over. Index 0 is the hive tool itself, so it
  // must not count as a product, which is why j > 0 is tested.
  for (size_t j = 0; j < hive.contained_items.size(); ++j) {
    const itemst *item = building_item_at(hive, j);
    if (item == nullptr || !(item->flags & ITEM_FLAG_IN_BUILDING)) continue;
    if (item->get_type() == ITEM_TYPE_VERMIN)
      in_use = true;
    else if (j > 0)
      products = true;
  }
  const tool_texturesst &t = def->textures;
  // A picture of 0 counts as not given and the next choice is tried. A hive with products and
  // vermin, whose definition has no products picture, shows the in-use one if there is one.
  if (products && t.hive_products != 0) return t.hive_products;
  if (in_use && t.hive_in_use != 0) return t.hive_in_use;
  return t.hive != 0 ? t.hive : t.item;
}

void draw_hive(building_actualst &hive, building_draw_gridst &grid)
{
  if (hive.construction_stage == 0) {
    put_texture(grid, 0, 0, 0);
    put_planned_tool_picture(hive, grid);
    put_building_cell(grid, 0, 0, planned_cell_look(22));
  } else if (hive.construction_stage == 1) {
    put_texture(grid, 0, 0, hive_texture(hive));
    put_building_cell(grid, 0, 0, building_display_look(hive, 22));
  }
}

}  // namespace

bool draw_structure_building(building_actualst &building, uint32_t clock, building_draw_gridst &grid)
{
  const int16_t type = building.get_type();
  switch (type) {
    // Other types are turned away before the grid is touched, so on false the caller's grid is
    // unchanged. A type added to the second switch must be added here too, or it is never reached.
    case BUILDING_TYPE_STATUE: case BUILDING_TYPE_SLAB: case BUILDING_TYPE_CONSTRUCTION: case BUILDING_TYPE_NEST:
    case BUILDING_TYPE_NEST_BOX: case BUILDING_TYPE_OFFERING_PLACE: case BUILDING_TYPE_DISPLAY_FURNITURE:
    case BUILDING_TYPE_BOOKCASE: case BUILDING_TYPE_HIVE: break;
    default: return false;
  }
  // Clearing comes before drawing, because several stages write nothing and would otherwise leave
  // the pictures of another building in the grid.
  clear_drawn_columns(building, grid);
  if (type != BUILDING_TYPE_NEST) grid.texture_upper[0][0] = 0;
  switch (type) {
    case BUILDING_TYPE_STATUE: draw_statue(building, clock, grid); break;
    case BUILDING_TYPE_SLAB: draw_slab(building, clock, grid); break;
    case BUILDING_TYPE_CONSTRUCTION:
      if (auto *c = dynamic_cast<building_constructionst *>(&building)) draw_construction(*c, grid);
      break;
    case BUILDING_TYPE_NEST: draw_nest(building, clock, grid); break;
    case BUILDING_TYPE_NEST_BOX: draw_nest_box(building, clock, grid); break;
    case BUILDING_TYPE_OFFERING_PLACE: draw_display(building, clock, grid, 144); break;
    case BUILDING_TYPE_DISPLAY_FURNITURE: draw_display(building, clock, grid, 139); break;
    case BUILDING_TYPE_BOOKCASE: draw_bookcase(building, clock, grid); break;
    // The first switch has let through nine types and eight are named above, so this case is the
    // hive.
    default: draw_hive(building, grid); break;
  }
  return true;
}
