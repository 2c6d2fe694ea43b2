// The world history as one save record, and the factory that makes each
// stored event kind.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/history_event_art_form_created.h"
#include "history/history_event_kinds.h"
#include "history/world_history.h"
#include "history/world_history_records.h"
#include "world/next_ids.h"

namespace {

// Saves a world history into bytes in memory, loads those bytes into a second history and compares
// the two, either field by field or by saving the second one again and comparing bytes. The tests
// fill a history by hand, pass it to history_bytes and hand the result to read_history, which also
// demands that no byte is left over. The damage test skips the writer and composes its bytes
// itself, so that it can place one bad number. The factory tests walk the event type numbers, then
// send several event kinds through the same save and load.
constexpr int32_t CURRENT = CURRENT_SAVE_VERSION;

// Two histories with equal bytes agree in what the writer stores, so the tests also use this as a
// deep comparison: saving a loaded history again must give the bytes it was loaded from.
std::vector<uint8_t> history_bytes(const world_historyst &h)
{
  return record_bytes([&](compressed_filest &f) { h.write_file(f); });
}

// True only when the reader succeeds and has also used up the bytes. A reader that stops early,
// for example by missing a trailing field, therefore fails here although read_file itself returned
// true.
bool read_history(const std::vector<uint8_t> &bytes, world_historyst &h, int32_t version = CURRENT,
                  std::string *error = nullptr)
{
  bool all = false;
  const bool ok = read_record_bytes(bytes, [&](compressed_filest &f) {
    const bool read = h.read_file(f, version);
    // The text is copied inside the callback because the stream is only in reach there. It is
    // copied after a successful read too, so error may come back empty.
    if (error) *error = f.error_text();
    return read;
  }, &all);
  return ok && all;
}

// The id is set by hand rather than drawn from the global counter, which LoadingDrawsNoIds relies
// on. The 100 seconds differ from an unset value, so a test can tell that they were really loaded.
template <class Event>
Event *event_with_id(int32_t id, int32_t year)
{
  auto *e = new Event();
  e->id = id;
  e->year = year;
  e->seconds = 100;
  return e;
}

}  // namespace

TEST(HistoryStream, AnEmptyHistoryIsZerosAndReadsBackEmpty)
{
  world_historyst h;
  // The sum below is 29 four-byte words, 116 bytes. A field added to the record, or a default
  // other than zero, changes this expectation.
  const std::vector<uint8_t> bytes = history_bytes(h);
  // Seven zero counts, two empty vectors, four counters, the id list,
  // fourteen knowledge words and the family records' count.
  EXPECT_EQ(bytes, std::vector<uint8_t>(4 * (7 + 2 + 4 + 1 + 14 + 1), 0));
  world_historyst back;
  ASSERT_TRUE(read_history(bytes, back));
  EXPECT_TRUE(back.events.empty());
  EXPECT_TRUE(back.figures.empty());
  EXPECT_TRUE(back.collections.empty());
}

