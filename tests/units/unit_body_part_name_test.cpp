// Body-part names in the singular, the plural and as counted.
#include <gtest/gtest.h>

#include <string>

#include "defs/caste_body.h"
#include "units/unit.h"
#include "units/unit_body_part_name.h"

namespace {

// Runs unit_body_part_name over a table of parts, instances and modes. The toes, ten in number,
// come out plural when counted. In the singular, instance 3 gives a spelled ordinal and 20 one in
// digits. A nameless part and the indexes 5 and -1, which lie outside the list, fall back to the
// generic words.
TEST(UnitBodyPartName, ModesInstancesAndUnknownParts) {
  caste_body_infost body;
  auto *toes = new caste_body_partst();
  toes->name_singular = {"toe"};
  toes->name_plural = {"toes"};
  toes->number = 10;
  body.body_parts.push_back(toes);
  auto *nameless = new caste_body_partst();
  body.body_parts.push_back(nameless);
  unitst unit;
  unit.body = &body;
  struct casest {
    int16_t part;
    int32_t instance;
    int16_t mode;
    const char *name;
  };
  const casest cases[] = {
      {0, 0, BODY_PART_NAME_AS_COUNTED, "toes"}, {0, 0, 1, "toe"},
      {0, 0, BODY_PART_NAME_PLURAL, "toes"},     {0, 3, 1, "Third toe"},
      {0, 20, 1, "20th toe"},                    {1, 0, BODY_PART_NAME_PLURAL, "body parts"},
      {1, 0, 1, "body part"},                    {5, 0, BODY_PART_NAME_PLURAL, "body parts"},
      {-1, 0, 1, "body part"},
  };
  for (const casest &c : cases) {
    // Holds old text so that a name appended to it, instead of replacing it, would fail.
    std::string out = "old";
    unit_body_part_name(unit, out, c.part, c.instance, c.mode);
    EXPECT_EQ(out, c.name) << c.part << " " << c.instance << " " << c.mode;
  }
  // The body is a local of this test, so the unit lets go of it before being destroyed.
  unit.body = nullptr;
}

}  // namespace
