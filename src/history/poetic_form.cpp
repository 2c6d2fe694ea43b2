/*
 * Rolls the rules of a poetic form and words them in English. generate_poetic_form draws subjects,
 * purposes and moods, turns them into a length and parts, and then adds voices, devices, metre,
 * refrains, rhyme, parallelism and a name; later steps read what earlier ones set, so their order
 * matters. A choice made for the whole poem is stored on the form, a varying one on the parts or,
 * in a single stanza, in per-line lists. describe_poetic_form reads those levels back and lets
 * unset values stay silent. The numbers drawn for subjects, purposes, moods and feet are indexes
 * into the word tables of the second half.
 */
#include "history/poetic_form.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/name_vocab.h"
#include "defs/world_raws.h"
#include "history/art_form_place.h"
#include "history/art_form_words.h"
#include "history/art_forms.h"
#include "history/culture_word_list.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_art_form_created.h"
#include "history/history_text_context.h"
#include "history/language.h"
#include "history/link_phrases.h"
#include "history/sphere_names.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// Indexes into PURPOSES. Numbers 10 to 21 are left out, among them those that need something
// before them, such as "to synthesize previous ideas".
const int32_t SINGLE_PURPOSES[11] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 8, 22};

// Devices a part or a line may be asked for, in the order of their draws.
const uint32_t PART_DEVICES[22] = {8,      16,     32,      512,     1024,    2048,    4096,    8192,
                                   32768,  65536,  131072,  262144,  524288,  1048576, 2097152, 4194304,
                                   64,     1,      2,       4,       128,     256};
// Drops 128 and 256, which concern reading across several lines and have no wording for a single
// line in describe_part.
constexpr int LINE_DEVICE_COUNT = 20;  // the first twenty of the list

// -1 means unset. Details run parallel to subjects. A list of one speaks for the whole poem; a
// longer one has an entry for each section in turn.
struct planst {
  std::vector<int32_t> subjects{-1};
  std::vector<int32_t> details{-1};
  std::vector<int32_t> purposes{-1};
};

// Without a subject figure one of three shapes is drawn: one subject with one purpose, one subject
// with a chain of purposes, or a run of subjects through time. With a subject figure the plan is
// about it or one of its spheres.
planst draw_plan(const poetic_formst &form)
{
  planst plan;
  if (form.subject_hfid == -1) {
    switch (random_below_int(3)) {
    case 0:
      // One time in ten the value stays -1, which leaves the subject open; the purpose below works
      // the same way.
      if (!random_one_in(10)) plan.subjects[0] = random_below_int(21);
      if (!random_one_in(10)) plan.purposes[0] = SINGLE_PURPOSES[random_below_int(11)];
      break;
    case 1: {
      if (!random_one_in(10)) plan.subjects[0] = random_below_int(21);
      switch (random_below_int(8)) {
      case 0: {
        static const int32_t P7[7] = {0, 3, 6, 9, 7, 8, 22};
        plan.purposes = {P7[random_below_int(7)], 18, 21};
        break;
      }
      // These chains read as an argument: an assertion, a counter-assertion, then a synthesis.
      case 1: plan.purposes = {10, 11, 13}; break;
      case 2: plan.purposes = {12, 10}; break;
      case 3: {
        static const int32_t P7[7] = {0, 3, 6, 9, 7, 8, 22};
        plan.purposes = {P7[random_below_int(7)], 14, 17};
        break;
      }
      case 4: {
        static const int32_t LAST[3] = {4, 5, 9};
        plan.purposes = {0, 14, LAST[random_below_int(3)]};
        break;
      }
      case 5: plan.purposes = {10, 15}; break;
      case 6: plan.purposes = {10, 16}; break;
      // The one draw left, 7: grief, followed by consolation or the refusal of it.
      default: {
        static const int32_t LAST[2] = {19, 20};
        plan.purposes = {7, LAST[random_below_int(2)]};
        break;
      }
      }
      break;
    }
    default:
      // Subjects 0, 1 and 2 are the past, current events and the future. Two sections go from the
      // past to one of the others; three go through all of them.
      if (random_below_int(2) == 0)
        plan.subjects = {0, random_one_in(2) ? 2 : 1};
      else
        plan.subjects = {0, 1, 2};
      // Details are read with the subject's index, so the list must grow along with it.
      plan.details.assign(plan.subjects.size(), -1);
      if (!random_one_in(10)) {
        if (random_below_int(2) == 0) {
          plan.purposes = {SINGLE_PURPOSES[random_below_int(11)]};
        } else {
          // One purpose for each subject: the first describes, the last is drawn from LAST. The
          // loop fills what lies between, which is the middle one of three and nothing when there
          // are two.
          plan.purposes.assign(plan.subjects.size(), 0);
          for (size_t i = 1; i + 1 < plan.subjects.size(); ++i) plan.purposes[i] = random_below_int(2) == 0 ? 14 : 21;
          static const int32_t LAST[4] = {14, 21, 17, 18};
          plan.purposes.back() = LAST[random_below_int(4)];
        }
      }
      break;
    }
    return plan;
  }
  // A form devoted to a figure: the figure itself, or one of its spheres.
  plan.subjects[0] = 19;
  // What the detail means depends on the subject: a figure id for subject 19, a sphere for subject
  // 20.
  plan.details[0] = form.subject_hfid;
  // One time in three a sphere of the figure is taken instead. If the figure can't be found or has
  // no spheres, the plan falls through and stays with the figure itself.
  if (random_one_in(3)) {
    const history_figurest *figure = world.history.find_figure(form.subject_hfid);
    if (figure && !figure->spheres.empty()) {
      plan.subjects[0] = 20;
      plan.details[0] = figure->spheres[size_t(random_below_int(int32_t(figure->spheres.size())))];
      if (!random_one_in(10)) {
        static const int32_t SPHERE_PURPOSES[4] = {0, 6, 9, 8};
        plan.purposes[0] = SPHERE_PURPOSES[random_below_int(4)];
      }
      return plan;
    }
  }
  if (!random_one_in(10)) {
    static const int32_t FIGURE_PURPOSES[5] = {0, 6, 9, 8, 22};
    plan.purposes[0] = FIGURE_PURPOSES[random_below_int(5)];
  }
  return plan;
}

// One barred subject or purpose rejects the whole plan. The bounds match the culture's tables of
// 21 subjects and 23 purposes.
bool plan_allowed(const planst &plan, const art_form_contextst &context)
{
  // An unset subject or purpose asks nothing of the culture.
  for (int32_t s : plan.subjects)
    if (s >= 0 && s < 21 && !context.subject_allowed[s]) return false;
  for (int32_t p : plan.purposes)
    if (p >= 0 && p < 23 && !context.purpose_allowed[p]) return false;
  return true;
}

// Usually gives one mood for the whole poem. One time in ten, if the plan has several purposes or
// subjects, it gives one for each section: three purposes and one subject give three moods.
std::vector<int32_t> draw_moods(size_t purposes, size_t sections)
{
  std::vector<int32_t> moods;
  if (random_one_in(10) && (purposes > 1 || sections > 1)) {
    size_t count = std::max(purposes, sections);
    moods.push_back(random_below_int(7));
    while (moods.size() < count) {
      // Neighbouring sections differ in mood, but a mood may come back later, as in 2, 5, 2.
      int32_t m = random_below_int(7);
      while (m == moods.back()) m = random_below_int(7);
      moods.push_back(m);
    }
  } else {
    moods.push_back(random_below_int(7));
  }
  return moods;
}

// Returns an index into FEET and FOOT_NAMES. The rare patterns need a one in a hundred draw, bit 0
// of the entity's flags clear, and a form without syllable weight. The syllable weight feature
// must therefore be settled before the first call.
int32_t draw_foot_pattern(const historical_entityst &entity, const poetic_formst &form)
{
  static const int32_t COMMON[7] = {1, 2, 3, 5, 6, 7, 10};
  static const int32_t RARE[5] = {0, 4, 8, 9, 11};
  if (random_one_in(100) && !(entity.flags & 1) && !(form.features & POETIC_FEATURE_SYLLABLE_WEIGHT))
    return RARE[random_below_int(5)];
  return COMMON[random_below_int(7)];
}

// A third of the draws spread over 2 to 16 syllables, the rest stay within 5 to 10.
int32_t draw_syllables() { return random_one_in(3) ? 2 + random_below_int(15) : 5 + random_below_int(6); }

bool in_set(const std::vector<uint32_t> &set, uint32_t bit) { return std::find(set.begin(), set.end(), bit) != set.end(); }

// Gives 0, 1 or 2. Callers subtract it from the stanza's lines to see how many are free to rhyme
// or pair: five lines with one refrain leave four.
int32_t refrain_lines_with_id(const poetic_form_partst &part)
{
  return (part.refrain_id1 != -1) + (part.refrain_id2 != -1);
}

// Lines count from 1 here, while the per-line lists count from 0.
bool is_refrain_line(const poetic_form_partst &part, int32_t line)
{
  return (line == part.refrain_line1 && part.refrain_line1 != -1) ||
         (line == part.refrain_line2 && part.refrain_line2 != -1);
}

void add_sphere(std::vector<int16_t> &spheres, int16_t sphere) { spheres.push_back(sphere); }

