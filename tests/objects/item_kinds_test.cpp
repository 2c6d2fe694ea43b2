// The item kinds, the base item's lifecycle and the factory.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "defs/item/itemdef_tool.h"
#include "defs/world_raws.h"
#include "objects/item_factory.h"
#include "objects/item_history.h"
#include "objects/item_kinds.h"
#include "units/vehicle.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

using item_ptr = std::unique_ptr<itemst>;

// Restores the id counters the items here take from.
struct id_counters_guard {
    // The counters are read when the guard is built. The tests declare it as their first local, so
    // it is destroyed after the items and puts the counters back last.
    int32_t item = next_item_global_id, vehicle = next_vehicle_global_id;
    ~id_counters_guard()
    {
        next_item_global_id = item;
        next_vehicle_global_id = vehicle;
    }
};

TEST(ItemKinds, EveryTypeBuildsItsOwnClassAndAnswersItsType)
{
    id_counters_guard guard;
    // Gathers the runtime class names; two types sharing a class would leave the set smaller than
    // the number of types.
    std::set<std::string> classes;
    for (int16_t type = 0; type < ITEM_TYPE_COUNT; ++type) {
        item_ptr item(new_item_of_type(type, true));
        EXPECT_EQ(item->get_type(), type);
        // Built with true, as for loading, an item takes no id and stays at -1.
        EXPECT_EQ(item->id, -1);
        classes.insert(typeid(*item).name());
    }
    EXPECT_EQ(classes.size(), 93u);
    // Outside the types: a figurine.
    item_ptr stray(new_item_of_type(200, true));
    EXPECT_EQ(stray->get_type(), ITEM_TYPE_FIGURINE);
}

TEST(ItemKinds, EachKindSitsOnItsLayer)
{
    id_counters_guard guard;
    // Constructed kinds are counted first, and direct counts those on none of the five layers
    // asked about. With 64 and 21 out of 93, eight kinds remain on the other layers.
    int constructed = 0, direct = 0;
    for (int16_t type = 0; type < ITEM_TYPE_COUNT; ++type) {
        item_ptr item(new_item_of_type(type, true));
        if (dynamic_cast<item_constructedst *>(item.get())) ++constructed;
        else if (!dynamic_cast<item_craftedst *>(item.get()) && !dynamic_cast<item_body_componentst *>(item.get()) &&
                 !dynamic_cast<item_critterst *>(item.get()) && !dynamic_cast<item_liquipowderst *>(item.get()))
            ++direct;
    }
    EXPECT_EQ(constructed, 64);
    EXPECT_EQ(direct, 21);
    item_ptr food(new_item_of_type(ITEM_TYPE_FOOD, true));
    EXPECT_TRUE(dynamic_cast<item_craftedst *>(food.get()));
    // Food has the crafted layer without the constructed one, so code that casts to the
    // constructed class must expect null for it.
    EXPECT_FALSE(dynamic_cast<item_constructedst *>(food.get()));
    item_ptr drink(new_item_of_type(ITEM_TYPE_DRINK, true));
    EXPECT_TRUE(dynamic_cast<item_liquidst *>(drink.get()));
    item_ptr powder(new_item_of_type(ITEM_TYPE_POWDER_MISC, true));
    EXPECT_TRUE(dynamic_cast<item_powderst *>(powder.get()));
    item_ptr piece(new_item_of_type(ITEM_TYPE_CORPSEPIECE, true));
    EXPECT_TRUE(dynamic_cast<item_body_componentst *>(piece.get()));
    item_ptr pet(new_item_of_type(ITEM_TYPE_PET, true));
    EXPECT_TRUE(dynamic_cast<item_critterst *>(pet.get()));
}

