/*
 * Walks one file's tags in order and turns them into edits on lists of stored tag texts. One state
 * object, made anew for each file, holds the current creature, the insertion position in its texts
 * and a variation still being built. The main loop handles the tags that pick, create, cut or log
 * a creature and passes the others to handle_creature_tag, which acts on a directive or inserts
 * the tag at the cursor. With no current creature those others are dropped.
 */
#include "defs/creature/creature_first_pass.h"

#include <algorithm>

#include "core/errorlog.h"
#include "defs/creature/creature_variation.h"
#include "defs/creature_raw.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// What the pass keeps while one file is read.
struct first_pass_statest {
  explicit first_pass_statest(creature_handlerst &h) : handler(h) {}

  creature_handlerst &handler;
  creature_rawst *current = nullptr;
  // Where the next stored tag goes in the current creature's tag texts.
  int32_t cursor = 0;
  // The unnamed variation that CV_ tags inside a creature build, and the
  // conversion its CVCT_ tags fill.
  creature_variationst variation;
  cv_conversionst *conversion = nullptr;

  // Both go together, since the conversion belongs to the variation and must not be filled once
  // that is emptied.
  void forget_variation()
  {
    variation.clear();
    conversion = nullptr;
  }
};

void insert_at_cursor(first_pass_statest &state, std::string text)
{
  std::vector<std::string> &raws = state.current->raws;
  // A cursor at or past the end appends. Otherwise later texts move up, and the step afterwards
  // keeps new tags in file order: with cursor 2, two tags land at 2 and 3 and the old text 2 ends
  // at 4.
  if (state.cursor >= 0 && size_t(state.cursor) < raws.size()) raws.insert(raws.begin() + state.cursor, std::move(text));
  else raws.push_back(std::move(text));
  ++state.cursor;
}

void cut_creature(first_pass_statest &state, const std::string &token)
{
  std::vector<creature_rawst *> &list = state.handler.creatures;
  const creature_rawst *cut = find_last_definition_by_token(list, token);
  if (!cut) return;
  // A cut current creature leaves none current, so the tags that follow are dropped until another
  // is chosen.
  if (cut == state.current) state.current = nullptr;
  remove_object_source(OBJECT_TYPE_CREATURE, token);
  remove_last_definition_by_token(list, token);
}

void apply_named_variation(first_pass_statest &state, tag_cursorst &tag)
{
  std::string token;
  if (!tag.arg(token)) return;
  // An argument can carry a colon as '|'.
  std::vector<std::string> args;
  for (std::string field; tag.arg(field);) {
    // A field written A|B reaches the variation as the one argument A:B, not as two.
    std::replace(field.begin(), field.end(), '|', ':');
    args.push_back(field);
  }
  const creature_variationst *variation =
      find_last_definition_by_token(world.raws.creature_variations.definitions, token);
  if (!variation) {
    errorlog_write_string(state.current->token + ":Unrecognized Creature Variation: " + token);
    return;
  }
  apply_creature_variation(*variation, state.current->raws, state.cursor, args);
}

void go_to_tag(first_pass_statest &state, tag_cursorst &tag)
{
  std::string target;
  if (!tag.args(target)) return;
  const std::vector<std::string> &raws = state.current->raws;
  // Set first, so that a search without a match leaves the cursor at the end.
  state.cursor = int32_t(raws.size());
  for (size_t i = 0; i < raws.size(); ++i) {
    if (raw_line_is_tag(raws[i], target)) {
      state.cursor = int32_t(i);
      return;
    }
  }
  errorlog_write_string(state.current->token + ":GO_TO_TAG could not find target, setting to end: " + target);
}

// The directives that need a current creature, and the stored tags.
void handle_creature_tag(first_pass_statest &state, tag_cursorst &tag)
{
  // Storing is the last case tried, so only tags that no directive or variation tag has claimed
  // enter the creature's texts.
  const std::string &token = tag.token();
  creature_rawst &creature = *state.current;
  std::string word;
  if (token == "COPY_TAGS_FROM") {
    if (!tag.arg(word)) return;
    int16_t index;
    if (const creature_rawst *source = state.handler.find_creature(word, index)) {
      // The copy replaces the tags already stored and takes the source as it is now; later edits
      // to the source do not follow.
      if (source != &creature) creature.raws = source->raws;
      state.cursor = int32_t(creature.raws.size());
    } else {
      errorlog_write_string(creature.token + ":Unrecognized Creature Copy (Order is important!): " + word);
    }
  } else if (token == "APPLY_CREATURE_VARIATION") {
    apply_named_variation(state, tag);
  } else if (token == "APPLY_CURRENT_CREATURE_VARIATION") {
    apply_creature_variation(state.variation, creature.raws, state.cursor, {});
    state.forget_variation();
  } else if (state.variation.parse_cv_tag(token, tag, state.conversion)) {
  } else if (token == "GO_TO_START") {
    state.cursor = 0;
  } else if (token == "GO_TO_END") {
    state.cursor = int32_t(creature.raws.size());
  } else if (token == "GO_TO_TAG") {
    go_to_tag(state, tag);
  } else if (tag.tag_text(word)) {
    insert_at_cursor(state, std::move(word));
  }
}

}  // namespace

void creature_first_pass(creature_handlerst &handler, const std::vector<std::string> &lines)
{
  first_pass_statest state(handler);
  std::string id;
  for (size_t l = 1; l < lines.size(); ++l) {
    tag_cursorst tag(lines[l]);
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      if (token == "LOG_CURRENT_ENTRY") {
        if (state.current) log_current_entry("Creature", state.current->token, state.current->raws);
      } else if (token == "CUT_CREATURE") {
        if (tag.arg(id)) cut_creature(state, id);
      } else if (token == "SELECT_CREATURE") {
        int16_t index;
        // A missing or unknown id leaves no creature current, so the tags meant for it do not fall
        // to the one before.
        state.current = tag.arg(id) ? handler.find_creature(id, index) : nullptr;
        if (!state.current) continue;
        state.cursor = int32_t(state.current->raws.size());
        state.forget_variation();
      } else if (token == "CREATURE") {
        state.forget_variation();
        state.current = nullptr;
        if (!tag.arg(id)) continue;
        auto *creature = new creature_rawst();
        creature->token = id;
        handler.creatures.push_back(creature);
        record_object_source(OBJECT_TYPE_CREATURE, id);
        // The cursor keeps its old value here. The new record has no texts yet, so
        // insert_at_cursor finds the cursor at or past the end and appends.
        state.current = creature;
      } else if (state.current) {
        handle_creature_tag(state, tag);
      }
    }
  }
}
