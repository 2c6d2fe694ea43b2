/*
 * Shows up to four lights, lit from plotinfo's meetings and petitions and from two hooks. Drawing
 * first settles which lights are lit, has status_light_bands stack them from the bottom up, then
 * prints each word and lays the moving sweep over it. Nothing is stored between calls: the sweep's
 * position comes from the time passed in.
 */
#include "keepstead/status_lights.h"

#include "keepstead/callbacks.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "render/screen.h"

void status_light_bands(const bool lit[STATUS_LIGHT_COUNT], int32_t band[STATUS_LIGHT_COUNT])
{
    const bool lower = lit[LIGHT_ALERT] || lit[LIGHT_SIEGE];
    band[LIGHT_ALERT] = lit[LIGHT_ALERT] ? 2 : -1;
    band[LIGHT_SIEGE] = lit[LIGHT_SIEGE] ? 2 : -1;
    // PETITIONS is placed before DIPLOMACY, which sits one band above it. With ALERT, PETITIONS
    // and DIPLOMACY lit the bands are 2, 1 and 0; without ALERT and SIEGE the latter two drop to 2
    // and 1.
    band[LIGHT_PETITIONS] = lit[LIGHT_PETITIONS] ? (lower ? 1 : 2) : -1;
    if (!lit[LIGHT_DIPLOMACY])
        band[LIGHT_DIPLOMACY] = -1;
    else if (lit[LIGHT_PETITIONS])
        band[LIGHT_DIPLOMACY] = band[LIGHT_PETITIONS] - 1;
    else
        band[LIGHT_DIPLOMACY] = lower ? 1 : 2;
}

std::string alert_report_text(const reportst &report)
{
    if (report.repeat_count < 1) return report.text;
    // A repeat_count of 2 means three occurrences and gives " x3".
    return report.text + " x" + std::to_string(report.repeat_count + 1);
}

void draw_status_lights(int32_t area_left, uint32_t now)
{
    // The entries follow the order of the status_light enum, as does the table of placings below;
    // a hook that isn't set leaves its light unlit.
    const bool lit[STATUS_LIGHT_COUNT] = {
        !plotinfo.diplomat_meetings.empty(), !plotinfo.petitions.empty(),
        keepstead_hooks.siege_active && keepstead_hooks.siege_active(),
        keepstead_hooks.alert_report_count && keepstead_hooks.alert_report_count() > 0};
    int32_t band[STATUS_LIGHT_COUNT];
    status_light_bands(lit, band);
    struct placing {
        const char *word;
        int32_t first, last;
        int8_t colour;
        bool sweeps;
    };
    const placing lights[STATUS_LIGHT_COUNT] = {{"DIPLOMACY", area_left + 4, area_left + 14, 7, true},
                                                {"PETITIONS", area_left + 4, area_left + 14, 7, true},
                                                {"SIEGE", area_left + 8, area_left + 14, 6, false},
                                                {"ALERT", area_left, area_left + 6, 6, true}};
    const uint32_t t = now % 5000;
    for (int32_t light = 0; light < STATUS_LIGHT_COUNT; ++light) {
        if (band[light] < 0) continue;
        const placing &p = lights[light];
        const int32_t top = band[light] * 3;
        gps.set_color(p.colour, 0, true);
        gps.set_cursor(top + 1, p.first + 1);
        gps.print_string(p.word);
        if (!p.sweeps) continue;
        // A diagonal sweep of 50 ms steps across the light's columns.
        gps.set_color(7, 0, true);
        for (int32_t c = 0; c <= p.last - p.first; ++c)
            for (int32_t row = 0; row < 3; ++row) {
                // Cells with the same c + row light up together: at t = 120 those are the three
                // whose sum is 2. An 11-column light is done at 650 ms and then rests until the
                // next 5000 ms round.
                const uint32_t from = uint32_t(50 * c + 50 * row);
                if (t < from || t > from + 49) continue;
                gps.set_cursor(top + row, p.first + c);
                gps.put_char(219, 1);
            }
    }
}
