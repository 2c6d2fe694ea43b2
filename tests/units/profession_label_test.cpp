// A unit's profession label as announcements show it: the title as the
// keepstead's people see it, the race word of another race, babies without
// "the", ghosts, slaves and prisoners, the deity an identity poses as, and
// the arena's first names.

#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "units/profession_label.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// A stoutling named Urist in a keepstead of stoutlings.
class ProfessionLabel : public ::testing::Test {
protected:
    // The label depends on the game mode, game type and home race as well as on the unit, so these
    // globals are saved before they are changed. The home race starts out as the unit's own, the
    // case in which no race word is shown.
    void SetUp() override
    {
        saved_mode_ = gamemode;
        saved_type_ = gametype;
        saved_race_ = plotinfo.race_id;
        gamemode = GAMEMODE_KEEPSTEAD;
        gametype = 0;
        creature_.creature().name[0] = "stoutling";
        creature_.creature().name[1] = "stoutlings";
        creature_.caste().caste_name = "stoutling";
        plotinfo.race_id = int16_t(creature_.race);
        unit_.race = int16_t(creature_.race);
        unit_.caste = 0;
        unit_.name.has_name = true;
        unit_.name.firstname = "Urist";
    }
    // Runs even after a failed assertion, so later tests find the globals as they were.
    void TearDown() override
    {
        gamemode = saved_mode_;
        gametype = saved_type_;
        plotinfo.race_id = saved_race_;
        // Only one test creates this record; for the others the pointer is null and delete does
        // nothing.
        delete unit_.undead_info;
        unit_.undead_info = nullptr;
    }

    // Starts from a non-empty string, so a match also shows that the old text was replaced and not
    // added to.
    std::string label()
    {
        std::string out = "old";
        get_profession_label(unit_, out);
        return out;
    }

    one_caste_creature creature_;
    unitst unit_;
    int32_t saved_mode_ = 0, saved_type_ = 0;
    int16_t saved_race_ = -1;
};

TEST_F(ProfessionLabel, TitlesAsTheKeepsteadsPeopleSeeThem)
{
    struct caset {
        int16_t profession;
        bool same_race, ghost;
        const char *expected;
    };
    // The race word comes in only when the home race differs. A standard profession reads Peasant
    // among its own people, but gives way to the race word among others. A ghost is the noun Ghost
    // when no other word is left, and the adjective Ghostly in front of a race or a trade.
    const caset cases[] = {
        {PROFESSION_MINER, true, false, "the Miner Urist"},
        {PROFESSION_MINER, false, false, "the Stoutling Miner Urist"},
        {PROFESSION_STONE_CARVER, true, false, "the Stone Carver Urist"},
        {PROFESSION_STANDARD, true, false, "the Peasant Urist"},
        {PROFESSION_STANDARD, false, false, "the Stoutling Urist"},
        {PROFESSION_BABY, true, false, "Baby Urist"},
        {PROFESSION_BABY, false, false, "Stoutling Baby Urist"},
        {PROFESSION_STANDARD, true, true, "the Ghost Urist"},
        {PROFESSION_STANDARD, false, true, "the Ghostly Stoutling Urist"},
        {PROFESSION_MINER, true, true, "the Ghostly Miner Urist"},
    };
    for (const caset &c : cases) {
        unit_.profession = c.profession;
        // Any number but the unit's own makes it a foreigner. No creature needs to exist at race +
        // 1, since the word shown is that of the unit's race.
        plotinfo.race_id = int16_t(c.same_race ? creature_.race : creature_.race + 1);
        // Assigned, not or-ed in, so the ghost bit of an earlier row does not linger.
        unit_.flags3 = c.ghost ? uint32_t(UNIT_FLAGS3_GHOST) : 0u;
        EXPECT_EQ(label(), c.expected) << c.profession << (c.same_race ? " own race" : " other race")
                                       << (c.ghost ? " ghost" : "");
    }
}

TEST_F(ProfessionLabel, ItsOwnWordsAndAnUnnamedUnit)
{
    unit_.profession = PROFESSION_MINER;
    // Replaces the profession's noun, while the article and the first name stay.
    unit_.custom_profession = "Delver";
    EXPECT_EQ(label(), "the Delver Urist");
    unit_.custom_profession.clear();
    // This flag decides, not the text: firstname still holds Urist, yet it is left out.
    unit_.name.has_name = false;
    EXPECT_EQ(label(), "the Miner");
    // The raised dead go by the name they rose with.
    unit_.undead_info = new unit_undead_infost();
    // Takes the place of the profession's noun, although the unit is still a miner.
    unit_.undead_info->name = "Bonewalker";
    EXPECT_EQ(label(), "the Bonewalker");
}

TEST_F(ProfessionLabel, SlavesAndPrisonersKeepOnlyAChildsTitle)
{
    auto *figure = new history_figurest();
    figure->global_id = 70;
    world.history.figures.push_back(figure);
    // The figure is found by matching this number with its global_id in the world's list, so it
    // has to be listed before label() is called.
    unit_.hist_figure_id = 70;
    figure->add_entity_link(HISTFIG_ENTITY_LINK_SLAVE, 3, 100);

    // The slave link is the same in the next three cases and only the profession changes: the
    // standard one gives way to Slave, a child keeps its word in front of it, and a trade hides
    // it.
    unit_.profession = PROFESSION_STANDARD;
    EXPECT_EQ(label(), "the Slave Urist");
    unit_.profession = PROFESSION_CHILD;
    EXPECT_EQ(label(), "the Child Slave Urist");
    unit_.profession = PROFESSION_MINER;  // a trade is its title whatever its state
    EXPECT_EQ(label(), "the Miner Urist");

    // Without the slave link, the next label can only come from the imprisoner link.
    figure->remove_entity_links();
    figure->add_hf_link(HISTFIG_HF_LINK_IMPRISONER, 71, 100);
    unit_.profession = PROFESSION_STANDARD;
    EXPECT_EQ(label(), "the Prisoner Urist");

    // The world's list holds a plain pointer, so the figure leaves it before being deleted.
    std::erase(world.history.figures, figure);
    delete figure;
}

TEST_F(ProfessionLabel, AnIdentityPosingAsADeityAndTheArenasFirstNames)
{
    auto *god = new history_figurest();
    god->global_id = 80;
    god->flags.resize(32);
    god->flags.set_flag(HISTFIG_FLAG_DEITY);
    world.history.figures.push_back(god);
    auto *guise = new identityst();
    guise->id = 9;
    // The chain runs from the unit's identity_id 9 to the identity with that id, and from there to
    // figure 80, whose deity flag decides the label.
    guise->impersonated_hf = 80;
    world.identities.push_back(guise);
    unit_.identity_id = 9;
    // Would give "the Miner Urist" by itself; the guise outranks both the profession and the
    // unit's own name.
    unit_.profession = PROFESSION_MINER;
    // The god has no name of its own to lend.
    EXPECT_EQ(label(), "the deity");

    // Takes the guise off, so that the arena alone accounts for the next label.
    unit_.identity_id = -1;
    // Here the game type is enough to drop article and title: gamemode still says keepstead.
    gametype = GAMETYPE_ARENA;
    EXPECT_EQ(label(), "Urist");

    std::erase(world.identities, guise);
    delete guise;
    std::erase(world.history.figures, god);
    delete god;
}

} // namespace