TEST(ItemKinds, DefaultsOfTheKindsThatDifferFromTheBase)
{
    id_counters_guard guard;
    item_barst bar(true);
    EXPECT_EQ(bar.get_subtype(), -1);
    EXPECT_EQ(bar.get_mat_type(), 0);
    EXPECT_EQ(bar.get_mat_index(), -1);
    EXPECT_EQ(bar.get_dimension(), 150);
    item_woodst wood(true);
    EXPECT_EQ(wood.get_mat_type(), 419);
    item_meatst meat(true);
    EXPECT_EQ(meat.get_mat_type(), 19);
    item_threadst thread(true);
    EXPECT_EQ(thread.get_dimension(), 15000);
    EXPECT_EQ(thread.dye.dye_mat_type, -1);
    item_clothst cloth(true);
    EXPECT_EQ(cloth.get_dimension(), 10000);
    EXPECT_EQ(cloth.get_mat_type(), -1);
    item_eggst egg(true);
    EXPECT_EQ(egg.egg_values[4], 9);
    EXPECT_EQ(egg.get_base_volume(), 1);
    item_toolst tool(true);
    EXPECT_EQ(tool.get_vehicle_id(), -1);
    EXPECT_EQ(tool.stockpile.stockpile_x, -30000);
    // Held through the base pointer because the size figures and the race belong to the body
    // component layer.
    item_body_componentst *corpse = new item_corpsest(true);
    EXPECT_EQ(corpse->size_info[2], 363);
    EXPECT_EQ(corpse->size_info[4], 410);
    EXPECT_EQ(corpse->get_race(), -1);
    delete corpse;
}

struct volume_case {
    int16_t type;
    int32_t stack;
    // A value of 0 or more replaces the dimension the kind was built with.
    int32_t dimension;  // -1: the kind's own
    int32_t volume;
};

TEST(ItemKinds, StackVolumes)
{
    id_counters_guard guard;
    const volume_case cases[] = {
        {ITEM_TYPE_COIN, 16, -1, 1},       {ITEM_TYPE_COIN, 1, -1, 1},     {ITEM_TYPE_COIN, 40, -1, 2},
        {ITEM_TYPE_THREAD, 1, 15000, 30},  {ITEM_TYPE_THREAD, 1, 1, 1},    {ITEM_TYPE_CLOTH, 1, 10000, 20},
        {ITEM_TYPE_BOULDER, 1, -1, 10000}, {ITEM_TYPE_MEAT, 3, -1, 600},   {ITEM_TYPE_EARRING, 2, -1, 6},
        {ITEM_TYPE_BIN, 1, -1, 1500},      {ITEM_TYPE_DRINK, 5, -1, 300},  {ITEM_TYPE_SKIN_TANNED, 1, -1, 500},
        {ITEM_TYPE_STATUE, 1, -1, 6000},   {ITEM_TYPE_SEEDS, 4, -1, 40},   {ITEM_TYPE_BOLT_THROWER_PARTS, 1, -1, 1000},
    };
    for (const volume_case &c : cases) {
        item_ptr item(new_item_of_type(c.type, true));
        item->set_stack_size(c.stack);
        if (c.dimension >= 0) item->set_dimension(c.dimension);
        // Volumes divide down but do not fall below 1: a thread of 15000 gives 30, or 500 to the
        // unit, while a thread of 1 would come to 0 and still gives 1. Forty coins give 2 and a
        // single coin 1.
        EXPECT_EQ(get_item_stack_volume(*item), c.volume) << "type " << c.type;
    }
}

// The first three fields are the input, the rest the answer and the two values left behind.
struct consume_case {
    int32_t stack, dimension, amount;
    bool used_up;
    int32_t stack_after, dimension_after;
};

