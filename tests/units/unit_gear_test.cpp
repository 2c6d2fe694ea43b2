// The item a unit fights with, a tool pickup against its labors, liking an
// item by the soul's likes, finding rounds for a ranged weapon and what is
// within reach in the inventory.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/labors.h"
#include "defs/skills.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Checks the choice of a weapon to fight with, whether a tool pickup job suits the unit's labors,
// how likes match and add value to items, where rounds for a ranged weapon are found, and what
// counts as held loose or in reach. The fixture owns the items and lists them in the world, so
// that code which looks them up by id finds them. Its helpers build weapons, rounds, contents,
// inventory entries and likes, and a test then calls the gear functions on the one unit u.
// Inventory entries and likes pile up within a test, so the order of its steps matters.
struct unit_gear_test : ::testing::Test {
    std::vector<std::unique_ptr<itemst>> items;
    std::vector<general_refst *> refs;
    unitst u;
    itemdef_weaponst bow_def, crossbow_def, axe_def, sword_def;
    itemdef_ammost arrow_def, bolt_def;

    unit_gear_test()
    {
        bow_def.range_skill = SKILL_BOW;
        // A round fits when its iclass equals this token, which is how arrows and bolts are kept
        // apart below.
        bow_def.ammo_token = "ARROW";
        // A nocked round is an inventory entry of its own, whereas a loaded one lies inside the
        // weapon; the search has to look in the place this value names.
        bow_def.ammo_hold = ITEMDEF_AMMO_HOLD_NOCKED;
        crossbow_def.range_skill = SKILL_CROSSBOW;
        crossbow_def.ammo_token = "BOLT";
        crossbow_def.ammo_hold = ITEMDEF_AMMO_HOLD_LOADED;
        axe_def.melee_skill = SKILL_AXE;
        sword_def.melee_skill = SKILL_SWORD;
        arrow_def.iclass = "ARROW";
        bolt_def.iclass = "BOLT";
        u.id = 40;
        u.race = 0;
        // like() pushes into the soul's preferences, so the soul must exist before the first test
        // body runs.
        u.create_soul();
    }
    ~unit_gear_test() override
    {
        // An entry merely points at its item; the items themselves belong to the items vector.
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
        for (auto &item : items) {
            for (general_refst *ref : item->general_refs) delete ref;
            item->general_refs.clear();
        }
        // The world's list holds bare pointers to the same items, so it is emptied before the
        // unique_ptrs free them.
        world.items.all_items.clear();
        // Cleared before the handler drops its jobs, so the unit is not left pointing at one.
        u.current_job = nullptr;
        world.job_handler.clear();
    }

    // Creates an item, hands its ownership to items and inserts it into the world's list by id.
    // The upper_bound keeps that list sorted however the ids arrive: in the rounds test, item 6 is
    // made after item 14 and still lands between 5 and 10.
    template <class T>
    T *make(int32_t id)
    {
        auto *item = new T(true);
        item->id = id;
        items.emplace_back(item);
        auto &all = world.items.all_items;
        all.insert(std::upper_bound(all.begin(), all.end(), item,
                                    [](const itemst *a, const itemst *b) { return a->id < b->id; }),
                   item);
        return item;
    }
    // The item keeps a pointer to the definition, not a copy, so a test can change the definition
    // later and the weapon follows. The sling tests rely on this when they alter its token or
    // skills.
    item_weaponst *weapon(int32_t id, itemdef_weaponst &def)
    {
        auto *w = make<item_weaponst>(id);
        w->subtype_def = &def;
        return w;
    }
    item_ammost *round(int32_t id, itemdef_ammost &def)
    {
        auto *a = make<item_ammost>(id);
        a->subtype_def = &def;
        return a;
    }
    // Links the two in one direction, from container to content, and by id, so the item needs its
    // final id beforehand. The contents flag is set along with the reference to keep the
    // container's state consistent.
    static void put_into(itemst &container, itemst &item)
    {
        container.flags |= ITEM_FLAG_HAS_CONTENTS;
        auto *ref = new general_ref_contains_itemst();
        ref->set_id(item.id);
        container.general_refs.push_back(ref);
    }
    // Appends an entry without removing an earlier one for the same item. The axe below is
    // therefore first strapped on and then also in hand, as two entries. The entry is returned so
    // that a caller can fill in further fields.
    unit_inventory_itemst *carry(itemst *item, int16_t mode, int16_t part = -1)
    {
        auto *e = new unit_inventory_itemst();
        e->item = item;
        e->mode = mode;
        e->body_part_id = part;
        u.inventory.push_back(e);
        return e;
    }
    // Fills the id slots from the front: for foods and items these are item type, subtype,
    // material type and material index, while a shape uses just the first. Slots not given keep
    // their defaults, and the list must not be longer than the ids array.
    unit_preference *like(int16_t kind, std::initializer_list<int32_t> ids, bool noticed = true)
    {
        auto *p = new unit_preference();
        p->type = kind;
        size_t i = 0;
        for (int32_t id : ids) p->ids[i++] = id;
        p->flags = noticed ? UNIT_PREFERENCE_NOTICED : 0;
        u.current_soul->preferences.push_back(p);
        return p;
    }
};

}  // namespace

