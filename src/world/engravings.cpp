/*
 * Creates engravings, gives them their images and destroys them. make_engraving rolls the quality,
 * chooses or composes an image, adds the engraving to the world's list and, for quality 5, records
 * a masterpiece in history. destroy_engravings_at undoes this for a tile and uses the stored
 * masterpiece event to report the loss. engravingst::make_art_image serves engravings that need an
 * image without an engraver at hand, and remembers the result in the midmap record so that later
 * visits show the same one.
 */
#include "world/engravings.h"

#include <memory>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "world/calendar.h"
#include "objects/job.h"
#include "history/art_image.h"
#include "history/art_image_generation.h"
#include "history/language.h"
#include "defs/name_vocab.h"
#include "history/entity.h"
#include "history/history_event_kinds.h"
#include "history/history_event_masterpieces.h"
#include "history/histfig.h"
#include "history/world_site.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/environment.h"
#include "world/tile_material.h"
#include "objects/general_ref.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

// Engravings below quality 5 vanish silently. A masterpiece is announced, entered in history as
// lost and grieved over by its maker before it is deleted.
void destroy_engravings_at(worldst &world, int16_t x, int16_t y, int16_t z, const char *before, const char *after,
                           const announcement_requestst &look, int16_t method)
{
  for (size_t i = world.engravings.size(); i-- > 0;) {
    // Walking backwards keeps the remaining indexes valid while entries are removed; the repeated
    // bound test covers a list that shrank by more than one entry.
    if (i >= world.engravings.size()) continue;
    engravingst *e = world.engravings[i];
    if (e->x != x || e->y != y || e->z != z) continue;
    if (e->quality == 5) {
      if (history_figurest *artist = world.history.find_figure(e->artist)) {
        std::string name;
        artist->name.get_native_name(name);
        // Works on a copy, so the caller's request stays unchanged and can serve several
        // engravings.
        announcement_requestst request = look;
        request.pos.x = x;
        request.pos.y = y;
        request.pos.z = z;
        add_announcement(world.reports, before + name + after, request);
        // Without a creation event there is nothing in history to mark as lost, so only the
        // announcement is made.
        if (e->masterpiece_event != -1) {
          auto *lost = new history_event_masterpiece_lostst();
          lost->creation_event = e->masterpiece_event;
          lost->method = method;
          lost->site = find_site_at(world, x, y, z);
          world.history.register_event(lost);
          artist->note_lost_masterpiece(e->masterpiece_event);
        }
      }
      // The unit is looked up apart from the figure's record, so it grieves even when no
      // announcement could be made.
      if (unitst *unit = get_unit_by_figure_id(world.units_all, e->artist)) {
        thought_circumstancest grief;
        grief.kind = CIRCUMSTANCE_ARTWORK_DEFACED;
        grief.strength = 100;
        unit->add_emotion(grief);
      }
    }
    delete_engraving(world, e);
  }
}

void destroy_engravings_at(worldst &world, int16_t x, int16_t y, int16_t z, const char *before, const char *after,
                           int16_t announcement_type, int16_t method)
{
  announcement_requestst look;
  look.type = announcement_type;
  destroy_engravings_at(world, x, y, z, before, after, look, method);
}

