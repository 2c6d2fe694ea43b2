// A figure's unit outfitted for the climate of the tile it stands on: in full
// once, afterwards only its clothing again through its civilisation, never
// for a caste that does not equip.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/nemesis.h"
#include "history/support/outfit_world.h"

namespace {

// Checks how a figure's unit is clothed and armed, both through its nemesis record and straight
// from the figure's entity links. The fixture ties a unit, a figure and a record together inside a
// small outfit world, with a fixed random seed so that the choices repeat. The tests equip the
// unit, count what it holds and wears, and look at the figure's flag for the first full outfit.
// The destructor strips the unit, deletes the items made since the start, and puts the random
// generator and game mode back.
struct figure_outfit_fixture {
    outfit_world w;
    unitst unit;
    history_figurest figure;
    nemesis_recordst record;
    int32_t saved_mode = gamemode;
    // Members are initialised in the order they are declared, so this list is taken after w is
    // built. The destructor deletes just the items that are not in it.
    std::vector<itemst *> items_before = world.items.all_items;
    figure_outfit_fixture()
    {
        gamemode = GAMEMODE_NONE;
        // Pushes a generator of its own with a fixed seed. The destructor must pop it, or later
        // tests would draw from it.
        push_random_seed(23);
        w.set_up_unit(unit, PROFESSION_SWORDSMAN);
        figure.flags.resize(32);
        record.unit = &unit;
        record.figure = &figure;
    }
    ~figure_outfit_fixture()
    {
        // Stripping comes first so that no item is deleted while the unit still wears it. The loop
        // then walks a copy of the item list, so that a deletion which changes the list cannot
        // upset it.
        outfit_world::strip(unit);
        // Re-dressing leaves the old clothes off the map; they go too.
        for (itemst *item : std::vector<itemst *>(world.items.all_items))
            if (std::find(items_before.begin(), items_before.end(), item) == items_before.end())
                outfit_world::delete_with_contents(item);
        record.unit = nullptr;
        record.figure = nullptr;
        pop_random_generator();
        gamemode = saved_mode;
    }
    // Adds up the worn pieces of the five clothing types and leaves weapons out, so that two
    // visits can be compared for doubled or lost clothes.
    int clothing() const
    {
        int n = 0;
        for (int16_t type : {ITEM_TYPE_ARMOR, ITEM_TYPE_PANTS, ITEM_TYPE_HELM, ITEM_TYPE_GLOVES, ITEM_TYPE_SHOES})
            n += outfit_world::count_worn(unit, type);
        return n;
    }
};

}  // namespace

TEST(FigureOutfit, FullOnceThenOnlyTheClothingThroughTheCivilisation)
{
    figure_outfit_fixture f;
    // Without world data the tile counts as 10000: socks and gloves, no
    // hood and no mittens.
    f.record.equip_for_climate(10, 10, 5);
    EXPECT_TRUE(f.figure.flags.is_set(HISTFIG_FLAG_INITIAL_EQUIPMENT_CREATED));
    EXPECT_EQ(outfit_world::count_held(f.unit, ITEM_TYPE_WEAPON), 1) << "the soldier's sword";
    // Subtype 0 is the glove, worn as a pair, and subtype 1 is the mitten, which this temperature
    // does not call for.
    EXPECT_EQ(outfit_world::count_worn(f.unit, ITEM_TYPE_GLOVES, 0), 2);
    EXPECT_EQ(outfit_world::count_worn(f.unit, ITEM_TYPE_GLOVES, 1), 0);
    EXPECT_EQ(outfit_world::count_worn(f.unit, ITEM_TYPE_SHOES, 0), 2);
    const int dressed = f.clothing();
    // Without this check, the later comparison would also pass for a unit that was never dressed,
    // as 0 equals 0.
    EXPECT_GT(dressed, 0);

    // Later visits strip the plain clothing and dress anew: no second sword,
    // no doubled clothes.
    f.record.equip_for_climate(10, 10, 5);
    EXPECT_EQ(outfit_world::count_held(f.unit, ITEM_TYPE_WEAPON), 1);
    EXPECT_EQ(f.clothing(), dressed);

    f.unit.civ_id = 77;  // a civilisation the world does not hold
    // The whole inventory is counted, so the visit may neither add anything nor strip the old
    // clothes without replacing them.
    const size_t carried = f.unit.inventory.size();
    f.record.equip_for_climate(10, 10, 5);
    EXPECT_EQ(f.unit.inventory.size(), carried) << "nothing without a civilisation";
}

