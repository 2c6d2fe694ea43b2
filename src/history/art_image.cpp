#include "history/art_image.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "core/version.h"
#include "core/warning_window.h"
#include "defs/creature_flags.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_raw.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/histfig.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "objects/artifact_record.h"
#include "objects/general_ref_file.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "world/next_ids.h"
#include "world/world.h"

static_assert(CREATURE_RAW_FLAG_TWO_GENDERS == 66, "the flag of creatures with both sexes");

namespace {

const creature_rawst *creature_at(int32_t race)
{
  const std::vector<creature_rawst *> &list = world.raws.creatures.creatures;
  // A race is compared as 16 bits.
  race = int16_t(race);
  if (race < 0 || race >= int32_t(list.size())) return nullptr;
  return list[size_t(race)];
}

const caste_rawst *caste_at(const creature_rawst &creature, int32_t caste)
{
  if (caste < 0 || caste >= int32_t(creature.caste.size())) return nullptr;
  return creature.caste[size_t(caste)];
}

const plant_rawst *plant_at(int32_t plant)
{
  const std::vector<plant_rawst *> &list = world.raws.plants.plants;
  if (plant < 0 || plant >= int32_t(list.size())) return nullptr;
  return list[size_t(plant)];
}

const descriptor_shape_rawst *shape_at(int32_t shape)
{
  const std::vector<descriptor_shape_rawst *> &list = world.raws.descriptors.shapes;
  if (shape < 0 || shape >= int32_t(list.size())) return nullptr;
  return list[size_t(shape)];
}

// "the " (definite), else "a " for one thing; then the number in words for
// two or more.
void counted_opening(std::string &text, int32_t count, bool definite)
{
  if (definite)
    text += "the ";
  else if (count == 1)
    text += "a ";
  if (count > 1) {
    std::string words;
    number_to_words(count, words);
    text += words;
    text += ' ';
  }
}

void short_opening(std::string &text, int32_t count, bool definite)
{
  if (definite)
    text += "the ";
  else if (count == 1)
    text += "a ";
}

void plant_noun(std::string &text, int32_t plant_id, int32_t count)
{
  if (const plant_rawst *plant = plant_at(plant_id)) text += count == 1 ? plant->name : plant->name_plural;
}

void shape_noun(std::string &text, int32_t shape_id, int32_t count)
{
  if (const descriptor_shape_rawst *shape = shape_at(shape_id))
    text += count == 1 ? shape->name : shape->name_plural;
}

void creature_noun(std::string &text, int32_t race, int16_t caste, int32_t count)
{
  std::string name;
  get_creature_name(race, name, count != 1, caste);
  text += name;
}

// The singular name of the figure's caste when it has one, else its
// creature's.
std::string figure_race_word(const history_figurest &figure)
{
  std::string word;
  const creature_rawst *creature = creature_at(figure.race);
  if (!creature) return word;
  if (const caste_rawst *caste = caste_at(*creature, figure.caste))
    if (!caste->caste_name.empty()) return caste->caste_name;
  return creature->name[0];
}

history_figurest *figure_at(int32_t id) { return id == -1 ? nullptr : world.history.find_figure(id); }

// "fire and death, depicted as a ghostly female dwarf": the spheres from the
// last stored to the first, " and " before the first, then how it is shown.
std::string deity_depiction(const history_figurest &figure)
{
  std::string out;
  const std::vector<int16_t> &spheres = figure.spheres;
  for (size_t i = spheres.size(); i-- > 0;) {
    std::string word;
    get_sphere_definite_name(spheres[i], word);
    out += word;
    if (i == 1) out += " and ";
    else if (i > 1) out += ", ";
  }
  out += ", depicted as a ";
  if (figure.flags.is_set(HISTFIG_FLAG_DEITY_SKELETON)) out += "skeletal ";
  if (figure.flags.is_set(HISTFIG_FLAG_DEITY_ZOMBIE)) out += "rotting ";
  if (figure.flags.is_set(HISTFIG_FLAG_GHOST)) out += "ghostly ";
  std::string creature;
  get_creature_name(figure.race, creature, false, figure.caste);
  // The sex is said only where the caste's own word does not already say it.
  if (world.raws.creatures.creature_has_flag(figure.race, CREATURE_RAW_FLAG_TWO_GENDERS)) {
    const creature_rawst *raw = creature_at(figure.race);
    const caste_rawst *caste = raw ? caste_at(*raw, figure.caste) : nullptr;
    if (!caste || caste->caste_name.empty() || caste->caste_name == creature) {
      if (figure.gender == 0) out += "female ";
      else if (figure.gender == 1) out += "male ";
    }
  }
  return out + creature;
}

}  // namespace

