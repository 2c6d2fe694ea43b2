#pragma once
// Art images: the recorded content of one work of visual art (a statue, a
// decoration, a coin face, an engraving, a symbol), kept in chunks of 500
// slots that the world holds while they are in use. Everything else names an
// image by its pair (chunk id, slot). So far the image's facts, an element
// base that answers its display character, the chunks in memory and the slot
// allocator; the element kinds, properties, chunk files and the composing of
// an image's content come with the art forms.

#include <cstdint>
#include <memory>
#include <vector>

#include "history/name.h"

class general_refst;
struct historical_entityst;
struct worldst;

inline constexpr int32_t ART_IMAGE_CHUNK_SLOTS = 500;

// What bears an image (art_imagest::source_kind).
enum : int32_t {
  ART_IMAGE_SOURCE_NONE = -1,
  ART_IMAGE_SOURCE_ITEM = 4,
  ART_IMAGE_SOURCE_DECORATION = 16,
  ART_IMAGE_SOURCE_COIN_OBVERSE = 17,
  ART_IMAGE_SOURCE_COIN_REVERSE = 18,
  ART_IMAGE_SOURCE_ENGRAVING = 19,
  ART_IMAGE_SOURCE_ENTITY = 24,
};

// One thing an image shows, with how many of it.
struct art_image_elementst {
  int32_t count = 1;

  virtual ~art_image_elementst() = default;
  virtual int32_t get_kind() const { return -1; }
  // The character that shows the element and how much it weighs against the
  // other elements when one character stands for the whole image.
  virtual void get_glyph(int32_t &tile, int32_t &size) const
  {
    tile = 157;
    size = 0;
  }
};

struct art_imagest {
  std::vector<std::unique_ptr<art_image_elementst>> elements;
  int32_t event_id = -1;
  namest name;
  int32_t source_kind = ART_IMAGE_SOURCE_NONE;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t quality = 0;  // of the design, 0 to 5
  int32_t artist_hf_id = -1;
  int32_t site_id = -1;
  std::unique_ptr<general_refst> source_ref;  // what bears the image
  int32_t year = -1;
  int32_t year_tick = -1;
  int32_t chunk_id = -1;
  int16_t chunk_index = -1;

  art_imagest();
  ~art_imagest();
  art_imagest(const art_imagest &) = delete;
  art_imagest &operator=(const art_imagest &) = delete;
};

struct art_image_chunkst {
  int32_t id = -1;
  std::unique_ptr<art_imagest> images[ART_IMAGE_CHUNK_SLOTS];
};

// The chunks in memory and where the next image goes; the two numbers are
// stored with the world.
struct art_image_storest {
  std::vector<std::unique_ptr<art_image_chunkst>> chunks;  // creation order
  int32_t current_chunk_id = -1;  // -1 until the first image
  int16_t next_slot = 0;
};

// The chunk with that id, or null (also for -1). Chunks offloaded to their
// files are not read back yet.
art_image_chunkst *get_art_image_chunk(art_image_storest &store, int32_t id);
// The image in that slot, or null for a missing chunk, a slot outside 0..499
// or an empty slot.
art_imagest *get_art_image(art_image_storest &store, int32_t chunk_id, int32_t slot);
// A new empty image in the next slot (a new chunk, numbered from the world's
// chunk counter, after slot 499), with its pair set and handed out.
art_imagest *allocate_art_image(art_image_storest &store, int32_t &chunk_id, int16_t &slot);

// Fills a new image for an entity's culture (null: none) with the context it
// is made in: its quality and the history event it is made next to.
void generate_art_image(art_imagest &image, const historical_entityst *entity, int16_t quality, int32_t event_id);
