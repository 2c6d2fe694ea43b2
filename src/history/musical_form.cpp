/*
 * Makes up a musical form for a culture by weighted random choices. generate_musical_form drives
 * it: it settles origin, words, purpose and voices first, then has make_structure lay out the
 * passages and assign_roles say what each voice does in each of them. Lengths, registers, texture,
 * tempo, feeling, techniques, melodies and the name follow, and most of these read what earlier
 * steps stored, so the order of the steps matters. Passages, voices and themes refer to one
 * another by position in the form's lists, which therefore only grow. An optional context carries
 * use counts from form to form so that scales, rhythms and purposes vary.
 */
#include "history/musical_form.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/itemdef_flags.h"
#include "defs/name_vocab.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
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

static_assert(SPHERE_MUSIC == 74, "music names come from the music sphere");

namespace {

// The values are single bits, but a voice made here is given exactly one of them, and the code
// compares with equality.
enum : int32_t { VOCAL_SINGER = 1, VOCAL_SPEAKER = 2, VOCAL_CHANTER = 4 };

// Gives null for a position outside the list and for a definition that is not an instrument. Human
// voices carry the position -1, so null is a normal answer that callers have to handle.
const itemdef_instrumentst *instrument_at(int32_t position)
{
  const std::vector<itemdefst *> &list = world.raws.itemdefs.instruments;
  if (position < 0 || position >= int32_t(list.size())) return nullptr;
  return dynamic_cast<const itemdef_instrumentst *>(list[size_t(position)]);
}

bool indefinite_pitch(const itemdef_instrumentst &instrument)
{
  return instrument.flags.is_set(ITEMDEF_INSTRUMENT_FLAG_INDEFINITE_PITCH);
}

// An instrument whose pitch range has two different ends.
bool ranged(const itemdef_instrumentst *instrument)
{
  return instrument && instrument->minimum_pitch != instrument->maximum_pitch;
}

const scalest *scale_by_id(int32_t id)
{
  for (const scalest *s : world.scales)
    if (s && s->id == id) return s;
  return nullptr;
}

const rhythmst *rhythm_by_id(int32_t id)
{
  for (const rhythmst *r : world.rhythms)
    if (r && r->id == id) return r;
  return nullptr;
}

// Picks at random among the candidates used least and counts the use at once. With uses of 2, 1
// and 1 the first sets the minimum to 2, the second lowers it to 1 and clears the ties, the third
// joins it; one of the last two is drawn and its count becomes 2. Only an empty list gives -1.
template <class T>
int32_t pick_least_used(std::vector<T> &candidates)
{
  int32_t least = -1;
  std::vector<int32_t> ties;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (least == -1 || candidates[i].uses < least) {
      least = candidates[i].uses;
      ties.clear();
    }
    // Stands after the reset, so the candidate that has just set a new minimum is entered as well.
    if (candidates[i].uses == least) ties.push_back(int32_t(i));
  }
  if (ties.empty()) return -1;
  int32_t at = ties[size_t(random_below_int(int32_t(ties.size())))];
  ++candidates[size_t(at)].uses;
  return at;
}

// One voice in ten gets a maximum of 2 to 6 performers, and one in five of those also a minimum of
// 2 or 3. Of the others, one in five gets an exact number, 2 or 3. The rest keep the counts the
// voice was created with.
void counts(musical_form_voicest &voice)
{
  if (random_one_in(10)) {
    voice.max_count = 2 + random_below_int(5);
    if (random_one_in(5)) {
      voice.min_count = 2 + random_below_int(2);
      // The two are drawn separately: a maximum of 2 with a minimum of 3 is raised to 3, so that
      // the range is never reversed.
      voice.max_count = std::max(voice.max_count, voice.min_count);
    }
  } else if (random_one_in(5)) {
    voice.min_count = voice.max_count = random_below_int(2) != 0 ? 2 : 3;
  }
}

// The scale of the form or of a passage: from the context's candidates, or
// one of the culture's scales.
void choose_scale(const historical_entityst &entity, art_form_contextst *context, int32_t &scale_id, int32_t &subscale)
{
  if (context && !context->scale_candidates.empty()) {
    int32_t at = pick_least_used(context->scale_candidates);
    scale_id = context->scale_candidates[size_t(at)].scale_id;
    subscale = context->scale_candidates[size_t(at)].subscale;
    return;
  }
  // Needs at least one scale id in the culture, or the draw would have nothing to choose from; the
  // callers test for that. The subscale is left as it was when the scale has none.
  scale_id = entity.scale_ids[size_t(random_below_int(int32_t(entity.scale_ids.size())))];
  if (const scalest *scale = scale_by_id(scale_id))
    if (!scale->subscales.empty()) subscale = random_below_int(int32_t(scale->subscales.size()));
}

// Works like choose_scale, but ends with either a composite or a pattern, not both; the one not
// chosen keeps its value on this path. The culture must have at least one rhythm id.
void choose_rhythm(const historical_entityst &entity, art_form_contextst *context, int32_t &rhythm_id,
                   int32_t &composite, int32_t &pattern)
{
  if (context && !context->rhythm_candidates.empty()) {
    int32_t at = pick_least_used(context->rhythm_candidates);
    rhythm_id = context->rhythm_candidates[size_t(at)].rhythm_id;
    composite = context->rhythm_candidates[size_t(at)].composite;
    pattern = context->rhythm_candidates[size_t(at)].pattern;
    return;
  }
  rhythm_id = entity.rhythm_ids[size_t(random_below_int(int32_t(entity.rhythm_ids.size())))];
  if (const rhythmst *rhythm = rhythm_by_id(rhythm_id)) {
    // Polyrhythmic and polymetric rhythms take a composite whenever they have one. Other rhythms
    // do so half the time, and otherwise, or when there is no composite, take a pattern.
    const bool several = rhythm->flags & (RHYTHM_FLAG_POLYRHYTHMIC | RHYTHM_FLAG_POLYMETRIC);
    if ((random_below_int(2) != 0 || several) && !rhythm->composites.empty())
      composite = random_below_int(int32_t(rhythm->composites.size()));
    else if (!rhythm->patterns.empty())
      pattern = random_below_int(int32_t(rhythm->patterns.size()));
  }
}

// The form holds the new passage by raw pointer. It goes to the end of the list, so its position
// is the length the list had before the call.
musical_form_passagest *add_passage(musical_formst &form, int32_t type)
{
  auto *p = new musical_form_passagest();
  p->type = type;
  form.passages.push_back(p);
  return p;
}

// Adds one step to the order of performance, naming the passages played in it by position. The
// segment's array must have room for all of them; the calls here pass one to three.
musical_form_segmentst *add_step(musical_formst &form, std::initializer_list<int32_t> passages)
{
  auto *step = new musical_form_segmentst();
  for (int32_t p : passages) step->passages[step->passage_count++] = p;
  form.structure.push_back(step);
  return step;
}

