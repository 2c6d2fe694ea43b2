// Agreements (party names, older layouts, journey remarks) and dated references.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "history/agreement.h"
#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "history/world_site.h"
#include "core/support/scratch_folder.h"

namespace {

// Runs agreements and dated references against small hand-made data. Party names are joined
// through callbacks, an old layout is read from a scratch file, and journey remarks come from a
// fixture with one site. A remark takes two steps: the progress or arrival function gives a code
// with the detail's id, and a second function turns the code into a line. Both steps find the site
// through the same lookup, so the result depends on what the fixture's map holds. For dated
// references, the kind decides how many ids are compared and saved.
TEST(Agreement, PartyNamesJoinWithCommasAndAnd)
{
    struct names_case {
        std::vector<int32_t> figures, entities;
        std::string text;
    };
    const names_case cases[] = {
        {{1}, {}, "F1"},
        {{}, {2}, "E2"},
        {{1}, {2}, "F1 and E2"},
        {{1, 3}, {2}, "F1, F3 and E2"},
        {{}, {}, ""},
    };
    // The callbacks append to the text themselves, so the joiner only has to place the separators;
    // the letter shows which callback was used.
    auto figure = [](std::string &t, int32_t id) { t += "F" + std::to_string(id); };
    auto entity = [](std::string &t, int32_t id) { t += "E" + std::to_string(id); };
    for (const names_case &c : cases) {
        agreement_partyst party;
        party.figure_ids = c.figures;
        party.entity_ids = c.entities;
        std::string text;
        append_party_names(party, text, figure, entity);
        EXPECT_EQ(text, c.text);
    }
}

TEST(Agreement, OldPartiesHaveNoEntryListsAndOutOfRangeDetailsNoPayload)
{
    scratch_folder dir;
    {
        // The writing stream has its own block and is closed before the same path is opened for
        // reading.
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("a.dat"), false));
        f.compressed = false;
        // id, one party (id, one figure, no entities: no entry list before 1425),
        // next party id, one detail of type 23 (header alone), the tail.
        for (int32_t w : {4, 1, 0, 1, 77, 0, 1, 1, 0, 2000, 10, 23, 1, 5, 6, 0}) f.write_int32(w);
        ASSERT_TRUE(f.close());
    }
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("a.dat"), true));
    // Must match the setting used for writing, since the words lie in the file uncompressed.
    f.compressed = false;
    agreementst a;
    // 1424 is the last version without entry lists. A reader that expected one here would take the
    // next party id for its count, and every later word would shift.
    ASSERT_TRUE(agreement_read(a, f, 1424));
    ASSERT_EQ(a.parties.size(), 1u);
    EXPECT_EQ(a.parties[0]->figure_ids, std::vector<int32_t>{77});
    EXPECT_TRUE(a.parties[0]->entries.empty());
    ASSERT_EQ(a.details.size(), 1u);
    EXPECT_EQ(a.details[0]->type, 23);
    // A detail can exist without a payload, so code that reads its values has to check for null
    // first.
    EXPECT_EQ(a.details[0]->payload, nullptr);
    EXPECT_EQ(a.start_x, 5);
    uint8_t extra;
    // Nothing may be left over: this read fails only if the reader took all sixteen words.
    EXPECT_FALSE(f.read_byte(extra));
}

TEST(Agreement, DetailPayloadsStartWithTheirValues)
{
    agreement_detailst d;
    // One detail is retyped again and again, so each step also shows that the payload of the
    // earlier type is replaced.
    agreement_detail_set_type(d, 13);
    EXPECT_EQ(d.payload->values, (std::vector<int32_t>{-1, -1, -1, 0}));
    agreement_detail_set_type(d, 12);
    EXPECT_EQ(d.payload->values, (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, 0, 0}));
    agreement_detail_set_type(d, 7);
    EXPECT_EQ(d.payload->values.size(), 5u);
    EXPECT_EQ(d.payload->lists.size(), 1u);
    agreement_detail_set_type(d, 30);
    // A type out of range drops the payload that type 7 had left behind.
    EXPECT_EQ(d.payload, nullptr);
}

// A journey toward site 9, whose rectangle in embark tiles is (10,10)-(12,12):
// its centre in travel units is (34, 34).
struct journey_fixture {
    agreementst agreement;
    std::map<int32_t, world_sitest> sites;
    // The site stores pointers to these two links, so they live in the fixture beside it. The
    // holder, entity 4, is put second, so taking the first link would give the wrong controller.
    entity_site_linkst visiting{9, 3, 0, 0, -1}, holding{9, 4, 1, 0, -1};
    // Null stands for an unknown site. The lambda captures this, so a copied fixture would still
    // search the map of the original.
    journey_site_lookup lookup = [this](int32_t id) -> const world_sitest * {
        auto it = sites.find(id);
        return it == sites.end() ? nullptr : &it->second;
    };

