// A like of a soul shown in an art image around the soul's own figure.

#include <memory>

#include "core/random.h"
#include "history/art_image.h"
#include "units/unit_soul.h"

namespace {

// The two thresholds are a half and a third of 2147483648, the second rounded up.
bool half() { return random_draw() < 1073741824u; }
bool third() { return random_draw() < 715827883u; }

// Returns the new element's index, which is how properties refer to elements; it holds as long as
// nothing before it is removed.
int32_t append(art_imagest &image, art_image_elementst *element)
{
  image.elements.emplace_back(element);
  return int32_t(image.elements.size()) - 1;
}

// Both subject and object are indexes into image.elements, so the two elements must be in the
// image already.
void link(art_imagest &image, int32_t subject, int32_t object, int16_t verb)
{
  auto property = std::make_unique<art_image_property_transitive_verbst>();
  property->subject = subject;
  property->object = object;
  property->verb = verb;
  image.properties.push_back(std::move(property));
}

art_image_element_creaturest *creature(int32_t race, int32_t count)
{
  auto *element = new art_image_element_creaturest();
  element->race = race;
  element->count = count;
  return element;
}

art_image_element_itemst *item(int32_t type, int32_t subtype, int32_t mat_type, int32_t mat_index, int32_t count)
{
  auto *element = new art_image_element_itemst();
  element->item_type = int16_t(type);
  element->item_subtype = int16_t(subtype);
  element->mat_type = int16_t(mat_type);
  element->mat_index = int16_t(mat_index);
  element->count = count;
  return element;
}

constexpr int16_t VERB_SURROUNDED_BY = 1, VERB_EMBRACING = 8, VERB_RAISING = 12, VERB_DEVOURING = 16,
                  VERB_ADMIRING = 17, VERB_LOOKS_TERRIFIED = 15;
constexpr int32_t ITEM_TYPE_PLANT_FOOD = 54, ITEM_TYPE_CHEESE_FOOD = 71;

}  // namespace

// subject_index must be the index of the soul's own figure in the image. Types without a case
// leave the image as it was.
void unit_preference::add_to_art_image(art_imagest &image, int32_t subject_index) const
{
  switch (type) {
  case 1:  // a liked creature
    if (half()) {
      const int32_t at = append(image, creature(ids[0], -1));
      link(image, subject_index, at, half() ? VERB_SURROUNDED_BY : VERB_ADMIRING);
    } else {
      // The division gives 0 or 1, so one or two creatures are embraced: a draw of 500000000 gives
      // 1 and one of 1500000000 gives 2.
      const int32_t at = append(image, creature(ids[0], 1 + int32_t(random_draw() / 1073741824u)));
      link(image, subject_index, at, VERB_EMBRACING);
    }
    break;
  case 2: {  // a food or drink
    int32_t at = -1;
    if (ids[0] == ITEM_TYPE_PLANT_FOOD) {
      auto *plant = new art_image_element_plantst();
      // For a food, ids[3] holds the material index, which for a plant material is the plant's own
      // index.
      plant->plant_id = ids[3];
      at = append(image, plant);
    } else if (ids[0] == ITEM_TYPE_CHEESE_FOOD) {
      at = append(image, item(ITEM_TYPE_CHEESE_FOOD, -1, -1, -1, -1));
    } else {
      // Other foods leave the switch before link is reached, since no element was added and at is
      // still -1.
      break;
    }
    // The nested draws even out: a third for devouring, then half of the remaining two thirds,
    // again a third, for each of the others.
    link(image, subject_index, at,
         third() ? VERB_DEVOURING : (half() ? VERB_SURROUNDED_BY : VERB_ADMIRING));
    break;
  }
  case 3: {  // a hated creature
    const int32_t at = append(image, creature(ids[0], -1));
    link(image, subject_index, at, VERB_SURROUNDED_BY);
    // Half the time the figure also gets a property without an object, in addition to the link
    // above.
    if (!half()) {
      auto terrified = std::make_unique<art_image_property_intransitive_verbst>();
      terrified->subject = subject_index;
      terrified->verb = VERB_LOOKS_TERRIFIED;
      image.properties.push_back(std::move(terrified));
    }
    break;
  }
  case 4:  // a liked item
    if (half()) {
      // A single item goes with raising; the branch below passes -1 as the count and uses being
      // surrounded instead.
      const int32_t at = append(image, item(ids[0], ids[1], ids[2], ids[3], 1));
      link(image, subject_index, at, half() ? VERB_RAISING : VERB_ADMIRING);
    } else {
      const int32_t at = append(image, item(ids[0], ids[1], ids[2], ids[3], -1));
      link(image, subject_index, at, half() ? VERB_SURROUNDED_BY : VERB_ADMIRING);
    }
    break;
  case 5:
  case 6: {  // a liked plant or tree
    // A tree element is handled through the plant pointer, so both types share the id and the
    // link.
    art_image_element_plantst *plant = type == 5 ? new art_image_element_plantst() : new art_image_element_treest();
    plant->plant_id = ids[0];
    link(image, subject_index, append(image, plant), VERB_SURROUNDED_BY);
    break;
  }
  default:
    break;
  }
}