// The passage must already be in the form: for one that is not, the result is the length of the
// list, which is no valid position.
int32_t position_of(const musical_formst &form, const musical_form_passagest *p)
{
  return int32_t(std::find(form.passages.begin(), form.passages.end(), p) - form.passages.begin());
}

// Fills two lists together: the passages, and the steps that say in which order they are played.
// One of six plans forms the middle, with an optional introduction before it and an optional
// finale and coda after it.
void make_structure(musical_formst &form)
{
  if (random_one_in(3)) add_step(form, {position_of(form, add_passage(form, MUSICAL_PASSAGE_INTRODUCTION))});
  // Position of the first passage the chosen plan adds: 0, or 1 after an introduction. The plans
  // below count on from it, so they must add their passages in the order in which they number
  // them.
  const int32_t p = int32_t(form.passages.size());
  switch (random_below_int(6)) {
  case 0:
    add_passage(form, MUSICAL_PASSAGE_SIMPLE);
    add_step(form, {p});
    break;
  // Two simple passages played one after the other in a single step. Each may be repeated on its
  // own, and the step as a whole may be played twice.
  case 1: {
    for (int i = 0; i < 2; ++i)
      if (!random_one_in(2)) add_passage(form, MUSICAL_PASSAGE_SIMPLE)->max_count = 2;
      else add_passage(form, MUSICAL_PASSAGE_SIMPLE);
    musical_form_segmentst *step = add_step(form, {p, p + 1});
    if (!random_one_in(2)) step->max_plays = 2;
    break;
  }
  case 2: {
    musical_form_passagest *simple = add_passage(form, MUSICAL_PASSAGE_SIMPLE);
    simple->min_count = 3;
    // At least three times and at most three to five, so the maximum cannot fall below the
    // minimum.
    simple->max_count = 3 + random_below_int(3);
    add_step(form, {p});
    break;
  }
  case 3: {
    add_passage(form, MUSICAL_PASSAGE_THEME);
    const bool bridge = random_one_in(3);
    if (bridge) add_passage(form, MUSICAL_PASSAGE_BRIDGE);
    musical_form_passagest *variations = add_passage(form, MUSICAL_PASSAGE_VARIATIONS);
    // Ties the variations to the theme at p. With no introduction and with a bridge, the theme is
    // 0, the bridge 1 and the variations 2; without a bridge the variations move up to 1.
    variations->theme = p;
    if (!random_one_in(2)) variations->max_count = 2;
    musical_form_segmentst *step = bridge ? add_step(form, {p, p + 1, p + 2}) : add_step(form, {p, p + 1});
    if (!random_one_in(2)) step->max_plays = 2;
    break;
  }
  case 4: {
    // Adds a verse and a chorus, the chorus first one time in three, and one step that plays both.
    // It returns the step so that the caller can set how often it is played.
    auto pair = [&form]() {
      const int32_t at = int32_t(form.passages.size());
      if (!random_one_in(3)) {
        add_passage(form, MUSICAL_PASSAGE_VERSE);
        add_passage(form, MUSICAL_PASSAGE_CHORUS);
      } else {
        add_passage(form, MUSICAL_PASSAGE_CHORUS);
        add_passage(form, MUSICAL_PASSAGE_VERSE);
      }
      return add_step(form, {at, at + 1});
    };
    musical_form_segmentst *step = pair();
    step->min_plays = 1 + random_below_int(3);
    // Both numbers are drawn from 1 to 3. A minimum of 3 with a drawn maximum of 1 gives 3 and 3.
    step->max_plays = std::max(step->min_plays, 1 + random_below_int(3));
    if (random_one_in(3)) {
      add_step(form, {position_of(form, add_passage(form, MUSICAL_PASSAGE_BRIDGE))});
      // This second pair consists of new passages, not a return to the first ones, and its step
      // keeps its default number of plays.
      pair();
    }
    break;
  }
  default: {
    // A theme, its exposition and, on one chance in two, a bridge-passage.
    auto expound = [&form]() {
      const int32_t theme = position_of(form, add_passage(form, MUSICAL_PASSAGE_THEME));
      add_step(form, {theme});
      musical_form_passagest *exposition = add_passage(form, MUSICAL_PASSAGE_EXPOSITION);
      exposition->theme = theme;
      add_step(form, {position_of(form, exposition)});
      if (random_one_in(2)) add_step(form, {position_of(form, add_passage(form, MUSICAL_PASSAGE_BRIDGE))});
      return theme;
    };
    // Positions of the themes, kept because the closing passage has to name them: a synthesis
    // takes both, a recapitulation only the first.
    const int32_t t = expound();
    if (random_one_in(2)) {
      const int32_t u = expound();
      musical_form_passagest *synthesis = add_passage(form, MUSICAL_PASSAGE_SYNTHESIS);
      synthesis->theme = t;
      synthesis->second_theme = u;
      add_step(form, {position_of(form, synthesis)});
    } else {
      musical_form_passagest *recapitulation = add_passage(form, MUSICAL_PASSAGE_RECAPITULATION);
      recapitulation->theme = t;
      add_step(form, {position_of(form, recapitulation)});
    }
    break;
  }
  }
  // One form in five ends in a finale, half of those with a bridge leading into it. The coda below
  // is drawn separately, so it can also follow a form without a finale.
  if (random_one_in(5)) {
    if (!random_one_in(2)) add_step(form, {position_of(form, add_passage(form, MUSICAL_PASSAGE_BRIDGE))});
    add_step(form, {position_of(form, add_passage(form, MUSICAL_PASSAGE_FINALE))});
  }
  if (random_one_in(10)) add_step(form, {position_of(form, add_passage(form, MUSICAL_PASSAGE_CODA))});
}