// ---- Stored forms ----

void art_image_elementst::write_file(compressed_filest &file) const { file.write_int32(count); }

bool art_image_elementst::read_file(compressed_filest &file) { return file.read_int32(count); }

void art_image_element_creaturest::write_file(compressed_filest &file) const
{
  art_image_elementst::write_file(file);
  file.write_int32(race);
  file.write_int16(caste);
  file.write_int32(hf_id);
}

bool art_image_element_creaturest::read_file(compressed_filest &file)
{
  art_image_elementst::read_file(file);
  file.read_int32(race);
  file.read_int16(caste);
  file.read_int32(hf_id);
  return !file.failed();
}

void art_image_element_plantst::write_file(compressed_filest &file) const
{
  art_image_elementst::write_file(file);
  file.write_int32(plant_id);
}

bool art_image_element_plantst::read_file(compressed_filest &file)
{
  art_image_elementst::read_file(file);
  file.read_int32(plant_id);
  return !file.failed();
}

void art_image_element_shapest::write_file(compressed_filest &file) const
{
  art_image_elementst::write_file(file);
  file.write_int32(shape_id);
  file.write_int16(shape_adjective);
}

bool art_image_element_shapest::read_file(compressed_filest &file)
{
  art_image_elementst::read_file(file);
  file.read_int32(shape_id);
  file.read_int16(shape_adjective);
  return !file.failed();
}

void art_image_element_itemst::write_file(compressed_filest &file) const
{
  art_image_elementst::write_file(file);
  file.write_int16(item_type);
  file.write_int16(item_subtype);
  file.write_int16(mat_type);
  file.write_int16(mat_index);
  file.write_int32(item_flags);
  file.write_int32(item_id);
}

bool art_image_element_itemst::read_file(compressed_filest &file)
{
  art_image_elementst::read_file(file);
  file.read_int16(item_type);
  file.read_int16(item_subtype);
  file.read_int16(mat_type);
  file.read_int16(mat_index);
  file.read_int32(item_flags);
  file.read_int32(item_id);
  return !file.failed();
}

void art_image_propertyst::write_file(compressed_filest &file) const
{
  file.write_byte_array(flags.bytes, flags.byte_count);
}

bool art_image_propertyst::read_file(compressed_filest &file)
{
  uint8_t *bytes = nullptr;
  int32_t size = 0;
  if (!file.read_byte_array(bytes, size)) return false;
  flags.assign_bytes(bytes, size);
  delete[] bytes;
  return true;
}

void art_image_property_transitive_verbst::write_file(compressed_filest &file) const
{
  art_image_propertyst::write_file(file);
  file.write_int32(subject);
  file.write_int32(object);
  file.write_int16(verb);
}

bool art_image_property_transitive_verbst::read_file(compressed_filest &file)
{
  art_image_propertyst::read_file(file);
  file.read_int32(subject);
  file.read_int32(object);
  file.read_int16(verb);
  return !file.failed();
}

void art_image_property_intransitive_verbst::write_file(compressed_filest &file) const
{
  art_image_propertyst::write_file(file);
  file.write_int32(subject);
  file.write_int16(verb);
}

bool art_image_property_intransitive_verbst::read_file(compressed_filest &file)
{
  art_image_propertyst::read_file(file);
  file.read_int32(subject);
  file.read_int16(verb);
  return !file.failed();
}

