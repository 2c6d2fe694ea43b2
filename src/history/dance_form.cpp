/*
 * Invents a dance form for a culture by weighted random draws, limited by what the dancers' race
 * can do and by what the culture values. The music is picked first, because it steers the context;
 * the context then decides whether the dance counts as performed, which opens or closes many later
 * choices. A table of banned qualities is filled before the first quality is drawn, and each
 * quality given to the whole dance bans its opposites for the sections and moves that follow.
 * Moves are created early with little more than a name and get their elements near the end.
 */
#include "history/dance_form.h"

#include <algorithm>
#include <cstdlib>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/name_vocab.h"
#include "defs/spheres.h"
#include "defs/world_raws.h"
#include "history/art_form_place.h"
#include "history/art_forms.h"
#include "history/culture_word_list.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_art_form_created.h"
#include "history/world_history.h"
#include "history/language.h"
#include "history/scale_rhythm.h"
#include "history/sphere_names.h"
#include "world/world.h"

static_assert(SPHERE_DANCE == 17, "dance names come from the dance sphere");

namespace {

// These numbers are drawn directly with random_below_int(6) and index the context's use counts and
// allowed marks, so their order is part of the data.
enum : int32_t { SACRED, CELEBRATION, PARTICIPATION, SOCIAL, PERFORMANCE, WAR };
// Also drawn directly by number, as random_below_int(3) for a performance.
enum : int32_t { SOLO, PARTNER, GROUP };
// Positions in the culture's array of values, which the generator compares with 10 and -10.
enum : int32_t { STOICISM = 14, DECORUM = 9, POWER = 4, ROMANCE = 29, TRANQUILITY = 17, HARMONY = 18,
                 COOPERATION = 12, NATURE = 30 };
// Qualities by number.
enum : int32_t {
  // The order matters: HIGH to SOFTLY_PERCUSSIVE must stay at 19 to 22, the gap that draw_quality
  // jumps. Its draw of 18 stays STRAIGHT_LINED, 19 becomes 23 (ABORTED) and the highest, 41,
  // becomes 45 (SINUOUS). A new quality changes the 42 there too.
  GRACEFUL, SERENE, CALM, GROTESQUE, CRUDE, REFINED, UNDERSTATED, DELICATE, ELABORATE, EXPRESSIVE, STRONG, LARGE,
  WEIGHTLESS, FLUID, UNDULATING, SOFT, JERKING, SHARP_EDGED, STRAIGHT_LINED, HIGH, LOW, LOUDLY_PERCUSSIVE,
  SOFTLY_PERCUSSIVE, ABORTED, PARTIALLY_REALIZED, ENERGETIC, PASSIONATE, VIVACIOUS, JOYOUS, PROUD, FLAMBOYANT, LIVELY,
  SPIRITED, VIGOROUS, INTENSE, AGGRESSIVE, POWERFUL, SLUGGISH, RELAXED, PASSIVE, SUBTLE, SENSUAL, DEBAUCHED,
  TWISTING, SPRIGHTLY, SINUOUS, QUALITY_COUNT
};
// Element kinds by number.
enum : int32_t {
  // Related kinds stand next to each other because the tables draw them as a base plus an offset.
  // Below them, 0 to 4 are the steps of a basic movement, and 5 is a feature that carries only a
  // quality or a group bit.
  TURN = 6, FACIAL_EXPRESSION, HAND_GESTURE, STRAIGHT_WALK, CURVED_WALK, RUN, LEAP, KICK, LEFT_KICK, RIGHT_KICK,
  LEG_LIFT, LEFT_LEG_LIFT, RIGHT_LEG_LIFT, BODY_LEVEL, BODY_LEVEL_CHANGE, ARM_CARRIAGE, RAISED_LEFT_ARM,
  RAISED_RIGHT_ARM, RAISED_ARM, SPIN, INDEPENDENT_MOVEMENT, SWAY, FORWARD_BEND, BACKWARD_BEND, LEFTWARD_BEND,
  RIGHTWARD_BEND, FOOTWORK, LINE_OF_DANCE
};

// The other three contexts count as performed, which opens up positions, fundamental moves, group
// features and basic movements of more than 6 beats.
bool participatory(int32_t context) { return context == CELEBRATION || context == PARTICIPATION || context == WAR; }

// A marked quality may not be used. The lists index the array directly, so they may hold only
// quality numbers below QUALITY_COUNT.
struct qualities_tablest {
  bool marked[QUALITY_COUNT] = {};
  void mark(std::initializer_list<int32_t> qs)
  {
    for (int32_t q : qs) marked[q] = true;
  }
  void clear(std::initializer_list<int32_t> qs)
  {
    for (int32_t q : qs) marked[q] = false;
  }
};

// A quality of the whole dance or a section: one of 42 (high, low and the two
// percussive ones left out).
int32_t draw_quality() { return [](int32_t q) { return q < 19 ? q : q + 4; }(random_below_int(42)); }

// The general element table of the whole dance and its sections.
int32_t draw_general_kind(const art_form_contextst::race_capabilitiesst &race, bool path)
{
  // A draw the race cannot perform leaves the switch and the loop draws again, which shares its
  // chance among the kinds that remain. The loop can end for any race because turns, body levels,
  // spins and sways ask for nothing.
  for (;;) {
    switch (random_below_int(14)) {
    case 0: return TURN;
    case 1: if (race.facial_expressions) return FACIAL_EXPRESSION; break;
    case 2: if (race.hand_gestures) return HAND_GESTURE; break;
    case 3: if (race.walk) return STRAIGHT_WALK + random_below_int(3); break;
    case 4: if (race.jump) return LEAP; break;
    // The offsets 0 to 5 run from KICK through RIGHT_LEG_LIFT, so kicks and leg lifts are equally
    // likely here.
    case 5: if (race.stance_parts > 0) return KICK + random_below_int(6); break;
    case 6: return BODY_LEVEL + random_below_int(2);
    case 7: if (race.free_limbs > 0) return ARM_CARRIAGE; break;
    case 8: if (race.free_limbs > 0) return RAISED_LEFT_ARM + random_below_int(3); break;
    case 9: return SPIN;
    case 10: if (race.independent_movement) return INDEPENDENT_MOVEMENT; break;
    // Sway or one of the four bends that follow it in the numbering.
    case 11: return SWAY + random_below_int(5);
    case 12: if (race.stance_parts > 0) return FOOTWORK; break;
    default: if (path) return LINE_OF_DANCE; break;
    }
  }
}

// The element tables of the moves.
int32_t draw_move_kind(int32_t move_flags, bool first_draw, const art_form_contextst::race_capabilitiesst &race,
                       bool path)
{
  // Only the opening draw of a fundamental move uses its own table below; the later ones come from
  // the general table.
  if ((move_flags & DANCE_MOVE_FUNDAMENTAL) && !first_draw) return draw_general_kind(race, path);
  for (;;) {
    // Redraws like the general table. Each of the three tables keeps at least one kind without a
    // condition, BODY_LEVEL or TURN among them, so a race with few abilities still gets an
    // element.
    if (move_flags & DANCE_MOVE_BASIC) {
      switch (random_below_int(9)) {
      case 0: return TURN;
      case 1: if (race.facial_expressions) return FACIAL_EXPRESSION; break;
      case 2: if (race.hand_gestures) return HAND_GESTURE; break;
      case 3: return BODY_LEVEL;
      case 4: if (race.free_limbs > 0) return ARM_CARRIAGE; break;
      case 5: if (race.free_limbs > 0) return RAISED_LEFT_ARM + random_below_int(3); break;
      case 6: if (race.independent_movement) return INDEPENDENT_MOVEMENT; break;
      case 7: return SWAY + random_below_int(5);
      default: if (path) return LINE_OF_DANCE; break;
      }
    } else if (move_flags & DANCE_MOVE_FUNDAMENTAL) {
      switch (random_below_int(9)) {
      case 0: return TURN;
      case 1: if (race.walk) return STRAIGHT_WALK + random_below_int(3); break;
      case 2: if (race.jump) return LEAP; break;
      case 3: if (race.stance_parts > 0) return KICK + random_below_int(6); break;
      case 4: return BODY_LEVEL_CHANGE;
      case 5: if (race.free_limbs > 0) return RAISED_LEFT_ARM + random_below_int(3); break;
      case 6: return SPIN;
      case 7: return SWAY + random_below_int(5);
      default: if (race.stance_parts > 0) return FOOTWORK; break;
      }
    } else {
      // Positions get held poses: no turn, walk, leap, spin or kick is in this table, and the
      // bends start at FORWARD_BEND so that SWAY is left out.
      switch (random_below_int(7)) {
      case 0: if (race.facial_expressions) return FACIAL_EXPRESSION; break;
      case 1: if (race.hand_gestures) return HAND_GESTURE; break;
      case 2: return BODY_LEVEL;
      case 3: if (race.free_limbs > 0) return ARM_CARRIAGE; break;
      case 4: if (race.free_limbs > 0) return RAISED_LEFT_ARM + random_below_int(3); break;
      case 5: return FORWARD_BEND + random_below_int(4);
      default: if (race.stance_parts > 0) return LEG_LIFT + random_below_int(3); break;
      }
    }
  }
}

// The amount depends on the kind. A turn gets 45, 90 or 180 with an even chance of a minus sign,
// so 90 may come out as -90; a kick gets 2 one time in ten and otherwise 1; the rest get 1.
int32_t amount_for(int32_t kind)
{
  if (kind == TURN) {
    static const int32_t SIZES[3] = {45, 90, 180};
    const int32_t size = SIZES[random_below_int(3)];
    return random_below_int(2) == 0 ? -size : size;
  }
  if (kind >= KICK && kind <= RIGHT_KICK) return random_one_in(10) ? 2 : 1;
  return 1;
}

// Group and partner bits of a new element.
int32_t element_flags(int32_t kind, bool performed_group, int32_t group_bits, bool any_group, bool partner)
{
  int32_t flags = 0;
  if (performed_group) {
    // Once the dance or section has a group bit, nine elements in ten take no further one.
    if (!(any_group && random_chance(9, 10))) {
      for (int32_t bit : {4, 8, 16})
        if (random_one_in(40) && !(group_bits & bit)) flags |= bit;
      // Bit 32 is kept off facial expressions. As with the other bits, the draw is made before the
      // test, so a bit already in use still costs one.
      if (random_one_in(40) && !(group_bits & 32) && kind != FACIAL_EXPRESSION) flags |= 32;
    }
  }
  // 60 is the sum of the group bits 4, 8, 16 and 32. A partner bit is considered only when neither
  // the element nor its surroundings carry one of them, and then one time in three.
  if (partner && !(flags & 60) && !(group_bits & 60) && random_one_in(3)) flags |= random_below_int(2) == 0 ? 64 : 128;
  return flags;
}

// The four lists run in parallel: index i in each describes the same feature. Add features through
// here, since a push to one list alone would shift the rest against it.
template <class T>
void add_feature(T &record, int32_t kind, int32_t quality, int32_t amount, int32_t flags)
{
  record.feature_kinds.push_back(kind);
  record.feature_qualities.push_back(quality);
  record.feature_amounts.push_back(amount);
  record.feature_flags.push_back(flags);
}

// Lets a record refuse a second element of a kind it already holds.
template <class T>
bool has_kind(const T &record, int32_t kind)
{
  return std::find(record.feature_kinds.begin(), record.feature_kinds.end(), kind) != record.feature_kinds.end();
}

// The total beats of a rhythm's pattern, or of a composite's primary pattern
// (or the product of its patterns' totals); 0 for none.
int32_t beat_count_of(int32_t rhythm_id, int32_t composite, int32_t pattern)
{
  const rhythmst *rhythm = nullptr;
  for (const rhythmst *r : world.rhythms)
    if (r && r->id == rhythm_id) rhythm = r;
  if (!rhythm) return 0;
  // A valid pattern number wins over the composite, which is looked at only when the pattern is
  // out of range.
  if (pattern >= 0 && pattern < int32_t(rhythm->patterns.size())) return rhythm->patterns[size_t(pattern)]->beat_count();
  if (composite < 0 || composite >= int32_t(rhythm->composites.size())) return 0;
  const rhythm_compositest &c = *rhythm->composites[size_t(composite)];
  int32_t product = 1;
  for (size_t i = 0; i < c.pattern_ids.size(); ++i) {
    const int32_t p = c.pattern_ids[i];
    if (p < 0 || p >= int32_t(rhythm->patterns.size())) continue;
    const int32_t total = rhythm->patterns[size_t(p)]->beat_count();
    // A pattern marked 1 settles the answer whatever was multiplied before it. Patterns of 4 and 6
    // beats without such a mark give 24; with the mark on the second they give 6.
    if (i < c.pattern_marks.size() && c.pattern_marks[i] == 1) return total;
    product *= total;
  }
  return product;
}

// Divides a beat count by small primes in a shuffled order.
int32_t reduce_beats(int32_t b)
{
  // Each divisor is tried once, in random order. A quotient above 4 is taken at once, one of 2 to
  // 4 on an even chance, and 1 is refused. For 24 meeting 2 first, the count becomes 12; if 3
  // comes next the quotient is 4, so chance decides. A count of 7 stays 7.
  std::vector<int32_t> primes = {2, 3, 4, 5, 7, 11, 13, 17, 19};
  shuffle_int_array(primes);
  for (int32_t n : primes)
    if (b % n == 0 && b / n > 1 && (b / n > 4 || random_one_in(2))) b /= n;
  return b;
}

// The working state of one generation. It holds references to the caller's form, word list and
// context, so it must not outlive them. The main function sets the music, the performed mark, the
// table and the group bits as its steps proceed, and the methods rely on the values set so far.
struct dance_buildert {
  const historical_entityst &entity;
  dance_formst &form;
  culture_word_listst &words;
  art_form_contextst &context;
  const musical_formst *music = nullptr;
  qualities_tablest table;
  // Group bits already given to the whole dance; sections and elements do not take them again.
  int32_t group_bits = 0;
  bool performed = false;