// roles[passage][voice], -1 silent.
void assign_roles(const musical_formst &form, std::vector<std::vector<int32_t>> &roles)
{
  // Voices fall into two groups. Those that cannot carry a tune get one role for the whole form;
  // the melodic ones are then dealt roles either once for the whole form or afresh in each
  // passage. The table is sized from the form's lists, so passages and voices must be complete
  // before this runs.
  const int32_t passages = int32_t(form.passages.size()), voices = int32_t(form.voices.size());
  roles.assign(size_t(passages), std::vector<int32_t>(size_t(voices), ROLE_SILENT));
  // How many passages each voice still sounds in. It starts at all of them and falls with each
  // silence, and the tests on it below keep a voice from vanishing from the whole form.
  std::vector<int32_t> sounding_in(size_t(voices), passages);
  std::vector<int32_t> melodic;
  for (int32_t v = 0; v < voices; ++v) {
    const musical_form_voicest &voice = *form.voices[size_t(v)];
    const itemdef_instrumentst *instrument = instrument_at(voice.instrument);
    // Speakers are spoken everywhere. Instruments with a single pitch, and those whose definition
    // is not found, only keep rhythm. Everything else can carry a tune.
    if (voice.instrument == -1 && voice.vocal_kind == VOCAL_SPEAKER) {
      for (auto &row : roles) row[size_t(v)] = ROLE_SPOKEN;
    } else if (voice.instrument != -1 && !ranged(instrument)) {
      for (auto &row : roles) row[size_t(v)] = ROLE_RHYTHM;
    } else {
      melodic.push_back(v);
    }
  }
  if (!random_one_in(2)) {
    shuffle_int_array(melodic);
    // How many voices get each of the roles 0 to 2. Role 0 starts at one, so that it is filled
    // whenever there is a melodic voice. With four such voices and draws of 1, 3 and 0 the counts
    // become 2, 1 and 0: two voices take role 0, one takes role 1, and the fourth, whose draw of 3
    // counted nowhere, goes to rhythm.
    int32_t counts[3] = {1, 0, 0};
    for (size_t i = 1; i < melodic.size(); ++i) {
      int32_t r = random_below_int(4);
      if (r < 3) ++counts[r];
    }
    size_t at = 0;
    for (int32_t role = 0; role < 3; ++role)
      for (int32_t c = 0; c < counts[role] && at < melodic.size(); ++c, ++at)
        for (auto &row : roles) row[size_t(melodic[at])] = role;
    for (; at < melodic.size(); ++at)
      for (auto &row : roles) row[size_t(melodic[at])] = ROLE_RHYTHM;
    return;
  }
  // From here each passage is dealt with separately. The passages are visited in random order
  // because the limits on silence depend on what was silenced before; in list order the early
  // passages would use up the silences.
  std::vector<int32_t> order(static_cast<size_t>(passages));
  for (int32_t i = 0; i < passages; ++i) order[size_t(i)] = i;
  shuffle_int_array(order);
  // The melodic voices still have the silent role when this is called, so it counts only the
  // speakers and the rhythm instruments.
  auto sounding = [&](int32_t p) {
    int32_t n = 0;
    for (int32_t v = 0; v < voices; ++v) n += roles[size_t(p)][size_t(v)] != ROLE_SILENT;
    return n;
  };
  if (int32_t(melodic.size()) < voices)
    for (int32_t p : order) {
      int32_t n = sounding(p);
      for (int32_t v = 0; v < voices; ++v) {
        if (sounding_in[size_t(v)] <= 1) break;
        // A rhythm voice drops out one time in four, but only while another of the fixed voices
        // still sounds in the passage.
        if (roles[size_t(p)][size_t(v)] == ROLE_RHYTHM && random_below_int(4) == 0 && n >= 2) {
          roles[size_t(p)][size_t(v)] = ROLE_SILENT;
          --sounding_in[size_t(v)];
          --n;
        }
      }
    }
  if (melodic.empty()) return;
  for (int32_t p : order) {
    // Shuffled anew for each passage, so the voice that takes role 0 can change from one to the
    // next.
    std::vector<int32_t> list = melodic;
    shuffle_int_array(list);
    // Role 0 is sure of one voice. Each further voice has three chances in four of adding to one
    // of the four roles at random; those that do not are left over for the last loop.
    int32_t counts[4] = {1, 0, 0, 0};
    for (size_t i = 1; i < list.size(); ++i)
      if (random_below_int(4) != 0) ++counts[random_below_int(4)];
    // Counts the voices that would sound if nobody else fell silent: the fixed ones still sounding
    // here and all the melodic ones.
    int32_t n = 0;
    for (int32_t v = 0; v < voices; ++v)
      n += roles[size_t(p)][size_t(v)] != ROLE_SILENT ||
           std::find(melodic.begin(), melodic.end(), v) != melodic.end();
    size_t at = 0;
    for (int32_t role = 0; role < 4; ++role)
      for (int32_t c = 0; c < counts[role] && at < list.size(); ++c, ++at) roles[size_t(p)][size_t(list[at])] = role;
    for (; at < list.size(); ++at) {
      const int32_t v = list[at];
      // A leftover voice falls silent only if it still sounds in some other passage and someone
      // else remains in this one. Otherwise it keeps rhythm, so no voice is lost and no passage is
      // left empty.
      if (sounding_in[size_t(v)] > 1 && n >= 2) {
        roles[size_t(p)][size_t(v)] = ROLE_SILENT;
        --sounding_in[size_t(v)];
        --n;
      } else {
        roles[size_t(p)][size_t(v)] = ROLE_RHYTHM;
      }
    }
  }
}

// Half the passages get one fixed length, a quarter a range, and a quarter none, stored as -1 in
// both fields. Lengths are 4 to 8, replaced half the time by 9 to 19, and those again half the
// time by 20 to 40.
void draw_length(musical_form_passagest &p)
{
  if (!random_one_in(2)) {
    int32_t L = 4 + random_below_int(5);
    if (random_one_in(2)) {
      L = 9 + random_below_int(11);
      if (random_one_in(2)) L = 20 + random_below_int(21);
    }
    p.length_min = p.length_max = L;
  } else if (!random_one_in(2)) {
    p.length_min = 4 + random_below_int(5);
    // The upper end lies between the lower end and its double: from 6 the range can reach 6 to 12.
    // It is drawn again whenever the lower end is replaced, since it depends on it.
    p.length_max = p.length_min + random_below_int(p.length_min + 1);
    if (random_one_in(2)) {
      p.length_min = 9 + random_below_int(11);
      p.length_max = p.length_min + random_below_int(p.length_min + 1);
      if (random_one_in(2)) {
        p.length_min = 20 + random_below_int(21);
        p.length_max = p.length_min + random_below_int(p.length_min + 1);
      }
    }
  } else {
    p.length_min = p.length_max = -1;
  }
}

// The octave of a pitch in cents, with octave 0 running from -600 to 599. The offset keeps the
// dividend positive, so that the division rounds down below zero too: -601 gives 10799 / 1200 = 8
// and so -1, while 600 gives 10 and so 1. Anything further out is held at -3 or 3.
int32_t octave_of(int32_t cents) { return std::clamp((cents + 11400) / 1200 - 9, -3, 3); }