art_image_elementst *make_art_image_element(int32_t kind)
{
  switch (kind) {
  case ART_IMAGE_ELEMENT_CREATURE: return new art_image_element_creaturest();
  case ART_IMAGE_ELEMENT_PLANT: return new art_image_element_plantst();
  case ART_IMAGE_ELEMENT_TREE: return new art_image_element_treest();
  case ART_IMAGE_ELEMENT_SHAPE: return new art_image_element_shapest();
  case ART_IMAGE_ELEMENT_ITEM: return new art_image_element_itemst();
  default: return nullptr;
  }
}

art_image_propertyst *make_art_image_property(int32_t kind)
{
  switch (kind) {
  case ART_IMAGE_PROPERTY_TRANSITIVE_VERB: return new art_image_property_transitive_verbst();
  case ART_IMAGE_PROPERTY_INTRANSITIVE_VERB: return new art_image_property_intransitive_verbst();
  default: return nullptr;
  }
}

// ---- Glyphs ----

void art_image_element_creaturest::get_glyph(int32_t &tile, int32_t &size) const
{
  const creature_rawst *creature = creature_at(race);
  if (!creature) {
    tile = '?';
    size = 7000;
    return;
  }
  const caste_rawst *c = caste_at(*creature, caste);
  tile = c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_TILE) ? c->tile : creature->tile;
  // A caste without a body size list weighs as an unknown one.
  size = c && !c->body_size.empty() ? c->body_size.back() : 7000;
}

void art_image_element_plantst::get_glyph(int32_t &tile, int32_t &size) const
{
  const plant_rawst *plant = plant_at(plant_id);
  tile = plant ? plant->shrub_tile : 0;
  size = 0;
}

void art_image_element_treest::get_glyph(int32_t &tile, int32_t &size) const
{
  tile = get_tree_tile(plant_id);
  size = 18000;
}

void art_image_element_shapest::get_glyph(int32_t &tile, int32_t &size) const
{
  if (const descriptor_shape_rawst *shape = shape_at(shape_id)) {
    tile = shape->tile;
    size = 0;
  }
}

int32_t get_tree_tile(int32_t plant_id)
{
  const plant_rawst *plant = plant_at(plant_id);
  return plant ? plant->tree_tile : 0;
}

// ---- Element phrases ----

void art_image_element_creaturest::get_description(std::string &text, bool definite, bool specific,
                                                   bool markup) const
{
  text.clear();
  const history_figurest *figure = specific ? figure_at(hf_id) : nullptr;
  if (!figure) {
    counted_opening(text, count, definite);
    creature_noun(text, race, caste, count);
    return;
  }
  if (markup) text += "[LPAGE:HF:" + std::to_string(figure->global_id) + "]";
  const bool deity = figure->flags.is_set(HISTFIG_FLAG_DEITY);
  if (figure->name.has_name) {
    std::string name;
    figure->name.get_translated_name(name, true, false);
    text += name;
    if (!definite && figure->race != -1) {
      if (deity) {
        text += ", the deity of " + deity_depiction(*figure);
      } else {
        std::string creature;
        get_creature_name(figure->race, creature, false, figure->caste);
        text += " the " + creature;
      }
    }
  } else if (figure->race != -1) {
    if (deity) {
      text += "the deity of " + deity_depiction(*figure);
    } else {
      text += definite ? "the " : "a ";
      text += figure_race_word(*figure);
    }
  }
  if (markup) text += "[/LPAGE]";
}

void art_image_element_creaturest::get_short_name(std::string &text, bool definite) const
{
  text.clear();
  if (const history_figurest *figure = figure_at(hf_id)) {
    if (figure->name.has_name) {
      figure->name.get_translated_name(text, true, false);
      return;
    }
    short_opening(text, count, definite);
    creature_noun(text, figure->race, figure->caste, 1);
    return;
  }
  short_opening(text, count, definite);
  creature_noun(text, race, caste, count);
}

void art_image_element_plantst::get_description(std::string &text, bool definite, bool, bool) const
{
  text.clear();
  counted_opening(text, count, definite);
  plant_noun(text, plant_id, count);
}

void art_image_element_plantst::get_short_name(std::string &text, bool definite) const
{
  text.clear();
  short_opening(text, count, definite);
  plant_noun(text, plant_id, count);
}

