#pragma once
// Interrogating a subject (240): the interrogator walks to wherever the
// subject named by the job's interrogatee reference is held, questions it for
// the job's work time, writes its report (what the subject gives away is
// learned by the keepstead's justice) and is paid.

struct unitst;

void do_interrogation_step(unitst &interrogator);
