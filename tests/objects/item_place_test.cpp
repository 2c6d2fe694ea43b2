// Where an item is: through the containers and units that hold it, on and
// off the ground, liquids poured into a tile, and the links stripped in each
// removal mode.

#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "history/entity.h"
#include "history/history_event_artifact_destroyed.h"
#include "history/incident.h"
#include "history/stale_rumours.h"
#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_move_into_container.h"
#include "objects/support/item_links.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/world_cleanup.h"

namespace {

// A reference of any kind that names only an id, for the kinds whose own
// class the item code needs nothing of.
class plain_ref : public general_refst {
public:
    // Both numbers are handed back unchanged, so a test can make a reference of any kind without
    // its real class.
    int32_t kind, target;
    plain_ref(int32_t k, int32_t t) : kind(k), target(t) {}
    int32_t get_type() const override { return kind; }
    int32_t get_id() const override { return target; }
};

// Gives each test a map of one block with a floor, and empty item and unit lists around it.
class ItemPlace : public local_map_test {
protected:
    // Other suites may leave items in the shared lists; start and end empty.
    ItemPlace()
    {
        clear_lists();
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    }
    ~ItemPlace() override { clear_lists(); }
    // Only the pointers are dropped and nothing is deleted. Units must go as well, since tests
    // list units that live on their own stack. The loop starts at 1 and leaves list 0 as it is.
    static void clear_lists()
    {
        for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
        world.units_all.clear();
    }
    // The stack size serves as the amount of liquid, and it decides whether and how deep the item
    // pours.
    static item_liquid_miscst *liquid(int16_t mat_type, int32_t mat_index, int32_t units)
    {
        auto *item = new item_liquid_miscst(false);
        item->mat_type = mat_type;
        item->mat_index = mat_index;
        item->stack_size = units;
        return item;
    }
};

// Follows a chain from coin to bag to chest to unit to cage, and only the cage lies on the ground.
TEST_F(ItemPlace, AnItemDeepInsideAnswersTheOutermostPlace)
{
    auto *cage = new item_cagest(false);
    cage->move_to_ground(3, 4, 0);
    unitst unit;
    unit.id = 50;
    // The unit's own position differs from the cage's on purpose. A lookup that stopped at the
    // unit would answer 9, 9 and not 3, 4.
    unit.pos.x = 9;
    unit.pos.y = 9;
    unit.pos.z = 0;
    world.units_all.push_back(&unit);
    auto *held = new general_ref_contained_in_itemst();
    // The unit is caged through this reference together with the flag set below.
    held->item_id = cage->id;
    unit.general_refs.push_back(held);
    unit.flags1 |= UNIT_FLAGS1_CAGED;
    itemst *chest = new item_boxst(false), *bag = new item_bagst(false), *coin = new item_coinst(false);
    // The chest is carried by the unit, so its holder is a unit reference and not a container
    // item.
    chest->add_general_ref(GENERAL_REF_UNIT_HOLDER, unit.id);
    chest->flags |= ITEM_FLAG_IN_CONTAINER;
    put_item_in(*chest, *bag);
    put_item_in(*bag, *coin);
    int16_t x, y, z;
    coin->get_map_position(x, y, z);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(z, 0);

    // Out of play: nowhere, whatever `pos` holds.
    coin->pos.x = coin->pos.y = coin->pos.z = 5;
    coin->flags |= ITEM_FLAG_REMOVED;
    coin->get_map_position(x, y, z);
    // A coordinate of -30000 stands for no place at all.
    EXPECT_EQ(x, -30000);
    // The list is emptied before the reference is deleted, so the unit is not left pointing at it.
    unit.general_refs.clear();
    delete held;
}

TEST_F(ItemPlace, TheTileKeepsItsItemBitUntilTheLastItemGoes)
{
    auto *a = new item_rockst(false), *b = new item_rockst(false);
    a->move_to_ground(5, 5, 0);
    b->move_to_ground(5, 5, 0);
    map_blockst *block = block_at(5, 5, 0);
    a->leave_ground(false, false);
    // The bit belongs to the tile and not to one item, so it must stay while the second rock still
    // lies there.
    EXPECT_TRUE(block->occupancy[5][5] & OCC_ITEMS);
    b->leave_ground(false, false);
    EXPECT_FALSE(block->occupancy[5][5] & OCC_ITEMS);
    EXPECT_TRUE(block->items.empty());
}

// One row of the pouring table: the item's material and amount, the tile's liquid before, and what
// is expected afterwards.
struct pour_case {
    int16_t mat_type;
    int32_t mat_index;
    int32_t units;
    int8_t depth_before;
    uint32_t kind_before;
    bool poured;
    int32_t depth_after;
    bool magma_after;
};

TEST_F(ItemPlace, WaterAndMagmaInQuantityPourIntoTheTile)
{
    // At 99 units nothing pours. At 100 the item is used up, but the depth stays 0; 350 units
    // raise it by one and 700 by two. The 2800 units on top of depth 2 stop at 7, the deepest a
    // tile gets here. Material 0 with index -1 is poured as magma.
    const pour_case cases[] = {
        {MATERIAL_TYPE_WATER, 0, 99, 0, LIQUID_WATER, false, 0, false},
        {MATERIAL_TYPE_WATER, 0, 100, 0, LIQUID_WATER, true, 0, false},
        {MATERIAL_TYPE_WATER, 0, 350, 0, LIQUID_WATER, true, 1, false},
        {MATERIAL_TYPE_WATER, 0, 2800, 2, LIQUID_WATER, true, 7, false},
        {0, -1, 700, 1, LIQUID_MAGMA, true, 3, true},
        // Water meets magma: no depth rises, the magma is quenched.
        {MATERIAL_TYPE_WATER, 0, 700, 4, LIQUID_MAGMA, true, 0, false},
    };
    for (const pour_case &c : cases) {
        set_liquid_at(6, 6, 0, c.depth_before, c.kind_before);
        item_liquid_miscst *item = liquid(c.mat_type, c.mat_index, c.units);
        // move_to_ground returns true when the item went into the tile. A poured item is then out
        // of play and does not lie on the ground.
        EXPECT_EQ(item->move_to_ground(6, 6, 0), c.poured) << c.units;
        const uint32_t d = designation(6, 6, 0);
        EXPECT_EQ((int32_t)(d & DESIG_LIQUID_DEPTH), c.depth_after) << c.units;
        EXPECT_EQ((d & DESIG_MAGMA) != 0, c.magma_after) << c.units;
        if (c.poured) {
            EXPECT_TRUE(item->flags & ITEM_FLAG_REMOVED);
            EXPECT_FALSE(item->flags & ITEM_FLAG_ON_GROUND);
        } else {
            EXPECT_TRUE(item->flags & ITEM_FLAG_ON_GROUND);
        }
        // Both the liquid and the floor are put back, so that what one case did to the tile, such
        // as quenching magma, cannot reach the next.
        set_liquid_at(6, 6, 0, 0, LIQUID_WATER);
        set_tile(6, 6, 0, TILETYPE_LAYER_FLOOR_1);
    }
    // Drinks and powders never pour.
    for (item_liquipowderst *item : {static_cast<item_liquipowderst *>(new item_drinkst(false)),
                                     static_cast<item_liquipowderst *>(new item_powder_miscst(false))}) {
        // 5000 units of water would be far more than enough to pour, so it is the item's kind that
        // stops it.
        item->mat_type = MATERIAL_TYPE_WATER;
        item->stack_size = 5000;
        EXPECT_FALSE(item->move_to_ground(7, 7, 0));
        EXPECT_TRUE(item->flags & ITEM_FLAG_ON_GROUND);
    }
}

// Each mode of remove_all_refs strips a different set of links. Plain references stand in for
// them, because only the kind number matters here.
TEST_F(ItemPlace, RemovalModesKeepWhatTheyKeep)
{
    // Mode 0 keeps only the artifact link.
    auto *relic = new item_crownst(false);
    relic->general_refs.push_back(new plain_ref(GENERAL_REF_IS_ARTIFACT, 7));
    relic->general_refs.push_back(new plain_ref(31, 2));
    relic->general_refs.push_back(new plain_ref(16, 3));
    relic->remove_all_refs(0);
    ASSERT_EQ(relic->general_refs.size(), 1u);
    EXPECT_EQ(relic->general_refs[0]->get_type(), GENERAL_REF_IS_ARTIFACT);

    // Mode 2 keeps zone, cage and display assignments and ownership, not the
    // holder.
    auto *moved = new item_crownst(false);
    // The first four kinds must survive mode 2 and the last two must go. The comparison also
    // proves that the survivors keep their order.
    for (int32_t kind : {31, 35, 68, 16, 61, 32})
        moved->general_refs.push_back(new plain_ref(kind, 1));
    moved->remove_all_refs(2);
    std::vector<int32_t> kept;
    for (general_refst *ref : moved->general_refs) kept.push_back(ref->get_type());
    EXPECT_EQ(kept, (std::vector<int32_t>{31, 35, 68, 16}));

    // Mode 1 drops the zone link; mode 3 only activity links and stays on the
    // ground.
    moved->remove_all_refs(1);
    kept.clear();
    for (general_refst *ref : moved->general_refs) kept.push_back(ref->get_type());
    // Mode 1 takes away 31, 35 and 68 and leaves just 16.
    EXPECT_EQ(kept, (std::vector<int32_t>{16}));
    moved->move_to_ground(2, 2, 0);
    // The new reference of kind 61 is the one mode 3 should take. The count of one at the end is
    // the 16 that was already there.
    moved->general_refs.push_back(new plain_ref(61, 1));
    moved->flags |= ITEM_FLAG_CLAIMED;
    moved->remove_all_refs(3);
    EXPECT_TRUE(moved->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_FALSE(moved->flags & ITEM_FLAG_CLAIMED);
    EXPECT_EQ(moved->general_refs.size(), 1u);
}

TEST_F(ItemPlace, AStrippedContainerLeavesItsContentsNowhere)
{
    itemst *chest = new item_boxst(false), *gem = new item_gemst(false);
    chest->move_to_ground(4, 4, 0);
    put_item_in(*chest, *gem);
    // Stripping the chest cuts the link on both sides. The gem then has neither a container nor a
    // tile, so it is put out of play, and the chest itself leaves the ground.
    chest->remove_all_refs(0);
    EXPECT_TRUE(chest->general_refs.empty());
    EXPECT_TRUE(gem->general_refs.empty());
    EXPECT_TRUE(gem->flags & ITEM_FLAG_REMOVED);
    int16_t x, y, z;
    gem->get_map_position(x, y, z);
    EXPECT_EQ(x, -30000);
    EXPECT_FALSE(chest->flags & ITEM_FLAG_ON_GROUND);

    // Mode 4 keeps the container link both ways.
    itemst *bag = new item_bagst(false), *ring = new item_ringst(false);
    put_item_in(*bag, *ring);
    ring->remove_all_refs(4);
    EXPECT_TRUE(ring->has_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, bag->id));
    EXPECT_TRUE(bag->has_general_ref(GENERAL_REF_CONTAINS_ITEM, ring->id));
    // Mode 1 does cut the container link. The bag's side is mended too: its reference goes, and
    // with its only content gone the contents flag is cleared.
    ring->remove_all_refs(1);
    EXPECT_FALSE(bag->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM));
    EXPECT_FALSE(bag->flags & ITEM_FLAG_HAS_CONTENTS);
}

