// A figure's short biography, and the family ranks it names a child by.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_flags.h"
#include "defs/histfig_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_text_context.h"
#include "history/world_history.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

namespace {

// Builds figures of a one-caste creature in the global world history and compares the whole
// biography text written for them. Tests add figures in rising id order, link parents and children
// where needed, and then ask for the description. The game mode, the figure list and the entity
// list are shared globals, so the fixture sets the mode on entry and restores or empties what it
// touched on exit. The last test stands outside the fixture, makes and frees its own figures, and
// checks the kinship codes of a parent's children.
class FigureDescription : public ::testing::Test {
protected:
    FigureDescription()
    {
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        creature_.creature().name[0] = "stoutling";
        creature_.caste().caste_name = "stoutling";
        creature_.creature().flags.resize(CREATURE_RAW_FLAG_COUNT);
        creature_.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    }
    // The figures are plain pointers in the world's list and are deleted here. The entities belong
    // to entities_, which is destroyed only after this body has run, so they are first taken off
    // world.entities to leave no dangling pointers there.
    ~FigureDescription() override
    {
        gamemode = saved_mode_;
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures.clear();
        for (auto &e : entities_) std::erase(world.entities, e.get());
    }
    // Figures are added in id order, as the history keeps them.
    history_figurest &figure(int32_t id, int8_t gender, int32_t birth_year, const char *name = nullptr)
    {
        auto *f = new history_figurest();
        f->global_id = id;
        f->gender = gender;
        f->race = int16_t(creature_.race);
        f->caste = 0;
        f->birth_year = birth_year;
        if (name) {
            f->name.has_name = true;
            f->name.firstname = name;
        }
        // Gives the figure its flag storage before a test sets flags such as HISTFIG_FLAG_DEITY on
        // it.
        f->flags.resize(16);
        world.history.figures.push_back(f);
        return *f;
    }
    // Links both ways, since each figure keeps its own list: the parent gets a child link, and the
    // child gets a mother link for a parent of gender 0 or a father link otherwise. Both ids must
    // be set beforehand.
    static void parent_of(history_figurest &parent, history_figurest &child)
    {
        parent.add_hf_link(HISTFIG_HF_LINK_CHILD, child.global_id, 100);
        child.add_hf_link(parent.gender == 0 ? HISTFIG_HF_LINK_MOTHER : HISTFIG_HF_LINK_FATHER, parent.global_id, 100);
    }
    // Starts from a fresh text context on each call, so that nothing told in one description can
    // change the wording of the next.
    static std::string describe(const history_figurest &f)
    {
        history_text_contextst context;
        init_history_text_context(context);
        std::string out;
        world.history.describe_figure(out, f, f.global_id, context);
        return out;
    }
    one_caste_creature creature_;
    std::vector<std::unique_ptr<historical_entityst>> entities_;
    int32_t saved_mode_ = 0;
};

TEST_F(FigureDescription, TheFirstOfAKindAndTheOnlyOnes)
{
    history_figurest &first = figure(1, 1, 0);
    EXPECT_EQ(describe(first), "This nameless being is a stoutling.  He is the only one of his kind.  ");

    // Born in year 5 against year 0, the second figure ends the claim to be the only one but
    // leaves the first alone in the earliest year. The next two are born in year 0 as well, so the
    // first then shares its place.
    figure(2, 0, 5);
    EXPECT_EQ(describe(first), "This nameless being is a stoutling.  He is the first of his kind.  ");
    figure(3, 0, 0);
    figure(4, 0, 0);
    EXPECT_EQ(describe(first), "This nameless being is a stoutling.  He is one of the first of his kind.  ");

    // Outside play the text tells of the past.
    gamemode = GAMEMODE_NONE;
    EXPECT_EQ(describe(first), "This nameless being was a stoutling.  He was one of the first of his kind.  ");
}

TEST_F(FigureDescription, ABirthNamesTheParentAndTheLostOne)
{
    creature_.creature().flags.set_flag(CREATURE_RAW_FLAG_MATES_TO_BREED);
    creature_.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_MALE);
    creature_.creature().flags.set_flag(CREATURE_RAW_FLAG_HAS_FEMALE);
    history_figurest &mother = figure(1, 0, 0, "asmel");
    history_figurest &daughter = figure(2, 0, 12);
    parent_of(mother, daughter);
    EXPECT_EQ(describe(daughter), "This nameless being is a stoutling born in 12.  She is the only daughter of Asmel.  "
                                  "The identity of her father has been lost to time.  ");