// Which textures a passage's voices can sound (bit t for texture t).
uint32_t possible_textures(const musical_formst &form, const musical_form_passagest &p)
{
  // Roughly how many pitches can sound at once. Beside it, the two flags tell whether the voices
  // reach below and above octave 0.
  int32_t capacity = 0;
  bool low_rows = false, high_rows = false;
  auto cover = [&](int32_t from, int32_t to) {
    for (int32_t o = from; o <= to; ++o) {
      low_rows = low_rows || o <= -1;
      high_rows = high_rows || o >= 1;
    }
  };
  for (size_t i = 0; i < p.voice_indices.size(); ++i) {
    if (p.voice_roles[i] == ROLE_SPOKEN) continue;
    const musical_form_voicest &voice = *form.voices[size_t(p.voice_indices[i])];
    if (voice.instrument == -1) {
      ++capacity;
      // The registers 0 to 2 of a human voice become the octaves -1 to 1.
      cover(p.low_registers[i] - 1, p.high_registers[i] - 1);
      continue;
    }
    const itemdef_instrumentst *instrument = instrument_at(voice.instrument);
    // An instrument without definite pitch adds nothing to the texture.
    if (!instrument || indefinite_pitch(*instrument)) continue;
    const bool chords = std::find(instrument->pitch_choice.begin(), instrument->pitch_choice.end(),
                                  PITCH_CHOICE_SUBPART_CHOICE) != instrument->pitch_choice.end() ||
                        std::find(instrument->pitch_choice.begin(), instrument->pitch_choice.end(),
                                  PITCH_CHOICE_KEYBOARD) != instrument->pitch_choice.end();
    // An instrument that can sound several pitches together counts as ten voices, enough by itself
    // for each of the thresholds below.
    capacity += chords ? 10 : 1;
    const auto &registers = instrument->timbre_info.instrument_register;
    // With fewer than two registers the whole pitch range counts. Otherwise only the registers
    // drawn for this passage do, so the passage's voice lists must have been filled before this is
    // called.
    if (registers.size() < 2) {
      cover(octave_of(instrument->minimum_pitch), octave_of(instrument->maximum_pitch));
    } else if (p.low_registers[i] != -1) {
      for (int32_t r = p.low_registers[i]; r <= p.high_registers[i] && r < int32_t(registers.size()); ++r)
        cover(octave_of(registers[size_t(r)]->minimum_pitch), octave_of(registers[size_t(r)]->maximum_pitch));
    }
  }
  // Texture 0 is possible in any passage, so lists made from these bits are never empty and can be
  // drawn from without a test. A singer and a keyboard make a capacity of 11, which allows
  // textures 0 to 3, and 4 as well if they reach both below and above octave 0.
  uint32_t textures = 1;
  if (capacity >= 2) textures |= 2;
  if (capacity >= 3) textures |= 4;
  if (capacity >= 5) textures |= 8;
  if (capacity >= 5 && low_rows && high_rows) textures |= 16;
  return textures;
}

// Turns the bits into texture numbers that can be drawn by position: 7 becomes 0, 1, 2.
std::vector<int32_t> texture_list(uint32_t bits)
{
  std::vector<int32_t> list;
  for (int32_t t = 0; t < 5; ++t)
    if (bits & (1u << t)) list.push_back(t);
  return list;
}

// The tempos that stand by themselves. The values 9 to 14 are missing because they are given only
// to a passage that follows another, and 31 to 33 because they set loudness as well.
const int32_t TEMPOS[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 18, 19};

// Tempo and loudness share one range of numbers, so the same function serves both. It sets flags
// and never clears one, so callers can chain calls to gather a whole form. 33 sets fast and loud,
// 13 sets fast and slow, and 0, 4 and the unset -1 set nothing.
void classify(int32_t value, bool &fast, bool &slow, bool &soft, bool &loud)
{
  if (value < 1 || value > 33 || value == 4) return;
  if ((value >= 5 && value <= 9) || value == 11 || value == 13 || value == 14 || value == 15 || value == 18 ||
      value == 33)
    fast = true;
  if ((value >= 1 && value <= 3) || value == 10 || value == 12 || value == 13 || value == 14 || value == 16 ||
      value == 17 || value == 19 || value == 31 || value == 32)
    slow = true;
  if ((value >= 20 && value <= 23) || value == 28 || value == 29 || value == 30 || value == 31 || value == 32)
    soft = true;
  if ((value >= 24 && value <= 27) || value == 30 || value == 33) loud = true;
}

// Tries up to ten feelings from 34 to 72 and takes the first that fits. If all ten conflict the
// result is -1, which leaves the feeling unset.
int32_t draw_feeling(bool fast, bool slow, bool rhythm, bool soft, bool loud, const art_form_contextst *context)
{
  for (int draws = 0; draws < 10; ++draws) {
    int32_t feeling = 34 + random_below_int(39);
    if (!feeling_conflicts(feeling, fast, slow, rhythm, soft, loud, context, nullptr)) return feeling;
  }
  return -1;
}

bool lists_role(const musical_form_passagest &p, int32_t role)
{
  return std::find(p.voice_roles.begin(), p.voice_roles.end(), role) != p.voice_roles.end();
}

// Keeps one of melismatic (32) and syllabic (64) phrasing.
void keep_one_phrasing(uint32_t &techniques)
{
  // The random draw is made only when both bits are set. A draw of 1 clears 32 and leaves 64, a
  // draw of 0 the reverse.
  if ((techniques & 32) && (techniques & 64)) techniques &= random_below_int(2) != 0 ? ~32u : ~64u;
}

}  // namespace

// True when a feeling would contradict the tempo or loudness already chosen, or needs a rhythm
// that is absent. The flags are not exclusive: with both fast and slow set, both groups are ruled
// out. Numbers without a case fit anything.
bool feeling_conflicts(int32_t feeling, bool fast, bool slow, bool rhythm, bool soft, bool loud,
                       const art_form_contextst *, const std::vector<int16_t> *)
{
  switch (feeling) {
  case 34: return !rhythm;                                  // stress the rhythm
  case 35: case 49: case 58: return fast;                   // stately, broad, grand
  case 37: case 40: case 52: case 59: case 68: return slow; // lively, spirited, energetic, merry, jumpy
  case 41: case 65: case 70: return loud;                   // delicate, light touch, tender
  case 53: case 54: case 56: return soft;                   // forceful, heroic, furious
  case 62: case 63: case 64: case 71: return fast;          // tears, melancholic, mournful, calm
  default: return false;
  }
}

