/*
 * Builds one paragraph about an art image by appending to a single shared string, so the order of
 * the calls is the order of the sentences. It opens with what bears the image, then gives the
 * design word, the shown elements, the material and the artist, then the sentences of the image's
 * properties. The related event and the owning entity's use of the image close it. Both ways of
 * opening stop right after an "a", and the word that follows supplies either an "n" or a space.
 * Figures, sites, events and entities are looked up by id in the global world, and a failed lookup
 * drops its clause or puts a vague word in its place.
 */
#include "history/art_image_text.h"

#include <algorithm>

#include "core/id_vector.h"
#include "history/art_image.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_type_name.h"
#include "world/tile_material.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Gives null for -1 as well as for an id the history does not find, so callers test the result
// before using it.
const history_figurest *figure_named(int32_t id)
{
  return id == -1 ? nullptr : world.history.find_figure(id);
}

// A figure's name as the image credits it: native, and only when it spells
// as something.
std::string shown_name(const history_figurest &figure)
{
  std::string name;
  if (figure.name.has_name) figure.name.get_native_name(name);
  return name;
}

// The visible words are the same with and without markup; the tags are merely wrapped around them.
void append_linked(std::string &text, const std::string &kind, int32_t id, const std::string &words, bool markup)
{
  if (markup) text += "[LPAGE:" + kind + ":" + std::to_string(id) + "]";
  text += words;
  if (markup) text += "[/LPAGE]";
}

// Null covers both an image without a site and a world whose data is not loaded; callers then
// leave the place out or word it vaguely.
const world_sitest *site_of(const art_imagest &image)
{
  return image.site_id == -1 || !world.world_data ? nullptr : world.world_data->find_site(image.site_id);
}

void append_site(std::string &text, const world_sitest &site, bool markup)
{
  std::string name;
  site.name.get_native_name(name);
  append_linked(text, "SITE", site.id, name, markup);
}

// These are glued to a preceding "a" without a space, so each word brings its own: "is a" plus "n
// exceptional" reads "is an exceptional", and "is a" plus " fine" reads "is a fine".
const char *const CRAFT_WORDS[6] = {"", " well-crafted", " fine", " superior", "n exceptional", " masterful"};
// Glued on like the craft words, but " image" always follows, so quality 0 needs the bare "n": "is
// a" plus "n" plus " image" reads "is an image".
const char *const DESIGN_WORDS[6] = {"n", " well-designed", " finely-designed", " superiorly designed",
                                     "n exceptionally designed", " masterfully designed"};

// The word for what kind of people an entity is; a guild has no trade list
// kept with it, so it is a craft guild.
const char *entity_type_word(int16_t type)
{
  // Indexed by entity type. Types 3, 4 and 7 share "group" here and are told apart by the
  // "migrating", "nomadic" or "outcast" that append_entity_use puts in front.
  static const char *const WORDS[] = {"civilization", "government", "vessel",          "group",
                                      "group",        "religion",   "military organization", "group",
                                      "performance troupe", "merchant company", "craft guild"};
  return type >= 0 && type <= 10 ? WORDS[type] : "";
}

// How the entity whose image list holds the image uses it: as its symbol
// (kind 0) or as a work it commissioned (kind 1).
// The event the image shows, and the happening it was part of: the last
// listed collection that holds it. An event with no phrase of its own to
// name it gives no sentence rather than a sentence without its subject.
void append_event(std::string &text, const art_imagest &image, bool markup)
{
  const history_eventst *event = image.event_id == -1 ? nullptr : world.history.find_event(image.event_id);
  if (!event) return;
  history_text_contextst context;
  init_history_text_context(context);
  if (markup) context.flags |= HISTORY_TEXT_LINK_MARKUP;
  std::string phrase;
  // The phrase is fetched before anything is appended, so giving up on an empty one leaves the
  // paragraph untouched.
  event->get_noun_phrase(phrase, context, true, false);
  if (phrase.empty()) return;
  text += "The artwork relates to ";
  text += phrase;
  const std::vector<history_event_collectionst *> &collections = world.history.collections;
  // Walks from the back, so the first hit is the last listed collection. The search stops there
  // even if that collection has no name; an earlier one is not tried instead.
  for (size_t i = collections.size(); i-- > 0;) {
    const history_event_collectionst *collection = collections[i];
    // The binary search relies on the collection's event ids being in ascending order. Empty slots
    // in the list are skipped.
    if (!collection || !std::binary_search(collection->events.begin(), collection->events.end(), event->id)) continue;
    std::string name;
    collection->get_name(name);
    if (!name.empty()) text += " during " + name;
    break;
  }
  text += ".  ";
}

