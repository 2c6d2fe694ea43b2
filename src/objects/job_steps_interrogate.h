#pragma once
// Interrogating a subject (240): the interrogator walks to wherever the
// subject named by the job's interrogatee reference is held, questions it for
// the job's work time and is paid. What a subject gives away belongs to the
// intrigue code, which fills that in here when plots can be uncovered.

struct unitst;

void do_interrogation_step(unitst &interrogator);