// Appends one to four melodies for a scale, or none if the scale does not exist. The techniques
// are those already in force where the melodies will stand, so that a melody does not repeat them.
void generate_melody_patterns(std::vector<musical_form_melodyst *> &list, int32_t scale_id, int32_t subscale,
                              uint32_t techniques)
{
  const scalest *scale = scale_by_id(scale_id);
  if (!scale) return;
  int32_t notes = scale->note_count;
  if (subscale >= 0 && subscale < int32_t(scale->subscales.size())) {
    const scale_subscalest &sub = *scale->subscales[size_t(subscale)];
    // Only a subscale of kind 0 narrows the number of notes; with any other the degrees are
    // counted over the full scale.
    if (sub.kind == 0) notes = sub.degree_count;
  }
  std::vector<int32_t> shapes = {0, 1, 2, 3};
  shuffle_int_array(shapes);
  const int32_t count = 1 + random_below_int(4);
  static const uint32_t ORNAMENTS[8] = {1, 2, 4, 8, 16, 4096, 8192, 16384};
  for (int32_t i = 0; i < count; ++i) {
    auto *melody = new musical_form_melodyst();
    // The shapes were shuffled and are taken in turn, so no two melodies of one call share a
    // shape. This needs the count to stay within the four shapes.
    melody->shape = shapes[size_t(i)];
    melody->frequency = random_below_int(3);
    if (notes >= 2 && random_one_in(2)) {
      // A degree from 2 up to the number of notes: 2 to 7 in a scale of seven. The test for at
      // least two notes keeps the draw's bound at 1 or more.
      const int32_t degree = 2 + random_below_int(notes - 1);
      // Exactly one of the flags 2 and 4 is set; flag 1 can join it only for the shapes 2 and 3.
      int32_t flags = random_below_int(2) == 0 ? 2 : 4;
      if ((melody->shape == 2 || melody->shape == 3) && random_below_int(2) == 0) flags |= 1;
      melody->notes.push_back({degree, flags});
    }
    if (random_one_in(2)) {
      const uint32_t ornament = ORNAMENTS[random_below_int(8)];
      // An ornament that the techniques already prescribe is not noted a second time. The bits are
      // the same ones that the technique fields use.
      if (!(techniques & ornament)) melody->ornaments |= ornament;
    }
    list.push_back(melody);
  }
}

