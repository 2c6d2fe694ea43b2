#include "world/engravings.h"

#include <memory>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "history/art_image.h"
#include "history/art_image_generation.h"
#include "history/language.h"
#include "defs/name_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_site.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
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

void destroy_engravings_at(worldst &world, int16_t x, int16_t y, int16_t z, const char *before, const char *after,
                           const announcement_requestst &look, int16_t method)
{
  for (size_t i = world.engravings.size(); i-- > 0;) {
    if (i >= world.engravings.size()) continue;
    engravingst *e = world.engravings[i];
    if (e->x != x || e->y != y || e->z != z) continue;
    if (e->quality == 5) {
      if (history_figurest *artist = world.history.find_figure(e->artist)) {
        std::string name;
        artist->name.get_native_name(name);
        announcement_requestst request = look;
        request.pos.x = x;
        request.pos.y = y;
        request.pos.z = z;
        add_announcement(world.reports, before + name + after, request);
        if (e->masterpiece_event != -1) {
          auto *lost = new history_event_masterpiece_lostst();
          lost->creation_event = e->masterpiece_event;
          lost->method = method;
          lost->site = find_site_at(world, x, y, z);
          world.history.register_event(lost);
          artist->note_lost_masterpiece(e->masterpiece_event);
        }
      }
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
  for (size_t i = 0; i < record.engraving_x.size(); ++i)
    if (record.engraving_x[i] == gx && record.engraving_y[i] == gy && record.engraving_z[i] == gz) return int32_t(i);
  return -1;
}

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

}  // namespace

void engravingst::make_art_image()
{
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
      record->engraving_x.push_back(gx);
      record->engraving_y.push_back(gy);
      record->engraving_z.push_back(gz);
      record->engraving_art_chunk_id.push_back(art_chunk_id);
      record->engraving_art_index.push_back(art_index);
    }
  }

  glyph = mt_genrand() % 2147483647u < 1073741824u ? 8 : 254;
  if (!image) return;
  // Of the elements that weigh most, one shows the engraving.
  std::vector<int32_t> kept;
  int32_t heaviest = 0;
  for (const auto &element : image->elements) {
    int32_t tile, size;
    element->get_glyph(tile, size);
    if (kept.empty() || size > heaviest) {
      kept.assign(1, tile);
      heaviest = size;
    } else if (size == heaviest) {
      kept.push_back(tile);
    }
  }
  if (!kept.empty()) glyph = uint8_t(kept[random_below(uint32_t(kept.size()))]);
}
