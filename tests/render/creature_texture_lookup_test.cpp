// Which texture shows a creature: record passes, states, named entries and
// the link, profession and state tables, large blocks and their joined
// image, the portrait rules, corpses and layered pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "render/creature_textures.h"
#include "render/derived_textures.h"
#include "render/screen.h"
#include "render/support/render_fixture.h"
#include "render/support/surface_levels.h"
#include "render/texture_indices.h"
#include "render/textures.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Checks which texture id get_creature_texture answers for a creature with two castes. Tests fill
// graphics records step by step and ask again after each change, so a later expectation depends on
// what earlier lines left in the record. Where only the choice matters the ids are plain numbers
// such as 41; where a picture is composed, real tiles are made and pixels are read back. The
// texture slots are global, so the fixture copies the whole table and puts it back. A derived
// fixture adds a body and a corpse for the cases that depend on what is left of it.
class CreatureTexture : public ::testing::Test {
protected:
    CreatureTexture()
    {
        if (enabler.textures->size() == 0)
            enabler.textures->add_blank_surface(1, 1);
        std::copy(std::begin(gps.texture_indices.slot), std::end(gps.texture_indices.slot), saved_slots.get());
        // Two castes without graphics records: enough to tell "the first caste" from "the first
        // caste with a record".
        creature.caste.push_back(new caste_rawst());
        creature.caste.push_back(new caste_rawst());
    }
    ~CreatureTexture() override
    {
        std::copy(saved_slots.get(), saved_slots.get() + TEXTURE_SLOT_COUNT, gps.texture_indices.slot);
    }
    // A 32 x 32 tile of one opaque grey level.
    int32_t tile(uint8_t level)
    {
        const int32_t id = enabler.textures->add_blank_surface(32, 32);
        SDL_Surface *s = enabler.textures->get_surface(id);
        SDL_LockSurface(s);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t *p = derived::pixel(s, x, y);
                p[0] = p[1] = p[2] = level;
                p[3] = 255;
            }
        SDL_UnlockSurface(s);
        return id;
    }
    // Creates the record on first use, so even a bare call changes the lookup: a creature with an
    // empty record is not the same case as one with none. Expectations about a missing record must
    // come before the first call.
    creature_graphicsst &record() { return *(creature.graphics ? creature.graphics : (creature.graphics = new creature_graphicsst())); }
    creature_graphicsst &caste_record(size_t c)
    {
        caste_rawst &caste = *creature.caste[c];
        return *(caste.graphics ? caste.graphics : (caste.graphics = new creature_graphicsst()));
    }
    // The defaults describe a plain request: no name, no profession, no unit. The corpse argument
    // stays null here; ask_corpse passes one.
    int32_t ask(int16_t caste, uint32_t flags, const std::string &key = "", int16_t profession = -1,
                bool *large = nullptr, const unitst *unit = nullptr)
    {
        return get_creature_texture(creature, caste, key, -1, -1, profession, flags, unit, nullptr, large);
    }

    render_globals_guard guard;
    std::unique_ptr<int32_t[]> saved_slots{new int32_t[TEXTURE_SLOT_COUNT]};
    creature_rawst creature;
};

TEST_F(CreatureTexture, RecordPassesPickTheCasteThenTheCreature)
{
    EXPECT_EQ(ask(0, 0), 0) << "no record anywhere";
    // Placed on caste 1 so that caste -1 has to step over caste 0, which has no record.
    caste_record(1).state_sprites[0][0][0][0] = 41;
    EXPECT_EQ(ask(-1, 0), 41) << "caste -1: the first caste with a record";
    EXPECT_EQ(ask(0, 0), 0) << "a caste given without its own record and no creature record";
    EXPECT_EQ(ask(1, 0), 41);
    record().state_sprites[0][0][0][0] = 42;
    // The first index picks the normal copies (0) or the grey ones (1).
    record().state_sprites[1][0][0][0] = 43;
    EXPECT_EQ(ask(0, 0), 42);
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_GREY_3), 43) << "a grey bit takes the grey copies";
    EXPECT_EQ(ask(-1, 0), 42) << "the creature's record once it has one";
    EXPECT_EQ(ask(9, 0), 42) << "a caste out of range only skips the caste pass";
}

TEST_F(CreatureTexture, StatesNamedEntriesAndTablesInTheirOrder)
{
    creature_graphicsst &g = record();
    g.state_sprites[0][0][0][0] = 10;
    g.state_sprites[0][5][0][0] = 15;
    g.profession_sprites[0][0][7][0][0] = 17;
    auto *early = new creature_named_graphicsst();
    early->name = "BARON";
    early->sprites[0][0][0][0] = 20;
    auto *late = new creature_named_graphicsst();
    late->name = "BARON";
    // List order matters: of two entries with the same name the later one is used, even while it
    // holds no tile.
    g.named = {early, late};
    EXPECT_EQ(ask(0, 0, "BARON", 7), 17) << "the later entry is empty: the tables follow, not the earlier entry";
    late->sprites[0][0][0][0] = 21;
    EXPECT_EQ(ask(0, 0, "BARON", 7), 21);
    EXPECT_EQ(ask(0, 0, "", 7), 17);
    EXPECT_EQ(ask(0, 0, "", 200), 10) << "a profession out of range reads the state table";
    // No profession is given here, so the 17 of profession 7 does not come into play and the
    // ghost's own state tile answers.
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_GHOST), 15);
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_ANIMATED), 10) << "a state without a tile falls to DEFAULT";
}

