// Art images: element phrases and verb sentences, the stored form, the
// chunks and their files, the subject key, composing and describing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "core/compressed_file.h"
#include "core/init.h"
#include "core/random.h"
#include "core/support/services_fixtures.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item_types.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/support/errorlog_capture.h"
#include "defs/spheres.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/art_image_generation.h"
#include "history/art_image_text.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_type_name.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// One creature (wolf, with a she-wolf caste), one plant and one shape with
// two adjectives, the second empty.
class ArtImage : public ::testing::Test {
protected:
  // The raws go into the global world, and elements refer to them by position, so race 0, plant 0
  // and shape 0 in the tests mean these three. Caste 0 has empty names and caste 1 has its own,
  // which lets a test tell a caste's word from the fallback to the creature's.
  ArtImage()
  {
    auto *wolf = new creature_rawst();
    wolf->name[0] = "wolf";
    wolf->name[1] = "wolves";
    wolf->name[2] = "lupine";
    auto *male = new caste_rawst();
    male->caste_name = male->caste_name_plural = male->caste_name_adj = "";
    auto *female = new caste_rawst();
    female->caste_name = "she-wolf";
    female->caste_name_plural = "she-wolves";
    female->caste_name_adj = "";
    wolf->caste = {male, female};
    wolf->flags.resize(CREATURE_RAW_FLAG_COUNT);
    wolf->flags.set_flag(CREATURE_RAW_FLAG_TWO_GENDERS);
    world.raws.creatures.creatures.push_back(wolf);
    auto *plant = new plant_rawst();
    plant->name = "rose";
    plant->name_plural = "roses";
    plant->index = 0;
    world.raws.plants.plants.push_back(plant);
    auto *star = new descriptor_shape_rawst();
    star->name = "star";
    star->name_plural = "stars";
    star->adj = {"bright", ""};
    world.raws.descriptors.shapes.push_back(star);
    // Allocating images moves this global counter on, and the chunk tests also set it to get known
    // ids. The value found here is put back by the destructor.
    saved_counter_ = next_art_imagechunk_global_id;
  }
  // The world outlives each test, so what the tests share is emptied here. Entities, artifacts,
  // unit lists and world data are not, so a test that fills one of those has to empty it before it
  // ends.
  ~ArtImage() override
  {
    world.raws.creatures.clear_creatures();
    world.raws.plants.clear();
    world.raws.descriptors.clear();
    world.art_images = art_image_storest();
    world.history.clear();
    next_art_imagechunk_global_id = saved_counter_;
  }

  // A creature element of race 0. A count of -1 stands for an uncounted group ("wolves"), and
  // caste -1 leaves the caste open, so the creature's own name is used.
  static std::unique_ptr<art_image_elementst> creature(int32_t count, int16_t caste = -1)
  {
    auto e = std::make_unique<art_image_element_creaturest>();
    e->race = 0;
    e->caste = caste;
    e->count = count;
    return e;
  }
  // The adjective is a position in the star's list: 0 is "bright" and 1 the empty word. The phrase
  // test also passes 7, which is past the end of that list.
  static std::unique_ptr<art_image_elementst> shape(int32_t count, int16_t adjective)
  {
    auto e = std::make_unique<art_image_element_shapest>();
    e->shape_id = 0;
    e->shape_adjective = adjective;
    e->count = count;
    return e;
  }

  // A free composition for a decoration, drawn from the given seed.
  static void compose_seeded(art_imagest &image, uint32_t seed, const historical_entityst &culture, int16_t quality,
                             bool present, bool history, unitst *artist = nullptr)
  {
    // While the pushed generator is on top, the draws follow from the seed, and the pop brings
    // back the earlier one, so push and pop must stay paired. The trailing -1 values give no
    // subject, which leaves the choice to the culture, the artist and the draw.
    push_random_seed(seed);
    generate_art_image(image, artist, &culture, nullptr, quality, present, present, history, 10,
                       ART_IMAGE_SOURCE_DECORATION, -1, -1, -1);
    pop_random_generator();
  }

private:
  int32_t saved_counter_ = 0;
};

TEST_F(ArtImage, CreatureWordsAndPronouns)
{
  // The old text shows that a lookup replaces its output. Castes 0 and 9, one without a name and
  // one that does not exist, fall back to the creature's words just as caste -1 does. Races -1 and
  // 5 lie outside the list of one creature and give an empty string.
  std::string out = "stale";
  struct {
    int32_t race, caste;
    bool plural;
    const char *expected;
  } cases[] = {{0, -1, false, "wolf"},     {0, 1, true, "she-wolves"}, {0, 0, false, "wolf"},
               {0, 9, true, "wolves"},     {-1, -1, false, ""},        {5, -1, false, ""}};
  for (const auto &c : cases) {
    get_creature_name(c.race, out, c.plural, c.caste);
    EXPECT_EQ(out, c.expected) << c.race << " " << c.caste;
  }
  get_creature_adjective(0, out, 1);  // the caste has no adjective of its own
  EXPECT_EQ(out, "lupine");
  // The subject and possessive calls pass true to get a capital letter, while the object and
  // reflexive forms take no such argument and stay in lower case. Any sex other than the two
  // listed here as 1 and 0 is tried only as -1, which gives the neuter words.
  struct {
    int32_t sex;
    const char *subject, *object, *reflexive, *possessive;
  } pronouns[] = {{1, "He", "him", "himself", "His"}, {0, "She", "her", "herself", "Her"},
                  {-1, "It", "it", "itself", "Its"}};
  for (const auto &p : pronouns) {
    get_subject_pronoun(p.sex, out, true);
    EXPECT_EQ(out, p.subject);
    get_object_pronoun(p.sex, out);
    EXPECT_EQ(out, p.object);
    get_reflexive_pronoun(p.sex, out);
    EXPECT_EQ(out, p.reflexive);
    get_possessive_pronoun(p.sex, out, true);
    EXPECT_EQ(out, p.possessive);
  }
}

TEST_F(ArtImage, ElementPhrasesFollowTheCount)
{
  auto plant = std::make_unique<art_image_element_plantst>();
  plant->plant_id = 0;
  plant->count = 2;
  std::vector<std::unique_ptr<art_image_elementst>> held;
  held.push_back(creature(-1));
  held.push_back(creature(1));
  held.push_back(creature(3));
  held.push_back(creature(1, 1));
  held.push_back(shape(1, 0));
  held.push_back(shape(1, 1));
  // Adjective 7 does not exist, so the phrase has to do without one. Together with the count of -1
  // only the bare plural "stars" is left.
  held.push_back(shape(-1, 7));
  held.push_back(std::move(plant));
  // The count picks the form: -1 gives the plural alone, 1 an article and the singular, 2 and 3 a
  // number word and the plural. The definite form puts "the" in place of "a" but keeps the number,
  // as in "the three wolves". The empty adjective of element 5 must not leave a second space in "a
  // star".
  struct {
    size_t element;
    bool definite;
    const char *expected;
  } cases[] = {
      {0, false, "wolves"},      {1, false, "a wolf"},        {2, false, "three wolves"},
      {2, true, "the three wolves"}, {3, true, "the she-wolf"}, {4, false, "a bright star"},
      {5, false, "a star"},      {6, false, "stars"},         {7, false, "two roses"},
  };
  for (const auto &c : cases) {
    std::string text = "stale";
    held[c.element]->get_description(text, c.definite, true, false);
    EXPECT_EQ(text, c.expected);
  }
  std::string text;
  // The short name keeps the plural that a count of 3 calls for, but drops both the number and the
  // adjective.
  shape(3, 0)->get_short_name(text, false);
  EXPECT_EQ(text, "stars");
}

