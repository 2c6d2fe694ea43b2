// Which layers of a layer set a unit or a preview is drawn with: the group
// rule, the preview's fixed answers, the random part pick and the profession
// categories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "defs/converters/profession_converters.h"
#include "defs/graphics/creature_graphics.h"
#include "render/sprites/creature_layer_selection.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// A unit in play whose syndrome classes are counted when asked.
class unit_subject : public layer_subjectst {
public:
    // Counts as a unit in play, not a preview, so syndrome conditions reach has_syndrome_class()
    // instead of being refused outright.
    unit_subject() { preview = false; }
    bool has_syndrome_class(const std::string &) const override
    {
        ++asked;
        return true;
    }
    // Mutable because the overridden query is const; it counts the calls, so a test can prove that
    // a layer was skipped without being evaluated.
    mutable int asked = 0;
};

class LayerSelection : public ::testing::Test {
protected:
    // The name is made before the push, so its number equals the layer's index in the set: the
    // first call gives L0. Inserting an add() in the middle of a test shifts the expected names
    // after it.
    creature_layerst &add(int32_t group = -1)
    {
        auto *layer = new creature_layerst();
        layer->group = group;
        layer->name = "L" + std::to_string(set.layers.size());
        set.layers.push_back(layer);
        return *layer;
    }
    // Selects into the shared `result`, not a local one, so a test can call this and then read the
    // footprint from `result.columns` and `result.rows`.
    std::vector<std::string> names(const layer_subjectst &subject)
    {
        select_creature_layers(subject, set, result);
        std::vector<std::string> out;
        for (const selected_layerst &s : result.layers)
            out.push_back(s.layer->name);
        return out;
    }

    layer_setst set;
    layer_selectionst result;
};

using ::testing::ElementsAre;

TEST_F(LayerSelection, OnlyTheFirstPassingLayerOfAGroupIsTaken)
{
    add(0).castes = {7};  // fails for caste 0
    add(0);
    // L2 would pass if asked, since unit_subject answers true for any class. `asked` staying 0
    // shows that group 0 was closed once L1 had passed.
    add(0).syndrome_classes = {"X"};
    add(1).castes = {7};
    add(1);
    // Group -1 means no group: L5 is taken although other layers were already chosen.
    add(-1);
    unit_subject unit;
    EXPECT_THAT(names(unit), ElementsAre("L1", "L4", "L5"));
    EXPECT_EQ(unit.asked, 0) << "the third layer of group 0 is not evaluated";
}

TEST_F(LayerSelection, PreviewRandomPartUsesSeedZero)
{
    struct casest {
        int32_t count, passing;
    };
    // With seed 0 the pick is fixed by the count: of 5 parts the 4th passes, of 2 the 2nd, of 3
    // the 1st. Indices are 1-based.
    for (const casest c : {casest{5, 4}, casest{2, 2}, casest{3, 1}})
        for (int32_t index = 1; index <= c.count; ++index)
            EXPECT_EQ(random_part_index_passes(0, "HAIR", index, uint32_t(c.count)), index == c.passing)
                << c.count << " " << index;
    // A unit's seed makes the pick depend on the name; the same seed always gives the same pick.
    int32_t picked = 0;
    // Sums over the four indices without naming the winner: exactly one must pass, or a part would
    // be missing or drawn twice.
    for (int32_t index = 1; index <= 4; ++index)
        picked += random_part_index_passes(12345, "BEARD", index, 4) ? 1 : 0;
    EXPECT_EQ(picked, 1);
}

TEST_F(LayerSelection, PreviewRefusesWhatItCannotKnow)
{
    // L0 to L5 each hold one condition a preview refuses. L2 shows that a minimum of 0 is still a
    // condition, while L6, a maximum haul of 0, passes, as does L7, which wants a part to be
    // present.
    add().flags = LAYER_GHOST;
    add().syndrome_classes = {"VAMPIRE"};
    add().min_body_size = 0;
    add().min_haul_count = 1;
    auto *missing = new layer_bp_conditionst();
    missing->castes = {0};
    missing->body_parts = {2};
    missing->flags = LAYER_BP_MISSING;
    add().bp_conditions.push_back(missing);
    add().worn_items.push_back(new layer_item_conditionst());
    add().max_haul_count = 0;
    auto *present = new layer_bp_conditionst();
    present->castes = {0};
    present->body_parts = {2};
    present->flags = LAYER_BP_PRESENT;
    add().bp_conditions.push_back(present);
    layer_subjectst preview;
    EXPECT_THAT(names(preview), ElementsAre("L6", "L7"));
}

TEST_F(LayerSelection, ProfessionCategories)
{
    add().profession_categories = {profession_from_token("STONEWORKER", false)};
    // Category -1 is what a profession outside the categories yields, so listing -1 lets L1 take
    // the DOCTOR that L0 refuses.
    add().profession_categories = {-1, 0};
    layer_subjectst subject;
    for (const char *word : {"MASON", "ENGRAVER"}) {
        subject.profession = profession_from_token(word, false);
        EXPECT_THAT(names(subject), ElementsAre("L0")) << word;
    }
    subject.profession = profession_from_token("DOCTOR", false);
    EXPECT_EQ(layer_profession_category(subject.profession), -1);
    EXPECT_THAT(names(subject), ElementsAre("L1"));
}

TEST_F(LayerSelection, FootprintCoversTheTilesOfSelectedLayers)
{
    add().tile[0][0] = 5;
    creature_layerst &wide = add();
    // The two selected layers touch columns 0, 1 and 2 between them, yet the expected width is 2,
    // the span of this layer alone.
    wide.tile[1][0] = 6;
    wide.tile[2][0] = 7;
    add().castes = {3};
    set.layers.back()->tile[0][1] = 8;  // not selected: leaves the rows alone
    layer_subjectst preview;
    names(preview);
    EXPECT_EQ(result.columns, 2);
    EXPECT_EQ(result.rows, 1);
    // This layer has no tiles; its kind alone raises the footprint to 3 by 2.
    add().layer_kind = 4;
    names(preview);
    EXPECT_EQ(result.columns, 3);
    EXPECT_EQ(result.rows, 2);
}

TEST_F(LayerSelection, AColourNamedLayerTakesThatColoursRow)
{
    // Rows are indices into the world's colour list, so the expected row 2 relies on that list
    // being empty before these three are added.
    for (const char *token : {"RED", "AMBER", "RED"}) {
        auto *color = new descriptor_color_rawst();
        color->token = token;
        world.raws.descriptors.colors.push_back(color);
    }
    add().palette_name = "RED";
    add().palette_name = "TEAL";
    add();
    layer_subjectst preview;
    select_creature_layers(preview, set, result);
    // Cleared before the ASSERT, which returns from the test on failure and would otherwise leave
    // the colours behind for later tests. The rows in `result` are plain indices and stay
    // readable.
    world.raws.descriptors.clear();
    ASSERT_EQ(result.layers.size(), 3u);
    EXPECT_EQ(result.layers[0].palette_row, 2) << "the last colour of that token";
    EXPECT_EQ(result.layers[1].palette_row, -1);
    EXPECT_EQ(result.layers[2].palette_row, -1);
}

}  // namespace
