// Material and item references resolved against loaded creatures, plants,
// inorganics and item definitions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/material_reference.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Resolves words to numbers against a small set of raws, and turns the numbers back into words. A
// material is a type and an index: 19 plus the material's position with a creature index, 419 plus
// the position with a plant index, or 0 with an inorganic index. Items add a type and a subtype in
// front. Tests read the shared log with take(), which also empties it, so each check covers only
// the calls since the last one.
class MaterialReferences : public definitions_test {
protected:
  MaterialReferences()
  {
    // Creatures 0 and 2 are both DOG, and creature 0 has SKIN at positions 0 and 2. A lookup by
    // token finds the later match, so creature 0 is reached here only by its index, through the
    // local words.
    add_creature("DOG", {"SKIN", "BONE", "SKIN", "FAT"}, {"FEMALE", "MALE"});
    add_creature("TOAD", {"SKIN"}, {});
    add_creature("DOG", {"SKIN", "HAIR"}, {"MALE"});
    auto *plant = new plant_rawst();
    plant->id = "APPLE";
    // Positions 0, 1 and 2 make these types 419, 420 and 421.
    for (const char *token : {"WOOD", "STRUCTURAL", "FRUIT"}) {
      plant->materials.push_back(new materialst());
      plant->materials.back()->token = token;
    }
    // FRUIT is growth 1 but material 2, so mixing up the two lists would give a wrong number.
    for (const char *growth : {"LEAVES", "FRUIT"}) {
      plant->growths.push_back(new plant_growthst());
      plant->growths.back()->id = growth;
    }
    world.raws.plants.plants.push_back(plant);
    world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    world.raws.inorganics.inorganics.back()->token = "IRON";
  }

  // Appends without looking for an equal token, so repeated names stay separate creatures and the
  // call order sets their indices. Either list may be empty: TOAD has no castes.
  static void add_creature(const char *token, std::vector<const char *> materials, std::vector<const char *> castes)
  {
    auto *creature = new creature_rawst();
    creature->token = token;
    for (const char *m : materials) {
      creature->material.push_back(new materialst());
      creature->material.back()->token = m;
    }
    for (const char *c : castes) {
      creature->caste.push_back(new caste_rawst());
      creature->caste.back()->token = c;
    }
    world.raws.creatures.creatures.push_back(creature);
  }

  // Returns the type and index as a pair. The last parameter is the index of the creature or plant
  // that the LOCAL_ words refer to, with -1 for none.
  static std::pair<int32_t, int32_t> material(const char *w1, const char *w2 = "", const char *w3 = "",
                                              int16_t local = -1)
  {
    // No expected pair contains 99, so an output the parser failed to write shows up as a
    // mismatch.
    int16_t type = 99;
    int32_t index = 99;
    // "CTX" comes back as the prefix of the unrecognized token line, but the lines about defaults
    // don't carry it.
    parse_material_reference(type, index, local, w1, w2, w3, "CTX", true);
    return {type, index};
  }
};