  const art_form_contextst::race_capabilitiesst &race() const { return context.race; }

  // A basic movement of b beats, or -1 when none is made.
  int32_t basic_movement(int32_t b)
  {
    if (b < 2) return -1;
    b = reduce_beats(b);
    // The limits apply to the reduced count: up to 6 beats for any dance, up to 21 for a performed
    // one. Even a fitting count yields a movement only two times in three.
    if (!random_chance(2, 3) || !(b <= 6 || (b <= 21 && performed))) return -1;
    auto *move = new dance_form_movest();
    move->flags = DANCE_MOVE_BASIC;
    move->name = take_culture_word(words);
    // The step kind comes first in the move and its amount is the beat count. The quality stays -1
    // until the moves are completed, which reads this feature at index 0.
    add_feature(*move, performed ? random_below_int(5) : random_below_int(3), -1, b, 0);
    form.moves.push_back(move);
    // Callers keep this index into the form's moves, so later moves must be appended and the list
    // not reordered.
    return int32_t(form.moves.size()) - 1;
  }

  void draw_path(int32_t &path)
  {
    // Path 3 is redrawn for participatory contexts, which leaves them 0, 1 or 2 at equal odds.
    path = random_below_int(4);
    while (path == 3 && participatory(form.context)) path = random_below_int(4);
  }

