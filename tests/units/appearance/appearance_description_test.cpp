// The body paragraph: which features stand out enough to be told and how each
// kind of group reads (build, whole-body traits, features with their colours,
// voices, faces, styled hair, lost parts and scars), and the build words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "units/appearance/appearance_info.h"
#include "units/support/one_caste_creature.h"
#include "world/world.h"

namespace {

// Checks how numbers about a body become words, first in the build functions and then in whole
// sentences. The body tests describe a creature in two matched halves: the caste lists which
// modifiers exist, and appearance_infost holds one unit's values for them, joined by position.
// From these, build_groups() gathers the features worth telling into groups and
// write_description() turns the groups into sentences. The two halves must therefore grow
// together, which the fixture's helpers see to by adding a definition and its value in one call.
TEST(BuildWords, CellsAndKindsPickTheirPhraseAndWord)
{
  struct cell_case {
    int32_t muscle, fat, cell;
  };
  // Mild values still count as average: muscle 24 with fat -24 gives the average cell, while 80
  // with -80 gives cell 1.
  for (const cell_case &k : std::vector<cell_case>{
           {80, -80, 1}, {30, -80, 8}, {74, 80, 2}, {-30, 30, 13}, {24, -24, BUILD_CELL_AVERAGE}, {-80, 0, 7}})
    EXPECT_EQ(build_cell(k.muscle, k.fat), k.cell) << k.muscle << " " << k.fat;

  // The starting text shows whether a call wrote anything. Kinds 28 and -1 are refused and leave
  // it alone; a valid kind replaces it and does not append.
  std::string text = "kept";
  get_build_phrase(text, 28, 0, 0);
  get_build_phrase(text, -1, 0, 0);
  EXPECT_EQ(text, "kept");
  get_build_phrase(text, 24, 0, 0);
  EXPECT_EQ(text, "is average in size");
  get_build_phrase(text, 4, 55, 0);
  EXPECT_EQ(text, "is stout and very muscular");

  struct word_case {
    int16_t kind;
    int32_t muscle, fat;
    const char *word;
  };
  // One kind can yield different words: kind 12 is towering with muscle and fat at 80 but tall
  // with both at -80. Where no word fits, as for kind 24 near the middle or the refused kind 28,
  // the caller's text stays as it was.
  for (const word_case &k : std::vector<word_case>{{0, 80, -80, "gigantic"},
                                                   {24, 10, -10, "kept"},
                                                   {12, 80, 80, "towering"},
                                                   {12, -80, -80, "tall"},
                                                   {3, -80, 0, "frail"},
                                                   {3, 0, 80, "obese"},
                                                   {28, 0, 0, "kept"}}) {
    std::string word = "kept";
    get_build_word(word, k.kind, k.muscle, k.fat);
    EXPECT_EQ(word, k.word) << k.kind;
  }
}

TEST(BuildWords, BodyKindFollowsTheBuildModifiersPresent)
{
  caste_rawst caste;
  auto add = [&](int16_t type) {
    auto *m = caste.body_appearance_modifiers.push_back(new caste_appearance_modifierst());
    m->type = type;
  };
  // The order of adding fixes the indexes used below: 0 is height, 1 broadness, 2 length.
  add(APPEARANCE_MODIFIER_HEIGHT);
  add(APPEARANCE_MODIFIER_BROADNESS);
  add(APPEARANCE_MODIFIER_LENGTH);
  // The first list names modifiers and the second holds values looked up by modifier index, not by
  // place in the first list. So {2, 1} with {0, 80, 115} reads length 115 and broadness 80, and
  // the 0 for height is not used.
  EXPECT_EQ(select_body_kind(caste, {0, 1, 2}, {100, 100, 100}), BODY_KIND_AVERAGE);
  EXPECT_EQ(select_body_kind(caste, {0, 2}, {100, 100, 150}), 0);
  // These two rows pin the edge of the average: with height alone, 109 is still inside and 110 is
  // out. With no modifiers at all the answer is -1.
  EXPECT_EQ(select_body_kind(caste, {0}, {109}), BODY_KIND_AVERAGE);
  EXPECT_EQ(select_body_kind(caste, {0}, {110}), 14);
  EXPECT_EQ(select_body_kind(caste, {0, 1}, {160, 130}), 2);
  EXPECT_EQ(select_body_kind(caste, {2, 1}, {0, 80, 115}), 8);
  EXPECT_EQ(select_body_kind(caste, {}, {}), -1);
}

// A creature with a head bearing a hair layer, two eyes, a throat, a face,
// and an arm with a hand, with the colours black, gray and amber.
class BodyParagraph : public ::testing::Test {
 protected:
  // Parts are known by the order of adding: 0 head, 1 eye, 2 throat, 3 face, 4 arm, 5 hand. The
  // hand's parent is 4, the arm, and the head alone has a tissue layer, which is hair.
  void SetUp() override
  {
    auto *hair = new tissuest();
    hair->tissue_name_singular = "hair";
    creature.creature().tissue.push_back(hair);
    part("head", "heads", 1, -1, true);
    part("eye", "eyes", 2, -1, false);
    part("throat", "throats", 1, -1, false);
    part("face", "faces", 1, -1, false);
    part("arm", "arms", 1, -1, false);
    part("hand", "hands", 1, 4, false);
    // The colours go after whatever the global world already holds. Tests name them by offset from
    // base, and TearDown cuts the list back to this length.
    base = int32_t(world.raws.descriptors.colors.size());
    for (const char *name : {"black", "gray", "amber"}) {
      auto *colour = new descriptor_color_rawst();
      colour->name = name;
      world.raws.descriptors.colors.push_back(colour);
    }
    caste().sex = 1;
    info.creature = &creature.creature();
    info.caste = &caste();
    info.body_parts = &caste().body_info.body_parts;
    info.sex = 1;
  }
  // The world outlives the test, so the colours added from base onward are deleted and cut off,
  // and the member civilisation is unlisted before it dies. Tissue styles and tissues were made
  // with new and are deleted by hand.
  void TearDown() override
  {
    info.destroy();
    auto &colours = world.raws.descriptors.colors;
    for (size_t i = size_t(base); i < colours.size(); ++i) delete colours[i];
    colours.resize(size_t(base));
    std::erase(world.entities, &civ);
    for (entity_tissue_style_rawst *p : raw.tissue_styles) delete p;
    raw.tissue_styles.clear();
    for (tissuest *t : creature.creature().tissue) delete t;
    creature.creature().tissue.clear();
  }
  caste_rawst &caste() { return creature.caste(); }
  void part(const char *singular, const char *plural, int32_t number, int16_t parent, bool with_hair)
  {
    auto *bp = new caste_body_partst();
    bp->name_singular = {singular};
    bp->name_plural = {plural};
    bp->number = number;
    bp->parent = parent;
    if (with_hair) {
      auto *layer = bp->layers.push_back(new caste_tissue_layerst());
      layer->tissue = 0;
      layer->global_index = 0;
    }
    caste().body_info.body_parts.push_back(bp);
  }
  // A part modifier of one pair, with its one instance and value.
  void part_modifier(int16_t type, int16_t bp, int16_t layer, int32_t value, int32_t importance, const char *noun,
                     int16_t number)
  {
    auto *m = caste().bp_appearance_modifiers.push_back(new caste_part_appearance_modifierst());
    m->type = type;
    // The two lists form one pair of part and layer; a layer of -1 stands for the part as a whole.
    m->body_parts = {bp};
    m->layers = {layer};
    m->importance = importance;
    m->noun = noun;
    m->noun_number = number;
    // The new slot points at the modifier just added, and the unit's value is pushed at the same
    // position. Pushing one without the other would shift the later values onto the wrong
    // modifiers.
    caste().bp_mod_slot_modifier.push_back(int32_t(caste().bp_appearance_modifiers.size() - 1));
    info.part_modifiers.push_back(value);
  }
  // The head's hair layer as the one style slot, its length given by the
  // first part modifier instance, styled by one unit "hair".
  void style_head_hair()
  {
    caste().body_info.body_parts[0]->layers[0]->style_slot = 0;
    caste().styleable_parts = {0};
    caste().styleable_layers = {0};
    caste().styleable_length_slots = {0};
    auto *unit = caste().tissue_style_units.push_back(new caste_tissue_style_unitst());
    unit->body_parts = {0};
    unit->layers = {0};
    unit->noun = "hair";
    unit->noun_number = 0;
  }
  // Colours are given as offsets from base and choice is an index into that list. Start and end
  // are ages in days between which the colour comes in; both are 0 for a colour that was always
  // there.
  void colour_modifier(std::vector<int32_t> colours, int32_t choice, int32_t start, int32_t end)
  {
    auto *m = caste().color_modifiers.push_back(new caste_color_modifierst());
    for (int32_t colour : colours) m->color_ids.push_back(base + colour);
    m->body_parts = {0};
    m->layers = {0};
    m->noun = "hair";
    m->noun_number = 0;
    m->start = start;
    m->end = end;
    info.colour_choices.push_back(choice);
  }
  // Groups are built anew on each call, so a test can change a value and describe the same
  // creature again without getting the earlier sentences twice.
  std::string describe()
  {
    info.build_groups();
    std::string out;
    info.write_description(out);
    return out;
  }