// Fills a form that should come in fresh, since passages, voices and steps are appended and fields
// still at -1 are read as "not chosen". The caller must have set its id, which goes into the
// creation event at the end. Creator and context may both be null: without a creator the form
// belongs to the culture, and without a context choices are made with no regard to earlier use.
void generate_musical_form(const historical_entityst &entity, musical_formst &form, const history_figurest *creator,
                           art_form_contextst *context)
{
  // 1. Context candidates.
  if (context) {
    // Filled only while empty, so the use counts survive to the next form made with the same
    // context. A context that already holds scales keeps them, whatever culture is passed later.
    // Each subscale is a candidate of its own; a scale without any enters once with -1.
    if (!entity.scale_ids.empty() && context->scale_candidates.empty())
      for (int32_t id : entity.scale_ids)
        if (const scalest *scale = scale_by_id(id)) {
          if (scale->subscales.empty()) context->scale_candidates.push_back({id, -1, 0});
          for (size_t s = 0; s < scale->subscales.size(); ++s) context->scale_candidates.push_back({id, int32_t(s), 0});
        }
    if (!entity.rhythm_ids.empty() && context->rhythm_candidates.empty())
      for (int32_t id : entity.rhythm_ids)
        if (const rhythmst *rhythm = rhythm_by_id(id)) {
          if (rhythm->patterns.empty() && rhythm->composites.empty()) {
            context->rhythm_candidates.push_back({id, -1, -1, 0});
            continue;
          }
          for (size_t c = 0; c < rhythm->composites.size(); ++c)
            context->rhythm_candidates.push_back({id, int32_t(c), -1, 0});
          // The patterns of a polyrhythmic or polymetric rhythm are not offered singly; such a
          // rhythm enters through its composites.
          if (!(rhythm->flags & (RHYTHM_FLAG_POLYRHYTHMIC | RHYTHM_FLAG_POLYMETRIC)))
            for (size_t p = 0; p < rhythm->patterns.size(); ++p)
              context->rhythm_candidates.push_back({id, -1, int32_t(p), 0});
        }
  }
  // 2. Origin.
  if (!creator) form.originating_entity_id = entity.id;
  else if (random_below_int(2) == 0 && entity.type == ENTITY_TYPE_PERFORMANCE_TROUPE) form.originating_entity_id = entity.id;
  else form.author_hfid = creator->global_id;
  // 3.
  if (!random_one_in(2)) form.flags |= MUSICAL_FORM_COMPOSED;
  // 4. Words: a poem the creator wrote, else one of the culture's poetic
  // forms.
  const bool speaks = entity.race != -1 &&
                      world.raws.creatures.creature_has_flag(entity.race, CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_SPEAKS);
  // Kept beyond this step because a hymn takes its deity from the subject of the words.
  const poetic_formst *lyrics = nullptr;
  const auto find_poetic_form = [](int32_t id) -> const poetic_formst * {
    for (const poetic_formst *p : world.poetic_forms)
      if (p && p->id == id) return p;
    return nullptr;
  };
  if (speaks && random_one_in(3)) {
    if (const written_contentst *poem = draw_authored_work(creator, WRITTEN_CONTENT_POEM)) {
      form.written_content_id = poem->id;
      lyrics = find_poetic_form(poem->form_id);
    }
    // Reached also when the creator has no poem to draw, so the culture's poetic forms serve as
    // the fallback.
    if (form.written_content_id == -1 && !entity.poetic_form_ids.empty()) {
      form.poetic_form_id = entity.poetic_form_ids[size_t(random_below_int(int32_t(entity.poetic_form_ids.size())))];
      lyrics = find_poetic_form(form.poetic_form_id);
    }
  }
  // Words for the form as a whole. They force a human voice in step 8 and rule out separate words
  // for single passages in step 15.
  const bool words = form.poetic_form_id != -1 || form.written_content_id != -1;
  // 5, 6.
  if (random_one_in(10)) form.flags |= MUSICAL_FORM_REPEATS_AS_NEEDED;
  if (form.originating_entity_id == entity.id && entity.type == ENTITY_TYPE_PERFORMANCE_TROUPE) {
    // A form made in a troupe's own name is limited to the purposes 0 and 1.
    form.purpose = random_below_int(2);
  } else if (context) {
    // The same choice as in pick_least_used, but limited to the purposes the context allows. If it
    // allows none, any of the four is drawn, and that use is counted too.
    std::vector<int32_t> candidates;
    int32_t least = -1;
    for (int32_t p = 0; p < 4; ++p) {
      if (!context->purpose_allowed_music[p]) continue;
      if (least == -1 || context->purpose_uses[p] < least) {
        least = context->purpose_uses[p];
        candidates.clear();
      }
      if (context->purpose_uses[p] == least) candidates.push_back(p);
    }
    form.purpose = candidates.empty() ? random_below_int(4) : candidates[size_t(random_below_int(int32_t(candidates.size())))];
    ++context->purpose_uses[form.purpose];
  } else {
    form.purpose = random_below_int(4);
  }
  // 7. Deity.
  if (form.purpose == 2) {
    // Words already addressed to a figure decide the matter, so that the music and its poem praise
    // the same one.
    if (lyrics && lyrics->subject_hfid != -1) {
      form.deity_hfid = lyrics->subject_hfid;
    } else if (random_one_in(2)) {
      if (creator) {
        const histfig_hf_linkst *strongest = nullptr;
        for (const histfig_hf_linkst *link : creator->histfig_links)
          if (link && link->get_type() == HISTFIG_HF_LINK_DEITY &&
              (!strongest || link->link_strength > strongest->link_strength))
            strongest = link;
        // Only a strong bond counts: the creator's strongest deity link must reach 75, otherwise
        // the form stays without a deity. Of equally strong links the first one is kept.
        if (strongest && strongest->link_strength >= 75) form.deity_hfid = strongest->target_hf;
      } else if (!entity.deity_ids.empty()) {
        // A culture's own hymns praise one of the figures it worships.
        form.deity_hfid = entity.pick_random_listed_id();
      }
    }
  }
  // 8. Voices.
  int32_t slots = 1 + random_below_int(4);
  // Set once a voice can carry a tune; without one, step 9 gives the form no scale.
  bool pitched = false;
  if (speaks) {
    const int32_t r = random_below_int(2);
    // A human voice joins half the time, and without fail when there are words to perform or the
    // culture has no instruments.
    if (r != 0 || words || entity.instrument_types.empty()) {
      auto *voice = new musical_form_voicest();
      // A voice that is to be alone does not become a speaker, so a form planned for one human
      // voice has a tune.
      if (slots == 1) voice->vocal_kind = random_below_int(2) == 0 ? VOCAL_SINGER : VOCAL_CHANTER;
      else {
        static const int32_t KINDS[3] = {VOCAL_SINGER, VOCAL_SPEAKER, VOCAL_CHANTER};
        voice->vocal_kind = KINDS[random_below_int(3)];
      }
      counts(*voice);
      form.voices.push_back(voice);
      --slots;
      pitched = voice->vocal_kind != VOCAL_SPEAKER;
    }
  }
  if (!entity.instrument_types.empty()) {
    bool building = false;
    while (slots > 0) {
      // Counted down before the tests, so a repeated or unknown instrument uses up its slot. The
      // loop is sure to end, and the form may get fewer voices than were drawn.
      --slots;
      const int32_t position = entity.instrument_types[size_t(random_below_int(int32_t(entity.instrument_types.size())))];
      const itemdef_instrumentst *instrument = instrument_at(position);
      if (position == -1 || !instrument) continue;
      bool already = false;
      for (const musical_form_voicest *v : form.voices) already = already || v->instrument == position;
      const bool placed = instrument->flags.is_set(ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING);
      // No instrument is listed twice, and at most one that is placed as a building. That one is
      // also held to a single performer below, whatever counts() drew.
      if (already || (placed && building)) continue;
      auto *voice = new musical_form_voicest();
      voice->instrument = position;
      counts(*voice);
      if (placed) {
        voice->min_count = voice->max_count = 1;
        building = true;
      }
      form.voices.push_back(voice);
      if (!indefinite_pitch(*instrument) && ranged(instrument)) pitched = true;
    }
  }
  // Only reported: generation goes on with an empty voice list. The culture's raw entry may be
  // missing, in which case the message starts without a token.
  if (form.voices.empty())
    errorlog_write_string((entity.entity_raw ? entity.entity_raw->token : std::string()) +
                          " trying to generate musical form without speech or instruments");
  // 9, 10. Scale and rhythm.
  bool passage_scales = false, passage_rhythms = false;
  // One pitched form in ten has no scale. Of the rest, a third leave the choice to the single
  // passages in step 15, and the others fix one for the whole form.
  if (pitched && !random_one_in(10) && !entity.scale_ids.empty()) {
    if (random_one_in(3)) passage_scales = true;
    else choose_scale(entity, context, form.scale_id, form.subscale);
  }
  // Rhythm works the same way but does not need a pitched voice; one form in four goes without.
  if (!random_one_in(4) && !entity.rhythm_ids.empty()) {
    if (random_one_in(3)) passage_rhythms = true;
    else choose_rhythm(entity, context, form.rhythm_id, form.rhythm_composite, form.rhythm_pattern);
  }
  // 11. Structure.
  make_structure(form);
  // 12. Roles.
  std::vector<std::vector<int32_t>> roles;
  assign_roles(form, roles);
  // 13. Passage lengths.
  for (musical_form_passagest *p : form.passages) draw_length(*p);
  // 14. Phrase lengths and registers.
  int32_t melody_length = -1, counterpoint_length = -1;
  // A passage shorter than 5 forces the form-wide phrase lengths to 0. Passages without a length
  // are stored as -1 and must not count as short.
  bool short_passage = false;
  for (const musical_form_passagest *p : form.passages) short_passage = short_passage || (p->length_min != -1 && p->length_min < 5);
  // Nine times in ten a role gets one phrase length for the whole form. When it stays at -1, each
  // passage draws its own in the loop below.
  for (int32_t *length : {&melody_length, &counterpoint_length})
    if (!random_one_in(10)) {
      *length = random_below_int(4);
      if (short_passage) *length = 0;
    }
  for (size_t pi = 0; pi < form.passages.size(); ++pi) {
    musical_form_passagest &p = *form.passages[pi];
    // Going role by role puts the voices in role order in the passage's lists. These five lists
    // run in parallel, with one entry in each per sounding voice, so they must be appended to
    // together. Silent voices, with role -1, match no round and are left out.
    for (int32_t role = 0; role <= ROLE_SPOKEN; ++role) {
      // Drawn once per role, so voices that share a role in a passage share its phrase length.
      // Roles beyond counterpoint keep -1.
      int32_t phrase = -1;
      if (role == ROLE_MELODY && melody_length != -1) phrase = melody_length;
      else if (role == ROLE_COUNTERPOINT && counterpoint_length != -1) phrase = counterpoint_length;
      else if (role <= ROLE_COUNTERPOINT) phrase = p.length_min >= 0 && p.length_min <= 4 ? 0 : random_below_int(4);
      for (size_t v = 0; v < form.voices.size(); ++v) {
        if (roles[pi][v] != role) continue;
        const musical_form_voicest &voice = *form.voices[v];
        int32_t low = -1, high = -1;
        if (voice.instrument == -1 && voice.vocal_kind != VOCAL_SPEAKER) {
          // Human voices have three registers, 0 to 2. Instruments use their own list if it has at
          // least two, and everything else keeps -1 for "no choice".
          low = random_below_int(3);
          high = random_below_int(3);
        } else if (const itemdef_instrumentst *instrument = instrument_at(voice.instrument)) {
          const int32_t r = int32_t(instrument->timbre_info.instrument_register.size());
          if (r >= 2) {
            low = random_below_int(r);
            high = random_below_int(r);
          }
        }
        // The ends are drawn separately and put in order here: 2 and 0 become 0 to 2.
        // possible_textures walks from low to high and would see nothing in a reversed range.
        if (low > high) std::swap(low, high);
        p.voice_indices.push_back(int32_t(v));
        p.voice_roles.push_back(role);
        p.phrase_lengths.push_back(phrase);
        p.low_registers.push_back(low);
        p.high_registers.push_back(high);
      }
    }
  }
  // 15. Per-passage words, scale and rhythm.
  for (musical_form_passagest *p : form.passages) {
    if (speaks && !words) {
      bool human = false;
      for (int32_t v : p->voice_indices) human = human || form.voices[size_t(v)]->instrument == -1;
      // A passage gets words of its own only if a human voice sounds in it, and then one time in
      // three.
      if (human && random_one_in(3)) {
        if (const written_contentst *poem = draw_authored_work(creator, WRITTEN_CONTENT_POEM))
          p->written_content_id = poem->id;
        else if (!entity.poetic_form_ids.empty())
          p->poetic_form_id = entity.poetic_form_ids[size_t(random_below_int(int32_t(entity.poetic_form_ids.size())))];
      }
    }
    if (passage_scales && !random_one_in(10)) {
      // A scale is of use only where a voice that can change pitch sounds, and a passage may have
      // silenced all of those.
      bool pitched_voice = false;
      for (int32_t v : p->voice_indices) {
        const musical_form_voicest &voice = *form.voices[size_t(v)];
        pitched_voice = pitched_voice || (voice.instrument == -1 && voice.vocal_kind != VOCAL_SPEAKER) ||
                        ranged(instrument_at(voice.instrument));
      }
      if (pitched_voice) choose_scale(entity, context, p->scale_id, p->subscale);
    }
    if (passage_rhythms && !random_one_in(4)) choose_rhythm(entity, context, p->rhythm_id, p->rhythm_composite, p->rhythm_pattern);
  }

  // Second half: texture.
  std::vector<uint32_t> possible;
  // Must come after step 14, since the textures are worked out from the voice lists and registers
  // stored there.
  for (const musical_form_passagest *p : form.passages) possible.push_back(possible_textures(form, *p));
  if (random_one_in(5)) {
    uint32_t common = 31;
    for (uint32_t bits : possible) common &= bits;
    std::vector<int32_t> candidates = texture_list(common);
    // The list cannot be empty, because texture 0 is possible in each passage. If 0 is drawn it is
    // not stored, and the passages draw their own textures below.
    const int32_t t = candidates[size_t(random_below_int(int32_t(candidates.size())))];
    if (t != 0) form.texture = t;
  }
  if (form.texture == -1) {
    for (size_t i = 0; i < form.passages.size(); ++i) {
      musical_form_passagest &p = *form.passages[i];
      const std::vector<int32_t> list = texture_list(possible[i]);
      const bool chords = std::any_of(list.begin(), list.end(), [](int32_t t) { return t > 1; });
      int32_t t = list[size_t(random_below_int(int32_t(list.size())))];
      // A passage with a harmony role is redrawn until its texture is above 1, provided it has
      // such a texture. The limit of 100 tries keeps an unlucky run from going on.
      for (int tries = 0; lists_role(p, ROLE_HARMONY) && chords && t <= 1 && tries < 100; ++tries)
        t = list[size_t(random_below_int(int32_t(list.size())))];
      p.texture = t;
    }
    // When all passages happen to agree, the texture is moved up to the form and cleared from
    // them, so that it is stated in one place.
    if (!form.passages.empty() &&
        std::all_of(form.passages.begin(), form.passages.end(),
                    [&](const musical_form_passagest *p) { return p->texture == form.passages[0]->texture; })) {
      form.texture = form.passages[0]->texture;
      for (musical_form_passagest *p : form.passages) p->texture = -1;
    }
  }
  // Tempo and loudness.
  const int32_t closing = random_below_int(100), which = random_below_int(3);
  bool passage_tempos = false, passage_loudness = false, voice_loudness = false;
  // One form in a hundred gets a value from 31 to 33, which covers tempo and loudness together, so
  // neither is drawn again.
  if (closing == 0) {
    form.tempo = 31 + which;
  } else {
    if (which == 0) form.tempo = TEMPOS[random_below_int(14)];
    else passage_tempos = true;
    // Two times in three the loudness varies, usually by passage and one time in seven by voice.
    // Otherwise one value from 20 to 30 holds for the whole form.
    if (!random_one_in(3)) {
      if (random_one_in(7)) voice_loudness = true;
      else passage_loudness = true;
    } else {
      form.dynamics = 20 + random_below_int(11);
    }
    for (size_t i = 0; i < form.passages.size() && (passage_tempos || passage_loudness); ++i) {
      musical_form_passagest &p = *form.passages[i];
      bool loudness = passage_loudness;
      if (passage_tempos) {
        if (passage_loudness && random_one_in(100)) {
          p.tempo = 31 + random_below_int(3);
          // The combined tempo already says how loud the passage is, so the separate draw is
          // skipped.
          loudness = false;
        } else {
          const int32_t previous = i > 0 ? form.passages[i - 1]->tempo : -1;
          // The values 9 to 12 are given only to a passage that has one before it. After such a
          // passage the chance of another dependent value rises from one in ten to one in three.
          const bool relative_before = previous >= 9 && previous <= 12;
          if (i > 0 && random_one_in(relative_before ? 3 : 10)) {
            // What follows a value from 9 to 12 is 13 or 14, and in the third passage only 14. If
            // the second passage drew 10 and the chance comes up, the third gets 14.
            if (relative_before) p.tempo = i == 2 ? 14 : (random_below_int(2) != 0 ? 14 : 13);
            else p.tempo = 9 + random_below_int(4);
          } else {
            p.tempo = TEMPOS[random_below_int(14)];
          }
        }
      }
      if (loudness) p.dynamics = 20 + random_below_int(11);
    }
    if (voice_loudness)
      for (musical_form_voicest *v : form.voices) v->dynamics = 20 + random_below_int(11);
  }
  // Feeling.
  bool any_rhythm = form.rhythm_id != -1;
  bool fast = false, slow = false, soft = false, loud = false;
  classify(form.tempo, fast, slow, soft, loud);
  classify(form.dynamics, fast, slow, soft, loud);
  for (const musical_form_passagest *p : form.passages) {
    any_rhythm = any_rhythm || p->rhythm_id != -1;
    classify(p->tempo, fast, slow, soft, loud);
    classify(p->dynamics, fast, slow, soft, loud);
  }
  if (random_one_in(3)) {
    form.feeling = draw_feeling(fast, slow, any_rhythm, soft, loud, context);
  } else if (random_one_in(7)) {
    for (musical_form_passagest *p : form.passages) {
      // Starts clean, so that a passage is judged by the form's values and its own, and not by
      // those of its neighbours.
      bool f = false, s = false, so = false, l = false;
      classify(form.tempo, f, s, so, l);
      classify(form.dynamics, f, s, so, l);
      classify(p->tempo, f, s, so, l);
      classify(p->dynamics, f, s, so, l);
      p->feeling = draw_feeling(f, s, form.rhythm_id != -1 || p->rhythm_id != -1, so, l, context);
    }
  } else {
    for (musical_form_voicest *v : form.voices) {
      // Copies of the form-wide flags, to which the voice's own loudness is added without
      // affecting the next voice.
      bool f = fast, s = slow, so = soft, l = loud;
      classify(v->dynamics, f, s, so, l);
      v->feeling = draw_feeling(f, s, any_rhythm, so, l, context);
    }
  }
  // Techniques.
  if (random_one_in(50)) {
    // This technique needs a rhythm. If only passages have one, each gets a chance of one in ten,
    // and the bit is still set on the form.
    if (form.rhythm_id != -1) form.techniques |= 32768;
    else
      for (const musical_form_passagest *p : form.passages)
        if (p->rhythm_id != -1 && random_one_in(10)) form.techniques |= 32768;
  }
  if (random_one_in(10)) {
    form.techniques |= 1024;
  } else {
    // Each passage is one more chance for the same form-wide bit. With three passages the odds,
    // together with the first draw, are 1 - 0.9^4, about 34 in 100.
    for (size_t i = 0; i < form.passages.size(); ++i)
      if (random_one_in(10)) form.techniques |= 1024;
  }
  // The order in which techniques are drawn. 1024 and 32768 are missing because they have been
  // settled above.
  static const uint32_t ORDER[14] = {1, 2, 4, 8, 16, 32, 64, 128, 2048, 4096, 256, 512, 8192, 16384};
  // Whether a technique makes sense where it would be put: phrasing needs words and a melody, 256
  // and 512 need a rhythm role, 8192 and 16384 need nothing, and the rest need a melody.
  auto needs = [](uint32_t bit, bool has_words, bool melody, bool rhythm) {
    if (bit == 32 || bit == 64) return has_words && melody;
    if (bit == 256 || bit == 512) return rhythm;
    if (bit == 8192 || bit == 16384) return true;
    return melody;
  };
  bool form_melody = false, form_rhythm = false;
  for (const musical_form_passagest *p : form.passages) {
    form_melody = form_melody || lists_role(*p, ROLE_MELODY);
    form_rhythm = form_rhythm || lists_role(*p, ROLE_RHYTHM);
  }
  for (uint32_t bit : ORDER) {
    // A technique is considered one time in four. Half of those go to the whole form, a quarter to
    // single passages and a quarter to single voices, each with its own chance of one in four and
    // tested against its own roles.
    if (!random_one_in(4)) continue;
    if (!random_one_in(2)) {
      if (needs(bit, words, form_melody, form_rhythm)) form.techniques |= bit;
    } else if (!random_one_in(2)) {
      for (musical_form_passagest *p : form.passages)
        if (random_one_in(4) && needs(bit, words || p->poetic_form_id != -1 || p->written_content_id != -1,
                               lists_role(*p, ROLE_MELODY), lists_role(*p, ROLE_RHYTHM)))
          p->techniques |= bit;
    } else {
      for (size_t v = 0; v < form.voices.size(); ++v) {
        if (!random_one_in(4)) continue;
        bool melody = false, rhythm = false;
        // Reads the role table because its columns follow the form's voice positions, while a
        // passage's lists leave out silent voices. One passage in the role is enough.
        for (const auto &row : roles) {
          melody = melody || row[v] == ROLE_MELODY;
          rhythm = rhythm || row[v] == ROLE_RHYTHM;
        }
        if (needs(bit, words, melody, rhythm)) form.voices[v]->techniques |= bit;
      }
    }
  }
  // Melody patterns.
  int32_t melodic_passages = 0;
  for (const musical_form_passagest *p : form.passages) melodic_passages += lists_role(*p, ROLE_MELODY);
  // Melodies are written only where technique 128 is set, which is why this follows the technique
  // draws. They are shared by the whole form only if at least two passages have a melody and the
  // form has a scale of its own; otherwise each melodic passage gets its own set.
  if (melodic_passages >= 2 && (form.techniques & 128) && !random_one_in(2) && form.scale_id != -1) {
    generate_melody_patterns(form.melodies, form.scale_id, form.subscale, form.techniques);
  } else {
    for (musical_form_passagest *p : form.passages) {
      if (!lists_role(*p, ROLE_MELODY) || !((p->techniques | form.techniques) & 128)) continue;
      // The form's scale comes before a passage's own. With neither, the passage gets no melodies.
      if (form.scale_id != -1)
        generate_melody_patterns(p->melodies, form.scale_id, form.subscale, p->techniques | form.techniques);
      else if (p->scale_id != -1)
        generate_melody_patterns(p->melodies, p->scale_id, p->subscale, p->techniques | form.techniques);
    }
  }
  // Phrasing: melismatic and syllabic never stand together.
  if (form.techniques & (32 | 64)) {
    // A choice made for the whole form binds everyone, so the same bits are removed from passages
    // and voices.
    keep_one_phrasing(form.techniques);
    for (musical_form_passagest *p : form.passages) p->techniques &= ~(32u | 64u);
    for (musical_form_voicest *v : form.voices) v->techniques &= ~(32u | 64u);
  }
  for (musical_form_voicest *v : form.voices)
    if (v->techniques & (32 | 64)) {
      keep_one_phrasing(v->techniques);
      // A voice's own phrasing in turn outranks that of the passages. What is left in the passages
      // after this is checked one by one below.
      for (musical_form_passagest *p : form.passages) p->techniques &= ~(32u | 64u);
    }
  for (musical_form_passagest *p : form.passages) keep_one_phrasing(p->techniques);
  // Name: from the deity's spheres, or the music sphere.
  int32_t language = -1;
  if (entity.entity_raw) language = world.language.find_translation(entity.entity_raw->translation_token);
  const history_figurest *deity = form.deity_hfid == -1 ? nullptr : world.history.find_figure(form.deity_hfid);
  // Without a deity, or with one that has no spheres, the name is built from the music sphere, so
  // the list handed on is never empty.
  std::vector<int16_t> spheres = deity && !deity->spheres.empty() ? deity->spheres
                                                                  : std::vector<int16_t>{int16_t(SPHERE_MUSIC)};
  build_name_words_from_spheres(world.language, form.name, NAME_TYPE_MUSICAL_FORM, language, spheres);
  // Comes last because the event takes the form's id and its deity, which must be settled by then.
  // A form without a creator leaves no such event.
  if (creator) record_musical_form_created(*creator, form.id, form.deity_hfid);
}