TEST_F(ItemPlace, ReferencesAreFoundOldestFirstAndRemovedNewestFirst)
{
    auto *item = new item_rockst(false);
    item->add_general_ref(GENERAL_REF_CONTAINS_ITEM, 4);
    item->add_general_ref(GENERAL_REF_CONTAINS_ITEM, 9);
    item->flags |= ITEM_FLAG_WEIGHT_VALID;
    // An id of -1 matches any reference of the kind. Of 4 and 9 the later one, 9, is removed.
    EXPECT_TRUE(item->remove_general_ref(GENERAL_REF_CONTAINS_ITEM, -1));
    // What the item holds has changed, so its stored weight no longer counts as valid.
    EXPECT_FALSE(item->flags & ITEM_FLAG_WEIGHT_VALID);
    EXPECT_TRUE(item->has_general_ref(GENERAL_REF_CONTAINS_ITEM, 4));
    EXPECT_FALSE(item->has_general_ref(GENERAL_REF_CONTAINS_ITEM, 9));
    // The result is false when no reference of that kind was there to remove.
    EXPECT_FALSE(item->remove_general_ref(GENERAL_REF_UNIT_HOLDER, -1));
    EXPECT_TRUE(item->remove_general_refs_of_kind(GENERAL_REF_CONTAINS_ITEM));
    EXPECT_FALSE(item->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM));
}

