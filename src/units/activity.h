#pragma once
// Social and training activities: the world's activity entries, each with
// the events through which its participants act. Declared so far: the
// entry, the event base with the operations other subsystems call, the
// participants record, and the event kinds whose state other screens read
// (socializing, worship, play, performances, topics, reading, writing,
// copying and make-believe).

#include <cstdint>
#include <string>
#include <vector>

#include "units/combat/sparring.h"

class compressed_filest;
struct unit_situationst;
struct unitst;

struct activity_tagged_itemst {
    int32_t role = 0;  // 2 the book being read, 3 writing material, 4 the source copied ...
    int32_t item_id = -1;
    int32_t state = 0;
};

// A building the event's units occupy as users (0 a reader's chair, 1 a
// writer's or copier's chair, 2 a writing table, 3 an instrument building).
struct activity_building_usest {
    int32_t role = 0;
    int32_t building_id = -1;
    int32_t unit_id = -1;
    int32_t extra = 0;
};

struct activity_participantsst {
    std::vector<int32_t> figure_ids;  // ascending
    std::vector<int32_t> unit_ids;    // parallel to figure_ids
    std::vector<int32_t> free_figure_ids;
    std::vector<int32_t> free_unit_ids;
    int32_t activity_id = -1;
    int32_t event_id = -1;
};

// Event kinds, the value of `activity_eventst::get_type`.
enum activity_event_type : int32_t {
    ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL = 3,
    ACTIVITY_EVENT_RANGED_PRACTICE = 5,
    ACTIVITY_EVENT_CONVERSATION = 7,
    ACTIVITY_EVENT_CONFLICT = 8,
    ACTIVITY_EVENT_SOCIALIZE = 12,
    ACTIVITY_EVENT_WORSHIP = 13,
    ACTIVITY_EVENT_PERFORMANCE = 14,
    ACTIVITY_EVENT_PONDER_TOPIC = 16,
    ACTIVITY_EVENT_DISCUSS_TOPIC = 17,
    ACTIVITY_EVENT_READ = 18,
    ACTIVITY_EVENT_WRITE = 20,
    ACTIVITY_EVENT_COPY_WRITTEN_CONTENT = 21,
    ACTIVITY_EVENT_TEACH_TOPIC = 22,
    ACTIVITY_EVENT_PLAY = 23,
    ACTIVITY_EVENT_MAKE_BELIEVE = 24,
    ACTIVITY_EVENT_ENCOUNTER = 26,
};

inline constexpr int32_t ACTIVITY_EVENT_FINISHED = 1;  // bit of `flags`

class activity_eventst {
public:
    int32_t event_id = -1;
    int32_t activity_id = -1;
    int32_t parent_event_id = -1;
    int32_t flags = 0;
    std::vector<activity_tagged_itemst *> tagged_items;  // owned
    std::vector<activity_building_usest *> building_uses;  // owned

    activity_eventst() = default;
    activity_eventst(const activity_eventst &) = delete;
    activity_eventst &operator=(const activity_eventst &) = delete;
    virtual ~activity_eventst();

    virtual int32_t get_type() const = 0;
    virtual bool is_over() const { return false; }
    // Ends the event: it is then finished and waits to be destroyed.
    virtual void end() { flags |= ACTIVITY_EVENT_FINISHED; }
    virtual activity_participantsst *get_participants() { return nullptr; }
    // The uniform a unit at the event wears: 0 its everyday things, 1 the
    // full uniform of drills and training, 2 sparring, 3 ranged practice.
    virtual int32_t get_training_category() const { return 0; }
    // The unit's turn in the event, taken through its behaviour; the kinds
    // that steer their units step them here.
    virtual void process_unit(unit_situationst &, unitst &) {}
    // How the event stands for the unit (null for none): 0 while the unit
    // should act in it now, and only then is it offered the event; 1 once the
    // event is finished; any other code says why the unit should not act
    // (4 for the kinds whose units are steered by other means, 6 without a
    // unit, 17 to 19 for a place or an item the event has lost). A kind may
    // end itself here when what it needs is gone.
    virtual int32_t get_unit_status(unitst *unit);
    // A turn the event grants the unit of its own accord before the unit
    // looks to its gear (ranged practice: one shot of a round); false for the
    // other kinds.
    virtual bool take_turn(unitst *unit);
    // Appends {role, item id, 0} to the tagged items; an item that exists is
    // linked to the event and flagged in use. Returns the new entry.
    activity_tagged_itemst *tag_item(int32_t role, int32_t item_id);
    // The event's title for the unit `unit_id` (-1 for none).
    virtual void get_name(std::string &out, int32_t unit_id) const;
    // The saved record: the base fields, then (in the kinds that have one)
    // the participants record, then the kind's own fields.
    virtual void write(compressed_filest &file) const;
    virtual bool read(compressed_filest &file, int32_t version);

protected:
    // The answer most kinds give: 1 when the event is finished or has run
    // its course, else 0.
    int32_t common_unit_status() const { return (flags & ACTIVITY_EVENT_FINISHED) || is_over() ? 1 : 0; }
};

