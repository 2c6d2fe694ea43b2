/*
 * Works out what can be specified about a job or a work order and opens the matching choice.
 * open_decoration_specification collects entries from the item requirements and the job type, and
 * enter_choice prepares the list or designer for the selected one. Entries live in two parallel
 * vectors, a kind and a parameter whose meaning depends on the kind. The two wrappers at the end
 * pass either a job or an order and leave the other null.
 */
#include "keepstead/play_screens/decoration_screen.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "defs/creature_flags.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_order.h"
#include "keepstead/work_order_details.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_detail_tests.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "render/screen.h"
#include "world/world.h"

namespace {

bool listed(int16_t job_type, std::initializer_list<int16_t> types)
{
  return std::find(types.begin(), types.end(), job_type) != types.end();
}

// Both vectors must grow together, since an entry is read back by using one index in each.
void add_entry(decoration_specificationst &screen, int32_t kind, int32_t param)
{
  screen.entry_kinds.push_back(kind);
  screen.entry_params.push_back(param);
}

// The parameter is the requirement's place in the full list, not among the entries: if only the
// second of three leaves a detail open, the single entry gets 1. The list must therefore keep its
// order while the screen is open.
void add_requirement_entries(decoration_specificationst &screen, const std::vector<job_item_requirementst *> &list)
{
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && requirement_leaves_detail(*list[i])) add_entry(screen, DECORATION_ENTRY_MATERIAL, int32_t(i));
}

// The races an armour item can be sized for: the player's own first, then
// every intelligent, equipping people the player could meet or play.
void build_race_choices(decoration_specificationst &screen)
{
  screen.race_choices.clear();
  const int32_t own = plotinfo.race_id;
  if (own >= 0) screen.race_choices.push_back(own);
  const creature_handlerst &creatures = world.raws.creatures;
  for (size_t i = 0; i < creatures.creatures.size(); ++i) {
    const creature_rawst *creature = creatures.creatures[i];
    if (!creature) continue;
    const int32_t race = int32_t(i);
    // One caste able to equip is enough, and the search stops at the first.
    bool equips = false;
    for (size_t c = 0; c < creature->caste.size() && !equips; ++c)
      equips = creatures.caste_has_flag(race, int32_t(c), CASTE_RAW_FLAG_EQUIPS);
    if (!equips || !creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS)) continue;
    // Any one of these four flags lets a race in. The player's own race is exempt, but it already
    // heads the list and is not added again below.
    if (race != own && !creature->flags.is_set(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE) &&
        !creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_LOCAL_POPS_CONTROLLABLE) &&
        !creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_OUTSIDER_CONTROLLABLE) &&
        !creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_LOCAL_POPS_PRODUCE_HEROES))
      continue;
    // By its token, as the last definition of that token is the one in use.
    int16_t found = -1;
    creatures.find_creature(creature->token, found);
    if (found != -1 && found != own) screen.race_choices.push_back(found);
  }
  screen.shown_race_choices = screen.race_choices;
}

// The entries a job type adds beside its requirements; orders also add the
// dyeing and mixing ones.
void add_type_entries(decoration_specificationst &screen, int16_t job_type, bool order)
{
  if (listed(job_type, {79, 192, 230})) add_entry(screen, DECORATION_ENTRY_IMAGE, -1);
  else if (listed(job_type, {86, 87, 103, 130, 145})) add_entry(screen, DECORATION_ENTRY_TYPE, -1);
  else if (listed(job_type, {100, 101, 102, 116, 117})) {
    add_entry(screen, DECORATION_ENTRY_SIZE, -1);
    // Built along with the entry, because enter_choice only copies race_choices and does not fill
    // it.
    build_race_choices(screen);
  } else if (listed(job_type, {106, 110, 112, 113, 149})) add_entry(screen, DECORATION_ENTRY_PLANT, job_type);
  else if (order && listed(job_type, {190, 191, 244})) add_entry(screen, DECORATION_ENTRY_DYE, job_type);
  else if (order && job_type == 243) add_entry(screen, DECORATION_ENTRY_MIXED_COLORS, -1);
}

// Undoes the open flag, which is set before the job is examined.
void close_at_once(decoration_specificationst &screen)
{
  screen.open = 0;
  gps.request_redraw(2);
}

}  // namespace

// Filters from the full race_choices each time, so shortening the text brings races back. The
// match ignores case and may fall anywhere in the name. Scroll and drag are reset because the
// list's length may change.
void decoration_specificationst::filter_races()
{
  shown_race_choices.clear();
  race_scroll = 0;
  race_dragging = 0;
  std::string wanted = race_filter;
  string_to_lower(wanted);
  const auto &creatures = world.raws.creatures.creatures;
  for (int32_t race : race_choices) {
    if (wanted.empty()) {
      shown_race_choices.push_back(race);
      continue;
    }
    // Guards the lookup by index. A race without a definition has no name to compare and is left
    // out once a filter is typed.
    if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) continue;
    std::string name = creatures[size_t(race)]->name[1];
    string_to_lower(name);
    if (name.find(wanted) != std::string::npos) shown_race_choices.push_back(race);
  }
}

