// An item's picture: its key built from its kind and material and handed to
// its kind's sprite cache, coin piles by stack size, and the hook through
// which items ask for it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/item_texture_hook.h"
#include "render/derived_textures.h"
#include "render/item_textures.h"
#include "render/screen.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/support/render_fixture.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "world/world.h"

namespace {

// Each test starts with the item sprite caches empty and ends with the texture slot table as it
// was, so slot numbers and cached pictures from one test can't change what the next one sees.
class ItemTextures : public ::testing::Test {
protected:
    ItemTextures()
    {
        // The tests read texture 0 as no picture, so the list is given a first entry before
        // sprite() adds one whose id is compared with 0.
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
        // Member initialisers run before this body, so saved already has room for the whole table.
        std::copy(std::begin(gps.texture_indices.slot), std::end(gps.texture_indices.slot), saved.get());
        item_sprite_caches.clear();
    }
    ~ItemTextures() override
    {
        // The destructor body runs before the members are destroyed, so saved is still valid here.
        std::copy(saved.get(), saved.get() + TEXTURE_SLOT_COUNT, gps.texture_indices.slot);
        item_sprite_caches.clear();
    }
    // Returns the id of a new 2 by 2 surface whose top left pixel has its fourth byte set to 255,
    // so a picture composed from it has a source that isn't entirely blank.
    int32_t sprite()
    {
        const int32_t id = enabler.textures->add_blank_surface(2, 2);
        SDL_Surface *s = enabler.textures->get_surface(id);
        // SDL asks for a surface that needs locking to be locked while its pixels are touched, so
        // the write sits between the lock and the unlock.
        SDL_LockSurface(s);
        derived::pixel(s, 0, 0)[3] = 255;
        SDL_UnlockSurface(s);
        return id;
    }

