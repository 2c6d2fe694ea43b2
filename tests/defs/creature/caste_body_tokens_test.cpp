// The caste tokens of the body through the loader, before finalisation:
// bodies assembled from body definitions and renamed by glosses, attacks,
// body interactions, extra butcher objects, tissue layers by hand and by a
// body detail plan (fixture set "castes").

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "defs/converters/body_part_converters.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/support/creature_fixture.h"

namespace {

using lines = std::vector<std::string>;

class CasteBodyTokens : public creature_definitions_test {
protected:
  void SetUp() override { read_unfinished({creature_set("castes")}); }

  static caste_rawst &caste_of(const std::string &creature_token, size_t index = 0)
  {
    return *creature(creature_token).caste.at(index);
  }
  static std::vector<std::string> part_names(const caste_rawst &caste)
  {
    std::vector<std::string> out;
    for (const caste_body_partst *part : caste.body_info.body_parts)
      out.push_back(part->name_singular.empty() ? "" : part->name_singular[0]);
    return out;
  }
  static std::vector<std::string> layer_tissues(const caste_body_partst &part)
  {
    std::vector<std::string> out;
    for (const caste_tissue_layerst *layer : part.layers) out.push_back(layer->tissue_id);
    return out;
  }
  static int32_t part_index(const caste_rawst &caste, const std::string &token)
  {
    const caste_body_partlist &parts = caste.body_info.body_parts;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i]->token == token) return int32_t(i);
    return -1;
  }
};

TEST_F(CasteBodyTokens, BodiesConnectEachPartToThePartsItNames)
{
  const caste_rawst &handy = caste_of("HANDY");
  // A finger hangs on every grasping part: one under each hand, named after
  // it; the gloss then renames every hand.
  EXPECT_EQ(part_names(handy), (lines{"upper body", "head", "right claw", "left claw", "finger, right claw",
                                      "finger, left claw", "pad"}));
  const caste_body_partlist &parts = handy.body_info.body_parts;
  // The gloss looks for "hands" in plural names, which say "right hand".
  EXPECT_EQ(parts[4]->name_plural[0], "fingers, right hand");
  EXPECT_EQ(parts[0]->parent, -1);
  EXPECT_EQ(parts[2]->parent, 0);
  EXPECT_EQ(parts[4]->parent, 2);
  EXPECT_EQ(parts[5]->parent, 3);
  // The body definitions number these two flags differently.
  EXPECT_TRUE(parts[6]->flags.is_set(BODY_PART_FLAG_UNDER_PRESSURE));
  EXPECT_TRUE(parts[6]->flags.is_set(BODY_PART_FLAG_GELDABLE));
  EXPECT_FALSE(parts[6]->flags.is_set(28));
  EXPECT_EQ(parts[0]->relsize, 1);  // RELSIZE 0 keeps the part at 1

  // A body named twice in one tag is reported once and applied twice.
  EXPECT_EQ(caste_of("TWICE").body_info.body_parts.size(), 2u);
  // A body that would give more parts than a caste can number is refused
  // whole; the caste's tree stays as it was and later bodies still connect.
  const caste_rawst &swarming = caste_of("SWARMING");
  EXPECT_EQ(part_names(swarming), lines{"upper body"});

  const lines errors = this->errors();
  for (const char *line : {"TWICE:Duplicate Body Token: C_TORSO",
                           "SWARMING:Body Token Would Give More Than 32767 Body Parts, Not Added: C_SWARM",
                           "HANDY:Unrecognized Creature Caste Body Token: NOT_A_BODY",
                           "HANDY:Unrecognized Creature Caste Body Gloss Token: NOT_A_GLOSS",
                           "HANDY:Body Token Recognized But Could Not Connect: C_NOWHERE"})
    EXPECT_TRUE(has(errors, line)) << line;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "TWICE:Duplicate Body Token: C_TORSO"), 1);
}