TEST(FigureOutfit, NothingForAnUnequippedCasteABadRaceOrNoUnit)
{
    // Each case spoils one condition and keeps the others good, so the refusal can come from that
    // condition alone.
    struct casest {
        const char *what;
        bool equips;
        int16_t race_shift, caste;
        bool has_unit;
    } cases[] = {
        {"a caste without EQUIPS", false, 0, 0, true},
        {"a race out of range", true, 1, 0, true},
        {"a caste out of range", true, 0, 1, true},
        {"no unit", true, 0, 0, false},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps the cleared caste flag and the altered race from
        // reaching the next one.
        figure_outfit_fixture f;
        if (!c.equips) f.w.creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_EQUIPS);
        f.unit.race = f.w.creature.race + c.race_shift;
        f.unit.caste = c.caste;
        if (!c.has_unit) f.record.unit = nullptr;
        f.record.equip_for_climate(0, 0, 0);
        EXPECT_TRUE(f.unit.inventory.empty());
        // A refused visit must leave the flag clear, or the figure would count as having had its
        // full outfit already.
        EXPECT_FALSE(f.figure.flags.is_set(HISTFIG_FLAG_INITIAL_EQUIPMENT_CREATED));
    }
}

TEST(FigureOutfit, TheFiguresSiteGovernmentOutfitsItAndABrokenLinkIsLogged)
{
    figure_outfit_fixture f;
    // A site government of the same culture that weaves another cloth.
    historical_entityst government;
    government.id = 70;
    government.type = 1;
    government.race = f.w.civ.race;
    // The government shares the civilisation's garment lists and differs in its cloth, so the
    // material of the worn armor tells which of the two did the outfitting.
    government.armor_types = f.w.civ.armor_types;
    government.pants_types = f.w.civ.pants_types;
    government.helm_types = f.w.civ.helm_types;
    government.gloves_types = f.w.civ.gloves_types;
    government.shoes_types = f.w.civ.shoes_types;
    government.resources.equipment_materials[9].mat_type = {outfit_world::CLOTH + 1};
    government.resources.equipment_materials[9].mat_index = {0};
    associate_uniform_items(government);
    world.entities.push_back(&government);
    const std::vector<history_figurest *> saved_figures = world.history.figures;
    f.figure.global_id = 5;
    // The unit names its figure by id, so the world's list has to hold figure 5 for the links to
    // be found.
    world.history.figures = {&f.figure};
    f.unit.hist_figure_id = 5;
    f.unit.profession = PROFESSION_MINER;
    // The broken link stands between two good ones. The government must still be chosen over the
    // civilisation, which is linked as well.
    f.figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 70, 100);
    f.figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, 999, 100);  // an entity that is gone
    f.figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, f.w.civ.id, 100);

    f.unit.equip_from_figure(10030);
    // Exactly one piece must be worn, because the loop below would pass without checking anything
    // if there were no armor.
    ASSERT_EQ(outfit_world::count_worn(f.unit, ITEM_TYPE_ARMOR, 0), 1);
    for (const unit_inventory_itemst *e : f.unit.inventory) {
        if (e->item->get_type() == ITEM_TYPE_ARMOR) {
            EXPECT_EQ(e->item->get_mat_type(), outfit_world::CLOTH + 1) << "the site government's cloth";
        }
    }
    std::ifstream log("errorlog.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Null Precise Civ Equipment Link: "), std::string::npos);
    // The logged line carries the id of the missing entity, 999, so the broken link can be traced.
    EXPECT_NE(text.find(",999,0"), std::string::npos);

    world.history.figures = saved_figures;
    // The government is a local object, so it has to leave the world's list before the test
    // returns.
    std::erase(world.entities, &government);
    // Linking may have entered the figure in the entities' own lists. Both the pointer and the id
    // are taken out, because the figure goes away with the fixture.
    for (historical_entityst *e : world.entities) {
        std::erase(e->histfigs, &f.figure);
        std::erase(e->histfig_ids, 5);
    }
}
