/*
 * Picks the one emotion a unit would speak of and turns it into the quoted line on its sheet.
 * refresh_feeling_line is the way in: it checks that the unit may speak and then asks for a line,
 * going straight to the spoken remark for a baby's mood. The feeling line scores the emotions of
 * the soul by strength and type and words the heaviest, with the spoken remark as its fallback.
 * The result stays in the sheet's thought_quote, and a quote already there is never replaced here.
 */
#include "keepstead/unit_sheet_feeling.h"

#include <algorithm>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/world_raws.h"
#include "keepstead/view_sheet.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "units/unit_text_circumstances.h"
#include "units/unit_text_emotions.h"
#include "units/unit_text_speech.h"
#include "world/world.h"

namespace {

// Looks the value up in the lists from the highest factor down; a value in none of them counts
// once. feeling_weight passes the emotion's type here, not the entry's own `kind` field.
int32_t kind_factor(int32_t kind) {
  static constexpr int32_t F16[] = {1, 5, 12, 13, 25, 36, 39, 59, 64, 88, 102, 103, 107, 111, 118, 125, 126, 141,
                                    143, 152, 162};
  static constexpr int32_t F8[] = {2,  11, 24, 27, 34,  44,  46,  51,  53,  61,  62,  65,  68,  71,  73,
                                   78, 83, 84, 86, 87, 101, 104, 112, 117, 120, 128, 131, 150, 153, 155};
  static constexpr int32_t F4[] = {3,  4,  6,  10, 16, 22, 30,  35,  41,  49,  54,  67,  74,  76,  82,
                                   90, 95, 98, 100, 105, 116, 123, 124, 127, 130, 135, 142, 157, 163};
  static constexpr int32_t F2[] = {0,  7,  14, 19, 26, 29, 31, 40, 42, 43, 45,  47,  52,  55,  57,  60,  63,  66,  69,  75, 80,
                                   81, 96, 97, 109, 114, 115, 119, 121, 129, 132, 134, 136, 138, 148, 149, 156, 160, 161, 167, 168};
  auto in = [kind](const auto &list) { return std::find(std::begin(list), std::end(list), kind) != std::end(list); };
  if (in(F16)) return 16;
  if (in(F8)) return 8;
  if (in(F4)) return 4;
  if (in(F2)) return 2;
  return 1;
}

constexpr uint32_t EMOTION_OUTBURST = 1u << 0;
constexpr uint32_t EMOTION_STALE_BITS = 0x70;  // bits 4 to 6
constexpr int32_t CASTE_FLAG_LISP = 119;

}  // namespace

std::string unit_spoken_remark_line(const unitst &unit) {
  std::string said;
  get_spoken_remark(unit, said);
  // Returns before the quotation marks are added, so that "nothing to say" stays an empty string
  // and not a pair of quotes.
  if (said.empty()) return said;
  if (world.raws.creatures.caste_has_flag(unit.race, unit.caste, CASTE_FLAG_LISP)) apply_lisp(said);
  return "\"" + said + "\"";
}

int64_t feeling_weight(const emotion_entryst &e, bool rare_draw) {
  if (e.kind == -1 || (e.kind == 6 && !rare_draw)) return -1;
  if (e.emotion == -1 || e.emotion == 165 || e.emotion == 166) return -1;
  if (e.flags & EMOTION_STALE_BITS) return -1;
  // A positive magnitude with strength 0 passes and weighs 0, which still beats the -1 of an
  // emotion that may not be chosen.
  if (e.magnitude <= 0 && e.strength <= 0) return -1;
  int64_t weight = std::min(e.strength, 100);
  // An ordinary emotion reaches at most 100 * 16 = 1600, so an outburst, at 100000 or more,
  // outweighs all of them. Strength 60 with type 5 gives 60 * 16 = 960.
  if (e.strength == 100 && (e.flags & EMOTION_OUTBURST)) weight = 100000;
  return weight * kind_factor(e.emotion);
}

std::string unit_feeling_line(const unitst &unit) {
  if (!unit.current_soul) return std::string();
  const emotion_entryst *best = nullptr;
  int64_t best_weight = -1;
  for (const emotion_entryst *e : unit.current_soul->personality.emotions) {
    if (!e) continue;
    // The one-in-ten draw is made only for the thought that needs it.
    const int64_t weight = feeling_weight(*e, e->kind == 6 && random_below(10) == 0);
    // The comparison is strict, so the first of several equal weights in the list wins, and a
    // weight of -1 is never taken.
    if (weight > best_weight) {
      best = e;
      best_weight = weight;
    }
  }
  // Without a feeling to tell, the unit makes a remark of its state.
  if (!best) return unit_spoken_remark_line(unit);
  std::string said;
  append_circumstance_statement(&unit, nullptr, said, best->kind, best->subject, best->subject2);
  if (!said.empty()) said += "  ";
  say_emotion_for_strength(best->emotion, best->strength, (best->flags & EMOTION_OUTBURST) != 0, said);
  if (said.empty()) return std::string();
  return "\"" + said + "\"";
}

void refresh_feeling_line(view_sheetst &sheet, const unitst &unit) {
  if (!sheet.thought_quote.empty()) return;
  if (!unit.can_speak() || !unit.can_learn() || !unit.is_player_civ_member() || !unit.current_soul) return;
  // Reset ahead of the mood checks, so it happens even when no quote follows. If the quote stays
  // empty, the next call tries again, with a new draw for a thought of kind 6.
  sheet.thought_quote_width = -1;
  if (unit.mood == 5 || unit.mood == 6 || unit.mood == 7 || unit.mood == 9) return;
  if (unit.soldier_mood != -1 || unit.unconscious > 0) return;
  // A baby's mood speaks only through its remarks.
  sheet.thought_quote = unit.mood == MOOD_BABY ? unit_spoken_remark_line(unit) : unit_feeling_line(unit);
}