TEST_F(ItemPlace, DestroyingParksTheItemAndLeavesEveryList)
{
    auto *item = new item_meatst(false);
    const int32_t id = item->id;
    item->add_to_world_lists(true);
    item->move_to_ground(1, 1, 0);
    // The item leaves every list but is not freed yet; it waits in pending_deletion.
    item_list_remove_and_destroy(item, true);
    EXPECT_EQ(find_item_by_id(world.items.all_items, id), nullptr);
    EXPECT_EQ(world.items.pending_deletion.count(item), 1u);
    for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n)
        EXPECT_EQ(id_vector_search(*world.items.list(n), id), -1) << n;
    // The set must let go of the pointer before the item is deleted by hand.
    world.items.pending_deletion.erase(item);
    delete item;
    item_list_remove_and_destroy(nullptr, false);  // nothing happens
}

}  // namespace

namespace {

TEST_F(ItemPlace, ItemsWithNoPlaceOnTheMapArePurged)
{
    auto *kept = new item_rockst(false), *outside = new item_rockst(false), *gone = new item_rockst(false);
    for (itemst *item : {static_cast<itemst *>(kept), static_cast<itemst *>(outside), static_cast<itemst *>(gone)})
        item->add_to_world_lists(true);
    kept->move_to_ground(3, 3, 0);
    // The item still gets its coordinates and is listed, so the purge has to compare the position
    // with the map's bounds.
    outside->move_to_ground(40, 3, 0);  // past the one-block map
    gone->flags |= ITEM_FLAG_REMOVED;
    // Items left by earlier tests may still be waiting, so the test compares the growth of the
    // set, two items, and not its size.
    const size_t waiting = world.items.pending_deletion.size();  // left by earlier tests
    purge_items_off_map();
    EXPECT_EQ(world.items.play_items, (std::vector<itemst *>{kept}));
    EXPECT_EQ(world.items.pending_deletion.size(), waiting + 2);
    EXPECT_EQ(find_item_by_id(world.items.all_items, outside->id), nullptr);
    // Every waiting item is deleted, including older ones, and the set is cleared at once so that
    // no freed pointer stays in it.
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
}

}  // namespace