TEST_F(CreatureTexture, ALargeBlockAnswersItsJoinedImageOnlyWhenAsked)
{
    creature_graphicsst &g = record();
    const int32_t a = tile(60), b = tile(90);
    g.state_sprites[0][0][0][0] = a;
    g.state_sprites[0][0][1][0] = b;
    // Starts as true so that the check below proves the call writes false rather than leaving the
    // variable alone.
    bool large = true;
    EXPECT_EQ(ask(0, 0, "", -1, &large), a);
    EXPECT_FALSE(large);
    const int32_t image = ask(0, CREATURE_TEXTURE_LARGE_IMAGE, "", -1, &large);
    EXPECT_TRUE(large);
    ASSERT_NE(image, 0);
    EXPECT_EQ(g.state_composites[0][0], image);
    // Two tiles are centred in the joined image: the first covers x 16 to 47 and the second x 48
    // to 79, both in the lower row. So (20, 40) falls in the tile of 60 and (50, 40) in the one of
    // 90.
    EXPECT_EQ(surface_level(image, 20, 40, 0), 60);
    EXPECT_EQ(surface_level(image, 50, 40, 0), 90);
    const int32_t count = enabler.textures->size();
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_LARGE_IMAGE), image);
    EXPECT_EQ(enabler.textures->size(), count) << "the second call composes nothing";
    // The reset takes no argument and reaches creatures through the world's list, so the fixture's
    // creature is listed for the call. It is taken off again at once because the fixture owns it
    // and the list would outlive it.
    world.raws.creatures.creatures.push_back(&creature);
    forget_composed_creature_pictures();
    world.raws.creatures.creatures.pop_back();
    EXPECT_EQ(g.state_composites[0][0], 0) << "a graphics reload forgets joined images";
}

TEST_F(CreatureTexture, PortraitRules)
{
    gps.texture_indices.slot[TS_ANGEL_ICON] = 501;
    gps.texture_indices.slot[TS_TITAN_ICON] = 502;
    gps.texture_indices.slot[TS_DEMON_ICON] = 503;
    gps.texture_indices.slot[TS_ITEM_VERMIN] = 504;
    creature.flags.set_flag(CREATURE_RAW_FLAG_GENERATED);
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_PORTRAIT), 501);
    creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_DEMON);
    creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_TITAN);
    // With the demon and titan flags both set the titan icon wins, and the angel icon is left for
    // a generated creature with neither.
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_PORTRAIT), 502);
    EXPECT_EQ(ask(0, 0), 0) << "only a portrait of a generated creature is an icon";

    creature_rawst small;
    small.flags.set_flag(CREATURE_RAW_FLAG_SMALL_RACE);
    small.graphics = new creature_graphicsst();
    small.graphics->state_sprites[0][0][0][0] = 77;
    EXPECT_EQ(get_creature_texture(small, -1, "", -1, -1, -1, CREATURE_TEXTURE_PORTRAIT, nullptr), 504)
        << "no VERMIN tile: the vermin item, even with a DEFAULT tile";
    // The steps below add better choices one at a time: the slot's 504 gives way to the small
    // sprite 78, and that to the list icon 79.
    small.graphics->small_sprites[0] = 78;
    EXPECT_EQ(get_creature_texture(small, -1, "", -1, -1, -1, CREATURE_TEXTURE_PORTRAIT, nullptr), 78);
    small.graphics->list_icon = 79;
    EXPECT_EQ(get_creature_texture(small, -1, "", -1, -1, -1, CREATURE_TEXTURE_PORTRAIT, nullptr), 79);
}

TEST_F(CreatureTexture, CorpsesWithoutAPictureShowRemains)
{
    // The slot is filled from the start, so the 0 below shows that remains need a graphics record
    // to exist, not just the slot.
    gps.texture_indices.slot[TS_ITEM_REMAINS] = 601;
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_CORPSE), 0) << "no record at all";
    record().state_sprites[0][0][0][0] = 10;
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_CORPSE), 601) << "DEFAULT is not tried for a corpse";
    record().state_sprites[0][6][0][0] = 16;
    EXPECT_EQ(ask(0, CREATURE_TEXTURE_CORPSE), 16);
}

