#pragma once
// Reading interaction definitions. The first pass (read_interaction_file)
// makes a definition at each INTERACTION header, applies SELECT_INTERACTION,
// CUT_INTERACTION and LOG_CURRENT_ENTRY and keeps every other tag as a raw
// line. The second pass (parse_interaction) builds the sources, targets and
// effects from the raw lines, handing every tag it does not take itself to the
// current source, then target, then effect, then to the syndrome reader for
// the syndromes of the last syndrome-bearing effect. Finalisation gives each
// definition its id and lets its parts resolve what they name. Generated
// definitions (scripts, a save's texts) go through the same passes with their
// GENERATED, SOURCE_HFID and SOURCE_ENID tags allowed.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "defs/interaction_raw.h"
#include "units/syndrome_tokens.h"

// The second pass's state for one definition. The syndrome lists are those of
// the syndrome reader (units/syndrome_tokens.h), shared with the material
// reader: the open lists, the current syndrome and effect of each, and the
// usable interaction of each current effect. The effect that opened them put
// its own syndrome list there, and I_EFFECT closes them.
struct interaction_reader_statest {
  interactionst *interaction = nullptr;  // not owned
  interaction_sourcest *current_source = nullptr;
  interaction_targetst *current_target = nullptr;
  interaction_effectst *current_effect = nullptr;
  syndrome_targetsst syndromes;

  // Back to the state it was built in, keeping the lists' storage.
  void reset();
};

// The loader's reader of one INTERACTION file (line 0 is its name).
void read_interaction_file(const std::vector<std::string> &lines);
// The second pass over the definition the state names; `generated` accepts
// the tags only generated definitions may carry.
void parse_interaction(interaction_listst &list, interaction_reader_statest &state, bool generated);
// interactionst::finalize on each definition from `first` up to `end` (or the
// end of the list), each with its own position.
void finalize_interactions(interaction_listst &list, size_t first, size_t end);
// Appends one definition text for each generated definition, as a save keeps
// them: "interaction_layer", "[OBJECT:INTERACTION]", the header and its raw
// lines.
void add_generated_interaction_texts(const interaction_listst &list,
                                     std::vector<std::vector<std::string>> &texts);

// The staged loader's steps over the world's list: every second pass (from
// files), then every finaliser.
void parse_all_interactions();
void finalize_all_interactions();

// Reads a generated text (line 0 is its name) and runs the second pass, with
// the generated tags allowed, on each definition it added. Answers the range
// [first, end) of the new definitions, which the caller finalises.
std::pair<size_t, size_t> register_interaction_definitions(const std::vector<std::string> &lines);
