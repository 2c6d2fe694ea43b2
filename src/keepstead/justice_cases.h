#pragma once
// The justice tab's cases: each reported crime of the keepstead is listed
// by its name on one of three pages. A case without anything left to find
// out is closed; one still to be investigated grows cold a year after its
// report. Choosing a closed case shows its summary; choosing an open or
// cold one shows its details with the Interrogate and Convict commands,
// which the tab's input then answers for that case. The tab's other pages
// (guard, convicts, intelligence) are built beside the cases.

#include <cstdint>
#include <memory>
#include <string>

struct crimest;
namespace widgets {
class rows_container;
}  // namespace widgets

// The pages a case may lie on, in the order of the tab's page labels.
enum justice_case_page : int32_t { JUSTICE_OPEN_CASES = 0, JUSTICE_CLOSED_CASES = 1, JUSTICE_COLD_CASES = 2 };

// The view number of the tab while an open or cold case is chosen.
inline constexpr int32_t JUSTICE_VIEW_CASE = 5;

// The crime's display name by kind, a murder with its victim, a theft or
// espionage with what its agreement names; empty for a kind the law has no
// name for.
std::string get_crime_name(const crimest &crime);

// Which page the keepstead case goes on at the current date.
justice_case_page case_page_of(const crimest &crime);

// Who suffered the crime and who was convicted of it, as lines.
std::shared_ptr<widgets::rows_container> make_case_summary(const crimest &crime);
