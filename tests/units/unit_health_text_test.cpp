// The Health tab's pages: findings shown as far as the diagnosis level
// allows, wounds with their parts, the treatment still needed, the dated
// medical history and the description.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/entity_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/combat/wound_record.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_appearance_text.h"
#include "units/unit_health_text.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Builds the Health tab's pages for a hand-made unit and compares the lines, colour codes
// included. Page 0 is status, 1 wounds, 2 treatment, 3 history and 4 the description; the
// diagnosis level passed along decides which findings are told. The fixture gives the unit two
// body parts, index 0 the left hand and index 1 the right foot, which wound parts, health flags
// and treatments refer to by index. Tests add wounds or a health record to that unit, and the
// fixture deletes them. Game mode, game type and the world's lists are global, so they are put
// back or emptied afterwards.
class UnitHealthText : public ::testing::Test {
protected:
  UnitHealthText() : saved_mode(gamemode), saved_type(gametype) {
    gamemode = GAMEMODE_KEEPSTEAD;
    // No arena type is set, so wounds nobody has evaluated stay hidden until a test chooses the
    // arena.
    gametype = -1;
    unit.race = creature.race;
    unit.caste = 0;
    unit.id = 10;
    // Sees and breathes: the capability cache as the body update leaves it.
    unit.flags2 |= 1u << 25;
    unit.blood_max = unit.blood = 1000;
    auto *hand = new caste_body_partst();
    hand->name_singular.push_back("left hand");
    body.body_parts.push_back(hand);
    auto *foot = new caste_body_partst();
    foot->name_singular.push_back("right foot");
    body.body_parts.push_back(foot);
    unit.body = &body;
    unit.body_part_status.assign(2, 0);
  }
  ~UnitHealthText() override {
    // The body is a member of the fixture and only lent to the unit, so the link is cut before the
    // unit is destroyed.
    unit.body = nullptr;
    for (unit_woundst *w : unit.wounds) delete w;
    unit.wounds.clear();
    delete unit.health_record;
    unit.health_record = nullptr;
    // Tests put units from their own stack into this global list, and those pointers would dangle
    // in the next test.
    world.units_all.clear();
    gamemode = saved_mode;
    gametype = saved_type;
  }
  std::vector<std::string> page(int32_t p, int32_t level) {
    std::vector<std::string> lines;
    write_unit_health_text(unit, p, level, lines);
    return lines;
  }
  // Each part is marked as diagnosed, so what a page leaves out comes from the level or the
  // wound's own flag. The returned reference lets a test set one more value, such as bleeding.
  unit_wound_partst &wound_part(unit_woundst &w, int32_t part, uint32_t flags) {
    auto *p = new unit_wound_partst();
    p->body_part = part;
    p->flags1 = flags | WOUND_PART_DIAGNOSED;
    w.parts.push_back(p);
    return *p;
  }
  unit_woundst &wound() {
    auto *w = new unit_woundst();
    w->flags = 1u << 3;  // seen by a doctor
    unit.wounds.push_back(w);
    return *w;
  }
  one_caste_creature creature;
  caste_body_infost body;
  unitst unit;
  int32_t saved_mode, saved_type;
};

using lines_t = std::vector<std::string>;