    agreement_detailst &add_detail(int32_t sub_kind, int32_t site, int32_t entity = -1)
    {
        auto *d = new agreement_detailst();
        // The id is the position the detail is about to take, so the first one added is 0, as the
        // remark tests expect.
        d->id = (int32_t)agreement.details.size();
        // The type has to be set first, because it creates the payload that the next lines fill.
        agreement_detail_set_type(*d, 0);
        d->payload->values[JOURNEY_SUB_KIND] = sub_kind;
        d->payload->values[JOURNEY_FIGURE_ID] = 50;
        d->payload->values[JOURNEY_REMARK_ARGUMENT] = 8;
        d->payload->values[JOURNEY_SITE_ID] = site;
        d->payload->values[JOURNEY_ENTITY_ID] = entity;
        d->start_year = 100;
        d->start_tick = 0;
        agreement.details.push_back(d);
        return *d;
    }
    journey_fixture()
    {
        world_sitest &site = sites[9];
        site.id = 9;
        site.global_x1 = site.global_y1 = 10;
        site.global_x2 = site.global_y2 = 12;
        site.name.has_name = true;
        site.name.firstname = "goldenhall";
        site.entity_links = {&visiting, &holding};
        // The start differs from the site's centre on x only, which makes the starting distance
        // exactly 600.
        agreement.start_x = 34 + 600;
        agreement.start_y = 34;
    }
};

TEST(Agreement, ProgressRemarksOfADestinationJourney)
{
    struct progress_case {
        const char *name;
        int32_t x, y;
        int32_t year, tick;
        int32_t code;
    };
    // After one period of 1200 ticks 288 units should be done, leaving 600 - 288 = 312: at 312
    // nothing is said, at 500 code 31. After three periods 864 units exceed the 600, so being 10
    // away gives code 30. The distance adds both axes, so 600 + 192 is 192 too far, and that is
    // reported even at tick 1199, before the pace is judged.
    const progress_case cases[] = {
        {"not yet 1200 ticks on the road, however far", 34 + 599, 34, 100, 1199, -1},
        {"192 beyond the starting distance: wrong way", 34 + 600, 34 + 192, 100, 1199, 32},
        {"slower than 288 a period", 34 + 500, 34, 100, 1200, 31},
        {"on pace", 34 + 312, 34, 100, 1200, -1},
        {"should have arrived", 34 + 10, 34, 100, 3 * 1200, 30},
        {"arrived", 34, 34, 100, 3 * 1200, -1},
    };
    journey_fixture j;
    j.add_detail(2, 9);
    for (const progress_case &c : cases) {
        SCOPED_TRACE(c.name);
        journey_remarkst r = journey_progress_remark(j.agreement, 50, c.x, c.y, c.year, c.tick, j.lookup);
        EXPECT_EQ(r.code, c.code);
        // Without a remark only the code counts; the other fields are not checked.
        if (c.code != -1) {
            EXPECT_EQ(r.detail_id, 0);
            EXPECT_EQ(r.argument, 8);
        }
    }
    // Year 200 is long overdue, so only the figure's id, 51 instead of 50, can keep this silent.
    EXPECT_EQ(journey_progress_remark(j.agreement, 51, 0, 0, 200, 0, j.lookup).code, -1) << "another figure's journey";
}

TEST(Agreement, ArrivalAndOtherRemarks)
{
    journey_fixture j;
    j.add_detail(2, 9);
    EXPECT_EQ(journey_arrival_remark(j.agreement, 50, 31, 36, j.lookup).code, 33);
    EXPECT_EQ(journey_arrival_remark(j.agreement, 50, 29, 36, j.lookup).code, -1);

    journey_fixture held;
    held.add_detail(0, 9, 4);  // the site's controller is entity 4
    // For this sub-kind the answer turns on who holds the site, not on where the figure stands: at
    // 0, 0 there is no remark while entity 4 is named, and code 34 once it is 5.
    EXPECT_EQ(journey_arrival_remark(held.agreement, 50, 0, 0, held.lookup).code, -1);
    held.agreement.details[0]->payload->values[JOURNEY_ENTITY_ID] = 5;
    EXPECT_EQ(journey_arrival_remark(held.agreement, 50, 0, 0, held.lookup).code, 34);
    // At three travel units to an embark tile, tiles 10 to 12 cover 30 to 38. The corner 30, 38 is
    // therefore still inside, while x 39 is one step out and brings code 35.
    EXPECT_EQ(journey_progress_remark(held.agreement, 50, 30, 38, 0, 0, held.lookup).code, -1);
    EXPECT_EQ(journey_progress_remark(held.agreement, 50, 39, 38, 0, 0, held.lookup).code, 35);

    journey_fixture show;
    // This sub-kind keeps the year in the site slot and the tick in the entity slot, so 100 is no
    // site id here.
    show.add_detail(42, 100, 0);  // performance at year 100, tick 0
    EXPECT_EQ(journey_progress_remark(show.agreement, 1, 0, 0, 100, 25199, show.lookup).code, -1);
    // The limit is inclusive: 25199 ticks are silent and 25200 bring the remark. It reaches figure
    // 1, although the detail names figure 50.
    EXPECT_EQ(journey_progress_remark(show.agreement, 1, 0, 0, 100, 25200, show.lookup).code, 52);
}

