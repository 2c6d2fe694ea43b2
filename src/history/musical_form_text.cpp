/*
 * Turns a musical form into running prose, appended to the caller's string. An analysis object is
 * built first and records what stays the same across all passages: phrase lengths, each voice's
 * role and its registers. The form's own sentences come next, then voice paragraphs, the playing
 * order, one paragraph per passage that has something to add, and finally the scales and rhythms
 * used. Form and passage text read the same analysis, so that a phrase length common to the whole
 * form is told once and a varying one is told per passage; change both sides together. Throughout,
 * -1 means "none set", and "[B]" opens a new paragraph.
 */
#include "history/musical_form_text.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/itemdef_flags.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
#include "history/art_form_words.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/scale_rhythm.h"
#include "history/scale_rhythm_text.h"
#include "world/world.h"

namespace {

// The position in the table is the stored value, so entries can't be moved or dropped without
// changing what existing forms say. Entries 0 to 19 describe tempo and bring their own verb ("is
// slow"). Entries 20 to 30 describe loudness and 34 to 72 feeling; these are bare verbs ("be
// loud"), because the caller writes "should" or "is to" in front.
const char *const DIRECTIONS[73] = {
    "is at a free tempo", "is very slow", "is slow", "is at a walking pace", "is moderately paced",
    "is moderately fast", "is fast", "is very fast", "is extremely fast", "is twice the tempo of the last passage",
    "is half the tempo of the last passage", "moves more quickly than the last passage",
    "is slower than the last passage", "resumes the previous tempo", "resumes the original tempo",
    "accelerates as it proceeds", "slows and broadens", "is consistently slowing", "is at a hurried pace",
    "gradually slows as it comes to an end", "be in whispered undertones", "be very soft", "be soft",
    "be moderately soft", "be moderately loud", "be loud", "be very loud", "become louder and louder",
    "become softer and softer", "fade into silence", "start loud then be immediately soft",
    "slows down and dies away as it draws to a close", "becomes calmer as the end is approached",
    "becomes frenzied as it proceeds", "stress the rhythm", "be stately", "be bright", "be lively",
    "be made with skill", "be vigorous", "be spirited", "be delicate", "be fiery", "bring a sense of motion",
    "be fiery", "be made with feeling", "feel agitated", "be passionate", "sparkle", "be broad", "be made sweetly",
    "be strong", "be energetic", "be forceful", "feel heroic", "be made expressively", "feel furious", "be joyful",
    "be grand", "be merry", "be graceful", "build as it proceeds", "evoke tears", "be melancholic", "feel mournful",
    "be made with a light touch", "feel heavy", "feel mysterious", "be jumpy", "feel playful", "feel tender",
    "feel calm", "be triumphant"};

// Gives the table phrase for a value, or an empty string outside 0 to 72. With `voice` set, the
// subject is a performer and not the music, so some phrases are replaced first.
std::string direction_words(int32_t value, bool voice)
{
  // "Be made with skill" fits a piece of music but not a singer, so value 38 becomes "perform with
  // skill" for a voice. Values without a case here, such as 57 "be joyful", suit both subjects and
  // fall through to the table.
  if (voice) {
    switch (value) {
    case 38: return "perform with skill";
    case 45: return "perform with feeling";
    case 50: return "perform sweetly";
    case 55: return "perform expressively";
    case 61: return "build as the performance proceeds";
    case 65: return "perform with a light touch";
    default: break;
    }
  }
  // The range test must come before the lookup, since the table has exactly 73 entries and the
  // value comes straight from the form's data.
  return value >= 0 && value < 73 ? DIRECTIONS[value] : "";
}

// One technique bit with its wording for three sentence shapes: `form` follows "performers are
// to", `voice` follows "The singer always", and `passage` is a noun phrase after "using". A null
// wording means the technique can't be said of a single voice.
struct techniquest {
  uint32_t bit;
  const char *form, *voice, *passage;
};
// Rows are found by their bit and not by position, so the order here doesn't affect the text; the
// two order tables below decide that.
const techniquest TECHNIQUES[16] = {
    {1, "glide from note to note", "glides from note to note", "glides"},
    {2, "use grace notes", "uses grace notes", "grace notes"},
    {4, "use mordents", "uses mordents", "mordents"},
    {8, "make trills", "makes trills", "trills"},
    {16, "play rapid runs", "plays rapid runs", "rapid runs"},
    {32, "spread syllables over many notes", "spreads syllables over many notes", "melismatic phrasing"},
    {64, "match notes and syllables", "matches notes and syllables", "syllabic phrasing"},
    {128, "locally improvise", "locally improvises", "locally improvisation"},
    {256, "syncopate", "syncopates", "syncopation"},
    {512, "add fills", "adds fills", "fills"},
    {1024, "alternate tension and repose", nullptr, "alternation between tension and repose"},
    {2048, "modulate frequently", "modulates frequently", "frequent modulation"},
    {4096, "play arpeggios", "plays arpeggios", "arpeggios"},
    {8192, "play staccato", "plays staccato", "staccato"},
    {16384, "play legato", "plays legato", "legato"},
    {32768, "freely adjust the beats", nullptr, "free adjustment of the beats"},
};
// The two syllable techniques, 32 and 64, are moved to the end of the list, after the purely
// musical ones. A bit left out of this table would not be printed at all.
const uint32_t FORM_TECHNIQUE_ORDER[16] = {1,    2,    4,    8,     16,    128,   256, 512,
                                           1024, 2048, 4096, 8192,  16384, 32768, 32,  64};
// Lacks 1024 and 32768, the two bits with no voice wording, so a voice that has them set gets no
// phrase for them. The count of 14 is passed by hand at the call and must follow this table's
// size.
const uint32_t VOICE_TECHNIQUE_ORDER[14] = {1, 2, 4, 8, 16, 32, 64, 128, 2048, 4096, 256, 512, 8192, 16384};

// Collects the wording for each set bit, in the sequence given by `order`. `which` picks the
// column: 0 for the form, 1 for a voice, anything else for a passage. For example, techniques 33
// (32 + 1) with the form order gives "glide from note to note", then "spread syllables over many
// notes". The result is empty when no listed bit is set.
std::vector<std::string> technique_words(uint32_t techniques, const uint32_t *order, size_t count, int which)
{
  std::vector<std::string> words;
  for (size_t i = 0; i < count; ++i) {
    // Bits that are not in `order` are dropped silently, as the loop walks the order table and not
    // the mask.
    if (!(techniques & order[i])) continue;
    for (const techniquest &t : TECHNIQUES)
      if (t.bit == order[i]) {
        const char *word = which == 0 ? t.form : which == 1 ? t.voice : t.passage;
        if (word) words.push_back(word);
      }
  }
  return words;
}

// Builds a clause that needs a subject and "should" in front: frequency 1 with shape 0 gives
// "often include a rising melody pattern", followed by its notes and ornaments if there are some.
// It has no full stop, so several clauses can be joined into one sentence.
std::string melody_clause(const musical_form_melodyst &melody)
{
  static const char *const FREQUENCIES[3] = {"always", "often", "sometimes"};
  static const char *const SHAPES[4] = {"rising", "falling", "rising-falling", "falling-rising"};
  std::string out = melody.frequency >= 0 && melody.frequency < 3 ? FREQUENCIES[melody.frequency] : "";
  out += " include a ";
  out += melody.shape >= 0 && melody.shape < 4 ? SHAPES[melody.shape] : "";
  out += " melody pattern";
  std::vector<std::string> notes;
  // Each note is a scale degree with flag bits: 2 flattens it, 4 sharpens it, and 1 places it on
  // the rise. If both 2 and 4 are set, flattened wins.
  for (const auto &[degree, flags] : melody.notes) {
    std::string note;
    if (flags & 2) note += "flattened ";
    else if (flags & 4) note += "sharpened ";
    note += ordinal_words(degree) + " degree";
    // The direction is told for shapes 2 and 3 alone, because they go both ways and the same
    // degree may differ between rise and fall. In a purely rising or falling pattern it would add
    // nothing.
    if (melody.shape == 2 || melody.shape == 3) note += (flags & 1) ? " on the rise" : " on the fall";
    notes.push_back(note);
  }
  if (!notes.empty()) out += " with " + join_with_and(notes);
  static const std::pair<uint32_t, const char *> ORNAMENTS[8] = {
      {1, "glides"}, {2, "grace notes"}, {4, "mordents"}, {8, "trills"},
      {16, "rapid runs"}, {4096, "arpeggios"}, {8192, "staccato"}, {16384, "legato"}};
  std::vector<std::string> ornaments;
  // The ornament bits have the same values as the technique bits, but just these eight are
  // printed; others, such as 32 or 256, are ignored in a melody pattern.
  for (const auto &[bit, word] : ORNAMENTS)
    if (melody.ornaments & bit) ornaments.push_back(word);
  // "As well as" is needed when notes were listed, since "with" has already been used for them.
  if (!ornaments.empty()) out += (notes.empty() ? " with " : " as well as ") + join_with_and(ornaments);
  return out;
}

// Joins the clauses of all patterns into one list. The pointers must not be null, as each is
// dereferenced without a test.
std::string melody_list(const std::vector<musical_form_melodyst *> &melodies)
{
  std::vector<std::string> clauses;
  for (const musical_form_melodyst *m : melodies) clauses.push_back(melody_clause(*m));
  return join_with_and(clauses);
}

// Resolves the voice's instrument, which is stored as a position in the raws' instrument list.
// Returns null for -1, for a position past the end, and for an entry that is not an instrument
// definition, so callers must test the result.
const itemdef_instrumentst *instrument_of(const musical_form_voicest &voice)
{
  const std::vector<itemdefst *> &list = world.raws.itemdefs.instruments;
  if (voice.instrument < 0 || voice.instrument >= int32_t(list.size())) return nullptr;
  return dynamic_cast<const itemdef_instrumentst *>(list[size_t(voice.instrument)]);
}

// Names a human voice from its kind bits. The first match wins in the order singer, speaker,
// chanter, so a value of 6 (2 + 4) gives "speaker"; with none of the three bits set the plain word
// "voice" is used.
std::string kind_word(const musical_form_voicest &voice)
{
  if (voice.vocal_kind & 1) return "singer";
  if (voice.vocal_kind & 2) return "speaker";
  if (voice.vocal_kind & 4) return "chanter";
  return "voice";
}

// The kind word (with "s" for several) or the instrument's name.
std::string voice_noun(const musical_form_voicest &voice)
{
  // An instrument of -1 marks a human voice, and the rest of the code makes the same test. The
  // plural depends on the maximum count, so a voice of one to three singers reads "singers".
  if (voice.instrument == -1) return kind_word(voice) + (voice.max_count > 1 ? "s" : "");
  const itemdef_instrumentst *instrument = instrument_of(voice);
  if (!instrument) return std::string();
  return voice.max_count > 1 ? instrument->name_plural : instrument->name;
}

// A human voice counts as three registers. An instrument has as many as its definition lists, and
// one that can't be resolved has none.
int32_t register_count(const musical_form_voicest &voice)
{
  if (voice.instrument == -1) return 3;
  const itemdef_instrumentst *instrument = instrument_of(voice);
  return instrument ? int32_t(instrument->timbre_info.instrument_register.size()) : 0;
}

// Names a register by its position and by how many the instrument has. Two registers are low and
// high; three are low, middle and high; four are low, middle, high and top. With five, positions 2
// and 3 both read "high" and position 4 is "top".
std::string register_word(const musical_form_voicest &voice, int32_t i)
{
  if (voice.instrument == -1) {
    static const char *const WORDS[3] = {"low", "middle", "high"};
    return i >= 0 && i < 3 ? WORDS[i] : "";
  }
  const int32_t r = register_count(voice);
  if (i == 0) return "low";
  if (i == 1 && r >= 3) return "middle";
  // The last register is called "top" only from four registers upward; with two or three, the last
  // one falls through to "high".
  if (i == r - 1 && r >= 4) return "top";
  return "high";
}

} // namespace

