// The orders given to a unit: the list's trailing finished entries are taken
// before the list grows, and a finished go-to order sends the unit there.
#include "units/unit.h"
#include "world/calendar.h"

namespace {

// Why a unit walks to a place it was ordered to.
constexpr int16_t PATH_GOAL_COMMAND = 208;

}  // namespace

unit_commandst &unitst::add_command(int32_t giver, int32_t giver_detail)
{
  size_t reuse = commands.size();
  while (reuse > 0 && (commands[reuse - 1].flags & UNIT_COMMAND_FINISHED)) --reuse;
  if (reuse == commands.size()) {
    commands.emplace_back();
    commands.back().flags = 0;
  } else {
    commands[reuse].flags &= ~UNIT_COMMAND_FINISHED;
  }
  unit_commandst &command = commands[reuse];
  command.giver = giver;
  command.giver_detail = giver_detail;
  last_command_year = year;
  last_command_season_count = season_count;
  return command;
}

void unitst::finish_command(unit_commandst &command)
{
  command.flags |= UNIT_COMMAND_FINISHED;
  if (command.kind == UNIT_COMMAND_GO_TO) set_path_goal(command.x, command.y, command.z, PATH_GOAL_COMMAND);
}