void write_activity_participants(compressed_filest &file, const activity_participantsst &p);
bool read_activity_participants(compressed_filest &file, activity_participantsst &p);
// The fields of the kinds whose record this build keeps as participants
// alone: written at their initial values and read past.
void write_activity_kind_defaults(compressed_filest &file, int32_t type);
bool read_activity_kind_defaults(compressed_filest &file, int32_t type);
// A drill's zone and its time left (counted by the drill's own step).
void write_solo_training_fields(compressed_filest &file, int32_t zone_id);
bool read_solo_training_fields(compressed_filest &file, int32_t &zone_id);

// A new empty event of the kind, or null for a kind this program does not
// make (any type outside the known kinds).
activity_eventst *create_activity_event(int16_t type);
// Reads the int16 kind and makes the event as `create_activity_event` does;
// the caller then lets it read itself.
activity_eventst *read_activity_event_type(compressed_filest &file);

// A knowledge topic an event is about: kind 0 with a word and its bit mask;
// any other kind means the topic is not set.
struct activity_topicst {
    int32_t kind = -1;
    int32_t category = 0;
    int32_t flag = 0;
};

template <int32_t Type>
class activity_event_with_participantsst : public activity_eventst {
public:
    activity_participantsst participants;
    int32_t get_type() const override { return Type; }
    activity_participantsst *get_participants() override { return &participants; }
    int32_t get_unit_status(unitst *) override { return common_unit_status(); }
    void write(compressed_filest &file) const override
    {
        activity_eventst::write(file);
        write_activity_participants(file, participants);
        write_activity_kind_defaults(file, Type);
    }
    bool read(compressed_filest &file, int32_t version) override
    {
        return activity_eventst::read(file, version) && read_activity_participants(file, participants) &&
               read_activity_kind_defaults(file, Type);
    }
};

using activity_event_socializest = activity_event_with_participantsst<ACTIVITY_EVENT_SOCIALIZE>;
using activity_event_playst = activity_event_with_participantsst<ACTIVITY_EVENT_PLAY>;

class activity_event_topicst : public activity_eventst {
public:
    activity_participantsst participants;
    int32_t site_id = -1, location_id = -1, zone_id = -1;
    activity_topicst topic;
    int32_t timer = 100;
    int32_t leader_hfid = -1;  // discussing and teaching only

    explicit activity_event_topicst(int32_t type) : type(type) {}
    int32_t get_type() const override { return type; }
    activity_participantsst *get_participants() override { return &participants; }
    // "Ponder ", "Discuss ", "Teach " or "Learn " and the topic, each word capitalised.
    void get_name(std::string &out, int32_t unit_id) const override;
    // Research goes on while unfinished; the other topics need their zone
    // still given to their location, else they end (18).
    int32_t get_unit_status(unitst *unit) override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;

private:
    int32_t type;
};

inline constexpr int32_t WORK_SEAT_CHOSEN = 1, WORK_ON_TABLE = 2, WORK_TABLE_DONE = 4;  // `work_flags`