// Returns the last usable timbre of a register, or -1 if there is none. A later value replaces an
// earlier one, and values outside 0 to 62 are skipped: 5, 70, 12 gives 12, while 5, 70 gives 5.
int32_t instrument_register_last_timbre(const instrument_registerst &reg)
{
  int32_t timbre = -1;
  for (int32_t t : reg.timbre)
    if (t >= 0 && t <= 62) timbre = t;
  return timbre;
}

namespace {

// The register's timbre word and a blank, or nothing.
std::string timbre_words(const musical_form_voicest &voice, int32_t i)
{
  // A human voice is treated like an unknown instrument here and gets no timbre word.
  const itemdef_instrumentst *instrument = voice.instrument == -1 ? nullptr : instrument_of(voice);
  if (!instrument || i < 0 || i >= int32_t(instrument->timbre_info.instrument_register.size())) return std::string();
  const int32_t timbre = instrument_register_last_timbre(*instrument->timbre_info.instrument_register[size_t(i)]);
  if (timbre == -1) return std::string();
  std::optional<std::string> token = timbre_table.get_token(timbre);
  if (!token) return std::string();
  std::string word = *token;
  // Tokens are upper case with underscores, so a token of the shape AAA_BBB becomes "aaa bbb". The
  // blank added after it lets callers put the result directly before a register word or "voice",
  // while an empty result leaves no double space.
  for (char &c : word) c = c == '_' ? ' ' : char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return word + " ";
}

// Facts about the form as a whole, worked out once in the constructor and then read by the
// structure and passage text. It keeps a reference to the form, so the form must outlive it and
// must not change while it is in use.
struct analysist {
  const musical_formst &form;
  int32_t first_theme = -1, second_theme = -1, themes = 0;
  int32_t melody_length = -1, counterpoint_length = -1;  // common lengths, -1 none
  std::vector<int32_t> kept_role;     // per voice, -1 when it changes
  std::vector<bool> constant_registers;
  std::vector<int32_t> low, high;     // the constant registers
  bool passage_scale = false, passage_rhythm = false;