TEST_F(UnitHealthText, StatusFindingsNeedTheirDiagnosisLevelAndAreNeverToldMilder) {
  struct casest {
    const char *what;
    std::function<void(unitst &)> set;
    int32_t level;
    lines_t expected;
  };
  // Cases come in pairs around a limit or a level. Blood at 200 of 1000 reads as Pale at level 0
  // and as Severe blood loss at level 1, while 400 reads as Faint at both. Hunger of 74999 is
  // Hungry and 75000 is Starving. A missing part reports no nerve damage even at level 15.
  const casest cases[] = {
      {"nothing", [](unitst &) {}, 0, {"[C:7:0:0]No health problems"}},
      {"moderate fever unseen", [](unitst &u) { u.fever = 60; }, 0, {"[C:7:0:0]No health problems"}},
      {"serious fever", [](unitst &u) { u.fever = 120; }, 0, {"[C:4:0:1]Serious fever"}},
      {"a fifth of the blood", [](unitst &u) { u.blood = 200; }, 0, {"[C:5:0:1]Pale"}},
      {"a fifth, level 1", [](unitst &u) { u.blood = 200; }, 1, {"[C:5:0:1]Severe blood loss"}},
      {"two fifths", [](unitst &u) { u.blood = 400; }, 0, {"[C:5:0:1]Faint"}},
      {"two fifths, level 1", [](unitst &u) { u.blood = 400; }, 1, {"[C:5:0:1]Faint"}},
      {"numb, level 0", [](unitst &u) { u.numbness = 150; }, 0, {"[C:7:0:0]No health problems"}},
      {"numb, level 1", [](unitst &u) { u.numbness = 150; }, 1, {"[C:3:0:1]Completely numb"}},
      {"hungry", [](unitst &u) { u.hunger_timer = 74999; }, 1, {"[C:6:0:0]Hungry"}},
      {"starving", [](unitst &u) { u.hunger_timer = 75000; }, 0, {"[C:4:0:1]Starving"}},
      {"blind", [](unitst &u) { u.flags2 &= ~(1u << 25); }, 0, {"[C:4:0:1]Vision lost"}},
      {"stance", [](unitst &u) { u.stance_part_count = 2, u.usable_stance_count = 1; }, 0,
       {"[C:6:0:1]Ability to stand lost"}},
      {"nerves of a lost part",
       [](unitst &u) { u.body_part_status[0] = BODY_PART_STATUS_MISSING | BODY_PART_STATUS_MOTOR_NERVE_SEVERED; }, 15,
       {"[C:7:0:0]No health problems"}},
      {"nerves", [](unitst &u) { u.body_part_status[1] = BODY_PART_STATUS_SENSORY_NERVE_SEVERED; }, 0,
       {"[C:7:0:1]Sensory nerve damage"}},
  };
  for (const casest &c : cases) {
    // A new unit for each case keeps one case's changes out of the next.
    unitst fresh;
    // The capability bits must be copied: with bit 25 clear, each case would gain the Vision lost
    // line.
    fresh.flags2 = unit.flags2;
    fresh.blood_max = fresh.blood = 1000;
    fresh.body_part_status.assign(2, 0);
    c.set(fresh);
    lines_t lines;
    write_unit_health_text(fresh, 0, c.level, lines);
    EXPECT_EQ(lines, c.expected) << c.what;
  }
}

TEST_F(UnitHealthText, AdventureNeedsUseTheirLongerTimes) {
  gamemode = GAMEMODE_ADVENTURE;
  // One tick below the limit nothing is told, and at 57600 the unit is hungry. Level 15 rules out
  // a finding withheld for lack of skill.
  unit.hunger_timer = 57599;
  EXPECT_EQ(page(0, 15), (lines_t{"[C:7:0:0]No health problems"}));
  unit.hunger_timer = 57600;
  EXPECT_EQ(page(0, 15), (lines_t{"[C:6:0:0]Hungry"}));
}

TEST_F(UnitHealthText, TendonsLigamentsAndOpeningsOfAWoundPart) {
  struct casest {
    uint32_t flags;
    int16_t opening;
    int32_t level;
    lines_t after_header;
  };
  // A torn tendon hides a strained one: with both flags set, level 1 tells only the tear, and
  // level 0 tells neither instead of falling back to the strain. A strain alone needs level 3. For
  // openings, cutting is named ahead of smashing, crushing gives Broken open, and no flag gives
  // Torn open. Driven-in fragments add a fracture line before the opening.
  const casest cases[] = {
      {WOUND_PART_TENDON_TORN | WOUND_PART_TENDON_STRAINED, 0, 1, {"[C:6:0:1].Torn tendon"}},
      {WOUND_PART_TENDON_TORN | WOUND_PART_TENDON_STRAINED, 0, 0, {}},
      {WOUND_PART_TENDON_STRAINED, 0, 2, {}},
      {WOUND_PART_TENDON_STRAINED, 0, 3, {"[C:6:0:1].Strained tendon"}},
      {WOUND_PART_CUT_THROUGH | WOUND_PART_SMASHED_THROUGH, 100, 0, {"[C:4:0:1].Cut apart"}},
      {WOUND_PART_CRUSHED_THROUGH, 40, 0, {"[C:4:0:1].Broken open"}},
      {0, 40, 0, {"[C:4:0:1].Torn open"}},
      {WOUND_PART_FRAGMENTS_DRIVEN_IN, 40, 0, {"[C:4:0:1].Compound fracture", "[C:4:0:1].Torn open"}},
  };
  for (const casest &c : cases) {
    // The fixture's unit is reused here, so the previous case's wound has to go or its lines would
    // be added to this page.
    for (unit_woundst *w : unit.wounds) delete w;
    unit.wounds.clear();
    wound_part(wound(), 0, c.flags).penetration_percent = c.opening;
    // The part's name is expected even when no finding follows it, as in the cases with an empty
    // list.
    lines_t expected = {"[C:7:0:1]left hand"};
    expected.insert(expected.end(), c.after_header.begin(), c.after_header.end());
    EXPECT_EQ(page(1, c.level), expected) << "flags " << c.flags << " level " << c.level;
  }
}

