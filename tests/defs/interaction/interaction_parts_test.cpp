// The tokens of interaction sources and targets, the region and sphere tests
// of sources, and the requirement words and creature links of creature and
// corpse targets.

#include <string>
#include <vector>

#include "defs/interaction/interaction_fixture.h"

namespace {

// Checks how interaction sources and targets store their tokens, and which regions and spheres a
// source accepts. Each test loads one text holding several parts, then fetches them with
// source<T>(token, n) or target<T>(token, n), where n counts parts of all kinds in the order of
// the text. Most texts mix good words with repeated, unknown or incomplete ones. The error list is
// compared too, which shows what is reported and what is passed over silently.
class InteractionParts : public interaction_test {};

TEST_F(InteractionParts, SourceTokens)
{
  load("[INTERACTION:A][I_SOURCE:MYTHICAL][IS_FREQUENCY][IS_NAME:first][IS_NAME][IS_HIST_STRING_1:x]"
       "[IS_HIST_STRING_1][IS_POWER_LEVEL:7]"
       "[I_SOURCE:MYTHICAL][IS_FREQUENCY:-5][IS_POWER_LEVEL:-2]"
       "[I_SOURCE:SECRET][IS_SPHERE:WAR][IS_SPHERE:WAR][IS_SPHERE:NOT_A_SPHERE][IS_SECRET_GOAL:IMMORTALITY]"
       "[IS_SECRET:MUNDANE_RECORDING_POSSIBLE:ONLY_ONE][IS_SECRET:SHOUTING]"
       "[I_SOURCE:ITEM_POWER][IS_CDI:NOT_A_CDI_WORD][IS_CDI:ADV_NAME:Glow][IS_DESCRIPTION:bright]");
  const auto &first = source<interaction_source_mythicalst>("A", 0);
  // IS_FREQUENCY without a number gives 100. A negative number is kept as it is, as the second
  // source shows with -5.
  EXPECT_EQ(first.frequency, 100);
  EXPECT_EQ(first.name, "first");
  EXPECT_EQ(first.hist_string_1, "");
  // Power levels are held between 0 and 3, so 7 becomes 3 and the -2 of the second source becomes
  // 0.
  EXPECT_EQ(first.power_level, 3);
  const auto &second = source<interaction_source_mythicalst>("A", 1);
  EXPECT_EQ(second.frequency, -5);
  EXPECT_EQ(second.power_level, 0);
  const auto &secret = source<interaction_source_secretst>("A", 2);
  // The repeated WAR is stored once and the unknown sphere adds nothing.
  ASSERT_EQ(secret.spheres.size(), 1u);
  EXPECT_EQ(secret.goals.size(), 1u);
  // With only one word after it, MUNDANE_RECORDING_POSSIBLE still sets the flag, but the text set
  // index stays -1.
  EXPECT_EQ(secret.secret_flags, INTERACTION_SECRET_MUNDANE_RECORDING);
  EXPECT_EQ(secret.book_title_text_set, "");
  EXPECT_EQ(secret.book_title_text_set_index, -1);
  EXPECT_TRUE(secret.fits_spheres(secret.spheres));
  // A secret that has spheres does not fit an empty list, while one without spheres does.
  EXPECT_FALSE(secret.fits_spheres({}));
  EXPECT_TRUE(interaction_source_secretst().fits_spheres({}));
  const auto &power = source<interaction_source_item_powerst>("A", 3);
  EXPECT_EQ(power.usable_interaction.adv_name, "Glow");
  EXPECT_EQ(power.description, "bright");
  // NOT_A_CDI_WORD is missing from the list because an unknown IS_CDI word is not reported.
  EXPECT_EQ(errors(), (lines{"Unrecognized Sphere Token: NOT_A_SPHERE",
                            "Interaction Source IS_SECRET token not found SHOUTING"}));
}

TEST_F(InteractionParts, RegionSourceAcceptsRegions)
{
  // Each source needs both an alignment and a terrain. NONE names only alignments and so accepts
  // no region in the table, while SWAMP shows a single terrain.
  load("[INTERACTION:EVIL][I_SOURCE:REGION][IS_REGION:EVIL_ONLY][IS_REGION:ANY_TERRAIN]"
       "[INTERACTION:ANY][I_SOURCE:REGION][IS_REGION:ANY]"
       "[INTERACTION:NONE][I_SOURCE:REGION][IS_REGION:EVIL_ALLOWED][IS_REGION:NORMAL_ALLOWED]"
       "[INTERACTION:SWAMP][I_SOURCE:REGION][IS_REGION:NORMAL_ALLOWED][IS_REGION:SWAMP]");
  EXPECT_EQ(source<interaction_source_regionst>("ANY").region_flags, 0xF);
  struct casest {
    const char *source;
    int16_t type;
    int32_t savage_squares;  // of 10
    bool evil, good, accepted;
  };
  // Half the squares make a region savage: EVIL accepts 4 of 10 and refuses 5 of 10. It also
  // refuses a region that is both evil and good, or neither. SWAMP takes type 0 and refuses type
  // 1.
  const casest cases[] = {
      {"EVIL", 3, 0, true, false, true},     {"EVIL", 9, 4, true, false, true},
      {"EVIL", 3, 5, true, false, false},    {"EVIL", 3, 0, true, true, false},
      {"EVIL", 3, 0, false, false, false},   {"ANY", 0, 5, true, true, true},
      {"ANY", 9, 0, false, false, true},     {"NONE", 2, 0, false, false, false},
      {"SWAMP", 0, 4, false, false, true},   {"SWAMP", 1, 0, false, false, false},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " type " << c.type << " savage " << c.savage_squares
                                    << " evil " << c.evil << " good " << c.good);
    // The view is filled in by hand, so accepts_region can be tested without a world map.
    interaction_region_viewst region;
    region.region_type = c.type;
    region.square_count = 10;
    region.savage_square_count = c.savage_squares;
    region.evil = c.evil;
    region.good = c.good;
    EXPECT_EQ(source<interaction_source_regionst>(c.source).accepts_region(region), c.accepted);
  }
}