  explicit analysist(const musical_formst &f) : form(f)
  {
    // Finds the first two theme passages, by their index in the form, and counts all of them.
    // Later themes raise the count but have no index kept. The two flags become true as soon as
    // one passage sets its own scale or rhythm.
    for (size_t i = 0; i < form.passages.size(); ++i) {
      const musical_form_passagest &p = *form.passages[i];
      if (p.type == MUSICAL_PASSAGE_THEME) {
        if (themes == 0) first_theme = int32_t(i);
        else if (themes == 1) second_theme = int32_t(i);
        ++themes;
      }
      passage_scale = passage_scale || p.scale_id != -1;
      passage_rhythm = passage_rhythm || p.rhythm_id != -1;
    }
    melody_length = common_length(ROLE_MELODY);
    counterpoint_length = common_length(ROLE_COUNTERPOINT);
    const size_t voices = form.voices.size();
    kept_role.assign(voices, -1);
    constant_registers.assign(voices, false);
    low.assign(voices, -1);
    high.assign(voices, -1);
    for (size_t v = 0; v < voices; ++v) {
      // A voice keeps its role if it is listed in all passages with the same role. For example,
      // roles 0, 0, 0 give a kept role of 0, while 0, 0, 1 or a passage without the voice gives
      // -1. With no passages there is nothing to keep, so `keeps` starts false.
      bool keeps = !form.passages.empty(), constant = true, first = true;
      int32_t role = -1;
      for (const musical_form_passagest *p : form.passages) {
        int32_t at = listed_at(*p, int32_t(v));
        // A passage that leaves the voice out ends the kept role but says nothing about registers,
        // so it is skipped in that comparison. A voice can therefore have constant registers
        // without a kept role.
        if (at < 0) {
          keeps = false;
          continue;
        }
        // The role list is read without a length test and so must be at least as long as the list
        // of voice indices. The register lists may be shorter; a missing entry counts as -1.
        if (role == -1) role = p->voice_roles[size_t(at)];
        else if (role != p->voice_roles[size_t(at)]) keeps = false;
        int32_t l = at < int32_t(p->low_registers.size()) ? p->low_registers[size_t(at)] : -1;
        int32_t h = at < int32_t(p->high_registers.size()) ? p->high_registers[size_t(at)] : -1;
        // The first passage that lists the voice supplies the range that later passages are
        // compared with. If one differs, `low` and `high` still hold that first range, so they are
        // meaningful for the whole form only together with `constant_registers`.
        if (first) {
          low[v] = l;
          high[v] = h;
          first = false;
        } else if (l != low[v] || h != high[v]) {
          constant = false;
        }
      }
      // A voice that no passage lists ends up with no kept role, registers of -1, and `constant`
      // still true, which is why readers of the range also test for -1.
      kept_role[v] = keeps ? role : -1;
      constant_registers[v] = constant;
    }
  }

  // Finds where a passage lists a voice, or -1 if it doesn't. The result is the position to use in
  // the passage's parallel lists: roles, low and high registers, and phrase lengths.
  static int32_t listed_at(const musical_form_passagest &p, int32_t voice)
  {
    for (size_t i = 0; i < p.voice_indices.size(); ++i)
      if (p.voice_indices[i] == voice) return int32_t(i);
    return -1;
  }

  // Returns the phrase length shared by all parts with this role across the passages, or -1.
  // Lengths 2, 2 give 2; lengths 2, 1 give -1; and a role nobody plays gives -1 as well.
  int32_t common_length(int32_t role) const
  {
    // -2 means "no part seen yet" and has to differ from -1, which a part without a length really
    // has. If -1 were used for both, the lengths -1, 2 would wrongly come out as a common 2.
    int32_t length = -2;
    for (const musical_form_passagest *p : form.passages)
      for (size_t i = 0; i < p->voice_roles.size(); ++i)
        if (p->voice_roles[i] == role) {
          int32_t l = i < p->phrase_lengths.size() ? p->phrase_lengths[i] : -1;
          if (length == -2) length = l;
          else if (length != l) return -1;
        }
    return length < 0 ? -1 : length;
  }

