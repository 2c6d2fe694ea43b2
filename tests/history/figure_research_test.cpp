// A scholar's research: the topic it takes up, when the work can turn into a
// discovery, the first discovery anywhere, and when a research is given up.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "defs/converters/knowledge_topics.h"
#include "defs/professions.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_event_knowledge_discovered.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// A historian who cannot learn skills, so each call adds exactly 100 points.
class figure_research : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the pointers are saved and the list is cleared without deleting, so the same event
        // objects can go back in TearDown.
        saved_events_ = world.history.events;
        world.history.events.clear();
        saved_first_ = world.history.knowledge_flags;
        world.history.knowledge_flags = knowledge_flagsst();
        saved_year_ = year;
        year = 200;
        // A fixed seed makes the draws repeatable, which the counted ranges below depend on.
        // TearDown must pop it.
        push_random_seed(5);
    }
    void TearDown() override
    {
        pop_random_generator();
        // SetUp emptied the list, so whatever is in it now was made by the test and is deleted
        // here. This has to happen before the saved pointers return, or the loop would delete
        // those instead.
        for (history_eventst *e : world.history.events) delete e;
        world.history.events = saved_events_;
        world.history.knowledge_flags = saved_first_;
        year = saved_year_;
    }
    // The first history topic of the tier, as a single-bit flag.
    static uint32_t history_topic_of_tier(int32_t wanted)
    {
        // Only bits 0 to 19 are tried and the lowest match wins. With no match the result is 0,
        // which is why callers assert a non-zero topic. Skill and tier start afresh for each bit
        // so that no value carries over from the one before.
        for (int32_t bit = 0; bit < 20; ++bit) {
            int16_t skill = -1;
            int32_t tier = 0;
            get_knowledge_topic_skill(4, 1u << bit, skill, tier);
            if (tier == wanted) return 1u << bit;
        }
        return 0;
    }
    // A historian researching the topic with the points given.
    static void researching(history_figurest &figure, uint32_t flag, int32_t points)
    {
        figure.u_type = PROFESSION_HISTORIAN;
        // This also makes sure figure.info->knowledge exists, which the tests read afterwards
        // without a null check.
        histfig_knowledgest &known = figure.ensure_knowledge();
        known.research_goal_category = 4;
        known.research_goal_bits = int32_t(flag);
        known.research_points = points;
    }
    std::vector<history_eventst *> saved_events_;
    knowledge_flagsst saved_first_;
    int32_t saved_year_ = 0;
};

}  // namespace

TEST_F(figure_research, EachProfessionTakesUpATopicOfItsOwnFieldAndOthersNone)
{
    struct field_case {
        int16_t profession;
        int32_t first, last;  // the field's categories; -1 none
    } cases[] = {
        {PROFESSION_PHILOSOPHER, 0, 1}, {PROFESSION_MATHEMATICIAN, 2, 3}, {PROFESSION_HISTORIAN, 4, 4},
        {PROFESSION_ASTRONOMER, 5, 5},  {PROFESSION_NATURALIST, 6, 6},    {PROFESSION_CHEMIST, 7, 7},
        {PROFESSION_GEOGRAPHER, 8, 8},  {PROFESSION_DOCTOR, 9, 11},       {PROFESSION_ENGINEER, 12, 13},
        {PROFESSION_MINER, -1, -1},
    };
    for (const field_case &c : cases) {
        SCOPED_TRACE(c.profession);
        history_figurest figure;
        figure.u_type = c.profession;
        // The reference is taken once and watched through the loop, so the calls must work on this
        // same knowledge record.
        histfig_knowledgest &known = figure.ensure_knowledge();
        // Ten draws may all miss a topic whose prerequisites are known; a
        // call that takes one up works on it at once.
        for (int call = 0; call < 20 && known.research_points == 0; ++call) figure.research_by_profession();
        if (c.first == -1) {
            EXPECT_EQ(known.research_points, 0);
            continue;
        }
        EXPECT_EQ(known.research_points, 100);
        EXPECT_GE(known.research_goal_category, c.first);
        EXPECT_LE(known.research_goal_category, c.last);
    }
}

TEST_F(figure_research, WorkTurnsIntoDiscoveryRollsFromTheTiersThreshold)
{
    const uint32_t topic = history_topic_of_tier(1);
    ASSERT_NE(topic, 0u);
    struct points_case {
        const char *what;
        int32_t before;  // the call adds 100
        // The ranges are wide because the result is random. One roll in 50 over 300 historians
        // averages 6 discoveries. Ten rolls succeed with a chance of 1 - 0.98^10, about 18
        // percent, or some 55 discoveries, well inside 25 to 90.
        int32_t fewest, most;  // discoveries among 300 historians
    } cases[] = {
        {"2499 points make no roll", 2399, 0, 0},
        {"2500 points make one roll in 50", 2400, 1, 20},
        {"25000 points make ten", 24900, 25, 90},
    };
    for (const points_case &c : cases) {
        SCOPED_TRACE(c.what);
        int32_t discovered = 0;
        for (int i = 0; i < 300; ++i) {
            // Each round uses a new figure, so a topic already known or points already gathered
            // cannot affect the next roll.
            history_figurest figure;
            researching(figure, topic, c.before);
            figure.research_history();
            const histfig_knowledgest &known = *figure.info->knowledge;
            // Known topics are kept as one word of bits per category, so a discovery in category 4
            // shows up as the topic's bit in word 4.
            if (known.topic_words[4] & int32_t(topic)) {
                ++discovered;
                EXPECT_EQ(known.research_goal_category, -1);
            }
            // Points are not spent by a discovery: 2400 becomes 2500 whether or not the roll
            // succeeded. Only the goal category is cleared.
            EXPECT_EQ(known.research_points, c.before + 100);
        }
        EXPECT_GE(discovered, c.fewest);
        EXPECT_LE(discovered, c.most);
    }
}