TEST_F(InteractionParts, TargetTokens)
{
  load("[INTERACTION:A]"
       "[I_TARGET:N:LOCATION][IT_LOCATION:RANDOM_NEARBY_LOCATION:X:0]"
       "[I_TARGET:F:LOCATION][IT_LOCATION:RANDOM_NEARBY_LOCATION:X:99]"
       "[I_TARGET:H:LOCATION][IT_LOCATION:RANDOM_NEARBY_LOCATION:X][IT_LOCATION:SOMEWHERE][IT_MANUAL_INPUT:typed]"
       "[I_TARGET:M:MATERIAL][IT_LOCATION:CONTEXT_BP][IT_MATERIAL:FLOW:UNDIRECTED_GAS]"
       "[I_TARGET:W:MATERIAL][IT_MATERIAL:MATERIAL:WATER:SPATTER_LIQUID]"
       "[I_TARGET:I:MATERIAL][IT_MATERIAL:MATERIAL:INORGANIC:IRON]"
       "[I_TARGET:B:MATERIAL][IT_MATERIAL:MATERIAL:CREATURE_MAT:DOG:BLOOD:SPATTER_LIQUID][IT_MATERIAL:CONTEXT_MATERIAL]"
       "[I_TARGET:C:CREATURE][IT_MATERIAL:CONTEXT_MATERIAL]");
  const auto &near = target<interaction_target_locationst>("A", 0);
  EXPECT_EQ(near.location_context, INTERACTION_TARGET_LOCATION_RANDOM_NEARBY_LOCATION);
  // The distance is held between 1 and 20, so 0 becomes 1 here and 99 becomes 20 in the next
  // target.
  EXPECT_EQ(near.nearby_distance, 1);
  EXPECT_EQ(near.nearby_text, "X");
  EXPECT_EQ(target<interaction_target_locationst>("A", 1).nearby_distance, 20);
  const auto &here = target<interaction_target_locationst>("A", 2);
  // RANDOM_NEARBY_LOCATION without a distance is ignored without an error, and SOMEWHERE is
  // unknown, so the location stays unset at -1.
  EXPECT_EQ(here.location_context, -1);
  EXPECT_EQ(here.manual_input, "typed");
  const auto &gas = target<interaction_target_materialst>("A", 3);
  // A material target takes IT_LOCATION as well, and its location and emission kind are stored
  // separately.
  EXPECT_EQ(gas.location_context, 3);
  EXPECT_EQ(gas.emission_kind, 5);
  EXPECT_EQ(gas.material_tokens[0], "");
  EXPECT_EQ(gas.mat_type, -1);
  const auto &water = target<interaction_target_materialst>("A", 4);
  EXPECT_EQ(water.material_tokens[0], "WATER");
  EXPECT_EQ(water.emission_kind, 17);
  EXPECT_EQ(target<interaction_target_materialst>("A", 5).material_tokens[0], "");
  const auto &blood = target<interaction_target_materialst>("A", 6);
  EXPECT_EQ(blood.material_tokens[2], "BLOOD");
  // CONTEXT_MATERIAL only adds a flag; the tokens of the material named before it stay.
  EXPECT_EQ(blood.material_flags, INTERACTION_TARGET_MATERIAL_CONTEXT);
  std::vector<std::string> lines_seen = errors();
  EXPECT_EQ(lines_seen.front(), "IT_LOCATION token not valid SOMEWHERE");
  // A creature target does not take IT_MATERIAL, so the reader reports the tag with the
  // interaction's token in front.
  EXPECT_EQ(lines_seen[1], "A:Unrecognized Interaction Token: IT_MATERIAL");
}

TEST_F(InteractionParts, RequirementWords)
{
  load("[INTERACTION:A][I_TARGET:C:CORPSE]"
       "[IT_REQUIRES:MISCHIEVIOUS][IT_FORBIDDEN:MISCHIEVOUS][IT_REQUIRES:FLYING][IT_FORBIDDEN:NOT_LIVING]"
       "[IT_REQUIRES:FIT_FOR_ANIMATION][IT_IMMUNE_CLASS:X][IT_IMMUNE_CLASS:X][IT_AFFECTED_CREATURE:DOG]"
       "[IT_CANNOT_TARGET_IF_ALREADY_AFFECTED][IT_CANNOT_HAVE_SYNDROME_CLASS:CURSE]");
  const interaction_target_requirementsst &r = target<interaction_target_corpsest>("A").requirements;
  // Both spellings, MISCHIEVIOUS and MISCHIEVOUS, lead to bit 19, one on the required side and one
  // on the forbidden side.
  EXPECT_EQ(r.required_tag_flags, 1u << 19);
  EXPECT_EQ(r.forbidden_tag_flags, (1u << 19) | (1u << 2));
  // FIT_FOR_ANIMATION is kept in the life flags, apart from the tag flags, so the same bit number
  // can mean something else there.
  EXPECT_EQ(r.required_life_flags, 1u << 3);
  EXPECT_EQ(r.immune_class_names, lines{"X"});
  // IT_AFFECTED_CREATURE with a creature but no caste adds nothing and is not reported.
  EXPECT_TRUE(r.affected_creature_tokens.empty());
  EXPECT_EQ(r.rule_flags, 1u);
  EXPECT_EQ(r.barred_syndrome_classes, lines{"CURSE"});
  EXPECT_EQ(errors(), lines{"Unrecognized IT_REQUIRES token: FLYING"});
}

}  // namespace