TEST_F(CasteBodyTokens, AttacksAreMadeWithTheChosenParts)
{
  const caste_rawst &handy = caste_of("HANDY");
  const int32_t right = part_index(handy, "RH"), left = part_index(handy, "LH");
  std::vector<const caste_attackst *> punches, scratches;
  for (const caste_attackst *attack : handy.body_info.attacks) {
    if (attack->name == "PUNCH") punches.push_back(attack);
    if (attack->name == "SCRATCH") scratches.push_back(attack);
    EXPECT_NE(attack->name, "KICK");  // BODYPARTS is no attack kind
    EXPECT_NE(attack->name, "BITE");
  }
  // One punch per hand, parts walked from the last; the follow-up tags
  // change both.
  ASSERT_EQ(punches.size(), 2u);
  EXPECT_EQ(punches[0]->main_part, left);
  EXPECT_EQ(punches[1]->body_parts, std::vector<int16_t>{int16_t(right)});
  for (const caste_attackst *punch : punches) {
    EXPECT_EQ(punch->verb_second, "punch");
    EXPECT_EQ(punch->verb_third, "punches");
    EXPECT_EQ(punch->contact_perc, 1);
    EXPECT_EQ(punch->penetration_perc, 1000);
    EXPECT_EQ(punch->time_to_strike, 0);
    EXPECT_EQ(punch->time_to_recover, 4);
    EXPECT_EQ(punch->flags, CASTE_ATTACK_FLAG_MAIN | CASTE_ATTACK_FLAG_EDGE);
    EXPECT_EQ(punch->specialattack_type, (std::vector<int32_t>{SPECIAL_ATTACK_SUCK_BLOOD, SPECIAL_ATTACK_INTERACTION}));
    EXPECT_EQ(punch->specialattack_min, (std::vector<int32_t>{50, -1}));
    EXPECT_EQ(punch->specialattack_interaction_tokens, (lines{"", "DRAIN"}));
  }
  // A child group attack: one per hand, listing that hand's finger.
  ASSERT_EQ(scratches.size(), 2u);
  EXPECT_EQ(scratches[1]->main_part, right);
  EXPECT_EQ(scratches[1]->body_parts, std::vector<int16_t>{int16_t(part_index(handy, "FG"))});
  EXPECT_EQ(scratches[1]->layers, std::vector<int16_t>{-1});

  EXPECT_TRUE(has(errors(), "HANDY:Attack BITE seems to have correct format but could not find proper BPs in any "
                            "caste, so not added"));
}

TEST_F(CasteBodyTokens, BodyInteractionsAndButcherObjects)
{
  const caste_rawst &handy = caste_of("HANDY");
  const auto &interactions = handy.body_info.interactions;
  ASSERT_EQ(interactions.size(), 2u);
  EXPECT_EQ(interactions[0]->kind, CASTE_BODY_INTERACTION_RETRACT_INTO_BP);
  EXPECT_EQ(interactions[0]->interaction.bp_required_name, lines{"BODY"});
  EXPECT_EQ(interactions[0]->interaction.verb_reverse[1], "emerges");
  EXPECT_EQ(handy.body_info.interaction_flags, 1u);
  const can_do_interactionst &spit = interactions[1]->interaction;
  EXPECT_EQ(interactions[1]->kind, CASTE_BODY_INTERACTION_CAN_DO_INTERACTION);
  EXPECT_EQ(spit.interaction_token, "SPIT");
  EXPECT_EQ(spit.adv_name, "Spit");
  EXPECT_EQ(spit.target, lines{"A"});
  EXPECT_EQ(spit.target_location, std::vector<int32_t>{1});
  EXPECT_EQ(spit.target_range, std::vector<int32_t>{10});

  ASSERT_EQ(handy.body_info.extra_butcher_objects.size(), 1u);
  const caste_extra_butcher_objectst &stone = *handy.body_info.extra_butcher_objects[0];
  EXPECT_EQ(stone.body_part, part_index(handy, "HD"));
  EXPECT_EQ(stone.flags, 1u);
  EXPECT_EQ(stone.item_token, "SMALLGEM");
  EXPECT_EQ(stone.mat_token, "NONE");
  EXPECT_EQ(stone.mat_sub_1, "NONE");
  EXPECT_EQ(stone.mat_sub_2, "");
  EXPECT_EQ(stone.shape_token, "ROUND");
  EXPECT_TRUE(handy.body_info.body_parts[size_t(stone.body_part)]->flags.is_set(BODY_PART_FLAG_EXTRA_BUTCHER_OBJECT));

  const lines errors = this->errors();
  EXPECT_TRUE(has(errors, "CDI token precedes any CAN_DO_INTERACTION tag: CDI"));
  EXPECT_TRUE(has(errors, "Unrecognized CDI Token: WOBBLE"));
  EXPECT_TRUE(has(errors, "HANDY:Gastroliths seem to have correct format but could not find proper BPs in any "
                          "caste, so not added"));
}

