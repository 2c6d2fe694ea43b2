// The sentences of a unit's description that name its notable body and mind
// attributes: those at least 25 tenths of the caste's median away from it,
// strongest first, good ones in green and bad ones in red.

#include <string>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// The words of one attribute by band: +4, +3, +2, +1, -1, -2, -3, -4. An
// empty word is built from a prefix and the possessive (kinesthetic sense).
using band_wordsst = const char *const[8];

// Rows follow the index order of physical_attrs and phys_att_range, and columns follow band_index,
// so reordering any of them alone would pair attributes with the wrong words. The phrases are
// written to come after "is".
constexpr band_wordsst PHYSICAL_WORDS[6] = {
    {"unbelievably strong", "mighty", "very strong", "strong", "weak", "very weak", "unquestionably weak",
     "unfathomably weak"},
    {"amazingly agile", "extremely agile", "very agile", "agile", "clumsy", "quite clumsy", "totally clumsy",
     "abysmally clumsy"},
    {"basically unbreakable", "incredibly tough", "quite durable", "tough", "flimsy", "very flimsy",
     "remarkably flimsy", "shockingly fragile"},
    {"absolutely inexhaustible", "indefatigable", "very slow to tire", "slow to tire", "quick to tire",
     "very quick to tire", "extremely quick to tire", "truly quick to tire"},
    {"possessed of amazing recuperative powers", "incredibly quick to heal", "quite quick to heal", "quick to heal",
     "slow to heal", "very slow to heal", "really slow to heal", "shockingly slow to heal"},
    {"virtually never sick", "almost never sick", "very rarely sick", "rarely sick", "susceptible to disease",
     "quite susceptible to disease", "really susceptible to disease", "stunningly susceptible to disease"},
};

constexpr int32_t KINESTHETIC = 10;

// Indexed like the physical table, but by the order of mental_attrs and ment_att_range. These are
// noun phrases, because assemble puts "has" before them.
constexpr band_wordsst MENTAL_WORDS[13] = {
    {"awesome intellectual powers", "great analytical abilities", "a sharp intellect", "a good intellect",
     "poor analytical abilities", "very bad analytical abilities", "a lousy intellect",
     "a stunning lack of analytical ability"},
    {"unbreakable focus", "a great ability to focus", "very good focus", "the ability to focus", "poor focus",
     "quite poor focus", "really poor focus", "the absolute inability to focus"},
    {"an unbreakable will", "an iron will", "a lot of willpower", "willpower", "little willpower",
     "a large deficit of willpower", "next to no willpower", "absolutely no willpower"},
    {"a boundless creative imagination", "great creativity", "very good creativity", "good creativity",
     "meager creativity", "poor creativity", "lousy creativity", "next to no creative talent"},
    {"uncanny intuition", "great intuition", "very good intuition", "good intuition", "bad intuition",
     "very bad intuition", "lousy intuition", "horrible intuition"},
    {"absolutely boundless patience", "a deep well of patience", "a great deal of patience", "a sum of patience",
     "a shortage of patience", "little patience", "very little patience", "no patience at all"},
    {"an astonishing memory", "an amazing memory", "a great memory", "a good memory", "an iffy memory",
     "a poor memory", "a really bad memory", "little memory to speak of"},
    {"an astonishing ability with languages and words", "a great affinity for language",
     "a natural inclination toward language", "a way with words", "a little difficulty with words",
     "little linguistic ability", "very little linguistic ability", "difficulty with words and language"},
    {"a stunning feel for spatial relationships", "an amazing spatial sense",
     "a great feel for the surrounding space", "a good spatial sense", "a questionable spatial sense",
     "poor spatial senses", "an atrocious spatial sense", "no sense for spatial relationships"},
    {"an astonishing knack for music", "a great musical sense", "a natural ability with music", "a feel for music",
     "an iffy sense for music", "little natural inclination toward music", "next to no natural musical ability",
     "absolutely no feel for music at all"},
    {"", "a great kinesthetic sense", "", "a good kinesthetic sense", "a meager kinesthetic sense",
     "a poor kinesthetic sense", "a very clumsy kinesthetic sense", ""},
    {"an absolutely remarkable sense of others' emotions", "a great sense of empathy",
     "a very good sense of empathy", "an ability to read emotions fairly well", "poor empathy",
     "a very bad sense of empathy", "next to no empathy", "the utter inability to judge others' emotions"},
    {"a shockingly profound feel for social relationships", "a great feel for social relationships",
     "a very good feel for social relationships", "a good feel for social relationships",
     "a meager ability with social relationships",
     "a poor ability to manage or understand social relationships",
     "a lack of understanding of social relationships", "an absolute inability to understand social relationships"},
};

// Each prefix stops just before the possessive, which depends on the unit's sex: band 0 for a male
// gives "an astounding feel for the position of his own body".
constexpr const char *KINESTHETIC_PREFIX[8] = {"an astounding feel for the position of ", "",
                                               "a very good sense of the position of ", "", "", "", "",
                                               "an unbelievably atrocious sense of the position of "};

// One attribute worth a mention: its row in the word table, and its signed distance from the
// median as deviation_of returns it.
struct notablest {
  int32_t attribute;
  int32_t deviation;
};

// Picks the column of the word tables. 60 gives 2, -49 gives 4 and -50 gives 5, so the bad bands
// mirror the good ones. Values from -24 to 24 would also fall into band 4, but the callers leave
// those out beforehand.
int32_t band_index(int32_t deviation)
{
  if (deviation >= 100) return 0;
  if (deviation >= 75) return 1;
  if (deviation >= 50) return 2;
  if (deviation >= 25) return 3;
  if (deviation > -50) return 4;
  if (deviation > -75) return 5;
  if (deviation > -100) return 6;
  return 7;
}

