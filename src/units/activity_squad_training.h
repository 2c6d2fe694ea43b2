#pragma once
// A squad's training as the routine sets it: the daily pass that spreads the
// soldiers over the month's order lines and keeps the squad's training
// activity for those sent to train, the hand-over of the gathered soldiers
// to a combat training led by one of them in a barracks, and the turns of
// the soldiers in the session and in the combat training.

#include <cstdint>

struct activity_entryst;
struct squadst;
struct unitst;
class activity_event_combat_trainingst;

// Path goal of a soldier walking into its training barracks.
inline constexpr int16_t PATH_GOAL_COMBAT_TRAINING = 153;

// The squad's training activity: the live squad-training entry one of its
// positions takes part in; null when there is none.
activity_entryst *squad_training_activity(const squadst &squad);
// Ends the squad's training activity, if it has one.
void end_squad_training(squadst &squad);

// Which position follows which order line of the month (0-11) of the
// squad's routine; with `reset` every line starts empty. A month with a
// training line and a barracks keeps the training activity whose session
// lists the soldiers sent to train.
void assign_month_duties(squadst &squad, int32_t month, bool reset);
// Hands the soldiers gathered in the session to the combat training (made
// when missing) and gives it a barracks and a leader; without a barracks the
// training ends.
void start_combat_training(squadst &squad);
// The squads' part of the keepstead's step: the daily duties and, every 150
// ticks and at each month's start, the combat training.
void update_squad_training();

// The combat training's barracks: the one it has while the squad may still
// train there, else the squad's training room with the fewest activities;
// false when there is none.
bool choose_barracks(activity_event_combat_trainingst &training, const squadst &squad);
// Keeps a leader still taking part, else the unit when it takes part, else
// the free soldier best at organising; false when there is none.
bool choose_leader(activity_event_combat_trainingst &training, unitst &unit);
