/*
 * Turns SOUND definition files into entries of world.raws.sounds in three steps that must run in
 * order. read_sound_file stores the raw tags, parse_sound_tokens interprets them into a sound
 * number, announcement types and flags, and finalize_sounds writes each entry's list position. A
 * tag that cannot be resolved leaves the sound's earlier or default values standing.
 */
#include "defs/misc/sound_raw.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/announcement_tokens.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/misc/custom_sounds.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

const first_pass_kindst SOUND_KIND = {
    "SOUND", "SELECT_SOUND", "CUT_SOUND", "Sound", false, OBJECT_TYPE_SOUND, false,
};

using sound_first_pass_listst = first_pass_pointer_listst<sound_rawst, &sound_rawst::token, &sound_rawst::stored_tags>;

const token_table32 &default_sounds()
{
  // Built on the first call and reused by every later lookup.
  static const token_table32 table = {
      {"DEFAULT_SOUND_ADAMANTINE", 0},      {"DEFAULT_SOUND_AMBUSH", 1},
      {"DEFAULT_SOUND_ARTIFACT_CREATED", 2}, {"DEFAULT_SOUND_BABY_BORN", 3},
      {"DEFAULT_SOUND_CAVERN_BREAK", 4},    {"DEFAULT_SOUND_DEMON_ATTACK", 5},
      {"DEFAULT_SOUND_MEGABEAST", 6},       {"DEFAULT_SOUND_SIEGE", 7},
      {"DEFAULT_SOUND_STRANGE_MOOD", 8},    {"DEFAULT_SOUND_WEDDING", 9},
      {"DEFAULT_SOUND_ALERT", 10},          {"DEFAULT_SOUND_HOWL_1", 11},
      {"DEFAULT_SOUND_HOWL_2", 12},         {"DEFAULT_SOUND_HOWL_3", 13},
      {"DEFAULT_SOUND_HOWL_4", 14},         {"DEFAULT_SOUND_HOWL_5", 15},
      {"DEFAULT_SOUND_GIANT_STEP_1", 16},   {"DEFAULT_SOUND_GIANT_STEP_2", 17},
      {"DEFAULT_SOUND_GIANT_STEP_3", 18},
  };
  return table;
}

void parse_file(sound_rawst &sound, tag_cursorst &tag)
{
  // A FILE tag without an argument changes nothing. Default names are tried first, so a custom
  // sound that shares one cannot be reached here; DEFAULT_SOUND_SIEGE gives 7.
  std::string name;
  if (!tag.arg(name)) return;
  const int32_t builtin = default_sound_number(name);
  if (builtin >= 0) {
    sound.sound_number = builtin;
    return;
  }
  custom_sound_tablest &custom_sounds = custom_sound_table();
  custom_sounds.collect_loaded();
  const int32_t custom = custom_sounds.find(name);
  // An unknown name is logged and the number kept, so the sound still plays an earlier FILE tag's
  // choice, or 2 if there was none.
  if (custom != -1) sound.sound_number = custom;
  else errorlog_write_string("Sound file unrecognized: " + name);
}

}  // namespace

int32_t default_sound_number(const std::string &token) { return default_sounds().get_value(token).value_or(-1); }

void read_sound_file(const std::vector<std::string> &lines)
{
  sound_first_pass_listst list(world.raws.sounds);
  read_first_pass_file(SOUND_KIND, list, lines);
}

void parse_sound_tokens(sound_rawst *sound)
{
  if (!sound) return;
  for (const std::string &text : sound->stored_tags) {
    tag_cursorst tag(text);
    // One stored string may hold several tags, so the cursor runs until it finds no more.
    while (tag.next_tag()) {
      const std::string &token = tag.token();
      std::string argument;
      if (token == "FILE") {
        parse_file(*sound, tag);
      } else if (token == "ANNOUNCEMENT") {
        if (tag.arg(argument)) {
          const int16_t type = announcement_type_from_token(argument);
          // An unknown announcement name is dropped without a log entry, unlike an unknown token.
          if (type != -1) {
            auto &types = sound->announcement_types;
            // Keeps the list ascending: adding 5 to {3, 9} finds the 9 and inserts before it,
            // while adding 9 again finds an equal entry and is skipped.
            auto at = std::lower_bound(types.begin(), types.end(), type);
            if (at == types.end() || *at != type) types.insert(at, type);
          }
        }
      } else if (token == "SAVAGE_AREA") {
        sound->sound_flags.set_flag(SOUND_SAVAGE_AREA);
      } else {
        errorlog_write_string(sound->token + ":Unrecognized Sound Token: " + token);
      }
      tag.rewind_to_tag_start();
    }
  }
}

void parse_all_sounds()
{
  for (sound_rawst *sound : world.raws.sounds) parse_sound_tokens(sound);
}

void finalize_sounds(std::vector<sound_rawst *> &sounds, int32_t count)
{
  // A count beyond the list stops at its end. Null entries are passed over but still use up a
  // number, so index stays the true list position.
  for (int32_t i = 0; i < count && size_t(i) < sounds.size(); ++i) {
    if (!sounds[size_t(i)]) continue;
    errorlog_set_context("*** Error(s) finalizing the sound " + sounds[size_t(i)]->token);
    sounds[size_t(i)]->index = i;
    errorlog_clear_context();
  }
}
