// Container storage and holders: storage keys by kind and food mixing,
// contents keys, acceptance, owners and the walk out to the outermost holder.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_storage.h"
#include "objects/support/item_links.h"
#include "units/unit.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"

namespace {

// Checks the rules for containers and holders on bare items, without laying out a map. make()
// creates an item, put_item_in() links it into another, and the tests then ask for a key, an
// acceptance count or a holder. Some references name their unit by id, so tests enter their units
// in world.units_all. Those units live on the tests' stacks, so the destructor empties that list
// as well as restoring the food-mixing order.
class ItemStorage : public local_map_test {
protected:
    ItemStorage() : saved_mix(standingorder_mixfoods) {}
    ~ItemStorage() override
    {
        standingorder_mixfoods = saved_mix;
        world.units_all.clear();
    }
    template <class T>
    T *make(int16_t mat_type = 0, int32_t mat_index = 0)
    {
        auto *item = new T(false);
        item->set_mat_type(mat_type);
        item->set_mat_index(mat_index);
        return item;
    }
    uint8_t saved_mix;
};

TEST_F(ItemStorage, FoodsShareAKeyOnlyWhenMixed)
{
    itemst *oak_plant = make<item_plantst>(419, 1);
    itemst *elm_plant = make<item_plantst>(419, 2);
    auto *oak_seeds = make<item_seedsst>(419, 1);
    standingorder_mixfoods = 1;
    // With mixing on, the material index of 1 or 2 does not enter the key, but the kind of item
    // still does.
    EXPECT_EQ(get_item_storage_key(*oak_plant, false, false), get_item_storage_key(*elm_plant, false, false));
    EXPECT_NE(get_item_storage_key(*oak_plant, false, false), get_item_storage_key(*oak_seeds, false, false));
    // Unmixed at the first level when asked.
    EXPECT_NE(get_item_storage_key(*oak_plant, true, false), get_item_storage_key(*elm_plant, true, false));
    standingorder_mixfoods = 0;
    EXPECT_NE(get_item_storage_key(*oak_plant, false, false), get_item_storage_key(*elm_plant, false, false));
    EXPECT_NE(get_item_storage_key(*oak_plant, false, false), get_item_storage_key(*oak_seeds, false, false));
    // Two separate items of equal kind and material must still agree, so the unmixed key depends
    // on those values and not on the item's identity.
    EXPECT_EQ(get_item_storage_key(*oak_plant, false, false),
              get_item_storage_key(*make<item_plantst>(419, 1), false, false));
    // A web has no class.
    oak_plant->flags |= ITEM_FLAG_WEB;
    EXPECT_TRUE(get_item_storage_key(*oak_plant, false, false).is_null());
}

TEST_F(ItemStorage, ContainersAreKeyedByWhatTheyHold)
{
    itemst *bin = make<item_binst>();
    itemst *mug = make<item_gobletst>();
    itemst *ring = make<item_ringst>();
    EXPECT_TRUE(get_item_storage_key(*bin, false, false).is_null());
    put_item_in(*bin, *mug);
    put_item_in(*bin, *ring);
    const item_storage_keyst finished{STORAGE_KEY_FINISHED_GOODS, -1};
    // A goblet and a ring are different item types but fall in one class, which the bin then takes
    // as its own key.
    EXPECT_EQ(get_contents_storage_key(*bin), finished);
    EXPECT_EQ(get_item_storage_key(*bin, false, false), finished);
    // With the last argument true the contents are not used, so the filled bin gives a null key
    // like an empty one.
    EXPECT_TRUE(get_item_storage_key(*bin, false, true).is_null());
    EXPECT_TRUE(item_has_keyed_contents(*bin));
    // A shield belongs to another class, and contents that disagree have no common key.
    put_item_in(*bin, *make<item_shieldst>());
    EXPECT_TRUE(get_contents_storage_key(*bin).is_null());

    itemst *barrel = make<item_barrelst>();
    itemst *wine = make<item_drinkst>(420, 3);
    put_item_in(*barrel, *wine);
    EXPECT_EQ(get_item_storage_key(*barrel, false, false), get_item_storage_key(*wine, false, false));
    // Needed because the comparison above would also hold if both keys were null.
    EXPECT_FALSE(get_item_storage_key(*wine, false, false).is_null());
}

TEST_F(ItemStorage, AContainerAcceptsMoreOfItsOwnClassWhileThereIsRoom)
{
    auto *bin = make<item_binst>();
    EXPECT_EQ(bin->get_capacity(), 6000);
    EXPECT_EQ(make<item_bucketst>()->get_capacity(), 600);
    EXPECT_EQ(make<item_rockst>()->get_capacity(), 0);
    itemst *mug = make<item_gobletst>();
    itemst *ring = make<item_ringst>();
    itemst *bar = make<item_barst>();
    // Zero means refused. An empty bin answers 1 and a bin with one goblet answers 2, so matching
    // contents raise the answer.
    EXPECT_EQ(count_container_acceptance(*bin, *mug, false), 1);
    put_item_in(*bin, *mug);
    EXPECT_EQ(count_container_acceptance(*bin, *ring, false), 2);
    EXPECT_EQ(count_container_acceptance(*bin, *bar, false), 0);
    EXPECT_EQ(count_container_acceptance(*make<item_boxst>(), *ring, false), 0);
    // The ring and the bar were asked about but not put in, so the goblet's volume is all that
    // comes off the 6000.
    EXPECT_EQ(bin->get_free_room(), 6000 - get_item_stack_volume(*mug));

    // A bag holding a live creature takes nothing.
    auto *bag = make<item_bagst>();
    unitst critter;
    critter.id = 5;
    world.units_all.push_back(&critter);
    bag->add_general_ref(GENERAL_REF_CONTAINS_UNIT, critter.id);
    bag->flags |= ITEM_FLAG_HAS_CONTENTS;
    EXPECT_EQ(count_container_acceptance(*bag, *ring, false), 0);
}

TEST_F(ItemStorage, OwnersAndTheOutermostHolder)
{
    unitst dwarf, other;
    dwarf.id = 1;
    other.id = 2;
    world.units_all = {&dwarf, &other};
    itemst *ring = make<item_ringst>();
    itemst *bin = make<item_binst>();
    ring->set_owner(dwarf);
    // The second owner is ignored while the first one stands, so the ring is not listed under two
    // units.
    ring->set_owner(other);
    EXPECT_EQ(dwarf.owned_item_ids, std::vector<int32_t>{ring->id});
    EXPECT_TRUE(other.owned_item_ids.empty());
    ring->add_trade_bringer(other);
    // Added twice so that a single removal has to clear the unit's list and the reference with no
    // leftover.
    ring->add_trade_bringer(other);
    ring->remove_trade_bringers();
    EXPECT_TRUE(other.traded_item_ids.empty());
    EXPECT_FALSE(ring->has_general_ref_kind(GENERAL_REF_UNIT_TRADEBRINGER));

    put_item_in(*bin, *ring);
    // This completes the chain ring, bin, dwarf. The holder link is on the bin alone, so
    // is_held_by_unit() on the ring has to climb through it.
    bin->add_general_ref(GENERAL_REF_UNIT_HOLDER, dwarf.id);
    bin->flags |= ITEM_FLAG_IN_CONTAINER;
    item_holderst out;
    ring->get_outermost_holder(out, true);
    EXPECT_EQ(out, (item_holderst{ITEM_HOLDER_UNIT, &dwarf}));
    EXPECT_TRUE(ring->is_held_by_unit(dwarf));
    EXPECT_FALSE(ring->is_held_by_unit(other));
    // A match at any step counts: the bin is the middle of the chain and the dwarf its end.
    EXPECT_TRUE(ring->is_within({ITEM_HOLDER_ITEM, bin}, out));
    EXPECT_TRUE(ring->is_within({ITEM_HOLDER_UNIT, &dwarf}, out));
    EXPECT_FALSE(ring->is_within({ITEM_HOLDER_UNIT, &other}, out));

    // The unit is itself in a cage.
    auto *cage = make<item_cagest>();
    // The unit's flag and its reference to the cage extend the chain to ring, bin, dwarf, cage, so
    // the outermost holder changes from a unit to an item.
    dwarf.flags1 |= UNIT_FLAGS1_CAGED;
    auto *in_cage = new general_ref_contained_in_itemst();
    in_cage->item_id = cage->id;
    dwarf.general_refs.push_back(in_cage);
    ring->get_outermost_holder(out, true);
    EXPECT_EQ(out, (item_holderst{ITEM_HOLDER_ITEM, cage}));
    EXPECT_TRUE(ring->is_within({ITEM_HOLDER_ITEM, cage}, out));
    // Detached before it is deleted, so the dwarf does not go out of scope holding a dangling
    // pointer.
    dwarf.general_refs.clear();
    delete in_cage;
}

// Only what keeps an item where it is counts on the way out: a mark on the
// item or on a container, or a unit's hands; a cage or a plain bin does not.
TEST_F(ItemStorage, AnItemIsFreeOfHoldersOnlyWhenNothingOnTheWayOutKeepsIt)
{
    // A row gives the marks to set and the answer expected. The second row shows that being
    // rotten, owned or on the ground does not hold an item back.
    struct casest {
        uint32_t flags, flags2;
        bool free;
    } const cases[] = {
        {0, 0, true},
        {ITEM_FLAG_ROTTEN | ITEM_FLAG_OWNED | ITEM_FLAG_ON_GROUND, 0, true},
        {ITEM_FLAG_CLAIMED, 0, false},
        {ITEM_FLAG_REMOVED, 0, false},
        {ITEM_FLAG_IN_BUILDING, 0, false},
        {ITEM_FLAG_IN_CONSTRUCTION, 0, false},
        {ITEM_FLAG_ENCASED, 0, false},
        {ITEM_FLAG_FORBID, 0, false},
        {ITEM_FLAG_DUMP, 0, false},
        {ITEM_FLAG_BURNING, 0, false},
        {ITEM_FLAG_MELT, 0, false},
        {0, ITEM_FLAG2_KEPT_IN_PLACE, false},
    };
    for (const casest &c : cases) {
        // Twelve rows, tried on the ring and then on the bin around it, make 24 checks. New items
        // per pass keep marks from carrying over.
        for (bool on_bin : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.flags << "/" << c.flags2 << (on_bin ? " on the bin" : ""));
            itemst *ring = make<item_ringst>();
            itemst *bin = make<item_binst>();
            put_item_in(*bin, *ring);
            itemst &marked = on_bin ? *bin : *ring;
            marked.flags |= c.flags;
            marked.flags2 |= c.flags2;
            EXPECT_EQ(ring->is_free_of_holders(), c.free);
        }
    }

