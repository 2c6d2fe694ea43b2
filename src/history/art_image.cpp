#include "history/art_image.h"

#include "objects/general_ref.h"
#include "world/next_ids.h"

art_imagest::art_imagest() = default;
art_imagest::~art_imagest() = default;

art_image_chunkst *get_art_image_chunk(art_image_storest &store, int32_t id)
{
  if (id == -1) return nullptr;
  for (const std::unique_ptr<art_image_chunkst> &chunk : store.chunks)
    if (chunk->id == id) return chunk.get();
  return nullptr;
}

art_imagest *get_art_image(art_image_storest &store, int32_t chunk_id, int32_t slot)
{
  art_image_chunkst *chunk = get_art_image_chunk(store, chunk_id);
  if (!chunk || slot < 0 || slot >= ART_IMAGE_CHUNK_SLOTS) return nullptr;
  return chunk->images[slot].get();
}

art_imagest *allocate_art_image(art_image_storest &store, int32_t &chunk_id, int16_t &slot)
{
  // A world starts without a chunk: the first image opens one.
  if (store.current_chunk_id < 0) {
    store.current_chunk_id = next_art_imagechunk_global_id++;
    store.next_slot = 0;
  }
  chunk_id = store.current_chunk_id;
  slot = store.next_slot;
  if (++store.next_slot >= ART_IMAGE_CHUNK_SLOTS) {
    store.current_chunk_id = next_art_imagechunk_global_id++;
    store.next_slot = 0;
  }
  art_image_chunkst *chunk = get_art_image_chunk(store, chunk_id);
  if (!chunk) {
    store.chunks.push_back(std::make_unique<art_image_chunkst>());
    chunk = store.chunks.back().get();
    chunk->id = chunk_id;
  }
  auto image = std::make_unique<art_imagest>();
  image->chunk_id = chunk_id;
  image->chunk_index = slot;
  chunk->images[slot] = std::move(image);
  return chunk->images[slot].get();
}

void generate_art_image(art_imagest &image, const historical_entityst *, int16_t quality, int32_t event_id)
{
  image.quality = quality;
  image.event_id = event_id;
}
