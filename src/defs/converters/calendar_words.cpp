#include "defs/converters/calendar_words.h"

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