// Deviation from the median in tenths of it; an identity in use can only
// make an attribute look plainer.
int32_t deviation_of(const unit_attribute &a, int32_t percent, int32_t add, bool modified, int32_t median)
{
  // Rust is taken off before any modifier applies, and the sums run in 64 bits so that a large
  // value times a percentage does not overflow. Value 1200 with rust 100, 150 percent and 50 added
  // gives 1700; against a median of 1000 that is a deviation of 70.
  const int64_t base = int64_t(a.value) - a.rust;
  int64_t adjusted = modified ? base * percent / 100 + add : base;
  // The floor at zero also limits how bad an attribute can look: with a median of 900 the lowest
  // deviation is -90, which is band 6.
  if (adjusted < 0) adjusted = 0;
  // The unit is ten attribute points, whatever the size of the median. Division truncates towards
  // zero, so 249 points off gives 24 and goes unmentioned, while 250 gives 25.
  return int32_t((adjusted - median) / 10);
}

// Sorted by deviation, largest first; an equal deviation goes before those
// already listed, so among equals the later attribute comes first.
void insert_sorted(std::vector<notablest> &list, notablest n)
{
  // Inserting 30, then -40, then 60 yields 60, 30, -40. Good attributes thus precede bad ones,
  // which assemble relies on, and among the bad ones the mildest comes first.
  size_t at = 0;
  while (at < list.size() && list[at].deviation > n.deviation) ++at;
  list.insert(list.begin() + int64_t(at), n);
}

// Joins the sorted list into one sentence by comparing each entry with its neighbours. Physical
// deviations of 60 for row 0, 30 for row 2 and -25 for row 1 read, colour codes aside, "He is very
// strong and tough, but he is clumsy."
void assemble(const std::vector<notablest> &list, const char *verb, int8_t sex, bool mental, std::string &out)
{
  const char *subject = sex == 1 ? "he" : sex == 0 ? "she" : "it";
  const char *possessive = sex == 1 ? "his" : sex == 0 ? "her" : "its";
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    const notablest &p = list[i];
    if (i == 0) {
      out += p.deviation > 0 ? "[C:2:0:0]" : "[C:4:0:0]";
      std::string cap = subject;
      // Works because each possible subject starts with a lowercase ASCII letter.
      cap[0] = char(cap[0] - 'a' + 'A');
      out += cap;
      out += " ";
      out += verb;
    } else if (p.deviation < 0 && list[i - 1].deviation > 0) {
      // The one turn from good to bad: it changes the colour and repeats subject and verb. A list
      // with only bad entries starts in red above and does not come here.
      out += ", ";
      out += "[C:4:0:0]";
      out += "but ";
      out += subject;
      out += " ";
      out += verb;
    } else if (i + 1 == n || (p.deviation > 0 && list[i + 1].deviation < 0)) {
      // Reached for the last entry of the good run or of the whole list. The end of the list is
      // tested first, so the look at the next entry cannot run past it.
      out += " and";
    } else {
      out += ",";
    }
    out += " ";
    const int32_t band = band_index(p.deviation);
    if (mental && p.attribute == KINESTHETIC && KINESTHETIC_PREFIX[band][0] != '\0') {
      out += KINESTHETIC_PREFIX[band];
      out += possessive;
      out += " own body";
    } else {
      out += mental ? MENTAL_WORDS[p.attribute][band] : PHYSICAL_WORDS[p.attribute][band];
    }
  }
  // An empty list leaves out untouched; otherwise the two spaces part this sentence from whatever
  // is appended next.
  if (n > 0) out += ".  ";
}

}  // namespace

void unitst::describe_physical_attributes(std::string &out) const
{
  const caste_rawst *caste_def = world.raws.creatures.get_caste(race, caste);
  if (!caste_def) return;
  // May be null, in which case 100 percent, nothing added and modified as false leave just the
  // value less its rust.
  const attribute_modifier_blockst *m = effect_attribute_change;
  std::vector<notablest> list;
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t median = caste_def->phys_att_range[i][3];
    const int32_t d = deviation_of(physical_attrs[i], m ? m->physical_percent[i] : 100, m ? m->physical_add[i] : 0,
                                   m != nullptr, median);
    // Both bounds are included, and this test is what keeps plain attributes away from band_index.
    if (d >= 25 || d <= -25) insert_sorted(list, {i, d});
  }
  assemble(list, "is", sex, false, out);
}

// Appends to out like the physical version, but reads the attributes from the current soul; a unit
// without one gets no sentence.
void unitst::describe_mental_attributes(std::string &out) const
{
  if (!current_soul) return;
  // The medians come from the soul's own race and caste, which need not be the unit's, while the
  // pronoun below still follows the unit's sex.
  const caste_rawst *caste_def = world.raws.creatures.get_caste(current_soul->race, current_soul->caste);
  if (!caste_def) return;
  const attribute_modifier_blockst *m = effect_attribute_change;
  std::vector<notablest> list;
  for (int32_t i = 0; i < 13; ++i) {
    const int32_t median = caste_def->ment_att_range[i][3];
    const int32_t d = deviation_of(current_soul->mental_attrs[i], m ? m->mental_percent[i] : 100,
                                   m ? m->mental_add[i] : 0, m != nullptr, median);
    if (d >= 25 || d <= -25) insert_sorted(list, {i, d});
  }
  assemble(list, "has", sex, true, out);
}
