/*
 * Splits a tick of the year into day and month by integer division and appends them as words to
 * the caller's text.
 */
#include "defs/converters/calendar_words.h"

#include <string>

#include "world/calendar.h"

void append_month_name(int32_t month, std::string &text)
{
    static const char *const MONTH_NAMES[MONTHS_PER_YEAR] = {
        "Granite", "Slate",     "Felsite",   "Hematite", "Malachite", "Galena",
        "Limestone", "Sandstone", "Timber", "Moonstone", "Opal",     "Obsidian",
    };
    if (month >= 0 && month < MONTHS_PER_YEAR)
        text += MONTH_NAMES[month];
}

void append_day_and_month(int32_t year_tick, std::string &text)
{
    // A day is 1200 ticks and a month 28 days: tick 40000 is day 33 from 0, which gives the 6th of
    // month 1, Slate.
    const int32_t day = year_tick / 1200 % 28 + 1;
    text += std::to_string(day);
    const int32_t last = day % 10, tens = day % 100;
    // The teens come first because 11, 12 and 13 end in 1, 2 and 3.
    if (tens >= 11 && tens <= 13) text += "th";
    else if (last == 1) text += "st";
    else if (last == 2) text += "nd";
    else if (last == 3) text += "rd";
    else text += "th";
    text += ' ';
    append_month_name(year_tick / 1200 / 28, text);
}