TEST_F(unit_gear_test, TheUnitFightsWithTheBestClassItHolds)
{
    EXPECT_EQ(get_weapon_item(u, false), nullptr);
    itemst *tool = make<item_toolst>(1);
    itemst *shield = make<item_shieldst>(2);
    // The shield is put in hand before the tool, so the tool cannot win merely by coming first.
    carry(shield, INVENTORY_WEAPON);
    carry(tool, INVENTORY_WEAPON);
    EXPECT_EQ(get_weapon_item(u, false), tool) << "a tool before any other held item";
    itemst *axe = weapon(3, axe_def);
    carry(axe, INVENTORY_STRAPPED);
    EXPECT_EQ(get_weapon_item(u, true), tool) << "a strapped weapon is not in hand";
    carry(axe, INVENTORY_WEAPON);
    EXPECT_EQ(get_weapon_item(u, false), axe);

    // Two weapons in hand: either at random, or the weapon hand's first.
    itemst *sword = weapon(4, sword_def);
    carry(sword, INVENTORY_WEAPON, 5);
    // The axe was carried with part -1 and the sword with part 5, so until a preferred part is set
    // the inventory order decides.
    EXPECT_EQ(get_weapon_item(u, true), axe) << "no weapon hand: the first";
    u.preferred_grasp_part = 5;
    EXPECT_EQ(get_weapon_item(u, true), sword);
    int32_t swords = 0;
    push_random_seed(36);
    // An even choice gives about 200 swords in 400 draws with a spread of about 10, so the bounds
    // of 140 and 260 leave six times that spread on either side. The seed makes the count
    // repeatable.
    for (int32_t i = 0; i < 400; ++i) swords += get_weapon_item(u, false) == sword;
    pop_random_generator();
    EXPECT_GT(swords, 140);
    EXPECT_LT(swords, 260);

    // While this bit is set the unit fights with no item at all, though axe and sword are still in
    // hand. It is cleared again so that the next part tests the job alone.
    u.flags1 |= 1u << 30;
    EXPECT_EQ(get_weapon_item(u, true), nullptr);
    u.flags1 &= ~(1u << 30);

    // An executioner strikes with what it hauls.
    jobst *job = new_job();
    job->job_type = 223;
    u.current_job = job;
    // With this job the weapons in hand no longer count, and nothing is hauled yet. Once a tool is
    // hauled it is chosen, although it would rank below a real weapon otherwise.
    EXPECT_EQ(get_weapon_item(u, true), nullptr);
    itemst *hauled = make<item_toolst>(6);
    carry(hauled, INVENTORY_HAULED);
    EXPECT_EQ(get_weapon_item(u, true), hauled);
}

