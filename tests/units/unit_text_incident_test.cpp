// The sentence a unit says of an incident: who is "I", who is "you", the
// phrase of each kind, and the circumstances that tell a known incident.
#include <gtest/gtest.h>

#include <string>

#include "defs/converters/sphere_converters.h"
#include "history/art_forms.h"
#include "history/crime.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_text_circumstances.h"
#include "units/unit_text_incident.h"
#include "world/world.h"

namespace {

// Figures 1 Urist (the speaker's), 2 Lorin (the listener's) and 3 Domas, a
// male; crime 40 an attempted kidnapping.
class IncidentStatements : public ::testing::Test {
protected:
  // The test framework builds a new fixture for each test, so the global world is filled here and
  // emptied again in the destructor. The gender set on each figure is what "Domas drowned himself"
  // rests on.
  IncidentStatements() {
    const char *names[] = {"urist", "lorin", "domas"};
    for (int32_t id : {1, 2, 3}) {
      auto *figure = new history_figurest();
      figure->global_id = id;
      figure->name.has_name = true;
      figure->name.firstname = names[id - 1];
      figure->gender = 1;
      world.history.figures.push_back(figure);
    }
    speaker_.hist_figure_id = 1;
    // The units are tied to the figures by these ids alone: a participant with figure 1 is told as
    // "I" and one with figure 2 as "you".
    listener_.hist_figure_id = 2;
    crime_.id = 40;
    crime_.kind = 14;
    // The world list holds the address of a member of the fixture, so the destructor must take the
    // crime out of the list and must not delete it.
    world.crimes.push_back(&crime_);
  }
  // The figures were made with new and are deleted here; the crime is only unlisted, as it ends
  // with the fixture.
  ~IncidentStatements() override {
    for (history_figurest *figure : world.history.figures) delete figure;
    world.history.figures.clear();
    std::erase(world.crimes, &crime_);
  }

  // Both ids are set alike, so who the figure is and who it is known to be never differ in these
  // tests. A figure of -1 stands for nobody.
  static void person(figure_identity_refst &ref, int32_t figure) {
    ref.figure = figure;
    ref.known_figure = figure;
  }

