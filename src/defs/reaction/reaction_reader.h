#pragma once
// Reading reactions: the first pass stores each reaction's tags (with
// SELECT_REACTION, CUT_REACTION and LOG_CURRENT_ENTRY, searching from the
// first reaction); the second pass interprets them: the reaction's own
// tokens, its reagents with their modifiers, its products and improvements,
// and the buildings it is performed at. Finalisation is reactionst::finalize
// and reaction_listst::finalize_range (defs/reaction/reaction_raw.h).

#include <string>
#include <vector>

struct reaction_categoryst;
struct reaction_listst;
struct reaction_product_item_improvementst;
struct reaction_product_itemst;
struct reaction_reagent_itemst;
struct reactionst;

// The cursor of the second pass over one reaction; the caller sets the
// reaction and clears the rest before each reaction.
struct reaction_parse_contextst {
  reactionst *reaction = nullptr;
  reaction_reagent_itemst *reagent = nullptr;
  reaction_product_itemst *product = nullptr;
  reaction_product_item_improvementst *improvement = nullptr;
  reaction_categoryst *category = nullptr;

  void reset() { *this = reaction_parse_contextst(); }
};

// The first pass over one REACTION file, or one text of generated reactions
// (line 0 is its name).
void read_reaction_definitions(const std::vector<std::string> &lines);
// The second pass of the context's reaction; `generated` accepts GENERATED,
// SOURCE_HFID and SOURCE_ENID.
void parse_reaction_tokens(reaction_listst &list, reaction_parse_contextst &context, bool generated);
// The second pass of every reaction, in list order, read from files.
void parse_all_reactions();

// The generator scripts' registration of reactions: `lines` (the reactions'
// tags) are read as a file of their own, "reaction_generated" of kind
// REACTION, and every reaction this appends is parsed as generated. They are
// finalised later with the batch they belong to.
void register_reactions(const std::vector<std::string> &lines);
// The same for a whole text of generated reactions, its name and object
// header included (the program's own generators write them so).
void register_reaction_text(const std::vector<std::string> &file);