// Depends on selected_kind, which must be set first. Each branch also resets the scroll and drag
// state of its own list or hands over to a builder.
void decoration_specificationst::enter_choice(image_designerst &designer)
{
  if (selected_kind == DECORATION_ENTRY_SIZE) {
    race_filter.clear();
    race_filter_editing = 0;
    shown_race_choices = race_choices;
    race_scroll = 0;
    race_dragging = 0;
    return;
  }
  if (selected_kind == DECORATION_ENTRY_TYPE) {
    // Image first, then the kinds in the order the group's makers favour
    // them; a group that favours none offers all five.
    static constexpr int32_t ORDER[5] = {0, 3, 1, 2, 4};
    improvement_kinds.clear();
    improvement_scroll = 0;
    improvement_dragging = 0;
    const historical_entityst *group = plotinfo.site_government;
    // With no site government, or one without a raw definition, improvement_kinds stays empty and
    // the fallback offers all five.
    const entity_rawst *raw = group ? group->entity_raw : nullptr;
    if (raw)
      for (int32_t kind : ORDER)
        if (raw->item_improvement_modifier[kind] > 0) improvement_kinds.push_back(kind);
    // If only kinds 0 and 4 have a modifier above 0, the list is {0, 4} and this line does
    // nothing. It applies only when no kind passed.
    if (improvement_kinds.empty()) improvement_kinds.assign(std::begin(ORDER), std::end(ORDER));
    return;
  }
  if (selected_kind == DECORATION_ENTRY_MATERIAL) return build_material_list();
  if (selected_kind == DECORATION_ENTRY_PLANT) return build_plant_list();
  if (selected_kind == DECORATION_ENTRY_DYE) return build_dye_list();
  if (selected_kind == DECORATION_ENTRY_MIXED_COLORS) return build_mix_list();
  if (selected_kind != DECORATION_ENTRY_IMAGE) return;
  image_designer_requestst request;
  // One of job and work_order is null here, which tells the designer's request which of them it
  // serves.
  request.job = job;
  request.work_order = work_order;
  request.entity = plotinfo.site_government;
  open_image_designer(designer, IMAGE_DESIGNER_DECORATION_SHORTCUT, request);
}

void open_decoration_specification(decoration_specificationst &screen, image_designerst &designer, jobst *job,
                                   work_orderst *work_order, int32_t context)
{
  gps.request_redraw(2);
  screen.open = 1;
  screen.context = context;
  screen.job = job;
  screen.work_order = work_order;
  screen.entry_kinds.clear();
  screen.entry_params.clear();
  // Cleared so that a selection from an earlier opening cannot be taken for one of the new
  // entries.
  screen.selected_kind = screen.selected_param = -1;
  screen.entry_scroll = 0;
  screen.entry_dragging = 0;
  // Marks that there is no workshop. Work orders keep these values, and only the job branch
  // replaces them.
  screen.workshop_x = screen.workshop_y = screen.workshop_z = -30000;
  screen.workshop = nullptr;
  if (work_order) {
    work_orderst &order = *work_order;
    // Built on the first opening and kept by the order, so later openings use the same requirement
    // objects and the indexes in the entries refer to that list.
    if (!order.requirements_cache) {
      order.requirements_cache = new work_order_requirementsst();
      make_job_item_requirements(order.requirements_cache->list, work_order_job_fields(order));
    }
    add_requirement_entries(screen, order.requirements_cache->list);
    add_type_entries(screen, order.job_type, true);
  } else if (job) {
    // A job that is under way or already has items attached is past specifying, so the screen
    // closes again.
    if (job->completion_timer > 0 || !job->items.empty()) {
      close_at_once(screen);
      return;
    }
    // The first building-holder reference decides the workshop. A job without one, or whose
    // reference yields no building, cannot be shown.
    buildingst *building = nullptr;
    for (general_refst *ref : job->general_refs)
      if (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER) {
        building = ref->get_building();
        break;
      }
    if (!building) {
      close_at_once(screen);
      return;
    }
    screen.workshop = building;
    screen.workshop_x = int16_t(building->centerx);
    screen.workshop_y = int16_t(building->centery);
    screen.workshop_z = int16_t(building->z);
    add_requirement_entries(screen, job->job_items);
    add_type_entries(screen, job->job_type, false);
  } else {
    return;
  }
  // With a single entry there is nothing to choose between, so it is entered at once. A job type
  // of 79 with no open requirements, for example, goes straight to the image designer. This must
  // follow the filling of both vectors.
  if (screen.entry_kinds.size() == 1) {
    screen.selected_kind = screen.entry_kinds[0];
    screen.selected_param = screen.entry_params[0];
    screen.enter_choice(designer);
  }
}

void open_job_details(jobst &job, int32_t context)
{
  game_interfacest &gi = game.main_interface;
  open_decoration_specification(gi.decoration_spec, gi.image_designer, &job, nullptr, context);
}

void open_work_order_details(work_orderst &order, int32_t context)
{
  game_interfacest &gi = game.main_interface;
  open_decoration_specification(gi.decoration_spec, gi.image_designer, nullptr, &order, context);
}