TEST_F(unit_gear_test, AToolPickupMustSuitTheLabor)
{
    struct casest {
        const char *name;
        itemdef_weaponst *def;
        // Sharpness decides for the axe, where 5 passes and 0 fails; the pick passes for mining
        // with an edge of 0.
        int32_t edge;
        int32_t labor;
        bool kept;
    };
    itemdef_weaponst pick_def;
    pick_def.melee_skill = SKILL_MINING;
    const casest cases[] = {
        {"a sharp axe for woodcutting", &axe_def, 5, LABOR_CUTWOOD, true},
        {"a blunt axe for woodcutting", &axe_def, 0, LABOR_CUTWOOD, false},
        {"an axe for mining", &axe_def, 5, LABOR_MINE, false},
        {"a pick for mining", &pick_def, 0, LABOR_MINE, true},
        {"a pick without a labor", &pick_def, 0, -1, false},
        {"a sword is a squad's", &sword_def, 5, -1, true},
    };
    int32_t id = 10;
    for (const casest &c : cases) {
        // The unit is shared by the rows. Without this the woodcutting labor of the first row
        // would still be on in the third, and its sharp axe would be accepted.
        std::fill(std::begin(u.labors), std::end(u.labors), 0);
        if (c.labor >= 0) u.labors[c.labor] = 1;
        // The weapons stay in the world's list until teardown, so each row takes a fresh id.
        item_weaponst *w = weapon(id++, *c.def);
        w->edge = c.edge;
        jobst *job = new_job();
        job->job_type = 51;
        job->add_item(w, 1, -1, -1);
        u.current_job = job;
        check_pickup_equipment(u);
        // A refused pickup takes the job off the unit, so comparing the pointers is enough and the
        // job itself is not read.
        EXPECT_EQ(u.current_job == job, c.kept) << c.name;
        u.current_job = nullptr;
        world.job_handler.clear();
    }
}

TEST_F(unit_gear_test, LikesCountOnceNoticed)
{
    unit_preference *food = like(UNIT_PREFERENCE_FOOD, {ITEM_TYPE_MEAT, -1, 19, 3}, false);
    EXPECT_FALSE(has_preference_for(u, UNIT_PREFERENCE_FOOD, ITEM_TYPE_MEAT, -1, 19, 3, false));
    // The last argument lets a like that is not yet noticed match, and marks it as noticed on the
    // way. That is why the later calls succeed with false.
    EXPECT_TRUE(has_preference_for(u, UNIT_PREFERENCE_FOOD, ITEM_TYPE_MEAT, -1, 19, 3, true));
    EXPECT_TRUE(food->flags & UNIT_PREFERENCE_NOTICED);
    EXPECT_TRUE(has_preference_for(u, UNIT_PREFERENCE_FOOD, ITEM_TYPE_MEAT, 7, -1, 3, false)) << "-1 asks for any";
    EXPECT_FALSE(has_preference_for(u, UNIT_PREFERENCE_FOOD, ITEM_TYPE_MEAT, -1, 19, 4, false));
    // The material index is compared whole, the type by its low 16 bits.
    food->ids[2] = 0x10000 + 19;
    EXPECT_TRUE(has_preference_for(u, UNIT_PREFERENCE_FOOD, ITEM_TYPE_MEAT, -1, 19, 3, false));

    // A like of any item takes only the kinds made of a plain material.
    like(UNIT_PREFERENCE_ITEM, {-1, -1, 0, 5});
    EXPECT_TRUE(has_preference_for(u, UNIT_PREFERENCE_ITEM, ITEM_TYPE_BAR, -1, 0, 5, false));
    EXPECT_FALSE(has_preference_for(u, UNIT_PREFERENCE_ITEM, ITEM_TYPE_FOOD, -1, 0, 5, false));

    unitst soulless;
    // A unit without a soul has no likes to search, and the answer is false even when noticing is
    // allowed.
    EXPECT_FALSE(has_preference_for(soulless, UNIT_PREFERENCE_FOOD, ITEM_TYPE_MEAT, -1, 19, 3, true));
}

