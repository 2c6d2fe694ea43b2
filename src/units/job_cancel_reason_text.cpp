/*
 * Turns a cancellation reason into the words shown to the player. The form that takes a reason
 * record deals only with an interrupter it can name and hands the rest to the form that takes a
 * number. That one first builds the texts that depend on the job or the item, then falls back to a
 * table indexed by the reason's kind.
 */
#include "units/job_cancel_reason_text.h"

#include <iterator>

#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// By reason kind; the reasons whose text is assembled (1, 23, 52, 135) are
// completed below.
constexpr const char *REASON_TEXTS[] = {
    "Cannot reach site",  // 0
    "Interrupted by ",  // 1
    "Moved",  // 2
    "Need empty bucket",  // 3
    "Need empty trap",  // 4
    "Need empty bag",  // 5
    "Need empty cage",  // 6
    "Incapable of carrying",  // 7
    "Too injured",  // 8
    "Exhausted",  // 9
    "Animal inaccessible",  // 10
    "Item inaccessible",  // 11
    "Patient inaccessible",  // 12
    "Infant inaccessible",  // 13
    "No partner",  // 14
    "Nothing in cage",  // 15
    "Nothing to cage",  // 16
    "Nothing to catch",  // 17
    "No patient",  // 18
    "Patient not resting",  // 19
    "No infant",  // 20
    "Already leading creature",  // 21
    "No food available",  // 22
    "Needs ",  // 23
    "No item",  // 24
    "No ammunition",  // 25
    "No weapon",  // 26
    "Wrong ammunition",  // 27
    "Ammunition inaccessible",  // 28
    "Item blocking site",  // 29
    "Animal not restrained",  // 30
    "No creature",  // 31
    "No building",  // 32
    "Inappropriate building",  // 33
    "No designated area",  // 34
    "No floor space",  // 35
    "No party",  // 36
    "Wrong justice state",  // 37
    "Nothing in building",  // 38
    "Relieved",  // 39
    "Water is frozen",  // 40
    "Too insane",  // 41
    "Taken by mood",  // 42
    "Went insane",  // 43
    "Throwing tantrum",  // 44
    "Could not find path",  // 45
    "Path blocked",  // 46
    "Seeking artifact",  // 47
    "Handling dangerous creature",  // 48
    "Going to bed",  // 49
    "Seeking Infant",  // 50
    "Dangerous terrain",  // 51
    "",  // 52
    "Getting food",  // 53
    "Getting water",  // 54
    "Hunting vermin for food",  // 55
    "Target inaccessible",  // 56
    "No target",  // 57
    "No mechanism for target",  // 58
    "No target building",  // 59
    "No mechanism for trigger",  // 60
    "No trigger",  // 61
    "No available traction bench",  // 62
    "Attacking building",  // 63
    "Lost pick",  // 64
    "Invalid officer",  // 65
    "\"Farewell!\"  Leaving",  // 66
    "Removed from guard",  // 67
    "Equipment mismatch",  // 68
    "Unconscious",  // 69
    "Webbed",  // 70
    "Paralyzed",  // 71
    "Caged",  // 72
    "Getting something to drink",  // 73
    "Using well",  // 74
    "Lost axe",  // 75
    "Resting injury",  // 76
    "Unscheduled",  // 77
    "Forbidden area",  // 78
    "Drop-off inaccessible",  // 79
    "Building inaccessible",  // 80
    "Area inaccessible",  // 81
    "Water source vanished",  // 82
    "No water source",  // 83
    "No bucket at well",  // 84
    "Bucket full of extraneous material",  // 85
    "Well dry",  // 86
    "Building site submerged",  // 87
    "Need valid, active sand collection zone",  // 88
    "Sand vanished",  // 89
    "Area became inappropriate",  // 90
    "Water source contaminated",  // 91
    "Creature occupying site",  // 92
    "Need office",  // 93
    "Not responsible for trade",  // 94
    "Inappropriate dig square",  // 95
    "Target too injured",  // 96
    "Getting married",  // 97
    "Need splint",  // 98
    "Need thread",  // 99
    "Need cloth",  // 100
    "Need crutch",  // 101
    "Bad script! #1",  // 102
    "Bad script! #2",  // 103
    "Bad script! #3",  // 104
    "Need bag containing powder suitable for cast application",  // 105
    "No weapon",  // 106
    "No appropriate ammunition",  // 107
    "Clay vanished",  // 108
    "Need valid, active clay collection zone",  // 109
    "No available colony",  // 110
    "",  // 111
    "No weapon for execution",  // 112
    "Not appointed",  // 113
    "No longer requested",  // 114
    "Mortally afraid",  // 115
    "Experiencing emotional shock",  // 116
    "Horrified",  // 117
    "Grieving",  // 118
    "Terrified",  // 119
    "In Custody",  // 120
    "Too depressed",  // 121
    "Oblivious",  // 122
    "Catatonic",  // 123
    "Too sad",  // 124
    "In agony",  // 125
    "Anguished",  // 126
    "Despairing",  // 127
    "Dismayed",  // 128
    "Distressed",  // 129
    "Frightened",  // 130
    "Miserable",  // 131
    "Mortified",  // 132
    "Shaken",  // 133
    "In existential crisis",  // 134
    "",  // 135
};
// A text's place in the table is its kind, so kinds 0 to 135 need exactly 136 entries. The check
// catches an entry added or dropped, which would shift the texts after it, but not two entries
// that changed places; the numbers beside the texts are there for that.
static_assert(std::size(REASON_TEXTS) == 136);