  unitst speaker_, listener_;
  crimest crime_;
};

TEST_F(IncidentStatements, EachKindInTheFirstPerson) {
  struct casest {
    int32_t type, victim, actor, benefactor;
    int16_t cause;
    int32_t told_as;  // -1 no statement
    bool with_listener;
    const char *said;
  };
  const casest cases[] = {
      {INCIDENT_TYPE_DEATH, 2, -1, -1, 0, -1, true, "You fell to the passing years."},
      {INCIDENT_TYPE_DEATH, 2, -1, -1, 0, -1, false, "Lorin fell to the passing years."},
      {INCIDENT_TYPE_DEATH, 1, -1, -1, 7, -1, true, "I died."},
      {INCIDENT_TYPE_DEATH, 2, -1, -1, 7, 1, true, "I found you dead."},
      {INCIDENT_TYPE_DEATH, 1, -1, -1, 7, 1, true, "I found myself dead."},
      {INCIDENT_TYPE_DEATH, 3, -1, -1, 53, -1, true, "Domas drowned himself."},
      {INCIDENT_TYPE_DEATH, 3, -1, -1, 41, -1, true, "Domas died."},
      {INCIDENT_TYPE_DEATH, -1, -1, -1, 31, -1, true, "An unknown creature was beheaded."},
      {INCIDENT_TYPE_CRIME, -1, 2, -1, -1, -1, true, ""},
      {INCIDENT_TYPE_CRIME, -1, 2, -1, -1, 1, true, ""},
      {INCIDENT_TYPE_CRIME, -1, 2, -1, -1, 0, true, "You attempted a kidnapping."},
      {INCIDENT_TYPE_CONFLICT, 3, 1, -1, -1, -1, true, "I attacked Domas."},
      {INCIDENT_TYPE_CONFLICT_LEVEL, 1, 3, -1, -1, -1, true, "Domas escalated a conflict with me."},
      {INCIDENT_TYPE_DEMAND_YIELD, 2, 3, -1, -1, -1, true, "Domas demanded submission from you."},
      {INCIDENT_TYPE_REUNION, 2, 1, 3, -1, -1, true, "I was reunited with you and it is all thanks to Domas."},
      {INCIDENT_TYPE_REUNION, 1, 2, -1, -1, -1, true, "I was reunited with you."},
      {INCIDENT_TYPE_REUNION, 3, 2, 1, -1, -1, true, "You were reunited with Domas and it is all thanks to me."},
      {INCIDENT_TYPE_REUNION, 1, 3, 2, -1, -1, true, "I was reunited with Domas due to your efforts."},
      {99, 1, 2, -1, -1, -1, true, ""},
  };
  for (const casest &c : cases) {
    // Each row gets a new incident, so nothing carries over. The crime id and the cause of death
    // are filled in for all types, and the type decides which of them is told.
    incidentst incident;
    incident.id = 5;
    incident.type = c.type;
    incident.crime_id = 40;
    incident.death_cause = c.cause;
    person(incident.participants[0], c.victim);
    person(incident.participants[1], c.actor);
    person(incident.participants[2], c.benefactor);
    incident_statement_optionst told;
    told.circumstance = c.told_as;
    std::string out;
    // Options are passed only when the row names a circumstance; -1 gives a null pointer, which
    // tests the call without options.
    append_incident_statement(speaker_, c.with_listener ? &listener_ : nullptr, out, &incident,
                              c.told_as == -1 ? nullptr : &told, true);
    EXPECT_EQ(out, c.said) << "type " << c.type << " victim " << c.victim << " actor " << c.actor;
  }
}

// A speaker without a figure is never "I" and never one of those reunited.
TEST_F(IncidentStatements, ASpeakerWithoutAFigureNamesEverybody) {
  incidentst incident;
  incident.type = INCIDENT_TYPE_REUNION;
  person(incident.participants[0], 2);
  person(incident.participants[1], 1);
  // This unit is given no figure id. Figure 1 is therefore told as "Urist" and not as "I", and the
  // listener's figure is told by name as well, not as "you".
  unitst nobody;
  std::string out;
  append_incident_statement(nobody, &listener_, out, &incident, nullptr, true);
  EXPECT_EQ(out, "Urist was reunited with Lorin.");
  out.clear();
  // With no incident at all the text stays as it was, which here is empty.
  append_incident_statement(nobody, &listener_, out, nullptr, nullptr, true);
  EXPECT_EQ(out, "");
}

TEST_F(IncidentStatements, WorksArtifactsAndNames) {
  incidentst gift;
  gift.type = INCIDENT_TYPE_ARTIFACT_SEEN;
  // For this type the detail key is looked up as a written work, and the failed lookup gives "an
  // untitled work". The block's first person is the giver and the second the receiver.
  gift.detail_key = 12;  // no such written work
  gift.artifact_block = new incident_artifact_blockst();
  gift.artifact_block->kind = 1;
  person(gift.artifact_block->first, 2);
  person(gift.artifact_block->second, 3);
  std::string out;
  append_incident_statement(speaker_, &listener_, out, &gift, nullptr, true);
  EXPECT_EQ(out, "You gave an untitled work to Domas.");
  gift.artifact_block->kind = 2;  // no sentence for a written work
  // The statement is appended to the text, so the text must be emptied before each further call or
  // the sentences would run together.
  out.clear();
  append_incident_statement(speaker_, &listener_, out, &gift, nullptr, true);
  EXPECT_EQ(out, "");

  incidentst broken;
  broken.type = INCIDENT_TYPE_ARTIFACT_MOVED;
  // Here the key is looked up as an artifact, and 8 has no record. Kind 5 tells of a destruction
  // and needs no persons, so the block's two references stay unset.
  broken.detail_key = 8;
  broken.artifact_block = new incident_artifact_blockst();
  broken.artifact_block->kind = 5;
  out.clear();
  append_incident_statement(speaker_, &listener_, out, &broken, nullptr, true);
  EXPECT_EQ(out, "an unknown artifact was destroyed.");
  // The same record becomes a gift by its kind: first person 1 is told as "I" and second person 2
  // as "you".
  broken.artifact_block->kind = 3;
  person(broken.artifact_block->first, 1);
  person(broken.artifact_block->second, 2);
  out.clear();
  append_incident_statement(speaker_, &listener_, out, &broken, nullptr, true);
  EXPECT_EQ(out, "I gave an unknown artifact to you.");
  // Without its detail block an artifact or work event has no sentence.
  incidentst bare;
  bare.type = INCIDENT_TYPE_ARTIFACT_MOVED;
  out.clear();
  append_incident_statement(speaker_, &listener_, out, &bare, nullptr, true);
  EXPECT_EQ(out, "");

  incidentst naming;
  // With no party in the list the doer falls back to "Somebody", and the unset civilization to its
  // unknown form.
  naming.type = INCIDENT_TYPE_GATHERING;
  out.clear();
  append_incident_statement(speaker_, &listener_, out, &naming, nullptr, true);
  EXPECT_EQ(out, "Somebody named themself to an unknown civilization.");
  naming.type = INCIDENT_TYPE_ENCOUNTER;
  // The one who refuses is taken from the first entry of the party list, not from the
  // participants.
  naming.parties.push_back(new figure_identity_refst());
  person(*naming.parties[0], 2);
  out.clear();
  append_incident_statement(speaker_, &listener_, out, &naming, nullptr, true);
  EXPECT_EQ(out, "You refused to name yourself to an unknown civilization.");
  // The change of person alters more than the pronoun: the listener refuses "to name yourself",
  // while a third party refuses "to give a name".
  person(*naming.parties[0], 3);
  out.clear();
  append_incident_statement(speaker_, &listener_, out, &naming, nullptr, true);
  EXPECT_EQ(out, "Domas refused to give a name to an unknown civilization.");
}

// Kind 19 and the performance kinds 188 and 189 tell a known incident by its
// sentence; a missing one as a plain line (19) or not at all.
TEST_F(IncidentStatements, CircumstancesTellTheIncident) {
  auto *attack = new incidentst();
  attack->id = 30;
  // The incident is an attack, not a performance, yet kinds 188 and 189 tell it too: the sentence
  // follows the incident's own type.
  attack->type = INCIDENT_TYPE_CONFLICT;
  person(attack->participants[0], 2);
  person(attack->participants[1], 3);
  world.incidents.push_back(attack);
  for (int32_t kind : {19, 188, 189}) {
    std::string out;
    append_circumstance_statement(&speaker_, &listener_, out, kind, 30, -1);
    EXPECT_EQ(out, "Domas attacked you.") << kind;
  }
  // Id 31 is asked for while the list holds only 30, so the lookup finds nothing.
  const struct {
    int32_t kind;
    const char *said;
  } missing[] = {{19, "There was an incident."}, {188, ""}, {189, ""}};
  for (const auto &m : missing) {
    std::string out;
    append_circumstance_statement(&speaker_, &listener_, out, m.kind, 31, -1);
    EXPECT_EQ(out, m.said) << m.kind;
  }
  world.incidents.clear();
  delete attack;
}

}  // namespace

