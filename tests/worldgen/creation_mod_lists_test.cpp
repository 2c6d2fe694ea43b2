// The world creation screen's mod lists: paths by kind of mod, ids added as
// often as they are available, the inactive rest, and the requirement and
// conflict checks of an active list.

#include <gtest/gtest.h>

#include <vector>

#include "persist/mod_manager.h"
#include "worldgen/creation_mod_lists.h"

namespace {

mod_headerst mod(const std::string &id, uint32_t flags, int32_t version = 1)
{
  mod_headerst m;
  m.id = id;
  m.name = id;
  m.flags = flags;
  m.numeric_version = version;
  m.folder_name = id + "_folder";
  m.path = "data/vanilla/" + id;
  return m;
}

TEST(CreationModLists, PathsActiveAndInactive)
{
  const std::vector<mod_headerst> mods = {mod("vanilla_text", MOD_FLAG_BASE_CONTENT), mod("rivers", MOD_FLAG_INSTALLED, 3),
                                          mod("rivers", 0, 4), mod("vanilla_languages", MOD_FLAG_BASE_CONTENT)};
  creation_mod_listsst lists;
  lists.fill_available(mods, true);
  ASSERT_EQ(lists.available.size(), 4u);
  EXPECT_EQ(lists.available.paths[0], "data/vanilla/vanilla_text");
  EXPECT_EQ(lists.available.paths[1], "data/installed_mods/rivers (3)/");
  EXPECT_EQ(lists.available.paths[2], std::filesystem::path("mods") / "rivers_folder");
  lists.fill_available(mods, false);
  EXPECT_EQ(lists.available.paths[1], "data/installed_mods/rivers (3)");

  // The base content in its load order, whatever the manager's order.
  lists.activate_base_content();
  EXPECT_EQ(lists.active.ids, (std::vector<std::string>{"vanilla_text", "vanilla_languages"}));
  // Both versions of a mod are added, and both leave the inactive list.
  lists.add_active_mods_by_id("rivers");
  lists.add_active_mods_by_id("nothing");
  EXPECT_EQ(lists.active.size(), 4u);
  lists.fill_inactive_mods();
  EXPECT_EQ(lists.inactive.size(), 0u);
  lists.active.erase(3);
  lists.active.erase(2);
  lists.fill_inactive_mods();
  EXPECT_EQ(lists.inactive.ids, (std::vector<std::string>{"rivers", "rivers"}));
  // A mod that is not installed cannot be used yet.
  lists.add_active_mods_by_id("rivers");
  EXPECT_FALSE(lists.active_mods_installed());
}

TEST(CreationModLists, RequirementsAndConflicts)
{
  mod_headerst first = mod("first", MOD_FLAG_INSTALLED), second = mod("second", MOD_FLAG_INSTALLED);
  struct row {
    int32_t kind;
    bool first_then_second;
    bool met;
  };
  for (const row &r : {row{MOD_REQUIRES_ID, true, true}, row{MOD_REQUIRES_ID, false, true},
                       row{MOD_REQUIRES_ID_BEFORE_ME, true, false}, row{MOD_REQUIRES_ID_BEFORE_ME, false, true},
                       row{MOD_REQUIRES_ID_AFTER_ME, true, true}, row{MOD_REQUIRES_ID_AFTER_ME, false, false}}) {
    SCOPED_TRACE(std::to_string(r.kind) + (r.first_then_second ? " first then second" : " second then first"));
    first.requirements = {{"second", r.kind}};
    const std::vector<mod_headerst> mods = {first, second};
    creation_mod_listsst lists;
    lists.fill_available(mods, true);
    for (const char *id : r.first_then_second ? std::vector<const char *>{"first", "second"}
                                              : std::vector<const char *>{"second", "first"})
      lists.add_active_mods_by_id(id);
    EXPECT_EQ(lists.active_requirements_met(), r.met);
  }
  // A missing requirement and an active conflict.
  first.requirements = {{"absent", MOD_REQUIRES_ID}};
  std::vector<mod_headerst> mods = {first};
  creation_mod_listsst lists;
  lists.fill_available(mods, true);
  lists.add_active_mods_by_id("first");
  EXPECT_FALSE(lists.active_requirements_met());
  first.requirements.clear();
  first.conflicts = {"second"};
  mods = {first, second};
  lists.fill_available(mods, true);
  lists.active.clear();
  lists.add_active_mods_by_id("first");
  EXPECT_TRUE(lists.active_requirements_met());
  lists.add_active_mods_by_id("second");
  EXPECT_FALSE(lists.active_requirements_met());
}

}  // namespace