// Types whose items are kept in place rather than carried about: their item
// is misplaced, not lost.
bool item_is_misplaced_for(int16_t type)
{
  // The number tested here is the job's type, since that is what the caller passes. Type 44 gives
  // "Job item misplaced", while 45 gives "Job item lost or destroyed".
  return (type >= 36 && type <= 44) || type == 51 || type == 52 || type == 228 || type == 242;
}

}  // namespace

std::string job_cancel_reason_text(int32_t kind, int16_t job_type, const std::string &item_description)
{
  // These kinds must be settled before the table is used, because it holds only the start of their
  // text (1 and 23) or an empty string (52 and 135).
  switch (kind) {
    case 1: return "Interrupted by combat";
    // The description is put in as it stands: "splint" gives "Needs splint", while the default
    // empty one leaves "Needs " with nothing after it, so callers with kind 23 or 135 should pass
    // one.
    case 23: return "Needs " + item_description;
    // Only this kind looks at the job's type; for the others the argument makes no difference.
    case 52: return item_is_misplaced_for(job_type) ? "Job item misplaced" : "Job item lost or destroyed";
    case 135: return "Needs " + item_description + " in linked stockpile";
    default: break;
  }
  // Keeps the index inside the table: -1 and 136 both give an empty text. The size is cast so that
  // both sides of the comparison are signed.
  if (kind < 0 || kind >= (int32_t)std::size(REASON_TEXTS)) return {};
  // Kind 111 is in range but its entry is empty, so an empty result does not prove that the kind
  // was unknown.
  return REASON_TEXTS[kind];
}

std::string job_cancel_reason_text(const job_cancel_reasonst &reason, int16_t job_type,
                                   const std::string &item_description)
{
  // The record holds only the interrupter's id, so the unit is looked up when the text is made. If
  // it can't be found, control drops to the last line and the text becomes "Interrupted by
  // combat", the same as for an id of -1.
  if (reason.kind == 1 && reason.interrupter_id != -1)
    if (const unitst *by = find_unit_by_id(world.units_all, reason.interrupter_id)) {
      std::string name;
      by->get_name_for_text(name);
      return "Interrupted by " + name;
    }
  return job_cancel_reason_text(reason.kind, job_type, item_description);
}