TEST_F(CasteBodyTokens, TissueLayersGoOutsideUnlessLaidUnder)
{
  const creature_rawst &layered = creature("LAYERED");
  ASSERT_EQ(layered.caste.size(), 4u);
  const caste_body_partst &over = *layered.caste[0]->body_info.body_parts[0];
  const caste_body_partst &under = *layered.caste[1]->body_info.body_parts[0];
  EXPECT_EQ(layer_tissues(over), (lines{"FAT", "SKIN"}));
  EXPECT_EQ(layer_tissues(under), (lines{"SKIN", "FAT"}));
  EXPECT_TRUE(layered.caste[2]->body_info.body_parts[0]->layers.empty());

  // A position, a layer with no position, and one layer for each child part
  // the relation names.
  const caste_rawst &placed = *layered.caste[3];
  const caste_body_partst &body = *placed.body_info.body_parts[0], &head = *placed.body_info.body_parts[1];
  ASSERT_EQ(body.layers.size(), 2u);
  EXPECT_EQ(body.layers[0]->relation, BODY_PART_RELATION_AROUND);
  EXPECT_EQ(body.layers[0]->related_part, 1);
  EXPECT_EQ(body.layers[0]->position, -1);
  EXPECT_EQ(body.layers[1]->position, BODY_PART_POSITION_FRONT);
  ASSERT_EQ(head.layers.size(), 1u);
  EXPECT_EQ(head.layers[0]->position, -1);

  // Selected layers of every caste change together; adding the same layers
  // again lists none twice.
  for (const caste_rawst *c : layered.caste)
    for (const caste_tissue_layerst *layer : c->body_info.body_parts[0]->layers) {
      EXPECT_EQ(layer->relative_thickness, 3);
      EXPECT_EQ(layer->healing_rate, layer->tissue_id == "SKIN" ? 9 : -1);
      EXPECT_EQ(layer->flags.is_set(CASTE_TISSUE_LAYER_FLAG_MAJOR_ARTERIES), layer->tissue_id == "SKIN");
    }

  const lines errors = this->errors();
  EXPECT_TRUE(has(errors, "Unknown Body Part Position Token: WRONGWORD"));
  EXPECT_TRUE(has(errors, "LAYERED:Tissue layer not added because no BP found: BY_CATEGORY:TAIL:SKIN"));
}

TEST_F(CasteBodyTokens, BodyDetailPlansLayTheirArguments)
{
  const caste_rawst &planned = caste_of("PLANNED");
  const caste_body_partlist &parts = planned.body_info.body_parts;
  // ARG1 is SKIN; ARG2 is NONE, which lays nothing. The TL tag after the
  // plan changes the plan's layers.
  ASSERT_EQ(layer_tissues(*parts[0]), lines{"SKIN"});
  EXPECT_EQ(parts[0]->layers[0]->relative_thickness, 1);
  EXPECT_TRUE(parts[0]->layers[0]->flags.is_set(CASTE_TISSUE_LAYER_FLAG_CONNECTS));
  const int32_t right = part_index(planned, "RH"), left = part_index(planned, "LH");
  EXPECT_EQ(parts[size_t(right)]->relsize, 70);
  EXPECT_EQ(parts[1]->position, BODY_PART_POSITION_TOP);
  // The two hands relate to each other once, each from its own side.
  EXPECT_EQ(parts[size_t(right)]->relation_part, std::vector<int16_t>{int16_t(left)});
  EXPECT_EQ(parts[size_t(right)]->relation_type, std::vector<int16_t>{BODY_PART_RELATION_IN_FRONT});
  EXPECT_EQ(parts[size_t(left)]->relation_type, std::vector<int16_t>{BODY_PART_RELATION_BEHIND});
  EXPECT_EQ(parts[size_t(left)]->relation_extent, std::vector<int16_t>{5});
  EXPECT_TRUE(has(errors(), "PLANNED:Body detail plan not found:MISSING"));
}

// Layers are numbered with 16 bits: a part takes no more than it can number.
TEST_F(CasteBodyTokens, APartRefusesLayersPastWhatItCanNumber)
{
  scratch_folder root;
  std::string text = "creature_many\n[OBJECT:CREATURE]\n[CREATURE:MANY_LAYERS][BODY:C_TORSO]\n";
  for (int32_t i = 0; i <= MAX_PART_LAYERS; ++i) text += "[TISSUE_LAYER_UNDER:BY_CATEGORY:BODY:SKIN]\n";
  write_text_file(root.path() / "many/objects/creature_many.txt", text);
  std::filesystem::create_directories(root.path() / "castes");
  std::filesystem::copy(fixture("creatures/castes/objects"), root.path() / "castes/objects");
  use_install_root(root.path());
  reset_loaded_definitions();
  log.take();
  read_unfinished({content_set("castes", "castes"), content_set("many", "many")});

  EXPECT_EQ(caste_of("MANY_LAYERS").body_info.body_parts[0]->layers.size(), size_t(MAX_PART_LAYERS));
  EXPECT_TRUE(has(errors(), "MANY_LAYERS:Tissue layer not added, body part UB has 32767 layers already"));
}

}  // namespace
