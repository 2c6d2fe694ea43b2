#pragma once
// The crash context: long or risky work announces what it is doing with a
// crash_context_guard, and a crash report ends with those announcements, oldest
// first, each phase by name and each object with its id, name and kind.
//
// Each thread keeps its own context stack, so a guard always removes its own
// entry and the crash report shows exactly what the crashing thread was doing.

#include <cstddef>
#include <cstdint>
#include <string>

struct creature_handlerst;

// Codes 0 to 7 have no name of their own; they label the object pushed with them.
enum class crash_phase : uint8_t {
    building = 0,
    item = 1,
    entity = 2,
    nemesis = 3,
    unit = 4,
    historical_figure = 5,
    squad = 6,
    unnamed_7 = 7,
    advancing_activities = 8,
    advancing_building_states = 9,
    damaging_refuse_pile_clothing = 10,
    advancing_seasons = 11,
    advancing_armies = 12,
    making_nemesis_from_template = 13,
    updating_figure_unit = 14,
    handling_job_applications = 15,
    unit_move = 16,
    loading_nemesis_unit = 17,
    creating_unit_for_nemesis = 18,
    performing_social_actions = 19,
    loading_unit_chunk = 20,
    advancing_vegetation = 21,
    advancing_interactions = 22,
    aging_items = 23,
    advancing_map_blocks = 24,
    advancing_sites = 25,
    advancing_entities = 26,
    keep_mode_weather_check = 27,
    advancing_unit_moves = 28,
    figure_deaths = 29,
    figure_conceptions = 30,
    wilderness_population_changes = 31,
    entity_population_changes = 32,
    figure_births = 33,
    figure_growing_up = 34,
    figure_marriages = 35,
    periodic_cleanup = 36,
    verifying_squad_orders = 37,
    scheduling_squads = 38,
    widget_logic = 39,
    widget_render = 40,
    widget_input = 41,
};

struct crash_context_entry {
    uint32_t phase;     // the phase code, widened
    const void *object; // what the phase works on, of the kind its code implies; may be null
};

// Pushes an entry on the calling thread's context stack for the guard's lifetime.
// The object must be of the kind the phase code expects (a unitst for unit, a
// plantst for advancing_vegetation, ...); the three widget phases take a
// widgets::widget pointer converted as such, not a pointer to a derived class.
class crash_context_guard {
public:
    explicit crash_context_guard(crash_phase phase);
    crash_context_guard(crash_phase phase, const void *object);
    ~crash_context_guard();
    crash_context_guard(const crash_context_guard &) = delete;
    crash_context_guard &operator=(const crash_context_guard &) = delete;
};

// The object lines of an entry (its id, name, kind ...), each ended by a line
// feed, appended to `out`; `creatures` is where race lines are read from, or
// null. The kinds belong to higher areas, which register their writers at
// start-up; an entry whose phase has no writer gets no object lines.
using crash_object_lines_fn = void (*)(std::string &out, const void *object,
                                       const creature_handlerst *creatures);
void register_crash_object_lines(crash_phase phase, crash_object_lines_fn writer);
// Where the one-argument detail writer finds the loaded world's creature
// definitions; unset, race lines stay bare.
using crash_creature_source_fn = const creature_handlerst *(*)();
void register_crash_creature_source(crash_creature_source_fn source);

// Sets out to the phase's report line ("Advancing unit moves"); empty for codes
// 0 to 7 and "Unknown crashlog specifier" for codes without a phase.
void crash_phase_name(uint32_t phase, std::string &out);

// The crash detail writer: appends the context of the crashing thread (or, when
// no crash is being reported, of the calling thread) to the report file.
void write_crash_context(const std::string &report_path);
// The same with the creature definitions that race lines are read from given
// explicitly; null leaves every race line as a bare ":".
void write_crash_context(const std::string &report_path, const creature_handlerst *creatures);

// Sets the crash report's header to prefix + " Version " + the version number.
void set_version_crash_header(const std::string &prefix);

// Signal-safe. Called by the crash reporter on the crashing thread so that the
// detail writer, which runs on the report thread, reads that thread's stack.
void crash_context_mark_crashing_thread();

// The number of entries on the calling thread's stack.
size_t crash_context_depth();
