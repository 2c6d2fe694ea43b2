#include "core/crash_context.h"

#include "core/crash_report.h"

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

// One writer per phase code, registered by the area that owns the kind; read
// by the report thread while another thread may still register.
std::atomic<crash_object_lines_fn> object_line_writers[phase_count] = {};
std::atomic<crash_creature_source_fn> creature_source{nullptr};

// The creature definitions of the loaded world, once the world's area has
// said where they are; race lines stay bare until then.
const creature_handlerst *world_creatures()
{
    crash_creature_source_fn source = creature_source.load();
    return source ? source() : nullptr;
}

void put_line(FILE *f, const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
}

void write_object_lines(FILE *f, const crash_context_entry &e, const creature_handlerst *creatures)
{
    if (e.phase >= phase_count)
        return;
    crash_object_lines_fn writer = object_line_writers[e.phase].load();
    if (!writer)
        return;
    std::string lines;
    writer(lines, e.object, creatures);
    std::fwrite(lines.data(), 1, lines.size(), f);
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

void register_crash_object_lines(crash_phase phase, crash_object_lines_fn writer)
{
    if (uint32_t(phase) < phase_count)
        object_line_writers[uint32_t(phase)].store(writer);
}

void register_crash_creature_source(crash_creature_source_fn source)
{
    creature_source.store(source);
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