void art_image_element_shapest::get_description(std::string &text, bool definite, bool, bool) const
{
  text.clear();
  counted_opening(text, count, definite);
  if (const descriptor_shape_rawst *shape = shape_at(shape_id))
    if (shape_adjective >= 0 && shape_adjective < int32_t(shape->adj.size()) &&
        !shape->adj[size_t(shape_adjective)].empty())
      text += shape->adj[size_t(shape_adjective)] + " ";
  shape_noun(text, shape_id, count);
}

void art_image_element_shapest::get_short_name(std::string &text, bool definite) const
{
  text.clear();
  short_opening(text, count, definite);
  shape_noun(text, shape_id, count);
}

void art_image_element_shapest::collect_colors_and_shapes(std::vector<int16_t> &, std::vector<int16_t> &shapes) const
{
  if (shape_id != -1) shapes.push_back(int16_t(shape_id));
}

// An item element that shows a real artifact names it: a written work without
// a name is "Untitled", any other unnamed artifact goes by its item's name.
void art_image_element_itemst::get_description(std::string &text, bool definite, bool specific, bool markup) const
{
  text.clear();
  const artifact_recordst *artifact = specific && item_id != -1 ? find_artifact_by_item_id(item_id) : nullptr;
  if (artifact) {
    if (markup) text += "[LPAGE:ARTIFACT:" + std::to_string(artifact->id) + "]";
    bool used_item_name = false;
    append_artifact_title(text, *artifact, used_item_name);
    if (!definite && !used_item_name && artifact->item) {
      std::string item_name;
      artifact->item->get_full_name(item_name, 0, 1);
      text += " the " + item_name;
    }
    if (markup) text += "[/LPAGE]";
    return;
  }
  counted_opening(text, count, definite);
  std::string noun;
  get_item_type_name(noun, item_type, item_subtype, mat_type, mat_index, count == 1 ? 1 : -1);
  text += noun;
}

void art_image_element_itemst::get_short_name(std::string &text, bool definite) const
{
  text.clear();
  if (const artifact_recordst *artifact = item_id != -1 ? find_artifact_by_item_id(item_id) : nullptr) {
    bool used_item_name = false;
    append_artifact_title(text, *artifact, used_item_name);
    return;
  }
  short_opening(text, count, definite);
  std::string noun;
  get_item_type_name(noun, item_type, item_subtype, mat_type, mat_index, count == 1 ? 1 : -1);
  text += noun;
}

void art_image_element_creaturest::mark_depicted()
{
  history_figurest *figure = figure_at(hf_id);
  if (figure && figure->flags.byte_count > 0) figure->flags.set_flag(0);
}

void art_image_element_itemst::mark_depicted()
{
  if (item_id == -1) return;
  artifact_recordst *artifact = find_artifact_by_item_id(item_id);
  if (artifact && artifact->flags.byte_count > 0) artifact->flags.set_flag(0);
}

// ---- Subject keys ----

void art_image_element_shapest::get_subject_key(int32_t &key, int32_t &extra) const
{
  int32_t a = shape_adjective < 0 ? 16383 : shape_adjective;
  key = ((a << 13) | shape_id) << 4;
  extra = 0;
}

void art_image_element_itemst::get_subject_key(int32_t &key, int32_t &extra) const
{
  key = 1 | (int32_t(item_subtype) << 17) | (int32_t(item_type) << 4);
  extra = 0;
}

void art_image_element_creaturest::get_subject_key(int32_t &key, int32_t &extra) const
{
  int32_t c = caste < 0 ? 16383 : caste;
  key = 2 | (((c << 13) | race) << 4);
  extra = 0;
}

void art_image_element_treest::get_subject_key(int32_t &key, int32_t &extra) const
{
  key = 3 | (plant_id << 4);
  extra = 0;
}

void art_image_element_plantst::get_subject_key(int32_t &key, int32_t &extra) const
{
  key = 4 | (plant_id << 4);
  extra = 0;
}

// ---- Verb sentences ----

