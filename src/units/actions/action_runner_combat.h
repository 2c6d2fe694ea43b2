#pragma once
// The action runner's steps for attacks and readied defences.

struct unitst;
struct unit_actionst;
struct activity_entryst;
class activity_eventst;

// One pass of an `attack`: the strike when its timer runs out, then the
// recovery.
void advance_attack_action(unitst &u, unit_actionst &a);
// One pass of a `parry` or `block`: it ends once the attack it answers is
// gone or has struck.
void advance_defence_action(unitst &u, unit_actionst &a);
// A unit whose strike left it or its target marked dead dies of the blow.
void finish_strike_deaths(unitst &u, unitst *target);
// The timed kinds of speech, feeding and shooting: each counts its timer
// down and acts at 0. A talk speaks in its conversation; a feeding drains
// the victim (a victim drained to death dies, on landing when in flight);
// readying nocks or loads one round (and may turn into the shot); a shot
// fires the readied round; a throw throws what the unit holds loose.
void advance_talk_action(unitst &u, unit_actionst &a);
void advance_suck_blood_action(unitst &u, unit_actionst &a);
void advance_ready_ammo_action(unitst &u, unit_actionst &a);
void advance_shoot_action(unitst &u, unit_actionst &a);
void advance_throw_action(unitst &u, unit_actionst &a);
// What the conversation code says when a talk's time comes.
using conversation_speaker_fn = void (*)(unitst &speaker, unit_actionst &talk, activity_entryst &activity,
                                         activity_eventst &event);
void set_conversation_speaker(conversation_speaker_fn speaker);