  bool every_voice_keeps_role() const
  {
    // True for a form without voices, since there is no voice to break the rule. With voices but
    // no passages it is false, because each kept role is then -1.
    return std::all_of(kept_role.begin(), kept_role.end(), [](int32_t r) { return r != -1; });
  }
  bool registers_vary() const
  {
    return std::any_of(constant_registers.begin(), constant_registers.end(), [](bool c) { return !c; });
  }
  bool form_has_words() const { return form.poetic_form_id != -1 || form.written_content_id != -1; }
};

// Indexed by phrase length, 0 to 3. The form-wide sentences look it up after testing for -1 alone,
// so the stored lengths must stay within this range.
const char *const PHRASES[4] = {"short phrases", "mid-length phrases", "long phrases", "phrases of varied length"};

// Names the rhythm a form or passage uses. A valid composite position takes priority over a
// pattern position; if neither is valid or the id is unknown, the result is empty.
std::string rhythm_name(int32_t rhythm_id, int32_t composite, int32_t pattern)
{
  const rhythmst *rhythm = nullptr;
  for (const rhythmst *r : world.rhythms)
    if (r && r->id == rhythm_id) rhythm = r;
  if (!rhythm) return std::string();
  if (composite >= 0 && composite < int32_t(rhythm->composites.size())) return rhythm->composites[size_t(composite)]->name;
  if (pattern >= 0 && pattern < int32_t(rhythm->patterns.size())) return rhythm->patterns[size_t(pattern)]->name;
  return std::string();
}

// The named scale's name, or null when the position names none.
const std::string *subscale_name(int32_t scale_id, int32_t subscale)
{
  // The returned pointer refers to the name inside the world's scale, not to a copy, so it should
  // be used at once and not kept.
  for (const scalest *s : world.scales)
    if (s && s->id == scale_id && subscale >= 0 && subscale < int32_t(s->subscales.size()))
      return &s->subscales[size_t(subscale)]->name;
  return nullptr;
}

// " should be joyful and is fast, and it is to be loud" after an opening.
std::string directions(int32_t tempo, int32_t dynamics, int32_t feeling, bool voice)
{
  // Builds the predicate in the order feeling, tempo, loudness, with -1 leaving a part out. Tempo
  // 2 alone gives "is slow", loudness 25 alone gives "is to be loud", and both give "is slow, and
  // it is to be loud". The caller supplies the subject and the full stop.
  std::string out;
  if (feeling != -1) out += "should " + direction_words(feeling, voice);
  if (tempo != -1) {
    if (feeling != -1) out += " and ";
    out += direction_words(tempo, voice);
  }
  if (dynamics != -1) {
    out += (tempo != -1 || feeling != -1) ? ", and it is to" : "is to";
    if (dynamics < 20 || dynamics > 30) return out;
    out += " " + direction_words(dynamics, voice);
  }
  return out;
}

// Describes the range from register `l` to `h`. With `passage` set the result is a bare predicate,
// such as "covers its entire range", for the caller to put after its own subject; otherwise it is
// a sentence starting with "The voice" that lacks just its full stop. Callers rule out -1 for both
// ends first.
std::string range_clause(const musical_form_voicest &voice, int32_t l, int32_t h, bool passage)
{
  // A human voice has three fixed registers and no timbre, so the wording is settled here: 1 to 1
  // stays in the middle register, 0 to 2 is the entire range, and 0 to 1 ranges from low to
  // middle.
  if (voice.instrument == -1) {
    if (l == h) return (passage ? "stays in the " : "The voice stays in the ") + register_word(voice, l) + " register";
    if (l == 0 && h == 2) return passage ? "covers its entire range" : "The voice uses its entire range";
    return (passage ? "ranges from the " : "The voice ranges from the ") + register_word(voice, l) + " register to the " +
           register_word(voice, h) + " register";
  }
  const int32_t r = register_count(voice);
  const std::string tl = timbre_words(voice, l), th = timbre_words(voice, h);
  // A single register is "stayed in" on instruments with up to three registers and "confined to"
  // on larger ones, where it is a small part of what could be played. With four registers and both
  // ends at 3, a passage reads "is confined to the", then the timbre if there is one, then "top
  // register".
  if (l == h) {
    std::string opening = passage ? (r > 3 ? "is confined to the " : "stays in the ")
                                  : (r < 4 ? "The voice stays in the " : "The voice is confined to the ");
    return opening + tl + register_word(voice, l) + " register";
  }
  // Compares with this instrument's own register count: 0 to 2 is the entire range with three
  // registers but not with four.
  const bool entire = l == 0 && h == r - 1;
  // When both ends sound alike, the timbre is said once, before "voice", or is left out in a
  // passage. When they differ, the code below names both ends even for the entire range, as the
  // change of timbre is worth telling.
  if (entire && tl == th) {
    if (passage) return "covers its entire range";
    if (tl.empty()) return "The voice uses its entire range";
    return "The " + tl + "voice uses its entire range";
  }
  if (entire)
    return (passage ? "covers its entire range from the " : "The voice uses its entire range from the ") + tl +
           register_word(voice, l) + " register to the " + th + register_word(voice, h) + " register";
  if (tl == th && (passage || !tl.empty()))
    return (passage ? "ranges from the " : "The " + tl + "voice ranges from the ") + register_word(voice, l) +
           " register to the " + register_word(voice, h) + " register";
  // Reached for a partial range whose ends differ in timbre, and for a form-wide one where neither
  // end has a timbre word; the empty words then simply vanish from the sentence.
  return (passage ? "ranges from the " : "The voice ranges from the ") + tl + register_word(voice, l) +
         " register to the " + th + register_word(voice, h) + " register";
}

// Gives the article for a maximum of one, a single number when both counts agree, and otherwise
// "to" between the two numbers. `first` is set when the words open a sentence and makes the first
// letter a capital.
std::string count_words(int32_t min_count, int32_t max_count, bool first)
{
  if (max_count == 1) return first ? "A" : "a";
  std::string out = number_words(min_count);
  if (first && !out.empty()) out[0] = char(out[0] >= 'a' && out[0] <= 'z' ? out[0] - 'a' + 'A' : out[0]);
  if (min_count < max_count) out += " to " + number_words(max_count);
  return out;
}

// Singular names indexed by passage type, 0 to 11, used for the heading of a passage paragraph.
// The order has to match the values of the passage types.
const char *const PASSAGE_WORDS[12] = {"simple passage", "introduction", "exposition", "recapitulation",
                                       "synthesis", "verse", "chorus", "finale", "coda", "bridge-passage",
                                       "theme", "series of variations"};

// Refers back to a theme by its passage index; `word` comes with its leading blank, as in " of".
// With one theme, a match gives " of the theme", and with several " of the first theme". A third
// theme or an index of -1 matches neither, and then `fallback` decides between "the previous
// passage" and nothing.
std::string theme_phrase(const analysist &a, int32_t theme, const char *word, bool fallback)
{
  if (theme != -1 && theme == a.first_theme) return std::string(word) + (a.themes == 1 ? " the theme" : " the first theme");
  if (theme != -1 && theme == a.second_theme) return std::string(word) + " the second theme";
  return fallback ? std::string(word) + " the previous passage" : std::string();
}

// Writes one sentence listing the steps in playing order. A step can hold up to three passages
// played together as a group, followed by how often the group is repeated.
void describe_structure(std::string &out, const analysist &a, const std::string &name)
{
  const musical_formst &form = a.form;
  out += "[B]" + name;
  out += form.passages.size() == 1   ? " has a simple structure: "
         : form.passages.size() == 2 ? " has the following structure: "
                                     : " has a well-defined multi-passage structure: ";
  // Counts the separate simple passages of the form, not how often they are played. It is needed
  // before the loop, as the wording of the first one already depends on whether there are others.
  int32_t simple_count = 0;
  for (const musical_form_passagest *p : form.passages) simple_count += p->type == MUSICAL_PASSAGE_SIMPLE;
  // Declared outside the step loop so that it carries over: once a simple passage has been
  // written, later ones read "an additional" or "another", even in a different step.
  bool simple_written = false;
  std::vector<std::string> steps;
  for (const musical_form_segmentst *step : form.structure) {
    std::vector<std::string> phrases;
    // The limit of 3 guards the step's fixed set of passage slots if the stored count is larger.
    // An index that points to no passage is skipped.
    for (int32_t k = 0; k < step->passage_count && k < 3; ++k) {
      const int32_t index = step->passages[k];
      if (index < 0 || index >= int32_t(form.passages.size())) continue;
      const musical_form_passagest &p = *form.passages[size_t(index)];
      std::string phrase;
      // Marks that the phrase is still the bare article "a", which may have to become "an" once
      // the following word is known.
      bool bare_a = false;
      if (p.type == MUSICAL_PASSAGE_SIMPLE && simple_written) {
        phrase = p.max_count == 1 ? "an additional"
                                  : "another " + (p.min_count == p.max_count
                                                      ? number_words(p.max_count)
                                                      : number_words(p.min_count) + " to " + number_words(p.max_count));
      } else {
        if (p.max_count == 1) {
          phrase = "a";
          bare_a = true;
        } else if (p.min_count == p.max_count) {
          phrase = number_words(p.max_count);
        } else {
          phrase = number_words(p.min_count) + " to " + number_words(p.max_count);
        }
      }
      if (p.type == MUSICAL_PASSAGE_SIMPLE) simple_written = true;
      // A minimum length of 20 or more reads "lengthy" and 0 to 4 "brief"; anything from 5 to 19,
      // or a negative length, adds nothing. The adjective now follows the article and starts with
      // a consonant, so the mark for "an" is cleared.
      if (p.length_min > 19) {
        phrase += " lengthy";
        bare_a = false;
      } else if (p.length_min >= 0 && p.length_min <= 4) {
        phrase += " brief";
        bare_a = false;
      }
      // Of the nouns below, introduction and exposition need "an" after a bare article. The letter
      // is glued directly to the "a", which works because nothing has been appended since.
      if (bare_a && (p.type == MUSICAL_PASSAGE_INTRODUCTION || p.type == MUSICAL_PASSAGE_EXPOSITION)) phrase += "n";
      const bool plural = p.max_count > 1;
      switch (p.type) {
      case MUSICAL_PASSAGE_SIMPLE:
        // "Unrelated" is used when a single simple entry stands for several passages, as in "two
        // to four unrelated passages". With more than one simple entry it is left out.
        if (simple_count == 1 && plural) phrase += " unrelated";
        phrase += plural ? " passages" : " passage";
        break;
      case MUSICAL_PASSAGE_INTRODUCTION: phrase += " introduction"; break;
      case MUSICAL_PASSAGE_EXPOSITION: phrase += " exposition" + theme_phrase(a, p.theme, " of", true); break;
      case MUSICAL_PASSAGE_RECAPITULATION: phrase += " recapitulation" + theme_phrase(a, p.theme, " of", true); break;
      case MUSICAL_PASSAGE_SYNTHESIS:
        phrase += " synthesis";
        // Both references must match the first two themes in that order. The test against -1 is
        // needed because, in a form without a second theme, an unset reference would equal the
        // unset theme index and claim two themes.
        phrase += p.theme == a.first_theme && p.second_theme == a.second_theme && a.second_theme != -1
                      ? " of the two themes"
                      : " of previous passages";
        break;
      case MUSICAL_PASSAGE_VERSE: phrase += plural ? " verses" : " verse"; break;
      case MUSICAL_PASSAGE_CHORUS: phrase += " chorus"; break;
      case MUSICAL_PASSAGE_FINALE: phrase += " finale"; break;
      case MUSICAL_PASSAGE_CODA: phrase += " coda"; break;
      case MUSICAL_PASSAGE_BRIDGE: phrase += plural ? " bridge-passages" : " bridge-passage"; break;
      case MUSICAL_PASSAGE_THEME:
        // An ordinal is given if there are at least two themes, and just to the first two,
        // matching the words that theme_phrase uses to refer back to them.
        if (a.themes >= 2 && index == a.first_theme) phrase += " first";
        else if (a.themes >= 2 && index == a.second_theme) phrase += " second";
        phrase += plural ? " themes" : " theme";
        break;
      case MUSICAL_PASSAGE_VARIATIONS: phrase += " series of variations" + theme_phrase(a, p.theme, " on", false); break;
      default: break;
      }
      phrases.push_back(phrase);
    }
    std::string text = join_with_and(phrases);
    // The stored numbers count plays, but the text counts repeats, hence the "- 1". From 1 to 2
    // plays gives "possibly repeated", 1 to 4 gives "repeated up to three times", exactly 3 gives
    // "repeated two times", and 2 to 4 gives "repeated one to three times". A maximum of 1 adds
    // nothing.
    if (step->max_plays > 1) {
      text += " ";
      if (step->min_plays == 1 && step->max_plays == 2) text += "possibly ";
      text += phrases.size() > 1 ? "all repeated" : "repeated";
      if (step->min_plays == 1 && step->max_plays > 2) text += " up to " + number_words(step->max_plays - 1) + " times";
      if (step->min_plays == step->max_plays) text += " " + number_words(step->max_plays - 1) + " times";
      else if (step->min_plays > 1)
        text += " " + number_words(step->min_plays - 1) + " to " + number_words(step->max_plays - 1) + " times";
    }
    steps.push_back(text);
  }
  out += join_with_and(steps) + ".  ";
}

// Tells what human voices recite in a passage: a written work first, then a poetic form. A
// reference that can't be found falls through to the next choice.
std::string human_words_for_passage(const analysist &a, const musical_form_passagest &p)
{
  if (p.written_content_id != -1)
    if (const written_contentst *work = find_in_id_vector_or_null(world.written_contents, p.written_content_id))
      return " reciting the words of " + work->title;
  if (p.poetic_form_id != -1)
    if (const poetic_formst *poetic = find_in_id_vector_or_null(world.poetic_forms, p.poetic_form_id)) {
      std::string name;
      poetic->name.get_translated_name(name, true, false);
      return std::string(" reciting") + ((poetic->flags & POETIC_FORM_PRODUCES_POEMS) ? " a composition of" : "") + " " +
             name;
    }
  // Nonsense words are claimed if the form itself has no words either. If it has, the result is
  // empty, because the opening voice sentence has already told what is recited.
  if (!a.form_has_words()) return " reciting nonsensical words and sounds";
  return std::string();
}

// Writes a passage's paragraph, or nothing if the form-wide text already covers it.
// `described_of_type` is shared by the calls for all passages of one form and numbers those of the
// same type, so the calls must run in passage order.
void describe_passage(std::string &out, const analysist &a, size_t index, std::vector<int32_t> &described_of_type)
{
  const musical_formst &form = a.form;
  const musical_form_passagest &p = *form.passages[index];
  const bool listed_registers = [&] {
    for (size_t i = 0; i < p.voice_indices.size(); ++i)
      if (i < p.low_registers.size() && p.low_registers[i] != -1) return true;
    return false;
  }();
  // The passage reports its melody length if the form has no common one and a melody part here has
  // a length set. The counterpoint test below works the same way.
  const bool melody_report = a.melody_length == -1 && [&] {
    for (size_t i = 0; i < p.voice_roles.size(); ++i)
      if (p.voice_roles[i] == ROLE_MELODY && i < p.phrase_lengths.size() && p.phrase_lengths[i] != -1) return true;
    return false;
  }();
  const bool counterpoint_report = a.counterpoint_length == -1 && [&] {
    for (size_t i = 0; i < p.voice_roles.size(); ++i)
      if (p.voice_roles[i] == ROLE_COUNTERPOINT && i < p.phrase_lengths.size() && p.phrase_lengths[i] != -1)
        return true;
    return false;
  }();
  const bool words = p.written_content_id != -1 || p.poetic_form_id != -1;
  // Nothing sets this passage apart, so no paragraph is opened. The last two tests look at the
  // whole form: as soon as one passage has its own scale or rhythm, the others need a paragraph
  // too, to say which they use. Any new passage detail must be added here, or it stays unprinted
  // when it is the sole difference.
  if (a.every_voice_keeps_role() && (!a.registers_vary() || !listed_registers) && !melody_report &&
      !counterpoint_report && !words && p.tempo == -1 && p.dynamics == -1 && p.feeling == -1 && p.scale_id == -1 &&
      p.rhythm_id == -1 && p.texture == -1 && p.techniques == 0 && p.melodies.empty() && !a.passage_scale &&
      !a.passage_rhythm)
    return;
  out += "[B]";
  int32_t same_type = 0;
  for (const musical_form_passagest *other : form.passages) same_type += other->type == p.type;
  // The clamp keeps an unknown type value inside the twelve counters.
  const int32_t type_rank = ++described_of_type[size_t(std::clamp(p.type, 0, 11))];
  // With three verses in the form, each played once, the second described reads "The second
  // verse". A passage with a higher maximum count reads "Each of the", followed by a plural noun.
  std::string heading = p.max_count > 1 ? "Each of the " : "The ";
  if (same_type > 1) heading += ordinal_words(type_rank) + " ";
  heading += p.type >= 0 && p.type < 12 ? PASSAGE_WORDS[p.type] : "";
  // Types whose name takes a simple "s". The rest, such as "synthesis" or "series of variations",
  // keep the singular form even for several.
  const bool plural_type = p.type == 0 || p.type == 1 || p.type == 2 || p.type == 3 || p.type == 5 || p.type == 9 ||
                           p.type == 10;
  if (p.max_count > 1 && plural_type) heading += "s";
  bool heading_written = false;
  // Gives the subject for the next sentence: the full heading the first time, then "The passage"
  // or "Each passage". Each call may change `heading_written`, so call it once per sentence and
  // only when the sentence is really written.
  auto opening = [&]() {
    if (!heading_written) {
      heading_written = true;
      return heading;
    }
    return std::string(p.max_count < 2 ? "The passage" : "Each passage");
  };
  static const char *const ROLE_WORDS[5] = {"the melody of the", "the counterpoint of the", "the harmony of the",
                                            "the rhythm of the", "the"};
  // Voicing.
  if (!a.every_voice_keeps_role()) {
    // Once a single voice anywhere changes its role, each passage lists its full voicing, because
    // the unchanged voices would otherwise seem to be silent here.
    std::vector<std::string> items;
    for (size_t i = 0; i < p.voice_indices.size(); ++i) {
      const int32_t v = p.voice_indices[i];
      if (v < 0 || v >= int32_t(form.voices.size())) continue;
      const musical_form_voicest &voice = *form.voices[size_t(v)];
      const int32_t role = i < p.voice_roles.size() ? p.voice_roles[i] : -1;
      std::string item = role >= 0 && role < 5 ? ROLE_WORDS[role] : "the";
      item += " " + voice_noun(voice);
      if (voice.instrument == -1) item += human_words_for_passage(a, p);
      items.push_back(item);
    }
    out += opening() + " is voiced by " + join_with_and(items) + ".  ";
  }
  // Directions.
  if (p.tempo != -1 || p.dynamics != -1 || p.feeling != -1)
    out += opening() + " " + directions(p.tempo, p.dynamics, p.feeling, false) + ".  ";
  // Registers.
  if (a.registers_vary() && listed_registers) {
    // Remembers whether an earlier sentence has named the passage. If not, the registers start
    // with "In the second verse, "; if so, the first item opens the sentence itself and needs a
    // capital.
    const bool heading_before = heading_written;
    if (!heading_written) {
      std::string lower = heading;
      // The shift from upper to lower case is valid because a heading starts with the "T" of "The"
      // or the "E" of "Each".
      lower[0] = char(lower[0] - 'A' + 'a');
      out += "In " + lower + ", ";
      heading_written = true;
    }
    std::vector<std::string> items;
    for (size_t i = 0; i < p.voice_indices.size(); ++i) {
      const int32_t v = p.voice_indices[i];
      if (v < 0 || v >= int32_t(form.voices.size())) continue;
      const int32_t l = i < p.low_registers.size() ? p.low_registers[i] : -1;
      const int32_t h = i < p.high_registers.size() ? p.high_registers[i] : -1;
      // A voice without a full range here is left out of the list, so range_clause isn't asked to
      // name register -1.
      if (l == -1 || h == -1) continue;
      const musical_form_voicest &voice = *form.voices[size_t(v)];
      std::string item = voice.max_count > 1 ? "each of the " : "the ";
      // Applies to the first item that is really written, not to index 0, since voices before it
      // may have been skipped. Later items follow a comma or "and" and stay lower case.
      if (items.empty() && heading_before) item[0] = char(item[0] - 'a' + 'A');
      if (voice.instrument == -1)
        item += kind_word(voice) + (voice.max_count > 1 ? "s'" : "'s") + " voice" + (voice.max_count > 1 ? "s" : "");
      else if (const itemdef_instrumentst *instrument = instrument_of(voice))
        item += instrument->name;
      item += " " + range_clause(voice, l, h, true);
      items.push_back(item);
    }
    out += join_with_and(items) + ".  ";
  }
  // Phrase lengths.
  if (melody_report || counterpoint_report) {
    int32_t melody = -1, counterpoint = -1;
    // Takes the first part of each role as the passage's length for that role. A length that is
    // common to the whole form is reset just below, as the form's own text tells it.
    for (size_t i = 0; i < p.voice_roles.size() && i < p.phrase_lengths.size(); ++i) {
      if (p.voice_roles[i] == ROLE_MELODY && melody == -1) melody = p.phrase_lengths[i];
      if (p.voice_roles[i] == ROLE_COUNTERPOINT && counterpoint == -1) counterpoint = p.phrase_lengths[i];
    }
    if (!melody_report) melody = -1;
    if (!counterpoint_report) counterpoint = -1;
    std::string text;
    // For example, melody 0 and counterpoint 2 give "short phrases in the melody, while the
    // counterpoint has long phrases". Equal lengths are merged, and values outside 0 to 3 count as
    // absent.
    if (melody >= 0 && melody < 4 && counterpoint == melody)
      text = std::string(PHRASES[melody]) + " in the melody and counterpoint";
    else if (melody >= 0 && melody < 4 && counterpoint >= 0 && counterpoint < 4)
      text = std::string(PHRASES[melody]) + " in the melody, while the counterpoint has " + PHRASES[counterpoint];
    else if (melody >= 0 && melody < 4)
      text = std::string(PHRASES[melody]) + " in the melody";
    else if (counterpoint >= 0 && counterpoint < 4)
      text = std::string(PHRASES[counterpoint]) + " in the counterpoint melody";
    if (!text.empty()) out += opening() + " has " + text + ".  ";
  }
  // Texture.
  static const char *const TEXTURES[5] = {
      "Only one pitch is ever played at a time in this passage.  ",
      "This passage features only melodic tones and intervals.  ",
      "This passage typically has some sparse chords.  ",
      "Chords are packed close together in dense clusters in this passage.  ",
      "This passage is richly layered with full chords making use of the available range.  "};
  // These sentences speak of "this passage" themselves, so they don't call opening() and leave the
  // full heading for the next sentence that does.
  if (p.texture >= 0 && p.texture < 5) out += TEXTURES[p.texture];
  // Scale and rhythm.
  if (p.scale_id != -1 || p.rhythm_id != -1 || a.passage_scale || a.passage_rhythm) {
    std::string text = opening() + " is performed ";
    bool scale_words = false;
    if (p.scale_id != -1) {
      if (const std::string *name = subscale_name(p.scale_id, p.subscale)) {
        text += "using the " + *name + " scale";
        scale_words = true;
      }
    } else if (a.passage_scale) {
      text += "without preference for a scale";
      scale_words = true;
    }
    if (p.rhythm_id != -1 || a.passage_rhythm) {
      // "And" is needed if a scale was mentioned before. A form where passages differ in rhythm
      // alone gives "is performed in free rhythm"; with scales too, "is performed without
      // preference for a scale and in free rhythm".
      text += !a.passage_scale && !scale_words ? "in " : " and in ";
      text += p.rhythm_id != -1 ? "the " + rhythm_name(p.rhythm_id, p.rhythm_composite, p.rhythm_pattern) + " rhythm"
                                : std::string("free rhythm");
    }
    out += text + ".  ";
  }
  // Techniques and melody patterns.
  if (p.techniques != 0)
    out += opening() +
           ((form.flags & MUSICAL_FORM_COMPOSED) ? " should be composed and performed using " : " should be performed using ") +
           join_with_and(technique_words(p.techniques, FORM_TECHNIQUE_ORDER, 16, 2)) + ".  ";
  // The clauses start with their frequency, so this reads, for instance, "The passage should often
  // include a rising melody pattern".
  if (!p.melodies.empty()) out += opening() + " should " + melody_list(p.melodies) + ".  ";
}

}  // namespace

