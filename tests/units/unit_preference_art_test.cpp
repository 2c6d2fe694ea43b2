// A soul's like shown in an art image beside the soul's own figure: one new
// element and one or two verbs, or nothing for a like that cannot be shown.
#include <gtest/gtest.h>

#include "core/random.h"
#include "history/art_image.h"
#include "units/unit_soul.h"

namespace {

TEST(UnitPreferenceArt, EachLikeAddsItsElementAndVerbs)
{
  struct {
    int16_t type;
    int32_t first_id, material_index;
    int32_t element_kind;  // -1: nothing added
    size_t min_properties, max_properties;
  } cases[] = {
      {1, 3, -1, ART_IMAGE_ELEMENT_CREATURE, 1, 1},  // a liked creature
      {3, 3, -1, ART_IMAGE_ELEMENT_CREATURE, 1, 2},  // a hated one, perhaps a terrified subject
      {2, 54, 6, ART_IMAGE_ELEMENT_PLANT, 1, 1},     // a plant food: the plant of its material
      {2, 71, -1, ART_IMAGE_ELEMENT_ITEM, 1, 1},     // cheese
      {2, 47, 2, -1, 0, 0},                          // meat is not shown
      {4, 24, 0, ART_IMAGE_ELEMENT_ITEM, 1, 1},
      {5, 2, -1, ART_IMAGE_ELEMENT_PLANT, 1, 1},
      {6, 2, -1, ART_IMAGE_ELEMENT_TREE, 1, 1},
      {7, 2, -1, -1, 0, 0},  // a colour
  };
  for (const auto &c : cases)
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      unit_preference like;
      like.type = c.type;
      like.ids[0] = c.first_id;
      like.ids[3] = c.material_index;
      art_imagest image;
      image.elements.push_back(std::make_unique<art_image_element_creaturest>());  // the figure
      push_random_seed(seed);
      like.add_to_art_image(image, 0);
      pop_random_generator();
      if (c.element_kind == -1) {
        EXPECT_EQ(image.elements.size(), 1u) << c.type;
        EXPECT_TRUE(image.properties.empty()) << c.type;
        continue;
      }
      ASSERT_EQ(image.elements.size(), 2u) << c.type;
      EXPECT_EQ(image.elements[1]->get_kind(), c.element_kind) << c.type;
      EXPECT_GE(image.properties.size(), c.min_properties) << c.type;
      EXPECT_LE(image.properties.size(), c.max_properties) << c.type;
      const auto *verb = dynamic_cast<const art_image_property_transitive_verbst *>(image.properties[0].get());
      ASSERT_NE(verb, nullptr);
      EXPECT_EQ(verb->subject, 0);
      EXPECT_EQ(verb->object, 1);
      if (c.type == 2 && c.first_id == 54) {
        EXPECT_EQ(static_cast<const art_image_element_plantst &>(*image.elements[1]).plant_id, 6);
      }
      if (c.type == 1 && verb->verb == 8) {
        const int32_t count = image.elements[1]->count;
        EXPECT_TRUE(count == 1 || count == 2) << count;
      }
    }
}

}  // namespace
