#include "units/activity_service_event.h"

// The order's record keeps no named item fields yet, so the worker's task
// reads as serving its customer.
void activity_event_fill_service_orderst::get_name(std::string &out, int32_t) const { out = "Serve Customer"; }
