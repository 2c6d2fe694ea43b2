#include "keepstead/location_petitions.h"

#include "defs/converters/calendar_words.h"

int32_t petition_list_bottom(int32_t count, int32_t grid_rows)
{
    int32_t bottom = 18 + 4 * count;
    const int32_t limit = grid_rows - 4;
    if (bottom > limit) bottom -= ((bottom - limit + 3) / 4) * 4;
    return bottom;
}

int32_t petition_entries_shown(int32_t count, int32_t bottom)
{
    int32_t shown = 0;
    for (int32_t e = 19; shown < count && e + 2 < bottom; e += 4)
        ++shown;
    return shown;
}

std::string petition_date_text(int32_t year, int32_t tick)
{
    const int32_t day = (tick / 1200) % 28, month = tick / 1200 / 28;
    const char *suffix = "th";
    if (day == 0 || day == 20 || day == 30) suffix = "st";
    else if (day == 1 || day == 21 || day == 31) suffix = "nd";
    else if (day == 2 || day == 22 || day == 32) suffix = "rd";
    std::string text = std::to_string(day + 1) + suffix + " ";
    append_month_name(month, text);
    return text + ", " + std::to_string(year);
}

int32_t top_location_index(const std::vector<int32_t> &values)
{
    int32_t best = -1;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] > 0 && (best == -1 || values[i] > values[size_t(best)])) best = int32_t(i);
    return best;
}