namespace {

struct verb_textst {
  const char *transitive;
  const char *intransitive;
};

// By verb number; null where the kind has no text.
const verb_textst VERB_TEXTS[ART_IMAGE_VERB_COUNT] = {
    {nullptr, "withering away"},
    {"surrounded by ", nullptr},
    {"massacring ", nullptr},
    {"fighting with ", nullptr},
    {nullptr, "laboring"},
    {"greeting ", nullptr},
    {"refusing ", nullptr},
    {"speaking with ", nullptr},
    {"embracing ", nullptr},
    {"striking down ", nullptr},
    {nullptr, "striking a menacing pose"},
    {nullptr, "traveling"},
    {"raising ", nullptr},
    {"hiding ", nullptr},
    {nullptr, " confused"},
    {nullptr, " terrified"},
    {"devouring ", nullptr},
    {"admiring ", nullptr},
    {"burning ", "burning"},
    {nullptr, "weeping"},
    {nullptr, " dejected"},
    {nullptr, "cringing"},
    {nullptr, "screaming"},
    {nullptr, "making a submissive gesture"},
    {nullptr, "in a fetal position"},
    {nullptr, "smeared out into a spiral"},
    {nullptr, "falling"},
    {nullptr, "dead"},
    {nullptr, "laughing"},
    {nullptr, " offended"},
    {nullptr, "being shot"},
    {nullptr, "making a plaintive gesture"},
    {nullptr, "melting"},
    {"shooting ", nullptr},
    {"torturing ", "being tortured"},
    {"committing a depraved act upon ", "committing a depraved act"},
    {"praying to ", "praying"},
    {"contemplating ", "contemplating"},
    {"cooking ", "cooking"},
    {"engraving ", "engraving"},
    {"prostrating ", nullptr},
    {nullptr, "suffering"},
    {"impaled on ", nullptr},
    {nullptr, "unnaturally contorted"},
    {"being flayed by ", "being flayed"},
    {"hanging from ", nullptr},
    {"being mutilated by ", "being mutilated"},
    {nullptr, "striking a triumphant pose"},
};

const verb_textst *verb_text(int16_t verb)
{
  return verb >= 0 && verb < ART_IMAGE_VERB_COUNT ? &VERB_TEXTS[verb] : nullptr;
}

const art_image_elementst *element_at(const std::vector<std::unique_ptr<art_image_elementst>> &elements,
                                      int32_t position)
{
  if (position < 0 || position >= int32_t(elements.size())) return nullptr;
  return elements[size_t(position)].get();
}

void end_sentence(std::string &text)
{
  text += ".  ";
  capitalize_string_first_word(text);
}

}  // namespace

void art_image_property_transitive_verbst::get_description(
    std::string &text, const std::vector<std::unique_ptr<art_image_elementst>> &elements, bool specific,
    bool markup) const
{
  text.clear();
  const art_image_elementst *s = element_at(elements, subject);
  const art_image_elementst *o = element_at(elements, object);
  if (!s || !o) return;
  std::string subject_phrase, object_phrase;
  s->get_description(subject_phrase, true, specific, markup);
  o->get_description(object_phrase, true, specific, markup);
  text = subject_phrase;
  const char *linking = s->count == 1 ? " is " : " are ";
  const verb_textst *v = verb_text(verb);
  if (verb == 40) {
    text += linking;
    text += "prostrating ";
    text += s->count == 1 ? "itself" : "themselves";
    text += " before " + object_phrase;
  } else if (v && v->transitive) {
    text += linking;
    text += v->transitive + object_phrase;
  }
  end_sentence(text);
}

void art_image_property_intransitive_verbst::get_description(
    std::string &text, const std::vector<std::unique_ptr<art_image_elementst>> &elements, bool specific,
    bool markup) const
{
  text.clear();
  const art_image_elementst *s = element_at(elements, subject);
  if (!s) return;
  s->get_description(text, true, specific, markup);
  const verb_textst *v = verb_text(verb);
  if (v && v->intransitive) {
    if (verb == 14 || verb == 15 || verb == 20 || verb == 29) {
      text += ' ';
      text += s->count == 1 ? "looks" : "look";
    } else {
      text += s->count == 1 ? " is " : " are ";
    }
    text += v->intransitive;
  }
  end_sentence(text);
}

