#pragma once
// A location's worker serving one customer's order: the event of an
// occupation activity that claims a goblet and a drink in the location's
// zones, fills the goblet and hands it over. It has no participants record.

#include <cstdint>
#include <string>
#include <vector>

#include "units/activity.h"

inline constexpr int32_t ACTIVITY_EVENT_FILL_SERVICE_ORDER = 19;
inline constexpr int16_t ACTIVITY_KIND_OCCUPATION = 10;
// Roles of the items tagged to the event.
inline constexpr int32_t SERVICE_ITEM_DRINK = 0;
inline constexpr int32_t SERVICE_ITEM_GOBLET = 1;

struct activity_tagged_itemst;
struct dated_referencest;
struct occupationst;
struct service_orderst;
struct unit_behaviour_choicest;
struct itemst;

class activity_event_fill_service_orderst : public activity_eventst {
public:
    int32_t server_hfid = -1;
    int32_t server_unit_id = -1;
    int32_t occupation_id = -1;  // the occupation whose order is served
    int32_t order_id = -1;       // the order in that occupation's list

    int32_t get_type() const override { return ACTIVITY_EVENT_FILL_SERVICE_ORDER; }
    int32_t get_unit_status(unitst *) override { return common_unit_status(); }
    bool is_over() const override
    {
        return server_hfid == -1 || server_unit_id == -1 || occupation_id == -1 || order_id == -1;
    }
    // "Serve " and the ordered drink, each word capitalised; "Serve
    // Customer" once the occupation or the order is gone.
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // The worker's step: claim a goblet and the ordered drink in the
    // location's zones, fetch the goblet, fill it, carry it to the customer
    // and hand it over. Every way out but a step under way dismisses.
    void process_unit(unit_situationst &situation, unitst &worker) override;
    // Ends the event, frees what it tagged, and dates the order's attempt.
    void dismiss();

private:
    void fill_goblet(unitst &worker, itemst &goblet);
    void deliver(unitst &worker, occupationst &occupation, service_orderst &order, itemst &goblet);
    void fetch_goblet(unitst &worker, activity_tagged_itemst &goblet_tag);
};

// A new occupation activity whose one event serves the order; the order
// records the activity and the event.
activity_event_fill_service_orderst *open_fill_service_order(unitst &worker, occupationst &occupation,
                                                             service_orderst &order);
// The worker's behaviour: the serving under way takes its turn; a worker
// free to serve takes up the first open order of its occupations whose
// customer waits in the location (an order whose customer is gone is marked
// done). True when a serving holds the unit.
bool propose_service_order_turn(unitst &unit, unit_behaviour_choicest &choice);
// The rumours the customer brings that the player's side had not heard:
// those of its figure, its culture, its entities and its own, each heard
// into `player_rumours`; counted when new and no more than two years old.
int32_t count_brought_rumours(const unitst &customer, std::vector<dated_referencest *> &player_rumours);
