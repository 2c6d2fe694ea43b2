// The diplomacy events keep their fields across a save, an older save (which
// kept none) reads each with its fields unset, and a filled event is listed
// in both entities' relation records about each other.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/support/record_bytes.h"
#include "history/entity.h"
#include "history/history_event_diplomacy.h"
#include "history/history_event_kinds.h"
#include "world/world.h"

namespace {

// One row of a table that lets a single loop test every diplomacy event kind from 6 to 14. A row
// pairs a type number with a maker of a filled event and a function that flattens the event's own
// fields into a list, so a read can be compared with its write without knowing the class. The same
// lists compare an older record with an untouched event. A separate test covers the relation
// records, where an event id is filed under both entities.
struct diplomacy_case {
  int32_t type;
  std::function<std::unique_ptr<history_eventst>()> make_filled;
  // The fields of an event as one list, for comparing a read with its write.
  std::function<std::vector<int32_t>(const history_eventst &)> fields;
};

// Gathers the two fields that both contact events share by name. The other entity is named
// differently in each, so the caller appends it. The cast is unchecked, so Event must be the
// event's real class.
template <class Event>
std::vector<int32_t> contact_fields(const history_eventst &e)
{
  const auto &c = static_cast<const Event &>(e);
  return {c.contactor_enid, c.site_id};
}

// Casts to the common layout class instead of the concrete one, so one function serves the four
// kinds from 9 to 12.
std::vector<int32_t> topic_fields(const history_eventst &e)
{
  const auto &t = static_cast<const history_event_topic_layoutst &>(e);
  return {t.topic, t.source_enid, t.destination_enid, t.site_id};
}

// Works for any event class with these four fields. The result converts to a base pointer on
// return, so each instance matches the signature make_filled needs.
template <class Event>
std::unique_ptr<history_eventst> topic_event()
{
  auto e = std::make_unique<Event>();
  e->topic = 3, e->source_enid = 40, e->destination_enid = 41, e->site_id = 9;
  return e;
}

std::vector<diplomacy_case> cases()
{
  return {
      {6,
       [] {
         auto e = std::make_unique<history_event_first_contactst>();
         e->contactor_enid = 40, e->contacted_enid = 41, e->site_id = 9;
         return std::unique_ptr<history_eventst>(std::move(e));
       },
       [](const history_eventst &e) {
         auto v = contact_fields<history_event_first_contactst>(e);
         v.push_back(static_cast<const history_event_first_contactst &>(e).contacted_enid);
         return v;
       }},
      {7,
       [] {
         auto e = std::make_unique<history_event_first_contact_failedst>();
         e->contactor_enid = 40, e->rejector_enid = 41, e->site_id = 9;
         return std::unique_ptr<history_eventst>(std::move(e));
       },
       [](const history_eventst &e) {
         auto v = contact_fields<history_event_first_contact_failedst>(e);
         v.push_back(static_cast<const history_event_first_contact_failedst &>(e).rejector_enid);
         return v;
       }},
      {8,
       [] {
         auto e = std::make_unique<history_event_topicagreement_concludedst>();
         // The outcome is negative so that the round trip also shows its sign surviving.
         e->source_enid = 40, e->destination_enid = 41, e->site_id = 9, e->topic = 5, e->outcome = -3;
         return std::unique_ptr<history_eventst>(std::move(e));
       },
       [](const history_eventst &e) {
         const auto &c = static_cast<const history_event_topicagreement_concludedst &>(e);
         return std::vector<int32_t>{c.source_enid, c.destination_enid, c.site_id, c.topic, c.outcome};
       }},
      {9, topic_event<history_event_topicagreement_rejectedst>, topic_fields},
      {10, topic_event<history_event_topicagreement_madest>, topic_fields},
      {11, topic_event<history_event_war_peace_acceptedst>, topic_fields},
      {12, topic_event<history_event_war_peace_rejectedst>, topic_fields},
      {13,
       [] {
         auto e = std::make_unique<history_event_diplomat_lostst>();
         e->loser_enid = 40, e->suspect_enid = 41, e->site_id = 9;
         return std::unique_ptr<history_eventst>(std::move(e));
       },
       [](const history_eventst &e) {
         const auto &c = static_cast<const history_event_diplomat_lostst &>(e);
         return std::vector<int32_t>{c.loser_enid, c.suspect_enid, c.site_id};
       }},
      {14,
       [] {
         auto e = std::make_unique<history_event_agreements_voidedst>();
         e->voider_enid = 40, e->other_enid = 41;
         return std::unique_ptr<history_eventst>(std::move(e));
       },
       [](const history_eventst &e) {
         const auto &c = static_cast<const history_event_agreements_voidedst &>(e);
         // This kind compares only its two entities; it has no site in its list.
         return std::vector<int32_t>{c.voider_enid, c.other_enid};
       }},
  };
}

}  // namespace

