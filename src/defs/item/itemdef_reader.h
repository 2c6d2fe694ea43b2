#pragma once
// Reading item definitions: the first pass (itemdef_handlerst::
// read_definitions) makes a definition at each ITEM_<kind> header, applies
// SELECT_ITEM, CUT_ITEM and LOG_CURRENT_ENTRY and stores every other tag; the
// second pass hands the stored tags to the definition's kind; finalisation
// completes each definition once all are read. The staged loader runs them
// through the three entry points below; generated definitions (from the
// generator scripts or a save's texts) go through register_item_definitions.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct itemdef_parse_statest;

// The second pass of the state's definition. `generated_allowed` accepts the
// GENERATED, SOURCE_HFID and SOURCE_ENID tags of generated definitions; any
// tag nobody takes writes "<token>:Unrecognized Item Token: <tag token>".
void parse_itemdef_tags(itemdef_parse_statest &state, bool generated_allowed);

// The loader's reader of one ITEM file (line 0 is its name).
void read_item_file(const std::vector<std::string> &lines);
// The second pass over every definition, read from files.
void parse_all_itemdefs();
// finalize on every definition.
void finalize_all_itemdefs();

// Reads generated text (line 0 is its name) and runs the second pass, with the
// generated tags allowed, on each definition it added. Answers the range
// [first, end) of the new definitions in the list of all definitions, which
// the caller finalises.
std::pair<size_t, size_t> register_item_definitions(const std::vector<std::string> &lines);
// The same for the lines a generator script hands over, after the
// "items_generated" and "[OBJECT:ITEM]" lines it is given. The generation's
// driver finalises the range once the script is done.
std::pair<size_t, size_t> register_items(const std::vector<std::string> &script_lines);

// The tokens of the definitions that did not come from generation, in the
// order of the list of all definitions: what a save keeps of them.
std::vector<std::string> saved_item_definition_tokens();
// Puts the item definitions in a save's order: the definition each token names
// (searched from the end of the list) is kept, every other definition is
// deleted, and the kept ones are listed again in saved order with `id` their
// new positions. A token that no definition bears shows
// "Missing Item Definition: <token>" in a warning window and answers false,
// with the definitions left as they were.
bool apply_saved_item_order(const std::vector<std::string> &tokens);
