#include "core/crash_context.h"

#include "core/crash_report.h"
#include "defs/creature_raw.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "keepstead/squad.h"
#include "objects/building.h"
#include "objects/item.h"
#include "ui/widget.h"
#include "units/unit.h"
#include "world/world.h"
#include "world/plant.h"

#include <atomic>
#include <cstdio>

namespace {

// Deep enough for any nesting the simulation does; entries pushed beyond it are
// counted (so the pops stay balanced) but not kept.
constexpr uint32_t max_kept_entries = 64;

// Plain data with constant initialisation, so the signal handler can reach the
// thread's stack without running any thread_local set-up code.
struct context_stack {
    crash_context_entry entries[max_kept_entries];
    uint32_t depth;
};

thread_local context_stack thread_stack{};

std::atomic<const context_stack *> crashed_stack{nullptr};

const char *const phase_names[] = {
    "", "", "", "", "", "", "", "",
    "Advancing activities",
    "Advancing building states",
    "Damaging refuse pile clothing.",
    "Advancing seasons",
    "Advancing armies",
    "Making a nemesis from spec",
    "Updating a historical figure's unit",
    "Handling job applications",
    "Unit move",
    "Attempting to load a nemesis record's unit",
    "Creating a unit for a nemesis",
    "Performing social actions",
    "Loading a unit chunk",
    "Advancing vegetation",
    "Advancing interactions",
    "Aging items",
    "Advancing map blocks",
    "Advancing sites",
    "Advancing entities",
    "Keep mode weather check",
    "Advancing unit moves",
    "Historical figure deaths",
    "Historical figure conceptions",
    "Wilderness population changes",
    "Entity population changes",
    "Historical figure births",
    "Historical figure growing up",
    "Historical figure marriages",
    "Periodic cleanup",
    "Verifying squad orders",
    "Scheduling squads",
    "Doing widget logic",
    "Rendering a widget",
    "Taking widget input",
};
constexpr uint32_t phase_count = sizeof(phase_names) / sizeof(phase_names[0]);

const char *const version_text = "53.14";

void push_entry(uint32_t phase, const void *object)
{
    context_stack &s = thread_stack;
    if (s.depth < max_kept_entries)
        s.entries[s.depth] = {phase, object};
    // The entry must be complete before a handler on this thread can see it.
    std::atomic_signal_fence(std::memory_order_release);
    ++s.depth;
}

bool valid_index(int32_t index, size_t size)
{
    return index >= 0 && !(index & 0x8000) && size_t(index) < size;
}

// The creature's token, ":" and the caste's token; a part whose index is not
// valid stays empty.
std::string race_line(const creature_handlerst *creatures, int32_t race, int32_t caste)
{
    std::string line;
    const creature_rawst *creature = nullptr;
    if (creatures && valid_index(race, creatures->creatures.size()))
        creature = creatures->creatures[size_t(race)];
    if (creature)
        line = creature->token;
    line += ':';
    if (creature && valid_index(caste, creature->caste.size()) && creature->caste[size_t(caste)])
        line += creature->caste[size_t(caste)]->token;
    return line;
}

// The creature definitions of the loaded world; none are reachable from here
// until the world object exists, so race lines stay bare until then.
const creature_handlerst *world_creatures()
{
    return &world.raws.creatures;
}

void put_line(FILE *f, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
}

void write_figure_lines(FILE *f, const history_figurest &hf, const creature_handlerst *creatures)
{
    put_line(f, "Historical figure #" + std::to_string(hf.global_id));
    std::string text;
    hf.name.get_native_name(text);
    put_line(f, text);
    put_line(f, race_line(creatures, hf.race, hf.caste));
}

void write_object_lines(FILE *f, const crash_context_entry &e, const creature_handlerst *creatures)
{
    std::string text;
    switch (e.phase) {
    case uint32_t(crash_phase::building): {
        auto *b = static_cast<const buildingst *>(e.object);
        put_line(f, "Building #" + std::to_string(b->id));
        b->get_name(text);
        put_line(f, text);
        break;
    }
    case uint32_t(crash_phase::item): {
        auto *item = static_cast<const itemst *>(e.object);
        put_line(f, "Item #" + std::to_string(item->id));
        item->get_full_name(text, 0, -1);
        put_line(f, text);
        break;
    }
    case uint32_t(crash_phase::entity): {
        auto *ent = static_cast<const historical_entityst *>(e.object);
        put_line(f, "Entity #" + std::to_string(ent->id));
        ent->name.get_translated_name(text, true, false);
        put_line(f, text);
        break;
    }
    case uint32_t(crash_phase::nemesis): {
        auto *nem = static_cast<const nemesis_recordst *>(e.object);
        put_line(f, "Nemesis #" + std::to_string(nem->id));
        put_line(f, "");
        if (nem->figure)
            write_figure_lines(f, *nem->figure, creatures);
        break;
    }
    case uint32_t(crash_phase::unit): {
        auto *unit = static_cast<const unitst *>(e.object);
        put_line(f, "Unit #" + std::to_string(unit->id));
        unit->name.get_native_name(text);
        put_line(f, text);
        text.clear();
        unit->get_name_for_label(text, true);
        put_line(f, text);
        put_line(f, race_line(creatures, unit->race, unit->caste));
        if (!unit->body)
            put_line(f, "Unit has no body!");
        break;
    }
    case uint32_t(crash_phase::historical_figure):
        write_figure_lines(f, *static_cast<const history_figurest *>(e.object), creatures);
        break;
    case uint32_t(crash_phase::squad): {
        auto *squad = static_cast<const squadst *>(e.object);
        put_line(f, "Squad #" + std::to_string(squad->id));
        squad->name.get_translated_name(text, true, false);
        put_line(f, text);
        break;
    }
    case uint32_t(crash_phase::advancing_vegetation): {
        auto *plant = static_cast<const plantst *>(e.object);
        plant->append_part_name(text, 3);
        text += " at " + std::to_string(plant->pos.x) + ", " + std::to_string(plant->pos.y) + ", " +
                std::to_string(plant->pos.z);
        put_line(f, text);
        break;
    }
    case uint32_t(crash_phase::widget_logic):
    case uint32_t(crash_phase::widget_render):
    case uint32_t(crash_phase::widget_input):
        put_line(f, static_cast<const widgets::widget *>(e.object)->name);
        break;
    default:
        break;
    }
}

} // namespace