  void draw_partnering(int32_t &distance, int32_t &cue, int32_t &detail)
  {
    // Distance 2 needs dancers who can see or speak, because both of its cues depend on one of
    // these; a race with neither is redrawn to 0 or 1.
    distance = random_below_int(3);
    while (distance == 2 && !race().see && !race().speak) distance = random_below_int(3);
    cue = -1;
    if (distance < 2) {
      // Cues 0 and 1 suit every race, 2 needs grasping and 3 a light touch. An unsuitable draw
      // leaves the cue at -1 and is repeated, with the count as an upper bound on the loop.
      for (int tries = 0; cue == -1 && tries < 1000; ++tries) {
        switch (random_below_int(3)) {
        case 0: cue = 0; break;
        case 1: cue = 1; break;
        default:
          if (random_below_int(2) == 0) {
            if (race().grasp) cue = 2;
          } else if (race().light_touch) {
            cue = 3;
          }
          break;
        }
      }
    } else {
      // The test on the distance made sure that cue 4 or 5 is possible here, so a draw that misses
      // is simply tried again.
      for (int tries = 0; cue == -1 && tries < 1000; ++tries) {
        if (random_below_int(2) == 0) {
          if (race().see) cue = 4;
        } else if (race().speak) {
          cue = 5;
        }
      }
    }
    // Half the time the detail keeps the value it came in with.
    if (random_one_in(2)) detail = random_below_int(2);
  }

  template <class T>
  void add_qualities(T &record, const qualities_tablest *own)
  {
    // Up to three attempts. A refused quality is not replaced, so a strict table gives fewer
    // qualities.
    const int32_t attempts = random_below_int(4);
    qualities_tablest section_table;
    for (int32_t a = 0; a < attempts; ++a) {
      const int32_t q = draw_quality();
      if (table.marked[q] || section_table.marked[q]) continue;
      // The pointer serves only as a switch. For the whole dance the clashes go into the shared
      // table and bind all that follows: FLUID bans JERKING and SHARP_EDGED in sections and moves
      // too. For a section they go into the local table and end with this call.
      mark_quality_conflicts(q, own ? section_table.marked : table.marked);
      add_feature(record, 5, q, 0, 0);
    }
  }

  template <class T>
  void add_elements(T &record, const std::vector<int32_t> &used_by_dance, int32_t section_bits)
  {
    const int32_t attempts = random_below_int(4);
    for (int32_t a = 0; a < attempts; ++a) {
      // LINE_OF_DANCE is possible only when the dance as a whole has a path; a path of the section
      // alone does not count.
      const int32_t kind = draw_general_kind(race(), form.motion_path != -1);
      if (std::find(used_by_dance.begin(), used_by_dance.end(), kind) != used_by_dance.end() || has_kind(record, kind))
        continue;
      bool needed = false;
      int32_t q = choose_dance_quality(kind, needed);
      // A banned quality is dropped and the element kept without one, unless its kind cannot do
      // without; then the whole element is skipped and the attempt is spent.
      if (q != -1 && table.marked[q]) q = -1;
      if (needed && q == -1) continue;
      const bool performed_group = performed && form.group_kind == GROUP;
      const int32_t flags = element_flags(kind, performed_group, group_bits | section_bits,
                                          group_bits != 0 || section_bits != 0, form.group_kind == PARTNER);
      add_feature(record, kind, q, amount_for(kind), flags);
    }
  }

