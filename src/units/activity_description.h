#pragma once
// The description of one activity event on an activity's information panel:
// a coloured title, then what the event is doing (the topic studied, the book
// read, the place a performance has reached in its poem, music or dance)
// and the works and forms performed.

#include <cstdint>
#include <functional>
#include <string>

class activity_eventst;

// Hands every piece of text, in bracket markup, to `parse` (the text box's
// parse operation); `name_index` is passed to the event's name operation.
void describe_activity_event(const activity_eventst &event, int32_t name_index,
                             const std::function<void(const std::string &)> &parse);
