#include "units/callbacks.h"

#include <string>

#include "core/crash_context.h"
#include "defs/creature_raw.h"
#include "history/incident.h"
#include "objects/item_keepstead_value.h"
#include "objects/job_steps_report.h"
#include "units/combat/strike_resolution.h"
#include "units/syndromes/witness_report.h"
#include "units/unit.h"
#include "units/unit_positions.h"
#include "units/wounds/body_force.h"
#include "units/wounds/strike_wounds.h"

namespace {

void unit_crash_lines(std::string &out, const void *object, const creature_handlerst *creatures)
{
    auto *unit = static_cast<const unitst *>(object);
    out += "Unit #" + std::to_string(unit->id) + '\n';
    std::string text;
    unit->name.get_native_name(text);
    out += text + '\n';
    text.clear();
    unit->get_name_for_label(text, true);
    out += text + '\n';
    out += race_caste_line(creatures, unit->race, unit->caste) + '\n';
    if (!unit->body)
        out += "Unit has no body!\n";
}

} // namespace

namespace {

// A report a unit carried to a law enforcer is filed as its witness record:
// the report's first five values, its three further values and the place.
void file_carried_report(unitst &reporter, const incident_reportst &report)
{
    witness_recordst record;
    record.incident_id = report.incident_id;
    record.crime_id = report.second_id;
    record.kind = report.kind;
    record.value3 = report.year;
    record.value4 = report.tick;
    for (int i = 0; i < 3; ++i) record.report_values[i] = report.other_ids[i];
    record.x = report.x;
    record.y = report.y;
    record.z = report.z;
    report_witnessed_crime(reporter, &record);
}

}  // namespace

void register_units_callbacks()
{
    register_incident_report_filer(file_carried_report);
    register_crash_object_lines(crash_phase::unit, unit_crash_lines);
    // Missiles and moving items strike units through the one resolution.
    register_strike_resolution();
    // A wrestler's hold twists, bends and pulls through the wound code.
    register_body_force_service();
    // A landed blow wounds through armour and tissue layers.
    register_strike_wound_service();
    // The price lists compare who set a factor by their offices.
    set_position_precedence_source(keepstead_precedence);
}