void append_entity_use(std::string &text, const art_imagest &image, bool markup)
{
  const general_refst *source = image.source_ref.get();
  // The type test must come before the cast below, which does no checking of its own.
  if (!source || source->get_type() != GENERAL_REF_ENTITY_ART_IMAGE || world.entities.empty()) return;
  const auto &reference = static_cast<const general_ref_entity_art_imagest &>(*source);
  const historical_entityst *entity = find_entity_by_id(world.entities, reference.entity_id);
  // The reference holds a position in the entity's image list, so it is checked against the list's
  // present size before it is used as an index.
  if (!entity || reference.image_index < 0 || size_t(reference.image_index) >= entity->art_image_types.size())
    return;
  text += "The image ";
  text += entity->art_image_types[size_t(reference.image_index)] == 0 ? "is the symbol of" : "was commissioned by";
  text += " ";
  // The link opened here is closed in one of two places: after the name if the entity has one,
  // otherwise after the type word, so that an unnamed entity still has words to click on.
  if (markup) text += "[LPAGE:ENT:" + std::to_string(entity->id) + "]";
  if (entity->name.has_name) {
    std::string name;
    entity->name.get_translated_name(name, true, false);
    text += name;
    if (markup) text += "[/LPAGE]";
    text += ", ";
  }
  text += "a ";
  // The adjective depends on the type: type 1 gives "a local ... government" and type 4 "a nomadic
  // ... group", with the race's adjective between them when there is a race.
  switch (entity->type) {
  case 1: text += "local "; break;
  case 3: text += "migrating "; break;
  case 4: text += "nomadic "; break;
  case 7: text += "outcast "; break;
  default: break;
  }
  if (entity->race != -1) {
    std::string adjective;
    get_creature_adjective(entity->race, adjective, -1);
    text += adjective + " ";
  }
  text += entity_type_word(entity->type);
  if (!entity->name.has_name && markup) text += "[/LPAGE]";
  text += ".  ";
}

}  // namespace

