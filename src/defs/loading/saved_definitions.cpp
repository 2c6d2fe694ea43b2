#include "defs/loading/saved_definitions.h"

#include "defs/interaction/interaction_reader.h"
#include "defs/item/itemdef_reader.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/saved_order.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "history/language_files.h"
#include "world/world.h"

void build_definition_save_lists(raw_characterisationst &out)
{
  out.tokens[RAW_TOKEN_ITEM] = saved_item_definition_tokens();
  out.generated_texts[RAW_GENERATED_ITEM].clear();
  world.raws.itemdefs.write_generated_text(out.generated_texts[RAW_GENERATED_ITEM]);
  out.generated_texts[RAW_GENERATED_INTERACTION].clear();
  add_generated_interaction_texts(world.raws.interactions, out.generated_texts[RAW_GENERATED_INTERACTION]);
  out.generated_texts[RAW_GENERATED_LANGUAGE_WORD].clear();
  write_generated_language_text(world.language, out.generated_texts[RAW_GENERATED_LANGUAGE_WORD]);
}

bool load_saved_world_definitions(const content_set_list &sets, const raw_characterisationst &saved)
{
  set_active_content_sets(sets);
  while (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE) load_objects_step();
  return finish_saved_world_definitions(saved);
}

bool finish_saved_world_definitions(const raw_characterisationst &saved)
{
  // A repeated token would take a second definition's place; its first
  // occurrence is the one that counts.
  std::vector<std::string> item_tokens = saved.tokens[RAW_TOKEN_ITEM];
  remove_duplicate_tokens(item_tokens, "item");
  if (!apply_saved_item_order(item_tokens)) return false;
  run_definition_passes();
  std::vector<std::pair<size_t, size_t>> batches;
  for (const std::vector<std::string> &text : saved.generated_texts[RAW_GENERATED_ITEM])
    batches.push_back(register_item_definitions(text));
  read_generated_language_text(world.language, saved.generated_texts[RAW_GENERATED_LANGUAGE_WORD]);
  for (auto [first, end] : batches) world.raws.itemdefs.finalize_range(first, end);
  batches.clear();
  for (const std::vector<std::string> &text : saved.generated_texts[RAW_GENERATED_INTERACTION])
    batches.push_back(register_interaction_definitions(text));
  for (auto [first, end] : batches) finalize_interactions(world.raws.interactions, first, end);
  return true;
}
