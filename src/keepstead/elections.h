#pragma once
// The keepstead group's elections: every seat that is due goes to a vote of
// the eligible citizens, counted in ballots that cut the weakest until one
// candidate stands; the winner takes the seat and, outside the founding, the
// result is announced.

// Bit of plotinfost::progress_flags: the group's seats are to be refreshed;
// the elections fill vacancies only while it is set and clear it.
inline constexpr unsigned PLOTINFO_PROGRESS_POSITIONS_REQUESTED = 4;

// Runs one election for each due seat of the keepstead's group. At the
// founding every seat no other office appoints is filled, soldiers stand
// like everyone, and nothing is announced or felt.
void hold_elections(bool founding);
