// Fresh save and world headers, and the world identity (the game summary)
// that both carry: their start values and a copy that takes every member.
#include <gtest/gtest.h>

#include "persist/save_headers.h"

TEST(SaveHeaders, FreshHeadersHoldNoIdsNoTextAndNoKind)
{
  const save_game_headerst save;
  for (int32_t id : save.last_ids) EXPECT_EQ(id, -1);
  EXPECT_EQ(save.game_type, 0);
  EXPECT_EQ(save.year, 0);
  EXPECT_TRUE(save.game_title.empty() && save.world_name.empty() && save.folder_name.empty());
  EXPECT_TRUE(save.folder_path.empty());
  EXPECT_FALSE(save.portable);

  const region_headerst world;
  for (int32_t id : world.last_ids) EXPECT_EQ(id, -1);
  for (uint8_t flag : world.world_flags) EXPECT_EQ(flag, 0);
  EXPECT_FALSE(world.world_name_record.has_name);
  EXPECT_TRUE(world.world_name.empty());
  EXPECT_FALSE(world.portable);

  for (const world_identityst *summary : {&save.identity, &world.identity}) {
    EXPECT_EQ(summary->world_id, 0);
    EXPECT_EQ(summary->world_stamp, 0);
    EXPECT_TRUE(summary->world_title.empty() && summary->timeline_name.empty() && summary->extra_text.empty());
    EXPECT_EQ(summary->kind, -1);
    EXPECT_EQ(summary->year + summary->year_tick + summary->keepstead_games + summary->adventure_games, 0);
  }
}

TEST(SaveHeaders, AGameSummaryCopyTakesEveryMember)
{
  world_identityst from;
  from.world_id = 7;
  from.world_stamp = 1700000000;
  from.world_title = "Tarnhold, \"The Grey Land\"";
  from.timeline_name = "second";
  from.extra_text = "autosave";
  from.kind = WORLD_FILE_AUTOSAVE;
  from.year = 250;
  from.year_tick = 1200;
  from.keepstead_games = 3;
  from.adventure_games = 4;
  world_identityst to;
  to = from;
  EXPECT_TRUE(to.same_world(from));
  EXPECT_EQ(to.extra_text, "autosave");
  EXPECT_EQ(to.kind, WORLD_FILE_AUTOSAVE);
  EXPECT_EQ(to.year, 250);
  EXPECT_EQ(to.year_tick, 1200);
  EXPECT_EQ(to.keepstead_games, 3);
  EXPECT_EQ(to.adventure_games, 4);
}
