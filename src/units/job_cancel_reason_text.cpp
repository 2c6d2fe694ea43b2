#include "units/job_cancel_reason_text.h"

#include <iterator>

namespace {

struct reason_text {
  int32_t kind;
  const char *text;
};

constexpr reason_text REASON_TEXTS[] = {
    {0, "Cannot reach site"},
    {3, "Need empty bucket"},
    {4, "Need empty trap"},
    {5, "Need empty bag"},
    {6, "Need empty cage"},
    {7, "Incapable of carrying"},
    {10, "Animal inaccessible"},
    {11, "Item inaccessible"},
    {12, "Patient inaccessible"},
    {15, "Nothing in cage"},
    {16, "Nothing to cage"},
    {17, "Nothing to catch"},
    {18, "No patient"},
    {19, "Patient not resting"},
    {21, "Already leading creature"},
    {22, "No food available"},
    {24, "No item"},
    {25, "No ammunition"},
    {30, "Animal not restrained"},
    {31, "No creature"},
    {32, "No building"},
    {33, "Inappropriate building"},
    {35, "No floor space"},
    {37, "Wrong justice state"},
    {38, "Nothing in building"},
    {43, "Went insane"},
    {46, "Path blocked"},
    {56, "Target inaccessible"},
    {57, "No target"},
    {58, "No mechanism for target"},
    {59, "No target building"},
    {60, "No mechanism for trigger"},
    {61, "No trigger"},
    {62, "No available traction bench"},
    {79, "Drop-off inaccessible"},
    {80, "Building inaccessible"},
    {82, "Water source vanished"},
    {83, "No water source"},
    {84, "No bucket at well"},
    {85, "Bucket full of extraneous material"},
    {86, "Well dry"},
    {88, "Need valid, active sand collection zone"},
    {89, "Sand vanished"},
    {90, "Area became inappropriate"},
    {91, "Water source contaminated"},
    {93, "Need office"},
    {94, "Not responsible for trade"},
    {95, "Inappropriate dig square"},
    {96, "Target too injured"},
    {98, "Need splint"},
    {99, "Need thread"},
    {100, "Need cloth"},
    {101, "Need crutch"},
    {103, "Bad script! #2"},
    {104, "Bad script! #3"},
    {105, "Need bag containing powder suitable for cast application"},
    {106, "No weapon"},
    {107, "No appropriate ammunition"},
    {108, "Clay vanished"},
    {109, "Need valid, active clay collection zone"},
    {110, "No available colony"},
    {112, "No weapon for execution"},
    {113, "Not appointed"},
    {114, "No longer requested"},
    {120, "In Custody"},
};

// Types whose items are kept in place rather than carried about: their item
// is misplaced, not lost.
bool item_is_misplaced_for(int16_t type)
{
  return (type >= 36 && type <= 44) || type == 51 || type == 52 || type == 228 || type == 242;
}

}  // namespace

std::string job_cancel_reason_text(int32_t kind, int16_t job_type, const std::string &item_description)
{
  switch (kind) {
    case 23: return "Needs " + item_description;
    case 52: return item_is_misplaced_for(job_type) ? "Job item misplaced" : "Job item lost or destroyed";
    case 135: return "Needs " + item_description + " in linked stockpile";
    default: break;
  }
  for (const reason_text &r : REASON_TEXTS)
    if (r.kind == kind) return r.text;
  return {};
}
