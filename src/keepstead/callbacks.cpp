#include "keepstead/callbacks.h"

#include <string>

#include "core/crash_context.h"
#include "defs/creature_raw.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"

namespace {

void squad_crash_lines(std::string &out, const void *object, const creature_handlerst *)
{
    auto *squad = static_cast<const squadst *>(object);
    out += "Squad #" + std::to_string(squad->id) + '\n';
    std::string text;
    squad->name.get_translated_name(text, true, false);
    out += text + '\n';
}

} // namespace

void register_keepstead_callbacks()
{
    register_crash_object_lines(crash_phase::squad, squad_crash_lines);
    set_keepstead_race_source([]() -> int16_t { return plotinfo.race_id; });
}
