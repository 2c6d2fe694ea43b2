// The scenes history events make of themselves in art images, and the search
// for an event about a figure, site, entity or region that an image may show.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "history/art_image.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_art_form_created.h"
#include "history/history_event_artifacts.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "world/world.h"

namespace {

bool holds(const std::vector<int32_t> &ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Asks the event for the ids it relates to of the subject's own kind and looks for the subject
// among them. An unknown kind of subject matches no event.
bool event_is_about(const history_eventst &event, int16_t about, int32_t subject_id)
{
  std::vector<int32_t> ids;
  switch (about) {
  case EVENT_ABOUT_FIGURE:
    // Direct involvement settles the question before a list is built; the related figures are a
    // second, separate test.
    if (event.involves_figure(subject_id)) return true;
    event.get_related_figures(ids);
    break;
  case EVENT_ABOUT_SITE: event.get_related_sites(ids); break;
  case EVENT_ABOUT_ENTITY: event.get_related_entities(ids); break;
  case EVENT_ABOUT_REGION: event.get_related_regions(ids); break;
  default: return false;
  }
  return holds(ids, subject_id);
}

// The image's element list position of a figure shown in person, added when
// the figure exists; -1 otherwise.
int32_t show_figure(art_imagest &image, int32_t figure_id)
{
  const history_figurest *figure = figure_id == -1 ? nullptr : world.history.find_figure(figure_id);
  if (!figure) return -1;
  auto element = std::make_unique<art_image_element_creaturest>();
  element->count = 1;
  element->race = figure->race;
  element->caste = figure->caste;
  element->hf_id = figure->global_id;
  // The position returned is the size after the push less one, so 0 for the first element. Verb
  // properties refer to elements by this number, so nothing may later be removed from the list or
  // reordered.
  image.elements.push_back(std::move(element));
  return int32_t(image.elements.size()) - 1;
}

// An item as it stands in the world, or as far as it was recorded when it is
// gone.
int32_t show_item(art_imagest &image, const itemst *item, int16_t type, int16_t subtype, int16_t mat_type,
                  int32_t mat_index)
{
  auto element = std::make_unique<art_image_element_itemst>();
  element->count = 1;
  // A live item wins over the recorded values. Without one, item_id stays -1 and item_flags 0, so
  // the element shows a kind of item and no particular one.
  if (item) {
    element->item_type = item->get_type();
    element->item_subtype = item->get_subtype();
    element->mat_type = item->get_mat_type();
    element->mat_index = int16_t(item->get_mat_index());
    element->item_flags = int32_t(item->flags);
    element->item_id = item->id;
  } else {
    // Nothing recorded either: the image is left untouched, as the element has not been added yet.
    if (type == -1) return -1;
    element->item_type = type;
    element->item_subtype = subtype;
    element->mat_type = mat_type;
    element->mat_index = int16_t(mat_index);
  }
  image.elements.push_back(std::move(element));
  return int32_t(image.elements.size()) - 1;
}

// Needs the artifact's item to be present, which is why the recorded values are all passed as -1.
// Returns -1 and adds nothing otherwise.
int32_t show_artifact(art_imagest &image, int32_t artifact_id)
{
  const artifact_recordst *artifact = artifact_id == -1 ? nullptr : find_artifact_by_id(world.artifacts, artifact_id);
  if (!artifact || !artifact->item) return -1;
  return show_item(image, artifact->item, -1, -1, -1, -1);
}

void add_transitive(art_imagest &image, int32_t subject, int32_t object, int16_t verb)
{
  // A verb needs both ends. If the thief is at 0 but the loot gave -1, the image keeps the thief
  // alone, with no action.
  if (subject == -1 || object == -1) return;
  auto property = std::make_unique<art_image_property_transitive_verbst>();
  property->subject = subject;
  property->object = object;
  property->verb = verb;
  image.properties.push_back(std::move(property));
}

constexpr int16_t VERB_HIDING = 13;
constexpr int16_t VERB_ADMIRING = 17;
constexpr int16_t VERB_PRAYING_TO = 36;

}  // namespace

// Collects every matching event, then draws one uniformly. The cut-off year is inclusive: 120
// admits an event of 120 but not of 121, and -1 sets no limit.
history_eventst *world_historyst::pick_event_about(int16_t about, int32_t subject_id, int32_t last_year) const
{
  if (subject_id == -1) return nullptr;
  std::vector<history_eventst *> found;
  for (history_eventst *event : events)
    if (event && (last_year == -1 || event->year <= last_year) && event_is_about(*event, about, subject_id))
      found.push_back(event);
  return found.empty() ? nullptr : found[random_below(uint32_t(found.size()))];
}

// The general scene has no verbs: the figures, or failing them one culture's people, followed by
// the artifacts.
void history_eventst::fill_art_image(art_imagest &image) const
{
  std::vector<int32_t> figures, artifacts, entities;
  get_related_figures(figures);
  for (int32_t figure : figures) show_figure(image, figure);
  // Tests what was really added, so figure ids without a record also lead here. This relies on the
  // image having no elements on entry.
  if (image.elements.empty()) {
    // Nobody known by name: the people of the culture it concerns.
    get_related_entities(entities);
    for (int32_t id : entities)
      if (const historical_entityst *entity = find_entity_by_id(world.entities, id)) {
        // The count keeps its default of -1, so the people are shown in the plural without a
        // number.
        auto people = std::make_unique<art_image_element_creaturest>();
        people->race = entity->race;
        image.elements.push_back(std::move(people));
        // Only the first entity that can be found is shown.
        break;
      }
  }
  get_related_artifacts(artifacts);
  for (int32_t artifact : artifacts) show_artifact(image, artifact);
}

void history_event_artifact_foundst::fill_art_image(art_imagest &image) const
{
  const int32_t finder = show_figure(image, hist_figure_id);
  const int32_t found = show_artifact(image, artifact_id);
  add_transitive(image, finder, found, VERB_ADMIRING);
}

void history_event_item_stolenst::fill_art_image(art_imagest &image) const
{
  const int32_t thief = show_figure(image, hist_figure_id);
  // A null here makes show_item fall back on the type and material recorded in the event.
  const itemst *item = item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, item_id);
  const int32_t loot = show_item(image, item, item_type, item_subtype, mattype, matindex);
  add_transitive(image, thief, loot, VERB_HIDING);
}

void history_event_art_form_createdst::fill_art_image(art_imagest &image) const
{
  // The dance form keeps the prayer as its reason, the others as their
  // circumstance.
  int32_t prayed_to = -1;
  // The circumstance takes precedence when both fields hold a prayer.
  if (circumstance == ART_FORM_MOTIVE_PRAY_TO_HF) prayed_to = circumstance_id;
  else if (reason == ART_FORM_MOTIVE_PRAY_TO_HF) prayed_to = reason_id;
  // Both figures are checked before either is added, since the general scene must start from an
  // image without elements.
  if (prayed_to == -1 || !world.history.find_figure(hist_figure_id) || !world.history.find_figure(prayed_to)) {
    history_eventst::fill_art_image(image);
    return;
  }
  const int32_t creator = show_figure(image, hist_figure_id);
  const int32_t deity = show_figure(image, prayed_to);
  add_transitive(image, creator, deity, VERB_PRAYING_TO);
}