TEST_F(UnitHealthText, ShownWoundsAreSeparatedAndUnseenOnesHidden) {
  wound_part(wound(), 0, 0).bleeding = 12;
  // An evaluated wound without parts must not leave a second separator; the expected page has just
  // one between hand and foot.
  unit_woundst &quiet = wound();  // shown, but writes nothing
  (void)quiet;
  wound_part(wound(), 1, 0).nausea = 3;
  unit_woundst &unseen = wound();
  unseen.flags = 0;
  wound_part(unseen, 1, 0).pain = 30;
  EXPECT_EQ(page(1, 0), (lines_t{"[C:7:0:1]left hand", "[C:4:0:1].Heavy bleeding", "[C:7:0:0]---",
                                 "[C:7:0:1]right foot", "[C:2:0:1].Nausea"}));

  // With the flags cleared the wounds still exist, so the page says none were evaluated. That
  // differs from the No wounds line once the list is empty.
  for (unit_woundst *w : unit.wounds) w->flags = 0;
  EXPECT_EQ(page(1, 15), (lines_t{"[C:7:0:0]No evaluated wounds"}));
  gametype = GAMETYPE_ARENA;
  // Eight lines are the five from before plus a separator, a right foot header and the pain of the
  // wound that was unseen.
  EXPECT_EQ(page(1, 15).size(), 8u) << "the arena shows every wound";
  for (unit_woundst *w : unit.wounds) delete w;
  unit.wounds.clear();
  EXPECT_EQ(page(1, 15), (lines_t{"[C:7:0:0]No wounds"}));
}

TEST_F(UnitHealthText, TreatmentNeedsPerPartInTheirOrder) {
  // Without a health record both pages must still write their placeholder line.
  EXPECT_EQ(page(2, 0), (lines_t{"[C:7:0:0]No treatment scheduled"}));
  EXPECT_EQ(page(3, 0), (lines_t{"[C:7:0:0]No medical history"}));
  unit.health_record = new unit_health_recordst();
  unit.health_record->flags = HEALTH_NEEDS_DIAGNOSIS | HEALTH_NEEDS_CRUTCH;
  // Entries run parallel to the body parts. The zero for the left hand gives it no header, and
  // surgery is listed before immobilization. Needs of the whole unit come ahead of both.
  unit.health_record->body_part_flags = {0, HEALTH_PART_IMMOBILIZE | HEALTH_PART_SURGERY};
  EXPECT_EQ(page(2, 0), (lines_t{"[C:7:0:1]Diagnosis required", "[C:7:0:1]Crutch required", "[C:7:0:1]right foot",
                                 ".[C:4:0:1]Needs surgery", ".[C:6:0:1]Needs immobilization"}));
}

