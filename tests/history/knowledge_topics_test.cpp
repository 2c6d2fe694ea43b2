// Knowledge topics: one table test over all 312 topics, then the cases whose
// prerequisites turn against a topic once something else is known.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "history/knowledge_topics.h"

namespace {

struct topic_ref {
    int32_t word;
    uint32_t mask;
};

topic_ref find(const std::string &name)
{
    for (int32_t w = 0; w < KNOWLEDGE_WORD_COUNT; ++w)
        for (int32_t b = 0; b < knowledge_topic_count(w); ++b)
            if (name == knowledge_topic_path(w, 1u << b))
                return {w, 1u << b};
    ADD_FAILURE() << "no topic " << name;
    return {-1, 0};
}

void learn(knowledge_flagsst &k, const std::string &name)
{
    const topic_ref r = find(name);
    if (r.word >= 0)
        k.word[r.word] |= r.mask;
}

bool learnable(const knowledge_flagsst &k, const std::string &name, int32_t year = 500,
               bool latitude = true)
{
    const topic_ref r = find(name);
    return knowledge_topic_learnable(k, r.word, r.mask, year, latitude);
}

TEST(KnowledgeTopics, EveryTopicAgainstNothingEverythingAndItself)
{
    std::set<std::string> names;
    int32_t total = 0, open_from_the_start = 0;
    for (int32_t w = 0; w < KNOWLEDGE_WORD_COUNT; ++w) {
        for (int32_t b = 0; b < knowledge_topic_count(w); ++b) {
            const uint32_t mask = 1u << b;
            const char *name = knowledge_topic_path(w, mask);
            ASSERT_NE(name, nullptr) << w << " " << b;
            EXPECT_TRUE(names.insert(name).second) << name;
            ++total;
            // A known topic is never learnable, whatever else is known.
            knowledge_flagsst all;
            for (uint32_t &word : all.word)
                word = ~0u;
            EXPECT_FALSE(knowledge_topic_learnable(all, w, mask, 500, true)) << name;
            knowledge_flagsst itself;
            itself.word[w] = mask;
            EXPECT_FALSE(knowledge_topic_learnable(itself, w, mask, 500, true)) << name;
            // Knowing everything else, in a late year at a high latitude, opens
            // every topic whose rules only ask for knowledge.
            knowledge_flagsst others = all;
            others.word[w] &= ~mask;
            const bool late = knowledge_topic_learnable(others, w, mask, 500, true);
            // Knowing nothing, in year 0 at the equator, opens the topics that
            // are always learnable; a topic open there is open late too, unless
            // other knowledge closes it again.
            const bool early = knowledge_topic_learnable({}, w, mask, 0, false);
            open_from_the_start += early;
            if (early && !late) {
                EXPECT_TRUE(std::string(name) == "mathematics:geometry:pi to 4 digits" ||
                            std::string(name) == "geography:surveying:staff" ||
                            std::string(name) == "engineering:design:models and templates")
                    << name;
            }
        }
        if (knowledge_topic_count(w) < 32) {
            EXPECT_EQ(knowledge_topic_path(w, 1u << knowledge_topic_count(w)), nullptr);
        }
    }
    EXPECT_EQ(total, 312);
    // The 108 topics that are always learnable, and the design topic, which
    // only asks that no more than one mechanical theory be known.
    EXPECT_EQ(open_from_the_start, 109);
    // Bits without a topic and words beyond 13 are reported learnable.
    EXPECT_TRUE(knowledge_topic_learnable({}, 11, 1u << 1, 0, false));
    EXPECT_TRUE(knowledge_topic_learnable({}, 14, 1, 0, false));
    EXPECT_TRUE(knowledge_topic_learnable({}, -1, 1, 0, false));
}

TEST(KnowledgeTopics, PrerequisitesYearsAndLatitude)
{
    struct tcase {
        std::vector<std::string> known;
        const char *topic;
        int32_t year;
        bool latitude;
        bool learnable;
    };
    const tcase cases[] = {
        {{}, "philosophy:logic:deductive reasoning", 500, true, false},
        {{"philosophy:logic:formal reasoning"}, "philosophy:logic:deductive reasoning", 0, false, true},
        {{"mathematics:method:exhaustion"}, "mathematics:geometry:pi to 4 digits", 500, true, true},
        {{"mathematics:method:exhaustion", "mathematics:geometry:pi to 6 digits"},
         "mathematics:geometry:pi to 4 digits", 500, true, false},
        {{"geography:surveying:basic"}, "geography:surveying:staff", 500, true, true},
        {{"geography:surveying:basic", "engineering:astronomy:dioptra"}, "geography:surveying:staff",
         500, true, false},
        {{"engineering:machine:theory of pulley"}, "engineering:design:models and templates", 500,
         true, true},
        {{"engineering:machine:theory of pulley", "engineering:machine:theory of gears"},
         "engineering:design:models and templates", 500, true, false},
        {{}, "history:form:genealogy", 99, true, false},
        {{}, "history:form:genealogy", 100, false, true},
        {{}, "astronomy:summer winter sun", 0, false, false},
        {{}, "astronomy:summer winter sun", 0, true, true},
        {{"astronomy:summer winter sun", "astronomy:method empirical observation",
          "engineering:astronomy:dioptra"},
         "astronomy:precession of equinoxes", 99, true, false},
        {{"astronomy:summer winter sun", "astronomy:method empirical observation",
          "engineering:astronomy:dioptra"},
         "astronomy:precession of equinoxes", 100, false, false},
        {{"astronomy:summer winter sun", "astronomy:method empirical observation",
          "engineering:astronomy:dioptra"},
         "astronomy:precession of equinoxes", 100, true, true},
        {{"engineering:optics:glass lens"}, "engineering:optics:theory of color", 0, false, true},
    };
    for (const tcase &c : cases) {
        knowledge_flagsst k;
        for (const std::string &n : c.known)
            learn(k, n);
        EXPECT_EQ(learnable(k, c.topic, c.year, c.latitude), c.learnable) << c.topic << " " << c.year;
    }
}

} // namespace
