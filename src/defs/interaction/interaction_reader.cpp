/*
 * Turns interaction text into linked definitions in the world's list, in three stages that must
 * run in order. read_interaction_file fills the list, parse_interaction replays each definition's
 * raw lines to build its parts, and the finalisers set ids and link. An interaction_reader_statest
 * carries the open parts from tag to tag, so it is reset between definitions. Text from files runs
 * through parse_all_interactions and finalize_all_interactions, while
 * register_interaction_definitions does the first two stages for generated text.
 * add_generated_interaction_texts goes the other way, back to text.
 */
#include "defs/interaction/interaction_reader.h"

#include <algorithm>

#include "core/errorlog.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_vocab.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

const first_pass_kindst INTERACTION_KIND = {
    "INTERACTION", "SELECT_INTERACTION", "CUT_INTERACTION", "Interaction", false, OBJECT_TYPE_INTERACTION, false,
};

void log_line(const interactionst &interaction, const std::string &message)
{
  errorlog_write_string(interaction.token + ":" + message);
}

// Creates the part that an I_SOURCE, I_TARGET or I_EFFECT tag asks for and makes it current. A
// missing argument or an unknown type adds no part, and the unknown type is logged.
void open_part(interaction_reader_statest &state, const std::string &token, tag_cursorst &tag)
{
  interactionst &interaction = *state.interaction;
  std::string type, name;
  if (token == "I_SOURCE") {
    if (!tag.arg(type)) return;
    interaction_sourcest *source = make_interaction_source(type);
    if (!source) return log_line(interaction, "Unrecognized Interaction Source Type: " + type);
    // Taken before the push, so the number equals the part's index in its list: the first source
    // is 0. Targets and effects are numbered the same way.
    source->source_number = int32_t(interaction.sources.size());
    interaction.sources.push_back(source);
    state.current_source = source;
  } else if (token == "I_TARGET") {
    if (!tag.arg(name) || !tag.arg(type)) return;
    interaction_targetst *target = make_interaction_target(type);
    if (!target) return log_line(interaction, "Unrecognized Interaction Target Type: " + type);
    target->name = name;
    target->target_number = int32_t(interaction.targets.size());
    interaction.targets.push_back(target);
    state.current_target = target;
  } else {
    // A new effect ends the syndromes of the one before it, whatever it is.
    state.syndromes.clear();
    if (!tag.arg(type)) return;
    interaction_effectst *effect = make_interaction_effect(type);
    if (!effect) return log_line(interaction, "Unrecognized Interaction Effect Type: " + type);
    effect->effect_number = int32_t(interaction.effects.size());
    state.current_effect = effect;
    interaction.effects.push_back(effect);
    // Effects that carry syndromes give the syndrome reader their own list, so the syndrome tags
    // that follow fill this effect directly.
    if (std::vector<syndromest *> *syndromes = interaction_effect_syndrome_list(*effect))
      state.syndromes.add_target(*syndromes);
  }
}

bool parse_generated_token(interactionst &interaction, const std::string &token, tag_cursorst &tag)
{
  return parse_generated_definition_token(token, tag, interaction.flags, INTERACTION_FLAG_GENERATED,
                                          interaction.source_hfid, interaction.source_enid);
}

}  // namespace

// Without this, the first tags of the next definition would be offered to the parts of the
// previous one.
void interaction_reader_statest::reset()
{
  interaction = nullptr;
  current_source = nullptr;
  current_target = nullptr;
  current_effect = nullptr;
  syndromes.clear();
}

void read_interaction_file(const std::vector<std::string> &lines)
{
  // The first line is the name, so a shorter text holds no definition.
  if (lines.size() < 2) return;
  first_pass_pointer_listst<interactionst, &interactionst::token, &interactionst::raw_lines> list(
      world.raws.interactions.definitions);
  read_first_pass_file(INTERACTION_KIND, list, lines);
}