namespace {

TEST_F(ItemPlace, AContainerInsideTheItemComesOutBeforeTheItemGoesIn)
{
    itemst *chest = new item_boxst(false), *bag = new item_bagst(false);
    chest->move_to_ground(6, 2, 0);
    put_item_in(*chest, *bag);
    // The chest is asked to go into a bag that lies inside it, which would leave each holding the
    // other. So the bag first comes out onto the chest's tile at x 6, and then the chest goes in.
    move_item_into_container(*chest, *bag);
    EXPECT_TRUE(bag->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(bag->pos.x, 6);
    EXPECT_FALSE(bag->has_general_ref_kind(GENERAL_REF_CONTAINED_IN_ITEM));
    EXPECT_FALSE(chest->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_TRUE(chest->has_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, bag->id));
    EXPECT_TRUE(bag->has_general_ref(GENERAL_REF_CONTAINS_ITEM, chest->id));
    // The old link must be gone on the chest's side as well, or the two items would contain each
    // other.
    EXPECT_FALSE(chest->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM));
    // Nothing goes into itself.
    move_item_into_container(*bag, *bag);
    EXPECT_FALSE(bag->has_general_ref_kind(GENERAL_REF_CONTAINED_IN_ITEM));
}

TEST_F(ItemPlace, AnArtifactPutInAFreeContainerIsRecordedAtItsPlace)
{
    itemst *chest = new item_boxst(false), *crown = new item_crownst(false);
    auto *record = new artifact_recordst(false);
    bind_artifact_record(*record, *crown);
    // The record starts with a holder, so that the change to -1 can be seen.
    record->holder_hfid = 12;
    // The layer is set on the block under the chest, and the record is expected to pick it up from
    // there.
    block_at(0, 0, 0)->global_feature_layer = 2;
    chest->move_to_ground(3, 3, 0);
    // The chest lies on the ground and nobody holds it, so the crown's record loses its holder and
    // takes layer 2 from the chest's place.
    move_item_into_container(*crown, *chest);
    EXPECT_TRUE(chest->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT);
    EXPECT_EQ(record->holder_hfid, -1);
    EXPECT_EQ(record->feature_layer_id, 2);
    // The record is cut loose from the crown and from the world's list before it is deleted, so
    // neither is left with a dead pointer.
    record->item = nullptr;
    world.artifacts.clear();
    delete record;
}

// Runs twice with the same nesting, once taking the contents along and once leaving them at the
// given tile.
TEST_F(ItemPlace, RemovedFromPlayContentsGoTooOrLieAtTheTile)
{
    for (const bool contents_too : {true, false}) {
        itemst *chest = new item_boxst(false), *bag = new item_bagst(false), *gem = new item_gemst(false);
        put_item_in(*chest, *bag);
        put_item_in(*bag, *gem);
        // The tile 7, 8, 0 matters only when the contents stay behind.
        chest->remove_from_play(contents_too, 7, 8, 0, false);
        EXPECT_TRUE(chest->flags & ITEM_FLAG_REMOVED);
        EXPECT_EQ((bool)(bag->flags & ITEM_FLAG_REMOVED), contents_too);
        EXPECT_EQ(!(bag->flags & ITEM_FLAG_ON_GROUND), contents_too);
        // The bag lies with what it holds, or both are gone.
        EXPECT_EQ((bool)(gem->flags & ITEM_FLAG_REMOVED), contents_too);
        if (!contents_too) {
            EXPECT_EQ(bag->pos.x, 7);
            // Only the outer item is taken away, so the bag still holds the gem, and the gem needs
            // no tile of its own.
            EXPECT_TRUE(bag->has_general_ref(GENERAL_REF_CONTAINS_ITEM, gem->id));
        }
        // What was marked is listed as it was, and goes with the next clean-up.
        const int32_t ids[3] = {chest->id, bag->id, gem->id};
        periodic_cleanup(world);
        EXPECT_EQ(find_item_by_id(world.items.all_items, ids[0]), nullptr);
        EXPECT_EQ(find_item_by_id(world.items.all_items, ids[1]) == nullptr, contents_too);
        EXPECT_EQ(find_item_by_id(world.items.all_items, ids[2]) == nullptr, contents_too);
    }
}

// An ordinary item taken out of play goes with the next clean-up, but an artifact must stay
// findable through its record.
TEST_F(ItemPlace, ALostArtifactStaysListedOutOfPlayWhereItWasLast)
{
    auto *crown = new item_crownst(false);
    auto *record = new artifact_recordst(false);
    bind_artifact_record(*record, *crown);
    crown->add_to_world_lists(true);
    crown->move_to_ground(9, 9, 0);
    // The -30000 coordinates name no tile. The crown's position is still 9 afterwards, so they do
    // not overwrite its last place.
    crown->remove_from_play(true, -30000, -30000, -30000, false);
    EXPECT_TRUE(crown->flags & ITEM_FLAG_REMOVED);
    EXPECT_TRUE(crown->flags2 & ITEM_FLAG2_LOST_ARTIFACT);
    // Without this mark the clean-up passes the crown by, and the record's pointer to it stays
    // good.
    EXPECT_FALSE(crown->flags & ITEM_FLAG_PENDING_DELETION);
    EXPECT_EQ(crown->pos.x, 9);
    EXPECT_NE(id_vector_search(world.items.all_items, crown->id), -1);
    EXPECT_EQ(record->item, crown);
    record->item = nullptr;
    world.artifacts.clear();
    delete record;
}

TEST_F(ItemPlace, ALostArtifactIsRecordedOnceInHistoryAndAsAKnownIncident)
{
    // Both are globals shared with other tests, so they are saved here and put back at the end.
    const int32_t saved_mode = gamemode, saved_group = plotinfo.group_id;
    gamemode = GAMEMODE_KEEPSTEAD;
    auto *keepers = new historical_entityst();
    keepers->id = 4400;
    world.entities.push_back(keepers);
    // Makes the new entity the player's group, the one expected to learn of the loss.
    plotinfo.group_id = keepers->id;
    // The lists may already have entries, so the test counts what is added to them.
    const size_t events_before = world.history.events.size(), incidents_before = world.incidents.size();

    auto *crown = new item_crownst(false);
    auto *record = new artifact_recordst(false);
    bind_artifact_record(*record, *crown);
    crown->move_to_ground(5, 6, 0);
    crown->remove_from_play(true, -30000, -30000, -30000, false);
    // Taken out of play again, the lost artifact is not lost a second time.
    crown->remove_from_play(true, -30000, -30000, -30000, false);

    // Two removals add just one event, because the second finds the artifact already lost.
    ASSERT_EQ(world.history.events.size(), events_before + 1);
    // The cast gives null if the newest event is of another type, and the next line then stops the
    // test.
    const auto *event = dynamic_cast<const history_event_artifact_destroyedst *>(world.history.events.back());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->artifact_id, record->id);
    EXPECT_EQ(event->site_id, -1);
    ASSERT_EQ(world.incidents.size(), incidents_before + 1);
    const incidentst *incident = world.incidents.back();
    EXPECT_EQ(incident->type, INCIDENT_TYPE_ARTIFACT_MOVED);
    EXPECT_EQ(incident->detail_key, record->id);
    ASSERT_NE(incident->artifact_block, nullptr);
    EXPECT_EQ(incident->artifact_block->kind, 5);
    // The incident stores a world-wide position: the local x of 5 plus 48 tiles for each step of
    // region_x. A region_x of 2 would give 101.
    EXPECT_EQ(incident->x, 5 + 48 * world.region_x);
    ASSERT_EQ(keepers->knowledge.size(), 1u);
    EXPECT_EQ(keepers->knowledge[0]->kind, RUMOUR_KIND_INCIDENT);
    // The group's single rumour refers to the incident by its id.
    EXPECT_EQ(rumour_incident_id(*keepers->knowledge[0]), incident->id);