  one_caste_creature creature;
  int32_t base = 0;  // the first of the test's colours
  appearance_infost info;
  entity_rawst raw;
  historical_entityst civ;
};

TEST_F(BodyParagraph, AHairFeatureLinesUpItsWordsAndColour)
{
  // Length 160 reads as quite long and goes after the verb, while curl 110 (wavy), density 30
  // (sparse) and the colour go before the noun.
  part_modifier(APPEARANCE_MODIFIER_LENGTH, 0, 0, 160, 1000, "hair", 0);
  part_modifier(APPEARANCE_MODIFIER_CURLY, 0, 0, 110, 1000, "hair", 0);
  part_modifier(APPEARANCE_MODIFIER_DENSE, 0, 0, 30, 50, "hair", 0);
  colour_modifier({0}, 0, 0, 0);
  EXPECT_EQ(describe(), "His wavy sparse black hair is quite long.  ");
}

TEST_F(BodyParagraph, OnlyAColourReadsAfterTheVerb)
{
  // Choice 0 of the two colours is black. With no other feature to tell, the colour moves from
  // before the noun to after the verb.
  colour_modifier({0, 1}, 0, 0, 0);
  EXPECT_EQ(describe(), "His hair is black.  ");
  // A colour below the telling score is never told.
  caste().color_modifiers[0]->importance = 1999;
  EXPECT_EQ(describe(), "");
}

TEST_F(BodyParagraph, AColourTurningWithAgeMixesTheOldAndNew)
{
  colour_modifier({0}, 0, 0, 0);
  // Gray comes in between the ages of 50 and 70, with 336 days to a year. At 60 the change is
  // exactly half done and the old colour still comes first; at 61 it is 11 parts in 20 done and
  // gray leads.
  colour_modifier({1}, 0, 50 * 336, 70 * 336);
  info.age_days = 60 * 336;
  EXPECT_EQ(describe(), "His hair is black mixed with gray.  ");
  info.age_days = 61 * 336;
  EXPECT_EQ(describe(), "His hair is gray mixed with black.  ");
}

TEST_F(BodyParagraph, IrisesAsTheFirstWordCarryTheirOwnVerb)
{
  part_modifier(APPEARANCE_MODIFIER_LARGE_IRIS, 1, -1, 200, 1000, "eyes", 1);
  // Built by hand because colour_modifier() is tied to the head's hair layer; this one belongs to
  // part 1 as a whole. Noun and number match those of the iris modifier, so both land in one
  // sentence.
  auto *m = caste().color_modifiers.push_back(new caste_color_modifierst());
  m->color_ids = {base + 2};
  m->body_parts = {1};
  m->layers = {-1};
  m->noun = "eyes";
  m->noun_number = 1;
  info.colour_choices.push_back(0);
  EXPECT_EQ(describe(), "His amber eyes have very large irises.  ");
}

TEST_F(BodyParagraph, NounlessFeaturesAreNamedByTheirPart)
{
  // With an empty noun the name comes from the body part, whose number of 2 selects the plural.
  part_modifier(APPEARANCE_MODIFIER_CLOSE_SET, 1, -1, 200, 1000, "", -1);
  EXPECT_EQ(describe(), "His eyes are incredibly close-set.  ");
  // After init() there is no part list, so even a valid index gets the general name. Once the list
  // is back, index 99 gets it too, being past the end.
  info.init();
  std::string name;
  info.get_part_name(name, 1);
  EXPECT_EQ(name, "body part");  // no body part list
  info.body_parts = &caste().body_info.body_parts;
  info.get_part_name(name, 1);
  EXPECT_EQ(name, "eyes");
  info.get_part_name(name, 99);
  EXPECT_EQ(name, "body part");
}

TEST_F(BodyParagraph, VoicesAndFacesReadFromTheirBands)
{
  part_modifier(APPEARANCE_MODIFIER_DEEP_VOICE, 2, -1, 160, 1000, "", -1);
  part_modifier(APPEARANCE_MODIFIER_RASPY_VOICE, 2, -1, 100, 100, "", -1);
  EXPECT_EQ(describe(), "He has a low voice.  ");
  info.part_modifiers[1] = 120;  // raspy 1 with deep 0: nothing to say
  info.part_modifiers[0] = 100;
  // The raised importance rules out low weight as the reason for the silence that follows.
  caste().bp_appearance_modifiers[1]->importance = 1000;
  EXPECT_EQ(describe(), "");

  // init() also drops the creature, caste and part pointers, so they are set again. The caste's
  // modifier and slot lists are cleared along with the values, which lets both sides start again
  // from position 0.
  info.init();
  info.creature = &creature.creature();
  info.caste = &caste();
  info.body_parts = &caste().body_info.body_parts;
  info.sex = 1;
  caste().bp_appearance_modifiers.clear();
  caste().bp_mod_slot_modifier.clear();
  // The two chin modifiers share one noun phrase, while the cheekbones keep their own clause.
  part_modifier(APPEARANCE_MODIFIER_HIGH_CHEEKBONES, 3, -1, 160, 1000, "", -1);
  part_modifier(APPEARANCE_MODIFIER_BROAD_CHIN, 3, -1, 160, 1000, "", -1);
  part_modifier(APPEARANCE_MODIFIER_JUTTING_CHIN, 3, -1, 160, 1000, "", -1);
  EXPECT_EQ(describe(), "He has high cheekbones, and he has a broad, prominent chin.  ");
  // Sex 1 gives he and 0 gives she; another value such as 5 gives it.
  info.sex = 5;
  EXPECT_EQ(describe(), "It has high cheekbones, and it has a broad, prominent chin.  ");
  // A fourth modifier of the face finds the group full and is told on its own.
  part_modifier(APPEARANCE_MODIFIER_SQUARE_CHIN, 3, -1, 200, 1000, "", -1);
  // The newcomer does not end up alone: the square chin joins the broad one in the first sentence,
  // and the jutting chin is told separately.
  info.sex = 0;
  EXPECT_EQ(describe(), "She has high cheekbones, and she has a broad square chin.  She has a prominent chin.  ");
}

TEST_F(BodyParagraph, BuildAndWholeBodyTraits)
{
  auto *height = caste().body_appearance_modifiers.push_back(new caste_appearance_modifierst());
  height->type = APPEARANCE_MODIFIER_HEIGHT;
  info.body_modifiers = {95};  // on the band's edge: told only with muscle or fat
  EXPECT_EQ(describe(), "");
  // The height value has not changed; the muscle of 30 is what makes the build worth telling.
  info.muscle = 30;
  EXPECT_EQ(describe(), "He is muscular.  ");
  info.body_modifiers = {100};  // inside the band: never told
  EXPECT_EQ(describe(), "");

  caste().body_appearance_modifiers.clear();
  info.muscle = 0;
  for (int16_t type : {APPEARANCE_MODIFIER_WRINKLY, APPEARANCE_MODIFIER_GREASY}) {
    auto *m = caste().body_appearance_modifiers.push_back(new caste_appearance_modifierst());
    m->type = type;
    m->importance = 2000;
    // With this bound at 100, a value of 100 falls on the low side of both scales: wrinkly reads
    // as smooth and greasy as dry.
    m->desc_range[2] = 100;
  }
  info.body_modifiers = {100, 100};
  EXPECT_EQ(describe(), "His dry body is smooth.  ");
}

TEST_F(BodyParagraph, StyledHairTellsLengthAndStyle)
{
  part_modifier(APPEARANCE_MODIFIER_LENGTH, 0, 0, 0, 100, "hair", 0);
  style_head_hair();
  raw.tissue_styles.push_back(new entity_tissue_style_rawst{"HAIR", {}, 0, 0});
  civ.id = 7;
  civ.entity_raw = &raw;
  world.entities.push_back(&civ);
  // These lists and tissue_styles run in step, one entry per style slot. This slot refers to style
  // 0 of civilisation 7.
  info.tissue_style_civ_ids = {7};
  info.tissue_style_ids = {0};
  info.tissue_style_types = {0};
  struct style_case {
    int32_t length;
    int16_t style;
    const char *text;
  };
  // Below a length of 10 the length is the whole message: 4 is clean-shaven and 9 is stubble. From
  // 10 on, the length becomes an adjective and the style number picks the ending, as 1 for braided
  // or 3 for a pony tail.
  for (const style_case &k : std::vector<style_case>{{4, 0, "His hair is clean-shaven.  "},
                                                     {9, 0, "His hair is stubble.  "},
                                                     {10, 1, "His very short hair is braided.  "},
                                                     {130, 3, "His long hair is tied in a pony tail.  "},
                                                     {10, 4, "His very short hair is unkempt.  "}}) {
    info.part_modifiers = {k.length};
    info.tissue_styles = {k.style};
    EXPECT_EQ(describe(), k.text) << k.length;
  }
  // A style of a civilisation that no longer exists is left out.
  info.tissue_style_civ_ids = {8};
  EXPECT_EQ(describe(), "");
}

TEST_F(BodyParagraph, ShortHairHidesItsCurlsAndMarksTheHeadShaved)
{
  part_modifier(APPEARANCE_MODIFIER_LENGTH, 0, 0, 2, 100, "hair", 0);
  // A curl of 200 at importance 1000 would be worth telling on longer hair; at length 2 it is
  // dropped, and the group keeps just its style slot.
  part_modifier(APPEARANCE_MODIFIER_CURLY, 0, 0, 200, 1000, "hair", 0);
  style_head_hair();
  info.tissue_styles = {4};
  info.tissue_style_civ_ids = {-1};
  info.tissue_style_ids = {-1};
  info.tissue_style_types = {0};
  info.build_groups();
  // There is one mark for each of the six body parts, with the head at index 0.
  ASSERT_EQ(info.shaved_parts.size(), 6u);
  EXPECT_EQ(info.shaved_parts[0], 1);
  ASSERT_EQ(info.groups.size(), 1u);
  EXPECT_TRUE(info.groups[0]->part_modifiers.empty());
  EXPECT_EQ(info.groups[0]->tissue_style_slots, std::vector<int32_t>{0});
}

TEST_F(BodyParagraph, OnlyTheTopmostLostPartIsTold)
{
  info.part_status.assign(6, 0);
  // The hand hangs from the arm, so with both missing the arm alone is told. Once the arm is back,
  // the hand becomes the topmost loss and gets the sentence.
  info.part_status[4] = APPEARANCE_PART_MISSING;
  info.part_status[5] = APPEARANCE_PART_MISSING;
  EXPECT_EQ(describe(), "[C:5:0:1]His arm is gone.  [C:7:0:1]");
  info.part_status[4] = 0;
  EXPECT_EQ(describe(), "[C:5:0:1]His hand is gone.  [C:7:0:1]");
}

TEST_F(BodyParagraph, ScarMarksKeepTheLargestAndCountTheRest)
{
  appearance_groupst group;
  group.add_scar(0, 0, 0, 0);   // no size: nothing
  group.add_scar(-1, 0, 30, 0);  // no part: nothing
  EXPECT_TRUE(group.scars.empty());
  // The arm is marked first, yet the head's entry comes out first, so entries are ordered by part
  // and not by arrival. The head's second mark raises the count to 2, but at size 20 it does not
  // replace the 95.
  group.add_scar(4, 0, 50, 0);
  group.add_scar(0, 1u << 2, 95, 60);
  group.add_scar(0, 0, 20, 0);
  ASSERT_EQ(group.scars.size(), 2u);
  EXPECT_EQ(group.scars[0]->body_part, 0);
  EXPECT_EQ(group.scars[0]->count, 2);
  EXPECT_EQ(group.scars[0]->size, 95);

  auto *told = new appearance_groupst();
  told->kind = APPEARANCE_GROUP_PART_FEATURE;
  told->add_scar(4, 0, 50, 0);
  told->add_scar(0, 1u << 2, 95, 60);
  // The head now has five marks, enough for numerous, with the one of size 95 as the chief. The
  // arm's single mark gets a plain sentence.
  for (int i = 0; i < 4; ++i) told->add_scar(0, 0, 20, 0);
  // The group is put in by hand, so write_description() is called directly; describe() would
  // rebuild the groups first.
  info.groups.push_back(told);
  std::string out;
  info.write_description(out);
  EXPECT_EQ(out,
            "[C:7:0:0]His head bears the marks of numerous old wounds, the chief among them a massive curving "
            "scar.  His arm bears a jagged scar.  [C:7:0:1]");
}

}  // namespace
