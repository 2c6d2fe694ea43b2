// The artifact, link-record and adventure sections of a save, and the
// adventure section of older versions.
#include <gtest/gtest.h>

#include <memory>

#include "adventure/adventure_record.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "persist/records/play_sections.h"
#include "world/world.h"

namespace {

constexpr int32_t CURRENT = CURRENT_SAVE_VERSION;

// Offsets in the section of a record with empty text and empty lists.
constexpr size_t EXTRA_BYTE_AT = 4;   // after the state, the flag and two bytes
constexpr size_t PAIR_A_AT = 9;       // after the text, a short and a byte
constexpr size_t LIST_C4_AT = 121;    // the fourth list of the second group
constexpr size_t VALUES_G_AT = 14745; // five values, then one more
constexpr size_t VALUE_H_AT = VALUES_G_AT + 20;
// The four party lists close the section, after the topic memory count.
constexpr size_t PARTY_LISTS_BYTES = 4 * 4;

std::vector<uint8_t> section_bytes(const adventure_recordst &r)
{
  return record_bytes([&](compressed_filest &f) { write_adventure_section(f, r); });
}

// The section as a file of that version holds it.
std::vector<uint8_t> as_version(std::vector<uint8_t> bytes, int32_t version)
{
  auto cut = [&](size_t at, size_t n) { bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + n)); };
  // Back to front, so that earlier offsets stay put.
  if (version < ADVENTURE_PARTY_LISTS_VERSION) bytes.resize(bytes.size() - PARTY_LISTS_BYTES);
  if (version < ADVENTURE_VALUE_H_VERSION) cut(VALUE_H_AT, 4);
  if (version < ADVENTURE_VALUES_G_VERSION) cut(VALUES_G_AT, 20);
  if (version < ADVENTURE_LIST_C4_VERSION) cut(LIST_C4_AT, 4);
  if (version < ADVENTURE_PAIR_A_VERSION) cut(PAIR_A_AT, 8);
  if (version <= ADVENTURE_EXTRA_BYTE_LAST_VERSION) bytes.insert(bytes.begin() + EXTRA_BYTE_AT, 0x5a);
  return bytes;
}

} // namespace

TEST(PlaySections, AdventureReadsBackAsWritten)
{
  auto r = std::make_unique<adventure_recordst>();
  r->state = ADVENTURE_STATE_PLAYING_SAVED;
  r->flags[2] = true;
  r->text = "camp";
  r->lists_c[3] = {4, 5};
  r->ring[99].shorts[6] = -3;
  r->triples[2][999] = 17;
  r->values_g[4] = 8;
  r->value_h = 9;
  r->slots[8].l = 1;
  r->party_figure_ids = {70, 71};
  r->party_animal_figure_ids = {72};
  r->party_figure_list_4 = {73, 74, 75};
  auto *m = new adventure_topic_memoryst();
  m->topic.kind = 2;
  m->topic.id[1] = 40;
  m->values[14] = 6;
  r->topic_memory.push_back(m);
  const std::vector<uint8_t> bytes = section_bytes(*r);

  auto back = std::make_unique<adventure_recordst>();
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return read_adventure_section(f, *back, CURRENT); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back->state, ADVENTURE_STATE_PLAYING);  // saved in 26, loads in 25
  EXPECT_EQ(back->triples[2][999], 17);
  ASSERT_EQ(back->topic_memory_by_kind[2].size(), 1u);
  EXPECT_EQ(back->topic_memory_by_kind[2][0]->values[14], 6);
  EXPECT_EQ(back->party_figure_ids, (std::vector<int32_t>{70, 71}));
  EXPECT_EQ(back->party_animal_figure_ids, (std::vector<int32_t>{72}));
  EXPECT_TRUE(back->party_figure_list_3.empty());
  EXPECT_EQ(back->party_figure_list_4, (std::vector<int32_t>{73, 74, 75}));
  back->state = ADVENTURE_STATE_PLAYING_SAVED;
  EXPECT_EQ(section_bytes(*back), bytes);
}

TEST(PlaySections, OlderAdventureSectionsByVersion)
{
  auto r = std::make_unique<adventure_recordst>();
  r->pair_a[1] = 31;
  r->lists_c[3] = {};
  r->values_g[0] = 12;
  r->value_h = 13;
  const std::vector<uint8_t> current = section_bytes(*r);
  ASSERT_EQ(current.size(), VALUE_H_AT + 4 + 4 + 9 * 28 + 8 + 1 + 8 + 1 + 4 + 4 + PARTY_LISTS_BYTES);

  struct casest {
    int32_t version;
    int32_t pair_a1, list_c4_read, values_g0, value_h;
  };
  const casest cases[] = {
      {3001, 0, 0, 0, -1},    // an extra byte after row 4; none of the later rows
      {3002, 0, 0, 0, -1},
      {3004, 0, 0, 0, -1},    // no fourth list
      {3005, 0, 1, 0, -1},
      {3010, 0, 1, 12, -1},   // row 47 read, row 48 set to -1
      {3013, 31, 1, 12, 13},
      {3557, 31, 1, 12, 13},  // no party lists: the reader leaves none
      {CURRENT, 31, 1, 12, 13},
  };
  for (const casest &c : cases) {
    auto back = std::make_unique<adventure_recordst>();
    back->lists_c[3] = {99};  // a fourth list the older file cannot hold stays as it was
    back->party_figure_ids = {98};  // a party of the game played before the load never survives it
    bool all = false;
    ASSERT_TRUE(read_record_bytes(as_version(current, c.version),
                                  [&](compressed_filest &f) { return read_adventure_section(f, *back, c.version); }, &all))
        << c.version;
    EXPECT_TRUE(all) << c.version;
    EXPECT_EQ(back->pair_a[1], c.pair_a1) << c.version;
    EXPECT_EQ(back->lists_c[3].empty(), c.list_c4_read == 1) << c.version;
    EXPECT_EQ(back->values_g[0], c.values_g0) << c.version;
    EXPECT_EQ(back->value_h, c.value_h) << c.version;
    EXPECT_TRUE(back->party_figure_ids.empty()) << c.version;
  }
}

TEST(PlaySections, TopicMemoryOfAnUnknownKindIsDropped)
{
  auto r = std::make_unique<adventure_recordst>();
  for (int32_t kind : {5, 40, 7}) {
    auto *m = new adventure_topic_memoryst();
    m->topic.kind = kind;
    r->topic_memory.push_back(m);
  }
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { write_topic_memory(f, *r); });
  auto back = std::make_unique<adventure_recordst>();
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return read_topic_memory(f, *back); }, &all));
  EXPECT_TRUE(all);
  ASSERT_EQ(back->topic_memory.size(), 2u);
  EXPECT_EQ(back->topic_memory[1]->topic.kind, 7);
}

TEST(PlaySections, NoArtifactsWriteNothing)
{
  const std::vector<artifact_recordst *> saved = world.artifacts;
  world.artifacts.clear();
  EXPECT_TRUE(record_bytes([](compressed_filest &f) { write_artifacts_section(f); }).empty());
  world.artifacts = saved;
}