TEST_F(unit_gear_test, AppraisalAddsTheValueForEveryLikeMet)
{
    auto *meal = make<item_foodst>(1);
    // Two equal ingredients that both meet the one like show that the value is added per
    // ingredient, not per like.
    for (int i = 0; i < 2; ++i) {
        auto *ing = new item_food_ingredientst();
        ing->item_type = ITEM_TYPE_PLANT;
        ing->mat_type = 419;
        ing->mat_index = 2;
        meal->ingredients.push_back(ing);
    }
    const int32_t meal_value = meal->get_value(nullptr);
    // With a value of 0 every multiple below would be 0 too, and the comparisons would prove
    // nothing.
    ASSERT_GT(meal_value, 0);
    like(UNIT_PREFERENCE_FOOD, {ITEM_TYPE_PLANT, -1, 419, 2}, false);
    EXPECT_EQ(appraise_item_by_preferences(u, *meal, APPRAISE_FOOD, false), 0) << "not noticed yet";
    EXPECT_EQ(appraise_item_by_preferences(u, *meal, APPRAISE_FOOD, true), 2 * meal_value) << "twice the ingredient";
    // Food likes do not count in item mode, even though the call before has marked this one as
    // noticed.
    EXPECT_EQ(appraise_item_by_preferences(u, *meal, APPRAISE_ITEM, true), 0);

    // A made item: its material, its kind and a decoration's material.
    item_weaponst *axe = weapon(2, axe_def);
    axe->mat_type = 0;
    axe->mat_index = 8;
    auto *studs = new itemimprovement_bandsst();
    studs->mat_type = 0;
    studs->mat_index = 8;
    studs->shape = 3;
    axe->improvements.push_back(studs);
    // Taken after the bands are on, so v is the value of the decorated axe, and it is this whole
    // value that is added for each match.
    const int32_t v = axe->get_value(nullptr);
    ASSERT_GT(v, 0);
    like(UNIT_PREFERENCE_MATERIAL, {-1, -1, 0, 8}, false);
    EXPECT_EQ(appraise_item_by_preferences(u, *axe, APPRAISE_ITEM, false), 0);
    EXPECT_EQ(appraise_item_by_preferences(u, *axe, APPRAISE_ITEM, true), 2 * v) << "the axe and its bands";
    like(UNIT_PREFERENCE_ITEM, {ITEM_TYPE_WEAPON, -1, -1, -1});
    // The material like was marked by the call before and still gives 2 * v; the new like of
    // weapons is noticed from the start and adds the third.
    EXPECT_EQ(appraise_item_by_preferences(u, *axe, APPRAISE_ITEM, false), 3 * v);
    // A shape counts only when already noticed, even with `notice`.
    unit_preference *shape = like(UNIT_PREFERENCE_SHAPE, {3}, false);
    EXPECT_EQ(appraise_item_by_preferences(u, *axe, APPRAISE_ITEM, true), 3 * v);
    shape->flags = UNIT_PREFERENCE_NOTICED;
    EXPECT_EQ(appraise_item_by_preferences(u, *axe, APPRAISE_ITEM, false), 4 * v);
    EXPECT_EQ(appraise_item_by_preferences(u, *axe, APPRAISE_FOOD, false), v) << "food mode: only the shape";
}