TEST_F(ArtImage, AnItemElementNamesTheArtifactItShowsAndMarksItDepicted)
{
  auto *book = new item_bookst(false);
  auto *ring = new item_ringst(false);
  auto *cup = new item_gobletst(false);
  // The expected kind names are asked of the items themselves, so the cases below test only how an
  // artifact's name and its item's name are joined, not the wording of the item code.
  std::string book_name, ring_name;
  book->get_full_name(book_name, 0, 1);
  ring->get_full_name(ring_name, 0, 1);
  std::vector<artifact_recordst *> records;
  for (itemst *item : {static_cast<itemst *>(book), static_cast<itemst *>(ring), static_cast<itemst *>(cup)}) {
    auto *record = new artifact_recordst(true);
    // The ids run 3, 4, 5 while the positions run 0, 1, 2. The 5 in the cup's expected link
    // therefore proves that the record's id is written and not its place in the list.
    record->id = int32_t(records.size()) + 3;
    record->item = item;
    record->flags.resize(3);
    records.push_back(record);
  }
  // Only the cup's record gets a name. The book and the ring show what comes out for a record
  // without one.
  records[2]->name.has_name = true;
  records[2]->name.firstname = "urist";
  world.artifacts = records;
  // The element says goblet whatever item it points at. When the name of the book or the ring
  // comes out, it must have been found through item_id and not through item_type.
  auto element = [](int32_t item_id) {
    auto e = std::make_unique<art_image_element_itemst>();
    e->item_type = ITEM_TYPE_GOBLET;
    e->item_id = item_id;
    e->count = 1;
    return e;
  };
  // An indefinite phrase is the artifact's name, "the" and the item's name, and the definite one
  // stops after the artifact's name. With markup the link encloses the whole phrase, the item's
  // name included.
  struct {
    int32_t item_id;
    bool definite, specific, markup;
    std::string expected;
  } cases[] = {
      {book->id, false, true, false, "Untitled the " + book_name},
      {book->id, true, true, false, "Untitled"},
      {ring->id, false, true, false, ring_name},  // already the item's name
      {cup->id, false, true, true, "[LPAGE:ARTIFACT:5]Urist the " + [&] {
         std::string n;
         cup->get_full_name(n, 0, 1);
         return n;
       }() + "[/LPAGE]"},
  };
  for (const auto &c : cases) {
    std::string text;
    element(c.item_id)->get_description(text, c.definite, c.specific, c.markup);
    EXPECT_EQ(text, c.expected);
  }
  std::string text, counted;
  element(cup->id)->get_short_name(text, false);
  EXPECT_EQ(text, "Urist");
  // Without `specific` (and for an item of no artifact) the kind is counted.
  element(cup->id)->get_description(counted, false, false, false);
  element(-1)->get_description(text, false, true, false);
  EXPECT_EQ(text, counted);
  EXPECT_NE(text.find("goblet"), std::string::npos) << text;

  // Marking goes from the item id to the artifact record holding that item, so the cup sets flag 0
  // on the third record and leaves the first alone. The element with item id -1 has no record to
  // mark and must pass quietly.
  element(cup->id)->mark_depicted();
  element(-1)->mark_depicted();
  EXPECT_TRUE(records[2]->flags.is_set(0));
  EXPECT_FALSE(records[0]->flags.is_set(0));
  auto *figure = new history_figurest();
  figure->global_id = 8;
  figure->flags.resize(2);
  world.history.figures.push_back(figure);
  // A creature element marks the historical figure it shows, found by hf_id, in the same way as an
  // item element marks its artifact.
  auto shown = std::make_unique<art_image_element_creaturest>();
  shown->hf_id = 8;
  shown->mark_depicted();
  EXPECT_TRUE(figure->flags.is_set(0));

  // The items are deleted on their own below, so each record lets go of its item first. The
  // world's list is emptied as well, since it would otherwise keep pointers to deleted records
  // into the next test.
  for (artifact_recordst *record : records) {
    record->item = nullptr;
    delete record;
  }
  world.artifacts.clear();
  delete book;
  delete ring;
  delete cup;
}

TEST_F(ArtImage, VerbSentences)
{
  std::vector<std::unique_ptr<art_image_elementst>> elements;
  elements.push_back(creature(1));
  elements.push_back(creature(-1));
  elements.push_back(creature(3));
  // Subject and object are positions in `elements`: 0 is the single wolf, 1 the uncounted wolves
  // and 2 the three wolves. Each call builds a new property and a new string, so no text can carry
  // over from one case to the next.
  auto transitive = [&](int32_t s, int32_t o, int16_t verb) {
    art_image_property_transitive_verbst p;
    p.subject = s;
    p.object = o;
    p.verb = verb;
    std::string text;
    p.get_description(text, elements, true, false);
    return text;
  };
  auto intransitive = [&](int32_t s, int16_t verb) {
    art_image_property_intransitive_verbst p;
    p.subject = s;
    p.verb = verb;
    std::string text;
    p.get_description(text, elements, true, false);
    return text;
  };
  // The subject's count decides the verb form and the reflexive word: one wolf "is" doing it to
  // "itself", several "are" doing it to "themselves". The object's count changes only the object's
  // own phrase.
  EXPECT_EQ(transitive(0, 1, 9), "The wolf is striking down the wolves.  ");
  EXPECT_EQ(transitive(1, 0, 40), "The wolves are prostrating themselves before the wolf.  ");
  EXPECT_EQ(transitive(0, 1, 40), "The wolf is prostrating itself before the wolves.  ");
  // Object 5 is past the three elements. The whole sentence is dropped then, not just the part
  // that names the object.
  EXPECT_EQ(transitive(0, 5, 9), "");
  EXPECT_EQ(transitive(0, 1, 0), "The wolf.  ");  // verb 0 has no transitive text
  // This verb is not built with "is" or "are", so the verb itself has to agree with the subject:
  // "look" for three wolves, "looks" for one.
  EXPECT_EQ(intransitive(2, 14), "The three wolves look confused.  ");
  EXPECT_EQ(intransitive(0, 14), "The wolf looks confused.  ");
  EXPECT_EQ(intransitive(1, 18), "The wolves are burning.  ");
  EXPECT_EQ(intransitive(0, 47), "The wolf is striking a triumphant pose.  ");
  EXPECT_EQ(intransitive(-1, 18), "");
}