  void fill_move(dance_form_movest &move, const std::vector<int32_t> &used_before)
  {
    // A fundamental move has more than one pass only one time in nine, and then two to four; other
    // moves have one.
    int32_t passes = 1;
    if (move.flags & DANCE_MOVE_FUNDAMENTAL) {
      if (random_one_in(3) && random_one_in(3)) passes = 2 + random_below_int(3);
    } else {
      random_one_in(3);
    }
    for (int32_t pass = 0; pass < passes; ++pass) {
      // The list starts afresh in each pass, so a kind may return in a later pass but not within
      // the same one.
      std::vector<int32_t> used = used_before;
      if ((move.flags & DANCE_MOVE_BASIC) && !move.feature_kinds.empty()) used.push_back(move.feature_kinds[0]);
      // A basic movement already has its step and may get nothing more, 0 to 3 elements; other
      // moves aim at 1 to 4.
      const int32_t count = ((move.flags & DANCE_MOVE_BASIC) ? 0 : 1) + random_below_int(4);
      int32_t added = 0, retries = 0;
      bool first_draw = true;
      while (added < count) {
        const int32_t kind = draw_move_kind(move.flags, first_draw, race(), form.motion_path != -1);
        first_draw = false;
        bool needed = false;
        int32_t q = -1;
        bool failure = std::find(used.begin(), used.end(), kind) != used.end();
        if (!failure) {
          // Noted before the quality is chosen, so a kind refused over its quality is not tried
          // again in this pass.
          used.push_back(kind);
          q = choose_dance_quality(kind, needed);
          if (q != -1 && table.marked[q]) {
            if (needed) failure = true;
            else q = -1;
          }
          if (needed && q == -1) failure = true;
        }
        if (failure) {
          // With many kinds used up the tables may offer nothing new. From the 101st failure on,
          // each failure fills one place, so a pass that wants 3 elements and finds none ends
          // after 103.
          if (++retries > 100) ++added;
          continue;
        }
        int32_t flags = element_flags(kind, performed && form.group_kind == GROUP, group_bits, group_bits != 0,
                                      form.group_kind == PARTNER);
        // The first element of a move has neither flag. Later ones get 1, except that the element
        // opening a further pass gets 2. A basic movement's step counts as its first element, so
        // what follows it starts with 1.
        if (!move.feature_kinds.empty()) flags |= (pass > 0 && added == 0) ? 2 : 1;
        add_feature(move, kind, q, amount_for(kind), flags);
        ++added;
      }
    }
  }
};

}  // namespace

// Picks a quality that suits the element kind, or -1 for none, and reports in needed whether the
// kind makes no sense without one. It does not look at the banned table; callers test the result
// against it themselves.
int32_t choose_dance_quality(int32_t kind, bool &needed)
{
  static const std::vector<int32_t> STEPS = {GRACEFUL, DELICATE, ELABORATE, FLUID, SHARP_EDGED, STRAIGHT_LINED,
                                             ENERGETIC, LIVELY};
  static const std::vector<int32_t> TURNS = {GRACEFUL, FLUID, SHARP_EDGED, LARGE, SOFT, JERKING, POWERFUL};
  static const std::vector<int32_t> FACES = {EXPRESSIVE, SUBTLE, PASSIONATE, PROUD, JOYOUS, SERENE};
  static const std::vector<int32_t> HANDS = {DELICATE, ELABORATE, EXPRESSIVE, REFINED, SHARP_EDGED, FLUID, UNDULATING};
  static const std::vector<int32_t> WALKS = {PROUD, SLUGGISH, RELAXED, ENERGETIC, SPRIGHTLY};
  static const std::vector<int32_t> LEAPS = {HIGH, LOW, LARGE, ENERGETIC, POWERFUL, WEIGHTLESS};
  static const std::vector<int32_t> KICKS = {HIGH, LOW, SHARP_EDGED, POWERFUL, ABORTED};
  static const std::vector<int32_t> LIFTS = {HIGH, LOW, GRACEFUL, DELICATE, PARTIALLY_REALIZED};
  static const std::vector<int32_t> LEVELS = {HIGH, LOW};
  static const std::vector<int32_t> ARMS = {GRACEFUL, REFINED, STRONG, DELICATE, UNDULATING};
  static const std::vector<int32_t> SPINS = {FLUID, JERKING, ENERGETIC, TWISTING};
  static const std::vector<int32_t> BODIES = {UNDULATING, JERKING, TWISTING, SINUOUS, SENSUAL};
  static const std::vector<int32_t> BENDS = {SINUOUS, UNDULATING, FLUID, SUBTLE};
  static const std::vector<int32_t> FEET = {LOUDLY_PERCUSSIVE, SOFTLY_PERCUSSIVE, ELABORATE, DELICATE};
  static const std::vector<int32_t> LINES = {FLUID, ENERGETIC, STRAIGHT_LINED};
  const std::vector<int32_t> *list = nullptr;
  needed = false;
  // Kinds without a list, such as 5, fall through to -1 with needed left false.
  if (kind >= 0 && kind <= 4) list = &STEPS;
  else if (kind == TURN) list = &TURNS;
  else if (kind == FACIAL_EXPRESSION) list = &FACES, needed = true;
  else if (kind == HAND_GESTURE) list = &HANDS;
  else if (kind >= STRAIGHT_WALK && kind <= RUN) list = &WALKS;
  else if (kind == LEAP) list = &LEAPS;
  else if (kind >= KICK && kind <= RIGHT_KICK) list = &KICKS;
  else if (kind >= LEG_LIFT && kind <= RIGHT_LEG_LIFT) list = &LIFTS;
  else if (kind == BODY_LEVEL) list = &LEVELS, needed = true;
  else if (kind == BODY_LEVEL_CHANGE || kind == SPIN) list = &SPINS;
  else if (kind >= ARM_CARRIAGE && kind <= RAISED_ARM) list = &ARMS;
  else if (kind == INDEPENDENT_MOVEMENT) list = &BODIES;
  else if (kind >= SWAY && kind <= RIGHTWARD_BEND) list = &BENDS;
  else if (kind == FOOTWORK) list = &FEET;
  else if (kind == LINE_OF_DANCE) list = &LINES;
  if (!list) return -1;
  // Where a quality is optional, half of the elements go without.
  if (!needed && random_one_in(2)) return -1;
  return (*list)[size_t(random_below_int(int32_t(list->size())))];
}

