// Fresh save and world headers, and the world identity (the game summary)
// that both carry: their start values and a copy that takes every member.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/support/scratch_folder.h"
#include "keepstead/plotinfo.h"
#include "persist/save_headers.h"
#include "world/calendar.h"
#include "world/next_ids.h"

// Neither header is filled or read here, so these checks see only what a newly built header holds.
// The id slots and the identity's kind start at -1, while years, stamps, flags and counters start
// at 0.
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
  // Each member gets a value other than its start value, so one that the copy skipped would show
  // up as 0, -1 or an empty string.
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
  // The id, stamp, title and timeline name are left to same_world; the members after it are
  // compared one by one.
  EXPECT_TRUE(to.same_world(from));
  EXPECT_EQ(to.extra_text, "autosave");
  EXPECT_EQ(to.kind, WORLD_FILE_AUTOSAVE);
  EXPECT_EQ(to.year, 250);
  EXPECT_EQ(to.year_tick, 1200);
  EXPECT_EQ(to.keepstead_games, 3);
  EXPECT_EQ(to.adventure_games, 4);
}

namespace {

// Keeps the globals a header is filled from as the test found them.
struct header_fill : testing::Test {
  // These initialisers run before the test body and the destructor runs even when an assertion
  // ends the test early, so the globals are put back either way.
  int32_t saved_gametype = gametype, saved_year = year, saved_site = plotinfo.site_id;
  int32_t saved_player = adventure.player_id, saved_next_item = next_item_global_id;
  ~header_fill() override {
    gametype = saved_gametype;
    year = saved_year;
    plotinfo.site_id = saved_site;
    adventure.player_id = saved_player;
    next_item_global_id = saved_next_item;
  }
};

}  // namespace

TEST_F(header_fill, SiteTextWorldNameAndYearFollowTheGameType) {
  year = 125;
  next_item_global_id = 40;
  struct row {
    int32_t type;
    const char *site_text;
  };
  plotinfo.site_id = 12345;  // no such site
  adventure.player_id = -1;
  // Each row pairs a game type with the title expected for site 12345 and player -1. Types 0 and
  // 10 share one text, 1 and 9 another, 7 has its own, and 4 leaves the title empty.
  for (row r : {row{0, "Site"}, row{10, "Site"}, row{1, "Error 1"}, row{9, "Error 1"}, row{7, "Error 2"},
                row{4, ""}}) {
    SCOPED_TRACE(r.type);
    gametype = r.type;
    save_game_headerst header;
    // The second argument comes back as identity.world_title, and "region1" as both folder_name
    // and extra_text.
    header.fill("region1", "timeline", "region1", WORLD_FILE_MANUAL_SAVE);
    EXPECT_EQ(header.game_title, r.site_text);
    EXPECT_TRUE(header.world_name.empty());
    EXPECT_EQ(header.year, 125) << "even where no year is worked out";
    EXPECT_EQ(header.game_type, r.type);
    // Slot 2 holds the last item id given out, one below the next one: 40 - 1 = 39.
    EXPECT_EQ(header.last_ids[2], 39);
    EXPECT_EQ(header.folder_name, "region1");
    EXPECT_EQ(header.identity.world_title, "timeline");
    EXPECT_EQ(header.identity.extra_text, "region1");
    EXPECT_EQ(header.identity.kind, WORLD_FILE_MANUAL_SAVE);
    EXPECT_EQ(header.identity.year, 125);
  }
}

TEST(SaveHeaders, AHeaderOlderThanTheIdentityMakesOneUp) {
  scratch_folder dir;
  save_game_headerst written;
  written.game_title = "Boatmurdered";
  written.world_name = "A";
  written.year = 250;
  {
    // The inner block ends the writer's life before the same path is opened for reading.
    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("h.sav"), false));
    ASSERT_TRUE(written.write_file(f));
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(dir.file("h.sav"), true));
  save_game_headerst read;
  // The file comes from today's write_file but is read as version 2071, so the reader takes no
  // identity from it and builds one from the header's own members.
  ASSERT_TRUE(read.read_file(f, 2071));
  EXPECT_EQ(read.identity.kind, WORLD_FILE_MANUAL_SAVE);
  // The made-up identity keeps -1 as its year although the header says 250; that year appears only
  // in the text, joined to the game title by a comma.
  EXPECT_EQ(read.identity.year, -1);
  EXPECT_EQ(read.identity.extra_text, "Boatmurdered, 250");
  // The id is worked out from the world name: "A" gives 65, its character code, and an empty name
  // gives 0.
  EXPECT_EQ(read.identity.world_id, 65);
  EXPECT_EQ(world_id_from_name(""), 0);
  EXPECT_EQ(world_id_from_name("A"), 65);
}