// A creature fetching the book tagged to the event, sitting down on the
// nearest free chair of the location's rooms, reading for a while and
// taking in what the book holds (units/activity_read_event.cpp).
class activity_event_readst : public activity_event_with_participantsst<ACTIVITY_EVENT_READ> {
public:
    int32_t zone_id = -1, site_id = -1, location_id = -1;  // the zone the book lies in, its site and location
    int32_t work_flags = 0;
    int32_t work_timer = 0;  // turns of reading left, 0 not started
    bool is_over() const override;
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // 0 while the zone still serves the location and the book is tagged;
    // else the event ends (18 the place, 19 the book is gone).
    int32_t get_unit_status(unitst *unit) override;
    // "Read" and the book's full name.
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

// A creature fetching blank writing material, sitting down at a table and
// writing a new work on it (units/activity_write_event.cpp).
class activity_event_writest : public activity_event_with_participantsst<ACTIVITY_EVENT_WRITE> {
public:
    int32_t zone_id = -1, site_id = -1, location_id = -1;
    int32_t work_flags = 0;
    int32_t work_timer = 0;  // turns of writing left, 0 not started
    int32_t content_type = 10;  // the kind of work, -1 the composer's choice
    int32_t content_detail = -1;
    activity_topicst topic;
    bool is_over() const override;
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // As for reading: 0 while the zone serves the location and the material
    // is tagged, else the event ends (18 or 19).
    int32_t get_unit_status(unitst *unit) override;
    // "Write", or "Write about " and the topic's description.
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

// A scribe's copy; it has no participants.
class activity_event_copy_written_contentst : public activity_eventst {
public:
    int32_t get_type() const override { return ACTIVITY_EVENT_COPY_WRITTEN_CONTENT; }
    int32_t get_unit_status(unitst *) override { return common_unit_status(); }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

// A children's game branched from a play: make-believe, or a game with toys.
// It runs `ticks_left` ticks while its players stay inside the play area it
// copied from its parent.
template <int32_t Type>
class activity_event_child_gamest : public activity_event_with_participantsst<Type> {
public:
    int32_t absent_ticks = 0;     // ticks in which a player was missing or outside
    int32_t narration_flags = 0;  // bit 0 the start announced, bit 1 the countdown begun
    int32_t ticks_left = 0;
    play_areast play_area;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

class activity_event_make_believest : public activity_event_child_gamest<ACTIVITY_EVENT_MAKE_BELIEVE> {
public:
    // "Play Make Believe".
    void get_name(std::string &out, int32_t unit_id) const override;
};

inline constexpr int32_t ACTIVITY_EVENT_PLAY_WITH_TOY = 25;

// A player of a toy game and the toy it was handed.
struct toy_assignmentst {
    int32_t unit_id = -1;
    int32_t item_id = -1;
};

// The toy game keeps its assignments only while it runs: they are not
// saved, so after a load its players have none and leave it.
class activity_event_play_with_toyst : public activity_event_child_gamest<ACTIVITY_EVENT_PLAY_WITH_TOY> {
public:
    std::vector<toy_assignmentst *> toy_assignments;  // owned; transient

    activity_event_play_with_toyst() = default;
    ~activity_event_play_with_toyst() override;
    // "Play with <the first tagged item>", or "Play with Toy".
    void get_name(std::string &out, int32_t unit_id) const override;
};

// Roles of a performer: 0 storyteller, 1 reciter, 2 musician, 3 dancer,
// 4 listener, 5 passer-by listener, 6 preacher.
struct performance_participantst {
    int32_t role = 0;
    int32_t part_index = 0;
    int32_t unit_id = -1;
    int32_t figure_id = -1;
    int32_t instrument_item_id = -1;      // hand-held instrument in use; -1 none
    int32_t instrument_building_id = -1;  // placed instrument in use; -1 none
    int16_t x = -30000, y = -30000, z = -30000;  // where it performs or listens; x -30000 not yet chosen
    // bit 0 the player's own unit, 1 left, 2 performs without an instrument,
    // 3 holds its instrument, 4 needs none, 5 may remark, 6 recited, 7 chanted
    int32_t flags = 0;
};

// Kinds of performance: 0 story, 1 poetry, 2 music, 3 dance.
class activity_event_performancest : public activity_eventst {
public:
    activity_participantsst participants;
    int32_t performance_type = -1;
    int32_t subject_id = -1;       // the history event a story tells
    int32_t written_work_id = -1;  // the poem, composition or choreography
    int32_t poetic_form_id = -1;
    int32_t musical_form_id = -1;
    int32_t dance_form_id = -1;
    int32_t play_order_index = -1;  // the section (or line, or part) reached
    std::vector<performance_participantst *> roles;  // owned, joining order