    unitst dwarf;
    dwarf.id = 1;
    world.units_all = {&dwarf};
    itemst *ring = make<item_ringst>();
    itemst *cage = make<item_cagest>();
    put_item_in(*cage, *ring);
    EXPECT_TRUE(ring->is_free_of_holders()) << "a cage is only a container";
    // The holder is on the cage, one step out from the ring, yet neither is free afterwards,
    // because the ring's walk passes through the cage.
    cage->add_general_ref(GENERAL_REF_UNIT_HOLDER, dwarf.id);
    cage->flags |= ITEM_FLAG_IN_CONTAINER;
    EXPECT_FALSE(ring->is_free_of_holders()) << "carried by a unit";
    EXPECT_FALSE(cage->is_free_of_holders());

    // A containment link that names no item ends the walk, free.
    itemst *stray = make<item_ringst>();
    stray->add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, 999999);
    stray->flags |= ITEM_FLAG_IN_CONTAINER;
    EXPECT_TRUE(stray->is_free_of_holders());
}

TEST_F(ItemStorage, EntityClaimsReachTheContentsButABinsAloneWhenAsked)
{
    itemst *bin = make<item_binst>();
    itemst *mug = make<item_gobletst>();
    put_item_in(*bin, *mug);
    // With true the claim stops at the bin; the repeat with false goes on to the goblet, which
    // also gets the trader flag.
    bin->set_entity_claim(7, true);
    EXPECT_TRUE(bin->has_general_ref(GENERAL_REF_ENTITY_ITEMOWNER, 7));
    EXPECT_FALSE(mug->has_general_ref_kind(GENERAL_REF_ENTITY_ITEMOWNER));
    bin->set_entity_claim(7, false);
    EXPECT_TRUE(mug->has_general_ref(GENERAL_REF_ENTITY_ITEMOWNER, 7));
    EXPECT_TRUE(mug->flags & ITEM_FLAG_TRADER);
    // False makes the clearing reach the contents too, and the bin's trader flag goes with its
    // claim.
    bin->clear_entity_claims(false);
    EXPECT_FALSE(mug->has_general_ref_kind(GENERAL_REF_ENTITY_ITEMOWNER));
    EXPECT_FALSE(bin->has_general_ref_kind(GENERAL_REF_ENTITY_ITEMOWNER));
    EXPECT_FALSE(bin->flags & ITEM_FLAG_TRADER);
}