TEST(Agreement, RemarkLines)
{
    journey_fixture j;
    // Two details for the same site differ only in sub-kind, so that code 35 can be seen to choose
    // its line by the detail.
    j.add_detail(0, 9);
    j.add_detail(2, 9);
    struct line_case {
        int32_t code;
        int32_t detail_id;
        const char *line;
    };
    const line_case cases[] = {
        {30, 0, "We should have made it there by now."},
        {31, 0, "We should be making better progress."},
        {32, 0, "We are going the wrong way."},
        {33, 0, "We have arrived at our destination."},
        {40, 0, "We have arrived at our destination."},
        {34, 0, "The oppressor has been overthrown!"},
        {52, 0, "We haven't performed for some time."},
        {35, 0, "We must not abandon Goldenhall!"},
        {35, 1, "We must go back."},
        {99, 0, "unchanged"},
    };
    for (const line_case &c : cases) {
        // The marker word shows whether the function wrote at all, and that it replaces the text
        // instead of adding to it. Code 99 has no line and must leave it alone.
        std::string text = "unchanged";
        journey_remark_text(text, c.code, &j.agreement, c.detail_id, j.lookup);
        EXPECT_EQ(text, c.line) << c.code;
    }
    // With the map empty the lookup returns null, and code 35 for detail 0 cannot name its site.
    j.sites.clear();
    std::string text = "unchanged";
    journey_remark_text(text, 35, &j.agreement, 0, j.lookup);
    EXPECT_EQ(text, "unchanged") << "no line when the site is gone";
}

// ---- Dated references ----

TEST(DatedReference, EqualityComparesTheKindsIds)
{
    struct equal_case {
        int32_t kind;
        // A zero-based index into the four ids: for kind 20 index 2 is still compared and index 3
        // is not.
        int differing_id;  // -1: none differ
        bool equal;
    };
    const equal_case cases[] = {
        {20, 3, true},   // kinds 18 .. 24 compare three ids of four
        {20, 2, false},
        {0, 3, false},
        {33, 1, true},
        {33, 0, false},
        {2, 2, true},
        {40, -1, false},  // out of range: never equal
    };
    for (const equal_case &c : cases) {
        SCOPED_TRACE(c.kind);
        dated_referencest a, b;
        dated_ref_init(a, c.kind);
        dated_ref_init(b, c.kind);
        // The ids are filled after the init calls, which would reset them. They run from 10 to 13,
        // so 99 differs from each.
        for (int i = 0; i < 4; ++i) a.id[i] = b.id[i] = i + 10;
        if (c.differing_id >= 0) b.id[c.differing_id] = 99;
        b.year = 5;  // dates and qualifiers are not compared
        EXPECT_EQ(dated_ref_equal(a, b), c.equal);
    }
}

TEST(DatedReference, DatesAndSupersededRecords)
{
    dated_referencest r;
    dated_ref_init(r, 1);
    r.year = 5;
    r.tick = 100;
    // The same tick already counts as before. The year is decided first: 6, 0 is later than 5, 100
    // despite its smaller tick.
    EXPECT_TRUE(dated_ref_is_before(r, 5, 100));
    EXPECT_TRUE(dated_ref_is_before(r, 6, 0));
    EXPECT_FALSE(dated_ref_is_before(r, 5, 99));
    r.flags |= DATED_REF_FLAG_SUPERSEDED;
    // The flag outweighs the date, so even year 1000 gives false.
    EXPECT_FALSE(dated_ref_is_before(r, 1000, 0));
    // A new init clears the flag and sets the ids back to -1, so a record can be reused.
    dated_ref_init(r, 1);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.id[3], -1);
    r.id[0] = 4;
    dated_ref_init(r, 50);
    EXPECT_EQ(r.id[0], 4) << "a kind above 33 leaves the ids alone";
}

TEST(DatedReference, SavedSizeFollowsTheKind)
{
    scratch_folder dir;
    // The sizes are six words plus the ids that the kind saves: one for 33, four for 0, three for
    // 4 and none for 40, which is out of range. Kind 33 thus takes 7 words, or 28 bytes.
    for (auto [kind, values] : {std::pair{33, 7}, std::pair{0, 10}, std::pair{4, 9}, std::pair{40, 6}}) {
        SCOPED_TRACE(kind);
        dated_referencest r;
        dated_ref_init(r, kind);
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("d.dat"), false));
        // Uncompressed, so that the file's size is the plain count of words.
        f.compressed = false;
        dated_ref_write(r, f);
        ASSERT_TRUE(f.close());
        EXPECT_EQ(read_whole_file(dir.file("d.dat")).size(), 4u * values);
    }
}

}  // namespace