namespace {

// Performances: who performed, whether the speaker saw it, what was told and
// which part of the music the speaker took.
TEST_F(IncidentStatements, APerformanceSaysWhoDidWhatAndWhatWasPerformed) {
  // The form lives on the stack and the world keeps only its address, so it is taken off the list
  // at the end of the test.
  musical_formst ballad;
  ballad.id = 8;
  ballad.name.has_name = true;
  ballad.name.firstname = "ballad";
  auto *voice = new musical_form_voicest();
  voice->vocal_kind = 1;  // a singer
  ballad.voices.push_back(voice);
  world.musical_forms.push_back(&ballad);
  // This is the unit's own id, which the witness list refers to; the figure id set by the fixture
  // decides who is "I" as a performer.
  speaker_.id = 70;
  std::string sphere;
  // The sphere's name is fetched from the converter, so the expected sermon line follows whatever
  // the converter calls it.
  get_sphere_name(3, sphere);

  struct casest {
    int32_t kind, topic;
    int32_t performer;  // -1 none
    int32_t role, part;
    bool seen, capitalise;
    std::string said;
  };
  const casest cases[] = {
      {0, -1, 1, 0, -1, false, true, "I told the story of history."},
      {1, -1, 3, -1, -1, true, true, "I saw Domas recite a poem."},
      {0, -1, -1, -1, -1, false, true, "The story of history was told."},
      {0, -1, -1, -1, -1, false, false, "the story of history was told."},
      {2, 8, 1, 0, 0, false, true, "I sang Ballad."},
      {2, 8, 3, 0, 0, true, true, "I saw Domas perform Ballad."},
      {2, -1, 2, 0, -1, false, true, "You performed music."},
      {3, -1, 3, -1, -1, false, true, "Dance was performed."},
      {3, -1, 1, 3, -1, false, true, "I danced dance."},
      {5, 3, -1, -1, -1, true, true, "I saw a sermon on " + sphere + "."},
      {4, 3, -1, -1, -1, false, false, "a sermon on Domas was preached."},
  };
  for (const casest &c : cases) {
    incidentst incident;
    incident.type = INCIDENT_TYPE_PERFORMANCE;
    incident.performance = new incident_performancest();
    incident.performance->performance_kind = c.kind;
    incident.performance->topic = c.topic;
    // Without a performer the list stays empty, instead of holding an entry that names nobody.
    if (c.performer != -1) {
      auto *entry = new incident_performer_entryst();
      person(entry->performer, c.performer);
      entry->role = c.role;
      entry->part = c.part;
      incident.performance->performers.push_back(entry);
    }
    if (c.seen) incident.witnesses.push_back(70);
    std::string out;
    append_incident_statement(speaker_, &listener_, out, &incident, nullptr, c.capitalise);
    EXPECT_EQ(out, c.said) << "kind " << c.kind << " performer " << c.performer;
  }
  std::erase(world.musical_forms, &ballad);
}

}  // namespace