TEST_F(unit_gear_test, RoundsAreFoundNockedThenLooseThenInQuiversThenBackpacks)
{
    bool loaded = true;
    item_weaponst *bow = weapon(1, bow_def);
    EXPECT_EQ(find_ammo_for_weapon(u, nullptr, nullptr, loaded), nullptr);
    // It started as true, so the call clears the flag even when there is no weapon to search for.
    EXPECT_FALSE(loaded);
    EXPECT_EQ(find_ammo_for_weapon(u, make<item_toolst>(2), nullptr, loaded), nullptr);
    carry(bow, INVENTORY_WEAPON);

    auto *backpack = make<item_backpackst>(3);
    auto *inner_quiver = make<item_quiverst>(4);
    auto *quiver = make<item_quiverst>(5);
    item_ammost *packed = round(10, arrow_def), *deep = round(11, arrow_def), *quivered = round(12, arrow_def);
    put_into(*inner_quiver, *deep);
    put_into(*backpack, *inner_quiver);
    put_into(*backpack, *packed);
    carry(backpack, INVENTORY_WORN);
    // The inner quiver went into the backpack first, so this order comes from the search and not
    // from the contents list.
    EXPECT_EQ(find_ammo_for_weapon(u, bow, nullptr, loaded), packed) << "the backpack's own round before its quiver's";
    // The bolt comes first in the quiver, so the search has to pass over a round of the wrong
    // class and go on.
    put_into(*quiver, *round(13, bolt_def));
    put_into(*quiver, *quivered);
    carry(quiver, INVENTORY_WORN);
    EXPECT_EQ(find_ammo_for_weapon(u, bow, nullptr, loaded), quivered) << "a carried quiver first; bolts are no arrows";
    EXPECT_FALSE(loaded);
    // Naming a container confines the search to it: the worn quiver, which won a moment ago, is
    // left out.
    EXPECT_EQ(find_ammo_for_weapon(u, bow, backpack, loaded), packed);

    item_ammost *nocked = round(14, arrow_def);
    // For a nocked round this field carries the id of the weapon it is nocked on, which ties the
    // arrow to this bow.
    carry(nocked, INVENTORY_NOCKED)->wound_id = bow->id;
    EXPECT_EQ(find_ammo_for_weapon(u, bow, nullptr, loaded), nocked);
    EXPECT_TRUE(loaded);

    // A crossbow holds its loaded bolt.
    item_weaponst *crossbow = weapon(6, crossbow_def);
    item_ammost *bolt = round(15, bolt_def);
    put_into(*crossbow, *bolt);
    // The crossbow was never put in the inventory; its bolt is found by looking into the weapon
    // that was passed in.
    EXPECT_EQ(find_ammo_for_weapon(u, crossbow, nullptr, loaded), bolt);
    EXPECT_TRUE(loaded);

    // Rounds another unit holds, or hauled, are not the unit's to shoot.
    itemdef_weaponst sling_def;
    sling_def.ammo_token = "STONE";
    itemdef_ammost stone_def;
    stone_def.iclass = "STONE";
    item_ammost *stone = round(16, stone_def);
    carry(stone, INVENTORY_HAULED);
    item_weaponst *sling = weapon(7, sling_def);
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), nullptr);
    // The hauled entry stays, so from here on the stone has two entries and the one in the mouth
    // is what can make it usable.
    carry(stone, INVENTORY_IN_MOUTH);
    // The unit under test has id 40, so a holder of 99 is somebody else; with the reference
    // removed the same stone is found.
    stone->add_general_ref(GENERAL_REF_UNIT_HOLDER, 99);
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), nullptr);
    stone->remove_general_refs_of_kind(GENERAL_REF_UNIT_HOLDER);
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), stone);
    sling_def.ammo_token.clear();
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), nullptr) << "no class, no rounds";
}

