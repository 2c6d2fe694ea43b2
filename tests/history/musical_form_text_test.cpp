// The prose of musical forms: voices, roles, directions, phrases, registers,
// structure and passages.
#include <gtest/gtest.h>

#include <array>

#include "defs/item/itemdef_instrument.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/musical_form_text.h"
#include "world/world.h"

namespace {

// Checks the English prose for musical forms that are built by hand, so that each phrase can be
// traced to a field. The voice helper must run before passage, because passages name voices by
// their index in the form; describe then turns the finished form into text. The fixture puts one
// lute into the global world as instrument 0, which the voices refer to by number. One test
// compares a whole description, another looks for chosen sentences, and the last checks how a
// register's timbre is picked.
class MusicalFormText : public ::testing::Test {
protected:
  MusicalFormText()
  {
    auto *lute = new itemdef_instrumentst();
    lute->name = "lute";
    lute->name_plural = "lutes";
    lute->minimum_pitch = 0;
    lute->maximum_pitch = 2400;
    // One timbre for each register, low to high. The expected texts call them the clear low, the
    // full middle and the sharp high register.
    for (int32_t timbre : {0, 2, 5}) {
      auto reg = std::make_unique<instrument_registerst>();
      reg->timbre = {timbre};
      lute->timbre_info.instrument_register.push_back(std::move(reg));
    }
    world.raws.itemdefs.all.push_back(lute);
    world.raws.itemdefs.instruments.push_back(lute);
  }
  ~MusicalFormText() override { world.raws.itemdefs.clear(); }