// ---- The image ----

art_imagest::art_imagest() = default;
art_imagest::~art_imagest() = default;

void art_imagest::clear()
{
  elements.clear();
  properties.clear();
  source_ref.reset();
}

void art_imagest::copy_from(const art_imagest &source)
{
  if (&source == this) return;
  clear();
  event_id = source.event_id;
  for (const std::unique_ptr<art_image_elementst> &element : source.elements)
    if (element) elements.emplace_back(element->clone());
  for (const std::unique_ptr<art_image_propertyst> &property : source.properties)
    if (property) properties.emplace_back(property->clone());
  name = source.name;
  source_kind = source.source_kind;
  mat_type = source.mat_type;
  mat_index = source.mat_index;
  quality = source.quality;
  artist_hf_id = source.artist_hf_id;
  site_id = source.site_id;
  if (source.source_ref) source_ref.reset(source.source_ref->clone());
  year = source.year;
  year_tick = source.year_tick;
  chunk_id = source.chunk_id;
  chunk_index = source.chunk_index;
}

void art_imagest::write_file(compressed_filest &file) const
{
  file.write_int32(event_id);
  file.write_int32(int32_t(elements.size()));
  for (const std::unique_ptr<art_image_elementst> &element : elements) {
    file.write_int32(element->get_kind());
    element->write_file(file);
  }
  file.write_int32(int32_t(properties.size()));
  for (const std::unique_ptr<art_image_propertyst> &property : properties) {
    file.write_int32(property->get_kind());
    property->write_file(file);
  }
  name.write_file(file);
  file.write_int32(source_kind);
  file.write_int16(mat_type);
  file.write_int32(mat_index);
  file.write_int16(quality);
  file.write_int32(artist_hf_id);
  file.write_int32(site_id);
  // A bearer of a kind without a stored form is left out rather than written
  // in a form no reader could take apart.
  bool stored = source_ref && general_ref_has_stored_form(*source_ref);
  file.write_byte(stored ? 1 : 0);
  if (stored) write_general_ref(file, *source_ref);
  file.write_int32(year);
  file.write_int32(year_tick);
  file.write_int32(chunk_id);
  file.write_int16(chunk_index);
}

bool art_imagest::read_file(compressed_filest &file)
{
  clear();
  file.read_int32(event_id);
  int32_t count = 0;
  if (!file.read_record_count(count, "art image element")) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = -1;
    if (!file.read_int32(kind)) return false;
    std::unique_ptr<art_image_elementst> element(make_art_image_element(kind));
    if (!element) return file.fail_damaged("art image element kind " + std::to_string(kind) + " unknown");
    if (!element->read_file(file)) return false;
    elements.push_back(std::move(element));
  }
  if (!file.read_record_count(count, "art image property")) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = -1;
    if (!file.read_int32(kind)) return false;
    std::unique_ptr<art_image_propertyst> property(make_art_image_property(kind));
    if (!property) return file.fail_damaged("art image property kind " + std::to_string(kind) + " unknown");
    if (!property->read_file(file)) return false;
    properties.push_back(std::move(property));
  }
  if (!name.read_file(file)) return false;
  file.read_int32(source_kind);
  file.read_int16(mat_type);
  file.read_int32(mat_index);
  file.read_int16(quality);
  file.read_int32(artist_hf_id);
  file.read_int32(site_id);
  uint8_t has_ref = 0;
  if (!file.read_byte(has_ref)) return false;
  if (has_ref) {
    source_ref = read_general_ref(file);
    if (!source_ref) return false;
  }
  file.read_int32(year);
  file.read_int32(year_tick);
  file.read_int32(chunk_id);
  file.read_int16(chunk_index);
  return !file.failed();
}

void art_imagest::collect_colors_and_shapes(std::vector<int16_t> &colors, std::vector<int16_t> &shapes) const
{
  for (size_t i = elements.size(); i-- > 0;) elements[i]->collect_colors_and_shapes(colors, shapes);
}