// Gives the lists and optional parts at least one entry, then compares bytes after a second save.
// That comparison shows a field the reader drops or misplaces, but not one that both writer and
// reader leave out, so a few fields are also checked by value.
TEST(HistoryStream, EverythingReadsBackAsWritten)
{
  world_historyst h;
  auto *death = event_with_id<history_event_hist_figure_diedst>(4, 10);
  auto *poem = event_with_id<history_event_poetic_form_createdst>(7, 11);
  poem->hist_figure_id = 3;
  poem->reason_id = 9;
  auto *lost = event_with_id<history_event_masterpiece_lostst>(9, 12);
  lost->method = MASTERPIECE_LOST_BY_MAGMA;
  lost->destroyer_hfid = 3;
  death->flags.resize(9);
  h.events = {death, poem, lost};
  // The same pointer goes into both lists. The check after loading compares addresses, so a reader
  // that made two equal copies of the death would fail.
  h.death_events = {death};
  auto *figure = new history_figurest();
  figure->global_id = 3;
  h.figures.push_back(figure);
  auto *war = new history_event_collection_warst();
  war->id = 2;
  // These are the ids of the death and the lost masterpiece above; the collection refers to events
  // by number, not by pointer.
  war->events = {4, 9};
  h.collections.push_back(war);
  auto *era = new history_erast();
  era->name = "Age of Myth";
  era->ids = {1, 2};
  h.eras.push_back(era);
  h.legends_ids = {5};
  h.legends_kinds = {2};
  h.counters[3] = 8;
  // The last of the fourteen words, with its highest and lowest bits set, so a short loop or a
  // value cut to fewer bits shows up.
  h.knowledge_flags.word[13] = 0x80000001u;
  auto *supplement = new relationship_event_supplementst();
  supplement->reason = 4;
  h.relationship_supplements.push_back(supplement);
  auto *block = new relationship_event_blockst();
  // Two entries are in use, indexes 0 and 1. The values go into index 1, the last used one, so a
  // loop that stops one entry early loses them.
  block->next_element = 2;
  block->event[1] = 88;
  block->relationship[1] = 3;
  h.relationship_blocks.push_back(block);
  auto *context = new history_event_contextst();
  context->id = 6;
  // With both parts present the reader has to follow two presence marks and two records in the
  // right order. ContextsBefore3546HaveNoNegotiationPart covers a context whose negotiation is
  // null.
  context->negotiation = new negotiation_contextst();
  context->persuasion = new persuasion_contextst();
  h.event_contexts.push_back(context);

  const std::vector<uint8_t> bytes = history_bytes(h);
  world_historyst back;
  ASSERT_TRUE(read_history(bytes, back));
  EXPECT_EQ(history_bytes(back), bytes);
  ASSERT_EQ(back.events.size(), 3u);
  // The death is filed in both lists and was written once.
  ASSERT_EQ(back.death_events.size(), 1u);
  EXPECT_EQ(back.death_events[0], back.events[0]);
  // The cast succeeds only if the stored type number led the reader to build this class, not
  // merely some event with the same id.
  auto *lost_back = dynamic_cast<history_event_masterpiece_lostst *>(back.events[2]);
  ASSERT_NE(lost_back, nullptr);
  EXPECT_EQ(lost_back->method, MASTERPIECE_LOST_BY_MAGMA);
  EXPECT_EQ(back.figures.size(), 1u);
  EXPECT_EQ(back.relationship_blocks[0]->event[1], 88);
}

// The first event under an id wins. The years differ, 10 and 11, so the surviving event can be
// told apart, and read_history's leftover check proves that the fields of the dropped one were
// still consumed; otherwise whatever follows it would be read from the wrong place.
TEST(HistoryStream, ARepeatedIdIsReadButNotFiled)
{
  world_historyst h;
  auto *first = event_with_id<history_event_tradest>(5, 10);
  auto *second = event_with_id<history_event_tradest>(5, 11);
  h.events = {first, second};  // two events under one id, as a damaged list may hold
  const std::vector<uint8_t> bytes = history_bytes(h);
  world_historyst back;
  ASSERT_TRUE(read_history(bytes, back));  // the second is read through to the end
  ASSERT_EQ(back.events.size(), 1u);
  EXPECT_EQ(back.events[0]->year, 10);
}

TEST(HistoryStream, AFullRelationshipBlockWritesAllItsEntries)
{
  relationship_event_blockst block;
  block.next_element = RELATIONSHIP_EVENT_BLOCK_SIZE;
  for (int32_t i = 0; i < RELATIONSHIP_EVENT_BLOCK_SIZE; ++i) {
    block.event[i] = i;
    // The remainder keeps the value between 0 and 6, well within 16 bits. The other columns hold i
    // + 1, so they cannot be mistaken for the event column, which holds i.
    block.relationship[i] = int16_t(i % 7);
    block.source_hf[i] = block.target_hf[i] = block.year[i] = i + 1;
  }
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { block.write_file(f); });
  // An entry takes 18 bytes: four values of 4 bytes and the 2-byte relationship. Eight more bytes
  // stand outside the entries, so 1024 entries give 8 + 18432 = 18440.
  EXPECT_EQ(bytes.size(), 8u + RELATIONSHIP_EVENT_BLOCK_SIZE * 18u);
  auto back = std::make_unique<relationship_event_blockst>();
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back->read_file(f); }));
  EXPECT_EQ(back->next_element, RELATIONSHIP_EVENT_BLOCK_SIZE);
  EXPECT_EQ(back->event[1023], 1023);
  EXPECT_EQ(back->year[1023], 1024);
}

