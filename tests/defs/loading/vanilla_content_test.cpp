// The shipped content sets through the loader and every finaliser built so
// far: descriptors, material templates, inorganics and bodies load without an
// error line and without a duplicate.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "defs/loading/definition_driver.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "core/support/services_fixtures.h"
#include "defs/support/definitions_fixture.h"
#include "world/world.h"

namespace {

class VanillaContent : public definitions_test {
protected:
  // How often `text` stands in the shipped files whose names start with
  // `prefix`.
  static size_t count_in_files(const std::string &prefix, const std::string &text)
  {
    size_t count = 0;
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(DV_SOURCE_DIR) / "data/vanilla")) {
      if (!entry.is_regular_file() || entry.path().filename().string().rfind(prefix, 0) != 0) continue;
      const std::string body = read_text_file(entry.path());
      for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++count;
    }
    return count;
  }
};

TEST_F(VanillaContent, LoadsWithAnEmptyErrorLog)
{
  use_install_root(DV_SOURCE_DIR);
  content_set_list sets;
  for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(DV_SOURCE_DIR) / "data/vanilla"))
    if (entry.is_directory())
      sets.push_back(content_set(entry.path().filename().string(),
                                 std::filesystem::path("data/vanilla") / entry.path().filename()));
  std::sort(sets.begin(), sets.end(), [](const content_setst &a, const content_setst &b) { return a.id < b.id; });
  ASSERT_FALSE(sets.empty());

  std::vector<std::string> warnings;
  EXPECT_TRUE(load_world_definitions(sets, [&](const std::string &text) { warnings.push_back(text); }));
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  EXPECT_TRUE(warnings.empty());

  const world_rawsst &raws = world.raws;
  EXPECT_FALSE(raws.descriptors.colors.empty());
  EXPECT_FALSE(raws.descriptors.shapes.empty());
  EXPECT_FALSE(raws.material_templates.templates.empty());
  // Every object the files define arrived.
  EXPECT_EQ(raws.inorganics.inorganics.size(), count_in_files("inorganic_", "[INORGANIC:"));
  EXPECT_EQ(raws.material_templates.templates.size(), count_in_files("material_template_", "[MATERIAL_TEMPLATE:"));
  EXPECT_EQ(raws.body_defs.bodies.size(), count_in_files("body_", "[BODY:"));
  EXPECT_FALSE(raws.body_defs.bodies.empty());
  for (const inorganic_rawst *raw : raws.inorganics.inorganics) {
    EXPECT_TRUE(raw->metal_ore_tokens.empty()) << raw->token;
    for (int32_t state = 0; state < 6; ++state)
      EXPECT_TRUE(raw->material.state_color_token[state].empty()) << raw->token;
  }
  ASSERT_NE(raws.material_registry.builtin_materials[6], nullptr);
  EXPECT_GE(raws.material_registry.builtin_materials[6]->state_color[0], 0);
}

}  // namespace