void mark_quality_conflicts(int32_t quality, bool *table)
{
  // Each pair stands here once, because the loop tests both of its sides.
  static const std::pair<int32_t, int32_t> CLASHES[] = {
      {GRACEFUL, GROTESQUE}, {GRACEFUL, CRUDE},      {GRACEFUL, JERKING},     {SERENE, AGGRESSIVE},
      {SERENE, ENERGETIC},   {CALM, JERKING},        {CALM, INTENSE},         {CALM, VIVACIOUS},
      {CALM, AGGRESSIVE},    {REFINED, CRUDE},       {REFINED, DEBAUCHED},    {UNDERSTATED, FLAMBOYANT},
      {UNDERSTATED, ELABORATE}, {DELICATE, STRONG},  {DELICATE, POWERFUL},    {DELICATE, AGGRESSIVE},
      {WEIGHTLESS, SLUGGISH}, {WEIGHTLESS, POWERFUL}, {FLUID, JERKING},       {FLUID, SHARP_EDGED},
      {SOFT, LOUDLY_PERCUSSIVE}, {HIGH, LOW},        {ENERGETIC, SLUGGISH},   {ENERGETIC, RELAXED},
      {ENERGETIC, PASSIVE},  {PASSIONATE, PASSIVE},  {PASSIONATE, RELAXED},   {VIVACIOUS, SLUGGISH},
      {LIVELY, SLUGGISH},    {SPIRITED, PASSIVE},    {VIGOROUS, SLUGGISH},    {INTENSE, RELAXED},
      {AGGRESSIVE, PASSIVE}, {POWERFUL, SUBTLE},     {FLAMBOYANT, SUBTLE},    {SPRIGHTLY, SLUGGISH},
      {STRAIGHT_LINED, UNDULATING}, {STRAIGHT_LINED, SINUOUS}, {STRAIGHT_LINED, TWISTING}};
  // Numbers outside the range, such as -1 for no quality, change nothing. The table must have
  // QUALITY_COUNT entries.
  if (quality < 0 || quality >= QUALITY_COUNT) return;
  table[quality] = true;
  // Only direct clashes are marked. CALM bans itself, JERKING, INTENSE, VIVACIOUS and AGGRESSIVE;
  // FLUID stays open although it clashes with JERKING.
  for (const auto &[a, b] : CLASHES) {
    if (a == quality) table[b] = true;
    if (b == quality) table[a] = true;
  }
}

namespace {

// A wild creature of the creator's place, -1 for none: mostly of its surface,
// else of a layer under it.
int32_t wild_creature_of_place(const art_form_contextst &context)
{
  // With site_value2 below 1 the surface is certain. Otherwise it has four chances in five when
  // site_value1 is below 1, and none when it is not.
  const bool surface = context.site_value2 < 1 || (context.site_value1 < 1 && random_chance(4, 5));
  std::vector<wild_candidatest> candidates;
  if (surface) {
    candidates = surface_wild_creatures(context);
    // Tested first so that the filter cannot empty a list that had candidates.
    if (any_aligned(candidates) && random_one_in(2)) keep_only_aligned(candidates);
  } else {
    candidates = underground_wild_creatures(context);
  }
  if (candidates.empty()) return -1;
  return candidates[size_t(random_below_int(int32_t(candidates.size())))].race;
}

// A performed dance may act out the author's own history: a figure met in the
// events the author took part in, or one of those events.
void draw_performed_story(dance_formst &form, const history_figurest &author)
{
  std::vector<const history_eventst *> lived;
  for (const history_eventst *event : world.history.events) {
    // Stops at the first 1000 events found, in the order of the history, which bounds the list for
    // a long-lived author.
    if (lived.size() >= 1000) break;
    if (event && event->involves_figure(author.global_id)) lived.push_back(event);
  }
  if (lived.empty()) return;
  std::vector<int32_t> figures;
  // Ten draws with repetition, so one event may come up twice; the check below keeps each figure
  // once, however many events name it.
  for (int draw = 0; draw < 10; ++draw) {
    std::vector<int32_t> related;
    lived[random_below(uint32_t(lived.size()))]->get_related_figures(related);
    for (int32_t id : related)
      if (std::find(figures.begin(), figures.end(), id) == figures.end()) figures.push_back(id);
  }
  std::sort(figures.begin(), figures.end());
  // Without figures the story is always an event. That event is drawn anew from the whole list and
  // need not be one of the ten looked at above.
  if (!figures.empty() && random_one_in(2))
    form.story_hfid = figures[random_below(uint32_t(figures.size()))];
  else
    form.story_event_id = lived[random_below(uint32_t(lived.size()))]->id;
}

}  // namespace