// The same bytes are read under the versions on either side of the change. Version 3545 expects no
// negotiation mark and reads them whole; version 3546 takes the persuasion mark for the
// negotiation one and goes out of step, which may show as a failed read or as leftover bytes. Both
// count as not reading.
TEST(HistoryStream, ContextsBefore3546HaveNoNegotiationPart)
{
  history_event_contextst context;
  context.id = 3;
  context.persuasion = new persuasion_contextst();
  context.persuasion->strength = 70;
  // As an older file stores it: id, the persuasion presence and record, four values.
  std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { context.write_file(f); });
  // The id fills bytes 0 to 3, so the mark is byte 4. Negotiation is null here, which makes that
  // single byte its whole stored part; with a negotiation record present, erasing one byte would
  // not give the older layout.
  old.erase(old.begin() + 4);  // the negotiation presence byte
  struct casest {
    int32_t version;
    bool reads;
  };
  for (const casest c : {casest{3545, true}, casest{3546, false}}) {
    history_event_contextst back;
    bool all = false;
    const bool ok = read_record_bytes(old, [&](compressed_filest &f) { return back.read_file(f, c.version); }, &all);
    EXPECT_EQ(ok && all, c.reads) << c.version;
    if (c.reads) {
      EXPECT_EQ(back.negotiation, nullptr);
      ASSERT_NE(back.persuasion, nullptr);
      EXPECT_EQ(back.persuasion->strength, 70);
    }
  }
}