TEST(ItemKinds, UsingUpAnAmountOfADivisibleKind)
{
    const consume_case cases[] = {
        {1, 15000, 15000, true, 1, 0},  // a whole thread
        {1, 15000, 14999, false, 1, 1},
        {3, 150, 200, false, 1, 150},   // one whole bar, one more for the remainder
        {2, 150, 150, false, 1, 150},
        {2, 150, 300, true, 0, 150},
        {3, 150, 0, false, 3, 150},     // nothing asked of a stack
        {2, 0, 10, true, 2, 0},
        {0, 150, 10, true, 0, 150},
    };
    for (const consume_case &c : cases) {
        // The call changes both arguments in place, so it works on copies and the case table stays
        // constant.
        int32_t stack = c.stack, dimension = c.dimension;
        // Worked through for a stack of 3 at 150 with 200 asked: one whole piece covers 150, the
        // missing 50 costs a second piece, and one piece of 150 remains. A single piece shrinks
        // instead, from 15000 to 1 when 14999 is taken. When a single piece is used up its
        // dimension reaches 0 and the stack stays 1; a larger stack drops to 0 and keeps its
        // dimension.
        EXPECT_EQ(consume_item_dimension(stack, dimension, c.amount), c.used_up) << c.stack << " " << c.amount;
        EXPECT_EQ(stack, c.stack_after);
        EXPECT_EQ(dimension, c.dimension_after);
    }
    // The base rule for kinds without a dimension only answers.
    item_meatst meat(true);
    EXPECT_TRUE(meat.consume_dimension(1));
    EXPECT_FALSE(meat.consume_dimension(0));
}

TEST(ItemKinds, PlantIndexOnlyForPlantMaterials)
{
    item_plantst plant(true);
    plant.mat_type = 418;
    EXPECT_EQ(plant.get_plant_index(), -1);
    plant.mat_type = 619;
    EXPECT_EQ(plant.get_plant_index(), -1);
    plant.mat_type = 500;
    plant.mat_index = 70000;
    // The index is cut to 16 bits on the way out: 70000 - 65536 = 4464.
    EXPECT_EQ(plant.get_plant_index(), 4464);
}

TEST(ItemKinds, CreatureKindsKeepRaceAndCasteAsTheirMaterial)
{
    item_fish_rawst fish(true);
    // For this kind the material setters write race and caste, so either pair of getters reads the
    // same two values back.
    fish.set_mat_type(12);
    fish.set_mat_index(3);
    EXPECT_EQ(fish.get_race(), 12);
    EXPECT_EQ(fish.get_caste(), 3);
    EXPECT_EQ(fish.get_mat_type(), 12);
    EXPECT_EQ(fish.get_mat_index(), 3);
}

TEST(ItemSplit, SplittingMeatKeepsMaterialAndRotTimerInANewItem)
{
    id_counters_guard guard;
    // Built with false, so the meat takes a real id and the part's id can be compared with it.
    auto meat = std::make_unique<item_meatst>(false);
    meat->stack_size = 5;
    meat->mat_type = 25;
    meat->mat_index = 4;
    meat->rot_timer = 77;
    // The part is a new item that the caller owns here. The two pieces leave the source, so 5
    // becomes 3.
    item_ptr part(meat->split_off(2, false));
    ASSERT_EQ(part->get_type(), ITEM_TYPE_MEAT);
    EXPECT_NE(part->id, meat->id);
    EXPECT_EQ(meat->stack_size, 3);
    EXPECT_EQ(part->get_stack_size(), 2);
    EXPECT_EQ(part->get_mat_type(), 25);
    EXPECT_EQ(part->get_mat_index(), 4);
    EXPECT_EQ(part->get_rot_timer(), 77);
}

