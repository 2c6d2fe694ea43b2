#pragma once
// The justice tab's open or cold case: its details (summary, the Interrogate
// and Convict buttons, the witness reports), the Convict list, and the
// conviction with what it changes in the world: the convict on the crime,
// the keepstead's justice counts, the conviction's history event and what
// the citizens, the victim and its family feel about it.

#include <cstdint>
#include <memory>
#include <string>

struct crimest;
struct unitst;
struct witness_reportst;
namespace widgets {
class rows_container;
class unit_list;
class container;
}  // namespace widgets

// The name under which the Convict list lies over the case.
inline constexpr const char *CONVICT_LIST_NAME = "Convict";

// Confessions first, then implications, sightings of the deed, found bodies,
// admiring, missing and disturbed objects, then every other kind; at equal
// ranks a report naming an accused comes first.
bool witness_report_before(const witness_reportst &a, const witness_reportst &b);
// The kind a report's witness record gave it.
int32_t witness_report_kind(const witness_reportst &report);

// The case's details: the summary, the two buttons (each also reached by its
// key through the tab's input) and the witness reports in their order.
// `host` is where the buttons lay their lists.
std::shared_ptr<widgets::rows_container> make_case_details(const crimest &crime,
                                                           const std::weak_ptr<widgets::container> &host);
// The lines of one witness report: who, what, when it happened and when it
// was told.
std::shared_ptr<widgets::rows_container> make_witness_report_lines(const crimest &crime,
                                                                   const witness_reportst &report);

// The Convict list over the case (in place of an older one): the units on
// the map the player may see; choosing the row under the cursor convicts
// its unit and closes the list.
std::shared_ptr<widgets::unit_list> open_convict_list(widgets::container &host, int32_t crime_id);

// Convicts the unit of the crime (see the file comment); the justice tab is
// rebuilt at its next draw.
void crimest_convict(crimest &crime, unitst &unit);

// How many of the crime's witness reports accuse the unit.
int32_t count_accusations(const crimest &crime, int32_t unit_id);
