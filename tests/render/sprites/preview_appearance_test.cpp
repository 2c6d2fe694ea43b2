// A caste's preview drawn as its caller chose it to look: part appearance
// values, tissue styles, colour choices and curliness come from the
// appearance, and without one the preview keeps its fixed defaults.
#include <gtest/gtest.h>

#include <memory>

#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "render/sprites/creature_layer_composition.h"
#include "render/sprites/creature_unit_subject.h"

namespace {

// Builds a caste with one part by hand and asks a preview subject whether tissue and part
// conditions hold for it. The fixture links caste, condition and subject, and the tests then edit
// the caste, the condition or the look between checks, so an expectation depends on the edits
// above it. The subject holds the look by pointer, so it is assigned once and later changes to the
// look are seen at the next check.
constexpr int16_t CURLY = 8, LENGTH = 2;

// A caste with one part of one tissue layer: a CURLY modifier on the layer
// (position 0), a LENGTH modifier on it (position 1), a style slot and a
// colour modifier choosing between colours 4 and 9.
class PreviewAppearance : public ::testing::Test {
protected:
    PreviewAppearance()
    {
        auto *part = new caste_body_partst();
        auto *layer = new caste_tissue_layerst();
        layer->style_slot = 0;
        part->layers.push_back(layer);
        caste.body_info.body_parts.push_back(part);
        // The slot vectors run in parallel: slot 0 is CURLY and slot 1 LENGTH, both on part 0,
        // layer 0. This order is what makes the look's {140, 30} mean curliness 140 and length 30.
        for (int16_t type : {CURLY, LENGTH}) {
            auto *m = new caste_part_appearance_modifierst();
            m->type = type;
            caste.bp_appearance_modifiers.push_back(m);
            caste.bp_mod_slot_modifier.push_back(int32_t(caste.bp_appearance_modifiers.size() - 1));
            caste.bp_mod_slot_part.push_back(0);
            caste.bp_mod_slot_layer.push_back(0);
        }
        auto *colour = new caste_color_modifierst();
        // A colour choice is an index into this list, not a colour id: choice 1 gives colour 9 and
        // choice 0 gives colour 4.
        colour->color_ids = {4, 9};
        colour->body_parts = {0};
        colour->layers = {0};
        caste.color_modifiers.push_back(colour);
        condition.castes = {0};
        condition.body_parts = {0};
        condition.tissue_layers = {0};
        subject.caste_raw = &caste;
    }

    caste_rawst caste;
    layer_tissue_conditionst condition;
    layer_preview_subjectst subject;
    appearance_choicest look{{140, 30}, {3}, {1}};
};

TEST_F(PreviewAppearance, ChosenValuesDecideTheTissueTests)
{
    EXPECT_EQ(subject.tissue_curliness(condition, 0), -1) << "no appearance: no curliness";
    condition.colors = {9};
    EXPECT_TRUE(subject.tissue_passes(condition, 0)) << "without an appearance colours are not tested";
    subject.appearance = &look;
    EXPECT_EQ(subject.tissue_curliness(condition, 0), 140);
    EXPECT_TRUE(subject.tissue_passes(condition, 0)) << "the second colour was chosen";
    look.color_choices = {0};
    EXPECT_FALSE(subject.tissue_passes(condition, 0));
    look.color_choices.clear();
    EXPECT_FALSE(subject.tissue_passes(condition, 0)) << "no choice is the first colour";
    // The colour test would still fail here, so it is emptied to let the length alone decide.
    condition.colors.clear();
    condition.min_length = 50;
    EXPECT_FALSE(subject.tissue_passes(condition, 0)) << "length 30 is short of 50";
    // A minimum of -1 switches the length test off; left at 50 it would fail the shaping checks
    // that follow.
    condition.min_length = -1;
    condition.shapings = {2, 3};
    EXPECT_TRUE(subject.tissue_passes(condition, 0)) << "style 3 is one of the shapings";
    look.tissue_styles = {};
    condition.flags = 1;
    EXPECT_TRUE(subject.tissue_passes(condition, 0)) << "no style passes a not-shaped test";
    // Style 2 is in the shapings {2, 3}, so it passes although the not-shaped flag is set. Once
    // the list is emptied below, only the not-shaped test is left and the same style fails.
    look.tissue_styles = {2};
    EXPECT_TRUE(subject.tissue_passes(condition, 0));
    condition.shapings.clear();
    EXPECT_FALSE(subject.tissue_passes(condition, 0)) << "a styled tissue is shaped";
}

TEST_F(PreviewAppearance, PartValuesDefaultTo100)
{
    layer_bp_conditionst bp;
    bp.modifier_types = {CURLY};
    bp.modifier_min = {120};
    bp.modifier_max = {160};
    EXPECT_FALSE(subject.part_modifiers_pass(bp, 0)) << "without an appearance every value is 100";
    subject.appearance = &look;
    EXPECT_FALSE(subject.part_modifiers_pass(bp, 0)) << "the part itself has no CURLY modifier";
    // Layer -1 moves slot 0 from the tissue layer to the part itself, so its value 140 is now
    // found and lies within 120 to 160.
    caste.bp_mod_slot_layer[0] = -1;
    EXPECT_TRUE(subject.part_modifiers_pass(bp, 0));
    look.part_modifiers = {};
    EXPECT_FALSE(subject.part_modifiers_pass(bp, 0)) << "a missing value is 100";
}

}  // namespace
