// The art image of an engraving: made once per engraved tile and found again
// on a later visit through the embark tile's record, with the character that
// shows it chosen from the image's heaviest elements.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "defs/creature_flags.h"
#include "defs/name_vocab.h"
#include "history/art_image.h"
#include "history/art_image_text.h"
#include "history/entity.h"
#include "objects/general_ref.h"
#include "units/support/one_caste_creature.h"
#include "world/midmap_tile_record.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Follows an engraving from its tile to a stored art image and on to the glyph that shows it.
// make_art_image looks up the tile's global position in the embark tile's record; a hit whose
// image still exists reuses its chunk and slot, otherwise a new image is allocated and recorded.
// Images live in chunks of 500 slots numbered from a global counter, which the fixture pins. The
// stub element here reports a chosen glyph and weight, so the choice of glyph can be tested.
struct glyph_element : art_image_elementst {
  int32_t tile, size;
  glyph_element(int32_t t, int32_t s) : tile(t), size(s) {}
  void get_glyph(int32_t &t, int32_t &s) const override
  {
    t = tile;
    s = size;
  }
};

// Because the store, the records and the chunk counter are global, ids such as chunk 40 hold only
// after this setup.
class EngravingArt : public local_map_test {
protected:
  // The counter is saved first, then set to 40 so that the first chunk's id is known. An embark
  // tile is 48 tiles wide, so region_x 20 puts local x 0 at global x 960.
  EngravingArt()
  {
    saved_chunk_counter_ = next_art_imagechunk_global_id;
    next_art_imagechunk_global_id = 40;
    world.world_data = new world_datast();
    world.world_data->width = 2;
    make_map(1, 1, 1, 491);
    world.region_x = 20;  // embark tiles: the map starts at global x 960
  }
  // Assigning an empty store releases the images made by the test, and the counter goes back to
  // its old value for other tests.
  ~EngravingArt() override
  {
    world.art_images = art_image_storest();
    next_art_imagechunk_global_id = saved_chunk_counter_;
  }
  // The engraving is returned by value and not added to the world's list, so a second call for the
  // same tile can find the first image only through the record.
  static engravingst make(int16_t x, int16_t y)
  {
    engravingst e;
    e.x = x;
    e.y = y;
    e.z = 0;
    e.quality = 3;
    e.make_art_image();
    return e;
  }

private:
  int32_t saved_chunk_counter_;
};

