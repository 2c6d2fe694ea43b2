#include "defs/loading/saved_definitions.h"

#include "core/compressed_file.h"
#include "defs/item/itemdef_reader.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/saved_order.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

bool write_lines(compressed_filest &file, const std::vector<std::string> &lines)
{
  if (!file.write_int32(int32_t(lines.size()))) return false;
  for (const std::string &line : lines)
    if (!file.write_string(line)) return false;
  return true;
}

bool read_lines(compressed_filest &file, std::vector<std::string> &lines)
{
  int32_t count = 0;
  if (!file.read_int32(count)) return false;
  if (count < 0) return file.fail_damaged("definition list");
  lines.clear();
  for (int32_t i = 0; i < count; ++i) {
    std::string line;
    if (!file.read_string(line)) return false;
    lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace

void build_definition_save_lists(saved_world_definitionsst &out)
{
  out.item_tokens = saved_item_definition_tokens();
  out.generated_item_texts.clear();
  world.raws.itemdefs.write_generated_text(out.generated_item_texts);
}

bool write_saved_world_definitions(compressed_filest &file, const saved_world_definitionsst &saved)
{
  if (!write_lines(file, saved.item_tokens)) return false;
  if (!file.write_int32(int32_t(saved.generated_item_texts.size()))) return false;
  for (const std::vector<std::string> &text : saved.generated_item_texts)
    if (!write_lines(file, text)) return false;
  return true;
}

bool read_saved_world_definitions(compressed_filest &file, saved_world_definitionsst &saved)
{
  if (!read_lines(file, saved.item_tokens)) return false;
  // A repeated token would take a second definition's place; its first
  // occurrence is the one that counts.
  remove_duplicate_tokens(saved.item_tokens, "item");
  int32_t count = 0;
  if (!file.read_int32(count)) return false;
  if (count < 0) return file.fail_damaged("generated definitions");
  saved.generated_item_texts.assign(size_t(count), {});
  for (std::vector<std::string> &text : saved.generated_item_texts)
    if (!read_lines(file, text)) return false;
  return true;
}

bool load_saved_world_definitions(const content_set_list &sets, const saved_world_definitionsst &saved)
{
  set_active_content_sets(sets);
  while (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE) load_objects_step();
  if (!apply_saved_item_order(saved.item_tokens)) return false;
  run_definition_passes();
  std::vector<std::pair<size_t, size_t>> batches;
  for (const std::vector<std::string> &text : saved.generated_item_texts)
    batches.push_back(register_item_definitions(text));
  for (auto [first, end] : batches) world.raws.itemdefs.finalize_range(first, end);
  return true;
}