TEST_F(ArtImage, SubjectKeys)
{
  art_imagest image;
  // The 9 is there to be overwritten: the check for 0 further down shows that the call writes its
  // second output too.
  int32_t key = 0, extra = 9;
  image.get_subject_key(key, extra);
  EXPECT_EQ(key, 0);
  image.elements.push_back(creature(1, 1));
  image.get_subject_key(key, extra);
  // The low four bits hold 2 and the rest sits above them. Here the upper part is 1 << 13 = 8192,
  // so the key is 8192 * 16 + 2 = 131074.
  EXPECT_EQ(key, 2 | (((1 << 13) | 0) << 4));
  EXPECT_EQ(extra, 0);
  auto shoot = std::make_unique<art_image_property_transitive_verbst>();
  shoot->verb = 33;
  image.properties.push_back(std::move(shoot));
  image.event_id = 12;  // an event does not outrank the first property
  image.get_subject_key(key, extra);
  // Once there is a property, the creature element no longer decides the key: the same image with
  // verb 33 added goes from 131074 to 85.
  EXPECT_EQ(key, 85);
}

// Fills an image with one of everything.
void fill_full_image(art_imagest &image)
{
  auto c = std::make_unique<art_image_element_creaturest>();
  c->race = 0;
  c->caste = 1;
  c->hf_id = 44;
  c->count = 2;
  image.elements.push_back(std::move(c));
  auto tree = std::make_unique<art_image_element_treest>();
  tree->plant_id = 0;
  image.elements.push_back(std::move(tree));
  auto s = std::make_unique<art_image_element_shapest>();
  s->shape_id = 0;
  s->shape_adjective = 1;
  image.elements.push_back(std::move(s));
  auto item = std::make_unique<art_image_element_itemst>();
  item->item_type = 24;
  item->item_subtype = 2;
  item->mat_type = 0;
  item->mat_index = 7;
  item->item_flags = 0x41;
  item->item_id = 900;
  item->count = 1;
  image.elements.push_back(std::move(item));
  auto t = std::make_unique<art_image_property_transitive_verbst>();
  t->subject = 0;
  t->object = 3;
  t->verb = 17;
  // The flag array is sized before flag 17 is set. The read-back test looks for this flag in the
  // copy and then clears it in a clone to see whether the original keeps it.
  t->flags.resize(20);
  t->flags.set_flag(17);
  image.properties.push_back(std::move(t));
  auto i = std::make_unique<art_image_property_intransitive_verbst>();
  i->subject = 1;
  i->verb = 26;
  image.properties.push_back(std::move(i));
  image.event_id = 31;
  image.name.has_name = true;
  image.name.words[5] = 3;
  image.source_kind = ART_IMAGE_SOURCE_ENGRAVING;
  // Neighbouring fields get different numbers, so two of them read back in the wrong order would
  // change the bytes that the tests compare.
  image.mat_type = 4;
  image.mat_index = 5;
  image.quality = 3;
  image.artist_hf_id = 6;
  image.site_id = 7;
  // The image holds its source through a pointer to a general reference. Storing it must keep the
  // kind of reference as well as its fields, which is why the read-back test looks at the tiletype
  // of the copy.
  auto square = std::make_unique<general_ref_mapsquarest>();
  square->tiletype = 43;
  square->mat_type = 1;
  square->mat_index = 2;
  image.source_ref = std::move(square);
  image.year = 250;
  image.year_tick = 1000;
  image.chunk_id = 3;
  // 499 is the last slot of a chunk of 500. A test that puts this image into a real chunk has to
  // set the true slot afterwards.
  image.chunk_index = 499;
}

// The bytes of an image's stored form, for comparing two images field by field.
std::vector<uint8_t> stored_bytes(const art_imagest &image, const scratch_folder &dir)
{
  {
    // The plain form is used so that the bytes compared are those of the fields themselves. The
    // inner block ends the file object before the same file is read.
    compressed_filest f;
    f.compressed = false;
    // EXPECT_ is needed here because the ASSERT_ macros return without a value, which a function
    // returning a vector cannot do.
    EXPECT_TRUE(f.open(dir.file("bytes.dat"), false));
    image.write_file(f);
    EXPECT_TRUE(f.close());
  }
  return read_whole_file(dir.file("bytes.dat"));
}

TEST_F(ArtImage, AnImageReadsBackFieldForField)
{
  scratch_folder dir;
  art_imagest image;
  fill_full_image(image);
  {
    compressed_filest f;
    // The second argument of open chooses the direction: false opens the file for writing, true
    // for reading.
    ASSERT_TRUE(f.open(dir.file("image.dat"), false));
    image.write_file(f);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(dir.file("image.dat"), true));
  art_imagest copy;
  ASSERT_TRUE(copy.read_file(f));
  // Writing the copy again and comparing bytes covers each field that the stored form holds,
  // without listing them. A field that the stored form left out would go unnoticed, so some are
  // also compared directly below.
  EXPECT_EQ(stored_bytes(copy, dir), stored_bytes(image, dir));
  ASSERT_EQ(copy.elements.size(), 4u);
  // A tree element carries a plant_id just as a plant element does, so its kind must survive the
  // file for the copy to be a tree again.
  EXPECT_EQ(copy.elements[1]->get_kind(), ART_IMAGE_ELEMENT_TREE);
  auto &item = static_cast<art_image_element_itemst &>(*copy.elements[3]);
  EXPECT_EQ(item.item_flags, 0x41);
  EXPECT_EQ(item.item_id, 900);
  EXPECT_TRUE(copy.properties[0]->flags.is_set(17));
  EXPECT_EQ(static_cast<general_ref_mapsquarest &>(*copy.source_ref).tiletype, 43);
  EXPECT_EQ(copy.chunk_index, 499);

  // A copy of an element or property is equal and independent.
  std::unique_ptr<art_image_propertyst> clone(image.properties[0]->clone());
  clone->flags.clear_flag(17);
  EXPECT_TRUE(image.properties[0]->flags.is_set(17));
  std::unique_ptr<art_image_elementst> element(image.elements[0]->clone());
  EXPECT_EQ(static_cast<art_image_element_creaturest &>(*element).hf_id, 44);
}

// Adds to the raws what tests with chunk files need: scratch folders to write into, and the
// captured error log. Taking the log's lines also empties it, so a later check sees only the lines
// logged since.
class ArtImageChunks : public ArtImage {
protected:
  scratch_roots roots;
  errorlog_capture log;
  // The path of a chunk's file in the current save folder, which the tests use to read, measure
  // and damage the file. Chunk 5 is stored as art_image-5.dat.
  std::filesystem::path chunk_file(int32_t id) const
  {
    return roots.pref() / "save" / "current" / art_image_chunk_file_name(id);
  }
};