TEST_F(EngravingArt, ARevisitedTileKeepsItsImage)
{
  const engravingst first = make(5, 6);
  EXPECT_EQ(first.art_chunk_id, 40);
  EXPECT_EQ(first.art_index, 0);
  art_imagest *image = get_art_image(world.art_images, 40, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->source_kind, ART_IMAGE_SOURCE_ENGRAVING);
  EXPECT_EQ(image->quality, 3);
  ASSERT_NE(image->source_ref, nullptr);
  EXPECT_EQ(image->source_ref->get_type(), GENERAL_REF_MAPSQUARE);
  EXPECT_EQ(static_cast<general_ref_mapsquarest &>(*image->source_ref).tiletype, 491);

  // The lookup uses embark tile coordinates (20, 0), while the entries in the record use global
  // tiles: 960 + 5 = 965 for x, and 6 for y.
  const midmap_tile_recordst *record =
      find_midmap_tile_record(*world.world_data, midmap_tile_key(*world.world_data, 20, 0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->engraving_x, std::vector<int32_t>{965});
  EXPECT_EQ(record->engraving_y, std::vector<int32_t>{6});

  // Back on the same tile: the same chunk and slot, no new image.
  const engravingst again = make(5, 6);
  EXPECT_EQ(again.art_chunk_id, 40);
  EXPECT_EQ(again.art_index, 0);
  // A different tile takes the next slot and adds a second entry to the record.
  EXPECT_EQ(make(7, 6).art_index, 1);
  EXPECT_EQ(record->engraving_x.size(), 2u);

  // An image that is gone is made anew once; the tile's entry names it after.
  world.art_images.chunks[0]->images[0].reset();
  // The emptied slot 0 isn't used again: the new image goes to slot 2, after slots 0 and 1. The
  // tile's old entry is rewritten, so the record keeps two entries and reads {2, 1}.
  EXPECT_EQ(make(5, 6).art_index, 2);
  EXPECT_EQ(record->engraving_x.size(), 2u);
  EXPECT_EQ(make(5, 6).art_index, 2);
  EXPECT_EQ(record->engraving_art_index, (std::vector<int16_t>{2, 1}));
}

TEST_F(EngravingArt, TheHeaviestElementsShowTheImage)
{
  const engravingst first = make(1, 1);
  art_imagest *image = get_art_image(world.art_images, first.art_chunk_id, first.art_index);
  ASSERT_NE(image, nullptr);
  // An image without elements leaves the random glyph.
  image->elements.clear();
  // Each call finds the same emptied image, so the glyph falls back to a random pick between 8 and
  // 254.
  for (int32_t i = 0; i < 10; ++i) {
    const uint8_t glyph = make(1, 1).glyph;
    EXPECT_TRUE(glyph == 8 || glyph == 254) << int(glyph);
  }
  // The weights are 2, 5, 5 and 1. The greatest, 5, is shared by b and c, so the choice is between
  // those two and a and d must never appear.
  image->elements.push_back(std::make_unique<glyph_element>('a', 2));
  image->elements.push_back(std::make_unique<glyph_element>('b', 5));
  image->elements.push_back(std::make_unique<glyph_element>('c', 5));
  image->elements.push_back(std::make_unique<glyph_element>('d', 1));
  bool seen_b = false, seen_c = false;
  // The tie is broken at random on each call; forty calls give both winners ample chance to turn
  // up.
  for (int32_t i = 0; i < 40; ++i) {
    const uint8_t glyph = make(1, 1).glyph;
    EXPECT_TRUE(glyph == 'b' || glyph == 'c') << int(glyph);
    seen_b |= glyph == 'b';
    seen_c |= glyph == 'c';
  }
  EXPECT_TRUE(seen_b && seen_c);
}

TEST_F(EngravingArt, AnEngravingShowsAComposedNamedImage)
{
  // Each x is a new position, so this composes twenty separate images and not one image twenty
  // times.
  for (int16_t x = 0; x < 20; ++x) {
    const engravingst e = make(x, 2);
    const art_imagest *image = get_art_image(world.art_images, e.art_chunk_id, e.art_index);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->elements.size(), 1u);
    EXPECT_TRUE(image->name.has_name);
    EXPECT_EQ(image->name.type, NAME_TYPE_ART_IMAGE);
    std::string text;
    describe_art_image(*image, text, false, false, true, ART_IMAGE_SOURCE_ENGRAVING, 0, -1, true, false);
    // Searching backwards from position 0 can match only at the start, so this tests the opening
    // words.
    EXPECT_EQ(text.rfind("Engraved on the wall is a", 0), 0u) << text;
    EXPECT_NE(text.find(" image of "), std::string::npos) << text;
  }
}

TEST_F(EngravingArt, ChunksHoldFiveHundredSlots)
{
  int32_t chunk = -1;
  int16_t slot = -1;
  // Slots 0 to 499 fill chunk 40, and the next allocation opens chunk 41 at slot 0.
  for (int32_t i = 0; i < 500; ++i) allocate_art_image(world.art_images, chunk, slot);
  EXPECT_EQ(chunk, 40);
  EXPECT_EQ(slot, 499);
  allocate_art_image(world.art_images, chunk, slot);
  EXPECT_EQ(chunk, 41);
  EXPECT_EQ(slot, 0);
  // Slot 500 is one past the end. An index or chunk id out of range gives null instead of reading
  // outside the chunk.
  EXPECT_EQ(get_art_image(world.art_images, 40, 500), nullptr);
  EXPECT_EQ(get_art_image(world.art_images, 40, -1), nullptr);
  EXPECT_EQ(get_art_image(world.art_images, -1, 0), nullptr);
  EXPECT_NE(get_art_image(world.art_images, 41, 0), nullptr);
}

TEST_F(EngravingArt, TheEngraversCultureNamesTheImageInItsOwnWords)
{
  // A people of utterances names everything with one capitalised word of no
  // language: an image named from the world's words would carry words.
  one_caste_creature speakers;
  // The flag is on the culture's race, which the engraving reaches through entity_id 7, then the
  // entity, then its race.
  speakers.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_UTTERANCES);
  historical_entityst culture;
  culture.id = 7;
  culture.race = int16_t(speakers.race);
  world.entities.push_back(&culture);
  engravingst e;
  e.x = 3;
  e.y = 3;
  e.quality = 2;
  e.entity_id = 7;
  e.make_art_image();
  // The culture is a local object, so the world must drop its pointer before the test ends. The
  // name is already made by then.
  world.entities.clear();
  const art_imagest *image = get_art_image(world.art_images, e.art_chunk_id, e.art_index);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->name.has_name);
  EXPECT_EQ(image->name.language, -1);
  ASSERT_FALSE(image->name.firstname.empty());
  EXPECT_TRUE(std::isupper(static_cast<unsigned char>(image->name.firstname[0])));
  for (int32_t word : image->name.words) EXPECT_EQ(word, -1);
}

}  // namespace
