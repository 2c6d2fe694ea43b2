// The detailed page's entry list over a parameter set: its fixed length and
// order, the ranges that follow the map size, and the entries stepping and
// reading the set's own fields.
#include <gtest/gtest.h>

#include <string>

#include "screens/world_gen_param.h"
#include "screens/world_gen_param_editor.h"
#include "worldgen/world_gen_params.h"

namespace {

// Builds the entry list over a parameter set and checks it from both sides: labels and limits as
// the list gives them, and the set's fields after an entry is stepped or typed into. Entries work
// on the set they were built from, so a test may change a field directly and read it through the
// entry. Limits that depend on the map size are read after building the list again with the new
// dimensions.
std::string text_of(const world_gen_param_basest &entry)
{
  std::string out;
  entry.get_text(out);
  return out;
}

world_gen_param_basest &entry_labelled(world_gen_param_entry_list &entries, const std::string &label)
{
  for (auto &entry : entries)
    if (entry->label == label) return *entry;
  // A missing label fails the test without ending it, so a valid entry still has to be returned;
  // the list must not be empty.
  ADD_FAILURE() << "no entry " << label;
  return *entries.front();
}

TEST(ParamEditor, EveryListHasTheSameEntriesInOrder)
{
  for (int32_t size : {17, 65, 257}) {
    world_gen_param_setst set;
    set.dim_x = set.dim_y = size;
    set.set_defaults();
    world_gen_param_entry_list entries;
    build_param_entry_list(entries, set);
    // Stops here on a short list, since the labels below index as far as entry 191.
    ASSERT_EQ(entries.size(), 191u) << size;
    // Entry numbers as the player counts them, from 1.
    const std::pair<size_t, const char *> labels[] = {
        {1, "Use Seed"},
        {2, " Seed"},
        {9, "Custom world name"},
        {18, "Minimum Elevation"},
        {21, "Elevation Y-Variance"},
        {28, "Temperature X-Variance"},
        {30, "Minimum Drainage"},
        {42, "Elevation Mesh Size"},
        {43, " Elevation Weighted Range (0-20)"},
        {47, " Elevation Weighted Range (80-100)"},
        {48, "Rain Mesh Size"},
        {78, "Pole"},
        {119, "Minimum Initial Wetland Square Count"},
        {145, "Minimum Final Hills Region Count"},
        {146, "Erosion Cycle Count"},
        {174, "Allow Init Embark Options to Show Tunnels"},
        {191, "Minimum Number of High-Volcanism Squares"}};
    for (const auto &[number, label] : labels) EXPECT_EQ(entries[number - 1]->label, label) << number;
  }
}

TEST(ParamEditor, RangesFollowTheMapSize)
{
  world_gen_param_setst set;
  set.dim_x = 17;
  set.dim_y = 17;
  set.set_defaults();
  world_gen_param_entry_list entries;
  build_param_entry_list(entries, set);
  world_gen_param_basest &mesh = entry_labelled(entries, "Elevation Mesh Size");
  EXPECT_EQ(mesh.get_maximum(), 2);
  // Written straight to the set, and the entry shows it without a rebuild. At the maximum of 2 the
  // next step wraps to the minimum 1, which reads "Ignore".
  set.elevation_frequency[0] = 2;
  EXPECT_EQ(text_of(mesh), "2 x 2");
  mesh.next();
  EXPECT_EQ(text_of(mesh), "Ignore");
  EXPECT_EQ(set.elevation_frequency[0], 1);

  set.dim_x = 257;
  set.dim_y = 33;
  // The list is refilled, so references taken from the earlier build, such as mesh, are not used
  // from here on.
  build_param_entry_list(entries, set);
  // The limit goes with the side of 257, not that of 33: from 16 to 256 is four doublings, and the
  // limit rises by four, from 2 to 6.
  EXPECT_EQ(entry_labelled(entries, "Volcanism Mesh Size").get_maximum(), 6);

  set.dim_x = set.dim_y = 65;
  build_param_entry_list(entries, set);
  // The whole map in squares, 65 * 65 = 4225.
  EXPECT_EQ(entry_labelled(entries, "Minimum Initial Desert Square Count").get_maximum(), 4225);
  EXPECT_EQ(entry_labelled(entries, "Desired Evil Square Count in Large Subregions").get_maximum(), 4225);
  EXPECT_EQ(entry_labelled(entries, "Minimum Initial Desert Region Count").get_maximum(), 20);
}

TEST(ParamEditor, EntriesChangeTheSetItself)
{
  world_gen_param_setst set;
  world_gen_param_entry_list entries;
  build_param_entry_list(entries, set);

  // -1 lies outside the range of 0 to 100, so a step forward enters at the bottom and a step back
  // at the top.
  set.megabeast_perc = -1;
  world_gen_param_basest &beasts = entry_labelled(entries, "Percentage Beasts Dead For Stoppage");
  EXPECT_EQ(text_of(beasts), "Ignore");
  beasts.next();
  EXPECT_EQ(set.megabeast_perc, 0);
  set.megabeast_perc = -1;
  beasts.previous();
  EXPECT_EQ(set.megabeast_perc, 100);

  set.use_seed = 0;
  world_gen_param_basest &use_seed = *entries[0];
  EXPECT_EQ(text_of(use_seed), "Random");
  use_seed.next();
  EXPECT_EQ(set.use_seed, 1);
  EXPECT_EQ(text_of(use_seed), "Yes");
  use_seed.next();
  EXPECT_EQ(set.use_seed, 0);

  entries[1]->set_from_text("a seed longer than twenty letters");
  EXPECT_EQ(set.seed, "a seed longer than t");

  set.show_embark_tunnel = 0;
  world_gen_param_basest &tunnels = *entries[173];
  std::string seen;
  // Four readings of three choices, so the last one shows the wrap back to "No".
  for (int32_t i = 0; i < 4; ++i) {
    seen += text_of(tunnels) + ";";
    tunnels.next();
  }
  EXPECT_EQ(seen, "No;Only in Finder;Always;No;");

  set.pole_type = 2;
  EXPECT_EQ(text_of(entry_labelled(entries, "Pole")), "North and/or South");
  // Typed numbers are clamped: -5000 is stored as the minimum, -1000.
  entry_labelled(entries, "Minimum Temperature").set_from_text("-5000");
  EXPECT_EQ(set.minfield[WORLD_FIELD_TEMPERATURE], -1000);
  entry_labelled(entries, "Magma Layer").set_from_text("Yes");
  EXPECT_EQ(set.have_bottom_layer_1, 1);
}

}  // namespace