namespace {

// Event types whose image shows the first element rather than a scene of
// their own.
bool event_shows_first_element(int32_t type)
{
  static const int32_t TYPES[] = {3,  16,  17,  19,  20,  21,  22,  25,  44,  45,  51,  52,  53,  55,
                                  59, 60,  61,  62,  63,  65,  66,  67,  68,  69,  70,  73,  74,  86,
                                  87, 88,  90,  91,  92,  93,  94,  95,  96,  97,  100, 101, 102, 103,
                                  104, 105, 114, 118, 119, 120, 124, 125, 126, 128, 129, 130, 131, 132};
  return type > 132 || std::find(std::begin(TYPES), std::end(TYPES), type) != std::end(TYPES);
}

}  // namespace

void art_imagest::get_subject_key(int32_t &key, int32_t &extra) const
{
  key = 0;
  extra = 0;
  if (!properties.empty()) {
    int16_t verb = -1;
    if (auto *t = dynamic_cast<const art_image_property_transitive_verbst *>(properties[0].get())) verb = t->verb;
    else if (auto *i = dynamic_cast<const art_image_property_intransitive_verbst *>(properties[0].get()))
      verb = i->verb;
    if (verb == 9) {
      key = 69;
      return;
    }
    if (verb == 30 || verb == 33) {
      key = 85;
      return;
    }
    if (verb == 47) {
      key = 37;
      return;
    }
  }
  if (elements.empty()) return;
  if (event_id == -1) {
    elements[0]->get_subject_key(key, extra);
    return;
  }
  key = 5;
  const history_eventst *event = world.history.find_event(event_id);
  if (!event) {
    elements[0]->get_subject_key(key, extra);
    return;
  }
  switch (int32_t type = event->get_type()) {
  case 0: case 1: case 24: case 36: case 46: case 47: case 54: case 78: case 79: case 80: case 106: case 108:
  case 109: case 127:
    key = 117;
    break;
  case 2: case 23:
    key = 133;
    break;
  case 18:
    key = 101;
    break;
  case 56: case 57: case 71:
    key = 21;
    break;
  default:
    if (event_shows_first_element(type)) {
      int32_t first = -1, first_extra = 0;
      elements[0]->get_subject_key(first, first_extra);
      if (first != -1) {
        key = first;
        extra = first_extra;
      }
    } else {
      key = 53;
    }
    break;
  }
}

// ---- Chunks and their files ----

void art_image_chunkst::delete_image(int32_t n)
{
  uint16_t slot = uint16_t(n);
  if (slot < ART_IMAGE_CHUNK_SLOTS) images[slot].reset();
}

std::string art_image_chunk_file_name(int32_t id) { return "art_image-" + std::to_string(id) + ".dat"; }

namespace {

// One line in the error log, and the same text in a warning window.
void report_chunk_failure(const std::string &error, const char *during, int32_t id)
{
  std::string line = error + during + art_image_chunk_file_name(id);
  errorlog_write_string(line);
  show_warning_window(line);
}

bool read_chunk(compressed_filest &file, art_image_chunkst &chunk, int32_t id)
{
  int32_t stored_id = -1;
  if (!file.read_int32(stored_id)) return false;
  // The file's own name decides which chunk it is; an id inside that
  // disagrees means the file is not what it claims.
  if (stored_id != id) return file.fail_damaged("art image chunk id " + std::to_string(stored_id));
  chunk.id = id;
  for (int32_t slot = 0; slot < ART_IMAGE_CHUNK_SLOTS; ++slot) {
    uint8_t present = 0;
    if (!file.read_byte(present)) return false;
    if (!present) continue;
    auto image = std::make_unique<art_imagest>();
    if (!image->read_file(file)) return false;
    chunk.images[slot] = std::move(image);
  }
  return !file.failed();
}

}  // namespace

