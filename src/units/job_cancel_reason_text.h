#pragma once
// The words a unit's announcement gives for why it cancels a job: the unit's
// name, " cancels ", the job's name, ": " and this text.

#include <cstdint>
#include <string>

// The text of a cancellation reason; `item_description` completes the
// "Needs ..." reasons (23 and 135). Empty for an unknown reason.
std::string job_cancel_reason_text(int32_t kind, int16_t job_type, const std::string &item_description = {});
// The same for a reason record: reason 1 names the interrupting unit in text,
// or reads "combat" when it names none.
struct job_cancel_reasonst;
std::string job_cancel_reason_text(const job_cancel_reasonst &reason, int16_t job_type,
                                   const std::string &item_description = {});
