/*
 * Turns item text into definitions in world.raws.itemdefs and keeps that list in step with
 * generation and saves. Text first passes through read_definitions, which stores tags under the
 * definition current at that point; parse_itemdef_tags then replays the stored tags to the
 * definition's own parse_token, and finalize comes last. File definitions take these steps as
 * separate calls over the whole list, while registered text gets the first two at once and leaves
 * finalisation to the caller.
 */
#include "defs/item/itemdef_reader.h"

#include <algorithm>
#include <utility>

#include "core/warning_window.h"
#include "defs/converters/token_converter.h"
#include "defs/item/itemdef_attack.h"
#include "defs/itemdef.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// The kind a header token makes, or ITEMDEF_TYPE_NONE.
itemdef_type header_kind(const std::string &token)
{
  if (token.compare(0, 5, "ITEM_") != 0) return ITEMDEF_TYPE_NONE;
  for (itemdef_type kind = ITEMDEF_TYPE_WEAPON; kind < ITEMDEF_TYPE_COUNT; kind = itemdef_type(kind + 1))
    if (token.compare(5, std::string::npos, itemdef_kind_word(kind)) == 0) return kind;
  return ITEMDEF_TYPE_NONE;
}

}  // namespace

void itemdef_handlerst::read_definitions(const std::vector<std::string> &lines, bool)
{
  itemdefst *current = nullptr;
  std::string id, text;
  for (size_t l = 1; l < lines.size(); ++l) {
    tag_cursorst tag(lines[l]);
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      if (token == "LOG_CURRENT_ENTRY") {
        if (current) log_current_entry("Item", current->token, current->current_definition);
      } else if (token == "CUT_ITEM") {
        // SELECT_ITEM and CUT_ITEM take the first definition of a token, of
        // any kind.
        if (!tag.arg(id)) continue;
        itemdefst *found = find_definition_by_token(all, id);
        if (!found) continue;
        remove_object_source(OBJECT_TYPE_ITEM, id);
        // Must come before destroy: later tags would otherwise be stored in a definition that is
        // gone. They are dropped until the next header or SELECT_ITEM.
        if (found == current) current = nullptr;
        destroy(found);
      } else if (token == "SELECT_ITEM") {
        // A missing or unknown token leaves nothing current, so the tags after it are dropped
        // rather than added to the previous definition.
        current = tag.arg(id) ? find_definition_by_token(all, id) : nullptr;
      } else if (itemdef_type kind = header_kind(token); kind != ITEMDEF_TYPE_NONE) {
        if (!tag.arg(id)) continue;
        record_object_source(OBJECT_TYPE_ITEM, id);
        current = create(kind);
        current->token = id;
      } else {
        // Tags before the first header, [OBJECT:ITEM] among them, arrive here with no current
        // definition and are dropped. Texts of two characters or fewer, such as a bare bracket
        // pair, are not stored.
        if (current && tag.tag_text(text) && text.size() > 2) current->current_definition.push_back(text);
        tag.rewind_to_tag_start();
      }
    }
  }
}

void parse_itemdef_tags(itemdef_parse_statest &state, bool generated_allowed)
{
  itemdefst &def = *state.definition;
  for (const std::string &stored : def.current_definition) {
    tag_cursorst tag(stored);
    if (!tag.next_tag()) continue;
    const std::string &token = tag.token();
    // An open attack is offered the tag before the kind is, so a tag both would accept goes to the
    // attack.
    if (state.current_attack && parse_itemdef_attack_modifier(*state.current_attack, token, tag)) continue;
    if (def.parse_token(state, token, tag)) continue;
    if (generated_allowed && parse_generated_definition_token(token, tag, def.base_flags, ITEMDEF_BASE_FLAG_GENERATED,
                                                            def.source_hfid, def.source_enid))
      continue;
    report_unrecognized_token(def.token, "Item", token);
  }
}