TEST_F(MaterialReferences, MaterialsByTheirWords)
{
  using pair = std::pair<int32_t, int32_t>;
  EXPECT_EQ(material("GET_MATERIAL_FROM_REAGENT", "X"), pair(-1, -1));
  EXPECT_EQ(material("CREATURE_MAT", "DOG", "HAIR"), pair(19 + 1, 2));  // the later DOG
  // INDEX001 picks a material by position, counted from 0: position 1 of the later DOG is HAIR, so
  // the type is 19 + 1 = 20.
  EXPECT_EQ(material("CREATURE_MAT", "DOG", "INDEX001"), pair(20, 2));
  EXPECT_EQ(material("CREATURE_MAT", "TOAD", "SKIN"), pair(19, 1));
  // An unknown creature gives -1 for both numbers and no line. An unknown material of a known
  // creature, further down, gives a default and a line.
  EXPECT_EQ(material("CREATURE_MAT", "NO_CREATURE", "SKIN"), pair(-1, -1));
  EXPECT_EQ(material("LOCAL_CREATURE_MAT", "SKIN", "", 0), pair(21, 0));  // the later SKIN
  // Position 3 of creature 0 is FAT, and 19 + 3 = 22.
  EXPECT_EQ(material("LOCAL_CREATURE_MAT", "INDEX003", "", 0), pair(22, 0));
  // With no local creature the word resolves to nothing, and this isn't logged either.
  EXPECT_EQ(material("LOCAL_CREATURE_MAT", "SKIN", "", -1), pair(-1, -1));
  EXPECT_EQ(material("PLANT_MAT", "APPLE", "FRUIT"), pair(421, 0));
  EXPECT_EQ(material("LOCAL_PLANT_MAT", "WOOD", "", 0), pair(419, 0));
  EXPECT_EQ(material("PLANT_MAT", "PEAR", "WOOD"), pair(-1, -1));
  EXPECT_EQ(material("INORGANIC", "IRON"), pair(0, 0));
  EXPECT_EQ(material("COAL", "CHARCOAL"), pair(7, 1));
  EXPECT_EQ(material("WATER"), pair(6, -1));
  EXPECT_EQ(log.take(), lines{});

  // TOAD has a single material, so position 5 doesn't exist and its first material is used. The
  // result equals that of a valid TOAD SKIN reference; only the log tells the two apart.
  EXPECT_EQ(material("CREATURE_MAT", "TOAD", "INDEX005"), pair(19, 1));
  EXPECT_EQ(material("PLANT_MAT", "APPLE", "BARK"), pair(419, 0));
  EXPECT_EQ(material("LOCAL_PLANT_MAT", "BARK", "", 0), pair(419, 0));
  EXPECT_EQ(material("LOCAL_CREATURE_MAT", "SCALE", "", 1), pair(19, 1));
  EXPECT_EQ(material("MUSHY"), pair(-1, -1));
  EXPECT_EQ(log.take(), (lines{
                            "undefined creature material set to default: TOAD INDEX005",
                            "undefined plant material set to default: APPLE BARK",
                            "undefined local plant material set to default: APPLE BARK",
                            "undefined local creature material set to default: TOAD SCALE",
                            "CTX:Unrecognized Material Token: MUSHY",
                        }));
}

TEST_F(MaterialReferences, ItemsByTheirWordsAndBack)
{
  int16_t type, subtype, mat_type;
  int32_t mat_index;
  // The whole reference comes out as -1, even though INORGANIC IRON would resolve on its own, and
  // nothing is logged.
  parse_item_reference("CORPSE", "NONE", "INORGANIC", "IRON", "", type, subtype, mat_type, mat_index, -1, "CTX");
  EXPECT_EQ(std::make_tuple(type, subtype, mat_type, mat_index), std::make_tuple(-1, -1, -1, -1));
  // For VERMIN and PET the material fields carry a creature and a caste instead: 2 is the later
  // DOG, and an empty caste word gives -1.
  parse_item_reference("VERMIN", "NONE", "DOG", "", "", type, subtype, mat_type, mat_index, -1, "CTX");
  EXPECT_EQ(std::make_tuple(type, mat_type, mat_index), std::make_tuple(int16_t(ITEM_TYPE_VERMIN), 2, -1));
  // MALE is caste 0 of the later DOG but caste 1 of the earlier one, so 0 shows that the caste is
  // looked up in the creature that was found.
  parse_item_reference("PET", "NONE", "DOG", "MALE", "", type, subtype, mat_type, mat_index, -1, "CTX");
  EXPECT_EQ(mat_index, 0);
  parse_item_reference("PLANT_GROWTH", "FRUIT", "PLANT_MAT", "APPLE", "STRUCTURAL", type, subtype, mat_type,
                       mat_index, -1, "CTX");
  EXPECT_EQ(std::make_tuple(type, subtype, mat_type, mat_index),
            std::make_tuple(int16_t(ITEM_TYPE_PLANT_GROWTH), 1, 420, 0));
  EXPECT_EQ(log.take(), lines{});

  std::string item, sub, m1, m2, m3;
  // Uses the numbers the PLANT_GROWTH call left behind, so no other parse may come between the
  // two.
  item_reference_to_tokens(type, subtype, mat_type, mat_index, item, sub, m1, m2, m3);
  EXPECT_EQ(lines({item, sub, m1, m2, m3}), (lines{"PLANT_GROWTH", "FRUIT", "PLANT_MAT", "APPLE", "STRUCTURAL"}));
  // Creature 0 has the castes FEMALE and MALE, so caste 1 is MALE. The third material word must be
  // cleared, as it still holds STRUCTURAL from the call before.
  item_reference_to_tokens(ITEM_TYPE_PET, -1, 0, 1, item, sub, m1, m2, m3);
  EXPECT_EQ(lines({item, sub, m1, m2, m3}), (lines{"PET", "NONE", "DOG", "MALE", ""}));

  parse_item_reference("PLANT_GROWTH", "SEEDPOD", "PLANT_MAT", "APPLE", "FRUIT", type, subtype, mat_type, mat_index,
                       -1, "CTX");
  // Here the plant itself is unknown, which logs two lines, and the first can't name a plant. The
  // call before, with a known plant, logs only one.
  parse_item_reference("PLANT_GROWTH", "X", "PLANT_MAT", "PEAR", "WOOD", type, subtype, mat_type, mat_index, -1,
                       "CTX");
  // An unknown item word doesn't stop the material: the type becomes -1 while WATER still resolves
  // to 6.
  parse_item_reference("GADGET", "NONE", "WATER", "", "", type, subtype, mat_type, mat_index, -1, "CTX");
  EXPECT_EQ(type, -1);
  EXPECT_EQ(mat_type, 6);
  EXPECT_EQ(log.take(), (lines{
                            "plant growth not found: SEEDPOD in APPLE",
                            "plant growth not found: X",
                            "plant growth not set despite non-empty strings: PLANT_GROWTH:X:PLANT_MAT:PEAR:WOOD",
                            "CTX:Unrecognized Item Token: GADGET",
                        }));
}

