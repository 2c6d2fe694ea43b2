#pragma once
// A keepstead temple of an organised religion recognises that religion's
// priesthood: first a priest, and once the temple has become a temple
// complex a high priest. The seats it makes and fills are the religion's own
// positions; and the position-link steps that giving or taking a seat takes.

#include <cstdint>
#include <string>

struct abstract_buildingst;
struct entity_position_assignmentst;
struct history_figurest;
struct historical_entityst;
struct unit_selector_interfacest;

enum priesthood_result : int32_t {
    PRIESTHOOD_NOT_APPLICABLE = 0,  // the click goes on to the staff rows
    PRIESTHOOD_HANDLED = 1,
};

// 2 when the religion has a high priest's seat at the keepstead, 1 a
// priest's, else 0 (held or not).
int32_t recognized_priesthood_level(const historical_entityst &religion);
// How many of the keepstead's citizens belong to the religion (kind 1) or
// worship the deity (kind 0).
int32_t count_worshippers(int32_t kind, int32_t id);
// The button's action on the temple.
priesthood_result recognize_priesthood(abstract_buildingst &temple);

// The title words of a new priestly seat: "priest"/"priests" when the name
// has no the-X word, else the prefix and the word's forms.
void priestly_titles(const std::string &prefix, int32_t the_word, const std::string &plain, std::string &singular,
                     std::string &plural);

// The figure leaves the seat: its position link to the entity for that seat
// becomes a former one and the seat is vacant.
void end_position_link(history_figurest &figure, int32_t entity_id, entity_position_assignmentst &seat);
// The figure takes the vacant seat of the entity.
void give_position(history_figurest &figure, historical_entityst &entity, entity_position_assignmentst &seat);

// The unit selector's list for a staff row of the location details panel
// (its context names the occupation, or the religion's seat): the citizens
// who may take it; a pick gives them the post and closes the selector.
void build_location_staff_list(unit_selector_interfacest &selector);
