#pragma once
// Tests of the item definitions: reading a file's text through the first pass
// and the second pass, and finding the definitions by token.

#include <string>
#include <vector>

#include "defs/item/itemdef_reader.h"
#include "defs/itemdef.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

class itemdef_test : public definitions_test {
protected:
  // The first pass over the text as one file (a name line is put before it).
  static void read(const std::string &text, bool generated_text = false)
  {
    world.raws.itemdefs.read_definitions(lines_of("item_test\n" + text), generated_text);
  }
  // The second pass of every definition, then, on request, finalisation.
  static void parse(bool generated_allowed = false, bool finalize = true)
  {
    for (itemdefst *def : world.raws.itemdefs.all) {
      itemdef_parse_statest state;
      state.definition = def;
      parse_itemdef_tags(state, generated_allowed);
    }
    if (finalize) finalize_all_itemdefs();
  }
  // Reads, parses and finalises; answers the definition named T (the last
  // one), cast to the kind asked for.
  template <class Def>
  static Def &one(const std::string &text)
  {
    read(text);
    parse();
    return def<Def>("T");
  }
  template <class Def>
  static Def &def(const std::string &token)
  {
    itemdefst *found = find_itemdef_by_token(token);
    EXPECT_NE(found, nullptr) << token;
    Def *typed = dynamic_cast<Def *>(found);
    EXPECT_NE(typed, nullptr) << token;
    return *typed;
  }
  static std::vector<std::string> tokens_of(const std::vector<itemdefst *> &list)
  {
    std::vector<std::string> out;
    for (const itemdefst *d : list) out.push_back(d->token + "#" + std::to_string(d->id));
    return out;
  }
};