TEST_F(ArtImageChunks, SlotsFillChunksOfFiveHundred)
{
  // With the counter at 7 the first chunk opened gets id 7 and the next one 8, so the ids can be
  // written into the checks.
  next_art_imagechunk_global_id = 7;
  art_image_storest &store = world.art_images;
  int32_t chunk = -1;
  int16_t slot = -1;
  // The 500 calls fill slots 0 to 499 of chunk 7. Chunk and slot are outputs, so after the loop
  // they hold the place of the last image, and the 501st call has to open chunk 8.
  for (int i = 0; i < 500; ++i) allocate_art_image(store, chunk, slot);
  EXPECT_EQ(chunk, 7);
  EXPECT_EQ(slot, 499);
  art_imagest *next = allocate_art_image(store, chunk, slot);
  EXPECT_EQ(chunk, 8);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(next->chunk_id, 8);
  // The valid slots run from 0 to 499. One past the end and one before the start both give null,
  // not a neighbouring image.
  EXPECT_EQ(get_art_image(store, 7, 500), nullptr);
  EXPECT_EQ(get_art_image(store, 7, -1), nullptr);
  EXPECT_NE(get_art_image(store, 7, 499), nullptr);
  EXPECT_EQ(get_art_image_chunk(store, 8), get_art_image_chunk(store, 8));
}

TEST_F(ArtImageChunks, ChunksWriteAndReadBackInBothForms)
{
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed);
    if (compressed)
      init.media_flags.set_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    else
      init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    next_art_imagechunk_global_id = 20;
    art_image_storest &store = world.art_images;
    // The first pass leaves chunk 20 in the store. It must go before the second pass, which sets
    // the counter back to 20 and uses that id again.
    store = art_image_storest();
    int32_t chunk = -1;
    int16_t slot = -1;
    art_imagest *first = allocate_art_image(store, chunk, slot);
    fill_full_image(*first);
    // fill_full_image set the slot to 499, but this image lies in slot 0 of its chunk.
    first->chunk_index = slot;
    allocate_art_image(store, chunk, slot);
    scratch_folder dir;
    // The bytes must be taken while the image is still in memory. Offloading writes the chunks out
    // and empties the store, so `first` must not be used after that.
    const std::vector<uint8_t> before = stored_bytes(*first, dir);
    offload_art_image_chunks(store);
    EXPECT_TRUE(store.chunks.empty());
    std::vector<uint8_t> file = read_whole_file(chunk_file(20).string());
    ASSERT_GE(file.size(), 8u);
    // The byte after the first four tells the form of the file, 1 for compressed and 0 for plain.
    // Checking it proves that the setting reached the writer. The size check above keeps the
    // access within the data.
    EXPECT_EQ(file[4], compressed ? 1 : 0);

    // The store is empty at this point, so the lookup has to load chunk 20 from its file. Slot 1
    // was allocated and left as it was, and it must come back as an image, while slot 2 was not
    // used and must stay null.
    art_imagest *back = get_art_image(store, 20, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(stored_bytes(*back, dir), before);
    EXPECT_NE(get_art_image(store, 20, 1), nullptr);
    EXPECT_EQ(get_art_image(store, 20, 2), nullptr);
  }
  EXPECT_TRUE(log.take().empty());
}

TEST_F(ArtImageChunks, AnEmptyChunkIsStillWritten)
{
  art_image_chunkst chunk;
  chunk.id = 3;
  init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
  ASSERT_TRUE(chunk.write_file());
  // Three fields of four bytes and then one byte for each of the 500 slots make 12 + 500 = 512
  // bytes. An empty slot thus takes up one byte in the file. The size can be worked out only for
  // the plain form, hence the flag cleared above.
  EXPECT_EQ(std::filesystem::file_size(chunk_file(3)), 4u + 4u + 4u + 500u);
}

TEST_F(ArtImageChunks, ADamagedOrNewerFileIsNotReadAndNamesItself)
{
  // The damage below is done at fixed byte positions, which have a meaning only in an uncompressed
  // file.
  init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
  art_image_storest &store = world.art_images;
  art_image_chunkst chunk;
  chunk.id = 5;
  chunk.images[0] = std::make_unique<art_imagest>();
  fill_full_image(*chunk.images[0]);
  ASSERT_TRUE(chunk.write_file());
  std::vector<uint8_t> bytes = read_whole_file(chunk_file(5).string());

  // For the unknown kind the offset is 4 + 4 + 4 + 1 + 4 + 4 = 21: three four-byte fields, the
  // byte of slot 0 and two more four-byte fields come before the first element's kind. Offset 2
  // lies inside the version, the first four bytes, and raises it far above the real one. That file
  // is refused without a log line, the damaged ones with one.
  struct {
    const char *what;
    size_t keep;      // bytes kept of the file
    size_t at;        // byte overwritten with 0x7f (past the end: none)
    bool logged;
  } cases[] = {
      {"cut short", 40, 9999, true},
      {"unknown element kind", bytes.size(), 4 + 4 + 4 + 1 + 4 + 4, true},
      {"newer version", bytes.size(), 2, false},
      {"too short for its header", 3, 9999, true},
  };
  for (const auto &c : cases) {
    std::vector<uint8_t> broken(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.keep));
    // The two shortened files give 9999 as the offset, which is past what they keep, so nothing is
    // overwritten and only the missing end is tested.
    if (c.at < broken.size()) broken[c.at] = 0x7f;
    {
      // The stream lives in a block of its own, so it is closed and its bytes are on file before
      // the chunk is loaded below.
      std::ofstream out(chunk_file(5), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char *>(broken.data()), std::streamsize(broken.size()));
    }
    // With a new store the chunk has to come from the damaged file. The store must still be empty
    // afterwards, so a chunk that failed to load is not kept half-read.
    store = art_image_storest();
    EXPECT_EQ(get_art_image_chunk(store, 5), nullptr) << c.what;
    EXPECT_TRUE(store.chunks.empty()) << c.what;
    std::vector<std::string> lines = log.take();
    if (c.logged) {
      // This has to be an ASSERT_, because the next line reads lines[0]. Exactly one line means
      // that a single failure is not reported again by the callers further up.
      ASSERT_EQ(lines.size(), 1u) << c.what;
      EXPECT_NE(lines[0].find(" during loading of art_image-5.dat"), std::string::npos) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty()) << c.what;
    }
  }
  // A missing file is no error.
  EXPECT_EQ(get_art_image_chunk(store, 77), nullptr);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(ArtImage, DescriptionsNameWhatTheImageShows)
{
  art_imagest image;
  image.quality = 2;
  image.elements.push_back(creature(1));
  std::string text;
  // The image has quality 2, but no word for it appears when the third argument is true. The next
  // call passes false and gets "finely-designed". Each call replaces the text of the one before.
  describe_art_image(image, text, true, false, true, -1, 0, -1, true, false);
  EXPECT_EQ(text, "It is an image of a wolf.  ");
  describe_art_image(image, text, false, false, true, ART_IMAGE_SOURCE_COIN_OBVERSE, 0, -1, true, false);
  EXPECT_EQ(text, "On the front of the coin is a finely-designed image of a wolf.  ");
  image.elements.push_back(shape(2, 0));
  describe_art_image(image, text, true, false, true, -1, 0, -1, true, false);
  EXPECT_EQ(text, "It is an image of a wolf and two bright stars.  ");
  image.elements.push_back(creature(-1));
  auto verb = std::make_unique<art_image_property_intransitive_verbst>();
  // Subject 2 is the third element, the wolves added just above. The list names them without an
  // article, and the sentence about them then uses the definite form.
  verb->subject = 2;
  verb->verb = 19;
  image.properties.push_back(std::move(verb));
  auto wall = std::make_unique<general_ref_mapsquarest>();
  // This tiletype makes the bearer a wall. As the site cannot be found, the text says "somewhere"
  // in place of a site.
  wall->tiletype = 500;
  image.source_ref = std::move(wall);
  image.site_id = 12;  // no such site
  describe_art_image(image, text, true, true, true, ART_IMAGE_SOURCE_ENGRAVING, 0, -1, true, false);
  EXPECT_EQ(text,
            "This engraving appears on a wall somewhere.  It is an image of a wolf, two bright stars and wolves.  "
            "The wolves are weeping.  ");
  describe_art_image(image, text, true, false, true, ART_IMAGE_SOURCE_ENGRAVING, 0, -1, false, false);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with these words.
  EXPECT_EQ(text.rfind("Engraved on the wall is an image of ", 0), 0u) << text;
}