void describe_art_image(const art_imagest &image, std::string &text, bool anonymous, bool describe_source,
                        bool specific, int32_t opening_kind, int16_t craft_quality, int32_t maker_hf_id,
                        bool plain_breaks, bool markup)
{
  text.clear();
  const history_figurest *artist = anonymous ? nullptr : figure_named(image.artist_hf_id);
  // A maker who is also the artist is dropped here, so the same figure is not credited twice in
  // one sentence.
  const history_figurest *maker =
      anonymous || maker_hf_id == image.artist_hf_id ? nullptr : figure_named(maker_hf_id);
  // Applies to the opening sentences alone; from the elements onward sentences end in ".  "
  // whatever the caller chose.
  const char *sentence_end = plain_breaks ? ".  " : ".[B]";
  const general_refst *source = image.source_ref.get();

  if (describe_source && source) {
    switch (source->get_type()) {
    case GENERAL_REF_ARTIFACT: {
      text += "This artwork appears on ";
      const artifact_recordst *artifact =
          find_artifact_record(static_cast<const general_ref_artifactst &>(*source).artifact_id);
      if (artifact) {
        std::string name;
        artifact->name.get_native_name(name);
        // Written works are linked under a different page kind than other artifacts, though both
        // use the artifact's id.
        append_linked(text, artifact_is_written_work(*artifact) ? "BOOK" : "ARTIFACT", artifact->id, name, markup);
      } else {
        text += "an unknown artifact";
      }
      text += sentence_end;
      text += "It is a";
      break;
    }
    case GENERAL_REF_ITEM_TYPE: {
      const auto &kind = static_cast<const general_ref_item_typest &>(*source);
      text += opening_kind == ART_IMAGE_SOURCE_ITEM ? "This work of art is a " : "This artwork appears on a ";
      std::string noun;
      get_item_type_name(noun, int16_t(kind.item_type), int16_t(kind.item_subtype), kind.mat_type, kind.mat_index,
                         1);
      text += noun;
      // Without a known site the clause is left out and the sentence ends after the item's name.
      if (const world_sitest *site = site_of(image)) {
        text += " and was crafted in ";
        append_site(text, *site, markup);
      }
      text += sentence_end;
      text += "It is a";
      break;
    }
    // Leaves the entity unnamed at this point; append_entity_use can name it at the end of the
    // paragraph.
    case GENERAL_REF_ENTITY_ART_IMAGE:
      text += "This artwork is a";
      break;
    case GENERAL_REF_MAPSQUARE: {
      const auto &square = static_cast<const general_ref_mapsquarest &>(*source);
      // Tiletype 43 is worded as a floor and every other value as a wall.
      text += square.tiletype == 43 ? "This engraving appears on a floor " : "This engraving appears on a wall ";
      if (const world_sitest *site = site_of(image)) {
        text += "in ";
        append_site(text, *site, markup);
      } else {
        text += "somewhere";
      }
      text += sentence_end;
      text += "It is a";
      break;
    }
    default:
      text += "It is a";
      break;
    }
  } else {
    // Each opening ends in a space because "is a" follows: "On the item " with quality 1 becomes
    // "On the item is a well-designed image".
    switch (opening_kind) {
    case ART_IMAGE_SOURCE_ITEM: text += "The item "; break;
    case ART_IMAGE_SOURCE_DECORATION: text += "On the item "; break;
    case ART_IMAGE_SOURCE_COIN_OBVERSE: text += "On the front of the coin "; break;
    case ART_IMAGE_SOURCE_COIN_REVERSE: text += "On the coin's back "; break;
    case ART_IMAGE_SOURCE_ENGRAVING:
      text += "Engraved ";
      if (source && source->get_type() == GENERAL_REF_MAPSQUARE)
        text += static_cast<const general_ref_mapsquarest &>(*source).tiletype == 43 ? "on the floor "
                                                                                     : "on the wall ";
      break;
    default: text += "It "; break;
    }
    text += "is a";
    // An entity's own image is told as a rendition by its maker.
    if (!describe_source && source && source->get_type() == GENERAL_REF_ENTITY_ART_IMAGE) {
      // The range test guards the table index. Quality 0 or an out-of-range value adds nothing,
      // giving "is a rendition of".
      if (craft_quality >= 1 && craft_quality <= 5) text += CRAFT_WORDS[craft_quality];
      if (maker) {
        std::string name = shown_name(*maker);
        if (!name.empty()) {
          text += " ";
          append_linked(text, "HF", maker->global_id, name, markup);
        }
      }
      text += " rendition of ";
      // A named image reads "is a fine rendition of NAME, a well-designed image"; an unnamed one
      // goes straight on as "is a fine rendition of a well-designed image".
      if (image.name.has_name) {
        std::string name;
        image.name.get_translated_name(name, true, false);
        // The link is built from the chunk id and the index within it, so an image with chunk id
        // -1 shows its name without a link.
        const bool link = markup && image.chunk_id != -1;
        if (link)
          text += "[LPAGE:ART_IMAGE:" + std::to_string(image.chunk_id) + ":" + std::to_string(image.chunk_index) + "]";
        text += name;
        if (link) text += "[/LPAGE]";
        text += ", ";
      }
      // Puts back the trailing "a" that the design word below expects.
      text += "a";
    }
  }

  if (anonymous)
    text += "n";
  else
    text += image.quality >= 0 && image.quality <= 5 ? DESIGN_WORDS[image.quality] : "n";
  text += " image";

  for (size_t i = 0; i < image.elements.size(); ++i) {
    // Added inside the loop so that an image without elements reads simply "image", with no
    // dangling "of".
    if (i == 0) text += " of ";
    std::string phrase;
    image.elements[i]->get_description(phrase, false, specific, markup);
    text += phrase;
    // Counts the elements still to come. With three, 2 remain after the first (", "), 1 after the
    // second (" and ") and 0 after the last, giving "A, B and C".
    size_t remaining = image.elements.size() - i - 1;
    if (remaining >= 2) text += ", ";
    else if (remaining == 1) text += " and ";
  }
  if (image.mat_type != -1) {
    std::string material;
    get_material_class_word(world, material, image.mat_type, image.mat_index, 0, false, 0);
    text += " in " + material;
  }
  if (artist) {
    std::string name = shown_name(*artist);
    // The name is fetched first so that an artist without a usable name leaves no stray " by ".
    if (!name.empty()) {
      text += " by ";
      append_linked(text, "HF", artist->global_id, name, markup);
    }
  }
  text += ".  ";
  for (const std::unique_ptr<art_image_propertyst> &property : image.properties) {
    std::string sentence;
    property->get_description(sentence, image.elements, specific, markup);
    text += sentence;
  }
  if (specific) append_event(text, image, markup);
  // Tests the image's own source kind; append_entity_use then checks the reference itself, and
  // both must agree before the sentence appears.
  if (specific && image.source_kind == ART_IMAGE_SOURCE_ENTITY) append_entity_use(text, image, markup);
}
