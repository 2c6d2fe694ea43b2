/*
 * Exercises the lookup, insertion and removal helpers for vectors kept in ascending key order,
 * together with linear helpers for unsorted vectors, pairs of parallel vectors and lists of string
 * pointers. The sorted searches halve their window while it holds more than 64 candidates and scan
 * the rest, so many cases use sizes on both sides of that limit. Insertion reports the new
 * position, or -1 for a key that is already there. The vectors hold raw pointers, so the test
 * lists keep separate ownership of their records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/id_vector.h"

namespace {

// A plain record that keeps its id first and has no start values of its own.
struct rec {
    int32_t id;
    int32_t second;
    int32_t third;
    int32_t rest;
};

// Owns the records of a test list.
struct rec_list {
    // Holding each record through its own pointer keeps its address valid while this vector grows,
    // which the raw pointers in the list rely on.
    std::vector<std::unique_ptr<rec>> owned;
    std::vector<rec *> list;
    // The record is owned but not yet in the list; the caller places it there, or offers it to the
    // insertion under test.
    rec *make(int32_t id)
    {
        owned.push_back(std::make_unique<rec>(rec{id, 0, 0, 0}));
        return owned.back().get();
    }
};

// Records every key the search reads, in order.
struct probing_key {
    // Points to a vector outside the functor, so the keys are still recorded when the search works
    // on a copy of it.
    std::vector<int32_t> *seen;
    int32_t operator()(const rec *r) const
    {
        seen->push_back(r->id);
        return r->id;
    }
};

// Compares three lookups with an index worked out by arithmetic, for ids from just below the first
// to just beyond the last.
TEST(IdVector, SearchAgreesWithOrderedLookupAtEverySize)
{
    for (int size : {0, 1, 2, 63, 64, 65, 129, 200, 1000}) {
        SCOPED_TRACE(size);
        rec_list l;
        for (int i = 0; i < size; ++i) l.list.push_back(l.make(i * 3 - 500));  // negative ids too
        for (int32_t id = -505; id < size * 3 - 495; ++id) {
            int32_t expected = -1;
            // The ids run -500, -497, -494 and so on, so an id is present when its distance from
            // -500 is a multiple of 3, and that distance divided by 3 is its index: -494 gives 2.
            // The upper bound rejects ids past the end.
            if ((id + 500) % 3 == 0 && id >= -500 && (id + 500) / 3 < size) expected = (id + 500) / 3;
            ASSERT_EQ(get_index_from_global_id_vector(id, l.list), expected) << id;
            ASSERT_EQ(id_list_contains(l.list, id), expected >= 0);
            ASSERT_EQ(find_in_id_vector_bisect(l.list, id), expected >= 0 ? l.list[expected] : nullptr);
        }
    }
}

// The window is halved only while more than 64 candidates remain.
TEST(IdVector, SearchProbesOnlyAboveSixtyFour)
{
    struct probe_case {
        int size;
        int32_t wanted;
        std::vector<int32_t> first_keys;  // the keys read before the scan starts
    };
    // Ids equal indices here, so a key read is also the position probed. With 200 records the
    // probe at 100 leaves 100 candidates, still more than 64; the next one at 150 leaves 50, and
    // the scan starts at 150, reading it a second time.
    const probe_case cases[] = {
        {64, 63, {0}},         // no probe: the scan starts at index 0
        {65, 64, {32, 32}},    // one probe at 32, then the scan from 32
        {200, 199, {100, 150, 150}},
    };
    for (const probe_case &c : cases) {
        SCOPED_TRACE(c.size);
        rec_list l;
        for (int i = 0; i < c.size; ++i) l.list.push_back(l.make(i));
        std::vector<int32_t> seen;
        EXPECT_EQ(id_vector_search(l.list, c.wanted, probing_key{&seen}), c.wanted);
        // The scan goes on reading up to the wanted record, so the list is cut down to the part
        // that shows the probes.
        seen.resize(c.first_keys.size());
        EXPECT_EQ(seen, c.first_keys);
    }
}

TEST(IdVector, SortedInsertionAndRemoval)
{
    rec_list l;
    EXPECT_EQ(get_from_global_id_vector(5, l.list), nullptr);
    EXPECT_EQ(add_unique_to_global_id_vector(l.make(5), l.list), 0);
    // The smaller id goes to the front and moves 5 to index 1, which is why 9 then lands at 2.
    EXPECT_EQ(add_unique_to_global_id_vector(l.make(-7), l.list), 0);
    EXPECT_EQ(add_unique_to_global_id_vector(l.make(9), l.list), 2);
    rec *dup = l.make(5);
    EXPECT_EQ(add_unique_to_global_id_vector(dup, l.list), -1);
    add_to_global_id_vector(dup, l.list);
    ASSERT_EQ(l.list.size(), 3u);
    EXPECT_NE(l.list[1], dup) << "a present key leaves the vector unchanged";

    EXPECT_EQ(find_in_id_vector_or_null(l.list, -1), nullptr);
    EXPECT_EQ(get_from_global_id_vector(-1, l.list), nullptr);

    // The start-up self test: remove the first, the former second is at 0.
    remove_from_id_vector(-7, l.list);
    EXPECT_EQ(get_index_from_global_id_vector(5, l.list), 0);
    EXPECT_EQ(get_index_from_global_id_vector(-7, l.list), -1);
    // Removing an id that is not there changes nothing.
    remove_from_id_vector(1234, l.list);
    EXPECT_EQ(l.list.size(), 2u);
    remove_self_from_id_vector(*l.list[1], l.list);
    EXPECT_EQ(l.list.size(), 1u);

    // The list holds only 5 by now, so the new record goes in front of it. As the type has no
    // start values of its own, those checked below come from the helper, including the -1 in the
    // third member.
    rec *made = get_or_create_in_id_vector(l.list, 3);
    EXPECT_EQ(made->id, 3);
    EXPECT_EQ(made->second, 0);
    EXPECT_EQ(made->third, -1);
    EXPECT_EQ(made->rest, 0);
    EXPECT_EQ(l.list[0], made);
    EXPECT_EQ(get_or_create_in_id_vector(l.list, 3), made);
    // The helper created this record and the test list does not own it, so it has to be freed
    // here.
    delete made;
}

// Ids are twice their index, so the starting hint of 10 already points at id 20. A hit elsewhere
// moves the hint to the index found, 75 for id 150. A miss sets it to -1, which the next call must
// accept as a starting hint.
TEST(IdVector, HintedLookupUsesAndUpdatesTheHint)
{
    rec_list l;
    for (int i = 0; i < 100; ++i) l.list.push_back(l.make(i * 2));
    int32_t hint = 10;
    EXPECT_EQ(find_in_id_vector_hinted(l.list, 20, hint), l.list[10]);
    EXPECT_EQ(hint, 10);
    EXPECT_EQ(find_in_id_vector_hinted(l.list, 150, hint), l.list[75]);
    EXPECT_EQ(hint, 75);
    EXPECT_EQ(find_in_id_vector_hinted(l.list, 2, hint), l.list[1]);
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(find_in_id_vector_hinted(l.list, 3, hint), nullptr);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(find_in_id_vector_hinted(l.list, -1, hint), nullptr);
}

TEST(IdVector, BinaryVectorsAreAscendingSets)
{
    std::vector<int32_t> set;
    // Starts as true so that the false checked below must have been written by the call.
    bool present = true;
    EXPECT_EQ(add_unique_to_binary_vector_always_index(4, set, present), 0);
    EXPECT_FALSE(present);
    EXPECT_EQ(add_unique_to_binary_vector(-2, set), 0);
    EXPECT_EQ(add_unique_to_binary_vector(10, set), 2);
    EXPECT_EQ(add_unique_to_binary_vector(4, set), -1);
    // This form gives the position of a value that is already present and reports the duplicate
    // through the flag, where the plain form returns -1.
    EXPECT_EQ(add_unique_to_binary_vector_always_index(4, set, present), 1);
    EXPECT_TRUE(present);
    EXPECT_EQ(set, (std::vector<int32_t>{-2, 4, 10}));
    binary_vector_find_result r = binary_vector_find(set, 10);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.index, 2);
    EXPECT_FALSE(binary_vector_find(set, 5).found);
    remove_from_binary_vector(-2, set);
    remove_from_binary_vector(99, set);
    EXPECT_EQ(set, (std::vector<int32_t>{4, 10}));
    EXPECT_EQ(get_index_in_binary_vector(10, set), 1);

    int a[3];
    std::vector<void *> pointers;
    // The pointer set is ordered by address, so the first array element ends up ahead of the third
    // although it is added later.
    add_unique_to_binary_vector(&a[2], pointers);
    add_unique_to_binary_vector(&a[0], pointers);
    EXPECT_EQ(add_unique_to_binary_vector(&a[2], pointers), -1);
    EXPECT_EQ(get_index_in_binary_vector(&a[2], pointers), 1);
    remove_from_binary_vector(&a[0], pointers);
    EXPECT_EQ(pointers, (std::vector<void *>{&a[2]}));
}

TEST(IdVector, ShortSetsPairsAndStringLists)
{
    // A short set past the linear threshold, with negative values.
    std::vector<int16_t> shorts;
    // Runs from -100 to 197 in steps of 3, which makes 100 values, enough to need probing before
    // the scan. Zero is not among them.
    for (int16_t v = -100; v < 200; v += 3) shorts.push_back(v);
    for (int16_t v : {int16_t(-100), int16_t(-1), int16_t(104), int16_t(197)}) {
        const binary_vector_find_result r = binary_short_vector_find(shorts, v);
        ASSERT_TRUE(r.found) << v;
        EXPECT_EQ(shorts[size_t(r.index)], v);
        EXPECT_EQ(r.value, v);
        EXPECT_EQ(get_index_in_binary_short_vector(v, shorts), r.index);
    }
    EXPECT_EQ(binary_short_vector_find(shorts, 0).index, -1);
    EXPECT_FALSE(binary_short_vector_find({}, 5).found);

    std::vector<int32_t> firsts{1, 2, 1, 1}, seconds{5, 5, 6, 5};
    // The two vectors are read as pairs: (1,5), (2,5), (1,6), (1,5). Both copies of (1,5) go,
    // while (1,6) and (2,5) stay because only one half matches.
    remove_id_pairs(1, 5, firsts, seconds);
    EXPECT_EQ(firsts, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(seconds, (std::vector<int32_t>{5, 6}));

    std::vector<std::string *> words, copy;
    for (const char *w : {"RED", "GREEN", "RED"}) add_string_copy_to_vector(words, w);
    // With a duplicate in the list the first position is returned, and the comparison is
    // case-sensitive.
    EXPECT_EQ(find_token_index(words, "RED"), 0);
    EXPECT_EQ(find_token_index(words, "GREEN"), 1);
    EXPECT_EQ(find_token_index(words, "green"), -1);
    EXPECT_EQ(find_token_index({}, "RED"), -1);
    add_string_copy_to_vector(copy, "old");
    copy_string_vector(copy, words);
    // The old entry was replaced and not kept ahead of the copied ones.
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_NE(copy[0], words[0]);  // deep: new strings
    EXPECT_EQ(*copy[2], "RED");
    copy_string_vector(copy, copy);  // a list copied onto itself keeps its strings
    EXPECT_EQ(*copy[1], "GREEN");
    clear_string_vector(words);
    clear_string_vector(copy);
}

TEST(IdVector, LinearHelpers)
{
    int x, y;
    std::vector<int *> pointers{&x, &y, &x, &x};
    EXPECT_EQ(find_pointer_in_vector(&y, pointers), 1);
    // Every match is removed, not just the first.
    remove_pointer_from_vector(&x, pointers);
    EXPECT_EQ(pointers, (std::vector<int *>{&y}));

    std::vector<int32_t> ints{5, 1, 5, 5};
    // Only the last 5 goes; the earlier ones stay.
    remove_last_int_from_vector(5, ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{5, 1, 5}));
    zero_int_vector(ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{0, 0, 0}));

    std::vector<int16_t> shorts{3, -1, 3, 2};
    EXPECT_EQ(find_short_in_vector(3, shorts), 0);
    remove_short_from_vector(3, shorts);
    EXPECT_EQ(shorts, (std::vector<int16_t>{-1, 2}));
    erase_short_at(shorts, 0);
    // An index past the end is ignored.
    erase_short_at(shorts, 5);
    EXPECT_EQ(shorts, (std::vector<int16_t>{2}));

    std::vector<int32_t> firsts, seconds;
    add_unique_pair(1, 2, firsts, seconds);
    add_unique_pair(2, 1, firsts, seconds);
    // A pair counts as present only in the same order, so (2,1) was added beside (1,2), while this
    // repeat adds nothing.
    add_unique_pair(1, 2, firsts, seconds);
    EXPECT_EQ(firsts.size(), 2u);
    EXPECT_EQ(find_pair(2, 1, firsts, seconds), 1);
    EXPECT_EQ(find_pair(2, 2, firsts, seconds), -1);

    std::vector<std::string *> strings;
    // A null text adds no entry, not even an empty one.
    add_cstring_to_vector(strings, nullptr);
    EXPECT_TRUE(strings.empty());
    add_string_copy_to_vector(strings, "a");
    add_string_copy_to_vector(strings, "b");
    add_string_copy_to_vector(strings, "a");
    EXPECT_EQ(add_unique_string_to_vector(strings, "a"), 2) << "searched from the back";
    EXPECT_EQ(add_unique_string_to_vector(strings, "c"), 3);
    destroy_string_vector(strings);
    EXPECT_TRUE(strings.empty());
}

}  // namespace

namespace {

// Stand-ins with the key members of the records these searches serve.
struct figure_rec {
    int32_t global_id = -1;
};
struct short_rec {
    int16_t id;
    int32_t level;
};
// Its id sits one level down, so the search needs an accessor handed to it.
struct entry_with_deep_id {
    int32_t kind;
    struct {
        int32_t id;
    } ref;
};

TEST(IdVector, KeyedInstancesSearchTheirOwnKeys)
{
    // Figures are keyed by their global id.
    figure_rec a, b, c;
    a.global_id = 7;
    b.global_id = 3;
    c.global_id = 3;
    std::vector<figure_rec *> figures;
    EXPECT_EQ(add_unique_to_id_vector_by_member(&a, figures), 0);
    EXPECT_EQ(add_unique_to_id_vector_by_member(&b, figures), 0);
    // A different record with an equal key is still refused, and the one already in the vector
    // stays.
    EXPECT_EQ(add_unique_to_id_vector_by_member(&c, figures), -1);
    EXPECT_EQ(figures, (std::vector<figure_rec *>{&b, &a}));

    rec_list entities;
    add_unique_to_entity_vector(entities.make(40), entities.list);
    add_unique_to_entity_vector(entities.make(12), entities.list);
    EXPECT_EQ(add_unique_to_entity_vector(entities.make(12), entities.list), -1);
    EXPECT_EQ(find_entity_by_id(entities.list, 40)->id, 40);
    EXPECT_EQ(find_entity_by_id(entities.list, -1), nullptr);

    rec_list buildings;
    buildings.list.push_back(buildings.make(5));
    EXPECT_EQ(find_building_by_id(buildings.list, 5), buildings.list[0]);
    EXPECT_EQ(find_polymorphic_by_id(buildings.list, 6), nullptr);

    rec_list sites;
    rec *s1 = sites.make(2), *s2 = sites.make(9);
    add_to_id_vector_by_member(s2, sites.list);
    add_to_id_vector_by_member(s1, sites.list);
    add_to_id_vector_by_member(s1, sites.list);  // silently nothing
    // Site 9 was inserted first and pushed back by site 2. Index 1 also shows that the repeated
    // insertion added nothing, since a second copy of site 2 would have moved it to 2.
    EXPECT_EQ(get_index_of_site_by_id(9, sites.list), 1);
    EXPECT_EQ(get_index_of_site_by_id(4, sites.list), -1);

    // Skills by their 16-bit number, over more than 64 entries.
    std::vector<std::unique_ptr<short_rec>> owned;
    std::vector<short_rec *> skills;
    // Even numbers from -100 to 98 make 100 records. Each level is ten times its key, so the
    // checks below can tell which record was found.
    for (int16_t k = -100; k < 100; k += 2) {
        owned.push_back(std::make_unique<short_rec>(short_rec{k, k * 10}));
        skills.push_back(owned.back().get());
    }
    EXPECT_EQ(find_by_short_id(skills, int16_t(-100))->level, -1000);
    EXPECT_EQ(find_by_short_id(skills, int16_t(98))->level, 980);
    EXPECT_EQ(find_by_short_id(skills, int16_t(3)), nullptr);

    entry_with_deep_id d1{0, {4}}, d2{0, {8}};
    std::vector<entry_with_deep_id *> deep{&d1, &d2};
    EXPECT_EQ(get_index_by_member_id(deep, 8, [](const entry_with_deep_id *e) { return e->ref.id; }), 1);

    // Classic bisection over artifacts, and over items up to a given index.
    rec_list l;
    for (int i = 0; i < 10; ++i) l.list.push_back(l.make(i * 3));
    EXPECT_EQ(find_artifact_by_id(l.list, 27), l.list[9]);
    EXPECT_EQ(find_artifact_by_id(l.list, -1), nullptr);
    // The limit is an inclusive index: up to 4 covers ids 0 to 12 and misses 27, which sits at
    // index 9. A limit of -1 leaves an empty range, so even id 0 is not found.
    EXPECT_EQ(find_in_id_vector_up_to(l.list, 4, 27), nullptr);
    EXPECT_EQ(find_in_id_vector_up_to(l.list, 9, 27), l.list[9]);
    EXPECT_EQ(find_in_id_vector_up_to(l.list, -1, 0), nullptr);
    EXPECT_EQ(find_in_list_a_by_id(l.list, 6), l.list[2]);
    EXPECT_EQ(find_in_list_b_by_id(l.list, 7), nullptr);
    EXPECT_EQ(get_from_global_id_vector_alt(9, l.list), l.list[3]);
}

} // namespace

// The readers' insertion: appending needs no probe of the records, an equal
// id changes nothing, and a keyed form reads the id from another member.
TEST(IdVector, RecordInsertionAppendsAscendingIdsWithoutSearching)
{
    rec_list l;
    std::vector<int32_t> seen;
    const probing_key probe{&seen};
    // The list is empty, so no key is read at all. The two keys checked below both come from the
    // second call, which compares the last record's 3 with the new 8.
    EXPECT_EQ(insert_record_by_id(l.make(3), l.list, probe), 0);
    EXPECT_EQ(insert_record_by_id(l.make(8), l.list, probe), 1);
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 8})) << "only the last record and the new one are read";
    EXPECT_EQ(insert_record_by_id(l.make(5), l.list), 1);
    EXPECT_EQ(insert_record_by_id(l.make(-2), l.list), 0);
    // The two refusals cover an equal id in the middle of the list and one equal to the last
    // record, the spot where the append check looks first.
    EXPECT_EQ(insert_record_by_id(l.make(5), l.list), -1);
    EXPECT_EQ(insert_record_by_id(l.make(8), l.list), -1);
    std::vector<int32_t> ids;
    for (const rec *r : l.list) ids.push_back(r->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{-2, 3, 5, 8}));

    // Keyed by the second member.
    rec_list by_second;
    auto second = [](const rec *r) { return r->second; };
    // All three ids are 0, so any use of the id in place of the chosen key would refuse the second
    // record.
    rec *a = by_second.make(0), *b = by_second.make(0), *c = by_second.make(0);
    a->second = 20;
    b->second = c->second = 10;
    EXPECT_EQ(insert_record_by_id(a, by_second.list, second), 0);
    EXPECT_EQ(insert_record_by_id(b, by_second.list, second), 0);
    EXPECT_EQ(insert_record_by_id(c, by_second.list, second), -1);
    // The record with key 10 went ahead of the one with 20, and the second record with key 10 was
    // left out.
    EXPECT_EQ(by_second.list, (std::vector<rec *>{b, a}));
}