TEST_F(ArtImage, TheOpeningTellsWhatBearsTheImage)
{
  art_imagest image;
  image.quality = 5;
  image.elements.push_back(creature(1));
  std::string text;
  // An artifact that is gone, a kind of item, and an entity's own image.
  auto on_artifact = std::make_unique<general_ref_artifactst>();
  on_artifact->artifact_id = 77;
  image.source_ref = std::move(on_artifact);
  // Here the last two arguments are false and true, and the opening ends in [B]. The calls below
  // pass true and false and get two spaces in that place.
  describe_art_image(image, text, true, true, false, ART_IMAGE_SOURCE_DECORATION, 0, -1, false, true);
  EXPECT_EQ(text, "This artwork appears on an unknown artifact.[B]It is an image of a wolf.  ");

  auto kind = std::make_unique<general_ref_item_typest>();
  kind->item_type = ITEM_TYPE_GOBLET;
  image.source_ref = std::move(kind);
  // The goblet's name is fetched without subtype or material, as the reference gives none, so the
  // check follows whatever wording the item code uses.
  std::string goblet;
  get_item_type_name(goblet, ITEM_TYPE_GOBLET, -1, -1, -1, 1);
  describe_art_image(image, text, true, true, false, ART_IMAGE_SOURCE_ITEM, 0, -1, true, false);
  EXPECT_EQ(text, "This work of art is a " + goblet + ".  It is an image of a wolf.  ");
  // The reference is the same as in the call before. Only the source kind differs, and it turns
  // "is a" goblet into "appears on a" goblet.
  describe_art_image(image, text, true, true, false, ART_IMAGE_SOURCE_DECORATION, 0, -1, true, false);
  EXPECT_EQ(text.rfind("This artwork appears on a " + goblet + ".  ", 0), 0u) << text;

  image.source_ref = std::make_unique<general_ref_entity_art_imagest>();
  describe_art_image(image, text, true, true, false, -1, 0, -1, true, false);
  EXPECT_EQ(text, "This artwork is an image of a wolf.  ");
  // Not told as its source: a rendition, with the craft word, the maker and
  // the image's name (linked only when the image has a chunk).
  auto *maker = new history_figurest();
  maker->global_id = 9;
  maker->name.has_name = true;
  maker->name.firstname = "urist";
  world.history.figures.push_back(maker);
  image.name.has_name = true;
  image.name.firstname = "lorin";
  image.chunk_id = 3;
  image.chunk_index = 4;
  // Two qualities meet in this sentence: the 4 passed in is that of the rendition and gives
  // "exceptional", while the image's own 5 gives "masterfully designed". The 9 is the maker's
  // figure id.
  describe_art_image(image, text, false, false, false, -1, 4, 9, true, true);
  EXPECT_EQ(text, "It is an exceptional [LPAGE:HF:9]Urist[/LPAGE] rendition of [LPAGE:ART_IMAGE:3:4]Lorin[/LPAGE], a "
                  "masterfully designed image of a wolf.  ");
  image.chunk_id = -1;
  // With the third argument true neither the maker nor the design quality is told, though figure 9
  // is still passed. The image's name stays, but as plain text: without a chunk there is nothing
  // to link to, even with markup on.
  describe_art_image(image, text, true, false, false, -1, 0, 9, true, true);
  EXPECT_EQ(text, "It is a rendition of Lorin, an image of a wolf.  ");
}

TEST_F(ArtImage, ComposingTheSameSeedGivesTheSameImage)
{
  auto compose = [](uint32_t seed, int32_t subject_kind, int32_t subject_id) {
    // The result pairs the stored bytes with the number of elements. Two equal results therefore
    // agree in each stored field, not only in the description they would give.
    push_random_seed(seed);
    art_imagest image;
    generate_art_image(image, nullptr, nullptr, nullptr, 3, false, false, true, 77, ART_IMAGE_SOURCE_ENGRAVING,
                       subject_kind, subject_id, 1);
    pop_random_generator();
    scratch_folder dir;
    return std::make_pair(stored_bytes(image, dir), image.elements.size());
  };
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    auto a = compose(seed, -1, -1);
    EXPECT_EQ(a, compose(seed, -1, -1));
    EXPECT_EQ(a.second, 1u);
  }
  // A race subject shows that race and caste.
  push_random_seed(1);
  art_imagest image;
  // Subject kind 5 with id 0 and a last argument of 1 asks for the wolf and its second caste,
  // hence "a she-wolf". The year passed in is kept, and the tick stays at -1.
  generate_art_image(image, nullptr, nullptr, nullptr, 0, false, false, true, 77, ART_IMAGE_SOURCE_ITEM, 5, 0, 1);
  pop_random_generator();
  ASSERT_EQ(image.elements.size(), 1u);
  EXPECT_EQ(image.year, 77);
  EXPECT_EQ(image.year_tick, -1);
  std::string text;
  image.elements[0]->get_description(text, false, true, false);
  EXPECT_EQ(text, "a she-wolf");
}

