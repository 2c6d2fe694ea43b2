#pragma once
// The burials a dead office holder's peoples await (history/entity_office_squads.cpp).

struct history_figurest;

// Each entity in which the dead figure held a seat whose office gives its
// holders a special burial records the seat among the burials it awaits.
void note_pending_burials(const history_figurest &figure);