// Turns a subject into the spheres its name words are drawn from. Subject 13, war, gives sphere
// 122, which append_poetic_subject words as the concept of war. Subjects without a case add
// nothing, and repeats are kept.
void spheres_of_subject(std::vector<int16_t> &spheres, int32_t subject, int32_t detail)
{
  switch (subject) {
  case 5: add_sphere(spheres, 127); break;
  case 8: add_sphere(spheres, 75); break;
  case 9: add_sphere(spheres, 60); break;
  case 10: add_sphere(spheres, 11); add_sphere(spheres, 30); break;
  case 11: add_sphere(spheres, 17); add_sphere(spheres, 34); add_sphere(spheres, 43); break;
  case 12: add_sphere(spheres, 113); break;
  case 13: add_sphere(spheres, 122); break;
  case 14: add_sphere(spheres, 48); break;
  case 15: add_sphere(spheres, 66); add_sphere(spheres, 67); break;
  case 16: add_sphere(spheres, 21); break;
  case 17: add_sphere(spheres, 89); add_sphere(spheres, 129); break;
  case 19:
    // The figure lends all its spheres; an unset or unknown figure lends none.
    if (const history_figurest *figure = detail == -1 ? nullptr : world.history.find_figure(detail))
      spheres.insert(spheres.end(), figure->spheres.begin(), figure->spheres.end());
    break;
  case 20:
    if (detail != -1) add_sphere(spheres, int16_t(detail));
    break;
  default: break;
  }
}

// An animal speaking the poem may be a wild creature of the creator's
// place: of a layer under it for a place with a way down, else of its
// surface.
void animal_voice(poetic_form_perspectivest &voice, const art_form_contextst *context)
{
  // Leaving here keeps the voice's id at -1, which the description words as "an animal".
  if (!random_one_in(2) || !context || context->x == -1) return;
  const int32_t draw = random_below_int(5);
  std::vector<wild_candidatest> candidates;
  // The lower layers need site_value2 above 0, and then either site_value1 above 0 or a draw of 0,
  // one in five. In any other case the surface creatures are used.
  if ((draw == 0 || context->site_value1 > 0) && context->site_value2 > 0) {
    candidates = underground_wild_creatures(*context);
  } else {
    candidates = surface_wild_creatures(*context);
    // Half the time the list is narrowed to the aligned creatures. The first test makes sure there
    // are some, so that narrowing can't empty it.
    if (any_aligned(candidates) && !random_one_in(2)) keep_only_aligned(candidates);
  }
  if (candidates.empty()) return;
  voice.id = candidates[size_t(random_below_int(int32_t(candidates.size())))].race;
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  const size_t castes = creatures[size_t(voice.id)]->caste.size();
  // Two times in three the caste stays at -1 and the voice is just the race.
  if (random_one_in(3) && castes > 0) voice.caste = random_below_int(int32_t(castes));
}

}  // namespace