    ~activity_event_performancest() override;
    int32_t get_type() const override { return ACTIVITY_EVENT_PERFORMANCE; }
    activity_participantsst *get_participants() override { return &participants; }
    int32_t get_unit_status(unitst *) override { return common_unit_status(); }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

// A fight between units: the conflict event groups the fighters into sides
// and keeps, for each pair of opposed sides, how far the fight may go (the
// conflict level, 0 "Encounter" to 6 "No Quarter").
struct conflict_opponentst {
    int32_t side_id = -1;
    int32_t level = 0;
};

struct conflict_sidest {
    int32_t id = -1;
    std::vector<int32_t> figure_ids;  // ascending
    std::vector<int32_t> unit_ids;    // ascending
    std::vector<conflict_opponentst *> opponents;  // owned, by side id
    int32_t extra = -1;
    // The fighting strength of the side's units as last counted (-1 not yet
    // since the last reset) and the most it ever had; transient.
    int32_t strength = -1;
    int32_t peak_strength = 0;

    conflict_sidest() = default;
    conflict_sidest(const conflict_sidest &) = delete;
    conflict_sidest &operator=(const conflict_sidest &) = delete;
    ~conflict_sidest();
    // The entry for the side, or null.
    conflict_opponentst *find_opponent(int32_t side_id) const;
    // Whether the unit (by figure or unit id) stands on the side.
    bool holds(int32_t figure_id, int32_t unit_id) const;
};

class activity_event_conflictst : public activity_eventst {
public:
    std::vector<conflict_sidest *> sides;  // owned, by side id
    int32_t next_side_id = 0;
    int32_t insurrection_collection_id = -1;
    // Steps the fight has lasted, steps without blows (set back to 0 when
    // blows are exchanged or somebody joins in), and the countdown between
    // checks of deadly fights among the player's own creatures. Saved.
    int32_t step_count = 0, quiet_step_count = 0, check_countdown = 0;

    ~activity_event_conflictst() override;
    int32_t get_type() const override { return ACTIVITY_EVENT_CONFLICT; }
    // A fight is never a turn to take: the threat rungs answer it.
    int32_t get_unit_status(unitst *) override { return 1; }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // A new side with the next side id, inserted by id.
    conflict_sidest *add_side();
};

inline constexpr int16_t ACTIVITY_KIND_CONFLICT = 2;
inline constexpr int16_t ACTIVITY_KIND_TRAINING = 1;

// A squad member's training on its own in a zone of its squad: the skills it
// drills, and for ranged practice the shooting spot of its lane.
template <int32_t Type>
class activity_event_solo_trainingst : public activity_event_with_participantsst<Type> {
public:
    int32_t zone_id = -1;
    std::vector<int16_t> skills;  // chosen when the drill starts; not kept
    void write(compressed_filest &file) const override
    {
        activity_eventst::write(file);
        write_activity_participants(file, this->participants);
        write_solo_training_fields(file, zone_id);
    }
    bool read(compressed_filest &file, int32_t version) override
    {
        return activity_eventst::read(file, version) && read_activity_participants(file, this->participants) &&
               read_solo_training_fields(file, zone_id);
    }
};
// A soldier drilling alone in the zone: now and then an exercise with what it
// holds, rests when worn out, until the drill's time (counted by every
// participant's turn) runs out.
class activity_event_individual_skill_drillst
    : public activity_event_solo_trainingst<ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL> {
public:
    int32_t time_left = 3000;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    int32_t get_training_category() const override { return 1; }
    // units/activity_training_events.cpp
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // A drill whose zone (2) or activity (4) is gone ends; else 0.
    int32_t get_unit_status(unitst *unit) override;
};
class activity_event_ranged_practicest : public activity_event_solo_trainingst<ACTIVITY_EVENT_RANGED_PRACTICE> {
public:
    int16_t lane_x = -30000, lane_y = -30000, lane_z = -30000;
    int32_t shots_left = 0;  // shots before the archer must fetch its next round
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // The archer takes its spot on the lane and shoots its training rounds
    // down the range (units/activity_training_events.cpp).
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // 6 without a unit; a practice whose zone is gone (7) or no archery
    // range (8), or whose activity is gone (4), ends; an archer without a
    // weapon has no shots left (19); else 0.
    int32_t get_unit_status(unitst *unit) override;
    // One shot of those left: false, and nothing changes, with none left.
    bool take_turn(unitst *unit) override;
    int32_t get_training_category() const override { return 3; }
};

// One unit an encounter is about: its kind (4 a stranger met), ids and world
// position in local tiles.
struct encounter_targetst {
    int32_t kind = 4;
    int32_t unit_id = -1, figure_id = -1;
    int32_t x = -30000, y = -30000, z = -30000;
};

// Strangers met on a people's ground: who met them for whom, and how it
// ended (-1 while it is open).
class activity_event_encounterst : public activity_eventst {
public:
    std::vector<int32_t> participant_figure_ids;
    std::vector<int32_t> entity_ids;
    std::vector<encounter_targetst> targets;
    int32_t result = -1;
    int32_t start_year = -1, start_tick = -1;