namespace {

// The midmap record's entry for the tile, or -1.
int32_t find_engraving_entry(const midmap_tile_recordst &record, int32_t gx, int32_t gy, int32_t gz)
{
  // The record keeps coordinates and image references in parallel vectors, so the index found here
  // also addresses engraving_art_chunk_id and engraving_art_index.
  for (size_t i = 0; i < record.engraving_x.size(); ++i)
    if (record.engraving_x[i] == gx && record.engraving_y[i] == gy && record.engraving_z[i] == gz) return int32_t(i);
  return -1;
}

// Composes an image with no known maker: no engraver is passed and the artist stays -1. Entity and
// site come from the engraving's own ids, and the new image's chunk and slot are written back into
// it.
art_imagest *make_engraving_image(engravingst &e)
{
  int16_t slot = -1;
  art_imagest *image = allocate_art_image(world.art_images, e.art_chunk_id, slot);
  e.art_index = slot;
  historical_entityst *entity = find_entity_by_id(world.entities, e.entity_id);
  const world_sitest *site = world.world_data ? world.world_data->find_site(e.site_id) : nullptr;
  generate_art_image(*image, nullptr, entity, site, e.quality, false, false, true, -1, ART_IMAGE_SOURCE_ENGRAVING, -1,
                     -1, -1);
  // The culture whose engravers made it names it in its own words.
  if (entity) entity->make_name(image->name, NAME_TYPE_ART_IMAGE);
  else make_name_from_word_set(world.language, image->name, -1, NAME_TYPE_ART_IMAGE, NAMING_CONTEXT_ART_IMAGE);
  image->source_kind = ART_IMAGE_SOURCE_ENGRAVING;
  // The image has no material of its own; the tile type and stone go into the map square reference
  // attached below.
  image->mat_type = -1;
  image->mat_index = -1;
  image->quality = e.quality;
  image->artist_hf_id = -1;
  if (site) image->site_id = e.site_id;
  auto square = std::make_unique<general_ref_mapsquarest>();
  square->tiletype = int16_t(world.get_tiletype(e.x, e.y, e.z));
  get_tile_material(world, e.x, e.y, e.z, square->mat_type, square->mat_index);
  image->source_ref = std::move(square);
  return image;
}

// The engraving's character: a plain mark, unless one of the image's
// elements that weigh most shows it.
void pick_engraving_glyph(const art_imagest *image, uint8_t &glyph)
{
  // Close to an even chance between the two plain marks.
  glyph = mt_genrand() % 2147483647u < 1073741824u ? 8 : 254;
  if (!image) return;
  std::vector<int32_t> kept;
  int32_t heaviest = 0;
  for (const auto &element : image->elements) {
    int32_t tile, size;
    element->get_glyph(tile, size);
    // For sizes 3, 5, 5 the first tile is kept, the second replaces it and the third joins the
    // second; the random pick is then between those last two.
    if (kept.empty() || size > heaviest) {
      kept.assign(1, tile);
      heaviest = size;
    } else if (size == heaviest) {
      kept.push_back(tile);
    }
  }
  if (!kept.empty()) glyph = uint8_t(kept[random_below(uint32_t(kept.size()))]);
}

}  // namespace

// Looks for an image already recorded for this tile and makes one only if none turns up. Without
// world data an image is still made, but nothing remembers it.
void engravingst::make_art_image()
{
  // Local positions become world-wide tile positions, 48 tiles to a midmap square. With region_x
  // 10 and x 50, gx is 530, which lies in square 11, so the record may belong to a neighbour of
  // the region's first square.
  const int32_t gx = world.region_x * 48 + x;
  const int32_t gy = world.region_y * 48 + y;
  const int32_t gz = z + world.region_z;
  midmap_tile_recordst *record = nullptr;
  int32_t entry = -1;
  art_imagest *image = nullptr;
  if (world.world_data) {
    const int32_t key = midmap_tile_key(*world.world_data, gx / 48, gy / 48);
    record = find_midmap_tile_record(*world.world_data, key);
    if (record) {
      entry = find_engraving_entry(*record, gx, gy, gz);
      if (entry >= 0) {
        art_chunk_id = record->engraving_art_chunk_id[size_t(entry)];
        art_index = record->engraving_art_index[size_t(entry)];
        image = get_art_image(world.art_images, art_chunk_id, art_index);
      }
    } else {
      record = add_midmap_tile_record(*world.world_data, key);
    }
  }
  if (!image) {
    image = make_engraving_image(*this);
    if (record && entry >= 0) {
      // The tile's entry names an image that is gone: it names the new one
      // from now on, so that every later visit finds this image rather than
      // making yet another.
      record->engraving_art_chunk_id[size_t(entry)] = art_chunk_id;
      record->engraving_art_index[size_t(entry)] = art_index;
    } else if (record) {
      // All five vectors grow together; leaving one out would shift every later entry against its
      // image.
      record->engraving_x.push_back(gx);
      record->engraving_y.push_back(gy);
      record->engraving_z.push_back(gz);
      record->engraving_art_chunk_id.push_back(art_chunk_id);
      record->engraving_art_index.push_back(art_index);
    }
  }

  // The character is not stored in the record but picked anew each time, so it can differ between
  // visits when several elements weigh the same.
  pick_engraving_glyph(image, glyph);
}