// Creator, context and prosody may each be null. Without a creator the form belongs to the entity,
// without a context no culture rules are applied, and without a prosody the form gets neither
// rhyme nor metre. Results depend on the exact sequence of random draws, so moving a draw or the
// side of a test it stands on changes every form after it.
void generate_poetic_form(const historical_entityst &entity, poetic_formst &form, const history_figurest *creator,
                          const art_form_contextst *context, const language_prosodyst *prosody)
{
  // 1. Origin.
  if (!creator) {
    // Exactly one of entity and author is set. A creator's form goes to the entity in half the
    // cases, and then only if that entity is a performance troupe.
    form.originating_entity_id = entity.id;
  } else if (random_below_int(2) == 0 && entity.type == ENTITY_TYPE_PERFORMANCE_TROUPE) {
    form.originating_entity_id = entity.id;
  } else {
    form.author_hfid = creator->global_id;
  }
  // 2.
  if (!random_one_in(5)) form.flags |= POETIC_FORM_PRODUCES_POEMS;
  // 3. Language.
  bool metre_language = false;
  // A tonal or stress-based language can count its lines in feet; without either they are counted
  // in syllables in step 13.
  if (prosody) {
    if (prosody->flags & PROSODY_TONAL) form.flags |= POETIC_FORM_TONE_METRE;
    metre_language = (prosody->flags & (PROSODY_TONAL | PROSODY_STRESS_METRE)) != 0;
  }
  // 4. Subject figure.
  if (!creator) {
    // Now and then a form is devoted to one of the figures the culture
    // worships.
    if (random_one_in(4) && !entity.deity_ids.empty()) form.subject_hfid = entity.pick_random_listed_id();
  } else if (!random_one_in(2)) {
    // Looks for the creator's strongest link to a deity; of equal links the first is kept. The
    // form is devoted to that deity from a strength of 75 upward.
    const histfig_hf_linkst *strongest = nullptr;
    for (const histfig_hf_linkst *link : creator->histfig_links)
      if (link && link->get_type() == HISTFIG_HF_LINK_DEITY &&
          (!strongest || link->link_strength > strongest->link_strength))
        strongest = link;
    if (strongest && strongest->link_strength > 74) form.subject_hfid = strongest->target_hf;
  }
  // 5. Plan.
  planst plan;
  // Redraws the plan until the culture allows it. After a hundred tries the last plan stands,
  // barred or not, so this can't hang.
  for (int attempt = 0; attempt < 100; ++attempt) {
    plan = draw_plan(form);
    if (!context || plan_allowed(plan, *context)) break;
  }
  // 6. Concept spheres.
  for (size_t i = 0; i < plan.subjects.size(); ++i)
    if (plan.subjects[i] == 20 && plan.details[i] == -1 && !random_one_in(5)) {
      // Fills in a sphere for an abstract concept in four cases of five. Plans for a subject
      // figure already carry their sphere as detail and don't come here. The redraws for allowed
      // spheres also stop at a hundred.
      int32_t sphere = random_below_int(130);
      for (int draws = 1; context && !context->sphere_allowed[sphere] && draws < 100; ++draws) sphere = random_below_int(130);
      plan.details[i] = sphere;
    }
  // 7. Moods.
  std::vector<int32_t> moods{-1};
  // One form in ten has no mood. Otherwise the whole list is redrawn while any mood in it is
  // barred, up to a hundred times.
  if (!random_one_in(10))
    for (int attempt = 0; attempt < 100; ++attempt) {
      moods = draw_moods(plan.purposes.size(), plan.subjects.size());
      bool allowed = true;
      for (int32_t m : moods) allowed = allowed && (!context || context->mood_allowed[m]);
      if (allowed) break;
    }
  // 8. Length.
  const int32_t W = int32_t(std::max({plan.purposes.size(), moods.size(), plan.subjects.size()}));
  // W, the longest of the three lists, is the number of sections, from 1 to 3. A single stanza
  // gives each section a line of its own; otherwise each becomes a part.
  const bool single_stanza = random_one_in(2);
  int32_t L = 0;
  if (single_stanza) {
    L = random_below_int(5) + 1;
    // With several sections the stanza ends up with exactly W lines: for W = 3, a draw of 5 is cut
    // to 3 here and a draw of 1 is raised to 3 below.
    if (L > W && W > 1) L = W;
  } else if (!random_one_in(3)) {
    // Longer poems fall into three bands: 6 to 20 lines in two of three cases, 21 to 99 in two of
    // nine, and 100 to 1099 in the remaining one of nine.
    L = 6 + random_below_int(15);
  } else if (!random_one_in(3)) {
    L = 21 + random_below_int(79);
  } else {
    L = 100 + 10 * random_below_int(91) + random_below_int(100);
  }
  L = std::max(L, W);
  // Each section's share of the lines in hundredths. Three sections start at 33 each, so they add
  // up to 99 and the lines are rounded down.
  std::vector<int32_t> shares = W == 1 ? std::vector<int32_t>{100}
                                : W == 2 ? std::vector<int32_t>{50, 50}
                                         : std::vector<int32_t>{33, 33, 33};
  if (W > 1) {
    int32_t moves = random_below_int(10) + 1;
    for (int32_t m = 0; m < moves; ++m) {
      int32_t i = random_below_int(W), j = random_below_int(W);
      // Moves between 1 and one less than the giver's share, so that no share reaches zero and the
      // sum stays the same. A share of 50 can give 1 to 49. A share of 1 can't give, and the test
      // also keeps the draw below from getting a range of 0.
      if (i != j && shares[size_t(i)] > 1) {
        int32_t d = random_below_int(shares[size_t(i)] - 1);
        shares[size_t(i)] -= d + 1;
        shares[size_t(j)] += d + 1;
      }
    }
  }
  // 9. Parts.
  bool has_verse_paragraph = false;
  if (single_stanza) {
    auto *part = new poetic_form_partst();
    part->stanza_lines = L;
    // Lists with several entries become per-line lists, whose index is the line counted from 0. A
    // list with one entry is left for the form itself, after the parts are built.
    if (moods.size() > 1) part->per_line_mood = moods;
    if (plan.purposes.size() > 1) part->per_line_purpose = plan.purposes;
    if (plan.subjects.size() > 1) {
      part->per_line_subject = plan.subjects;
      part->per_line_subject_detail = plan.details;
    }
    form.parts.push_back(part);
  } else {
    for (int32_t k = 0; k < W; ++k) {
      auto *part = new poetic_form_partst();
      // With 10 lines and a share of 33 this gives 3; a tiny share still gets one line.
      const int32_t lines = std::max(1, L * shares[size_t(k)] / 100);
      part->stanza_lines = lines;
      // A single verse paragraph has effects beyond its own part: step 13 then sets neither metre
      // nor line length for any part of the poem.
      if (random_one_in(50)) {
        part->flags |= POETIC_PART_VERSE_PARAGRAPH;
        has_verse_paragraph = true;
      }
      const bool verse = part->flags & POETIC_PART_VERSE_PARAGRAPH;
      bool broken = false;
      // Decides whether the section is cut into several stanzas. Up to 3 lines it stays whole;
      // from 4 on it is cut one time in three. Beyond 8 lines an ordinary section is always cut, a
      // verse paragraph only beyond 20.
      if (lines > 3) broken = random_one_in(3);
      broken = broken || (lines > 8 && !verse) || lines > 20;
      if (broken) {
        // The count runs from lo to a quarter of the lines plus one. For 40 lines lo is 3 and the
        // draw covers 3 to 11 stanzas. For 4 lines the result is always 2.
        const int32_t lo = std::max(2, lines / 20 + 1);
        part->min_count = part->max_count = lo + random_below_int(std::max(1, lines / 4 - lo + 2));
        // Widens the count into a range in ever rarer steps: one more, two more, and at last
        // between double and triple the minimum, so 4 can become 4 to 8 or as much as 4 to 12.
        if (random_one_in(3)) {
          part->max_count += 1;
          if (random_one_in(3)) {
            part->max_count += 1;
            if (random_one_in(3)) part->max_count = 2 * part->min_count + random_below_int(part->min_count + 1);
          }
        }
        // Lines per stanza come from the smallest count, with at least 2 in each, so the finished
        // poem can be longer or shorter than L.
        part->stanza_lines = std::max(2, lines / part->min_count);
      }
      const size_t at = size_t(k);
      // As in the single stanza, a list of one entry is skipped here and goes to the form below.
      // The index test lets a part without an entry keep its unset value.
      if (moods.size() > 1 && at < moods.size()) part->mood = moods[at];
      if (plan.purposes.size() > 1 && at < plan.purposes.size()) part->purpose = plan.purposes[at];
      if (plan.subjects.size() > 1 && at < plan.subjects.size()) {
        part->subject = plan.subjects[at];
        part->subject_detail = plan.details[at];
      }
      form.parts.push_back(part);
    }
  }
  // A list of one is stored on the form and longer lists on parts or lines, so the description
  // doesn't say the same thing twice.
  if (moods.size() == 1) form.mood = moods[0];
  if (plan.purposes.size() == 1) form.purpose = plan.purposes[0];
  if (plan.subjects.size() == 1) {
    form.subject = plan.subjects[0];
    form.subject_detail = plan.details[0];
  }
  // With one line there is nothing to vary between lines, so metre and length are then always set
  // on the form.
  const bool single_line = single_stanza && form.parts[0]->stanza_lines == 1;
  // 10. Perspectives.
  if (random_one_in(10)) {
    // One form in ten has a fixed voice. In two thirds of those it is the author, type 0; the
    // braces give type, id and caste.
    if (!random_one_in(3)) {
      form.perspectives.push_back(new poetic_form_perspectivest{0, -1, -1});
    } else if (!random_one_in(10) || (single_stanza && form.parts[0]->stanza_lines < 2)) {
      // A single voice of another kind. Type 0 is handled above and type 4, a party to a debate,
      // is left out because it needs an opponent.
      static const int32_t TYPES[6] = {1, 2, 3, 5, 6, 7};
      auto *voice = new poetic_form_perspectivest{TYPES[random_below_int(6)], -1, -1};
      if (voice->type == 7) animal_voice(*voice, context);
      form.perspectives.push_back(voice);
    } else {
      // A debate takes two voices. The test above keeps it away from a single stanza of one line,
      // where the second could not speak.
      form.perspectives.push_back(new poetic_form_perspectivest{4, -1, -1});
      form.perspectives.push_back(new poetic_form_perspectivest{4, -1, -1});
    }
    if (form.perspectives.size() == 1) {
      // This is an index into the perspectives, not a voice type.
      form.perspective = 0;
    } else {
      const int32_t targets = single_stanza ? form.parts[0]->stanza_lines : int32_t(form.parts.size());
      std::vector<int32_t> voices;
      // The first two targets get voices 0 and 1 before the rest are drawn, so with two or more
      // lines or parts both sides speak. The shuffle then hides which places were fixed.
      for (int32_t i = 0; i < targets; ++i) voices.push_back(i < 2 ? i : random_below_int(2));
      shuffle_int_array(voices);
      if (single_stanza)
        form.parts[0]->per_line_perspective = voices;
      else
        for (size_t i = 0; i < form.parts.size(); ++i) form.parts[i]->perspective = voices[i];
    }
  }
  // 11. Language devices.
  std::vector<uint32_t> excluded;
  // Each device has one of three outcomes: set on the form, excluded, or neither. Those that are
  // neither stay open, and step 14 may give them to single parts or lines. Without a prosody 1, 2
  // and 4 are excluded outright.
  if (!prosody) {
    excluded = {1, 2, 4};
  } else {
    if (!(prosody->flags & PROSODY_STRESS_METRE)) {
      excluded = {4};
    } else {
      // Must be set before step 13, where draw_foot_pattern reads it to keep the rare feet out.
      if (prosody->flags & PROSODY_SYLLABLE_WEIGHT) form.features |= POETIC_FEATURE_SYLLABLE_WEIGHT;
      // For a stress language device 4 is excluded in 12 cases of 15, set on the form in 2 and
      // left open in 1. Devices 1 and 2 below follow the same odds when the language has rhyme.
      if (random_one_in(5)) {
        if (!random_one_in(3)) form.features |= 4;
      } else {
        excluded = {4};
      }
    }
    if (prosody->rhyme == 0) {
      excluded.push_back(1);
      excluded.push_back(2);
    } else {
      for (uint32_t device : {1u, 2u}) {
        if (random_one_in(5)) {
          if (!random_one_in(3)) form.features |= device;
        } else {
          excluded.push_back(device);
        }
      }
    }
  }
  // 12. Other devices.
  static const std::pair<uint32_t, int32_t> OTHER_DEVICES[] = {
      {8, 5},        {16, 5},       {32, 2},       {512, 200},    {1024, 200},    {2048, 50},   {4096, 50},
      {8192, 10},    {32768, 10},   {65536, 100},  {131072, 100}, {262144, 200},  {524288, 200}, {1048576, 10},
      {2097152, 200}, {4194304, 50}, {64, 2},       {128, 1},      {256, 1}};
  for (const auto &[device, chance] : OTHER_DEVICES) {
    // Chances are in thousandths. A device with 200 is excluded in 800 cases of 1000; of the 200
    // left, about 133 put it on the form and 67 leave it open.
    if (random_below_int(1000) < chance) {
      if (!random_one_in(3)) form.features |= device;
    } else {
      excluded.push_back(device);
    }
  }
  // 13. Metre, line length and caesura.
  bool metred = false, per_unit_feet = false, per_unit_length = false, per_unit_caesura = false;
  if (metre_language) {
    // Two in three forms in such a language are metred, unless a verse paragraph is present; the
    // others count syllables.
    int32_t r = random_below_int(3);
    if (r != 0 && !has_verse_paragraph) metred = true;
  }
  if (metred) {
    // Two times in three the foot is the same for the whole poem. Otherwise only a mark is set
    // here, and step 14 draws the feet for parts or lines.
    if (single_line || !random_one_in(3))
      form.foot_pattern = draw_foot_pattern(entity, form);
    else
      per_unit_feet = true;
    // The length is in feet here: 3 to 5 in most draws, otherwise 2 to 8 and rarely 1. It must not
    // go over 8, where METRE_NAMES ends.
    if (single_line || !random_one_in(3))
      form.line_length = random_one_in(3) ? (random_one_in(30) ? 1 + random_below_int(8) : 2 + random_below_int(7)) : 3 + random_below_int(3);
    else
      per_unit_length = true;
  } else if (!has_verse_paragraph) {
    if (single_line || !random_one_in(3))
      form.line_length = draw_syllables();
    else
      per_unit_length = true;
  }
  // Two thirds of the forms have one caesura for all lines. Of the rest, some let parts or lines
  // choose, which is certain with a verse paragraph, and the others have none.
  if (random_one_in(3)) {
    if (random_one_in(3) || has_verse_paragraph) per_unit_caesura = true;
  } else {
    form.caesura = random_below_int(3);
  }
  // A part or line may ask for a device only if it was neither refused nor already made a trait of
  // the whole form.
  auto open_device = [&](uint32_t device) { return !in_set(excluded, device) && !(form.features & device); };
  // 14. Units.
  if (!single_stanza && form.parts.size() >= 2) {
    // Parts vary among themselves only when there are at least two. They draw their values in list
    // order.
    for (poetic_form_partst *part : form.parts) {
      const bool verse = part->flags & POETIC_PART_VERSE_PARAGRAPH;
      for (uint32_t device : PART_DEVICES)
        if (open_device(device) && random_one_in(5)) part->features |= device;
      if (per_unit_feet) part->foot_pattern = draw_foot_pattern(entity, form);
      if (per_unit_length && !verse) {
        // The same spread of feet as on the form, except that a length of 1 is less rare; without
        // metre the value counts syllables.
        if (metred)
          part->line_length = random_one_in(3) ? (random_one_in(10) ? 1 + random_below_int(8) : 2 + random_below_int(7)) : 3 + random_below_int(3);
        else
          part->line_length = draw_syllables();
      }
      if (per_unit_caesura && !random_one_in(3) && !verse) part->caesura = random_below_int(3);
    }
  }
  if (!single_stanza && random_one_in(5)) {
    // A place for a refrain: the part and which of its two refrain fields it fills, so that ids
    // can be dealt out over the parts together.
    struct slotst {
      poetic_form_partst *part;
      bool second;
    };
    std::vector<slotst> slots;
    for (poetic_form_partst *part : form.parts) {
      // Short stanzas and verse paragraphs take no refrain. Four lines or more also mean the
      // redraw below will find a second line that differs from the first.
      if (part->stanza_lines <= 3 || (part->flags & POETIC_PART_VERSE_PARAGRAPH)) continue;
      const bool two = random_below_int(5) == 0;
      part->refrain_line1 = 1 + random_below_int(part->stanza_lines);
      slots.push_back({part, false});
      if (two) {
        part->refrain_line2 = 1 + random_below_int(part->stanza_lines);
        while (part->refrain_line2 == part->refrain_line1) part->refrain_line2 = 1 + random_below_int(part->stanza_lines);
        slots.push_back({part, true});
      }
    }
    // A refrain has to come back, so at least two places are needed.
    if (slots.size() >= 2) {
      // k is the number of different refrains, at most half the places. With 5 places and k = 2
      // the ids are 0, 0, 1, 1 and one drawn from the two, so each refrain occurs at least twice.
      // The shuffle then spreads them over the poem.
      const int32_t half = int32_t(slots.size() / 2);
      const int32_t k = half > 1 ? 1 + random_below_int(half) : 1;
      std::vector<int32_t> ids;
      for (size_t i = 0; i < slots.size(); ++i)
        ids.push_back(int32_t(i) < 2 * k ? int32_t(i) / 2 : random_below_int(k));
      shuffle_int_array(ids);
      for (size_t i = 0; i < slots.size(); ++i) (slots[i].second ? slots[i].part->refrain_id2 : slots[i].part->refrain_id1) = ids[i];
    }
    // Lines chosen without getting an id are taken back, as happens with a lone place. Afterwards
    // line and id are either both set or both -1, which the rhyme step and the description count
    // on.
    for (poetic_form_partst *part : form.parts) {
      if (part->refrain_id1 == -1) part->refrain_line1 = -1;
      if (part->refrain_id2 == -1) part->refrain_line2 = -1;
    }
  }
  if (single_stanza && form.parts[0]->stanza_lines > 1) {
    poetic_form_partst &part = *form.parts[0];
    const int32_t lines = part.stanza_lines;
    // Every line gets an entry, 0 when it asks for nothing, so the list is as long as the stanza
    // and its index is the line.
    part.per_line_features.assign(size_t(lines), 0);
    for (int32_t line = 0; line < lines; ++line)
      for (int d = 0; d < LINE_DEVICE_COUNT; ++d)
        if (open_device(PART_DEVICES[d]) && random_one_in(5)) part.per_line_features[size_t(line)] |= PART_DEVICES[d];
    if (per_unit_feet)
      for (int32_t line = 0; line < lines; ++line) part.per_line_foot_pattern.push_back(draw_foot_pattern(entity, form));
    // Outside metre these are syllables. In metre they are feet, from 1 to 8, with short and long
    // lines more frequent than in the other two places.
    if (per_unit_length)
      for (int32_t line = 0; line < lines; ++line)
        part.per_line_length.push_back(metred ? (random_one_in(3) ? (random_one_in(3) ? 1 + random_below_int(8) : 2 + random_below_int(7)) : 3 + random_below_int(3))
                                              : draw_syllables());
    // A third of the lines get -1, no caesura, so that the entries still match the line numbers.
    if (per_unit_caesura)
      for (int32_t line = 0; line < lines; ++line) part.per_line_caesura.push_back(!random_one_in(3) ? random_below_int(3) : -1);
  }
  // 15. Rhyme.
  if (prosody && prosody->rhyme > 0) {
    std::vector<int32_t> pool;
    int32_t available = 0;
    std::vector<poetic_form_partst *> across;
    for (poetic_form_partst *part : form.parts) {
      const int32_t lines = part->stanza_lines;
      // A rhyme takes two lines that are not refrains, so a three-line stanza with two refrains is
      // skipped and its scheme stays empty.
      if (lines - refrain_lines_with_id(*part) < 2 || (part->flags & POETIC_PART_VERSE_PARAGRAPH)) continue;
      // The number of rhyme letters grows with the stanza: 2 below 5 lines, up to 3 from 5, up to
      // 4 from 8 and up to 5 from 12. It must not pass 5, the size of the pool it indexes.
      const int32_t g = lines >= 12 ? 2 + random_below_int(4) : lines >= 8 ? 2 + random_below_int(3) : lines >= 5 ? 2 + random_below_int(2) : 2;
      // With rhyme 1, or with two lines, every free line gets the same letter.
      const bool plain = prosody->rhyme == 1 || lines == 2;
      part->rhyme_scheme.assign(size_t(lines), 0);
      if (random_one_in(3)) {
        // The part's own letters start at 0 and mean nothing outside it. Refrain lines get a mark
        // in place of a letter, since they repeat as a whole.
        for (int32_t line = 1; line <= lines; ++line)
          part->rhyme_scheme[size_t(line - 1)] = is_refrain_line(*part, line) ? POETIC_RHYME_REFRAIN : plain ? 0 : random_below_int(g);
      } else {
        part->flags |= POETIC_PART_RHYME_ACROSS_POEM;
        across.push_back(part);
        // The first part in the shared scheme draws from letters 0 to 4.
        if (across.size() == 1) {
          available = 5;
          pool = {0, 1, 2, 3, 4};
        } else {
          // Later parts draw their pool from the letters available so far, now and then with up to
          // three more, so they can take up earlier rhymes. Pool entries may repeat. The cap of 26
          // keeps letters within 0 to 25, the range the description takes for a letter.
          if (available < 26 && random_one_in(2)) available = std::min(26, available + random_below_int(4));
          pool.clear();
          for (int i = 0; i < 5; ++i) pool.push_back(random_below_int(available));
        }
        for (int32_t line = 1; line <= lines; ++line)
          part->rhyme_scheme[size_t(line - 1)] =
              is_refrain_line(*part, line) ? POETIC_RHYME_REFRAIN : !plain ? pool[size_t(random_below_int(g))] : pool[0];
      }
    }
    // If just one part used the shared scheme, there is nothing to share it with. The letters
    // stay, but it is described as that part's own.
    if (across.size() == 1) across[0]->flags &= ~POETIC_PART_RHYME_ACROSS_POEM;
    for (poetic_form_partst *part : form.parts) {
      // Concerns parts with their own scheme and more than one stanza, which may carry the same
      // rhymes from stanza to stanza.
      if ((part->flags & POETIC_PART_RHYME_ACROSS_POEM) || part->max_count <= 1 || part->rhyme_scheme.empty()) continue;
      std::vector<int32_t> letters;
      for (int32_t entry : part->rhyme_scheme)
        if (entry >= 0 && entry < 26) letters.push_back(entry);
      const bool one_letter =
          std::all_of(letters.begin(), letters.end(), [&](int32_t l) { return l == letters.front(); });
      // With rhyme 1 half the parts get the flag at once. Otherwise it takes one time in three and
      // more than one letter in the scheme.
      if ((prosody->rhyme == 1 && random_below_int(2) == 1) || (random_one_in(3) && !one_letter))
        part->flags |= POETIC_PART_RHYME_EACH_STANZA;
    }
  }
  // 16. Parallelism.
  if (form.parts.size() > 1 || form.parts[0]->stanza_lines > 1) {
    // Each kind has a one in five chance. Kinds 0 to 6 go to the form or, one time in three, to
    // parts and lines. Kind 7 goes straight to parts and lines, and kind 8 to pairs of lines
    // alone, since PARALLEL_LIST has no wording for it.
    for (int32_t kind = 0; kind <= 8; ++kind) {
      if (!random_one_in(5)) continue;
      bool to_units = kind >= 7, parts_allowed = kind != 8;
      if (kind <= 6) {
        if (random_one_in(3))
          to_units = true;
        else
          form.parallelisms.push_back(kind);
      }
      if (!to_units) continue;
      for (poetic_form_partst *part : form.parts) {
        const int32_t lines = part->stanza_lines;
        // Two lines that are not refrains are needed to be parallel to each other.
        if (lines - refrain_lines_with_id(*part) < 2) continue;
        // With several parts, two in three take the rule for their lines in general; otherwise two
        // particular lines are tied together. A verse paragraph takes no such pair.
        if (parts_allowed && form.parts.size() > 1 && !random_one_in(3)) {
          part->parallelisms.push_back(kind);
        } else if (!(part->flags & POETIC_PART_VERSE_PARAGRAPH)) {
          int32_t a = 1 + random_below_int(lines);
          // Tries to keep the pair off refrain lines, and the second line off the first, with at
          // most a hundred redraws each.
          for (int tries = 0; is_refrain_line(*part, a) && tries < 100; ++tries) a = 1 + random_below_int(lines);
          int32_t b = 1 + random_below_int(lines);
          for (int tries = 0; (b == a || is_refrain_line(*part, b)) && tries < 100; ++tries) b = 1 + random_below_int(lines);
          part->line_parallel_kinds.push_back(kind);
          // The earlier line goes first, whichever was drawn first: draws of 4 and 2 are stored as
          // 2 and 4, and the text says what the fourth line does to the second. The three lists
          // share one index.
          part->line_parallel_first.push_back(std::min(a, b));
          part->line_parallel_second.push_back(std::max(a, b));
        }
      }
    }
  }
  // 17. Name.
  std::vector<int16_t> spheres;
  // Gathers spheres from the form, its parts and their lines, because the subjects sit at
  // whichever level the plan put them.
  spheres_of_subject(spheres, form.subject, form.subject_detail);
  for (const poetic_form_partst *part : form.parts) {
    spheres_of_subject(spheres, part->subject, part->subject_detail);
    for (size_t i = 0; i < part->per_line_subject.size(); ++i)
      spheres_of_subject(spheres, part->per_line_subject[i],
                         i < part->per_line_subject_detail.size() ? part->per_line_subject_detail[i] : -1);
  }
  // A poem without a sphere falls back on a fixed one, so the name builder has something to draw
  // from.
  if (spheres.empty()) spheres.push_back(85);
  int32_t language = -1;
  // The language stays at -1 when the entity has no raw definition to name its translation.
  if (entity.entity_raw) language = world.language.find_translation(entity.entity_raw->translation_token);
  build_name_words_from_spheres(world.language, form.name, NAME_TYPE_POETIC_FORM, language, spheres);
  // 18. The creator's devising goes into the history.
  if (creator) record_poetic_form_created(*creator, form.id);
}

