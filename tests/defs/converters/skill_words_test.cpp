// The words of skills: rating names, skill names and practitioner captions.
#include <gtest/gtest.h>

#include "defs/converters/skill_words.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Checks the words written for skill levels, skill numbers and practitioners, at their limits as
// well as inside them. The getters write into a string passed in, and one string is reused so that
// leftover text would show. Captions are tried first without a creature, then with one placed in
// the global world whose own words take precedence.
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
    // Number 136 is the last with a name; one further empties the string.
    get_skill_name(out, 136);
    EXPECT_EQ(out, "Stone Carving");
    get_skill_name(out, 137);
    EXPECT_EQ(out, "");

    get_profession_caption(out, 0, -1, -1);
    EXPECT_EQ(out, "Miner");
    get_profession_caption(out, 85, 0, 0);
    EXPECT_EQ(out, "Concentration");
    // Captions reach further than names: 137 has an empty skill name but still gets a numbered
    // caption, and the captions end before 147.
    get_profession_caption(out, 137, 0, 0);
    EXPECT_EQ(out, "Skill 1");
    for (int32_t outside : {147, -1, 32767}) {
        out = "old";
        get_profession_caption(out, outside, 0, 0);
        EXPECT_EQ(out, "") << outside;
    }
}

class skill_captions : public definitions_test {};

TEST_F(skill_captions, own_names_of_a_creature_and_its_caste)
{
    auto *creature = new creature_rawst();
    // Caste 0 gets no word of its own and caste 1 does, so the lookup order shows: caste word,
    // then creature word, then the general one.
    creature->caste.push_back(new caste_rawst());
    creature->caste.push_back(new caste_rawst());
    creature->singular[PROFESSION_MINER] = "digger";
    creature->caste[1]->caste_profession_name_singular[PROFESSION_MINER] = "delver";
    // The creature has to land at index 0, because race 0 must find it and race 1 must lie past
    // the end.
    world.raws.creatures.creatures.push_back(creature);
    std::string out;
    get_profession_caption(out, 0, 0, 0);
    EXPECT_EQ(out, "Digger");
    get_profession_caption(out, 0, 0, 1);
    EXPECT_EQ(out, "Delver");
    // A caste of -1 skips the caste step but still uses the creature's word.
    get_profession_caption(out, 0, 0, -1);
    EXPECT_EQ(out, "Digger");
    get_profession_caption(out, 1, 0, 1);  // no own word for a woodcutter
    EXPECT_EQ(out, "Woodcutter");
    get_profession_caption(out, 85, 0, 1);  // Concentration stands for no unit type
    EXPECT_EQ(out, "Concentration");
    // Races on either side of the one loaded fall back to the general word, even though caste 1
    // would be valid.
    for (int32_t race : {-1, 1}) {
        get_profession_caption(out, 0, race, 1);
        EXPECT_EQ(out, "Miner") << race;
    }
}

} // namespace