namespace {

constexpr int16_t ENGRAVE_STONE = 3;
constexpr int16_t ANNOUNCEMENT_MASTERPIECE_ENGRAVING = 288;
constexpr int32_t CIRCUMSTANCE_MASTERPIECE_MADE = 9;

bool is_floor_engraving_tile(uint16_t tiletype)
{
  switch (tiletype) {
    case 43: case 44: case 45: case 46: case 47: case 473: case 474: case 475: case 476: case 489: return true;
    default: return false;
  }
}

// The side of the tile the engraver worked from (y grows southward).
int32_t carved_side(int16_t x, int16_t y, int16_t from_x, int16_t from_y)
{
  // For a tile at (10, 10), an engraver at (9, 10) gives 2 and one at (11, 9) gives 128. The
  // values leave out 1 and 32, which make_engraving uses for floor engravings and for the obscured
  // display.
  if (from_y == y) return from_x < x ? 2 : 4;
  if (from_x == x) return from_y < y ? 8 : 16;
  if (from_y < y) return from_x < x ? 64 : 128;
  return from_x < x ? 256 : 512;
}

// A new image composed by the engraver for the tile, or null when the store
// has no slot left.
art_imagest *compose_engraving_image(worldst &world, engravingst &e, unitst &engraver, int32_t kind, int32_t id,
                                     int32_t subid)
{
  int16_t slot = -1;
  art_imagest *image = allocate_art_image(world.art_images, e.art_chunk_id, slot);
  if (!image) {
    // Resets the chunk so that the engraving does not point into the store without an image behind
    // it.
    e.art_chunk_id = -1;
    return nullptr;
  }
  e.art_index = slot;
  const historical_entityst *government = find_entity_by_id(world.entities, plotinfo.group_id);
  // The site is the one found at the tile itself; if there is none, the image is composed without
  // a site.
  const int32_t site_id = find_site_at(world, e.x, e.y, e.z);
  const world_sitest *site = world.world_data && site_id != -1 ? world.world_data->find_site(site_id) : nullptr;
  generate_art_image(*image, &engraver, government, site, e.quality, false, false, true, year,
                     ART_IMAGE_SOURCE_ENGRAVING, kind, id, int16_t(subid));
  // Named in the engraver's language, whereas make_engraving_image lets the entity name its image.
  make_name_from_word_set(world.language, image->name, engraver.name.language, NAME_TYPE_ART_IMAGE,
                          NAMING_CONTEXT_ART_IMAGE);
  image->source_kind = ART_IMAGE_SOURCE_ENGRAVING;
  image->mat_type = -1;
  image->mat_index = -1;
  image->quality = e.quality;
  image->artist_hf_id = engraver.hist_figure_id;
  if (site) image->site_id = site_id;
  auto square = std::make_unique<general_ref_mapsquarest>();
  square->tiletype = int16_t(world.get_tiletype(e.x, e.y, e.z));
  get_tile_material(world, e.x, e.y, e.z, square->mat_type, square->mat_index);
  image->source_ref = std::move(square);
  return image;
}

// The announcement and the engraver's pride come first and do not depend on history. The event
// needs a historical figure, and without one the function stops there.
void record_engraving_masterpiece(worldst &world, engravingst &e, unitst &engraver)
{
  if (is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_MASTERPIECE_ENGRAVING)) {
    std::string name;
    engraver.get_current_name().get_native_name(name);
    announcement_requestst request;
    request.type = ANNOUNCEMENT_MASTERPIECE_ENGRAVING;
    request.color = 3;
    request.bright = 1;
    request.display_time = 2000;
    request.pos.x = engraver.pos.x;
    request.pos.y = engraver.pos.y;
    request.pos.z = engraver.pos.z;
    request.unit_a = &engraver;
    add_announcement(world.reports, name + " has engraved a masterpiece!", request);
  }
  thought_circumstancest pride;
  pride.kind = CIRCUMSTANCE_MASTERPIECE_MADE;
  pride.strength = 100;
  engraver.add_emotion(pride);
  // An engraver unknown to history may become a figure here. make_engraving stored the artist id
  // before this, so it is written again once the figure is found.
  if (engraver.hist_figure_id == -1) engraver.get_or_make_nemesis(false, true, false);
  history_figurest *figure = engraver.hist_figure_id == -1 ? nullptr : world.history.find_figure(engraver.hist_figure_id);
  if (!figure) return;
  e.artist = figure->global_id;
  // The event keeps the maker, group, site and skill; the image is the
  // engraving's own, which names the event back.
  auto *event = new history_event_masterpiece_created_engravingst();
  event->hfid = figure->global_id;
  event->skill_at_time = e.skill;
  event->entity_id = plotinfo.group_id;
  event->site_id = plotinfo.site_id;
  world.history.register_event(event);
  // The id is read after registration and kept on both the engraving and the figure;
  // destroy_engravings_at later uses it to tie the loss to this creation.
  e.masterpiece_event = event->id;
  figure->note_masterpiece(event->id);
}

}  // namespace