bool art_image_chunkst::write_file() const
{
  create_folder(relative_pathst("save/current"));
  std::filesystem::path path =
      path_preferred(relative_pathst(std::filesystem::path("save/current") / art_image_chunk_file_name(id)));
  compressed_filest file;
  file.use_save_buffers();
  if (!file.open(path.string(), false)) return false;
  bool compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
  std::string error;
  try {
    file.write_file_int32(CURRENT_SAVE_VERSION);
    file.write_file_int32(compressed ? 1 : 0);
    file.compressed = compressed;
    file.write_int32(id);
    for (const std::unique_ptr<art_imagest> &image : images) {
      file.write_byte(image ? 1 : 0);
      if (image) image->write_file(file);
    }
    if (file.failed()) error = file.error_text();
  } catch (const std::exception &e) {
    error = e.what();
  }
  bool closed = file.close();
  if (error.empty() && !closed) error = "Error saving file: the file could not be completed";
  if (!error.empty()) {
    report_chunk_failure(error, " during saving of ", id);
    return false;
  }
  return true;
}

art_image_chunkst *get_art_image_chunk(art_image_storest &store, int32_t id)
{
  if (id == -1) return nullptr;
  for (const std::unique_ptr<art_image_chunkst> &chunk : store.chunks)
    if (chunk->id == id) return chunk.get();

  const std::string name = art_image_chunk_file_name(id);
  std::vector<relative_pathst> candidates = {relative_pathst(std::filesystem::path("save/current") / name)};
  if (!store.save_folder.empty())
    candidates.push_back(relative_pathst(std::filesystem::path("save") / store.save_folder / name));
  compressed_filest file;
  file.use_save_buffers();
  bool opened = false;
  for (const relative_pathst &candidate : candidates) {
    resolved_pathst resolved = path_resolve_existing(candidate);
    if (resolved.found && file.open(resolved.full_path.string(), true)) {
      opened = true;
      break;
    }
  }
  if (!opened) return nullptr;

  // A chunk is added to the store only when it was read whole, so that no
  // half-read image is ever handed out.
  auto chunk = std::make_unique<art_image_chunkst>();
  std::string error;
  try {
    int32_t version = 0, compressed = 0;
    if (!file.read_file_int32(version) || !file.read_file_int32(compressed)) {
      error = file.failed() ? file.error_text() : "Error loading file: the file is too short";
    } else if (version > CURRENT_SAVE_VERSION) {
      file.close();
      return nullptr;
    } else {
      file.compressed = compressed != 0;
      if (!read_chunk(file, *chunk, id)) error = file.failed() ? file.error_text() : "Error loading file";
    }
  } catch (const std::exception &e) {
    error = e.what();
  }
  file.close();
  if (!error.empty()) {
    report_chunk_failure(error, " during loading of ", id);
    return nullptr;
  }
  store.chunks.push_back(std::move(chunk));
  return store.chunks.back().get();
}

art_imagest *get_art_image(art_image_storest &store, int32_t chunk_id, int32_t slot)
{
  if (slot < 0 || slot >= ART_IMAGE_CHUNK_SLOTS) return nullptr;
  art_image_chunkst *chunk = get_art_image_chunk(store, chunk_id);
  if (!chunk) return nullptr;
  return chunk->images[slot].get();
}

art_imagest *allocate_art_image(art_image_storest &store, int32_t &chunk_id, int16_t &slot)
{
  // A world starts without a chunk: the first image opens one.
  if (store.current_chunk_id < 0) {
    store.current_chunk_id = next_art_imagechunk_global_id++;
    store.next_slot = 0;
  }
  chunk_id = store.current_chunk_id;
  slot = store.next_slot;
  if (++store.next_slot >= ART_IMAGE_CHUNK_SLOTS) {
    store.current_chunk_id = next_art_imagechunk_global_id++;
    store.next_slot = 0;
  }
  art_image_chunkst *chunk = get_art_image_chunk(store, chunk_id);
  if (!chunk) {
    store.chunks.push_back(std::make_unique<art_image_chunkst>());
    chunk = store.chunks.back().get();
    chunk->id = chunk_id;
  }
  auto image = std::make_unique<art_imagest>();
  image->chunk_id = chunk_id;
  image->chunk_index = slot;
  chunk->images[slot] = std::move(image);
  return chunk->images[slot].get();
}

void offload_art_image_chunks(art_image_storest &store)
{
  for (const std::unique_ptr<art_image_chunkst> &chunk : store.chunks) chunk->write_file();
  store.chunks.clear();
}