TEST_F(CreatureTexture, ALayerSetComposesAPreviewOrTheUnitsPicture)
{
    creature_graphicsst &g = record();
    // No flags are set, which makes this a plain set rather than a portrait one.
    auto *set = new layer_setst();
    auto *body = new creature_layerst();
    body->tile[0][0] = tile(120);
    set->layers.push_back(body);
    g.layer_sets.push_back(set);
    g.state_sprites[0][0][0][0] = 10;

    const int32_t preview = ask(0, 0, "", 30);
    ASSERT_NE(preview, 0);
    EXPECT_NE(preview, 10) << "the plain set stands in for the profession and wins over the single tile";
    EXPECT_EQ(surface_level(preview, 5, 5, 0), 120);
    EXPECT_EQ(g.generic_cells[30][0].size(), 2u) << "one cell per caste";
    EXPECT_EQ(ask(0, 0, "", 30), preview) << "composed once per profession";

    unitst unit;
    unit.race = 0;
    unit.caste = 0;
    unit.profession = 30;
    // With a unit the picture is composed into a texture of the unit's own. Its pixels match the
    // preview's, so the ids are what tell them apart.
    const int32_t own = ask(0, 0, "", 30, nullptr, &unit);
    ASSERT_TRUE(unit.layered_graphic);
    EXPECT_EQ(own, unit.layered_graphic->tiles[0]);
    EXPECT_NE(own, preview);
    EXPECT_EQ(surface_level(own, 5, 5, 0), 120);
}

// A two-part body (a trunk and a skull on it) whose layers are of tissues
// 0 and 1: the trunk holds layers of both, the skull one of tissue 0.
class CorpseTexture : public CreatureTexture {
protected:
    CorpseTexture()
    {
        // The two materials differ in mat_type alone, 30 and 31, under the same mat_index.
        for (int t = 0; t < 2; ++t) {
            auto *tissue = new tissuest();
            tissue->mat_type = int16_t(30 + t);
            tissue->mat_index = 4;
            creature.tissue.push_back(tissue);
        }
        caste_body_infost &body_info = creature.caste[0]->body_info;
        auto *trunk = new caste_body_partst();
        auto *skull = new caste_body_partst();
        skull->parent = 0;
        skull->flags.set_flag(BODY_PART_FLAG_TOTEMABLE);
        // The global index counts layers across the whole body: 0 and 1 in the trunk, 2 in the
        // skull. It is the position in the corpse's layer_status, which is why that list gets
        // three entries and part_status two.
        const auto layer = [](caste_body_partst &part, int32_t tissue, int32_t global) {
            auto *l = new caste_tissue_layerst();
            l->tissue = tissue;
            l->global_index = global;
            part.layers.push_back(l);
        };
        layer(*trunk, 0, 0);
        layer(*trunk, 1, 1);
        layer(*skull, 0, 2);
        body_info.body_parts = {trunk, skull};
        world.raws.creatures.creatures.push_back(&creature);
        // The creature was just pushed last, so its race number is the final index of the list.
        corpse.race = int16_t(world.raws.creatures.creatures.size() - 1);
        corpse.caste = 0;
        corpse.part_status.assign(2, 0);
        corpse.layer_status.assign(3, 0);
        gps.texture_indices.slot[TS_ITEM_REMAINS] = 601;
        gps.texture_indices.slot[TS_SKELETON] = 602;
        // An empty record is enough: without one a corpse lookup answers 0 before any remains or
        // skeleton.
        record();
    }
    // Removes the creature before the base fixture destroys it. pop_back takes the last entry, so
    // a test must not leave another creature behind it.
    ~CorpseTexture() override { world.raws.creatures.creatures.pop_back(); }
    int32_t ask_corpse() { return get_creature_texture(creature, 0, "", -1, -1, -1, CREATURE_TEXTURE_CORPSE, nullptr, &corpse); }

    item_corpsest corpse{true};
};

TEST_F(CorpseTexture, WhatIsLeftDecidesBetweenRemainsAndASkeleton)
{
    EXPECT_EQ(ask_corpse(), 602) << "nothing gone, two materials, one piece: a skeleton at last";
    // Layer 1 is the sole layer of tissue 1. Without it the trunk's layer 0 and the skull's layer
    // 2 remain, both of material type 30.
    corpse.layer_status[1] = 1;
    EXPECT_EQ(ask_corpse(), 601) << "all that is left is of one material";
    corpse.layer_status[1] = 0;
    // Now layers 1 and 2 remain, of types 31 and 30, so two materials are left. This layer stays
    // marked as gone to the end of the test.
    corpse.layer_status[0] = 1;
    EXPECT_EQ(ask_corpse(), 602) << "a layer gone and two materials: the skeleton";
    record().skeleton = 610;
    EXPECT_EQ(ask_corpse(), 610);
    record().skeleton_with_skull = 611;
    EXPECT_EQ(ask_corpse(), 611) << "the skull is still there";
    corpse.part_status[0] = 2;  // the skull alone: detached under one top part
    EXPECT_EQ(ask_corpse(), 601) << "a piece cut off is not a skeleton";
    corpse.corpse_flags = CORPSE_ROTTING_LEFT;
    corpse.part_status[0] = 0;
    // The record still holds 610 and 611, but with this flag set they are passed over: the corpse
    // state has no tile yet, so the answer is the slot's 602.
    EXPECT_EQ(ask_corpse(), 602) << "flesh left: the normal lookup, then the fallback";
    record().state_sprites[0][6][0][0] = 66;
    EXPECT_EQ(ask_corpse(), 66);
}

}  // namespace
