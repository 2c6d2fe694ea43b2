#pragma once
// Interrogating a subject (240): the interrogator walks to the subject named
// by the job's interrogatee reference; a caged or chained subject is
// questioned where it is held, any other is taken into custody and brought
// along to one of the interrogator's offices. The interrogator questions it
// for the job's work time, writes its report (what the subject gives away is
// learned by the keepstead's justice), lets it go and is paid.

struct unitst;

void do_interrogation_step(unitst &interrogator);
// Sends the interrogator to a random reachable tile of the nearest of its
// offices that it can reach (goal kind 212); false when there is none.
bool seek_interrogation_office(unitst &interrogator);
// Ends the custody the interrogator holds, on both sides; nothing without
// one.
void release_interrogation_custody(unitst &interrogator);