TEST_F(UnitHealthText, HistoryIsDatedInOrderWithTheCaregiversStillHere) {
  unitst doctor;
  doctor.id = 77;
  doctor.name.firstname = "Kib";
  doctor.name.has_name = true;
  world.units_all.push_back(&doctor);
  unit.health_record = new unit_health_recordst();
  // Entries are added latest first, so the page has to turn them round to show the oldest on top.
  auto treat = [&](int16_t kind, int32_t year, int32_t tick, int32_t carer, std::vector<int32_t> values) {
    unit_health_treatmentst t;
    t.job_type = kind;
    for (size_t i = 0; i < values.size(); ++i) t.values[i] = values[i];
    t.year = year, t.tick = tick, t.caregiver_id = carer;
    unit.health_record->second_history.push_back(t);
  };
  treat(169, 125, 25199, 77, {3, 1, 0});  // the foot amputated, by Kib
  treat(171, 125, 2400, 99, {0});         // set by someone gone
  treat(999, 124, 13200, -1, {});         // a kind without words
  const lines_t lines = page(3, 0);
  // The fourth line belongs to the caregiver under the amputation. Id 99 is not among the world's
  // units and -1 names nobody, so those two treatments add no line.
  ASSERT_EQ(lines.size(), 4u);
  // Comparing rfind from position 0 with 0 is a prefix test. The day follows from 1200 ticks a
  // day, counted from one: 13200 / 1200 = 11 gives the 12th, 2400 gives the 3rd, and 25199 is the
  // last tick of the 21st.
  EXPECT_EQ(lines[0].rfind("[C:2:0:1]12th ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(", 124: [R]"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("[C:2:0:1]3rd ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("[C:6:0:1]Had left hand set[R]"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind("[C:2:0:1]21st ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(": [C:4:0:1]right foot amputated[R]"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3].rfind("[C:0:0:1]-                       ", 0), 0u);
  EXPECT_NE(lines[3].find("Kib"), std::string::npos);
}

TEST(UnitHealthTextWords, DayOrdinals) {
  // 11, 12 and 13 take th although they end in 1, 2 and 3, while 21, 22 and 23 go back to the
  // short endings.
  const std::pair<int32_t, const char *> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                    {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                    {22, "22nd"}, {23, "23rd"}, {28, "28th"}};
  for (const auto &[day, text] : cases) EXPECT_EQ(day_with_ordinal(day), text);
}

TEST_F(UnitHealthText, TheDescriptionStartsWithTheCastesText) {
  // The body text comes from the same function the page should use, so this test checks how the
  // pieces are joined, not their wording.
  std::string looks;
  append_unit_appearance_description(unit, looks);
  EXPECT_EQ(page(4, 0), (lines_t{"[C:7:0:1]" + looks})) << "no caste text: no break before the body";
  creature.caste().description = "A short sturdy creature.";
  // With each range point and each attribute at 1000, nothing stands out and the physical text is
  // empty. The page then shows two breaks in a row.
  for (auto &range : creature.caste().phys_att_range)
    for (int32_t &point : range) point = 1000;
  for (unit_attribute &a : unit.physical_attrs) a.value = 1000;
  EXPECT_EQ(page(4, 0), (lines_t{"A short sturdy creature.[B][B][C:7:0:1]" + looks})) << "nothing notable";
  unit.physical_attrs[0].value = 2000;
  std::string physical;
  unit.describe_physical_attributes(physical);
  // An empty text here would turn the next comparison into a repeat of the previous one, so the
  // test stops instead.
  ASSERT_FALSE(physical.empty());
  EXPECT_EQ(page(4, 0), (lines_t{"A short sturdy creature.[B]" + physical + "[B][C:7:0:1]" + looks}));
  unit.flags3 |= UNIT_FLAGS3_GHOST;
  const lines_t ghost = page(4, 0);
  ASSERT_EQ(ghost.size(), 1u);
  // Only the start is compared, with its different colour code; the next check makes sure the
  // physical text is gone.
  EXPECT_EQ(ghost[0].rfind("A short sturdy creature.[B][C:5:0:1]", 0), 0u) << "a ghost is told as a ghost";
  EXPECT_EQ(ghost[0].find(physical), std::string::npos);
}

TEST_F(UnitHealthText, TheDiagnosisLevelIsTheLastSeatedHealthManagersSkill) {
  EXPECT_EQ(health_diagnosis_level(nullptr), 15) << "no keepstead group";
  historical_entityst group;
  auto &seats = group.assignments_by_responsibility[POSITION_RESPONSIBILITY_HEALTH_MANAGEMENT];
  EXPECT_EQ(health_diagnosis_level(&group), 0) << "nobody seated";
  entity_position_assignmentst doctor_seat, empty_seat;
  doctor_seat.histfig = 500;
  empty_seat.histfig = 501;  // a figure that is not in the world
  // The seat that cannot be resolved comes last on purpose: taking simply the last seat would give
  // 0 instead of the doctor's 4.
  seats = {&doctor_seat, &empty_seat};
  history_figurest figure;
  figure.global_id = 500;
  figure.unit_id = 77;
  world.history.figures.push_back(&figure);
  unitst doctor;
  doctor.id = 77;
  unit_soulst soul;
  unit_skill diagnose;
  diagnose.skill = 58;
  diagnose.rating = 6;
  diagnose.rust = 2;
  soul.skills.push_back(&diagnose);
  doctor.souls.push_back(&soul);
  doctor.current_soul = &soul;
  // The level is found through a chain: seat, figure 500, unit 77, its current soul, then skill
  // 58. Each link must be in place, so both the figure and the unit are put into the world's
  // lists.
  world.units_all.push_back(&doctor);
  EXPECT_EQ(health_diagnosis_level(&group), 4) << "rating less rust; the seat without a figure is passed over";
  soul.skills.clear();
  EXPECT_EQ(health_diagnosis_level(&group), 0) << "a manager without the skill";
  gamemode = GAMEMODE_ADVENTURE;
  EXPECT_EQ(health_diagnosis_level(&group), 15);
  // The soul and its skill are locals of this test, so they are unhooked from the doctor, and the
  // global lists are emptied, before these objects go out of scope.
  doctor.souls.clear();
  doctor.current_soul = nullptr;
  world.units_all.clear();
  world.history.figures.clear();
  seats.clear();
}

}  // namespace