crash_context_guard::crash_context_guard(crash_phase phase) { push_entry(uint32_t(phase), nullptr); }

crash_context_guard::crash_context_guard(crash_phase phase, const void *object)
{
    push_entry(uint32_t(phase), object);
}

crash_context_guard::~crash_context_guard()
{
    if (thread_stack.depth > 0)
        --thread_stack.depth;
}

void crash_phase_name(uint32_t phase, std::string &out)
{
    out = phase < phase_count ? phase_names[phase] : "Unknown crashlog specifier";
}

void crash_context_mark_crashing_thread()
{
    crashed_stack.store(&thread_stack);
}

size_t crash_context_depth()
{
    return thread_stack.depth;
}

void write_crash_context(const std::string &report_path)
{
    write_crash_context(report_path, world_creatures());
}

void write_crash_context(const std::string &report_path, const creature_handlerst *creatures)
{
    FILE *f = std::fopen(report_path.c_str(), "a");
    if (!f)
        return;
    const context_stack *s = crashed_stack.load();
    if (!s)
        s = &thread_stack;
    put_line(f, "");
    uint32_t kept = s->depth < max_kept_entries ? s->depth : max_kept_entries;
    std::string name;
    for (uint32_t i = 0; i < kept; ++i) {
        const crash_context_entry &e = s->entries[i];
        crash_phase_name(e.phase, name);
        put_line(f, name);
        if (e.object)
            write_object_lines(f, e, creatures);
        put_line(f, "");
    }
    std::fclose(f);
}

void set_version_crash_header(const std::string &prefix)
{
    set_crash_header(prefix + " Version " + version_text);
}