void itemdef_handlerst::finalize_range(size_t first, size_t last)
{
  // The second bound guards against a range taken before the list shrank.
  for (size_t i = first; i < last && i < all.size(); ++i)
    if (all[i]) all[i]->finalize();
}

void itemdef_handlerst::write_generated_text(std::vector<std::vector<std::string>> &out) const
{
  for (const itemdefst *def : all) {
    if (!def || !def->generated()) continue;
    std::vector<std::string> lines = {"item_layer", "[OBJECT:ITEM]",
                                      std::string("[ITEM_") + itemdef_kind_word(def->get_type()) + ":" +
                                          def->token + "]"};
    // The generated tags are stored like the others, so reading this text back with
    // register_item_definitions restores them as well.
    lines.insert(lines.end(), def->current_definition.begin(), def->current_definition.end());
    out.push_back(std::move(lines));
  }
}

void read_item_file(const std::vector<std::string> &lines) { world.raws.itemdefs.read_definitions(lines, false); }

void parse_all_itemdefs()
{
  for (itemdefst *def : world.raws.itemdefs.all) {
    if (!def) continue;
    // A fresh state for each definition keeps an attack left open by one from taking the tags of
    // the next.
    itemdef_parse_statest state;
    state.definition = def;
    parse_itemdef_tags(state, false);
  }
}

void finalize_all_itemdefs()
{
  itemdef_handlerst &handler = world.raws.itemdefs;
  handler.finalize_range(0, handler.all.size());
}

std::pair<size_t, size_t> register_item_definitions(const std::vector<std::string> &lines)
{
  itemdef_handlerst &handler = world.raws.itemdefs;
  const size_t first = handler.all.size();
  handler.read_definitions(lines, true);
  // A CUT_ITEM in the text may have taken definitions from before it.
  const size_t begin = std::min(first, handler.all.size());
  for (size_t i = begin; i < handler.all.size(); ++i) {
    itemdef_parse_statest state;
    state.definition = handler.all[i];
    parse_itemdef_tags(state, true);
  }
  return {begin, handler.all.size()};
}

std::pair<size_t, size_t> register_items(const std::vector<std::string> &script_lines)
{
  const size_t end = world.raws.itemdefs.all.size();
  // With 40 definitions this answers {40, 40}, an empty range that finalize_range passes over.
  if (script_lines.empty()) return {end, end};
  std::vector<std::string> lines = {"items_generated", "[OBJECT:ITEM]"};
  lines.insert(lines.end(), script_lines.begin(), script_lines.end());
  return register_item_definitions(lines);
}

std::vector<std::string> saved_item_definition_tokens()
{
  std::vector<std::string> tokens;
  for (const itemdefst *def : world.raws.itemdefs.all)
    if (def && !def->generated()) tokens.push_back(def->token);
  return tokens;
}

bool apply_saved_item_order(const std::vector<std::string> &tokens)
{
  itemdef_handlerst &handler = world.raws.itemdefs;
  // Works on a copy, so that returning false halfway leaves the handler untouched.
  std::vector<itemdefst *> remaining = handler.all;
  std::vector<itemdefst *> kept;
  kept.reserve(tokens.size());
  for (const std::string &token : tokens) {
    size_t at = remaining.size();
    while (at-- > 0)
      if (remaining[at] && remaining[at]->token == token) break;
    // With no match the last decrement takes at from 0 to size_t(-1); an empty list ends the same
    // way. A match at index 0 leaves 0, so the two stay distinct.
    if (at == size_t(-1)) {
      show_warning_window("Missing Item Definition: " + token);
      return false;
    }
    kept.push_back(remaining[at]);
    // A definition can be claimed once, so a token listed twice needs two definitions that bear
    // it.
    remaining.erase(remaining.begin() + std::ptrdiff_t(at));
  }
  // Only the definitions the save does not name stay for the clear to delete;
  // it empties every list, the kept ones' places included.
  handler.all = std::move(remaining);
  handler.clear();
  for (itemdefst *def : kept) {
    handler.all.push_back(def);
    handler.add_to_kind_list(def);
  }
  return true;
}