  // The order of the calls sets the voice's index in the form. The returned pointer lets a test
  // change further fields, such as max_count.
  static musical_form_voicest *voice(musical_formst &form, int32_t instrument, int32_t vocal_kind)
  {
    auto *v = new musical_form_voicest();
    v->instrument = instrument;
    v->vocal_kind = vocal_kind;
    form.voices.push_back(v);
    return v;
  }
  // A passage with the voices in their roles, phrase lengths and registers.
  static musical_form_passagest *passage(musical_formst &form, int32_t type,
                                         std::vector<std::array<int32_t, 5>> listed)
  {
    auto *p = new musical_form_passagest();
    p->type = type;
    p->length_min = p->length_max = 8;
    // Each row is voice, role, phrase length, lowest and highest register, spread over five
    // parallel lists. The row {0, 0, 1, 0, 2} gives voice 0 role 0 (melody), phrase length 1
    // (mid-length) and registers 0 to 2.
    for (const auto &[v, role, phrase, low, high] : listed) {
      p->voice_indices.push_back(v);
      p->voice_roles.push_back(role);
      p->phrase_lengths.push_back(phrase);
      p->low_registers.push_back(low);
      p->high_registers.push_back(high);
    }
    form.passages.push_back(p);
    return p;
  }
  static std::string describe(const musical_formst &form)
  {
    std::string out;
    describe_musical_form(form, out);
    return out;
  }
};

TEST_F(MusicalFormText, AFormWhoseVoicesKeepTheirRoles)
{
  musical_formst form;
  form.name.has_name = true;
  form.name.firstname = "song";
  form.flags = MUSICAL_FORM_COMPOSED;
  // In the expected text tempo 6 reads as fast, dynamics 25 as loud and feeling 57 as joyful.
  form.tempo = 6;
  form.dynamics = 25;
  form.feeling = 57;
  voice(form, -1, 1);
  voice(form, 0, 0);
  // Both passages repeat the same rows, so the text can state each role and range once for the
  // whole form. Registers 0 to 2 become the singer's entire range, and 0 to 0 keeps the lute in
  // the low register.
  passage(form, MUSICAL_PASSAGE_THEME, {{{0, 0, 1, 0, 2}}, {{1, 2, -1, 0, 0}}});
  // The theme field is the index of the passage being varied, here the first one.
  passage(form, MUSICAL_PASSAGE_VARIATIONS, {{{0, 0, 1, 0, 2}}, {{1, 2, -1, 0, 0}}})->theme = 0;
  auto *step = new musical_form_segmentst();
  step->passages[0] = 0;
  step->passages[1] = 1;
  // The count must match the slots filled above. With max_plays at 2 the step reads as possibly
  // all repeated.
  step->passage_count = 2;
  step->max_plays = 2;
  form.structure.push_back(step);
  EXPECT_EQ(describe(form),
            "Song is a form of music used for entertainment.  The rules of the form are applied by composers to "
            "produce individual pieces of music which can be performed.  A singer recites nonsensical words and "
            "sounds while the music is played on a lute.  The musical voices bring melody with harmony.  The entire "
            "performance should be joyful and is fast, and it is to be loud.  The melody has mid-length phrases "
            "throughout the form.  It is performed without preference for a scale and in free rhythm.  "
            "[B]The singer always does the main melody.  The voice uses its entire range.  "
            "[B]The lute always does harmony.  The voice stays in the clear low register.  "
            "[B]Song has the following structure: a theme and a series of variations on the theme possibly "
            "all repeated.  ");
}

TEST_F(MusicalFormText, PassagesTellWhatChanges)
{
  musical_formst form;
  form.name.has_name = true;
  form.name.firstname = "song";
  form.purpose = 3;
  voice(form, -1, 1)->max_count = 1;
  voice(form, 0, 0);
  // A max_count of 2 turns the heading into each of the verses. The lute has role 3 here and in
  // the chorus, so its rhythm is told once for the form, while the singer's role changes and is
  // told in each passage.
  passage(form, MUSICAL_PASSAGE_VERSE, {{{0, 0, 0, 1, 1}}, {{1, 3, -1, 0, 1}}})->max_count = 2;
  // The singer moves from role 0 with short phrases to role 1 with long ones, and the lute's top
  // register rises from 1 to 2, which completes its range.
  musical_form_passagest *chorus = passage(form, MUSICAL_PASSAGE_CHORUS, {{{0, 1, 2, 1, 1}}, {{1, 3, -1, 0, 2}}});
  // Only the chorus sets a tempo and a texture, so these sentences belong to its paragraph.
  chorus->tempo = 6;
  chorus->texture = 0;
  const std::string text = describe(form);
  // Each piece is searched for on its own, so the order of the pieces is not checked. The [B]
  // marks inside them pin where a paragraph begins.
  for (const char *sentence : {
           "Song is a form of music used during marches and military engagements.  ",
           "The musical voices bring melody, counterpoint and rhythm.  ",
           "The melody has short phrases, while the counterpoint has long phrases throughout the form.  ",
           "It is performed without preference for a scale and in free rhythm.  [B]The lute always provides the "
           "rhythm.  [B]",
           "[B]Each of the verses is voiced by the melody of the singer reciting nonsensical words and sounds and the "
           "rhythm of the lute.  The singer's voice stays in the middle register and the lute ranges from the clear "
           "low register to the full middle register.  ",
           "[B]The chorus is voiced by the counterpoint of the singer reciting nonsensical words and sounds and the "
           "rhythm of the lute.  The passage is fast.  The singer's voice stays in the middle register and the lute "
           "covers its entire range from the clear low register to the sharp high register.  ",
           "Only one pitch is ever played at a time in this passage.  ",
       })
    EXPECT_NE(text.find(sentence), std::string::npos) << sentence << "\nin: " << text;
}

}  // namespace

TEST(InstrumentRegister, TimbreIsTheLastInRange)
{
  struct casest {
    std::vector<int32_t> timbres;
    int32_t expected;
  };
  // Read from the back, the first list skips 63 and yields 40. The limit lies between 62, which is
  // accepted, and 63, which is not. An empty list, or one with nothing in range, gives -1.
  const casest cases[] = {{{70, 12, -3, 40, 63}, 40}, {{}, -1}, {{63, 100}, -1}, {{0, 62}, 62}};
  for (const casest &c : cases) {
    instrument_registerst reg;
    reg.timbre = c.timbres;
    EXPECT_EQ(instrument_register_last_timbre(reg), c.expected) << c.timbres.size();
  }
}