TEST(ItemSplit, APartCarriesWearTemperatureHistoryAndContaminantsInReverse)
{
    id_counters_guard guard;
    auto head = std::make_unique<item_ballistaarrowheadst>(false);
    head->stack_size = 4;
    head->edge = 900;
    head->wear = 2;
    head->wear_timer = 1234;
    head->temperature = 10200;
    head->temperature_fraction = 17;
    head->inherited_value = 55;
    head->flags |= ITEM_FLAG_FORBID | ITEM_FLAG_ON_GROUND;
    head->flags &= ~ITEM_FLAG_ON_GROUND;
    head->special_records = new std::vector<item_special_recordst *>{new item_special_recordst{3, 40, 9}};
    head->history_record = new item_history_block();
    head->history_record->attack_uses = 6;
    head->history_record->kill_tally = new item_kill_tallyst();
    head->history_record->kill_tally->events = {5, 8};
    // Two contaminants in a known order, 7 before 8, so that the reversal in the part can be seen.
    for (int16_t mat : {7, 8}) {
        auto *c = new contaminantst();
        c->mat_type = mat;
        c->amount = 100;
        head->contaminants.push_back(c);
    }
    item_ptr part_item(head->split_off(1, false));
    auto *part = static_cast<item_ballistaarrowheadst *>(part_item.get());
    EXPECT_EQ(part->edge, 900);
    EXPECT_EQ(part->wear, 2);
    EXPECT_EQ(part->wear_timer, 1234);
    EXPECT_EQ(part->temperature, 10200);
    EXPECT_EQ(part->temperature_fraction, 17);
    EXPECT_EQ(part->inherited_value, 55);
    EXPECT_TRUE(part->flags & ITEM_FLAG_FORBID);
    ASSERT_TRUE(part->special_records);
    ASSERT_EQ(part->special_records->size(), 1u);
    EXPECT_EQ((*part->special_records)[0]->value, 40);
    // The copied record keeps its value of 40 but starts with its flags at 0.
    EXPECT_EQ((*part->special_records)[0]->flags, 0);
    ASSERT_TRUE(part->history_record && part->history_record->kill_tally);
    // The tally is a copy of its own, so a later kill with one item does not show on the other.
    EXPECT_NE(part->history_record->kill_tally, head->history_record->kill_tally);
    EXPECT_EQ(part->history_record->kill_tally->events, (std::vector<int32_t>{5, 8}));
    EXPECT_EQ(part->history_record->attack_uses, 6);
    ASSERT_EQ(part->contaminants.size(), 2u);
    EXPECT_EQ(part->contaminants[0]->mat_type, 8);
    EXPECT_EQ(part->contaminants[1]->mat_type, 7);
    // The contaminants are copied, not moved: the source still has both.
    EXPECT_EQ(head->contaminants.size(), 2u);
}

TEST(ItemSplit, EggsOwnTheirGenesAndCartsLeaveTheirVehicle)
{
    id_counters_guard guard;
    auto egg = std::make_unique<item_eggst>(false);
    egg->stack_size = 2;
    egg->genes_a = new std::vector<uint8_t>{1, 2, 3};
    {
        // The part dies at the end of this block. The egg's genes are read after it, which would
        // fail if the two had shared one vector.
        item_ptr part(egg->split_off(1, false));
        auto *copy = static_cast<item_eggst *>(part.get());
        ASSERT_TRUE(copy->genes_a);
        EXPECT_NE(copy->genes_a, egg->genes_a);
        EXPECT_EQ(copy->genes_b, nullptr);
    }
    EXPECT_EQ(*egg->genes_a, (std::vector<uint8_t>{1, 2, 3}));

    auto tool = std::make_unique<item_toolst>(false);
    tool->stack_size = 2;
    tool->vehicle_id = 9;
    tool->stockpile.stockpile_id = 4;
    tool->quality = 3;
    item_ptr part(tool->split_off(1, false));
    auto *copy = static_cast<item_toolst *>(part.get());
    // One vehicle belongs to one item, so the link stays with the source, while the stockpile link
    // and the quality are copied.
    EXPECT_EQ(copy->vehicle_id, -1);
    EXPECT_EQ(copy->stockpile.stockpile_id, 4);
    EXPECT_EQ(copy->quality, 3);

    auto sheet = std::make_unique<item_sheetst>(false);
    sheet->stack_size = 2;
    sheet->set_paste();
    sheet->set_pressed();
    sheet->dimension = 321;
    item_ptr sheet_part(sheet->split_off(1, false));
    EXPECT_TRUE(sheet_part->is_pressed());
    EXPECT_EQ(sheet_part->get_dimension(), 321);
}