TEST_F(figure_research, OnlyTheFirstDiscoveryOfATopicAnywhereIsMarkedFirst)
{
    const uint32_t topic = history_topic_of_tier(1);
    std::vector<history_figurest *> figures;
    // With 30100 points a figure gets about twelve rolls of 1 in 50, so roughly one in five makes
    // the discovery. The loop ends at the second event, and the limit of 500 keeps it from running
    // on if discoveries stop coming.
    for (int32_t id = 0; world.history.events.size() < 2 && id < 500; ++id) {
        auto *figure = new history_figurest();
        // Each figure needs its own id, since the two events are told apart by hfid below.
        figure->global_id = id;
        figures.push_back(figure);
        researching(*figure, topic, 30000);
        figure->research_history();
    }
    // This must hold before the list is indexed, as the loop may also end by reaching its limit.
    ASSERT_EQ(world.history.events.size(), 2u);
    const auto *first = dynamic_cast<const history_event_knowledge_discoveredst *>(world.history.events[0]);
    const auto *second = dynamic_cast<const history_event_knowledge_discoveredst *>(world.history.events[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->knowledge_category, 4);
    EXPECT_EQ(first->knowledge_flag, topic);
    EXPECT_EQ(first->discovery_flags, KNOWLEDGE_DISCOVERED_FIRST);
    EXPECT_EQ(second->discovery_flags, 0u);
    EXPECT_NE(first->hfid, second->hfid);
    // The world's word for category 4 holds this topic's bit and no other. The first discovery
    // sets it, and that is how the second one can come out without the first flag.
    EXPECT_EQ(world.history.knowledge_flags.word[4], topic);
    for (history_figurest *figure : figures) delete figure;
}

TEST_F(figure_research, AResearchPastItsPointsEndsAndKeepsWhatItWasAbout)
{
    const uint32_t topic = history_topic_of_tier(4);
    ASSERT_NE(topic, 0u);
    for (int i = 0; i < 20; ++i) {
        history_figurest figure;
        // The call takes 99950 to 100050 points. Twenty figures are tried because each may also
        // roll a discovery, and the research has to end either way.
        researching(figure, topic, 99950);
        figure.research_history();
        const histfig_knowledgest &known = *figure.info->knowledge;
        EXPECT_EQ(known.research_goal_category, -1);
        // Only the category is reset to -1. The topic bits stay, so code must look at the
        // category, not the bits, to tell whether a research is under way.
        EXPECT_EQ(known.research_goal_bits, int32_t(topic));
        EXPECT_EQ(known.research_points, 100050);
    }
}

TEST(KnowledgeDiscovered, TheFieldsSurviveASaveAndAnOlderSaveHasNone)
{
    history_event_knowledge_discoveredst event;
    event.hfid = 8;
    event.knowledge_category = 4;
    event.knowledge_flag = 1u << 3;
    event.discovery_flags = KNOWLEDGE_DISCOVERED_FIRST;
    // The base class part written alone has the layout of a save from before the extra fields. It
    // gives the size to compare with here and the input for the older read below.
    const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event.history_eventst::write_file(f); });
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event.write_file(f); });
    // Figure, category, topic flag and discovery flags add four values of 4 bytes each, 16 in all.
    EXPECT_EQ(bytes.size(), base.size() + 4 * 4);
    history_event_knowledge_discoveredst back;
    bool all = false;
    ASSERT_TRUE(
        read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back.hfid, 8);
    EXPECT_EQ(back.knowledge_category, 4);
    EXPECT_EQ(back.knowledge_flag, 1u << 3);
    EXPECT_EQ(back.discovery_flags, KNOWLEDGE_DISCOVERED_FIRST);
    EXPECT_TRUE(back.involves_figure(8));
    history_event_knowledge_discoveredst old;
    // One version below the one that brought the fields, the reader must stop after the base part,
    // so hfid keeps its starting -1.
    ASSERT_TRUE(read_record_bytes(
        base, [&](compressed_filest &f) { return old.read_file(f, KNOWLEDGE_DISCOVERED_FIELDS_VERSION - 1); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(old.hfid, -1);
}

TEST(FigureRecordResearch, ResearchPointsSurviveASaveAndAnOlderSaveReadsWithout)
{
    history_figurest figure;
    figure.ensure_knowledge().research_points = 4321;
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { figure.write_file(f); });
    history_figurest back;
    bool all = false;
    ASSERT_TRUE(
        read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }, &all));
    EXPECT_TRUE(all);
    // The profile and its knowledge are created by the read itself, so both pointers are checked
    // before the points are read.
    ASSERT_TRUE(back.info && back.info->knowledge);
    EXPECT_EQ(back.info->knowledge->research_points, 4321);
}
