/*
 * Stores named sets of alternative lines read from files and hands out one at random.
 * read_text_set_file fills the list, creating a set the first time its name appears.
 * get_speech_text turns a speech id into an identifier, finds the set of that name, remembers its
 * position in the list object and leaves the draw to get_text_set_line. Remembered positions hold
 * because sets are only appended until clear() drops sets and positions together.
 */
#include "defs/misc/text_set.h"

#include <algorithm>
#include <iterator>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/loading/tag_text.h"

namespace {

// The place in this array is the speech id: GREET is seventh, so its id is 6. Reordering entries
// would give ids other sets.
const char *const SPEECH_TEXT_IDENTIFIERS[] = {
    "BOOK_INSTRUCTION",
    "BOOK_ART",
    "SECRET_DEATH",
    "GENERAL",
    "SLAYER",
    "THREAT",
    "GREET",
    "GREET_REPLY",
    "GREET_REPLY_DIFF_LANGUAGE",
    "GREET_REPLY_UNUSUAL_FIRST",
    "GREET_WORSHIP",
    "GREET_BABY",
    "GOODBYE_WORSHIP_1",
    "GOODBYE_WORSHIP_2",
    "GOODBYE_WORSHIP_3",
    "TEMPLE_ALREADY_MEMBER",
    "TEMPLE_BECOME_MEMBER",
    "POSITIVE",
    "TASK_RECOMMENDATION",
    "UNKNOWN_HF_SEEKER",
    "AB_SPECIFIC_HF_SEEKER",
    "SITE_SPECIFIC_HF_SEEKER",
    "SAME_SITE_AB_SPECIFIC_HF_SEEKER",
    "SAME_SITE_SPECIFIC_HF_SEEKER",
    "ARCH_INFO_JUSTIFICATION",
    "JUSTIFICATION_REPRESENTATION",
    "JUSTIFICATION_PROXIMITY",
    "JUSTIFICATION_EXPERIENCE",
    "JUSTIFICATION_REMINDER",
    "JUSTIFICATION_ANTITHETICAL",
    "NO_FAMILY",
    "FAMILY_RELATIONSHIP_SPEC",
    "FAMILY_RELATIONSHIP_NO_SPEC",
    "FAMILY_RELATIONSHIP_ADDITIONAL",
    "FAMILY_RELATIONSHIP_SPEC_DEAD",
    "FAMILY_RELATIONSHIP_NO_SPEC_DEAD",
    "FAMILY_RELATIONSHIP_ADDITIONAL_DEAD",
    "CHILD_AGE_PROCLAMATION",
    "WANDERING_PROFESSION",
    "HUNTING_PROFESSION",
    "THIEF_PROFESSION",
    "SNATCHER_PROFESSION",
    "GUARD_PROFESSION",
    "GUARD_WARNING",
    "SOLDIER_PROFESSION",
    "PAST_PROFESSION_NO_YEAR",
    "PAST_PROFESSION_YEAR",
    "CURRENT_PROFESSION_NO_YEAR",
    "CURRENT_PROFESSION_YEAR",
    "HIST_FIG_SLAYER",
    "ANIMAL_SLAYER",
    "WANDERING_PROFESSION_YEAR",
    "HUNTING_PROFESSION_YEAR",
    "SNATCHER_PROFESSION_YEAR",
    "THIEF_PROFESSION_YEAR",
    "PAST_WANDERING_PROFESSION",
    "PAST_HUNTING_PROFESSION",
    "PAST_SNATCHER_PROFESSION",
    "PAST_THIEF_PROFESSION",
    "GREET_REPLY_AFTER_HERO",
    "MERCENARY_PROFESSION",
    "MERCENARY_PROFESSION_YEAR",
    "PAST_MERCENARY_PROFESSION",
};
// Catches a missing or extra identifier, but not two that have changed places.
static_assert(std::size(SPEECH_TEXT_IDENTIFIERS) == SPEECH_TEXT_COUNT);

// The set named `token`, made at the end of the list when there is none.
text_set_rawst *set_named(text_set_listst &list, const std::string &token)
{
  for (text_set_rawst *set : list.text_sets)
    if (set && set->token == token) return set;
  auto *set = new text_set_rawst();
  set->token = token;
  // Taken before the push, so the third set made gets index 2.
  set->index = int32_t(list.text_sets.size());
  list.text_sets.push_back(set);
  return set;
}

}  // namespace

text_set_listst::text_set_listst() { std::fill(std::begin(speech_text_positions), std::end(speech_text_positions), -1); }

text_set_listst::~text_set_listst() { clear(); }

void text_set_listst::clear()
{
  clear_owned_pointer_list(text_sets);
  // Positions must go with the sets, or an old one would pick whichever set a later load put at
  // that place.
  std::fill(std::begin(speech_text_positions), std::end(speech_text_positions), -1);
}

const char *speech_text_identifier(int32_t id)
{
  return id >= 0 && id < SPEECH_TEXT_COUNT ? SPEECH_TEXT_IDENTIFIERS[id] : nullptr;
}

void read_text_set_file(text_set_listst &list, const std::vector<std::string> &lines)
{
  // Null while the set's line is still being looked for. Once set, it holds to the end of the
  // file, so even a later line with a TEXT_SET tag is stored as an alternative.
  text_set_rawst *current = nullptr;
  std::string id;
  for (size_t l = 1; l < lines.size(); ++l) {
    const std::string &line = lines[l];
    if (current) {
      if (!line.empty()) current->lines.push_back(line);
      continue;
    }
    // Before the set's line, only its TEXT_SET tag counts; the rest of that
    // line is not stored.
    text_set_rawst *named = nullptr;
    tag_cursorst tag(line);
    // If the line has several TEXT_SET tags, each named set is created, but the last one receives
    // the lines.
    while (tag.next_tag())
      if (tag.token() == "TEXT_SET" && tag.arg(id)) named = set_named(list, id);
    current = named;
  }
}

void get_text_set_line(const text_set_listst &list, int32_t position, std::string &out)
{
  // Also catches the -1 that get_speech_text passes when no set has the name.
  if (position < 0 || size_t(position) >= list.text_sets.size()) return;
  const text_set_rawst *set = list.text_sets[size_t(position)];
  if (!set || set->lines.empty()) return;
  const size_t n = set->lines.size();
  // A single line is taken without drawing a random number.
  out = set->lines[n == 1 ? 0 : random_below(uint32_t(n))];
}

void get_speech_text(text_set_listst &list, int32_t id, std::string &out)
{
  const char *identifier = speech_text_identifier(id);
  if (!identifier) return;
  // A reference, so a successful search below is kept in the list for the next call.
  int32_t &position = list.speech_text_positions[id];
  if (position == -1) {
    for (size_t i = 0; i < list.text_sets.size(); ++i)
      if (list.text_sets[i] && list.text_sets[i]->token == identifier) {
        position = int32_t(i);
        break;
      }
  }
  get_text_set_line(list, position, out);
}
