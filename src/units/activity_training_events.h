#pragma once
// A squad's training: the session that gathers the soldiers who show up, the
// combat training that sorts them among the lessons, and two of the lessons
// it makes, a skill demonstration and sparring. The drills and ranged
// practice are declared with the event base (units/activity.h).

#include <cstdint>
#include <string>
#include <vector>

#include "units/activity.h"

struct sparring_matchst;

inline constexpr int32_t ACTIVITY_EVENT_TRAINING_SESSION = 0;
inline constexpr int32_t ACTIVITY_EVENT_COMBAT_TRAINING = 1;
inline constexpr int32_t ACTIVITY_EVENT_SKILL_DEMONSTRATION = 2;
inline constexpr int32_t ACTIVITY_EVENT_SPARRING = 4;
inline constexpr int16_t ACTIVITY_KIND_SQUAD_TRAINING = 0;
// Bit of `flags`: the event is run for a squad; children copy it.
inline constexpr int32_t ACTIVITY_EVENT_SQUAD = 2;

// The pool of a squad's training: every soldier who shows up stands in its
// free lists until the squad hands them to the combat training.
class activity_event_training_sessionst : public activity_event_with_participantsst<ACTIVITY_EVENT_TRAINING_SESSION> {
public:
    bool is_over() const override { return participants.figure_ids.empty(); }
    void get_name(std::string &out, int32_t unit_id) const override;
    // The soldier shows up: it joins the free lists.
    void process_unit(unit_situationst &situation, unitst &unit) override;
};

// The organiser: while its leader stands in the barracks it sorts the free
// soldiers into demonstrations, sparring, drills and ranged practice.
class activity_event_combat_trainingst : public activity_event_with_participantsst<ACTIVITY_EVENT_COMBAT_TRAINING> {
public:
    int32_t zone_id = -1;
    int32_t leader_hfid = -1;
    int32_t leader_unit_id = -1;
    // The leader's rhythm: positive idles, negative organises every turn,
    // 0 rolls again.
    int32_t organize_timer = 0;

    bool is_over() const override { return leader_hfid == -1 || participants.figure_ids.empty(); }
    // "Go to", "Wait for", "Lead" or "Organize" "Combat Training".
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // Brings the soldier into the barracks to wait for its leader; the
    // leader, on its organising turns, sorts the free soldiers into sparring
    // bouts and drills.
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // Lengthens an idle spell of the leader by n turns (a timer counting an
    // organising spell is left); answers the old timer.
    int32_t adjust_countdown(int32_t n);
    // The soldier leaves the training (and the leader's seat if it held it).
    void remove_participant(int32_t figure_id);
};

// One soldier shows a combat skill to the others in a series of lessons.
class activity_event_skill_demonstrationst
    : public activity_event_with_participantsst<ACTIVITY_EVENT_SKILL_DEMONSTRATION> {
public:
    int32_t zone_id = -1;
    int32_t demonstrator_hfid = -1;
    int32_t demonstrator_unit_id = -1;
    int16_t skill = -1;
    int32_t organize_timer = 0;
    int32_t gather_timer = 1000;  // turns of waiting for the audience
    int32_t lessons_left = 15;
    int32_t lesson_timer = 200;  // turns until the next lesson

    bool is_over() const override
    {
        return demonstrator_hfid == -1 || zone_id == -1 || participants.figure_ids.empty();
    }
    // "Go to", "Organize", "Lead", "Wait for" or "Watch" and
    // "<skill> Demonstration".
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // The demonstrator organises, gathers its audience and gives the
    // lessons; the audience walks in and waits (units/activity_lessons.cpp).
    void process_unit(unit_situationst &situation, unitst &unit) override;
};

// The participants paired off into bouts the combat code fights out; the
// event forms and dissolves them and ends after a fixed time.
class activity_event_sparringst : public activity_event_with_participantsst<ACTIVITY_EVENT_SPARRING> {
public:
    int32_t zone_id = -1;
    std::vector<sparring_matchst *> bouts;  // owned
    int32_t time_left = 3000;

    activity_event_sparringst() = default;
    ~activity_event_sparringst() override;
    bool is_over() const override { return zone_id == -1 || participants.figure_ids.size() < 2; }
    // The bout (searched from the last) that holds the unit, or null.
    sparring_matchst *find_bout(int32_t unit_id) const;
    // "Spar" or "Go to Sparring Match" for a fighter, "Watch Sparring
    // Practice" or "Go to Sparring Practice" for the others.
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // The fighter walks in, fights out its bout or, with a free partner,
    // starts one; a fighter no longer fit leaves (units/activity_lessons.cpp).
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // The unit goes back to the combat training; the bout it was in breaks
    // up and its partners are free again.
    void leave(const unitst &unit);
};

// Whether the unit can spar now: not worn out, able to act and with a hand
// to fight with (or no hands at all).
bool unit_fit_to_spar(unitst &unit);

// The organiser's rhythm, shared by the combat training's leader and a
// demonstrator: a positive timer idles down to a rest of 300 to 399 turns,
// a negative one counts that rest off, and at 0 the unit rolls its
// organising: a poor roll idles it a few more turns. Answers whether the
// unit organises this turn.
bool organizer_turn(unitst &unit, int32_t &organize_timer);

// Whether the unit exists, the zone exists and the unit stands outside it:
// the "Go to" case of the training kinds' names.
bool activity_unit_outside_zone(int32_t unit_id, int32_t zone_id);