TEST(ItemLifecycle, LoadingConstructorTakesNoIdAndTouchesNoList)
{
    id_counters_guard guard;
    // A fixed start makes the ids predictable: the loaded item must leave 500 untouched and the
    // made one must take it.
    next_item_global_id = 500;
    const size_t listed = world.items.all_items.size();
    item_ptr loaded(new_item_of_type(ITEM_TYPE_BAR, true));
    EXPECT_EQ(loaded->id, -1);
    EXPECT_EQ(next_item_global_id, 500);
    EXPECT_EQ(world.items.all_items.size(), listed);
    item_ptr made(new_item_of_type(ITEM_TYPE_BAR, false));
    EXPECT_EQ(made->id, 500);
    EXPECT_EQ(next_item_global_id, 501);
    EXPECT_EQ(find_item_by_id(world.items.all_items, 500), made.get());
    // Destroying the item also takes it out of the world's list, so the lookup below finds
    // nothing.
    made.reset();
    EXPECT_EQ(find_item_by_id(world.items.all_items, 500), nullptr);
}

TEST(ItemLifecycle, SortedItemVectors)
{
    item_barst a(true), b(true), c(true), twin(true);
    a.id = 4;
    b.id = 9;
    c.id = 6;
    twin.id = 9;
    std::vector<itemst *> v;
    EXPECT_EQ(find_item_by_id(v, 4), nullptr);
    EXPECT_EQ(insert_item_sorted_by_id(&a, v), 0);
    EXPECT_EQ(insert_item_sorted_by_id(&b, v), 1);
    // The return value is the position taken: 6 goes between 4 and 9, at 1. An id already present
    // is refused with -1, and the vector stays as it was.
    EXPECT_EQ(insert_item_sorted_by_id(&c, v), 1);
    EXPECT_EQ(insert_item_sorted_by_id(&twin, v), -1);
    EXPECT_EQ(v, (std::vector<itemst *>{&a, &c, &b}));
    EXPECT_EQ(get_index_of_item_by_id(9, v), 2);
    EXPECT_EQ(get_index_of_item_by_id(5, v), -1);
    EXPECT_EQ(find_item_by_id(v, -1), nullptr);
    EXPECT_EQ(find_item_by_id(v, 6), &c);
    // A destroyed item whose slot holds another item of its id leaves it.
    world.items.all_items.push_back(&twin);
    {
        auto *other = new item_barst(true);
        other->id = 9;
        delete other;
    }
    EXPECT_EQ(find_item_by_id(world.items.all_items, 9), &twin);
    // The twin is a local, so its pointer must leave the global list before the test ends.
    world.items.all_items.pop_back();
    // The destructors look items up by id in the world's list; -1 leaves them nothing to find
    // there.
    a.id = b.id = c.id = twin.id = -1;
}

TEST(ItemLifecycle, FindingByIdAmongDenseAndSkewedIds)
{
    // Dense runs, a far outlier and gaps: every id is found, no other.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 300; ++i) ids.push_back(i);
    // This run ends at 5000 + 3 * 49 = 5147, with two unused ids between neighbours.
    for (int32_t i = 0; i < 50; ++i) ids.push_back(5000 + 3 * i);
    ids.push_back(2000000000);
    std::vector<std::unique_ptr<item_barst>> items;
    std::vector<itemst *> v;
    for (int32_t id : ids) {
        items.push_back(std::make_unique<item_barst>(true));
        items.back()->id = id;
        v.push_back(items.back().get());
    }
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(find_item_by_id(v, ids[i]), v[i]) << ids[i];
    // The probes fall before the first id, right after the dense run, on both sides of 5000, just
    // past 5147, just under the outlier and at the largest int, where a search that estimates
    // positions could step out of range or overflow.
    for (int32_t missing : {-5, 300, 4999, 5001, 5148, 1999999999, 2147483647}) EXPECT_EQ(find_item_by_id(v, missing), nullptr);
    for (auto &item : items) item->id = -1;
}