// A tile holds one engraving: if it already has one, the call changes nothing, and a pending image
// choice for the tile stays pending.
void make_engraving(worldst &world, int16_t x, int16_t y, int16_t z, unitst *engraver)
{
  if (!engraver) return;
  const int32_t skill = engraver->get_effective_skill(ENGRAVE_STONE);
  for (const engravingst *e : world.engravings)
    if (e->x == x && e->y == y && e->z == z) return;

  auto *e = new engravingst();
  e->artist = engraver->hist_figure_id;
  e->skill = skill;
  e->glyph = 8;
  int16_t quality = 0;
  // Each success adds one, up to 5. With skill 10 the first two rolls always succeed, the third
  // does in 10 of 15 cases and the fourth in 10 of 20. The last needs 10 of 25 and then a further
  // 1 in 3, so even the highest skill does not guarantee a masterpiece.
  if (int32_t(random_below(5)) < skill) ++quality;
  if (int32_t(random_below(10)) < skill) ++quality;
  if (int32_t(random_below(15)) < skill) ++quality;
  if (int32_t(random_below(20)) < skill) ++quality;
  if (int32_t(random_below(25)) < skill && random_below(3) == 0) ++quality;
  e->quality = quality;
  e->x = x;
  e->y = y;
  e->z = z;

  int32_t group_chunk = -1;
  int16_t group_index = -1;
  const historical_entityst *civ = find_entity_by_id(world.entities, plotinfo.civ_id);
  const historical_entityst *government = find_entity_by_id(world.entities, plotinfo.group_id);
  // A group image is a candidate only when both the civilization and the local group exist; about
  // half the time each of them supplies it.
  if (civ && government) {
    const bool ask_civ = mt_genrand() % 2147483647u < 1073741824u;
    (ask_civ ? civ : government)->pick_random_image(group_chunk, group_index);
  }

  int32_t kind = -1, id = -1, subid = -1;
  if (const jobst *job = engraver->current_job) {
    kind = job->art_spec_kind;
    id = job->art_spec_id;
    subid = job->art_spec_subid;
  }
  // The player's choice for this very tile outranks the job's.
  auto &pending = plotinfo.engraving_image_choices;
  // Searches from the end, so the latest choice for the tile wins. One entry is used up even if
  // its kind is -1, in which case the job's own specification stands. Leaving the loop right after
  // the erase keeps the index from being used on the changed list.
  for (size_t i = pending.size(); i-- > 0;) {
    if (pending[i].x != x || pending[i].y != y || pending[i].z != z) continue;
    if (pending[i].image_kind != -1) {
      kind = pending[i].image_kind;
      id = pending[i].image_id;
      subid = pending[i].image_subid;
    }
    pending.erase(pending.begin() + std::ptrdiff_t(i));
    break;
  }

  const art_imagest *image = nullptr;
  // Kind 3 names a finished image, with id as its chunk and subid as its slot from 0 to 499. If it
  // cannot be found, nothing is composed in its place and the engraving gets a plain mark.
  if (kind == 3) {
    if (subid >= 0 && subid < 500) {
      image = get_art_image(world.art_images, id, subid);
      if (image) {
        e->art_chunk_id = id;
        e->art_index = int16_t(subid);
      }
    }
  } else if (kind == -1 && group_chunk != -1 && random_below(3) == 0 && quality < int16_t(random_below(7))) {
    // Reached only when no subject was asked for, one time in three, and when quality is below a
    // roll of 0 to 6. Quality 0 passes six rolls in seven and quality 5 only one, so finer work is
    // more often an original composition.
    image = get_art_image(world.art_images, group_chunk, group_index);
    if (image) {
      e->art_chunk_id = group_chunk;
      e->art_index = group_index;
    }
  } else {
    image = compose_engraving_image(world, *e, *engraver, kind, id, subid);
  }

  // Floor engravings carry no side; on other tiles the engraver's present position decides it, so
  // this must run before the engraver moves away.
  e->flags = is_floor_engraving_tile(world.get_tiletype(x, y, z)) ? 1 : carved_side(x, y, engraver->pos.x, engraver->pos.y);
  if (d_init.display_flag(D_INIT_DISPLAY_ENGRAVINGS_START_OBSCURED)) e->flags |= 32;

  pick_engraving_glyph(image, e->glyph);
  world.engravings.push_back(e);
  if (quality == 5) record_engraving_masterpiece(world, *e, *engraver);
}
