/*
 * Turns the object named in a crash report into readable lines. At start-up
 * register_history_callbacks ties one writer to each of three crash phases. The writers get the
 * object as an untyped pointer and cast it without a check, so a phase must be paired with the
 * writer for its own type. The nemesis and figure writers share the same figure lines.
 */
#include "history/callbacks.h"

#include <string>

#include "core/crash_context.h"
#include "defs/creature_raw.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"

namespace {

void figure_lines(std::string &out, const history_figurest &hf, const creature_handlerst *creatures)
{
    out += "Historical figure #" + std::to_string(hf.global_id) + '\n';
    std::string text;
    hf.name.get_native_name(text);
    out += text + '\n';
    out += race_caste_line(creatures, hf.race, hf.caste) + '\n';
}

void figure_crash_lines(std::string &out, const void *object, const creature_handlerst *creatures)
{
    figure_lines(out, *static_cast<const history_figurest *>(object), creatures);
}

void nemesis_crash_lines(std::string &out, const void *object, const creature_handlerst *creatures)
{
    auto *nem = static_cast<const nemesis_recordst *>(object);
    out += "Nemesis #" + std::to_string(nem->id) + "\n\n";
    // A nemesis record may have no figure; then only its id is written.
    if (nem->figure)
        figure_lines(out, *nem->figure, creatures);
}

void entity_crash_lines(std::string &out, const void *object, const creature_handlerst *)
{
    auto *ent = static_cast<const historical_entityst *>(object);
    out += "Entity #" + std::to_string(ent->id) + '\n';
    std::string text;
    ent->name.get_translated_name(text, true, false);
    out += text + '\n';
}

} // namespace

void register_history_callbacks()
{
    register_crash_object_lines(crash_phase::historical_figure, figure_crash_lines);
    register_crash_object_lines(crash_phase::nemesis, nemesis_crash_lines);
    register_crash_object_lines(crash_phase::entity, entity_crash_lines);
}