    // The daughter has a mother link only, so the text names the mother and calls the father lost.
    // The orphan has no parent link at all and gets the single sentence on unknown parentage.
    history_figurest &orphan = figure(3, 1, 30);
    EXPECT_EQ(describe(orphan), "This nameless being is a stoutling born in 30.  He is of unknown parentage.  ");
}

TEST_F(FigureDescription, ADeityIsShownAndStandsForItsSpheresLastFirst)
{
    history_figurest &god = figure(1, 0, 0, "ilral");
    god.flags.set_flag(HISTFIG_FLAG_DEITY);
    god.flags.set_flag(HISTFIG_FLAG_DEITY_SKELETON);
    creature_.creature().flags.set_flag(CREATURE_RAW_FLAG_TWO_GENDERS);
    // With no worshippers and no spheres the sentence ends at the word deity. The skeleton flag
    // gives the word skeletal and gender 0 gives female.
    EXPECT_EQ(describe(god), "Ilral is a deity.  Ilral most often takes the form of a skeletal female stoutling.  ");

    entities_.push_back(std::make_unique<historical_entityst>());
    historical_entityst &faithful = *entities_.back();
    faithful.name.has_name = true;
    faithful.name.firstname = "the bright";
    // The entity refers to the god by its global id, 1, which is what turns the opening into a
    // deity of somebody.
    faithful.deity_ids.push_back(1);
    world.entities.push_back(&faithful);
    god.info = new histfig_infost();
    god.info->mpp = std::make_unique<history_figure_mppst>();
    god.spheres = {1, 2, 3};
    const std::string text = describe(god);
    // A result of 0 from rfind with start position 0 means that the text begins with these words.
    EXPECT_EQ(text.rfind("Ilral is a deity of ", 0), 0u) << text;
    std::string first, second, third;
    get_sphere_definite_name(1, first);
    get_sphere_definite_name(2, second);
    get_sphere_definite_name(3, third);
    // The spheres were stored as 1, 2, 3 and must be told as 3, 2, 1. Their names come from the
    // same converter the game data uses, so the test does not depend on the wording.
    EXPECT_NE(text.find("stoutling and is associated with " + third + ", " + second + " and " + first + ".  "),
              std::string::npos)
        << text;
}

// Gives one parent two sons and twelve daughters and reads back a code for each, in the order the
// links were added. Sons and daughters are ranked separately, so the first daughter starts her own
// series although two sons come before her. Birth years are left at their default here, and ids
// and links run in the same order.
TEST(FigureRelatives, ChildrenAreRankedByBirthWithinTheirSex)
{
    std::vector<history_figurest *> made;
    auto figure = [&](int32_t id, int8_t gender) -> history_figurest & {
        auto *f = new history_figurest();
        f->global_id = id;
        f->gender = gender;
        world.history.figures.push_back(f);
        made.push_back(f);
        return *f;
    };
    // Figures are allocated one by one, so this reference stays valid while the vectors of
    // pointers grow.
    history_figurest &parent = figure(1, 1);
    std::vector<int32_t> sons = {2, 3}, daughters;
    for (int32_t id : sons) parent.add_hf_link(HISTFIG_HF_LINK_CHILD, figure(id, 1).global_id, 100);
    for (int32_t id = 10; id < 22; ++id) {
        parent.add_hf_link(HISTFIG_HF_LINK_CHILD, figure(id, 0).global_id, 100);
        daughters.push_back(id);
    }
    std::vector<int32_t> ids;
    std::vector<int16_t> codes;
    std::vector<bool> single;
    parent.get_relatives(ids, codes, single);
    ASSERT_EQ(ids.size(), 14u);
    EXPECT_EQ(codes[0], 6);   // eldest son
    EXPECT_EQ(codes[1], 17);  // youngest son
    // The first ten daughters take codes 19 to 28, at places 2 to 11 behind the two sons. The
    // eleventh falls to 29 and the last of the twelve to 31.
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(codes[size_t(2 + k)], 19 + k) << k;
    EXPECT_EQ(codes[12], 29);  // the eleventh is a plain daughter
    EXPECT_FALSE(single[12]);
    EXPECT_EQ(codes[13], 31);  // youngest daughter
    EXPECT_EQ(parent.get_kinship(3), 17);
    // Figure 1 is the parent itself, and -1 says that it is no relative of its own.
    EXPECT_EQ(parent.get_kinship(1), -1);

    for (history_figurest *f : made) delete f;
    world.history.figures.clear();
}

}  // namespace