TEST_F(ArtImage, FreeCompositionsShowRealArtifactsAndWhatTheArtistLikes)
{
  entity_rawst definition;
  // With each weight at zero, the one kind raised to 1 afterwards is the only one that can be
  // drawn. The test moves that 1 from items to shapes halfway through.
  std::fill(std::begin(definition.art_image_element_modifier), std::end(definition.art_image_element_modifier), 0);
  historical_entityst culture;
  culture.entity_raw = &definition;
  culture.race = 0;

  // Only items, with one artifact goblet in the world: good images show it.
  definition.art_image_element_modifier[ART_IMAGE_ELEMENT_ITEM] = 1;
  auto *goblet = new item_gobletst(false);
  auto *record = new artifact_recordst(true);
  record->id = 1;
  record->item = goblet;
  world.artifacts = {record};
  int32_t shown = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    art_imagest image;
    push_random_seed(seed);
    generate_art_image(image, nullptr, &culture, nullptr, 5, false, false, true, 10, ART_IMAGE_SOURCE_DECORATION,
                       -1, -1, -1);
    pop_random_generator();
    ASSERT_EQ(image.elements.size(), 1u);
    ASSERT_EQ(image.elements[0]->get_kind(), ART_IMAGE_ELEMENT_ITEM);
    const auto &item = static_cast<const art_image_element_itemst &>(*image.elements[0]);
    // Even a good image may show just some kind of item, with no artifact behind it, and such
    // draws are passed over. The check that more than 10 of the 40 show the goblet keeps the loop
    // from succeeding with nothing tested.
    if (item.item_id == -1) continue;
    EXPECT_EQ(item.item_id, goblet->id);
    EXPECT_EQ(item.item_type, ITEM_TYPE_GOBLET);
    EXPECT_EQ(item.count, 1);
    ++shown;
  }
  EXPECT_GT(shown, 10);
  // Without history no artifact is shown.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    art_imagest image;
    push_random_seed(seed);
    generate_art_image(image, nullptr, &culture, nullptr, 5, true, true, false, 10, ART_IMAGE_SOURCE_DECORATION, -1,
                       -1, -1);
    pop_random_generator();
    ASSERT_EQ(image.elements[0]->get_kind(), ART_IMAGE_ELEMENT_ITEM);
    EXPECT_EQ(static_cast<const art_image_element_itemst &>(*image.elements[0]).item_id, -1);
  }
  record->item = nullptr;
  delete record;
  world.artifacts.clear();
  delete goblet;

  // Only shapes, two of them; an artist who likes the second shows it most.
  definition.art_image_element_modifier[ART_IMAGE_ELEMENT_ITEM] = 0;
  definition.art_image_element_modifier[ART_IMAGE_ELEMENT_SHAPE] = 1;
  // The ring is added after the fixture's star and so becomes shape 1, the one that the artist's
  // preference names in ids[0].
  auto *ring = new descriptor_shape_rawst();
  ring->name = "ring";
  world.raws.descriptors.shapes.push_back(ring);
  unitst artist;
  unit_soulst soul;
  auto *like = new unit_preference();
  like->type = 8;
  like->ids[0] = 1;
  like->flags = 1;
  soul.preferences.push_back(like);
  artist.current_soul = &soul;
  int32_t liked = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    art_imagest image;
    compose_seeded(image, seed, culture, 0, false, false, &artist);
    ASSERT_EQ(image.elements[0]->get_kind(), ART_IMAGE_ELEMENT_SHAPE);
    liked += static_cast<const art_image_element_shapest &>(*image.elements[0]).shape_id == 1;
  }
  // An even draw between two shapes would give the ring about 20 times in 40. Asking for 32 shows
  // the preference at work and still leaves room for some stars.
  EXPECT_GE(liked, 32);
  // The soul is a local object that the unit does not own, so it is taken out before the unit is
  // destroyed.
  artist.current_soul = nullptr;
}

TEST_F(ArtImage, ASiteIsShownByTheRaceOfItsPeople)
{
  world.world_data = new world_datast();
  auto *site = new world_sitest();
  site->id = 12;
  world.world_data->sites.push_back(site);
  historical_entityst holder, founder;
  holder.id = 4;
  holder.race = 0;
  founder.id = 5;
  // The raws hold no race 7. That does no harm here, as the test compares only the number in the
  // element and does not ask for its phrase.
  founder.race = 7;
  world.entities = {&holder, &founder};
  // The link ties site 12 to entity 4, the holder. It stays off the site at first, so the first
  // check sees a site that nobody holds.
  entity_site_linkst held{12, 4, 1};
  auto shown_race = [](int32_t site_id) {
    art_imagest image;
    generate_art_image(image, nullptr, nullptr, nullptr, 0, false, false, true, 10, ART_IMAGE_SOURCE_ENGRAVING,
                       ART_IMAGE_SUBJECT_SITE, site_id, -1);
    // -2 marks an image without elements. It is kept apart from -1, which stands for no race
    // elsewhere in these tests.
    return image.elements.empty() ? -2 : static_cast<const art_image_element_creaturest &>(*image.elements[0]).race;
  };
  site->founder_entity_id = 5;
  EXPECT_EQ(shown_race(12), 7);  // nobody holds it: the entity it names
  site->entity_links.push_back(&held);
  EXPECT_EQ(shown_race(12), 0);  // its holder
  EXPECT_EQ(shown_race(13), -2);  // no such site: nothing
  // The link and the two entities are locals, so the lists let go of them before the world data is
  // deleted and before they go out of scope.
  site->entity_links.clear();
  world.entities.clear();
  delete world.world_data;
  world.world_data = nullptr;
}

TEST_F(ArtImage, AFigureShownInPersonMayShowWhatItsUnitLikes)
{
  auto *figure = new history_figurest();
  figure->global_id = 6;
  figure->race = 0;
  // Figure and unit name each other: the figure gives unit 40, the unit gives figure 6. The
  // preference sits in the unit's soul, so composing must get from the figure to its unit to find
  // it.
  figure->unit_id = 40;
  world.history.figures.push_back(figure);
  unitst unit;
  unit.id = 40;
  unit.hist_figure_id = 6;
  unit_soulst soul;
  auto *hated = new unit_preference();
  hated->type = 3;
  hated->ids[0] = 0;
  hated->flags = 1;
  soul.preferences.push_back(hated);
  unit.current_soul = &soul;
  world.units_all.push_back(&unit);
  art_imagest image;
  // No seed is pushed here, so the two elements and the property must come out whatever is drawn.
  generate_art_image(image, nullptr, nullptr, nullptr, 0, false, false, true, 10, ART_IMAGE_SOURCE_ENGRAVING,
                     ART_IMAGE_SUBJECT_FIGURE, 6, -1);
  ASSERT_EQ(image.elements.size(), 2u);
  EXPECT_EQ(static_cast<const art_image_element_creaturest &>(*image.elements[0]).hf_id, 6);
  EXPECT_FALSE(image.properties.empty());
  // Without a figure search (kind 4) the figure stands alone.
  generate_art_image(image, nullptr, nullptr, nullptr, 0, false, false, true, 10, ART_IMAGE_SOURCE_ENGRAVING,
                     ART_IMAGE_SUBJECT_FIGURE_NO_EVENT, 6, -1);
  EXPECT_EQ(image.elements.size(), 1u);
  world.units_all.clear();
  unit.current_soul = nullptr;
}