void parse_interaction(interaction_listst &, interaction_reader_statest &state, bool generated)
{
  // The list may hold empty slots, and callers pass them on unchecked.
  if (!state.interaction) return;
  interactionst &interaction = *state.interaction;
  for (const std::string &line : interaction.raw_lines) {
    tag_cursorst tag(line);
    // The first taker ends the chain. The empty branches are deliberate, as the call in the
    // condition has already done the work. Opening a target does not close the source, so a token
    // that both know goes to the source.
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      if (token == "EXPERIMENT_ONLY") {
        interaction.flags.set_flag(INTERACTION_FLAG_EXPERIMENT_ONLY);
      } else if (token == "I_DEFAULT_ICON") {
        std::string icon;
        if (!tag.arg(icon)) continue;
        if (auto number = interaction_default_icon_tokens.get_value(icon)) interaction.default_icon = *number;
        else errorlog_write_string("Unrecognized default interaction icon: " + icon);
      } else if (token == "I_SOURCE" || token == "I_TARGET" || token == "I_EFFECT") {
        open_part(state, token, tag);
      } else if (state.current_source && state.current_source->parse_token(token, tag, state, generated)) {
      } else if (state.current_target && state.current_target->parse_token(token, tag, state, generated)) {
      } else if (state.current_effect && state.current_effect->parse_token(token, tag, state, generated)) {
      } else if (!state.syndromes.targets.empty() && parse_syndrome_token(token, tag, state.syndromes)) {
      } else if (generated && parse_generated_token(interaction, token, tag)) {
      } else {
        // Reached when nobody took the tag. GENERATED and the source tags also end here in text
        // from files, unless a part takes them, because they are tried only when generated is set.
        log_line(interaction, "Unrecognized Interaction Token: " + token);
      }
    }
  }
}

// Passes the index in the whole list, not the offset from first, since link uses the id to find
// the definition again. Empty slots are skipped but keep their number.
void finalize_interactions(interaction_listst &list, size_t first, size_t end)
{
  for (size_t i = first; i < end && i < list.definitions.size(); ++i)
    if (list.definitions[i]) list.definitions[i]->finalize(int32_t(i));
}

void add_generated_interaction_texts(const interaction_listst &list, std::vector<std::vector<std::string>> &texts)
{
  for (const interactionst *interaction : list.definitions) {
    if (!interaction || !interaction->generated()) continue;
    std::vector<std::string> lines = {"interaction_layer", "[OBJECT:INTERACTION]",
                                      "[INTERACTION:" + interaction->token + "]"};
    // The raw lines survive parsing, so they can be written back unchanged after the header.
    lines.insert(lines.end(), interaction->raw_lines.begin(), interaction->raw_lines.end());
    texts.push_back(std::move(lines));
  }
}

void parse_all_interactions()
{
  interaction_listst &list = world.raws.interactions;
  interaction_reader_statest state;
  for (interactionst *interaction : list.definitions) {
    state.reset();
    state.interaction = interaction;
    parse_interaction(list, state, false);
  }
}

// Runs once all definitions are parsed, because linking looks definitions up in the finished list.
void finalize_all_interactions()
{
  interaction_listst &list = world.raws.interactions;
  finalize_interactions(list, 0, list.definitions.size());
}

std::pair<size_t, size_t> register_interaction_definitions(const std::vector<std::string> &lines)
{
  interaction_listst &list = world.raws.interactions;
  // Measured before reading, so that definitions already in the list are not parsed a second time,
  // which would append their parts again.
  const size_t first = list.definitions.size();
  read_interaction_file(lines);
  // A CUT_INTERACTION in the text may have taken definitions from before it.
  const size_t begin = std::min(first, list.definitions.size());
  interaction_reader_statest state;
  for (size_t i = begin; i < list.definitions.size(); ++i) {
    state.reset();
    state.interaction = list.definitions[i];
    parse_interaction(list, state, true);
  }
  // Equal bounds mean there is nothing to finalise.
  return {begin, list.definitions.size()};
}