// A weapon practised under a labor (a mod's sling trained as hunting, say)
// is fired only by a unit whose switch for that labor is on, and only the
// keepstead's switches count; fighting skills have no labor.
TEST_F(unit_gear_test, AWeaponOfALaborSkillWantsItsSwitchInTheKeepstead)
{
    // The fixture does not save the game mode, so this test puts it back itself at the end.
    const int32_t saved_mode = gamemode;
    itemdef_weaponst sling_def;
    // The skill is what leads to the labor: this one is bound to the hunting switch, which the
    // steps below turn off and on.
    sling_def.range_skill = SKILL_SNEAK;
    sling_def.ammo_token = "STONE";
    itemdef_ammost stone_def;
    stone_def.iclass = "STONE";
    item_weaponst *sling = weapon(1, sling_def);
    item_weaponst *bow = weapon(2, bow_def);
    item_ammost *stone = round(10, stone_def), *arrow = round(11, arrow_def);
    // Both rounds are held loose and differ in class, so a null for the sling comes from the labor
    // switch and not from a lack of stones.
    carry(stone, INVENTORY_IN_MOUTH);
    carry(arrow, INVENTORY_IN_MOUTH);
    bool loaded = false;

    gamemode = GAMEMODE_KEEPSTEAD;
    u.labors[LABOR_HUNT] = 0;
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), nullptr);
    EXPECT_EQ(find_ammo_for_weapon(u, bow, nullptr, loaded), arrow) << "the bow skill has no labor";
    u.labors[LABOR_HUNT] = 1;
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), stone);
    u.labors[LABOR_HUNT] = 0;
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), stone) << "switches only bind in the keepstead";
    // The melee skill is mining and its switch is not turned on here, so the stone is refused once
    // more.
    sling_def.range_skill = -1;
    sling_def.melee_skill = SKILL_MINING;
    gamemode = GAMEMODE_KEEPSTEAD;
    EXPECT_EQ(find_ammo_for_weapon(u, sling, nullptr, loaded), nullptr) << "without a ranged skill, the melee one";
    gamemode = saved_mode;
}

TEST_F(unit_gear_test, ReachAndLooseHolding)
{
    auto *backpack = make<item_backpackst>(1);
    auto *flask = make<item_flaskst>(2);
    auto *pouch = make<item_boxst>(3);
    auto *coin = make<item_coinst>(4);
    put_into(*backpack, *flask);
    put_into(*pouch, *coin);
    put_into(*backpack, *pouch);
    carry(backpack, INVENTORY_STRAPPED);
    EXPECT_FALSE(holds_item_loose(u, *backpack, nullptr)) << "strapped on";
    EXPECT_TRUE(holds_item_loose(u, *flask, nullptr)) << "inside what is strapped on";
    // The coin lies in the pouch and the pouch in the backpack, two levels below what is strapped
    // on. can_reach_item gives up on the same coin further down, so the two functions must not be
    // swapped for one another.
    EXPECT_TRUE(holds_item_loose(u, *coin, nullptr)) << "at any depth";
    EXPECT_TRUE(holds_item_loose(u, *coin, backpack));
    EXPECT_FALSE(holds_item_loose(u, *backpack, pouch));
    EXPECT_TRUE(can_reach_item(u, backpack, nullptr));
    EXPECT_TRUE(can_reach_item(u, flask, nullptr)) << "through the backpack";
    EXPECT_FALSE(can_reach_item(u, coin, nullptr)) << "a box in a backpack is not looked into";
    EXPECT_FALSE(can_reach_item(u, nullptr, nullptr));

    auto *held = make<item_toolst>(5);
    for (int16_t mode : {INVENTORY_HAULED, INVENTORY_WEAPON, INVENTORY_IN_MOUTH, INVENTORY_NOCKED}) {
        carry(held, mode);
        EXPECT_TRUE(holds_item_loose(u, *held, nullptr)) << mode;
        // carry appends, so the last entry is the one just added. Removing it leaves a single mode
        // for the held tool in the next round, while the backpack stays at the front.
        delete u.inventory.back();
        u.inventory.pop_back();
    }
    for (int16_t mode : {INVENTORY_WORN, INVENTORY_WRAPPED, INVENTORY_STUCK_IN, INVENTORY_SEWN_INTO}) {
        carry(held, mode);
        EXPECT_FALSE(holds_item_loose(u, *held, nullptr)) << mode;
        delete u.inventory.back();
        u.inventory.pop_back();
    }
    carry(held, INVENTORY_HAULED);
    // Hauling counts as holding loose in the loop above but not as reach, so the two answers
    // differ for the same entry.
    EXPECT_FALSE(can_reach_item(u, held, nullptr)) << "hauled goods are not in reach";
}
