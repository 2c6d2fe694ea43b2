// The description sentences about a made item's decorations and parts, cloth
// and dyes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_mode.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/art_image_text.h"
#include "objects/item_description_parts.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/support/local_map.h"

namespace {

// Checks the exact sentences built from an item's improvements, dyes, images and writing. The
// fixture fills the world raws with three inorganics and one builtin glass, and holds a glass
// table to decorate. Most tests hang improvements on an item through improve() or by hand, then
// compare the whole text, so grouping, order, commas and trailing spaces all count. Materials are
// named by type and index: type 0 picks an inorganic by its position, type 3 is the glass.
class ItemDescriptionParts : public local_map_test {
protected:
    item_tablest *table = new item_tablest(false);

    ItemDescriptionParts()
    {
        // Push order fixes the indices the tests use: ruby 0, iron 1, tin 2. Of these, ruby alone
        // lacks the metal flag.
        add_inorganic("ruby", false);
        add_inorganic("iron", true);
        add_inorganic("tin", true);
        materialst *glass = add_builtin(3, 60001, 60001);
        // The solid and powder names differ so that a sentence shows which of the two it took.
        glass->state_name[MATERIAL_STATE_SOLID] = glass->state_adj[MATERIAL_STATE_SOLID] = "green glass";
        glass->state_name[MATERIAL_STATE_POWDER] = "glass dust";
        table->mat_type = 3;
    }
    static void add_inorganic(const std::string &name, bool metal)
    {
        auto *raw = new inorganic_rawst();
        raw->token = name;
        // The suffix test relies on the solid state being zero: state 0 gives "ruby", the powder
        // state "ruby powder".
        for (int32_t state : {MATERIAL_STATE_SOLID, MATERIAL_STATE_POWDER})
            raw->material.state_name[state] = raw->material.state_adj[state] = name + (state ? " powder" : "");
        if (metal) raw->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
        world.raws.inorganics.inorganics.push_back(raw);
    }
    // Appends to the table, so the call order is the order of the improvements. The returned
    // pointer stays in the table's list and lets a test set fields of the derived type.
    template <class T>
    T *improve(int16_t mat_type, int32_t mat_index, int16_t quality = 0)
    {
        auto *imp = new T();
        imp->mat_type = mat_type;
        imp->mat_index = mat_index;
        imp->quality = quality;
        table->improvements.push_back(imp);
        return imp;
    }
    // Describes the table as it stands, so a test can change the improvements and call it again.
    // The dyed result is dropped here.
    std::string parts(bool mood = false)
    {
        std::string out;
        bool dyed = false;
        describe_item_improvements(*table, out, mood, true, true, 0, dyed);
        return out;
    }
};

TEST_F(ItemDescriptionParts, CoveringsFormOneSentenceInTheirGroups)
{
    // The four are added as ruby, glass, iron, ruby. The text gathers both rubies under
    // "encrusted", puts the metal under "studded" and leaves the glazing for last, although it was
    // added second.
    improve<itemimprovement_coveredst>(0, 0);
    improve<itemimprovement_coveredst>(3, -1)->cover_flags = 1;  // glazed
    improve<itemimprovement_coveredst>(0, 1);
    improve<itemimprovement_coveredst>(0, 0, 2);
    EXPECT_EQ(parts(), "It is encrusted with ruby and finely-crafted ruby, studded with iron and glazed with green glass.  ");
    // A mood hides the quality words.
    EXPECT_EQ(parts(true), "It is encrusted with ruby and ruby, studded with iron and glazed with green glass.  ");
}

TEST_F(ItemDescriptionParts, ALostMasterfulMakerIsAnUnknownArtistOnlyForCoverings)
{
    // No figure 77 exists yet. Both improvements have quality 5 and the same maker, so the
    // difference in wording comes from the kind of improvement.
    improve<itemimprovement_coveredst>(0, 0, 5)->maker = 77;
    improve<itemimprovement_bandsst>(0, 2, 5)->maker = 77;
    EXPECT_EQ(parts(), "It is encrusted with masterfully worked ruby by an unknown artist and encircled with bands of "
                       "masterfully worked tin.  ");
    // Once the figure exists, the same improvements are described with a named maker.
    add_figure(77, "urist");
    const std::string named = parts();
    EXPECT_EQ(named.find("unknown"), std::string::npos) << named;
    EXPECT_NE(named.find("ruby by "), std::string::npos) << named;
}

TEST_F(ItemDescriptionParts, RingsSpikesAndOwnParts)
{
    improve<itemimprovement_rings_hangingst>(0, 1);
    improve<itemimprovement_spikesst>(0, 2);
    improve<itemimprovement_spikesst>(0, 1);
    // Kind 0 is worded as the handle, and its sentence comes first though it was added after the
    // rings and spikes.
    improve<itemimprovement_itemspecificst>(0, 1, 1)->specific_kind = 0;
    // Kind 9 has no wording and must add nothing to the text.
    improve<itemimprovement_itemspecificst>(0, 1)->specific_kind = 9;
    EXPECT_EQ(parts(), "The handle is made from well-crafted iron.  "
                       "This object is adorned with hanging rings of iron and menaces with spikes of tin and iron.  ");
    // The list holds raw pointers, so each improvement is deleted before its slot is erased. With
    // the rings gone, the sentence must drop "is adorned with" and go straight to "menaces".
    for (int i = 0; i < 2; ++i) {  // the rings and the tin spike go
        delete table->improvements.front();
        table->improvements.erase(table->improvements.begin());
    }
    EXPECT_EQ(parts(), "The handle is made from well-crafted iron.  This object menaces with spikes of iron.  ");
}

TEST_F(ItemDescriptionParts, InstrumentPiecesAreNamedFromTheirDefinition)
{
    itemdef_instrumentst def;
    // The pieces are matched by token: the definition gives the names, and the improvements added
    // below give material and quality.
    for (const char *token : {"BODY", "STRINGS"}) {
        auto piece = std::make_unique<instrument_piece_defst>();
        piece->token = token;
        piece->name = token == std::string("BODY") ? "body" : "string";
        piece->name_plural = token == std::string("BODY") ? "bodies" : "strings";
        // This flag selects the plural name and the verb "are"; the body, without it, reads "is
        // made".
        if (piece->name == "string") piece->number_flags = INSTRUMENT_PIECE_ALWAYS_PLURAL;
        def.piece_def.push_back(std::move(piece));
    }
    auto *lyre = new item_instrumentst(false);
    lyre->subtype_def = &def;
    for (const char *token : {"BODY", "STRINGS"}) {
        auto *piece = new itemimprovement_instrument_piecest();
        piece->piece = token;
        piece->mat_type = 0;
        piece->mat_index = 1;
        piece->quality = 1;
        lyre->improvements.push_back(piece);
    }
    std::string out;
    bool dyed = false;
    describe_item_improvements(*lyre, out, true, true, true, 0, dyed);
    EXPECT_EQ(out, "The body is made from well-crafted iron.  The strings are made from well-crafted iron.  ")
        << "a piece's quality shows even under a mood";
    // The definition is a local of this test and the lyre is not freed here, so the pointer is
    // cleared before the definition goes out of scope.
    lyre->subtype_def = nullptr;
}

TEST_F(ItemDescriptionParts, UndyedClothThreadAndSkinTellTheirMaterialsColour)
{
    auto *red = new descriptor_color_rawst();
    red->name = "red";
    auto *blue = new descriptor_color_rawst();
    blue->name = "blue";
    // Colour 0 is red and colour 1 is blue. The pattern lists colour 1 and is itself pattern 0.
    world.raws.descriptors.colors = {red, blue};
    auto *pattern = new descriptor_pattern_rawst();
    pattern->color = {1};
    world.raws.descriptors.color_patterns = {pattern};
    // This 0 is a pattern index, not a colour index: pattern 0 leads to colour 1, blue. Read
    // directly as a colour it would give red, so the check below tells the two apart.
    world.raws.material_registry.builtin_materials[3]->state_color[MATERIAL_STATE_SOLID] = 0;

    auto *cloth = new item_clothst(false);
    cloth->mat_type = 3;
    EXPECT_EQ(cloth->get_dye_color(), 1) << "the first colour of the material's pattern";
    std::string out;
    bool dyed = false;
    describe_item_improvements(*cloth, out, false, true, true, 0, dyed);
    EXPECT_EQ(out, "The material is blue.  ");
    auto *thread = new itemimprovement_threadst();
    // Here 0 is a colour index, so the thread is red while the cloth's material stays blue.
    thread->dye.dye_colors.color = 0;
    thread->dye.dye_mat_type = 3;
    cloth->improvements.push_back(thread);
    EXPECT_EQ(cloth->get_dye_color(), 0) << "a dyed thread comes first";
    out.clear();
    describe_item_improvements(*cloth, out, false, true, true, 0, dyed);
    EXPECT_TRUE(dyed);
    EXPECT_EQ(out, "The thread is red with green glass.  ") << "dyed cloth tells no material colour";

    auto *skin = new item_skin_tannedst(false);
    skin->mat_type = 3;
    // The text is emptied between calls so that each comparison sees one description.
    out.clear();
    describe_item_own_dye(*skin, out, false, 0);
    // With the plain flag off, the material's colour ends in a [R] break, while the dye sentence
    // below ends in spaces.
    EXPECT_EQ(out, "The material is blue.[R]");
    skin->dye.dye_colors.color = 0;
    skin->dye.dye_mat_type = 3;
    out.clear();
    describe_item_own_dye(*skin, out, false, 0);
    EXPECT_EQ(out, "The material is red with green glass.  ");

}

TEST_F(ItemDescriptionParts, DyeMixturesAndCloth)
{
    dye_color_recordst colors;
    std::string out;
    // With -1 for the dye material and an empty colour record there is nothing to tell, so the
    // text is empty.
    describe_thread_dye(out, 0, -1, -1, colors, -1, 0);
    EXPECT_EQ(out, "") << "neither a dye nor a colour";
    // Quality 2 gives "finely colored". No colour is set, and the sentence falls back to gray.
    describe_object_dye(out, 2, 3, -1, colors, -1, 0);
    EXPECT_EQ(out, "The object is gray, finely colored with green glass.  ");
    // The four entries are ruby, iron, ruby, tin. The repeated ruby is named once, which leaves
    // three names and a comma before "and".
    colors.dye_mat_types = {0, 0, 0, 0};
    colors.dye_mat_indices = {0, 1, 0, 2};
    describe_thread_dye(out, 0, 0, 0, colors, -1, 0);
    EXPECT_EQ(out, "The thread is gray with a mixture of ruby powder, iron powder, and tin powder.  ");
    // Two names are joined by "and" without a comma. The text is not emptied between these calls,
    // so describe_thread_dye must replace what it is given.
    colors.dye_mat_types = {0, 0};
    colors.dye_mat_indices = {0, 1};
    describe_thread_dye(out, 0, 0, 0, colors, -1, 0);
    EXPECT_EQ(out, "The thread is gray with a mixture of ruby powder and iron powder.  ");

    describe_cloth(out, 4, true, 3, -1, -1, 0);
    EXPECT_EQ(out, "It is made from exceptional green glass cloth.  ");
    add_figure(5, "urist");
    // Figure 5 exists and the quality is 5, yet with the quality hidden the weaver is left out
    // too.
    describe_cloth(out, 5, false, 3, -1, 5, 0);
    EXPECT_EQ(out, "It is made from green glass cloth.  ") << "no quality shown, no weaver";
    describe_cloth(out, 5, true, 3, -1, 5, 2);
    // Only the start is compared, because the weaver's name follows the link tag; position 0 also
    // shows that the earlier text was replaced.
    EXPECT_EQ(out.find("It is made from masterful green glass cloth woven by [LPAGE:HF:5]"), 0u) << out;
}

TEST_F(ItemDescriptionParts, ImagesPutOffAreMadeWhenDescribedAndLongTextsStandApart)
{
    auto *statue = new item_statuest(false);
    statue->mat_type = 3;
    std::string out;
    // The statue starts without an image. Describing it has the side effect of making one and
    // storing its ids on the statue, which the lookup below needs.
    describe_item_own_image(*statue, out, false, true, false, 0);
    ASSERT_NE(statue->image.image_id, -1) << "made as the description asks for it";
    const art_imagest *image = get_art_image(world.art_images, statue->image.image_id, statue->image.image_subid);
    ASSERT_NE(image, nullptr);
    std::string text;
    describe_art_image(*image, text, false, true, true, 4, statue->quality, -1, false, false);
    ASSERT_FALSE(text.empty());
    // The expected text is built from the image itself, since its wording is not fixed in advance:
    // under 80 characters it runs on, from 80 it stands between [R] breaks.
    EXPECT_EQ(out, text.size() < 80 ? text : "[R]" + text + "[R]");
    std::string plain;
    describe_item_own_image(*statue, plain, false, true, true, 0);
    // The text still holds the earlier description, so the comparison relies on describe_art_image
    // replacing it.
    describe_art_image(*image, text, false, true, true, 4, statue->quality, -1, true, false);
    EXPECT_EQ(plain, text) << "plain text runs on";

    // A picture on a made item, composed on first need.
    auto *picture = improve<itemimprovement_art_imagest>(3, -1);
    const std::string told = parts();
    EXPECT_NE(picture->image.image_id, -1);
    EXPECT_FALSE(told.empty());
}

TEST_F(ItemDescriptionParts, SlabsAndBlankPages)
{
    auto *slab = new item_slabst(false);
    slab->slab_text = "In memory of Urist";
    std::string out;
    // The plain flag is on here, giving spaces around the sentence; with it off, [R] breaks take
    // their place.
    describe_slab_text(*slab, out, true);
    EXPECT_EQ(out, "  The slab reads \"In memory of Urist\".  ");
    out.clear();
    describe_slab_text(*slab, out, false);
    EXPECT_EQ(out, "[R]The slab reads \"In memory of Urist\".[R]");

    auto *book = new item_bookst(false);
    auto *pages = new itemimprovement_pagesst();
    book->improvements.push_back(pages);
    out.clear();
    describe_book_pages(*book, out, false);
    EXPECT_EQ(out, "[R]The pages are blank.[R]");
    // One entry in contents is enough for the pages to count as written, and the blank sentence
    // goes away.
    pages->contents.push_back(4);
    out.clear();
    describe_book_pages(*book, out, false);
    EXPECT_EQ(out, "") << "a reader outside adventure mode reads on";
}

}  // namespace