// ---- Description ----

namespace {

// Each entry starts with a space because it follows "is". Moods 0 and 3 are a bare article: the
// noun carries them, as in "a poetic narrative" and "a poetic riddle".
const char *const FORM_MOOD_ARTICLE[7] = {" a", " a dramatic", " a reflective", " a", " a ribald", " a light", " a solemn"};
const char *const PART_MOOD[7] = {"is a narrative", "is dramatic", "is reflective", "is a riddle",
                                  "is ribald",      "is light",    "is solemn"};
// Says how a phrase joins its subject. MARK_CONCERNING puts "concerning" between them.
// MARK_SUBJECT takes the subject directly and needs filler words when none is set. MARK_NONE also
// takes it directly but can stand without one.
enum purpose_mark { MARK_NONE, MARK_CONCERNING, MARK_SUBJECT };
struct purpose_wordst {
  const char *phrase;
  purpose_mark mark;
};
// The position is the purpose number used by draw_plan and SINGLE_PURPOSES, so entries can't be
// moved without changing those lists too.
const purpose_wordst PURPOSES[23] = {
    {"to describe", MARK_SUBJECT},
    {"to satirize", MARK_SUBJECT},
    {"to amuse the audience", MARK_CONCERNING},
    {"to complain about", MARK_SUBJECT},
    {"to renounce", MARK_NONE},
    {"to make an apology", MARK_CONCERNING},
    {"to express pleasure with", MARK_SUBJECT},
    {"to express grief over", MARK_SUBJECT},
    {"to praise", MARK_SUBJECT},
    {"to teach a moral lesson", MARK_CONCERNING},
    {"to make an assertion", MARK_CONCERNING},
    {"to make a counter-assertion", MARK_CONCERNING},
    {"to make a concession", MARK_CONCERNING},
    {"to synthesize previous ideas", MARK_CONCERNING},
    {"to develop the previous idea", MARK_CONCERNING},
    {"to invert the previous assertion", MARK_CONCERNING},
    {"to undercut the previous assertion", MARK_CONCERNING},
    {"to move away from previous ideas", MARK_CONCERNING},
    {"to reflect on previous ideas", MARK_CONCERNING},
    {"to console the audience", MARK_CONCERNING},
    {"to refuse consolation", MARK_CONCERNING},
    {"to offer a different perspective", MARK_CONCERNING},
    {"to beseech", MARK_NONE},
};
// Covers subjects 0 to 18; 19 and 20 depend on a detail and are worded in append_poetic_subject.
const char *const SUBJECTS[19] = {"the past",
                                  "current events",
                                  "the future",
                                  "someone recently deceased",
                                  "someone recently retired",
                                  "religion",
                                  "a specific place",
                                  "a specific wilderness region",
                                  "nature",
                                  "a lover",
                                  "family",
                                  "alcoholic beverages",
                                  "a journey",
                                  "war",
                                  "the hunt",
                                  "mining",
                                  "death",
                                  "immortality",
                                  "someone's character"};
// The index is the number of lines; 0 and 1 both read as "line".
const char *const STANZA_WORDS[9] = {"line", "line", "couplet", "tercet", "quatrain", "quintain", "sexain", "septet", "octet"};
// Bits 32, 64, 128 and 256 are absent because visual_list words them in sentences of their own.
const std::pair<uint32_t, const char *> DEVICES[] = {
    {1, "internal rhyme"},  {4, "alliteration"},  {8, "onomatopoeia"},   {16, "antanaclasis"},
    {512, "assonance"},     {1024, "consonance"}, {2048, "elision"},     {4096, "epenthesis"},
    {8192, "synchysis"},    {32768, "allegory"},  {65536, "ambiguity"},  {131072, "symbolism"},
    {262144, "metaphor"},   {524288, "simile"},   {1048576, "metonymy"}, {2097152, "vivid imagery"},
    {4194304, "juxtaposition"}};
// Follows a plural, such as "certain lines"; PARALLEL_PAIR words the same kinds for one line
// against another and adds kind 8.
const char *const PARALLEL_LIST[8] = {"often share an underlying meaning",
                                      "often contrast underlying meaning",
                                      "are required to maintain phrasing",
                                      "have similar grammatical structures",
                                      "use the same placement of allusions",
                                      "sometimes have reversed word orders",
                                      "reverse grammatical structures",
                                      "present different views of the same subject"};
const char *const PARALLEL_PAIR[9] = {"shares the underlying meaning of",
                                      "contrasts the underlying meaning of",
                                      "is required to maintain the phrasing of",
                                      "has the same grammatical structure as",
                                      "uses the same placement of allusions as",
                                      "reverses the word order of",
                                      "reverses the grammatical structure of",
                                      "presents a different view of the subject of",
                                      "must expand the idea of"};
// Light (false) and heavy (true) marks of each foot pattern.
const std::vector<bool> FEET[12] = {{false, false},       {false, true},        {true, false},
                                    {true, true},         {false, false, false}, {true, false, false},
                                    {false, true, false}, {false, false, true}, {false, true, true},
                                    {true, true, false},  {true, false, true},  {true, true, true}};
// Runs parallel to FEET: entry 1 is light then heavy, which is iambic.
const char *const FOOT_NAMES[12] = {"pyrrhic", "iambic",   "trochaic",  "spondaic",     "tribrachic", "dactylic",
                                    "amphibrachic", "anapaestic", "bacchic", "antibacchic", "cretic", "molossic"};
// The index is the number of feet, so entry 0 is an empty filler.
const char *const METRE_NAMES[9] = {"", "monometer", "dimeter", "trimeter", "tetrameter", "pentameter",
                                    "hexameter", "heptameter", "octameter"};
const char *const CAESURAS[3] = {"an initial caesura", "a medial caesura", "a terminal caesura"};

// The words come out in table order, whatever order the bits were drawn in. An empty result tells
// callers to leave the sentence out.
std::vector<std::string> device_list(uint32_t features)
{
  std::vector<std::string> items;
  for (const auto &[bit, word] : DEVICES)
    if (features & bit) items.push_back(word);
  return items;
}

std::vector<std::string> visual_list(uint32_t features, bool form_level)
{
  std::vector<std::string> items;
  if (features & 32) items.push_back("lines with different readings depending on word breaks");
  if (features & 64) items.push_back("lines which can be read backwards as well as forwards");
  if (features & 128) items.push_back("lines which can be read orthogonally across the standard lines");
  if (features & 256) {
    // Part texts leave out "the body of the poem", since they speak of one section. "even" is
    // added only when another item comes before it.
    std::string item = form_level
                           ? "lines which emerge when reading along certain prescribed paths across the body of the poem"
                           : "lines which emerge when reading along certain prescribed paths";
    items.push_back(items.empty() ? item : "even " + item);
  }
  return items;
}

std::string voice(const poetic_formst &form, int32_t index)
{
  // An index that matches no voice gives an empty string.
  if (index < 0 || index >= int32_t(form.perspectives.size())) return std::string();
  const poetic_form_perspectivest &p = *form.perspectives[size_t(index)];
  static const char *const VOICES[6] = {"the author", "a soldier", "a traveler", "a relative of the author",
                                        "a party to a debate", "a fictional poet"};
  if (p.type >= 0 && p.type < 6) return VOICES[p.type];
  std::string out;
  if (p.type == 6) {
    // generate_poetic_form leaves the id of such a voice at -1, so its own forms use this general
    // wording.
    if (p.id == -1) return "a historical figure";
    history_text_contextst context;
    init_history_text_context(context);
    append_figure_name(out, p.id, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
    return out;
  }
  if (p.type == 7) {
    if (p.id == -1) return "an animal";
    out = "a ";
    // The mask and the cast keep an unset caste: -1 becomes 65535 and then -1 again as a 16-bit
    // value.
    append_creature_name(out, p.id, false, int16_t(p.caste & 0xffff), false);
    return out;
  }
  return out;
}

// Spells a foot with the two words given: pattern 5 with "unstressed" and "stressed" gives
// "stressed-unstressed-unstressed".
std::string marks(int32_t pattern, const char *light, const char *heavy)
{
  std::string out;
  if (pattern < 0 || pattern >= 12) return out;
  for (size_t i = 0; i < FEET[pattern].size(); ++i) {
    if (i) out += '-';
    out += FEET[pattern][i] ? heavy : light;
  }
  return out;
}

// Every way out ends the sentence itself, full stop and spaces included, so callers add nothing
// after it.
std::string metre_clause(const poetic_formst &form, int32_t pattern, int32_t count)
{
  if (pattern < 0 || pattern >= 12) return ".  ";
  const std::string metre = count >= 1 && count <= 8 ? METRE_NAMES[count] : "";
  // Tone is tested first, then syllable weight, and stress is what remains. Pattern 1 with 5 feet
  // in a stress language gives "an accent pattern of unstressed-stressed (qualitative iambic
  // pentameter)".
  if (form.flags & POETIC_FORM_TONE_METRE) return "a tone pattern of " + marks(pattern, "even", "uneven") + ".  ";
  if (form.features & POETIC_FEATURE_SYLLABLE_WEIGHT)
    return "a syllable weight pattern of " + marks(pattern, "short", "long") + " (quantitative " + FOOT_NAMES[pattern] +
           " " + metre + ").  ";
  return "an accent pattern of " + marks(pattern, "unstressed", "stressed") + " (qualitative " + FOOT_NAMES[pattern] +
         " " + metre + ").  ";
}

std::string subject_words(int32_t subject, int32_t detail)
{
  std::string out;
  append_poetic_subject(out, subject, detail);
  return out;
}

// " intended to ... concerning ..." and the like, after the part's opener.
std::string mood_purpose_subject(int32_t mood, int32_t purpose, int32_t subject, int32_t detail)
{
  // The result starts with a space and has no full stop. Mood 2, purpose 8 and subject 13 give "
  // is reflective and intended to praise war".
  std::string out;
  const bool has_mood = mood >= 0 && mood < 7;
  if (has_mood) out += std::string(" ") + PART_MOOD[mood];
  if (purpose >= 0 && purpose < 23) {
    out += has_mood ? " and" : " is";
    out += std::string(" intended ") + PURPOSES[purpose].phrase;
    if (subject != -1) {
      if (PURPOSES[purpose].mark == MARK_CONCERNING) out += " concerning";
      out += " " + subject_words(subject, detail);
    } else if (PURPOSES[purpose].mark == MARK_SUBJECT) {
      // A purpose such as "to praise" would be left hanging without an object, so the part points
      // back to the poem's subject.
      out += " the subject of the poem";
    }
  } else if (subject != -1) {
    // Without a purpose the subject needs its own verb: " concerns war", or " is light and
    // concerns war" after a mood.
    out += has_mood ? " and " : " ";
    out += "concerns " + subject_words(subject, detail);
  }
  return out;
}

std::string count_words(const poetic_form_partst &part)
{
  // A fixed count is one number; a range of 2 and 3 reads "two to three".
  if (part.min_count == part.max_count) return number_words(part.min_count);
  return number_words(part.min_count) + " to " + number_words(part.max_count);
}

std::string stanza_word(int32_t lines)
{
  // Nine lines or more have no name of their own here and are counted out, as in "nine-line
  // stanza".
  if (lines >= 9) return number_words(lines) + "-line stanza";
  if (lines >= 0 && lines <= 8) return STANZA_WORDS[lines];
  return "line";
}

// " quatrain", "n octet" after a lone "a", " brief verse paragraph" ...
std::string unit_words(const poetic_form_partst &part, bool after_lone_a, bool three_kinds_of_length)
{
  // Begins with a space to follow the count, except after a lone "a" before an octet, where the
  // leading "n" completes it to "an octet".
  std::string out;
  if (part.flags & POETIC_PART_VERSE_PARAGRAPH) {
    out = " ";
    // Up to 5 lines is brief and beyond 20 is long. With three kinds of length, the stretch
    // between is "full" and the top is "lengthy".
    if (part.stanza_lines <= 5) out += "brief ";
    else if (part.stanza_lines > 20) out += three_kinds_of_length ? "lengthy " : "long ";
    else if (three_kinds_of_length) out += "full ";
    out += "verse paragraph";
  } else if (part.stanza_lines == 8) {
    out = after_lone_a ? "n octet" : " octet";
  } else {
    out = " " + stanza_word(part.stanza_lines);
  }
  if (part.max_count > 1) out += "s";
  return out;
}

std::string series_words(const poetic_form_partst &part, bool with_article)
{
  // Small counts are given exactly and larger ones only as a size: below 10 the number, below 50 a
  // series, below 100 numerous series, and beyond that an extremely long one. Callers that have
  // already written "another" ask for no article.
  if (part.max_count < 10) return count_words(part);
  if (part.max_count < 100) return part.max_count < 50 ? (with_article ? "a series of" : "series of") : "numerous series of";
  return with_article ? "an extremely long series of" : "extremely long series of";
}

std::string parts_clause(const poetic_formst &form)
{
  const std::vector<poetic_form_partst *> &parts = form.parts;
  std::string out;
  // Two parts get a sentence of their own, because they can be compared directly; one part, or
  // three and more, go through the general loop below.
  if (parts.size() == 2) {
    out = "is divided into ";
    const poetic_form_partst &a = *parts[0], &b = *parts[1];
    const bool verse_a = a.flags & POETIC_PART_VERSE_PARAGRAPH, verse_b = b.flags & POETIC_PART_VERSE_PARAGRAPH;
    // Two single stanzas of equal length are put together, as in "two distinct quatrains".
    if (a.stanza_lines == b.stanza_lines && a.max_count == 1 && b.max_count == 1 && !verse_a && !verse_b)
      return out + "two distinct " + stanza_word(a.stanza_lines) + "s";
    for (int i = 0; i < 2; ++i) {
      const poetic_form_partst &part = *parts[size_t(i)];
      std::string phrase;
      bool lone_a = false;
      // The second part is "another" when it repeats the length of the first or when both are
      // verse paragraphs.
      if (i == 1 && (b.stanza_lines == a.stanza_lines || (verse_a && verse_b))) {
        phrase = "another";
        if (part.max_count < 10) phrase += " " + count_words(part);
        else if (part.max_count < 100) phrase += part.max_count < 50 ? " series of" : " numerous series of";
        else phrase += " extremely long series of";
      } else if (part.min_count == 1 && part.max_count == 1) {
        phrase = "a";
        lone_a = true;
      } else {
        phrase = series_words(part, true);
      }
      out += phrase + unit_words(part, lone_a, false);
      if (i == 0) out += " and ";
    }
    return out;
  }
  out = parts.size() == 1 ? "is " : "is divided into " + number_words(int32_t(parts.size())) + " distinct parts: ";
  std::vector<std::string> phrases;
  std::map<int32_t, int> seen_lengths;
  bool seen_verse = false;
  for (const poetic_form_partst *part : parts) {
    const bool verse = part->flags & POETIC_PART_VERSE_PARAGRAPH;
    std::string phrase;
    bool lone_a = false;
    // A length or a verse paragraph that came up before is introduced as "another". The count then
    // comes without an article and only when there can be two or more.
    if ((verse && seen_verse) || (!verse && seen_lengths.count(part->stanza_lines))) {
      phrase = "another";
      if (part->max_count >= 2) phrase += " " + series_words(*part, false);
    } else if (parts.size() == 1 && part->max_count == 1) {
      phrase = "a single";
    } else if (part->min_count == 1 && part->max_count == 1) {
      phrase = "a";
      lone_a = true;
    } else {
      phrase = series_words(*part, true);
    }
    phrase += unit_words(*part, lone_a, true);
    phrases.push_back(phrase);
    // Remembers what has been named. Lengths over 30 are not kept, so a second part of that size
    // is introduced afresh.
    if (verse) seen_verse = true;
    else if (part->stanza_lines >= 1 && part->stanza_lines <= 30) seen_lengths[part->stanza_lines] = 1;
  }
  return out + join_with_and(phrases);
}

bool one_line_poem(const poetic_formst &form)
{
  return form.parts.size() == 1 && form.parts[0]->stanza_lines == 1 && form.parts[0]->max_count == 1;
}

// The state one description keeps across its parts.
struct rhyme_statest {
  // Kept for the whole poem, so that a capital letter stands for the same rhyme in every part that
  // shares the scheme.
  std::map<int32_t, char> upper;  // poem-wide letter value -> A, B, ...
  std::map<int32_t, int32_t> refrain_numbers;
  // The number of different refrains in the poem. It is counted before the first part is
  // described, because the first sentence already depends on whether there is just one.
  int32_t refrain_ids = 0;
  // These two notes apply to the whole poem and are given once, at the first part that calls for
  // them.
  bool refrain_note = false;
  bool imperfect_note = false;
};

// Also returns how many lines were found, which callers need to choose between singular and
// plural.
std::string line_ordinals_with_imperfect_rhyme(const poetic_form_partst &part, int32_t &count)
{
  std::vector<std::string> items;
  for (size_t i = 0; i < part.per_line_features.size(); ++i)
    if (part.per_line_features[i] & POETIC_FEATURE_IMPERFECT_RHYME) items.push_back(ordinal_words(int32_t(i) + 1));
  count = int32_t(items.size());
  return join_with_and(items);
}

// Refrains are numbered in the order the text mentions them, not by id: if id 3 comes up first, it
// is the first refrain.
int32_t refrain_number(rhyme_statest &state, int32_t id)
{
  auto it = state.refrain_numbers.find(id);
  if (it != state.refrain_numbers.end()) return it->second;
  int32_t n = int32_t(state.refrain_numbers.size()) + 1;
  state.refrain_numbers[id] = n;
  return n;
}

// Collects the sentences of one part and appends them at the end, if there are any. shared_rhyme
// says the rhyme has already been told for the whole poem, so step 10 is skipped.
void describe_part(const poetic_formst &form, size_t index, bool shared_rhyme, rhyme_statest &state, std::string &out)
{
  const poetic_form_partst &part = *form.parts[index];
  const bool one_part = form.parts.size() == 1;
  // A poem of one part has no need to name it, so its sentences start with "It" from the
  // beginning.
  bool named = one_part;
  const std::string part_ordinal = ordinal_words(int32_t(index) + 1);
  // Names the part the first time and says "It" afterwards. The call changes named, so it may only
  // be made where its result goes into the text.
  auto opener = [&]() {
    if (named) return std::string("It");
    named = true;
    return "The " + part_ordinal + " part";
  };
  std::string text;
  // 1. Mood, purpose and subject.
  if (part.mood != -1 || part.purpose != -1 || part.subject != -1)
    text += opener() + mood_purpose_subject(part.mood, part.purpose, part.subject, part.subject_detail) + ".  ";
  // 2. Voice.
  if (part.perspective != -1) text += opener() + " is written from the perspective of " + voice(form, part.perspective) + ".  ";
  // 3. Devices.
  if (!device_list(part.features).empty()) text += opener() + " must make use of " + join_with_and(device_list(part.features)) + ".  ";
  // 4. Parallelism.
  if (!part.parallelisms.empty()) {
    text += "Certain lines";
    // This sentence doesn't begin with the part, so it can't use opener; it names the part itself
    // and sets the mark so that the next one can say "It".
    if (!named) {
      text += " of the " + part_ordinal + " part";
      named = true;
    }
    std::vector<std::string> items;
    for (int32_t kind : part.parallelisms)
      if (kind >= 0 && kind < 8) items.push_back(PARALLEL_LIST[kind]);
    text += " " + join_with_and(items) + ".  ";
  }
  // 5. Line pairs.
  for (size_t i = 0; i < part.line_parallel_kinds.size(); ++i) {
    int32_t kind = part.line_parallel_kinds[i];
    if (kind < 0 || kind > 8) continue;
    if (named) {
      text += "The ";
    } else {
      text += "In the " + part_ordinal + " part, the ";
      named = true;
    }
    std::string unit = (part.flags & POETIC_PART_VERSE_PARAGRAPH) ? "verse paragraph"
                       : part.stanza_lines >= 9                  ? "stanza"
                                                                 : stanza_word(part.stanza_lines);
    // The later line comes first, as the one that answers the earlier: "The fourth line of the
    // quatrain shares the underlying meaning of the second line."
    text += ordinal_words(part.line_parallel_second[i]) + " line of " + (part.max_count > 1 ? "each " : "the ") + unit + " " +
            PARALLEL_PAIR[kind] + " the " + ordinal_words(part.line_parallel_first[i]) + " line.  ";
  }
  // 6. Visual devices.
  if (!visual_list(part.features, false).empty())
    text += opener() + " includes " + join_with_and(visual_list(part.features, false)) + ".  ";
  // 7. Metre.
  if (part.foot_pattern != -1 || part.line_length != 0) {
    // The part's own values win and the form's fill the gaps. Unset is 0 for a length but -1 for a
    // pattern. A part with pattern 1 in a form of length 5 is described as five iambic feet.
    const int32_t n = part.line_length != 0 ? part.line_length : form.line_length;
    const int32_t p = part.foot_pattern != -1 ? part.foot_pattern : form.foot_pattern;
    const std::string has = part.stanza_lines > 1 ? " has lines with " : " has ";
    // Any pattern, the part's or the form's, makes the number a count of feet; without one it is
    // syllables.
    if (p != -1)
      text += opener() + has + number_words(n) + " " + (n == 1 ? "foot" : "feet") + " with " + metre_clause(form, p, n);
    else if (n != 0)
      text += opener() + has + number_words(n) + " syllables.  ";
  }
  // 8. Caesura.
  if (part.caesura >= 0 && part.caesura < 3)
    text += opener() + " has " + CAESURAS[part.caesura] + (part.stanza_lines > 1 ? " in each line" : "") + ".  ";
  // 9. Lines.
  const size_t L = std::max({part.per_line_length.size(), part.per_line_foot_pattern.size(),
                             part.per_line_caesura.size(), part.per_line_features.size(), part.per_line_mood.size(),
                             part.per_line_subject.size(), part.per_line_purpose.size(),
                             part.per_line_perspective.size()});
  // The per-line lists may be empty or differ in length. The loop runs to the longest, and this
  // returns the given fallback where a list has no entry.
  auto at = [](const auto &list, size_t i, auto missing) { return i < list.size() ? list[i] : missing; };
  for (size_t i = 0; i < L; ++i) {
    // The same device as the part's opener, but started anew for each line: the ordinal once, then
    // "It".
    bool line_named = false;
    auto line_opener = [&]() {
      if (line_named) return std::string("It");
      line_named = true;
      return "The " + ordinal_words(int32_t(i) + 1) + " line";
    };
    if (!part.per_line_mood.empty() || !part.per_line_subject.empty() || !part.per_line_purpose.empty())
      text += line_opener() + mood_purpose_subject(at(part.per_line_mood, i, -1), at(part.per_line_purpose, i, -1),
                                                   at(part.per_line_subject, i, -1),
                                                   at(part.per_line_subject_detail, i, -1)) +
              ".  ";
    const int32_t perspective = at(part.per_line_perspective, i, -1);
    if (perspective != -1) text += line_opener() + " is written from the perspective of " + voice(form, perspective) + ".  ";
    const uint32_t features = at(part.per_line_features, i, 0u);
    if (!device_list(features).empty()) text += line_opener() + " must make use of " + join_with_and(device_list(features)) + ".  ";
    std::vector<std::string> visual;
    // Worded for one line. visual_list can't serve here, because its items speak of lines in the
    // plural.
    if (features & 32) visual.push_back("has different readings depending on word breaks");
    if (features & 64) visual.push_back("can be read backwards as well as forwards");
    if (!visual.empty()) text += line_opener() + " " + join_with_and(visual) + ".  ";
    const int32_t length = at(part.per_line_length, i, 0);
    int32_t pattern = at(part.per_line_foot_pattern, i, -1);
    // Remembers whether the pattern is the line's own before the part's or the form's is filled
    // in; an inherited one alone gives the line no metre sentence.
    const bool line_pattern = pattern != -1;
    if (pattern == -1) pattern = part.foot_pattern != -1 ? part.foot_pattern : form.foot_pattern;
    if (length > 0) {
      if (pattern == -1)
        text += line_opener() + " has " + number_words(length) + " syllables.  ";
      else
        text += line_opener() + " has " + number_words(length) + " " + (length == 1 ? "foot" : "feet") + " with " +
                metre_clause(form, pattern, length);
    } else if (line_pattern) {
      // The line has a foot but no length of its own, so it borrows the part's length or else the
      // form's.
      const int32_t n = part.line_length != 0 ? part.line_length : form.line_length;
      text += line_opener() + " has " + number_words(n) + " " + (n == 1 ? "foot" : "feet") + " with " +
              metre_clause(form, pattern, n);
    }
    const int32_t caesura = at(part.per_line_caesura, i, -1);
    if (caesura >= 0 && caesura < 3) text += line_opener() + " has " + CAESURAS[caesura] + ".  ";
  }
  // 10. Refrains and rhyme.
  if (!shared_rhyme) {
    // Leaves refrain marks out, so the tests below look at real rhymes alone.
    std::vector<int32_t> letters;
    for (int32_t entry : part.rhyme_scheme)
      if (entry >= 0 && entry < 26) letters.push_back(entry);
    const bool has_refrains = part.refrain_id1 != -1 || part.refrain_id2 != -1;
    const bool across = part.flags & POETIC_PART_RHYME_ACROSS_POEM;
    const bool all_equal =
        !letters.empty() && std::all_of(letters.begin(), letters.end(), [&](int32_t l) { return l == letters[0]; });
    bool rhyme_sentence = false;
    // Refrains without any rhyme letters, as in a language without rhyme, are told by line number
    // because there is no scheme to show them in.
    if (has_refrains && letters.empty()) {
      struct refrainst {
        int32_t line, id;
      };
      std::vector<refrainst> refrains;
      if (part.refrain_id1 != -1) refrains.push_back({part.refrain_line1, part.refrain_id1});
      if (part.refrain_id2 != -1) refrains.push_back({part.refrain_line2, part.refrain_id2});
      std::sort(refrains.begin(), refrains.end(), [](const refrainst &a, const refrainst &b) { return a.line < b.line; });
      // With one refrain in the whole poem it is simply "the refrain"; otherwise it gets an
      // ordinal from refrain_number.
      if (state.refrain_ids == 1) {
        text += refrains.size() == 1 ? "The refrain occurs as line " + number_words(refrains[0].line)
                                     : "The refrain occurs as lines " + number_words(refrains[0].line) + " and " +
                                           number_words(refrains[1].line);
      } else if (refrains.size() == 2 && refrains[0].id == refrains[1].id) {
        text += "The " + ordinal_words(refrain_number(state, refrains[0].id)) + " refrain occurs as lines " +
                number_words(refrains[0].line) + " and " + number_words(refrains[1].line);
      } else if (refrains.size() == 1) {
        text += "The " + ordinal_words(refrain_number(state, refrains[0].id)) + " refrain occurs as line " +
                number_words(refrains[0].line);
      } else {
        text += "The " + ordinal_words(refrain_number(state, refrains[0].id)) + " refrain occurs as line " +
                number_words(refrains[0].line) + " and the " + ordinal_words(refrain_number(state, refrains[1].id)) +
                " refrain occurs as line " + number_words(refrains[1].line);
      }
      if (!named) {
        text += " of the " + part_ordinal + " part";
        named = true;
      }
      text += ".  ";
    } else if (!letters.empty() && (has_refrains || across || !all_equal)) {
      // Says how far the letters reach: the whole poem, all stanzas of the part, or each stanza
      // for itself. The part is named here if no sentence has done so yet.
      std::string scope;
      if (one_part) {
        scope = "of the poem";
      } else if (!named) {
        scope = across                                             ? "of"
                : (part.flags & POETIC_PART_RHYME_EACH_STANZA)     ? "repeating in each stanza of"
                : part.max_count < 2                               ? "within"
                                                                   : "within each stanza of";
        scope += " the " + part_ordinal + " part";
        if (across) scope += " ";
        named = true;
      } else if (!across) {
        scope = (part.flags & POETIC_PART_RHYME_EACH_STANZA) ? "repeating in each stanza"
                : part.max_count > 1                          ? "within each stanza"
                                                              : "within this stanza";
      }
      if (across) scope += "respecting the full poem";
      std::string scheme;
      std::map<int32_t, char> lower;
      for (size_t line = 0; line < part.rhyme_scheme.size(); ++line) {
        const int32_t entry = part.rhyme_scheme[line];
        if (entry == POETIC_RHYME_REFRAIN) {
          // The scheme holds one mark for both refrains, so the line number, counted from 1, tells
          // which of the two it is.
          const int32_t id = int32_t(line) + 1 == part.refrain_line1 ? part.refrain_id1 : part.refrain_id2;
          // Refrains show as digits among the letters; the remainder keeps each to one character,
          // so that the scheme still has one for each line.
          scheme += char('0' + refrain_number(state, id) % 10);
        } else if (across || one_part) {
          // Letters are handed out by first appearance, so entries 3, 1, 3, 1 read ABAB. The map's
          // size is taken before the new entry is added, since C++17 evaluates the right side of
          // an assignment first; that makes the first letter A.
          if (!state.upper.count(entry)) state.upper[entry] = char('A' + state.upper.size());
          scheme += state.upper[entry];
        } else {
          // Small letters start again at a in every part, because these rhymes are not shared with
          // the others.
          if (!lower.count(entry)) lower[entry] = char('a' + lower.size());
          scheme += lower[entry];
        }
      }
      text += "The rhyme scheme " + scope + " is " + scheme;
      if (has_refrains && !state.refrain_note) {
        text += ", where numbers indicate a refrain";
        state.refrain_note = true;
      }
      text += ".  ";
      rhyme_sentence = true;
    } else if (!letters.empty() && all_equal && !has_refrains && !across && part.stanza_lines > 1) {
      // One letter throughout is said in words instead of being written out as a scheme like aaaa.
      text += "The ending of each line " + (named ? std::string("of this part") : "of the " + part_ordinal + " part") +
              " shares the same rhyme.  ";
      named = true;
      rhyme_sentence = true;
    }
    if (rhyme_sentence) {
      // A rule for the whole poem takes the place of the part's rule, so at most one of the two is
      // told. Single lines are listed after either.
      if (form.features & POETIC_FEATURE_IMPERFECT_RHYME) {
        if (!state.imperfect_note) {
          text += "As a rule throughout the poem, the end rhymes don't generally match perfectly.  ";
          state.imperfect_note = true;
        }
      } else if (part.features & POETIC_FEATURE_IMPERFECT_RHYME) {
        text += "In this part of the poem, the end rhymes don't need to match perfectly.  ";
      }
      int32_t count = 0;
      std::string lines = line_ordinals_with_imperfect_rhyme(part, count);
      if (count > 0)
        text += std::string("The rhyme") + (count > 1 ? "s" : "") + " at the end of the " + lines + " " +
                (count == 1 ? "line doesn't" : "lines don't") + " need to match perfectly.  ";
    }
  }
  // A part with nothing to tell adds neither text nor the [B] tag.
  if (text.empty()) return;
  if (form.parts.size() >= 2) out += "[B]";
  out += text;
}

}  // namespace

void append_poetic_subject(std::string &out, int32_t subject, int32_t detail)
{
  // The detail is ignored for these subjects. A subject outside 0 to 20 appends nothing.
  if (subject >= 0 && subject < 19) {
    out += SUBJECTS[subject];
  } else if (subject == 19) {
    if (detail == -1) {
      out += "a historical figure";
    } else {
      history_text_contextst context;
      init_history_text_context(context);
      append_figure_name(out, detail, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
    }
  } else if (subject == 20) {
    // A few spheres have a fixed phrase; the rest go by their own name without "the concept of".
    switch (detail) {
    case -1: out += "an abstract concept"; break;
    case 21: out += "the concept of death"; break;
    case 30: out += "the concept of family"; break;
    case 48: out += "the concept of hunting"; break;
    case 75: out += "the concept of nature"; break;
    case 122: out += "the concept of war"; break;
    default: {
      std::string word;
      get_sphere_name(int16_t(detail), word);
      out += word;
      break;
    }
    }
  }
}

// Each step adds a sentence or leaves it out when its values are unset, and ends it with two
// spaces so that the next can follow directly.
void describe_poetic_form(const poetic_formst &form, std::string &out)
{
  std::string name;
  form.name.get_translated_name(name, true, false);
  // 1. Kind.
  out += name + " is";
  out += form.mood >= 0 && form.mood < 7 ? FORM_MOOD_ARTICLE[form.mood] : " a";
  out += " poetic ";
  // The noun carries the two moods whose article says nothing: 3 gives "a poetic riddle" and 0 "a
  // poetic narrative", while 2 gives "a reflective poetic form".
  out += form.mood == 3 ? "riddle" : form.mood == 0 ? "narrative" : "form";
  // 2. Purpose and subject.
  if (form.purpose >= 0 && form.purpose < 23) {
    out += std::string(" intended ") + PURPOSES[form.purpose].phrase;
    if (form.subject != -1) {
      if (PURPOSES[form.purpose].mark == MARK_CONCERNING) out += " concerning";
      out += " " + subject_words(form.subject, form.subject_detail);
    } else if (PURPOSES[form.purpose].mark == MARK_SUBJECT) {
      // Here the poet picks the subject, where a part without one refers to the subject of the
      // poem.
      out += " a chosen subject";
    }
  } else if (form.subject != -1) {
    out += " concerning " + subject_words(form.subject, form.subject_detail);
  }
  // 3. Origin.
  append_art_form_origin(out, form.originating_entity_id, form.author_hfid, ", originating in ");
  out += ".  ";
  // 4. Use.
  out += (form.flags & POETIC_FORM_PRODUCES_POEMS)
             ? "The rules of the form are applied by poets to produce individual poems which can be recited.  "
             : "The form guides poets during improvised performances.  ";
  // 5. Shape.
  if (!form.parts.empty()) out += "The poem " + parts_clause(form) + ".  ";
  // 6. Voice.
  if (form.perspective != -1) {
    // Works on a copy, because the name is used again in the middle of a sentence in step 9.
    std::string capital = name;
    capitalize_string_first_word(capital);
    out += capital + " is always written from the perspective of " + voice(form, form.perspective) + ".  ";
  }
  // 7. Devices.
  if (!device_list(form.features).empty())
    out += "Use of " + join_with_and(device_list(form.features)) + " is characteristic of the form.  ";
  // 8. Parallelism.
  if (!form.parallelisms.empty()) {
    out += form.parallelisms.size() == 1 ? "A form of parallelism is" : "Forms of parallelism are";
    out += " common throughout the poem, in that ";
    std::vector<std::string> items;
    for (size_t i = 0; i < form.parallelisms.size(); ++i) {
      int32_t kind = form.parallelisms[i];
      if (kind < 0 || kind >= 8) continue;
      // The first item kept brings the subject and later ones go on with "they". The test looks at
      // the items and not at the index, so a skipped kind can't leave the sentence without its
      // start.
      items.push_back(std::string(items.empty() ? "certain lines " : "they ") + PARALLEL_LIST[kind]);
    }
    out += join_with_and(items) + ".  ";
  }
  // 9. Visual devices.
  if (!visual_list(form.features, true).empty())
    out += "Linguistic skill is required in the visual presentation as well, as " + name + " must feature " +
           join_with_and(visual_list(form.features, true)) + ".  ";
  // 10. Line length.
  const std::string each = one_line_poem(form) ? "The poem has " : "Each line has ";
  // If any part or line has a foot pattern, the form's length counts feet there. Calling it
  // syllables would be wrong, so the sentence is left to describe_part, which joins the two.
  bool any_part_pattern = false;
  for (const poetic_form_partst *part : form.parts) {
    any_part_pattern = any_part_pattern || part->foot_pattern != -1;
    for (int32_t p : part->per_line_foot_pattern) any_part_pattern = any_part_pattern || p != -1;
  }
  if (form.foot_pattern == -1 && form.line_length != 0 && !any_part_pattern)
    out += each + number_words(form.line_length) + " syllables.  ";
  else if (form.foot_pattern != -1 && form.line_length != 0)
    out += each + number_words(form.line_length) + " " + (form.line_length == 1 ? "foot" : "feet") + " with " +
           metre_clause(form, form.foot_pattern, form.line_length);
  // 11. Caesura.
  if (form.caesura >= 0 && form.caesura < 3)
    out += (one_line_poem(form) ? std::string("The poem has ") : std::string("Every line of the poem has ")) +
           CAESURAS[form.caesura] + ".  ";
  // 12. Shared rhyme.
  bool shared = !form.parts.empty();
  // The rhyme can be told once for the whole poem if every part has a single letter, no refrains
  // and, when there are several parts, the flag for the poem-wide scheme. One part that fails
  // sends the rhyme back to the parts.
  for (const poetic_form_partst *part : form.parts) {
    std::vector<int32_t> letters;
    for (int32_t entry : part->rhyme_scheme)
      if (entry >= 0 && entry < 26) letters.push_back(entry);
    const bool qualifies = ((part->flags & POETIC_PART_RHYME_ACROSS_POEM) || form.parts.size() == 1) &&
                           part->refrain_id1 == -1 && part->refrain_id2 == -1 && !letters.empty() &&
                           std::all_of(letters.begin(), letters.end(), [&](int32_t l) { return l == letters[0]; });
    shared = shared && qualifies;
  }
  if (shared && (form.parts.size() > 1 || form.parts[0]->stanza_lines > 1)) {
    out += "The ending of each line of the poem shares the same rhyme";
    // Exceptions are told at the widest level that applies: the form first, then the parts by
    // number, then the lines of a single part.
    std::vector<std::string> imperfect_parts;
    for (size_t i = 0; i < form.parts.size(); ++i)
      if (form.parts[i]->features & POETIC_FEATURE_IMPERFECT_RHYME) imperfect_parts.push_back(ordinal_words(int32_t(i) + 1));
    int32_t imperfect_lines = 0;
    std::string lines =
        form.parts.size() == 1 ? line_ordinals_with_imperfect_rhyme(*form.parts[0], imperfect_lines) : std::string();
    if (form.features & POETIC_FEATURE_IMPERFECT_RHYME) {
      out += ", though the rhyming doesn't have to be perfect";
    } else if (form.parts.size() > 1 && !imperfect_parts.empty()) {
      out += ", though rhymes at the end of lines in the " + join_with_and(imperfect_parts) + " " +
             (imperfect_parts.size() > 1 ? "sections" : "section") + " don't need to match perfectly";
    } else if (imperfect_lines > 0) {
      out += std::string(", though the rhyme") + (imperfect_lines > 1 ? "s" : "") + " at the end of the " + lines + " " +
             (imperfect_lines > 1 ? "lines don't" : "line doesn't") + " need to match perfectly";
    }
    out += ".  ";
  } else {
    // A poem of one line has no rhyme to share, so the parts are told that nothing has been said
    // yet.
    shared = false;
  }
  // 13. Parts.
  rhyme_statest state;
  // A map so that a refrain used in several parts counts once. This must come before the loop,
  // whose first part may already need the total.
  std::map<int32_t, int> ids;
  for (const poetic_form_partst *part : form.parts) {
    if (part->refrain_id1 != -1) ids[part->refrain_id1] = 1;
    if (part->refrain_id2 != -1) ids[part->refrain_id2] = 1;
  }
  state.refrain_ids = int32_t(ids.size());
  // The same state goes through the parts in order, which keeps letters, refrain numbers and
  // one-time notes consistent from one to the next.
  for (size_t i = 0; i < form.parts.size(); ++i) describe_part(form, i, shared, state, out);
}
