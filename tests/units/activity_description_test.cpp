// Activity event descriptions: the paragraphs each kind of event gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/art_forms.h"
#include "history/knowledge_topics.h"
#include "units/activity.h"
#include "units/activity_description.h"
#include "world/world.h"

namespace {

// Checks the exact paragraphs that describe_activity_event hands to its callback, which describe()
// gathers into a vector. Events name poems, music, dances and written works by id, so the tests
// first put those objects into the lists of the global world and then point an event at them. The
// fixture's helpers number forms by list position, so an expected sentence depends on the order in
// which a test made its forms. The fixture empties the lists afterwards, and the next test counts
// from 0 again.
std::vector<std::string> describe(const activity_eventst &e)
{
    std::vector<std::string> out;
    describe_activity_event(e, -1, [&](const std::string &t) { out.push_back(t); });
    return out;
}

// Owns whatever a test puts into these four world lists, including works and dances that a test
// pushes itself rather than through a helper.
struct art_fixture : ::testing::Test {
    ~art_fixture() override
    {
        // The lists hold raw pointers, so the objects are deleted before clear() drops the
        // pointers. Entries left behind would also shift the ids of later tests, since music() and
        // poem() take the list size as the id.
        for (auto *c : world.written_contents) delete c;
        for (auto *f : world.poetic_forms) delete f;
        for (auto *f : world.musical_forms) delete f;
        for (auto *f : world.dance_forms) delete f;
        world.written_contents.clear();
        world.poetic_forms.clear();
        world.musical_forms.clear();
        world.dance_forms.clear();
    }
    // The values in section are positions in kinds, not kinds themselves: {10, 10, 11} with {0, 2}
    // plays the first passage of kind 10 and then the one of kind 11.
    musical_formst *music(std::vector<int32_t> kinds, std::vector<int32_t> section)
    {
        auto *m = new musical_formst();
        m->id = int32_t(world.musical_forms.size());
        for (int32_t k : kinds) {
            auto *passage = new musical_form_passagest();
            passage->type = k;
            m->passages.push_back(passage);
        }
        auto *s = new musical_form_segmentst();
        // Entries are assigned by index without growing the array, so a section must fit in it;
        // passage_count then says how many entries are in use.
        for (size_t i = 0; i < section.size(); ++i)
            s->passages[i] = section[i];
        s->passage_count = int32_t(section.size());
        m->structure.push_back(s);
        world.musical_forms.push_back(m);
        return m;
    }
    // A part of `count` stanzas of `lines` lines.
    static poetic_form_partst stanza(int32_t flags, int32_t count, int32_t lines)
    {
        poetic_form_partst p;
        p.flags = flags;
        // Equal bounds fix the number of stanzas, so the described position cannot depend on a
        // range.
        p.min_count = p.max_count = count;
        p.stanza_lines = lines;
        return p;
    }
    poetic_formst *poem(std::vector<poetic_form_partst> parts)
    {
        auto *f = new poetic_formst();
        f->id = int32_t(world.poetic_forms.size());
        // The form keeps pointers while parts dies with the call, so each part is copied to the
        // heap.
        for (const poetic_form_partst &p : parts)
            f->parts.push_back(new poetic_form_partst(p));
        world.poetic_forms.push_back(f);
        return f;
    }
};

TEST_F(art_fixture, OrganisingEventsTopicsAndTheDefault)
{
    activity_event_socializest social;
    EXPECT_EQ(describe(social), (std::vector<std::string>{
        "  [C:3:0:1][C:7:0:0]  ",
        "[B]This organizational activity will branch into specific social events."}));

    activity_event_topicst ponder(ACTIVITY_EVENT_PONDER_TOPIC);
    ponder.topic = {0, 2, 1 << 0};
    // The order is kind, category, flag: category 2 and flag 1 are the two arguments of
    // knowledge_topic_description below.
    const std::vector<std::string> p = describe(ponder);
    // Stops the test here if the count is wrong, before p[0] and p[1] are read.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], "  [C:3:0:1]Ponder Proof By Contradiction[C:7:0:0]  ")
        << "the title names the topic";
    EXPECT_EQ(p[1], std::string("[B]The topic being considered is ") + knowledge_topic_description(2, 1) + ".");
    // Category 2 and flag 1 stay as they were, so the kind alone is enough to empty the name.
    ponder.topic.kind = -1;  // unset: the sentence still ends
    EXPECT_EQ(describe(ponder)[1], "[B]The topic being considered is .");

    activity_event_writest write;
    EXPECT_EQ(describe(write)[1], "[B]There is no specific information for this activity.");
    activity_event_readst read;  // no book tagged
    EXPECT_EQ(describe(read)[1], "[B]There is no specific information for this activity.");
}

TEST_F(art_fixture, WhereAPerformanceHasGot)
{
    // A section of introduction, the one theme and a verse.
    music({1, 10, 5}, {0, 1, 2});
    activity_event_performancest e;
    // The type decides which id is read: 1 goes with poetic_form_id, 2 with musical_form_id, 3
    // with dance_form_id and 0 with subject_id.
    e.performance_type = 2;
    e.musical_form_id = 0;
    e.play_order_index = 0;
    EXPECT_EQ(describe(e)[1], "[B]The performance is at the introduction, the theme and a verse.");

    // Two themes, variations on the second.
    musical_formst *two = music({10, 10, 11}, {0, 2});
    // theme is a position among the passages, counted from 0, so 1 is the second theme. With two
    // themes the text numbers them, where the lone theme above was just "the theme".
    two->passages[2]->theme = 1;
    e.musical_form_id = 1;
    EXPECT_EQ(describe(e)[1], "[B]The performance is at the first theme and a series of variations on the second theme.");

    // A poem of one quatrain counts lines; several stanzas count stanzas.
    poem({stanza(0, 1, 4)});
    e.performance_type = 1;
    e.poetic_form_id = 0;
    // Counted from 0, so 2 is the third of the four lines.
    e.play_order_index = 2;
    EXPECT_EQ(describe(e)[1], "[B]The performance is at the third line.");
    poem({stanza(0, 1, 4), stanza(0, 1, 4), stanza(0, 1, 4), stanza(0, 1, 4)});
    e.poetic_form_id = 1;
    e.play_order_index = 1;
    EXPECT_EQ(describe(e)[1], "[B]The performance is at the second stanza.");
    // The verse paragraph is no second stanza, so the only stanza gets no number; and with two
    // parts the poem is placed by stanza, not by line.
    poem({stanza(0, 1, 6), stanza(POETIC_PART_VERSE_PARAGRAPH, 1, 0)});
    e.poetic_form_id = 2;
    e.play_order_index = 0;
    EXPECT_EQ(describe(e)[1], "[B]The performance is at the stanza.");

    // A dance without music says nothing of its accompaniment; a story whose
    // event is gone gives the default.
    auto *dance = new dance_formst();
    dance->id = 0;
    dance->name.has_name = true;
    dance->name.firstname = "reel";
    dance->context = 3;
    dance->group_kind = 2;
    world.dance_forms.push_back(dance);
    e.performance_type = 3;
    e.dance_form_id = 0;
    // The whole vector is compared, so an extra paragraph about accompaniment would fail. The
    // title stays empty between its colour codes, and the name "reel" is capitalised to open the
    // sentence.
    EXPECT_EQ(describe(e), (std::vector<std::string>{"  [C:3:0:1][C:7:0:0]  ", "[B]Reel is a social group dance.  The form guides dancers during improvised performances.  "}));
    e.performance_type = 0;
    e.subject_id = 77;
    EXPECT_EQ(describe(e)[1], "[B]There is no specific information for this activity.");
}

TEST_F(art_fixture, WrittenWorksAreNamedByTheirForm)
{
    auto *c = new written_contentst();
    c->id = 0;
    c->title = "The Cold Hearth";
    c->type = WRITTEN_CONTENT_POEM;
    // No form is named, so the sentence falls back on the content type and says "poetry".
    c->form_id = -1;
    c->description = "It mourns a fire.";
    world.written_contents.push_back(c);
    activity_event_performancest e;
    e.performance_type = 1;
    e.written_work_id = 0;
    EXPECT_EQ(describe(e)[1], "[B]The Cold Hearth is an example of poetry.  It mourns a fire.");
}

} // namespace
