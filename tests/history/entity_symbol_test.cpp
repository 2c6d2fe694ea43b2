// A group's emblem redrawn to the player's design, and the character the
// emblem is then shown by.
#include <gtest/gtest.h>

#include <memory>

#include "history/art_image.h"
#include "history/entity.h"
#include "history/entity_symbol.h"
#include "world/world.h"

namespace {

// Tests how a group's emblem takes over a design and which character then stands for it. The
// character comes from the image's largest element, with 8 as the fallback when nothing can be
// shown. Emblems live in the world's art image store and are found through the group's parallel
// lists of types, ids and subids. The fixture replaces that store before and after each test, so
// no image carries over into the next.
class EntitySymbol : public ::testing::Test {
 protected:
  EntitySymbol() { world.art_images = art_image_storest(); }
  ~EntitySymbol() override { world.art_images = art_image_storest(); }

  // A creature of a race no definition has: '?' at an unknown creature's size.
  static std::unique_ptr<art_image_elementst> unknown_creature()
  {
    auto element = std::make_unique<art_image_element_creaturest>();
    element->race = 100000;
    return element;
  }
};

}  // namespace

TEST_F(EntitySymbol, TheLargestElementGivesTheCharacter)
{
  art_imagest image;
  EXPECT_EQ(choose_symbol_char(image), 8) << "no element";
  image.elements.push_back(std::make_unique<art_image_element_itemst>());
  image.elements.push_back(std::make_unique<art_image_element_itemst>());
  EXPECT_EQ(choose_symbol_char(image), 157) << "items weigh nothing but still draw";
  image.elements.push_back(unknown_creature());
  EXPECT_EQ(choose_symbol_char(image), '?') << "a creature outweighs the items";
  // A shape no definition has shows nothing: the blank gives way to 8.
  art_imagest blank;
  blank.elements.push_back(std::make_unique<art_image_element_shapest>());
  EXPECT_EQ(choose_symbol_char(blank), 8);
}

TEST_F(EntitySymbol, TheDesignGoesOnTheGroupsOwnEmblem)
{
  historical_entityst group;
  art_imagest design;
  design.event_id = 5;
  design.name.firstname = "banner";
  design.elements.push_back(unknown_creature());
  design.properties.push_back(std::make_unique<art_image_property_intransitive_verbst>());

  apply_designed_symbol(group, design);
  EXPECT_TRUE(group.symbol_chars.empty()) << "a group without an emblem is left alone";

  // A commissioned image first, then the group's emblem.
  group.art_image_types = {1};
  // The three lists describe one image per index. This entry fills index 0, so the emblem is added
  // at index 1, the value ensure_group_emblem returns.
  group.art_image_ids = {-1};
  group.art_image_subids = {0};
  ASSERT_EQ(ensure_group_emblem(group), 1);
  EXPECT_EQ(ensure_group_emblem(group), 1) << "made once";
  // The pointer is kept across the calls below, which shows that the emblem is changed in place
  // and not replaced by a new image.
  const art_imagest *emblem = get_art_image(world.art_images, group.art_image_ids[1], group.art_image_subids[1]);
  ASSERT_NE(emblem, nullptr);

  apply_designed_symbol(group, art_imagest{});
  EXPECT_TRUE(emblem->elements.empty()) << "an empty design changes nothing";

  apply_designed_symbol(group, design);
  ASSERT_EQ(emblem->elements.size(), 1u);
  // The design owns its elements through unique_ptr, so the emblem needs separate copies; sharing
  // them would free each element twice.
  EXPECT_NE(emblem->elements[0].get(), design.elements[0].get()) << "the emblem holds its own copies";
  EXPECT_EQ(emblem->properties.size(), 1u);
  EXPECT_EQ(emblem->event_id, 5);
  EXPECT_EQ(emblem->name.firstname, "banner");
  // The character list runs parallel to the images: it was empty and now has two entries, with the
  // emblem's character at index 1.
  ASSERT_EQ(group.symbol_chars.size(), 2u);
  EXPECT_EQ(group.symbol_chars[1], '?');
  EXPECT_EQ(design.elements.size(), 1u) << "the design itself stays";
}
