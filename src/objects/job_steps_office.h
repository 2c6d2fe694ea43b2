#pragma once
// The keepstead's office work: the manager validates work orders (195), the
// bookkeeper brings the stock records up to date (196), both seated at a
// chair of an office they own, and a broker waits at the trade depot (197).
// The call to the office is a behaviour proposal of the unit.

#include <cstdint>

struct unitst;
struct unit_behaviour_choicest;
struct unit_situationst;

void job_step_manage_work_orders(unitst &worker, unit_situationst *situation);
void job_step_update_stockpile_records(unitst &worker, unit_situationst *situation);
void job_step_trade_at_depot(unitst &worker, unit_situationst *situation);

// Offers the manager's or the bookkeeper's office work (at priority 75)
// when there is such work and the unit owns an office; the call timers are
// set as the unit is called.
void propose_office_duty(unitst &unit, unit_behaviour_choicest &choice);

// The records progress below which the bookkeeper is called, and at which
// its job is done, for a precision (0 for one outside 1 to 4).
int32_t records_call_threshold(int32_t precision);
int32_t records_done_threshold(int32_t precision);

inline constexpr int32_t OFFICE_CALL_TIME = 1008;
inline constexpr int32_t JOB_CANCEL_NEED_OFFICE = 93;
inline constexpr int32_t JOB_CANCEL_NOT_RESPONSIBLE_FOR_TRADE = 94;