// A subtype token is looked for among the definitions of the item type's own
// kind: a token of another kind is refused, never stored as its number.
TEST_F(MaterialReferences, ASubtypeMustBeOfItsItemTypesKind)
{
  world.raws.itemdefs.create(ITEMDEF_TYPE_WEAPON)->token = "ITEM_WEAPON_AXE";
  world.raws.itemdefs.create(ITEMDEF_TYPE_ARMOR)->token = "ITEM_ARMOR_X";
  world.raws.itemdefs.create(ITEMDEF_TYPE_ARMOR)->token = "ITEM_ARMOR_Y";
  int16_t type, subtype, mat_type;
  int32_t mat_index;
  parse_item_reference("ARMOR", "ITEM_ARMOR_Y", "INORGANIC", "IRON", "", type, subtype, mat_type, mat_index, -1,
                       "CTX");
  // Subtypes are counted within their own kind: ITEM_ARMOR_Y is the third definition created but
  // the second armor, hence 1.
  EXPECT_EQ(std::make_tuple(type, subtype), std::make_tuple(int16_t(ITEM_TYPE_ARMOR), int16_t(1)));
  EXPECT_EQ(log.take(), lines{});
  parse_item_reference("WEAPON", "ITEM_ARMOR_X", "INORGANIC", "IRON", "", type, subtype, mat_type, mat_index, -1,
                       "CTX");
  EXPECT_EQ(std::make_tuple(type, subtype), std::make_tuple(int16_t(ITEM_TYPE_WEAPON), int16_t(-1)));
  parse_item_reference("BAR", "ITEM_WEAPON_AXE", "INORGANIC", "IRON", "", type, subtype, mat_type, mat_index, -1,
                       "CTX");
  EXPECT_EQ(subtype, -1);
  EXPECT_EQ(log.take(), (lines{"CTX:Item subtype ITEM_ARMOR_X is not a subtype of WEAPON",
                               "CTX:Item subtype ITEM_WEAPON_AXE is not a subtype of BAR"}));
  // No definition of any kind has this token. The subtype is -1 as before, but no line is logged:
  // the "not a subtype" line is for tokens that exist under another kind.
  parse_item_reference("WEAPON", "ITEM_WEAPON_SPEAR", "INORGANIC", "IRON", "", type, subtype, mat_type, mat_index,
                       -1, "CTX");
  EXPECT_EQ(subtype, -1);
  EXPECT_EQ(log.take(), lines{});
  // An unknown item type has its own line and no second one for its subtype.
  parse_item_reference("GADGET", "ITEM_WEAPON_AXE", "INORGANIC", "IRON", "", type, subtype, mat_type, mat_index,
                       -1, "CTX");
  EXPECT_EQ(std::make_tuple(type, subtype), std::make_tuple(int16_t(-1), int16_t(-1)));
  EXPECT_EQ(log.take(), lines{"CTX:Unrecognized Item Token: GADGET"});
}

}  // namespace