    // Declared before saved, so it is constructed first and destroyed last, after the destructor
    // body has put the slots back.
    render_globals_guard guard;
    std::unique_ptr<int32_t[]> saved{new int32_t[TEXTURE_SLOT_COUNT]};
};

// With mat_type -1 the slot's number comes back as it is and nothing is composed, which is why
// made-up numbers like 300 work and the coin cache is still empty at the end. Only two pile slots
// are set: a stack of 1000 takes pile 4, a stack of 5 takes pile 1, and a stack of 50 falls in a
// pile between them.
TEST_F(ItemTextures, CoinPilesFollowTheStackSize)
{
    gps.texture_indices.slot[TS_ITEM_COINS_PILE_4] = 300;
    gps.texture_indices.slot[TS_ITEM_COINS_PILE_1] = 301;
    item_coinst coins(true);
    coins.mat_type = -1;
    coins.stack_size = 1000;
    EXPECT_EQ(get_item_texture(coins, 0), 300) << "no material: the plain pile";
    coins.stack_size = 5;
    EXPECT_EQ(get_item_texture(coins, 0), 301);
    coins.stack_size = 50;
    EXPECT_EQ(get_item_texture(coins, 0), 0) << "an unset pile draws nothing";
    EXPECT_TRUE(item_sprite_caches.coin_textures.empty());
}

TEST_F(ItemTextures, ABarIsComposedOnceAndItemsAskThroughTheHook)
{
    // A real surface is needed here, since the bar's picture is composed from it; a bare number as
    // in the coin test would have no pixels behind it.
    gps.texture_indices.slot[TS_ITEM_BARS] = sprite();
    item_barst bar(true);
    bar.mat_type = -1;
    const int32_t first = get_item_texture(bar, 0);
    ASSERT_NE(first, 0);
    EXPECT_NE(first, gps.texture_indices.slot[TS_ITEM_BARS]) << "a composed copy";
    // Asking again with nothing changed must give the same id, so the second call finds the
    // composed picture instead of adding another texture.
    EXPECT_EQ(get_item_texture(bar, 0), first);
    // An ASSERT, because the next check goes through the hook and means nothing if another
    // function, or none, is registered.
    ASSERT_EQ(item_texture_hook, &get_item_texture) << "registered with the render callbacks";
    EXPECT_EQ(bar.get_texture(0), first);
    item_boxst box(true);
    EXPECT_EQ(get_item_texture(box, 0), 0) << "a kind without a composed picture yet";
    EXPECT_EQ(material_color_byte(-1, -1), 0);
    EXPECT_EQ(material_look_class(-1, -1), 2);
}

TEST_F(ItemTextures, QualityFieldAndTypesWithoutAPicture)
{
    item_chairst chair(true);
    chair.set_quality(5);
    EXPECT_EQ(item_quality_field(chair), 5);
    chair.flags |= ITEM_FLAG_ARTIFACT;
    EXPECT_EQ(item_quality_field(chair), 6) << "an artifact whatever its quality";
    // The flag must go first: an artifact gives 6 whatever its quality, so the -1 case would
    // otherwise show nothing.
    chair.flags &= ~ITEM_FLAG_ARTIFACT;
    // Read as unsigned, -1 is a huge number, above all real qualities, so it ends in the same
    // field as an artifact.
    chair.set_quality(-1);
    EXPECT_EQ(item_quality_field(chair), 6) << "compared unsigned";
}

TEST_F(ItemTextures, DescriptionsWithoutAnItem)
{
    gps.texture_indices.slot[TS_MISSING_ITEM] = 900;
    // Type 93 and type -1 both end at the missing item slot, so a type without a picture still
    // yields a texture to draw.
    EXPECT_EQ(get_item_type_texture(0, 93, -1, -1, -1), 900);
    EXPECT_EQ(get_item_type_texture(0, -1, -1, -1, -1), 900);
    gps.texture_indices.slot[TS_ITEM_REMAINS] = 901;
    // For remains the argument that holds a material type for other kinds is a creature number.
    // There is no creature 7000, so the plain remains picture is used.
    EXPECT_EQ(get_item_type_texture(0, ITEM_TYPE_REMAINS, -1, 7000, 0), 901) << "no such creature";
    gps.texture_indices.slot[TS_ITEM_MEAT] = 903;
    // The two meat slots get different numbers to tell the two ways in apart: a description alone
    // gives 903, a real item gives 904.
    gps.texture_indices.slot[TS_BODYPART_MEAT] = 904;
    EXPECT_EQ(get_item_type_texture(0, ITEM_TYPE_MEAT, -1, -1, -1), 903) << "meat of no known material";
    item_meatst meat(true);
    meat.mat_type = -1;
    EXPECT_EQ(get_item_texture(meat, 0), 904) << "an item's meat of no known material";
    gps.texture_indices.slot[TS_ITEM_QUERN] = 902;
    item_quernst quern(true);
    EXPECT_EQ(get_item_texture(quern, 0), 902) << "an item kind left to its description";
}

TEST_F(ItemTextures, BinsKeyTheirContentsAndWebsTheirTile)
{
    // Bars 1 to 3 and a gem 4, listed among all items for the lookup.
    item_barst bars[3] = {item_barst(true), item_barst(true), item_barst(true)};
    item_smallgemst gem(true);
    for (int i = 0; i < 3; ++i) {
        bars[i].id = 1 + i;
        bars[i].mat_type = -1;
        // The world list gets bare pointers to objects on this test's stack, so they must be taken
        // off again before the test ends.
        world.items.all_items.push_back(&bars[i]);
    }
    gem.id = 4;
    world.items.all_items.push_back(&gem);
    // Builds a bin that refers to its contents by id only. The items themselves are found through
    // the world's list, so each id used here must have been added above.
    const auto bin_holding = [](std::initializer_list<int32_t> ids) {
        auto bin = std::make_unique<item_binst>(true);
        bin->mat_type = -1;
        bin->flags |= ITEM_FLAG_HAS_CONTENTS;
        for (int32_t id : ids) {
            auto *ref = new general_ref_contains_itemst();
            ref->item_id = id;
            bin->general_refs.push_back(ref);
        }
        return bin;
    };
    // The bin's key is read back from its cache's entry.
    const auto key_of = [&](const itemst &bin) {
        // Emptied first, so the front entry can only be the one made for this bin.
        item_sprite_caches.clear();
        get_item_texture(bin, 0);
        return item_sprite_caches.bin_textures.front()->key;
    };
    // The contents class starts at bit 22. Three bars of no material give class 5, so the key is
    // 256 + 5 * 4194304 = 20971776.
    EXPECT_EQ(key_of(*bin_holding({1, 2, 3})), 0x100 | 5 << 22);
    EXPECT_EQ(key_of(*bin_holding({1, 4})), 0x100) << "a bar and a gem: no class";
    // Only bars 1 and 2 become material 7, so the next bin leaves out bar 3. Shifting its key
    // right by 22 drops the lower fields and leaves the class.
    bars[0].mat_type = bars[1].mat_type = 7;
    EXPECT_EQ(key_of(*bin_holding({1, 2})) >> 22, 6) << "coal";
    // Cuts off the three bars and the gem, which are the last four entries of the list.
    world.items.all_items.resize(world.items.all_items.size() - 4);

    // Variant k is 710 + k for a harmless web and 720 + k for a thick one, so the same variant of
    // the two always differs by 10 whichever k the tile gives.
    gps.texture_indices.slot[TS_ITEM_WEB_HARMLESS + 0] = 710;
    gps.texture_indices.slot[TS_ITEM_WEB_HARMLESS + 1] = 711;
    gps.texture_indices.slot[TS_ITEM_WEB_HARMLESS + 2] = 712;
    gps.texture_indices.slot[TS_ITEM_WEB_HARMLESS + 3] = 713;
    for (int k = 0; k < 4; ++k)
        gps.texture_indices.slot[TS_ITEM_WEB_THICK + k] = 720 + k;
    item_threadst a(true), b(true);
    a.flags = b.flags = ITEM_FLAG_WEB;
    // The ids differ while the position is the same, so equal pictures show that the variant comes
    // from the tile and not from the item.
    a.id = 50;
    b.id = 51;
    a.pos.x = b.pos.x = 7;
    a.pos.y = b.pos.y = 8;
    a.pos.z = b.pos.z = 9;
    const int32_t first = get_item_texture(a, 0);
    EXPECT_EQ(get_item_texture(b, 0), first) << "webs of one tile look alike";
    b.thick_web = true;
    EXPECT_EQ(get_item_texture(b, 0), first + 10) << "a thick web: the same variant of the thick ones";
}

// Which variant an id picks is left open: the test asks only that it lies among the slots set for
// that sort of piece and that it is the same for the same id.
TEST_F(ItemTextures, BodyPiecesByWhatTheyAreMadeOf)
{
    gps.texture_indices.slot[TS_BODYPART_SMALL_1] = 801;
    gps.texture_indices.slot[TS_BODYPART_SMALL_2] = 802;
    gps.texture_indices.slot[TS_BODYPART_SMALL_3] = 803;
    gps.texture_indices.slot[TS_BODYPART_SKULL_1] = 811;
    gps.texture_indices.slot[TS_BODYPART_SKULL_2] = 812;
    item_corpsepiecest a(true), b(true);
    a.id = b.id = 77;
    const int32_t small = get_item_texture(a, 0);
    EXPECT_GE(small, 801);
    EXPECT_LE(small, 803);
    EXPECT_EQ(get_item_texture(b, 0), small) << "the same id, the same piece";
    // The id stays 77, so the flag alone moves the piece from the small pieces to the skulls.
    a.corpse_flags = CORPSE_SKULL;
    EXPECT_GE(get_item_texture(a, 0), 811);
    EXPECT_LE(get_item_texture(a, 0), 812);
}

// The keys carry what changes an item's look: decorations and dirt on
// furniture, the dye of a garment, a powder's own colour, and the state of the
// building a door or floodgate is built into.
TEST_F(ItemTextures, KeysCarryDecorationsDirtDyesAndTheBuildingTheItemIsIn)
{
    // Copies the keys out in the cache's own order, so a whole cache can be compared with one
    // list.
    const auto keys = [](const item_cachet &cache) {
        std::vector<int32_t> out;
        for (const auto &entry : cache) out.push_back(entry->key);
        return out;
    };
    item_chairst chair(true);
    chair.mat_type = -1;
    chair.improvements.push_back(new itemimprovement_spikesst());
    chair.improvements.push_back(new itemimprovement_bandsst());
    auto *water = new contaminantst();
    water->mat_type = 6;
    water->flags = 1;
    chair.contaminants.push_back(water);
    auto *mud = new contaminantst();
    mud->mat_type = 12;  // flag bit 0 clear: not shown
    chair.contaminants.push_back(mud);
    get_item_texture(chair, 0);
    ASSERT_EQ(item_sprite_caches.chair_textures.size(), 1u);
    const int32_t chair_key = item_sprite_caches.chair_textures[0]->key;
    // Bits 7 to 11 are the decorations. Spikes and bands set two of them, 128 + 2048 = 2176, and
    // the other three must stay clear.
    EXPECT_EQ(chair_key & (0x1f << 7), (1 << 7) | (1 << 11)) << "spikes and bands";
    // Bits 14 to 17 are the dirt. Water sets bit 16; the mud must add nothing.
    EXPECT_EQ(chair_key & (0xf << 14), 1 << 16) << "water only";

    item_clothst cloth(true);
    cloth.mat_type = -1;
    auto *plain = new itemimprovement_threadst();  // gives no colour: passed over
    auto *dyed = new itemimprovement_threadst();
    dyed->dye.dye_colors.color = 5;
    auto *later = new itemimprovement_colorationst();
    later->dye.dye_colors.color = 9;
    cloth.improvements = {plain, dyed, later};
    get_item_texture(cloth, 0);
    // The key is the colour plus one, 5 giving 6. The later dye, colour 9, must not replace the
    // first.
    EXPECT_EQ(keys(item_sprite_caches.cloth_textures), std::vector<int32_t>{6}) << "the first dye that gives a colour";

    item_powder_miscst powder(true);
    powder.mat_type = -1;
    powder.dye_colors.color = 254;
    get_item_texture(powder, 0);
    // The same item with another colour must get an entry of its own beside the first, which is
    // why two keys are expected.
    powder.dye_colors.color = 255;
    get_item_texture(powder, 0);
    EXPECT_EQ(keys(item_sprite_caches.powder_textures), (std::vector<int32_t>{0, 255}));

    std::unique_ptr<buildingst> door(building_handlerst_create_building(BUILDING_TYPE_DOOR));
    door->id = 7001;
    auto &handler = world.building_handler.all;
    // The list borrows the pointer while door keeps ownership, so the entry has to be erased
    // before door goes out of scope.
    handler.push_back(door.get());
    std::sort(handler.begin(), handler.end(), [](const buildingst *a, const buildingst *b) { return a->id < b->id; });
    auto &built = static_cast<building_doorst &>(*door);
    built.door_flags = DOOR_FLAG_FORBIDDEN;
    built.door_value = 3;
    item_doorst leaf(true);
    leaf.mat_type = -1;
    // The leaf knows its building only by id, so the door has to be in the handler's list before
    // the picture is asked for.
    leaf.add_general_ref(GENERAL_REF_BUILDING_HOLDER, door->id);
    get_item_texture(leaf, 0);
    ASSERT_EQ(item_sprite_caches.door_textures.size(), 1u);
    // Bits 18 and 19 hold the two states, together 786432. The forbidden flag and door_value 3 set
    // above must both reach the key.
    EXPECT_EQ(item_sprite_caches.door_textures[0]->key & (3 << 18), 3 << 18) << "locked and standing open";
    item_doorst loose(true);
    loose.mat_type = -1;
    get_item_texture(loose, 0);
    // The loose door is asked for second yet expected at the front, so entries don't stand in the
    // order they were made.
    EXPECT_EQ(keys(item_sprite_caches.door_textures).front() & (3 << 18), 0) << "a door lying about has neither";
    handler.erase(std::find(handler.begin(), handler.end(), door.get()));
}

}  // namespace