// Each row puts one bad number in an otherwise plausible start of a record and stops there.
// Matching the message matters because these short inputs would fail for lack of data anyway: only
// the text shows that the bad number itself was refused.
TEST(HistoryStream, UnknownKindsAndNegativeCountsAreDamage)
{
  struct casest {
    int32_t events, type, figures, collections, kind;
    const char *message;
  };
  const casest cases[] = {
      {1, 133, 0, 0, 0, "history event type 133 unknown"},
      {1, -1, 0, 0, 0, "history event type -1 unknown"},
      {-1, 0, 0, 0, 0, "history event count -1"},
      {0, 0, 0, 1, 18, "history collection kind 18 unknown"},
  };
  for (const casest &c : cases) {
    std::vector<uint8_t> bytes;
    put_int32(bytes, c.events);
    // A positive event count is followed directly by the first event's type. With no events the
    // figure and collection counts come next, so the last row is stored as 0, 0, 1, 18.
    if (c.events > 0) put_int32(bytes, c.type);
    if (c.events <= 0) {
      put_int32(bytes, c.figures);
      put_int32(bytes, c.collections);
      if (c.collections > 0) put_int32(bytes, c.kind);
    }
    world_historyst back;
    std::string error;
    EXPECT_FALSE(read_history(bytes, back, CURRENT, &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Checks the link in both directions: the made event reports the number it was asked for, and the
// set of class names ends up as large as the number of types, so no two numbers share a class. The
// numbers just outside the range, -1 and the count itself, must give null.
TEST(HistoryEventFactory, EachNumberMakesItsOwnKind)
{
  std::set<std::string> classes;
  for (int32_t type = 0; type < HISTORY_EVENT_TYPE_COUNT; ++type) {
    // The factory returns a bare pointer that the caller has to free; the unique_ptr does so at
    // the end of each pass.
    std::unique_ptr<history_eventst> event(make_history_event_of_type(type));
    ASSERT_NE(event, nullptr) << type;
    EXPECT_EQ(event->get_type(), type);
    // Dereferencing gives the name of the object's real class; typeid on the pointer would give
    // the same name for each type and the set would stay at one entry.
    classes.insert(typeid(*event).name());
    // Made in the loading state: nothing set yet.
    EXPECT_EQ(event->id, -1) << type;
    EXPECT_EQ(event->flags.byte_count, 0) << type;
    // Exactly the six numbers 37 to 42 make kinds derived from the created masterpiece. The check
    // runs for the other numbers too, so a kind wrongly derived from it also fails.
    EXPECT_EQ(dynamic_cast<history_event_masterpiece_createdst *>(event.get()) != nullptr, type >= 37 && type <= 42)
        << type;
  }
  EXPECT_EQ(classes.size(), size_t(HISTORY_EVENT_TYPE_COUNT));
  EXPECT_EQ(make_history_event_of_type(HISTORY_EVENT_TYPE_COUNT), nullptr);
  EXPECT_EQ(make_history_event_of_type(-1), nullptr);
}

TEST(HistoryEventFactory, LoadingDrawsNoIds)
{
  const int32_t saved = next_histevent_global_id;
  // A known start value makes a drawn id visible. It is set before the events are built, so the
  // final check covers their constructors as well as the loading.
  next_histevent_global_id = 500;
  world_historyst h;
  h.events = {event_with_id<history_event_hist_figure_diedst>(1, 5),
              event_with_id<history_event_squad_vs_squadst>(2, 5),
              event_with_id<history_event_entity_persecutedst>(3, 5)};
  world_historyst back;
  ASSERT_TRUE(read_history(history_bytes(h), back));
  EXPECT_EQ(next_histevent_global_id, 500);
  ASSERT_EQ(back.events.size(), 3u);
  EXPECT_NE(dynamic_cast<history_event_hist_figure_diedst *>(back.events[0]), nullptr);
  EXPECT_EQ(back.events[0]->year, 5);
  EXPECT_EQ(back.events[0]->seconds, 100);
  next_histevent_global_id = saved;
}

TEST(HistoryEventFactory, SiteFoundingAndReclaimingKeepTheirIds)
{
  world_historyst h;
  auto *founded = event_with_id<history_event_created_sitest>(1, 5);
  founded->civ_id = 3;
  founded->site_civ_id = 8;
  founded->site_id = 12;
  founded->builder_hfid = 40;
  auto *returned = event_with_id<history_event_reclaim_sitest>(2, 6);
  returned->civ_id = 3;
  returned->site_id = 12;
  returned->reclaim_flags = RECLAIM_SITE_UNRETIRE;
  h.events = {founded, returned};
  world_historyst back;
  ASSERT_TRUE(read_history(history_bytes(h), back));
  ASSERT_EQ(back.events.size(), 2u);
  const auto *f = dynamic_cast<const history_event_created_sitest *>(back.events[0]);
  const auto *r = dynamic_cast<const history_event_reclaim_sitest *>(back.events[1]);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(f->civ_id, 3);
  EXPECT_EQ(f->site_civ_id, 8);
  // Never set above, so this shows that an unset reference comes back as -1 and not as 0, which
  // could be a real id.
  EXPECT_EQ(f->resident_civ_id, -1);
  EXPECT_EQ(f->site_id, 12);
  EXPECT_TRUE(f->involves_figure(40));
  // -1 stands for no figure and must not match, or a search for an unset figure would find this
  // event.
  EXPECT_FALSE(f->involves_figure(-1));
  EXPECT_EQ(r->site_civ_id, -1);
  EXPECT_EQ(r->reclaim_flags, RECLAIM_SITE_UNRETIRE);
  EXPECT_EQ(history_bytes(back), history_bytes(h));
}

TEST(HistoryEventFactory, AMadeOrFoundArtifactAndAStolenItemKeepTheirFields)
{
  world_historyst h;
  auto *found = event_with_id<history_event_artifact_foundst>(1, 5);
  found->artifact_id = 9;
  found->unit_id = 14;
  found->hist_figure_id = 40;
  found->site_id = 12;
  auto *stolen = event_with_id<history_event_item_stolenst>(2, 6);
  stolen->item_type = 24;
  stolen->item_subtype = 3;
  stolen->mattype = 0;
  stolen->matindex = 77;
  stolen->item_id = 501;
  stolen->hist_figure_id = 41;
  stolen->site_id = 12;
  stolen->world_x = 20;
  stolen->world_y = 30;
  auto *made = event_with_id<history_event_artifact_createdst>(3, 7);
  made->artifact_id = 10;
  made->unit_id = 15;
  made->hist_figure_id = 42;
  made->creation_flags = ARTIFACT_CREATED_IN_PLAY;
  h.events = {found, stolen, made};
  world_historyst back;
  ASSERT_TRUE(read_history(history_bytes(h), back));
  ASSERT_EQ(back.events.size(), 3u);
  const auto *m = dynamic_cast<const history_event_artifact_createdst *>(back.events[2]);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->artifact_id, 10);
  EXPECT_EQ(m->unit_id, 15);
  EXPECT_EQ(m->site_id, -1);
  EXPECT_EQ(m->creation_flags, ARTIFACT_CREATED_IN_PLAY);
  EXPECT_TRUE(m->involves_figure(42));
  const auto *f = dynamic_cast<const history_event_artifact_foundst *>(back.events[0]);
  const auto *s = dynamic_cast<const history_event_item_stolenst *>(back.events[1]);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(f->artifact_id, 9);
  EXPECT_EQ(f->unit_id, 14);
  EXPECT_EQ(f->subregion_id, -1);
  EXPECT_TRUE(f->involves_figure(40));
  EXPECT_EQ(s->item_subtype, 3);
  EXPECT_EQ(s->matindex, 77);
  EXPECT_EQ(s->world_y, 30);
  // The test never sets the theft kind, so this is the default of a new event surviving the save.
  EXPECT_EQ(s->theft_kind, THEFT_KIND_STOLEN);
  EXPECT_TRUE(s->involves_figure(41));
  // Covers the stored fields that are not checked one by one above, such as the item type and
  // world_x.
  EXPECT_EQ(history_bytes(back), history_bytes(h));
}