TEST_F(ArtImage, ADeityIsShownWithItsSpheres)
{
  auto *deity = new history_figurest();
  deity->global_id = 8;
  deity->race = 0;
  deity->gender = 0;
  deity->flags.resize(8);
  deity->flags.set_flag(HISTFIG_FLAG_DEITY);
  deity->flags.set_flag(HISTFIG_FLAG_GHOST);
  deity->spheres = {21, 30, 122};
  world.history.figures.push_back(deity);
  auto element = std::make_unique<art_image_element_creaturest>();
  element->race = 0;
  element->hf_id = 8;
  element->count = 1;
  std::string spheres, word;
  // The phrase names the spheres in the reverse of their stored order: {21, 30, 122} is told as
  // 122, 30 and 21. The names are added one statement at a time because the calls share `word`.
  spheres = get_sphere_definite_name(122, word) + ", ";
  spheres += get_sphere_definite_name(30, word) + " and ";
  spheres += get_sphere_definite_name(21, word);
  std::string text;
  element->get_description(text, false, true, false);
  EXPECT_EQ(text, "the deity of " + spheres + ", depicted as a ghostly female wolf");
  deity->spheres = {21};
  deity->name.has_name = true;
  deity->name.firstname = "ama";
  // With a name the title follows it after a comma, and the link encloses the entire phrase. The
  // definite form, used for later mentions, is cut down to the name alone.
  element->get_description(text, false, true, true);
  EXPECT_EQ(text, "[LPAGE:HF:8]Ama, the deity of " + get_sphere_definite_name(21, word) +
                      ", depicted as a ghostly female wolf[/LPAGE]");
  element->get_description(text, true, true, false);
  EXPECT_EQ(text, "Ama");
}

TEST_F(ArtImage, TheArtistIsCreditedOncePerImage)
{
  auto *painter = new history_figurest();
  painter->global_id = 3;
  world.history.figures.push_back(painter);
  unitst artist;
  artist.hist_figure_id = 3;
  // The seeds differ, so the three images need not be alike. A total of 3 shows that the count
  // goes up once for each composed image and not for each element in it.
  for (int i = 0; i < 3; ++i) {
    art_imagest image;
    push_random_seed(uint32_t(i + 1));
    generate_art_image(image, &artist, nullptr, nullptr, 2, false, false, true, -1, ART_IMAGE_SOURCE_DECORATION, -1,
                       -1, -1);
    pop_random_generator();
  }
  EXPECT_EQ(painter->art_count, 3);
}


TEST_F(ArtImage, FiguresAreChosenByTheirStandingInTheCultureAndThosePresentFirst)
{
  entity_rawst definition;
  std::fill(std::begin(definition.art_image_element_modifier), std::end(definition.art_image_element_modifier), 0);
  definition.art_image_element_modifier[ART_IMAGE_ELEMENT_CREATURE] = 1;
  historical_entityst culture;
  culture.id = 1;
  culture.entity_raw = &definition;
  culture.race = 0;
  // Figure 20 is nobody to the culture, 21 a strong member, 22 a weaker one.
  for (int32_t id : {20, 21, 22}) {
    auto *figure = new history_figurest();
    figure->global_id = id;
    figure->race = 0;
    if (id != 20) {
      histfig_entity_linkst *member = make_histfig_entity_link(HISTFIG_ENTITY_LINK_MEMBER);
      member->entity_id = 1;
      // The strengths are set around the rule of half the best standing. Half of 60 is 30, so
      // figure 22 with 20 is left out when the whole world is drawn from, and each figure shown
      // must be 21.
      member->link_strength = id == 21 ? 60 : 20;
      figure->entity_links.push_back(member);
    }
    world.history.figures.push_back(figure);
  }
  auto shown_figures = [&](bool local) {
    std::vector<int32_t> shown;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      art_imagest image;
      compose_seeded(image, seed, culture, 5, local, true);
      // at(0) throws on an image without elements, where [] would read past the end. An ASSERT_
      // cannot be used in a lambda that returns a vector.
      const auto &creature = static_cast<const art_image_element_creaturest &>(*image.elements.at(0));
      // An element without a figure shows just some creature of the race. Those draws are left
      // out, so the shares below are taken among the figures shown.
      if (creature.hf_id != -1) shown.push_back(creature.hf_id);
    }
    return shown;
  };
  // Of the world's figures only those of at least half the best standing.
  std::vector<int32_t> shown = shown_figures(false);
  EXPECT_GT(shown.size(), 5u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 21), std::ptrdiff_t(shown.size()));
  // A member now in play is preferred when the culture's present is favoured;
  // a nobody in play is never a candidate.
  unitst nobody, weaker;
  nobody.hist_figure_id = 20;
  weaker.hist_figure_id = 22;
  // Only figures 20 and 22 have a unit in play. Figure 21 has the better standing but no unit,
  // which sets presence against standing.
  world.units_active = {&nobody, &weaker};
  shown = shown_figures(true);
  world.units_active.clear();
  EXPECT_GT(shown.size(), 5u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 20), 0);
  // Being present must win more than half of the time. It need not win each time, so figure 21 may
  // still turn up.
  EXPECT_GT(std::count(shown.begin(), shown.end(), 22), std::ptrdiff_t(shown.size() / 2));
}


TEST_F(ArtImage, AnEntityImageTellsWhetherItIsTheSymbolOrACommission)
{
  historical_entityst people;
  people.id = 4;
  people.race = 0;
  // The entity's list has two images, the symbol at position 0 and a commission at position 1.
  // Positions 2 and -1 in the cases below fall outside it.
  people.art_image_types = {0, 1};
  world.entities = {&people};
  art_imagest image;
  image.elements.push_back(creature(1));
  image.source_kind = ART_IMAGE_SOURCE_ENTITY;
  auto reference = std::make_unique<general_ref_entity_art_imagest>();
  reference->entity_id = 4;
  // Moving the unique pointer hands over the reference without moving the object itself, so this
  // pointer stays good while the image lives. The loop uses it to change image_index in place.
  general_ref_entity_art_imagest *ref = reference.get();
  image.source_ref = std::move(reference);
  const std::string plain = "It is a rendition of an image of a wolf.  ";
  // The entity's type picks the noun, and the race adds its adjective, which is left out for race
  // -1. A named entity has only its name inside the link, while for one without a name the whole
  // description is linked. An index outside the list adds no sentence at all.
  struct {
    const char *name;  // empty: the entity has no name
    int16_t type, race;
    int32_t index;
    bool markup;
    std::string expected;
  } cases[] = {
      {"dakas", 0, 0, 0, true, "The image is the symbol of [LPAGE:ENT:4]Dakas[/LPAGE], a lupine civilization.  "},
      {"dakas", 0, 0, 1, false, "The image was commissioned by Dakas, a lupine civilization.  "},
      {"", 3, 0, 1, true, "The image was commissioned by [LPAGE:ENT:4]a migrating lupine group[/LPAGE].  "},
      {"", 1, -1, 0, false, "The image is the symbol of a local government.  "},
      {"", 10, -1, 0, false, "The image is the symbol of a craft guild.  "},
      {"dakas", 0, 0, 2, true, ""},  // past the entity's list
      {"dakas", 0, 0, -1, true, ""},
  };
  for (const auto &c : cases) {
    // The name starts from blank in each case, so nothing set for the previous case can slip into
    // the next text.
    people.name = namest();
    people.name.has_name = *c.name != 0;
    people.name.firstname = c.name;
    people.type = c.type;
    people.race = c.race;
    ref->image_index = c.index;
    std::string text;
    describe_art_image(image, text, true, false, true, -1, 0, -1, true, c.markup);
    EXPECT_EQ(text, plain + c.expected) << c.type << " " << c.index;
  }
  // Only the specific description tells it, and only for an entity's image.
  ref->image_index = 0;
  std::string text;
  // Only the fifth argument differs from the calls in the loop, and with false the sentence about
  // the entity is gone. The last call passes true again but changes the image's source kind, which
  // removes the sentence as well.
  describe_art_image(image, text, true, false, false, -1, 0, -1, true, false);
  EXPECT_EQ(text, plain);
  image.source_kind = ART_IMAGE_SOURCE_ENGRAVING;
  describe_art_image(image, text, true, false, true, -1, 0, -1, true, false);
  EXPECT_EQ(text, plain);
  world.entities.clear();
}