// A part split off a stack keeps the lasting marks, the owner and the
// entity's claims; only a part that keeps its place joins the stack's bin.
TEST_F(ItemStorage, ASplitPartKeepsItsMarksOwnerAndPlace)
{
    unitst dwarf;
    dwarf.id = 1;
    world.units_all = {&dwarf};
    auto *bin = make<item_binst>();
    auto *bars = make<item_barst>();
    bars->stack_size = 5;
    bars->age = 70;
    bars->tile_record_id = 3;
    bars->tile_record_number = 4;
    put_item_in(*bin, *bars);
    bars->set_owner(dwarf);
    bars->add_general_ref(GENERAL_REF_ENTITY_STOLEN, 9);
    // These marks fare differently in a split: forbid and rot pass to the part, melt does not, and
    // the stack loses its valid weight as it shrinks from five to three.
    bars->flags |= ITEM_FLAG_FORBID | ITEM_FLAG_ROTTEN | ITEM_FLAG_MELT | ITEM_FLAG_WEIGHT_VALID;
    const auto container_of = [](const itemst &item) -> itemst * {
        for (general_refst *ref : item.general_refs)
            if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_item();
        return nullptr;
    };

    itemst *kept = bars->split_off(2, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->get_stack_size(), 2);
    EXPECT_EQ(bars->get_stack_size(), 3);
    EXPECT_EQ(container_of(*kept), bin);
    EXPECT_TRUE(kept->flags & ITEM_FLAG_IN_CONTAINER);
    // The owned flag was not among those set above; it comes with the owner.
    EXPECT_EQ(kept->flags & (ITEM_FLAG_FORBID | ITEM_FLAG_ROTTEN | ITEM_FLAG_OWNED),
              ITEM_FLAG_FORBID | ITEM_FLAG_ROTTEN | ITEM_FLAG_OWNED);
    EXPECT_FALSE(kept->flags & ITEM_FLAG_MELT);  // the melt order was for the stack
    EXPECT_FALSE(bars->flags & ITEM_FLAG_WEIGHT_VALID);
    EXPECT_TRUE(kept->has_general_ref_kind(GENERAL_REF_ENTITY_STOLEN));
    EXPECT_EQ(kept->age, 70);
    EXPECT_EQ(kept->tile_record_id, 3);
    EXPECT_EQ(kept->tile_record_number, 4);

    // One of the three remaining bars leaves the bin. It loses its place but not its owner: the
    // dwarf's list ends with the stack's id, then the parts in the order they were split.
    itemst *loose = bars->split_off(1, false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(container_of(*loose), nullptr);
    EXPECT_FALSE(loose->flags & ITEM_FLAG_IN_CONTAINER);
    EXPECT_EQ(dwarf.owned_item_ids, (std::vector<int32_t>{bars->id, kept->id, loose->id}));
}

}  // namespace