TEST(ItemLifecycle, WearAgeAndStack)
{
    id_counters_guard guard;
    item_chairst chair(false);
    // A wear level takes 806400 points. At 806399 the level is still 0; one more point raises it
    // to 1 and starts the timer again from 0.
    EXPECT_FALSE(chair.add_wear_and_check(806399, false, false));
    EXPECT_EQ(chair.wear, 0);
    EXPECT_FALSE(chair.add_wear_and_check(1, false, false));
    EXPECT_EQ(chair.wear, 1);
    EXPECT_EQ(chair.wear_timer, 0);

    item_chairst artifact(false);
    artifact.flags |= ITEM_FLAG_ARTIFACT;
    // Five levels' worth of wear leaves an artifact untouched, and even its timer does not move.
    EXPECT_FALSE(artifact.add_wear_and_check(806400 * 5, false, false));
    EXPECT_EQ(artifact.wear, 0);
    EXPECT_EQ(artifact.wear_timer, 0);

    item_chairst worn(false);
    worn.set_wear(3);
    // Level 3 is the last one; a further full level destroys the item, which the true result
    // reports.
    EXPECT_TRUE(worn.add_wear_and_check(806400, false, false));
    EXPECT_TRUE(worn.flags & ITEM_FLAG_REMOVED);
    EXPECT_TRUE(worn.flags & ITEM_FLAG_PENDING_DELETION);

    worn.age = ITEM_AGE_CAP - 5;
    // 95 of the 100 would go past the cap, so the age stops exactly there.
    EXPECT_FALSE(worn.add_age(100));
    EXPECT_EQ(worn.age, ITEM_AGE_CAP);

    worn.set_stack_size(-4);
    // Negative sizes are held at 0, both when set directly and when a negative amount is added.
    EXPECT_EQ(worn.stack_size, 0);
    worn.add_stack_size(-1);
    EXPECT_EQ(worn.stack_size, 0);
    // A wear level re-enters the item into the world's lists; these items
    // live on the stack and must leave them before they go.
    for (itemst *item : {static_cast<itemst *>(&chair), static_cast<itemst *>(&artifact), static_cast<itemst *>(&worn)})
        item->remove_from_world_lists();
    // The worn chair was queued for deletion but lives on the stack, so the queue must forget it
    // before anything tries to free it.
    world.items.pending_deletion.erase(&worn);
}

TEST(ItemLifecycle, WeightPairCarriesAndBorrows)
{
    int32_t whole = 0, millionths = 500000;
    // 500000 + 600000 = 1100000 millionths, so one whole is carried and 100000 stay.
    add_weight_amount(whole, millionths, 0, 600000);
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(millionths, 100000);
    add_weight_amount(whole, millionths, 0, 600000);
    EXPECT_EQ(millionths, 700000);
    // 700000 - 1500000 = -800000, so one whole is borrowed: 1 becomes 0 and 200000 remain.
    add_weight_amount(whole, millionths, 0, -1500000);
    EXPECT_EQ(whole, 0);
    EXPECT_EQ(millionths, 200000);
    whole = 0;
    millionths = 500000;
    // Exactly a million must carry too, which keeps the smaller part below 1000000.
    add_weight_amount(whole, millionths, 0, 500000);
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(millionths, 0);
}

TEST(ItemLifecycle, StackableKinds)
{
    item_powder_miscst powder(true);
    // Whether powder stacks depends on its material: 419 does, 0 does not.
    powder.mat_type = 419;
    EXPECT_TRUE(powder.is_stackable_kind());
    powder.mat_type = 0;
    EXPECT_FALSE(powder.is_stackable_kind());
    EXPECT_TRUE(item_coinst(true).is_stackable_kind());
    EXPECT_FALSE(item_barst(true).is_stackable_kind());
    item_threadst web(true);
    EXPECT_TRUE(web.is_storable_good());
    web.flags |= ITEM_FLAG_WEB;
    EXPECT_FALSE(web.is_storable_good());
}