    // The incident, event and entity made here are taken down before the saved globals return, so
    // later tests do not find them.
    incidentst_destroy(world.incidents.back());
    delete world.history.events.back();
    world.history.events.pop_back();
    world.entities.pop_back();
    delete keepers;
    plotinfo.group_id = saved_group;
    gamemode = saved_mode;
    record->item = nullptr;
    world.artifacts.clear();
    delete record;
}

TEST_F(ItemPlace, ABuildingTakingAContainerKeepsTheArtifactsInsideAtItsPlace)
{
    itemst *chest = new item_boxst(false), *crown = new item_crownst(false);
    auto *record = new artifact_recordst(false);
    bind_artifact_record(*record, *crown);
    record->holder_hfid = 12;
    // The chest has no place yet, so the crown's record can only get its place once the building
    // takes the chest.
    move_item_into_container(*crown, *chest);
    building_workshopst shop;
    shop.centerx = 4;
    shop.centery = 4;
    shop.z = 0;
    block_at(0, 0, 0)->global_feature_layer = 3;
    // Only the chest is handed over, but the crown inside it is recorded too: its holder is
    // cleared and it takes layer 3 from the block under the shop.
    shop.add_contained_item(chest);
    EXPECT_EQ(record->holder_hfid, -1);
    EXPECT_EQ(record->feature_layer_id, 3);
    // The shop lives on the stack while the chest outlives it, so the chest's link to the shop
    // must be cut first.
    chest->remove_general_ref(GENERAL_REF_BUILDING_HOLDER, shop.id);
    for (building_itemst *entry : shop.contained_items) delete entry;
    shop.contained_items.clear();
    record->item = nullptr;
    world.artifacts.clear();
    delete record;
}

}  // namespace