TEST_F(ArtImage, ACultureMostlyShowsTheItemKindsOfItsOwnMake)
{
  // The three definitions become instrument subtypes 0, 1 and 2. The culture makes only the last,
  // so the other two are there as foreign kinds.
  for (int i = 0; i < 3; ++i) {
    auto *instrument = new itemdef_instrumentst();
    world.raws.itemdefs.all.push_back(instrument);
    world.raws.itemdefs.add_to_kind_list(instrument);
  }
  entity_rawst definition;
  std::fill(std::begin(definition.art_image_element_modifier), std::end(definition.art_image_element_modifier), 0);
  definition.art_image_element_modifier[ART_IMAGE_ELEMENT_ITEM] = 1;
  historical_entityst culture;
  culture.entity_raw = &definition;
  culture.instrument_types = {2};
  int32_t instruments = 0, own = 0;
  // Instruments are one item type among many, so most of the images are passed over. The high
  // number of seeds is needed to get past the 20 instruments asked for below.
  for (uint32_t seed = 1; seed <= 2500; ++seed) {
    art_imagest image;
    compose_seeded(image, seed, culture, 0, false, false);
    const auto &item = static_cast<const art_image_element_itemst &>(*image.elements.at(0));
    if (item.item_type != ITEM_TYPE_INSTRUMENT) continue;
    ++instruments;
    own += item.item_subtype == 2;
  }
  world.raws.itemdefs.clear();
  EXPECT_GT(instruments, 20);
  // This asks for a share above 70 percent in whole numbers: with 40 instruments, 29 of its own
  // pass (290 > 280) and 28 do not (280 > 280). The next check makes sure that foreign kinds still
  // occur.
  EXPECT_GT(own * 10, instruments * 7);
  EXPECT_LT(own, instruments);
}


TEST_F(ArtImage, AnArtistsDeityIsShownDoingWhatItsSphereStandsFor)
{
  auto *deity = new history_figurest();
  deity->global_id = 8;
  deity->race = 0;
  deity->flags.resize(8);
  deity->flags.set_flag(HISTFIG_FLAG_DEITY);
  deity->spheres = {SPHERE_BEAUTY};
  world.history.figures.push_back(deity);
  auto *believer = new history_figurest();
  believer->global_id = 9;
  believer->add_hf_link(HISTFIG_HF_LINK_DEITY, 8, 110);  // always strong enough
  world.history.figures.push_back(believer);
  unitst artist;
  artist.hist_figure_id = 9;
  entity_rawst definition;
  std::fill(std::begin(definition.art_image_element_modifier), std::end(definition.art_image_element_modifier), 0);
  definition.art_image_element_modifier[ART_IMAGE_ELEMENT_CREATURE] = 1;
  historical_entityst culture;
  culture.entity_raw = &definition;
  culture.race = 0;
  // The verbs accepted for a deity of this one sphere shown alone. Another sphere in the deity's
  // list could call for other numbers here.
  const std::set<int32_t> alone_verbs = {28, 29, 37, 47};
  int32_t alone = 0, together = 0;
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    art_imagest image;
    compose_seeded(image, seed, culture, 0, false, false, &artist);
    const auto &first = static_cast<const art_image_element_creaturest &>(*image.elements.at(0));
    // The artist's deity is not the subject of each image, so other leads are skipped. The counts
    // checked at the end make sure that both kinds of scene did occur.
    if (first.hf_id != 8) continue;
    ASSERT_FALSE(image.properties.empty());
    for (const auto &property : image.properties) {
      if (property->get_kind() == ART_IMAGE_PROPERTY_INTRANSITIVE_VERB) {
        const auto &verb = static_cast<const art_image_property_intransitive_verbst &>(*property);
        // Subjects and objects are positions in the element list. One past its end would make the
        // sentence about it come out empty, so each property is checked before the scene itself is
        // looked at.
        EXPECT_LT(verb.subject, int32_t(image.elements.size()));
      } else {
        const auto &verb = static_cast<const art_image_property_transitive_verbst &>(*property);
        EXPECT_LT(std::max(verb.subject, verb.object), int32_t(image.elements.size()));
      }
    }
    // The first property tells the scenes apart. If it is intransitive and its subject is element
    // 0, the deity acts alone. A transitive verb, or a subject other than 0, means that a
    // companion takes part.
    const auto &lead = *image.properties[0];
    if (lead.get_kind() == ART_IMAGE_PROPERTY_INTRANSITIVE_VERB &&
        static_cast<const art_image_property_intransitive_verbst &>(lead).subject == 0) {
      // Alone: a verb of the sphere, now and then before a crowd.
      EXPECT_EQ(alone_verbs.count(static_cast<const art_image_property_intransitive_verbst &>(lead).verb), 1u);
      ++alone;
      continue;
    }
    // With a companion of the culture: bowing to the deity, or praying while
    // the deity contemplates.
    ASSERT_EQ(image.elements.size(), 2u);
    EXPECT_EQ(static_cast<const art_image_element_creaturest &>(*image.elements[1]).race, 0);
    if (lead.get_kind() == ART_IMAGE_PROPERTY_TRANSITIVE_VERB) {
      // The companion is element 1 and acts on the deity at 0. The verb sentence test spells verb
      // 40 out as prostrating oneself before the object.
      const auto &bow = static_cast<const art_image_property_transitive_verbst &>(lead);
      EXPECT_EQ(bow.subject, 1);
      EXPECT_EQ(bow.object, 0);
      EXPECT_EQ(bow.verb, 40);
    } else {
      // This scene takes two properties: the companion's verb 36 comes first, and the deity's verb
      // 37 follows with subject 0. The branch above has already ruled out that the first one
      // belongs to the deity.
      ASSERT_EQ(image.properties.size(), 2u);
      EXPECT_EQ(static_cast<const art_image_property_intransitive_verbst &>(lead).verb, 36);
      EXPECT_EQ(static_cast<const art_image_property_intransitive_verbst &>(*image.properties[1]).subject, 0);
      EXPECT_EQ(static_cast<const art_image_property_intransitive_verbst &>(*image.properties[1]).verb, 37);
    }
    ++together;
  }
  // Scenes of the deity alone must outnumber those with a companion, and the next check asks for
  // at least one of the latter, so neither branch of the loop can go untested.
  EXPECT_GT(alone, together);
  EXPECT_GT(together, 0);
}

}  // namespace