// ---- the factory ----

TEST(ItemFactory, TypeNoneMakesNothingAndEveryOtherCallOneId)
{
    id_counters_guard guard;
    next_item_global_id = 1000;
    // Type -1 gives null and uses up no id, so callers must check the result.
    EXPECT_EQ(item_handlerst_create_item(-1, -1, 0, 0, -1, false), nullptr);
    EXPECT_EQ(next_item_global_id, 1000);
    for (int16_t type : {int16_t(0), int16_t(23), int16_t(36), int16_t(92), int16_t(200)}) {
        const int32_t before = next_item_global_id;
        item_ptr item(item_handlerst_create_item(type, 0, 0, 3, -1, false));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->id, before);
        EXPECT_EQ(next_item_global_id, before + 1);
        // Types 36 and 200 both come out as figurines, and each still takes exactly one id.
        if (type == 36 || type == 200) {
            EXPECT_EQ(item->get_type(), ITEM_TYPE_FIGURINE);
        }
    }
}

TEST(ItemFactory, MaterialAndSubtypeGoToTheKindsFields)
{
    id_counters_guard guard;
    item_ptr bar(item_handlerst_create_item(ITEM_TYPE_BAR, 2, 0, 7, -1, false));
    EXPECT_EQ(bar->get_subtype(), 2);
    EXPECT_EQ(bar->get_mat_index(), 7);
    // For a fish the material pair arrives as race 14 and caste 1.
    item_ptr fish(item_handlerst_create_item(ITEM_TYPE_FISH, -1, 14, 1, -1, true));
    EXPECT_EQ(fish->get_race(), 14);
    EXPECT_EQ(fish->get_caste(), 1);
    // No weapon definitions: the subtype stays unset.
    item_ptr weapon(item_handlerst_create_item(ITEM_TYPE_WEAPON, 3, 0, 0, -1, false));
    EXPECT_EQ(weapon->get_subtype(), -1);
}

TEST(ItemFactory, SubtypeOutOfRangeTakesTheFirstDefinitionAndACartGetsAVehicle)
{
    id_counters_guard guard;
    itemdef_handlerst &defs = world.raws.itemdefs;
    auto *plain = static_cast<itemdef_toolst *>(defs.create(ITEMDEF_TYPE_TOOL));
    auto *cart = static_cast<itemdef_toolst *>(defs.create(ITEMDEF_TYPE_TOOL));
    // This use is what makes the factory create a vehicle; the plain tool has none and leaves the
    // vehicle counter at 70.
    cart->tool_use = {ITEM_TOOL_USE_TRACK_CART};
    next_vehicle_global_id = 70;
    {
        // No definition matches subtype 9, so the tool takes the first one instead of staying
        // unset as the weapon did without definitions.
        item_ptr tool(item_handlerst_create_item(ITEM_TYPE_TOOL, 9, 0, 0, -1, false));
        EXPECT_EQ(tool->get_subtype(), plain->id);
        EXPECT_EQ(tool->get_vehicle_id(), -1);
        EXPECT_EQ(next_vehicle_global_id, 70);
        item_ptr cart_item(item_handlerst_create_item(ITEM_TYPE_TOOL, cart->id, 0, 0, -1, false));
        EXPECT_EQ(cart_item->get_vehicle_id(), 70);
        EXPECT_EQ(next_vehicle_global_id, 71);
        ASSERT_FALSE(world.vehicles.empty());
        EXPECT_EQ(world.vehicles.back()->item_id, cart_item->id);
    }
    // The items died with the block above, so the vehicles and then the definitions can go without
    // an item still pointing at them.
    for (vehiclest *v : world.vehicles) delete v;
    world.vehicles.clear();
    defs.clear();
}

}  // namespace
