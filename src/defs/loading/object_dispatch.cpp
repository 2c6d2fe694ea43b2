/*
 * Routes one definition file to the reader of its kind. dispatch_object_file searches the lines
 * for an OBJECT tag with the expected word, object_reader_for_kind finds the matching row of a
 * fixed table, and the function in that row runs over the whole file. The small functions above
 * the table give readers with different parameters one common signature, filling in the list of
 * the world or the folder that a reader wants besides the lines. Nothing is returned, so a caller
 * cannot tell a skipped file from one that was read.
 */
#include "defs/loading/object_dispatch.h"

#include "core/errorlog.h"

#include "defs/creature/body_detail_plan.h"
#include "defs/creature/body_raw.h"
#include "defs/creature/creature_first_pass.h"
#include "defs/creature/creature_variation.h"
#include "defs/creature/tissue_template.h"
#include "defs/entity/entity_reader.h"
#include "defs/graphics/graphics_reader.h"
#include "defs/graphics/graphics_store.h"
#include "defs/interaction/interaction_reader.h"
#include "defs/item/itemdef_reader.h"
#include "defs/loading/tag_text.h"
#include "defs/material/inorganic_reader.h"
#include "defs/material/material_template.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/misc/music_definition.h"
#include "defs/misc/sound_raw.h"
#include "defs/misc/text_set.h"
#include "defs/plant/plant_reader.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "history/language_files.h"
#include "world/world.h"

namespace {

// The folder stays unnamed here and in the other adapters except read_graphics; it is there only
// so that the function fits object_reader_fn.
void read_languages(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  language_first_pass(world.language, lines);
}

// Three rows of the table lead here, one each for shapes, patterns and colors, and the reader is
// not told which of them the file was opened as.
void read_descriptors(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_descriptor_file(lines);
}

void read_material_templates(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_material_template_file(lines);
}

void read_inorganics(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_inorganic_file(lines);
}

void read_bodies(const std::vector<std::string> &lines, const std::filesystem::path &) { read_body_file(lines); }

void read_items(const std::vector<std::string> &lines, const std::filesystem::path &) { read_item_file(lines); }

// Creatures get only their first pass here; the second pass needs the staged load to be over.
void read_creatures(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  creature_first_pass(world.raws.creatures, lines);
}

void read_variations(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_creature_variations(lines);
}

void read_templates(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_tissue_templates(lines);
}

void read_plans(const std::vector<std::string> &lines, const std::filesystem::path &) { read_body_detail_plans(lines); }

void read_plants(const std::vector<std::string> &lines, const std::filesystem::path &) { read_plant_file(lines); }

void read_entities(const std::vector<std::string> &lines, const std::filesystem::path &) { read_entity_file(lines); }

void read_buildings(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_building_file(lines);
}

void read_reactions(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_reaction_definitions(lines);
}

void read_interactions(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_interaction_file(lines);
}

void read_text_sets(const std::vector<std::string> &lines, const std::filesystem::path &)
{
  read_text_set_file(world.raws.text_sets, lines);
}

void read_sounds(const std::vector<std::string> &lines, const std::filesystem::path &) { read_sound_file(lines); }

void read_graphics(const std::vector<std::string> &lines, const std::filesystem::path &content_folder)
{
  // Image names in graphics files are relative to the graphics subfolder, so the reader gets that
  // folder and not the root of the content set.
  read_graphics_file(graphics_store, lines, graphics_folder_of(content_folder));
}

void read_music(const std::vector<std::string> &lines, const std::filesystem::path &) { read_music_file(lines); }

struct kind_readerst {
  const char *kind;
  object_reader_fn reader;
};

// Every object kind a file can declare.
const kind_readerst KIND_READERS[] = {
    {"LANGUAGE", read_languages},
    {"INORGANIC", read_inorganics},
    {"PLANT", read_plants},
    {"CREATURE", read_creatures},
    {"BODY", read_bodies},
    {"MATERIAL_TEMPLATE", read_material_templates},
    {"TISSUE_TEMPLATE", read_templates},
    {"ITEM", read_items},
    {"BODY_DETAIL_PLAN", read_plans},
    {"CREATURE_VARIATION", read_variations},
    {"ENTITY", read_entities},
    {"BUILDING", read_buildings},
    {"DESCRIPTOR_SHAPE", read_descriptors},
    {"DESCRIPTOR_PATTERN", read_descriptors},
    {"DESCRIPTOR_COLOR", read_descriptors},
    {"GRAPHICS", read_graphics},
    {"TILE_PAGE", read_graphics},
    {"PALETTE", read_graphics},
    {"REACTION", read_reactions},
    {"INTERACTION", read_interactions},
    {"TEXT_SET", read_text_sets},
    {"MUSIC", read_music},
    {"SOUND", read_sounds},
};

}  // namespace

std::filesystem::path graphics_folder_of(const std::filesystem::path &content_folder)
{
  return content_folder / "graphics";
}

object_reader_fn object_reader_for_kind(const std::string &kind)
{
  // The left side is a std::string, so this compares text, case included; two plain char pointers
  // would compare addresses.
  for (const kind_readerst &entry : KIND_READERS)
    if (kind == entry.kind) return entry.reader;
  return nullptr;
}

void dispatch_object_file(const std::vector<std::string> &lines, const std::string &expected_kind,
                          const std::filesystem::path &content_folder)
{
  std::string declared;
  for (size_t l = 1; l < lines.size(); ++l) {
    tag_cursorst tag(lines[l]);
    while (tag.next_tag()) {
      if (tag.token() != "OBJECT") continue;
      tag.arg(declared);
      // A tag of another kind does not end the search: a file with [OBJECT:BODY] and later
      // [OBJECT:CREATURE] is still read when CREATURE is expected.
      if (declared != expected_kind) continue;
      // The reader starts again from the top of the file, not from this tag, and the return keeps
      // a repeated tag from having the file read twice.
      if (object_reader_fn reader = object_reader_for_kind(expected_kind)) reader(lines, content_folder);
      return;
    }
  }
}