// Runs the numbered steps on a form that should still have its starting values, with its id
// already given, since the history record at the end uses it. The use counts in the context are
// raised as choices are made, so further dances made with the same context lean towards music and
// contexts used less.
void generate_dance_form(const historical_entityst &entity, dance_formst &form, culture_word_listst &words,
                         const history_figurest *author, art_form_contextst &context)
{
  // The braces fill the members in their declared order, so a member inserted in the struct shifts
  // these values.
  dance_buildert d{entity, form, words, context, nullptr, {}, 0, false};
  // 1. Origin.
  const bool troupe = entity.type == ENTITY_TYPE_PERFORMANCE_TROUPE;
  // Exactly one origin is set: the entity when there is no author, or for half of a troupe's
  // dances, and otherwise the author.
  if (!author || (troupe && random_one_in(2))) form.originating_entity_id = entity.id;
  else form.author_hfid = author->global_id;
  // 2. Music from a composition the author wrote.
  if (const written_contentst *piece = draw_authored_work(author, WRITTEN_CONTENT_MUSICAL_COMPOSITION)) {
    form.musical_composition_id = piece->id;
    d.music = find_in_id_vector_or_null(world.musical_forms, piece->form_id);
  }
  // 3. Music from the culture.
  if (form.musical_composition_id == -1 && !entity.musical_form_ids.empty()) {
    const std::vector<int32_t> &ids = entity.musical_form_ids;
    int32_t chosen = -1;
    if (form.originating_entity_id == entity.id && troupe) {
      // Looks up to 20 times for music of purpose 0 or 1. If none turns up, the last form drawn is
      // kept, whatever its purpose.
      for (int draw = 0; draw < 20; ++draw) {
        chosen = ids[size_t(random_below_int(int32_t(ids.size())))];
        const musical_formst *m = find_in_id_vector_or_null(world.musical_forms, chosen);
        if (m && (m->purpose == 0 || m->purpose == 1)) break;
      }
    } else {
      std::vector<std::pair<int32_t, int32_t>> &uses = context.musical_form_uses;
      int32_t best = -1;
      for (int draw = 0; draw < 5; ++draw) {
        const int32_t id = ids[size_t(random_below_int(int32_t(ids.size())))];
        auto it = std::find_if(uses.begin(), uses.end(), [id](const auto &u) { return u.first == id; });
        // A form not yet counted wins at once and ends the draws. Otherwise the least used of the
        // five is taken: with counts of 3, 1 and 2 among those drawn, the one used once.
        if (it == uses.end()) {
          uses.push_back({id, 0});
          best = int32_t(uses.size()) - 1;
          break;
        }
        if (best == -1 || it->second < uses[size_t(best)].second) best = int32_t(it - uses.begin());
      }
      // The list of ids is not empty here, so at least one draw has set best.
      ++uses[size_t(best)].second;
      chosen = uses[size_t(best)].first;
    }
    form.musical_form_id = chosen;
    d.music = find_in_id_vector_or_null(world.musical_forms, chosen);
  }
  const musical_formst *music = d.music;
  // 4. Context.
  form.context = -1;
  for (int pass = 0; pass < 100 && form.context == -1; ++pass) {
    int32_t candidate = -1;
    for (int c = 0; c < 5; ++c) {
      int32_t drawn = PERFORMANCE;
      if (music) {
        switch (music->purpose) {
        case 0: {
          static const int32_t ENTERTAINMENT[3] = {PARTICIPATION, SOCIAL, PERFORMANCE};
          drawn = ENTERTAINMENT[random_below_int(3)];
          break;
        }
        case 1: drawn = random_below_int(2) == 0 ? CELEBRATION : WAR; break;
        case 2: drawn = SACRED; break;
        case 3: drawn = WAR; break;
        default: drawn = PERFORMANCE; break;
        }
      } else {
        drawn = random_below_int(6);
      }
      // The first of the five draws stands unless a later one has been used strictly less, so ties
      // go to the earlier draw.
      if (candidate == -1 || context.dance_context_uses[drawn] < context.dance_context_uses[candidate]) candidate = drawn;
    }
    // The allowed marks bind only the first nine passes. After that just the music can refuse a
    // context, so a culture that allows little still gets a dance.
    bool refused = pass < 9 && !context.dance_context_allowed[candidate];
    if (music) {
      // Music limits the participatory contexts: more than three passages rule out PARTICIPATION,
      // and a passage with a rhythm of its own rules out all three.
      if (candidate == PARTICIPATION && music->passages.size() > 3) refused = true;
      if (participatory(candidate))
        for (const musical_form_passagest *p : music->passages) refused = refused || p->rhythm_id != -1;
    }
    if (!refused) form.context = candidate;
  }
  // If all 100 passes were refused, PERFORMANCE is taken, which no rule about the music excludes.
  if (form.context == -1) form.context = PERFORMANCE;
  ++context.dance_context_uses[form.context];
  // Has to be set before the steps below, which read it here and inside the builder.
  d.performed = !participatory(form.context);
  // 5, 6.
  if (d.performed && random_one_in(2)) form.flags |= 1;
  // One section per passage, in order. Music with a single passage needs no division, so the dance
  // then has no sections.
  if (music && music->passages.size() > 1)
    for (size_t i = 0; i < music->passages.size(); ++i) {
      auto *section = new dance_form_sectionst();
      section->musical_passage = int32_t(i);
      form.sections.push_back(section);
    }
  // 7. Beats and the basic movement of the whole dance.
  bool sections_beat = false;
  if (random_one_in(2) && context.race.stance_parts > 0 && music) {
    const int32_t b = beat_count_of(music->rhythm_id, music->rhythm_composite, music->rhythm_pattern);
    if (b < 2) {
      // The music as a whole gives no usable beat, so each section may look for its own. A
      // participatory dance with more than two sections is left without.
      if (!(participatory(form.context) && form.sections.size() > 2)) sections_beat = true;
    } else {
      form.basic_move = d.basic_movement(b);
    }
  }
  // 8. Fundamental positions and moves.
  if (d.performed) {
    if (random_one_in(3)) {
      // Positions and fundamental moves get only a flag and a name here. Their elements wait for
      // the moves step, when the path, group bits and banned qualities are settled.
      const int32_t count = 1 + random_below_int(5);
      for (int32_t i = 0; i < count; ++i) {
        auto *move = new dance_form_movest();
        move->flags = DANCE_MOVE_POSITION;
        move->name = take_culture_word(words);
        form.moves.push_back(move);
      }
    }
    if (random_one_in(3)) {
      int32_t count = 0;
      // Gives 1 to 5 moves in six cases of nine, 6 to 10 in two and 11 to 15 in one.
      if (random_chance(2, 3)) count = 1 + random_below_int(5);
      else if (random_chance(2, 3)) count = 6 + random_below_int(5);
      else count = 11 + random_below_int(5);
      for (int32_t i = 0; i < count; ++i) {
        auto *move = new dance_form_movest();
        move->flags = DANCE_MOVE_FUNDAMENTAL;
        move->name = take_culture_word(words);
        form.moves.push_back(move);
      }
    }
  }
  // 9, 10. Story and its figure.
  if (music && random_one_in(2)) {
    const bool sung = music->poetic_form_id != -1 || music->written_content_id != -1;
    if ((form.context == CELEBRATION || form.context == SACRED || form.context == PERFORMANCE) && sung)
      form.story_flags |= 1;
    else if (form.context == SACRED && !sung && music->purpose == 2 && music->deity_hfid != -1)
      form.story_hfid = music->deity_hfid;
    else if (form.context == PERFORMANCE && !sung && author && random_one_in(5))
      draw_performed_story(form, *author);
  }
  int32_t story_figure = form.story_hfid;
  // A sacred dance to music of purpose 2 takes its mood and name from the deity even when no story
  // was recorded. Only the local value is set; the form itself still names no story.
  if (story_figure == -1 && form.context == SACRED && music && music->purpose == 2) story_figure = music->deity_hfid;
  const history_figurest *story = story_figure == -1 ? nullptr : world.history.find_figure(story_figure);
  // 11. Dancers.
  const int32_t *values = context.values;
  // Both values must be below -10; such a culture dances alone where the context leaves the
  // choice.
  const bool unsocial = values[HARMONY] < -10 && values[COOPERATION] < -10;
  switch (form.context) {
  case SOCIAL: form.group_kind = random_below_int(2) == 0 ? PARTNER : GROUP; break;
  case PERFORMANCE: form.group_kind = unsocial ? SOLO : random_below_int(3); break;
  case PARTICIPATION:
  case WAR: form.group_kind = GROUP; break;
  default: form.group_kind = (unsocial || random_one_in(2)) ? SOLO : GROUP; break;
  }
  if (form.group_kind != SOLO) {
    form.formation = random_below_int(5);
    form.min_dancers = form.max_dancers = -1;
    // Only a partner dance can get counts other than -1, and then both are 1.
    if (form.group_kind == PARTNER && random_one_in(5)) form.min_dancers = form.max_dancers = 1;
  }
  // 12. Path.
  bool sections_path = false;
  if (random_one_in(3)) {
    // Of all dances, two in nine get one path for the whole and one in nine leaves the path to its
    // sections.
    if (random_chance(2, 3)) d.draw_path(form.motion_path);
    else sections_path = true;
  }
  // 13. Partners.
  bool sections_partners = false, sections_changes = false;
  if (form.group_kind == PARTNER) {
    if (!d.performed || random_chance(2, 3)) d.draw_partnering(form.partner_distance, form.partner_cue, form.partner_cue_detail);
    else sections_partners = true;
    if (random_one_in(2)) {
      if (!d.performed || random_chance(2, 3)) {
        // Changes 0 and 1 need a path to move along. Without one the draw is repeated until it
        // gives 2 or 3.
        int32_t change = random_below_int(4);
        while (change <= 1 && form.motion_path == -1) change = random_below_int(4);
        form.partner_changes.push_back(change);
      } else {
        sections_changes = true;
      }
    }
  }
  // 14. The qualities this dance must not use.
  qualities_tablest &table = d.table;
  // The culture's bans come first so that the story figure can lift them afterwards. A culture
  // with TRANQUILITY above 10 bans JERKING, but a figure of SPHERE_CHAOS opens it again.
  if (!d.performed) table.mark({REFINED, ELABORATE, WEIGHTLESS, SUBTLE});
  if (values[STOICISM] > 10) table.mark({EXPRESSIVE, JOYOUS, FLAMBOYANT});
  if (values[DECORUM] > 10) table.mark({GROTESQUE, CRUDE});
  if (values[POWER] > 10) table.mark({PASSIVE});
  if (values[ROMANCE] < -10) table.mark({SENSUAL, DEBAUCHED});
  if (values[TRANQUILITY] > 10)
    table.mark({JERKING, SHARP_EDGED, ENERGETIC, PASSIONATE, VIVACIOUS, LIVELY, SPIRITED, VIGOROUS, INTENSE, AGGRESSIVE,
                POWERFUL, LOUDLY_PERCUSSIVE, ABORTED});
  if (values[TRANQUILITY] < -10) table.mark({GRACEFUL, SERENE, CALM, UNDERSTATED, RELAXED, PASSIVE});
  if (story) {
    // The story figure's spheres first lift marks, then set their own.
    const std::initializer_list<int32_t> chaos = {JERKING, SHARP_EDGED, ENERGETIC, PASSIONATE, VIVACIOUS,
                                                  LIVELY, SPIRITED, VIGOROUS, INTENSE, AGGRESSIVE,
                                                  POWERFUL, LOUDLY_PERCUSSIVE, ABORTED};
    const std::initializer_list<int32_t> peace = {GRACEFUL, SERENE, CALM, UNDERSTATED, RELAXED, PASSIVE};
    const std::initializer_list<int32_t> strength = {ENERGETIC, VIVACIOUS, LIVELY, SPIRITED, VIGOROUS,
                                                     INTENSE, AGGRESSIVE, POWERFUL, LOUDLY_PERCUSSIVE};
    // Lifting and setting are separate loops so that the order of the spheres does not matter.
    // With SPHERE_CHAOS and SPHERE_PEACE together, each still sets its bans; in a single loop the
    // later sphere would lift those of the earlier.
    for (int16_t sphere : story->spheres) {
      switch (sphere) {
      case SPHERE_BEAUTY: table.clear({GRACEFUL}); break;
      case SPHERE_BLIGHT:
      case SPHERE_DEFORMITY:
      case SPHERE_DISEASE:
      case SPHERE_MUCK: table.clear({GROTESQUE, CRUDE}); break;
      case SPHERE_DEPRAVITY: table.clear({GROTESQUE, DEBAUCHED}); break;
      case SPHERE_FERTILITY:
      case SPHERE_LOVE: table.clear({SENSUAL}); break;
      case SPHERE_HAPPINESS: table.clear({JOYOUS}); break;
      case SPHERE_LUST: table.clear({SENSUAL, DEBAUCHED}); break;
      case SPHERE_MISERY:
      case SPHERE_SUICIDE:
      case SPHERE_THRALLDOM:
      case SPHERE_TREACHERY: table.clear({GROTESQUE}); break;
      case SPHERE_MURDER:
      case SPHERE_NIGHTMARES:
      case SPHERE_TORTURE:
        table.clear({GROTESQUE, CRUDE});
        table.clear(chaos);
        break;
      case SPHERE_CHAOS: table.clear(chaos); break;
      case SPHERE_PEACE: table.clear(peace); break;
      case SPHERE_REVELRY: table.clear({JOYOUS, EXPRESSIVE, FLAMBOYANT}); break;
      case SPHERE_STRENGTH:
      case SPHERE_VALOR: table.clear(strength); break;
      default: break;
      }
    }
    for (int16_t sphere : story->spheres) {
      switch (sphere) {
      case SPHERE_BEAUTY: table.mark({GROTESQUE, CRUDE}); break;
      case SPHERE_BLIGHT:
      case SPHERE_DEFORMITY:
      case SPHERE_DISEASE:
      case SPHERE_MUCK: table.mark({JOYOUS, ENERGETIC, PASSIONATE, VIVACIOUS, LIVELY, SPIRITED, VIGOROUS}); break;
      case SPHERE_CHAOS: table.mark({GRACEFUL, SERENE, CALM, UNDERSTATED, RELAXED}); break;
      case SPHERE_MISERY:
      case SPHERE_MURDER:
      case SPHERE_NIGHTMARES:
      case SPHERE_SUICIDE:
      case SPHERE_THRALLDOM:
      case SPHERE_TORTURE:
      case SPHERE_TREACHERY: table.mark({JOYOUS, LIVELY}); break;
      case SPHERE_PEACE: table.mark(chaos); break;
      case SPHERE_SILENCE: table.mark({LOUDLY_PERCUSSIVE, SOFTLY_PERCUSSIVE}); break;
      case SPHERE_STRENGTH:
      case SPHERE_VALOR: table.mark({PASSIVE}); break;
      default: break;
      }
    }
  }
  // 15, 16. Qualities and group features of the whole dance.
  d.add_qualities(form, nullptr);
  if (d.performed && form.group_kind == GROUP)
    for (int32_t bit : {4, 8, 16, 32})
      if (random_one_in(30)) {
        // Kind 5 with quality -1 carries nothing but the group bit.
        add_feature(form, 5, -1, 0, bit);
        // Remembered so that sections skip this bit and elements rarely add others.
        d.group_bits |= bit;
      }
  // 17. Imitated creature.
  auto can_learn = [](int32_t race) {
    const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
    if (race < 0 || race >= int32_t(creatures.size())) return false;
    // One caste that learns is enough for the whole race.
    for (const caste_rawst *c : creatures[size_t(race)]->caste)
      if (c && c->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return true;
    return false;
  };
  // A missing story, or a figure without a race, counts as learning and leads to the rare wild
  // creature. The value is false only when there is a story figure, which is why the other branch
  // can use it unchecked.
  const bool story_learns = !story || story->race == -1 || can_learn(story->race);
  if (story_learns) {
    // Needs a culture with NATURE above 10 and a known place, and even then happens one time in
    // fifty.
    if (random_one_in(50) && context.values[NATURE] > 10 && context.x != -1)
      form.imitated_creature_id = wild_creature_of_place(context);
  } else if (random_one_in(3)) {
    form.imitated_creature_id = story->race;
  }
  // 18. Movement elements of the whole dance.
  d.add_elements(form, {}, 0);
  // 19. Sections.
  for (dance_form_sectionst *section : form.sections) {
    const musical_form_passagest *passage =
        music && section->musical_passage >= 0 && section->musical_passage < int32_t(music->passages.size())
            ? music->passages[size_t(section->musical_passage)]
            : nullptr;
    // This mark is set only when there is music, so the branch may use the music without a check.
    if (sections_beat && random_one_in(2)) {
      int32_t b = 0;
      // The passage's rhythm counts only when the music names none of its own.
      if (music->rhythm_id == -1 && passage)
        b = beat_count_of(passage->rhythm_id, passage->rhythm_composite, passage->rhythm_pattern);
      else
        b = beat_count_of(music->rhythm_id, music->rhythm_composite, music->rhythm_pattern);
      section->basic_move = d.basic_movement(b);
    }
    if (sections_path && random_one_in(2)) d.draw_path(section->motion_path);
    if (sections_partners) d.draw_partnering(section->partner_distance, section->partner_cue, section->partner_cue_detail);
    if (sections_changes && random_one_in(2)) {
      // Changes 0 and 1 are open here if either the dance or this section has a path.
      int32_t change = random_below_int(4);
      while (change <= 1 && form.motion_path == -1 && section->motion_path == -1) change = random_below_int(4);
      section->partner_changes.push_back(change);
    }
    // Passing the table only says that this is a section; its clashes stay out of the shared
    // table, so one section does not restrict the next.
    d.add_qualities(*section, &table);
    int32_t section_bits = 0;
    if (d.performed && form.group_kind == GROUP)
      for (int32_t bit : {4, 8, 16, 32})
        if (!(d.group_bits & bit) && random_one_in(30)) {
          add_feature(*section, 5, -1, 0, bit);
          section_bits |= bit;
        }
    // A section imitates a creature only when the dance as a whole does not, and at longer odds:
    // one in 200 for a wild creature, one in six for the story figure's race.
    if (form.imitated_creature_id == -1) {
      if (story_learns) {
        if (random_one_in(200) && context.values[NATURE] > 10 && context.x != -1)
          section->imitated_creature_id = wild_creature_of_place(context);
      } else if (random_one_in(6)) {
        section->imitated_creature_id = story->race;
      }
    }
    // The dance's own kinds are handed over so that a section adds only elements the whole dance
    // does not already have.
    d.add_elements(*section, form.feature_kinds, section_bits);
  }
  // 20. Moves.
  for (size_t m = 0; m < form.moves.size(); ++m) {
    dance_form_movest &move = *form.moves[m];
    if ((move.flags & DANCE_MOVE_BASIC) && random_chance(2, 3) && !move.feature_kinds.empty()) {
      // Steps 0 to 4 do not need a quality, so the first draw already ends the loop, with -1 if
      // the quality drawn is banned.
      for (int draw = 0; draw < 101; ++draw) {
        bool needed = false;
        int32_t q = choose_dance_quality(move.feature_kinds[0], needed);
        if (q != -1 && table.marked[q]) q = -1;
        if (q != -1 || !needed) {
          move.feature_qualities[0] = q;
          break;
        }
      }
    }
    std::vector<int32_t> used;
    // A basic movement avoids the elements of whatever is danced with it: the whole dance, and
    // either every section, if it is the dance's own movement, or those sections that use it.
    // Other moves start with an empty list.
    if (move.flags & DANCE_MOVE_BASIC) {
      used = form.feature_kinds;
      for (const dance_form_sectionst *s : form.sections)
        if (int32_t(m) == form.basic_move || s->basic_move == int32_t(m))
          used.insert(used.end(), s->feature_kinds.begin(), s->feature_kinds.end());
    }
    d.fill_move(move, used);
  }
  // 21. Name.
  int32_t language = -1;
  // Stays -1 when the entity has no raw definition to name a translation.
  if (entity.entity_raw) language = world.language.find_translation(entity.entity_raw->translation_token);
  // The name follows the story figure's spheres; without a figure, or with one that has none, the
  // dance sphere stands in.
  const std::vector<int16_t> spheres =
      story && !story->spheres.empty() ? story->spheres : std::vector<int16_t>{int16_t(SPHERE_DANCE)};
  build_name_words_from_spheres(world.language, form.name, NAME_TYPE_DANCE_FORM, language, spheres);
  // 22. The author's devising goes into the history.
  if (author) record_dance_form_created(*author, form.id, story ? story->global_id : -1);
}