TEST(DiplomacyEvents, EachKindKeepsItsFieldsAndAnOlderSaveReadsThemUnset)
{
  for (const diplomacy_case &c : cases()) {
    std::unique_ptr<history_eventst> filled = c.make_filled();
    filled->year = 12, filled->seconds = 3400, filled->id = 77;
    // Checked first because both the factory call and the unchecked casts in the fields functions
    // depend on the row's type number matching its class.
    ASSERT_EQ(filled->get_type(), c.type);
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { filled->write_file(f); });
    // Made from the number alone, so the factory has to return the same class that wrote the
    // bytes.
    std::unique_ptr<history_eventst> back(make_history_event_of_type(c.type));
    ASSERT_TRUE(back) << c.type;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(
        bytes, [&](compressed_filest &f) { return back->read_file(f, DIPLOMACY_EVENT_FIELDS_VERSION); }, &all))
        << c.type;
    EXPECT_TRUE(all) << c.type;
    EXPECT_EQ(c.fields(*back), c.fields(*filled)) << c.type;
    EXPECT_EQ(back->year, 12);

    // The older layout is the shared fields alone.
    const std::vector<uint8_t> old =
        record_bytes([&](compressed_filest &f) { filled->history_eventst::write_file(f); });
    std::unique_ptr<history_eventst> plain(make_history_event_of_type(c.type));
    // An untouched event of the same kind is the measure of unset, so the defaults of each kind
    // need not be spelled out here.
    std::unique_ptr<history_eventst> fresh(make_history_event_of_type(c.type));
    ASSERT_TRUE(read_record_bytes(
        old, [&](compressed_filest &f) { return plain->read_file(f, DIPLOMACY_EVENT_FIELDS_VERSION - 1); }, &all))
        << c.type;
    EXPECT_TRUE(all) << c.type;
    EXPECT_EQ(c.fields(*plain), c.fields(*fresh)) << c.type;
    // The id belongs to the shared fields, so 77 shows that the older record was really read and
    // the event is not merely fresh.
    EXPECT_EQ(plain->id, 77);
  }
}

TEST(DiplomacyEvents, AFilledEventIsListedOnceInBothRelationRecords)
{
  historical_entityst a, b;
  a.id = 40, b.id = 41;
  entity_diplomacy_statest about_b, about_a, about_other;
  // The ids 3 and 90 leave a gap, so event 12 has to be inserted between them to keep the list in
  // ascending order; appending it would fail.
  about_b.other_entity_id = 41, about_b.events = {3, 90};
  about_other.other_entity_id = 50;
  about_a.other_entity_id = 40;
  a.diplomacy_states = {&about_b, &about_other};
  b.diplomacy_states = {&about_a};
  const std::vector<historical_entityst *> saved = world.entities;
  // The world's entity list is swapped for these two, so that ids 40 and 41 resolve to them, and
  // is put back before any check runs.
  world.entities = {&a, &b};
  note_event_in_relations(world, 12, 40, 41);
  // The same event with the two entities exchanged. Both records already hold 12 after the first
  // call, so neither may gain a second one.
  note_event_in_relations(world, 12, 41, 40);
  note_event_in_relations(world, 13, 40, 99);  // no such entity: nothing
  world.entities = saved;
  // The relation records are locals of this test, so the entities let go of the pointers before
  // they are destroyed.
  a.diplomacy_states.clear(), b.diplomacy_states.clear();
  // Event 13 is missing as well: entity 99 does not exist, and the call naming it left the records
  // of entity 40 untouched.
  EXPECT_EQ(about_b.events, (std::vector<int32_t>{3, 12, 90}));
  EXPECT_EQ(about_a.events, (std::vector<int32_t>{12}));
  EXPECT_TRUE(about_other.events.empty());
}
