// The words of skills: rating names, skill names and practitioner captions.
#include <gtest/gtest.h>

#include "defs/converters/skill_words.h"

namespace {

TEST(skill_words, ratings_names_and_captions_with_their_bounds)
{
    std::string out = "old";
    struct ratingst {
        int32_t level;
        const char *name;
    } ratings[] = {{0, "Dabbling"}, {4, "Skilled"}, {14, "Grand Master"}, {15, "Legendary"}, {20, "Legendary"},
                   {-1, "Legendary"}};
    for (const ratingst &r : ratings) {
        get_skill_rating_name(out, r.level);
        EXPECT_EQ(out, r.name) << r.level;
    }
    get_skill_name(out, 0);
    EXPECT_EQ(out, "Mining");
    get_skill_name(out, 136);
    EXPECT_EQ(out, "Stone Carving");
    get_skill_name(out, 137);
    EXPECT_EQ(out, "");

    get_profession_caption(out, 0, -1, -1);
    EXPECT_EQ(out, "Miner");
    get_profession_caption(out, 85, 0, 0);
    EXPECT_EQ(out, "Concentration");
    get_profession_caption(out, 137, 0, 0);
    EXPECT_EQ(out, "Skill 1");
    for (int32_t outside : {147, -1, 32767}) {
        out = "old";
        get_profession_caption(out, outside, 0, 0);
        EXPECT_EQ(out, "") << outside;
    }
}

} // namespace
