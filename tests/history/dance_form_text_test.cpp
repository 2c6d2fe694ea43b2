// The prose of dance forms and of their moves.
#include <gtest/gtest.h>

#include "history/art_forms.h"
#include "history/dance_form_text.h"
#include "history/scale_rhythm.h"
#include "world/world.h"

namespace {

// One row of the four parallel feature lists, so that a case can be written as kind, quality,
// amount and flags.
struct feature {
  int32_t kind, quality, amount, flags;
};

// Pushes to all four lists every time, which keeps one index meaning one feature. Forms and moves
// are both filled through it.
template <class T>
void add_features(T &record, std::initializer_list<feature> features)
{
  for (const feature &f : features) {
    record.feature_kinds.push_back(f.kind);
    record.feature_qualities.push_back(f.quality);
    record.feature_amounts.push_back(f.amount);
    record.feature_flags.push_back(f.flags);
  }
}

// Sets only what the opening sentence needs. The other fields keep their defaults, and the text
// leaves out the sentences for them.
std::unique_ptr<dance_formst> dance(int32_t context, int32_t group_kind)
{
  auto form = std::make_unique<dance_formst>();
  form->name.has_name = true;
  form->name.firstname = "reel";
  form->context = context;
  form->group_kind = group_kind;
  return form;
}

std::string describe(const dance_formst &form)
{
  std::string out;
  describe_dance_form(form, out);
  return out;
}

// Follows the opening sentence in each full description expected below.
const std::string RULES = "The form guides dancers during improvised performances.  ";

TEST(DanceFormText, OpeningKindsAndDancers)
{
  // Context picks the occasion and group the shape: 0 solo, 1 partner, 2 group. The dancer limits
  // are spelled out for a group (2 and 8 give "two to eight dancers"), a maximum of 1 makes a
  // partner dance "for a single pair", and -1 leaves the number out.
  struct {
    int32_t context, group, min, max;
    const char *opening;
  } cases[] = {
      {0, 0, 1, 1, "Reel is a sacred solo dance.  "},
      {4, 0, 1, 1, "Reel is a solo performance dance.  "},
      {4, 1, 1, 1, "Reel is a performance partner dance for a single pair.  "},
      {3, 2, 2, 8, "Reel is a social group dance for two to eight dancers.  "},
      {1, 2, -1, -1, "Reel is a group celebration dance.  "},
      {5, 2, -1, -1, "Reel is a war dance.  "},
  };
  for (const auto &c : cases) {
    auto form = dance(c.context, c.group);
    form->min_dancers = c.min;
    form->max_dancers = c.max;
    EXPECT_EQ(describe(*form), c.opening + RULES);
  }
}

TEST(DanceFormText, MovesInStepsWithTheirElements)
{
  struct {
    // Flag 2 marks a fundamental position and 4 a fundamental move. The two counts are how many of
    // each the form has: with two moves, the text says "is one of the".
    int32_t flags, positions, moves;
    // An amount is read by kind: 90 is a clockwise quarter turn, 4 a series of four steps, 2 a
    // repeated kick. Element flag 2 starts a new step, told with "Then", and the last of three
    // steps gets "Finally". Flags 4 and 16 add mirrored and in succession, 64 "from the lead".
    std::initializer_list<feature> elements;
    const char *expected;
  } cases[] = {
      {2, 1, 0, {{6, -1, 90, 0}, {21, 0, 1, 0}},
       "The tosid the fundamental dance position.  There should be a clockwise quarter turn with a graceful arm "
       "carriage.  "},
      {4, 0, 2, {{11, -1, 1, 0}, {12, -1, 1, 2}, {9, -1, 1, 2}},
       "The tosid is one of the fundamental dance moves.  First, there is a run.  Then there is a leap.  Finally, "
       "there is a straight walk.  "},
      {4, 0, 1, {{11, -1, 1, 0}, {12, -1, 1, 2}},
       "The tosid the fundamental dance move.  First, there is a run.  Then there is a leap.  "},
      {1, 0, 0, {{0, -1, 4, 0}}, "called the tosid.  There is a series of four steps in a square pattern.  "},
      {4, 0, 2, {{13, 6, 2, 0}, {32, 23, 1, 4 | 16}, {8, -1, 1, 64}},
       "The tosid is one of the fundamental dance moves.  There is an understated repeated kick with aborted "
       "footwork mirrored and performed in succession by group members and a hand gesture from the lead.  "},
  };
  for (const auto &c : cases) {
    dance_form_movest move;
    move.name = "tosid";
    move.flags = c.flags;
    add_features(move, c.elements);
    std::string out;
    describe_dance_move(out, move, c.positions, c.moves);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(DanceFormText, QualitiesPartnersAndChanges)
{
  auto form = dance(3, 1);
  form->max_dancers = 1;
  form->partner_distance = 1;
  form->partner_cue = 3;
  form->partner_cue_detail = 1;
  // Four changes but three phrases: 0, 2 and 3 have wording, and 9 is left out without breaking
  // the list.
  form->partner_changes = {0, 9, 2, 3};
  // Kind 5 carries a quality and no movement. With nothing else present, the qualities 0, 2 and 13
  // become the closing sentence "graceful, calm and fluid".
  add_features(*form, {{5, 0, 0, 0}, {5, 2, 0, 0}, {5, 13, 0, 0}});
  EXPECT_EQ(describe(*form),
            "Reel is a social partner dance for a single pair.  " + RULES +
                "The partners maintain open contact, communicating intent briefly through a light touch.  "
                "There are partner changes throughout the dance with the lead advancing along the main line of "
                "motion, with the lead turning out clockwise and with the lead turning out counterclockwise.  "
                "The dance is graceful, calm and fluid.  ");

  auto punctuated = dance(4, 2);
  punctuated->partner_distance = 0;
  punctuated->partner_cue = 0;
  punctuated->partner_cue_detail = 0;
  // Once there are movements, the quality moves in front of "dance" and the movements follow. A
  // negative amount turns the other way: -45 is a counterclockwise eighth. The last row has no
  // quality (-1) and gives only its flags, 4 mirrored and 32 shadowed.
  add_features(*punctuated, {{5, 0, 0, 0}, {25, -1, 1, 0}, {6, 15, -45, 0}, {5, -1, 0, 4 | 32}});
  EXPECT_EQ(describe(*punctuated),
            "Reel is a group performance dance.  " + RULES +
                "The partners dance closely, communicating intent by pushing together constantly.  "
                "The graceful dance is punctuated by spins and soft counterclockwise eighth turns, with movement "
                "mirrored and shadowed by group members.  ");
}

// Puts one musical form and the rhythm it names into the global world, where the dance text finds
// them by id. Both lists are emptied again in the destructor.
class DanceMusic : public ::testing::Test {
protected:
  DanceMusic()
  {
    auto *music = new musical_formst();
    music->id = 0;
    music->name.has_name = true;
    music->name.firstname = "song";
    music->flags = MUSICAL_FORM_COMPOSED;
    music->tempo = 6;
    // The rhythm is named by id, 2, but the composite by its index in that rhythm: 0 is "pair",
    // the word expected in the text.
    music->rhythm_id = 2;
    music->rhythm_composite = 0;
    auto *theme = new musical_form_passagest();
    theme->type = MUSICAL_PASSAGE_THEME;
    auto *variations = new musical_form_passagest();
    variations->type = MUSICAL_PASSAGE_VARIATIONS;
    // An index into passages, so the theme has to stay first in the list below. It is what makes
    // the text say "variations on the theme".
    variations->theme = 0;
    music->passages = {theme, variations};
    world.musical_forms.push_back(music);
    auto *rhythm = new rhythmst();
    rhythm->id = 2;
    auto composite = std::make_unique<rhythm_compositest>();
    composite->name = "pair";
    rhythm->composites.push_back(std::move(composite));
    world.rhythms.push_back(rhythm);
  }
  ~DanceMusic() override
  {
    for (musical_formst *m : world.musical_forms) delete m;
    world.musical_forms.clear();
    for (rhythmst *r : world.rhythms) delete r;
    world.rhythms.clear();
  }
};

TEST_F(DanceMusic, MusicMovementAndSections)
{
  auto form = dance(3, 2);
  form->musical_form_id = 0;
  // Formation 2 gives "in a circle" and motion path 0 "turning clockwise". The first section's
  // path 3 gives "along an intricate path".
  form->formation = 2;
  form->motion_path = 0;
  auto *first = new dance_form_sectionst();
  // Sections name passages by index: 0 is the theme and 1 the variations. The first section opens
  // with "The dance begins", the next with "enters a new section".
  first->musical_passage = 0;
  first->motion_path = 3;
  auto *second = new dance_form_sectionst();
  second->musical_passage = 1;
  second->partner_changes = {1};
  auto *quiet = new dance_form_sectionst();  // nothing to say: left out
  form->sections = {first, second, quiet};
  EXPECT_EQ(describe(*form),
            "Reel is a social group dance.  " + RULES +
                "The dance is accompanied by a composition of Song.  "
                "The dancers perform in a circle turning clockwise, moving quickly to the music's pair rhythm.  "
                "[B]The dance begins with the theme of the music.  The dancers perform along an intricate path.  "
                "[B]The dance enters a new section with the variations on the theme of the music.  "
                "There are partner changes with the lead advancing against the main line of motion.  ");
}

}  // namespace
