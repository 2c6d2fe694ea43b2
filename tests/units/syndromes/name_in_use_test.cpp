/*
 * Checks which name a unit goes by and how pronoun tags in a text are filled in for it. The name
 * tests build up one unit step by step, from its own name to a figure to an assumed identity, and
 * read the name again after each step. The pronoun tests vary the unit's sex, then the game mode
 * and who the adventurer is. The fixture puts the global figure list and game mode back after each
 * test.
 */
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "units/actions/action_fixture.h"
#include "units/syndromes/name_in_use.h"
#include "world/world.h"

namespace {

class name_in_use : public unit_action_map {
protected:
    name_in_use() { saved_figures_ = world.history.figures; saved_mode_ = gamemode; }
    ~name_in_use() override
    {
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
        for (identityst *i : world.identities) delete i;
        world.identities.clear();
        gamemode = saved_mode_;
    }
    history_figurest &make_figure(int32_t id, const char *name)
    {
        // Appended without sorting, so several figures must be made in ascending id order if the
        // list is to stay ordered by id.
        auto *f = new history_figurest();
        f->global_id = id;
        f->name.firstname = name;
        f->name.has_name = true;
        world.history.figures.push_back(f);
        return *f;
    }
    static std::string first_name(const namest &n) { return n.firstname; }

    std::vector<history_figurest *> saved_figures_;
    int32_t saved_mode_ = 0;
};

}  // namespace

TEST_F(name_in_use, TheNameInUseFollowsFigureAndIdentity)
{
    unitst &u = make_unit(1, 1, 1, 0, "Own");
    EXPECT_EQ(first_name(u.get_current_name()), "Own") << "no figure";
    // The id is set before figure 40 exists, so the lookup fails and the unit's own name must
    // still come back.
    u.hist_figure_id = 40;
    EXPECT_EQ(first_name(u.get_current_name()), "Own") << "a figure that does not exist";
    history_figurest &figure = make_figure(40, "Figure");
    EXPECT_EQ(first_name(u.get_current_name()), "Figure");
    figure.info = new histfig_infost();
    figure.info->reputation = std::make_unique<history_figure_reputation_profilest>();
    // Identity 5 is not in the world yet; a dangling id must fall back to the figure's name, not
    // to "Own".
    figure.info->reputation->current_identity_id = 5;
    EXPECT_EQ(first_name(u.get_current_name()), "Figure") << "the identity is gone";
    auto *identity = new identityst();
    identity->id = 5;
    identity->name.firstname = "Assumed";
    identity->name.has_name = true;
    world.identities.push_back(identity);
    EXPECT_EQ(first_name(u.get_current_name()), "Assumed");
}

TEST_F(name_in_use, PronounTagsByTheUnitsSex)
{
    unitst &u = make_unit(1, 1, 1);
    struct row {
        int8_t sex;
        const char *in, *out;
    } rows[] = {
        {0, "<pro_sub> lost <pro_pos> cup and <pro_pos> hat.", "she lost her cup and her hat."},
        {1, "<pro_sub> saw <pro_obj>self in <pro_pos> mirror", "he saw himself in his mirror"},
        {-1, "<pro_sub>/<pro_obj>/<pro_pos>", "it/it/its"},
        {0, "<Pro_sub> stays; no tags here", "<Pro_sub> stays; no tags here"},
    };
    for (const row &r : rows) {
        u.sex = r.sex;
        // The tags are replaced in place, so each row works on its own copy. Row one repeats a tag
        // to show that both occurrences change, and the last row shows that matching is
        // case-sensitive.
        std::string text = r.in;
        replace_pronoun_tags(u, text);
        EXPECT_EQ(text, r.out) << r.in;
    }
}

TEST_F(name_in_use, OnlyTheAdventurerIsAddressedInTheSecondPerson)
{
    unitst &adventurer = make_unit(1, 1, 1);
    unitst &companion = make_unit(2, 1, 1);
    // Both get the same sex, so differing results cannot come from it.
    adventurer.sex = companion.sex = 1;
    companion.group_leader_id = adventurer.id;
    world.adventurer = &adventurer;
    gamemode = GAMEMODE_ADVENTURE;
    std::string a = "<pro_sub> drew <pro_pos> sword at <pro_obj>", b = a;
    replace_pronoun_tags(adventurer, a);
    replace_pronoun_tags(companion, b);
    EXPECT_EQ(a, "you drew your sword at you");
    EXPECT_EQ(b, "he drew his sword at him");
    // The adventurer pointer stays set; only the mode changes, and "his" shows that the pointer
    // alone does not give "your".
    gamemode = GAMEMODE_KEEPSTEAD;
    std::string c = "<pro_pos>";
    replace_pronoun_tags(adventurer, c);
    EXPECT_EQ(c, "his");
}
