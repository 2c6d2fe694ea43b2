#pragma once
// A location's worker serving one customer's order: the event of an
// occupation activity that claims a goblet and a drink in the location's
// zones, fills the goblet and hands it over. It has no participants record.

#include <cstdint>
#include <string>

#include "units/activity.h"

inline constexpr int32_t ACTIVITY_EVENT_FILL_SERVICE_ORDER = 19;
inline constexpr int16_t ACTIVITY_KIND_OCCUPATION = 10;
// Roles of the items tagged to the event.
inline constexpr int32_t SERVICE_ITEM_DRINK = 0;
inline constexpr int32_t SERVICE_ITEM_GOBLET = 1;

class activity_event_fill_service_orderst : public activity_eventst {
public:
    int32_t server_hfid = -1;
    int32_t server_unit_id = -1;
    int32_t occupation_id = -1;  // the occupation whose order is served
    int32_t order_id = -1;       // the order in that occupation's list

    int32_t get_type() const override { return ACTIVITY_EVENT_FILL_SERVICE_ORDER; }
    bool is_over() const override
    {
        return server_hfid == -1 || server_unit_id == -1 || occupation_id == -1 || order_id == -1;
    }
    // "Serve Customer".
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};