// Plants, seeds and growths show their plant's own pictures when it has
// them; a rotten plant and a tool without a definition show the kind's own.
TEST_F(ItemTextures, PlantsShowTheirOwnPicturesAndToolsTheirKinds)
{
    auto *plant = new plant_rawst();
    plant->picked_texture = 950;
    plant->seed_texture = 951;
    plant->growths.push_back(new plant_growthst());
    plant->growths[0]->textures[4] = 952;
    world.raws.plants.plants.push_back(plant);
    gps.texture_indices.slot[TS_ITEM_ROTTEN_PLANT] = 960;
    // This slot is looked up by its token instead of a constant; the result is dereferenced at
    // once, so the token has to exist.
    gps.texture_indices.slot[find_texture_token("ITEM_PLANT")->first] = 961;
    gps.texture_indices.slot[TS_ITEM_TOOL] = 962;

    item_plantst picked(true);
    // Material type 419 is a plant's, and mat_index 0 then picks the plant added above, which
    // needs the plant list to have been empty.
    picked.mat_type = 419;
    picked.mat_index = 0;
    EXPECT_EQ(get_item_texture(picked, 0), 950);
    // Rot outranks the plant's own picture: 960 is drawn although 950 is still set.
    picked.flags |= ITEM_FLAG_ROTTEN;
    EXPECT_EQ(get_item_texture(picked, 0), 960);
    picked.flags &= ~ITEM_FLAG_ROTTEN;
    picked.mat_type = 0;
    EXPECT_EQ(get_item_texture(picked, 0), 961) << "not of a plant's material";
    EXPECT_EQ(get_item_type_texture(0, ITEM_TYPE_SEEDS, -1, 419, 0), 951);
    // The third argument is the growth's number, so 0 picks the only growth and its texture 952.
    EXPECT_EQ(get_item_type_texture(0, ITEM_TYPE_PLANT_GROWTH, 0, 419, 0), 952);
    // Only one plant exists, so index 5 is out of range and the kind's picture 961 is used.
    EXPECT_EQ(get_item_type_texture(0, ITEM_TYPE_PLANT, -1, 419, 5), 961) << "no such plant";

    item_toolst tool(true);
    EXPECT_EQ(get_item_texture(tool, 0), 962);
    world.raws.plants.clear();
}
