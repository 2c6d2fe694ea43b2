#pragma once
// The keepstead's visits from outside: the meetings of diplomats with its
// nobles and the caravans that came to trade, each owned by the play state
// (plotinfo), and the lookups that tell which visit a unit belongs to.
// Declared so far: who takes part and a meeting's live script variables.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "keepstead/activity_statistics.h"

class active_script_varst;
class compressed_filest;
class plotinfost;
struct dipscriptst;
struct unitst;

// Requests agreed in meetings, which a civilisation's next caravan takes over.
// Every request table has the same number of slots.
inline constexpr int32_t REQUEST_SLOT_COUNT = 107;

struct request_prioritiesst {
    std::vector<uint8_t> slots[REQUEST_SLOT_COUNT];

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct request_tablest {
    std::unique_ptr<request_prioritiesst> priorities;
    std::vector<int32_t> slots[REQUEST_SLOT_COUNT];

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// Six parallel lists describing items and materials.
struct request_listst {
    std::vector<int16_t> first, second, third, fourth;
    std::vector<int32_t> fifth;
    std::vector<uint8_t> sixth;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

struct request_holderst {
    std::unique_ptr<request_listst> list;
    std::vector<int32_t> ids;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// One term of a meeting (a civilisation keeps its own list of them too).
struct meeting_termst {
    // 0 a topic agreed, 1 refused, 2 peace accepted, 3 peace refused; 4 an
    // import agreement (with a request table), 5 an export one (a holder).
    int16_t kind = 0;
    int16_t values[2] = {0, 0};
    std::vector<int32_t> first_ids, second_ids;
    int32_t numbers[4] = {};
    std::unique_ptr<request_tablest> table;
    std::unique_ptr<request_holderst> holder;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// A meeting's live script variables: a count, then each variable's kind and
// body. A kind the reader does not know leaves an empty place in the list.
void write_script_variables(compressed_filest &file, const std::vector<active_script_varst *> &vars);
bool read_script_variables(compressed_filest &file, int32_t version, std::vector<active_script_varst *> &vars);

// A visiting diplomat's meeting with the keepstead: who speaks for whom, and
// its script's live variables (owned, in declaration order; the script
// runtime of keepstead/script_context.h reads them).
// The second of a meeting's two 16-bit values: 1 for a first-contact visit.
inline constexpr int MEETING_KIND_VALUE = 1;
// Bits of the meeting's flag word (value15) that a void sets and clears.
inline constexpr int32_t MEETING_FLAG_VOIDED = 1 << 1;
inline constexpr int32_t MEETING_FLAG_ANSWERED = 1 << 2;

// Of a meeting result: the topic in its first value, the year and tick it
// was settled in its last two numbers, and for a land grant the pairs of
// (position id, figure id) in its two id lists.
inline constexpr int MEETING_TERM_YEAR = 2;
inline constexpr int MEETING_TERM_TICK = 3;

struct diplomat_meetingst {
    int32_t civ_id = -1;  // the civilisation the diplomat speaks for
    int16_t values[2] = {0, 0};
    int32_t diplomat_id = -1;    // figure ids; -1 none
    int32_t associate_id = -1;
    std::vector<active_script_varst *> live_vars;
    // Saved with the meeting as the meeting code left them.
    std::vector<int32_t> first_ids, second_ids;
    std::unique_ptr<request_prioritiesst> priorities;
    std::unique_ptr<request_listst> requests;
    dipscriptst *script = nullptr;  // one of the built-in scripts; not owned
    int32_t script_value = 0;
    std::string first_text, second_text;
    int32_t value15 = 0;  // the flag word
    // The meeting's results: agreements made, refused, peace answered, and
    // the trade agreements still to be honoured.
    std::vector<std::unique_ptr<meeting_termst>> terms;
    // Topics concluded during the visit, five parallel lists: entity, topic,
    // year, tick, outcome.
    std::vector<int32_t> ids17;
    std::vector<int16_t> values18;
    std::vector<int32_t> ids19, ids20;
    std::vector<int16_t> values21;
    // First contacts still to record, three parallel lists: the contacting
    // civilisation, year and tick.
    std::vector<int32_t> ids22, ids23, ids24;

    diplomat_meetingst() = default;
    ~diplomat_meetingst();
    diplomat_meetingst(const diplomat_meetingst &) = delete;
    diplomat_meetingst &operator=(const diplomat_meetingst &) = delete;

    // The first live variable of that name, or null.
    active_script_varst *find_live_var(const std::string &var_name) const;

    // The visit ends with the unit leaving alive; only the diplomat's own
    // leaving counts. Its contacts, concluded topics and answers enter
    // history, an accepted peace ends the war, a granted or elevated land
    // gets its holder, and agreements still running pass to the sending
    // entity (keepstead/diplomat_meeting_end.cpp).
    void conclude(unitst &unit);
    // The diplomat was lost: the loss (or a failed first contact) enters
    // history and the sending entity voids its pending agreements.
    void void_agreements();

    // The script is saved as its position in `scripts`, the built-in list. A
    // position outside the list reads as no script, with one error line.
    void write_file(compressed_filest &file, const std::vector<dipscriptst *> &scripts) const;
    bool read_file(compressed_filest &file, int32_t version, const std::vector<dipscriptst *> &scripts);
};

// Bits of caravan_recordst::flags that the trade screen sets and reads.
inline constexpr int32_t CARAVAN_FLAG_ROBBED = 0x10;        // goods were seized
inline constexpr int32_t CARAVAN_FLAG_DONE_TRADING = 0x20;  // the merchants trade no more
inline constexpr int32_t CARAVAN_FLAG_TRIBUTE = 0x100;      // a tribute delivery

struct caravan_recordst {
    int32_t entity_id = -1;  // the sending entity
    uint8_t state = 1;       // 1 arrived, 2 at a depot, 3 departed
    int32_t flags = 0;       // CARAVAN_FLAG_* bits
    // What the caravan's animals can carry: whole weight units and millionths.
    int32_t allowed_weight = 0;
    int32_t allowed_weight_fraction = 0;
    uint8_t value4 = 0;
    int16_t time_remaining = 0;  // driver runs until the caravan leaves
    entity_activity_statisticsst statistics;
    int32_t values9[4] = {};
    std::vector<int32_t> first_ids;
    // The request records taken over from the civilisation's terms; owned.
    std::unique_ptr<request_tablest> request_table;
    std::unique_ptr<request_holderst> request_holder;
    // The goods of the caravan the keepstead's broker has appraised (ids).
    std::vector<int32_t> appraised_items;
    // Willingness to trade, 0..100 (50 on arrival), and the offers refused
    // since the last accepted trade.
    int32_t trade_willingness = 0;
    int32_t rejected_offers = 0;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t version);
    uint8_t told = 0;        // the missing depot was told of (or the message is off)
};

// The latest diplomat meeting in which the unit's figure is the diplomat or
// the associate; null for a unit without a figure.
diplomat_meetingst *find_diplomat_meeting_of_unit(const plotinfost &plot, const unitst &unit);
// The caravan sent by the unit's civilisation; null when none.
caravan_recordst *find_caravan_for_unit(const plotinfost &plot, const unitst &unit);
// A caravan that is no tribute delivery has arrived or stands at a depot
// (goods may be moved to the depot), or stands at a depot (trade is open).
bool caravans_can_move_goods(const plotinfost &plot);
bool caravans_can_trade(const plotinfost &plot);