    int32_t get_type() const override { return ACTIVITY_EVENT_ENCOUNTER; }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    bool is_about(int32_t unit_id) const
    {
        for (const encounter_targetst &t : targets)
            if (t.unit_id == unit_id) return true;
        return false;
    }
};

inline constexpr int16_t ACTIVITY_KIND_ENCOUNTER = 13;

struct activity_entryst {
    int32_t id = -1;
    int16_t type = -1;
    std::vector<activity_eventst *> events;  // owned, ascending by event id
    int32_t next_event_id = 0;
    int32_t army_controller_id = -1;

    activity_entryst() = default;
    activity_entryst(const activity_entryst &) = delete;
    activity_entryst &operator=(const activity_entryst &) = delete;
    ~activity_entryst();

    // The saved record: id, type, controller, the events (each its kind and
    // its own record) and the next event id. A kind this program does not
    // make damages the stream: the format gives no length to skip it by.
    void write(compressed_filest &file) const;
    bool read(compressed_filest &file, int32_t version);
    // A new event of the kind under the parent (-1 top level), with the
    // entry's next event id and its participants record pointed back at
    // the entry; null for a kind the factory does not make.
    activity_eventst *add_event(int16_t type, int32_t parent_event_id);
    // Ends every event not yet ended, deletes every event, and takes the
    // entry out of the world's list and deletes it: `this` is gone after.
    void disband();
};

// A new entry of the kind with the next activity id, placed in the world's
// activity list by id; the caller adds its first event.
activity_entryst *new_activity_entry(int16_t type);

// Ends the event: it is finished, and its participants go back to the free
// lists of its parent event; with `with_children` its unfinished child
// events (and theirs) end first.
void dismiss_activity_event(activity_eventst &event, bool with_children);

// The participants record's lists: a figure (with its unit at the same
// place) is added in ascending order, once; removing takes both out.
void add_activity_participant(activity_participantsst &p, int32_t figure_id, int32_t unit_id);
void add_free_activity_participant(activity_participantsst &p, int32_t figure_id, int32_t unit_id);
void remove_free_activity_participant(activity_participantsst &p, int32_t figure_id);
void remove_activity_participant(activity_participantsst &p, int32_t figure_id);

struct building_civzonest;
// Sends the unit to a tile of the zone's area that it can reach and stand
// on, with the path goal kind; a unit already walking to such a tile for
// that goal keeps its path. False when the zone offers no such tile.
bool go_to_zone_tile(unitst &unit, const building_civzonest &zone, int16_t goal);

struct unitst;

// The unit's place in its activities, looked up in the world's list. The
// current event: over the activities it takes part in (`unitst::activities`)
// in order, the newest event that is still going and is the unit's (an
// activity's opening event always is, a later one when it lists the unit).
// The last event: the newest event of the first activity the unit is entered
// in (`unitst::activity_ids_b`) that has any. Null when there is none.
activity_eventst *get_current_activity_event(const unitst &unit);
activity_eventst *get_last_activity_event(const unitst &unit);