// Appends the whole description to `out` and keeps what is already there. The sections must stay
// in this order, since later ones lean on earlier ones: the passage text leaves out what the
// form-wide sentences have told.
void describe_musical_form(const musical_formst &form, std::string &out)
{
  // Built before anything is written, because even the early form-wide sentences depend on what
  // the passages have in common.
  const analysist a(form);
  std::string name;
  form.name.get_translated_name(name, true, false);
  // The context is set up once here for naming the figure in a devotional form.
  history_text_contextst context;
  init_history_text_context(context);
  // 1. Opening.
  out += name + " is a ";
  switch (form.purpose) {
  case 0: out += "form of music used for entertainment"; break;
  case 1: out += "form of music used to commemorate important events"; break;
  case 2:
    out += "devotional form of music";
    if (form.deity_hfid != -1) {
      out += " directed toward the worship of ";
      append_figure_name(out, form.deity_hfid, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
    }
    break;
  case 3: out += "form of music used during marches and military engagements"; break;
  default: break;
  }
  // Continues the opening sentence, so it has to come before the full stop.
  append_art_form_origin(out, form.originating_entity_id, form.author_hfid, " originating in ");
  out += ".  ";
  out += (form.flags & MUSICAL_FORM_COMPOSED)
             ? "The rules of the form are applied by composers to produce individual pieces of music which can be "
               "performed.  "
             : "The form guides musicians during improvised performances.  ";
  // 2. Voices.
  if (!form.voices.empty()) {
    // Set once the words "music is played on" have been written, so that further instruments just
    // extend the list.
    bool instrument_seen = false;
    const size_t n = form.voices.size();
    for (size_t i = 0; i < n; ++i) {
      const musical_form_voicest &voice = *form.voices[i];
      // The number of voices from this one to the last, including it; it chooses the separator.
      // With three instruments, k is 3, 2, 1, which gives ", " after the first, " and " after the
      // second and nothing after the last.
      const size_t k = n - i;
      if (voice.instrument == -1) {
        out += count_words(voice.min_count, voice.max_count, i == 0) + " " + kind_word(voice) +
               (voice.max_count > 1 ? "s" : "") + " " + (voice.max_count >= 2 ? "recite" : "recites");
        const written_contentst *work = form.written_content_id == -1
                                            ? nullptr
                                            : find_in_id_vector_or_null(world.written_contents, form.written_content_id);
        const poetic_formst *poetic =
            form.poetic_form_id == -1 ? nullptr : find_in_id_vector_or_null(world.poetic_forms, form.poetic_form_id);
        // A written work takes priority over a poetic form, and a reference that can't be found
        // counts as missing, which leaves nonsense words. The passage text uses the same order.
        if (work) {
          out += " the words of " + work->title;
        } else if (poetic) {
          std::string poetic_name;
          poetic->name.get_translated_name(poetic_name, true, false);
          out += std::string((poetic->flags & POETIC_FORM_PRODUCES_POEMS) ? " a composition of" : "") + " " + poetic_name;
        } else {
          out += " nonsensical words and sounds";
        }
        if (k > 1) out += " ";
      } else if (const itemdef_instrumentst *instrument = instrument_of(voice)) {
        if (!instrument_seen) {
          // An instrument after a singer gives "A singer recites nonsensical words and sounds
          // while the music is played on", whereas one in first place starts the sentence with
          // "The".
          out += i == 0 ? "The" : "while the";
          out += " music is played on ";
          instrument_seen = true;
        }
        out += (voice.max_count == 1 ? std::string("a") : count_words(voice.min_count, voice.max_count, false)) + " " +
               (voice.max_count > 1 ? instrument->name_plural : instrument->name);
        if (k > 2) out += ", ";
        else if (k == 2) out += " and ";
      }
    }
    out += ".  ";
  }
  // 3. Roles summary.
  bool roles[5] = {};
  for (const musical_form_passagest *p : form.passages)
    for (int32_t role : p->voice_roles)
      if (role >= 0 && role < 5) roles[role] = true;
  // Skipped for a single voice, which has no one to join with, and for forms whose passages have
  // neither melody nor rhythm parts.
  if ((roles[ROLE_MELODY] || roles[ROLE_RHYTHM]) && form.voices.size() >= 2) {
    const bool cp = roles[ROLE_COUNTERPOINT], harmony = roles[ROLE_HARMONY];
    // The shared opening stops at "The music" so that three endings can complete it to "musical
    // voices", while the fourth continues with " is melody and rhythm".
    if (roles[ROLE_MELODY] && roles[ROLE_RHYTHM])
      out += std::string("The music") + (cp && harmony ? "al voices join in melody and counterpoint, harmony and rhythm"
                                         : cp          ? "al voices bring melody, counterpoint and rhythm"
                                         : harmony     ? "al voices cover melody, harmony and rhythm"
                                                       : " is melody and rhythm without harmony");
    else if (roles[ROLE_MELODY])
      out += std::string("The musical voices ") + (cp && harmony ? "join in melody, counterpoint and harmony"
                                                    : cp          ? "bring melody and counterpoint"
                                                    : harmony     ? "bring melody with harmony"
                                                                  : "are joined in melody");
    else
      out += "The musical voices are purely rhythmic";
    out += ".  ";
  }
  // 4. The whole performance.
  if (form.tempo != -1 || form.dynamics != -1 || form.feeling != -1)
    out += "The entire performance " + directions(form.tempo, form.dynamics, form.feeling, false) + ".  ";
  // 5. Phrase lengths.
  if (a.melody_length != -1 || a.counterpoint_length != -1) {
    // These lengths come from the analysis, so a set value holds for all parts with that role.
    // When one is -1, the passages report it themselves.
    if (a.melody_length != -1 && a.counterpoint_length == a.melody_length)
      out += std::string("The melody and counterpoint both have ") + PHRASES[a.melody_length];
    else if (a.melody_length != -1 && a.counterpoint_length != -1)
      out += std::string("The melody has ") + PHRASES[a.melody_length] + ", while the counterpoint has " +
             PHRASES[a.counterpoint_length];
    else if (a.melody_length != -1)
      out += std::string("The melody has ") + PHRASES[a.melody_length];
    else
      out += std::string("The counterpoint melody has ") + PHRASES[a.counterpoint_length];
    out += " throughout the form.  ";
  }
  // 6. Texture and repetition.
  static const char *const TEXTURES[5] = {
      "Only one pitch is ever played at a time.  ", "Never more than an interval sounds at once.  ",
      "Chords, seldom-used, are sparse -- intervals and single pitches are favored.  ",
      "Pitches are densely packed in clusters as music moves from chord to chord.  ",
      "The music is broadly layered with chords spanning the range.  "};
  if (form.texture >= 0 && form.texture < 5) out += TEXTURES[form.texture];
  if (form.flags & MUSICAL_FORM_REPEATS_AS_NEEDED) out += "The music repeats for as long as necessary.  ";
  // 7. Scale and rhythm of the form.
  {
    std::string text;
    // Null both when the form has no scale and when the scale or its named position isn't found.
    const std::string *scale_name = form.scale_id == -1 ? nullptr : subscale_name(form.scale_id, form.subscale);
    // If the form has no scale but a passage does, the sentence makes no claim about scales and
    // leaves it to the passages.
    if (scale_name) text = "It is performed using the " + *scale_name + " scale";
    else if (form.scale_id == -1 && !a.passage_scale) text = "It is performed without preference for a scale";
    // Rhythm works the same way: with none on the form but some in passages, nothing is said here.
    // If both are left to the passages, the text stays empty and no sentence is written.
    if (form.rhythm_id != -1 || !a.passage_rhythm) {
      if (text.empty()) text = "It is performed ";
      // Without any scale words the text is just "It is performed ", so "in" follows directly.
      // Otherwise it continues, as in "without preference for a scale and in free rhythm".
      text += form.scale_id == -1 && a.passage_scale && !scale_name ? "in " : " and in ";
      text += form.rhythm_id != -1 ? "the " + rhythm_name(form.rhythm_id, form.rhythm_composite, form.rhythm_pattern) +
                                         " rhythm"
                                   : std::string("free rhythm");
    }
    if (!text.empty()) out += text + ".  ";
  }
  // 8, 9. Techniques and melody patterns.
  if (form.techniques != 0)
    out += std::string((form.flags & MUSICAL_FORM_COMPOSED) ? "Throughout, when possible, composers and performers are to "
                                                            : "Throughout, when possible, performers are to ") +
           join_with_and(technique_words(form.techniques, FORM_TECHNIQUE_ORDER, 16, 0)) + ".  ";
  if (!form.melodies.empty())
    out += std::string("From beginning to end, when improvising") +
           ((form.flags & MUSICAL_FORM_COMPOSED) ? " or composing" : "") + ", artists should " +
           melody_list(form.melodies) + ".  ";
  // 10. Voice paragraphs.
  static const char *const KEPT_ROLES[4] = {"does the main melody", "does the counterpoint melody", "does harmony",
                                            "provides the rhythm"};
  for (size_t v = 0; v < form.voices.size(); ++v) {
    const musical_form_voicest &voice = *form.voices[v];
    const int32_t role = a.kept_role[v];
    // A voice gets a paragraph if it has something of its own to tell. A kept spoken role doesn't
    // count, since it has no musical part to name and the voice sentence has covered the recital.
    if (voice.techniques != 0 || voice.dynamics != -1 || voice.feeling != -1 || (role != -1 && role != ROLE_SPOKEN)) {
      std::vector<std::string> clauses;
      if (role >= 0 && role < 4) clauses.push_back(KEPT_ROLES[role]);
      if (voice.feeling != -1) clauses.push_back("should " + direction_words(voice.feeling, true));
      if (voice.dynamics != -1) clauses.push_back("is to " + direction_words(voice.dynamics, true));
      // The phrases follow "always" and are in the third person, so the voice column and its own
      // order table are used.
      for (const std::string &word : technique_words(voice.techniques, VOICE_TECHNIQUE_ORDER, 14, 1)) clauses.push_back(word);
      out += std::string("[B]") + (voice.max_count > 1 ? "Each " : "The ") + voice_noun(voice) + " always " +
             join_with_and(clauses) + ".  ";
      // The register sentence names no voice, so it stands only in the
      // paragraph of the voice it speaks of.
      if (a.constant_registers[v] && a.low[v] != -1 && a.high[v] != -1)
        out += range_clause(voice, a.low[v], a.high[v], false) + ".  ";
    }
  }
  // 11. Structure.
  if (!form.structure.empty()) describe_structure(out, a, name);
  // 12. Passages.
  std::vector<int32_t> described_of_type(12, 0);
  for (size_t i = 0; i < form.passages.size(); ++i) describe_passage(out, a, i, described_of_type);
  // 13. Scale and rhythm paragraphs.
  std::vector<scale_rhythm_usest> uses;
  // The form's own scale and rhythm go in first, then those of the passages in order. An entry is
  // added even when its ids are -1, and a scale used by two passages appears twice.
  uses.push_back({form.scale_id, form.subscale, form.rhythm_id, form.rhythm_composite, form.rhythm_pattern});
  for (const musical_form_passagest *p : form.passages)
    uses.push_back({p->scale_id, p->subscale, p->rhythm_id, p->rhythm_composite, p->rhythm_pattern});
  append_scale_rhythm_paragraphs(out, uses, world.scales, world.rhythms);
}
