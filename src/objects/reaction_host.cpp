// The item and unit side of performing a reaction (objects/reaction_host.h).
#include "objects/reaction_host.h"

#include <algorithm>
#include <bit>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/history_event_artifact_transformed.h"
#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/craft_quality.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_move_into_container.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_skill.h"
#include "objects/production_tally.h"
#include "objects/products/plant_byproducts.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The skill roll of a reaction is an action of this kind.
constexpr int16_t REACTION_SKILL_ACTION = 25;
constexpr uint32_t REACTION_ROLL_FLAGS = 0x2;

// The type check is what makes the static cast valid, so a new type may be added here if its items
// really are item_body_componentst. Other items give null, which the callers turn into an amount
// of 0.
item_body_componentst *as_body_component(itemst &item)
{
  const int16_t type = item.get_type();
  if (type != ITEM_TYPE_CORPSE && type != ITEM_TYPE_CORPSEPIECE) return nullptr;
  return static_cast<item_body_componentst *>(&item);
}

// The place in the body component's material amounts of one class bit.
int32_t class_slot(uint32_t corpse_class)
{
  // The slot is the number of the lowest set bit: 0x8 gives 3. A value of 0 gives 32 and falls
  // outside the 19 slots, as do bits 19 and above, so these return -1.
  const int32_t slot = std::countr_zero(corpse_class);
  return slot < 19 ? slot : -1;
}

bool body_is_used_up(const item_body_componentst &body)
{
  // Amounts at or below zero both count as gone, and one positive amount in any slot keeps the
  // body.
  return std::all_of(std::begin(body.material_amount), std::end(body.material_amount),
                     [](int32_t amount) { return amount <= 0; });
}

artifact_recordst *artifact_of(itemst &item)
{
  // The first artifact reference decides, even if further ones follow. The item's flags are not
  // consulted.
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_IS_ARTIFACT) return ref->get_artifact();
  return nullptr;
}

// Its measure for the kinds that are measured (bars, thread, cloth, liquids),
// else its stack size.
int32_t amount_of(const itemst &item)
{
  return item.get_dimension() > 0 ? item.get_total_dimension() : item.get_stack_size();
}

constexpr int16_t CRAFT_TYPES[] = {ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET,  ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN,
                                   ITEM_TYPE_RING,     ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET};

}  // namespace

int32_t item_reaction_hostst::item_amount(itemst &item) { return amount_of(item); }

// A reference whose item cannot be found is left out, so the list holds no nulls.
std::vector<itemst *> item_reaction_hostst::contained_items(itemst &container)
{
  std::vector<itemst *> inside;
  for (general_refst *ref : container.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *item = ref->get_item()) inside.push_back(item);
  return inside;
}

int32_t item_reaction_hostst::corpse_class_amount(itemst &item, uint32_t corpse_class)
{
  const item_body_componentst *body = as_body_component(item);
  const int32_t slot = class_slot(corpse_class);
  // Items that are no corpse or corpse piece, and classes without a slot, simply offer nothing.
  return body && slot >= 0 ? body->material_amount[slot] : 0;
}

int32_t item_reaction_hostst::skin_area(itemst &item)
{
  const item_body_componentst *body = as_body_component(item);
  return body ? body->size_info[2] : 0;
}

int32_t item_reaction_hostst::free_room(itemst &container) { return container.get_free_room(); }

int32_t item_reaction_hostst::item_volume(itemst &item) { return get_item_stack_volume(item); }

bool item_reaction_hostst::is_artifact(itemst &item) { return artifact_of(item) != nullptr; }

reaction_item_shape_kind item_reaction_hostst::shape_kind(itemst &item)
{
  // Shapeable items are split in two: small gems are gems and everything else counts as stone.
  if (!item.can_have_shape()) return REACTION_SHAPE_NONE;
  return item.get_type() == ITEM_TYPE_SMALLGEM ? REACTION_SHAPE_GEM : REACTION_SHAPE_STONE;
}

int32_t item_reaction_hostst::item_quality(itemst &item) { return item.get_quality(); }

int32_t item_reaction_hostst::skill_roll(const reactionst &reaction, int32_t skill)
{
  // Without a maker the roll is 0, the lowest starting point for anything graded from it here.
  if (!maker) return 0;
  return maker->compute_skill_roll(REACTION_SKILL_ACTION, reaction.skill_roll_range_base,
                                   reaction.skill_roll_range_multiplier, reaction.attribute_ip, reaction.skill_ip,
                                   nullptr, nullptr, REACTION_ROLL_FLAGS, int16_t(skill), -1);
}

const entity_rawst *item_reaction_hostst::maker_civilization()
{
  if (!maker) return nullptr;
  // Null when there is no maker or when the maker's civ_id matches no entity, so the caller has to
  // allow for both.
  const historical_entityst *civ = find_entity_by_id(world.entities, maker->civ_id);
  return civ ? civ->entity_raw : nullptr;
}

int32_t item_reaction_hostst::seeds_allowed(int32_t plant, int32_t n)
{
  if (gamemode != GAMEMODE_KEEPSTEAD) return n;
  const int64_t have = count_plant_seeds(plant);
  // The sum is made in 64 bits so that it cannot overflow. With a cap of 200 and 190 seeds
  // present, a request for 20 fails this test and the next line grants 10; with 250 present it
  // grants 0.
  if (have + n <= d_init.specific_seed_cap) return n;
  return int32_t(std::max<int64_t>(d_init.specific_seed_cap - have, 0));
}

// Makes, grades and lists the item but gives it no place; place_at_workplace or
// move_into_container does that afterwards. Without a maker the item keeps the factory's quality
// and is not recorded as made.
itemst *item_reaction_hostst::create_item(const reaction_item_requestst &request)
{
  itemst *item = item_handlerst_create_item(request.item_type, request.item_subtype, request.mat_type,
                                            request.mat_index, maker ? maker->civ_id : -1, request.civ_styling);
  if (!item) return nullptr;
  // A stack size below 1 or a dimension of -1 leaves what the factory set.
  if (request.stack_size >= 1) item->set_stack_size(request.stack_size);
  if (request.dimension != -1) item->set_dimension(request.dimension);
  if (maker) {
    // The maker's roll grades what it made, and the job keeps that grade.
    const int16_t quality = quality_from_roll_value(request.roll);
    // Must come before the forced edge further down, which is computed from get_quality().
    item->set_quality(quality);
    if (job) store_product_quality(*job, quality);
    record_created_item(request.item_type, -1, -1, -1, false);
    record_created_item(request.item_type, request.item_subtype, request.mat_type, request.mat_index, true);
  }
  // Only crafted kinds have maker fields; other items skip this even when there is a maker.
  if (auto *crafted = dynamic_cast<item_craftedst *>(item); crafted && maker) {
    crafted->maker_race = int16_t(maker->race);
    crafted->maker = maker->hist_figure_id;
  }
  // A forced edge follows the grade the maker's roll gave.
  if (request.force_edge && item->get_edge() <= 0) item->set_edge(item->get_quality(), true);
  if (request.paste) item->set_paste();
  if (request.pressed) item->set_pressed();
  // Done after quality, edge and the paste and pressed marks, so the item enters the lists in its
  // finished state.
  item->add_to_world_lists(true);
  return item;
}

// One request is reused with only its type changed, so all the crafts share the material. Each
// goes through create_item and is graded, recorded and listed like any other product.
std::vector<itemst *> item_reaction_hostst::make_random_crafts(int16_t mat_type, int32_t mat_index, int32_t n)
{
  std::vector<itemst *> crafts;
  reaction_item_requestst request;
  request.mat_type = mat_type;
  request.mat_index = mat_index;
  for (int32_t i = 0; i < n; ++i) {
    // Drawn anew for each craft, so types can repeat.
    request.item_type = CRAFT_TYPES[random_below(uint32_t(std::size(CRAFT_TYPES)))];
    // A craft that cannot be made is skipped, so the result may be shorter than n.
    if (itemst *craft = create_item(request)) crafts.push_back(craft);
  }
  return crafts;
}

void item_reaction_hostst::transfer_artifact_status(itemst &item, const std::vector<itemst *> &sources)
{
  // One artifact at most from each source item: its first artifact link.
  std::vector<const artifact_recordst *> used;
  for (itemst *source : sources)
    if (const artifact_recordst *artifact = source ? artifact_of(*source) : nullptr) used.push_back(artifact);
  // Without an artifact among the sources the item stays an ordinary one and no event is made.
  if (used.empty()) return;
  auto *record = new artifact_recordst(false);
  // The name comes from the first artifact in source order; the others live on only in the event's
  // list of old ids.
  record->name = used.front()->name;
  record->item = &item;
  // The reference is what artifact_of looks for, so is_artifact depends on it and not on the flag
  // set next. Keep the two together.
  item.add_general_ref(GENERAL_REF_IS_ARTIFACT, record->id);
  item.flags |= ITEM_FLAG_ARTIFACT;
  // The history keeps which artifacts went into the new one.
  history_event_artifact_transformedst *event = make_artifact_transformed_event();
  for (const artifact_recordst *artifact : used) event->old_artifact_id.push_back(artifact->id);
  event->new_artifact_id = record->id;
  if (maker) {
    event->unit_id = maker->id;
    event->hist_figure_id = maker->hist_figure_id;
  }
  // perform_with sets the site for jobs; when crafting it is still -1.
  event->site_id = site_id;
}

// Returns false with the target unchanged if it is not a constructed item or the improvement type
// yields no object. Otherwise it fills in the common fields, then those of the particular
// improvement class, and attaches the result.
bool item_reaction_hostst::add_improvement(itemst &target, const reaction_product_item_improvementst &product,
                                           int16_t mat_type, int32_t mat_index, int32_t quality, itemst *source,
                                           int32_t roll)
{
  auto *made = dynamic_cast<item_constructedst *>(&target);
  if (!made) return false;
  itemimprovementst *improvement = new_improvement(product.improvement_type);
  if (!improvement) return false;
  improvement->mat_type = mat_type;
  improvement->mat_index = mat_index;
  // Held to the range 0 to 5: a quality of 7 is stored as 5 and -1 as 0.
  improvement->quality = int16_t(std::clamp(quality, 0, 5));
  improvement->skill_rating = std::max(roll, 0);
  if (maker) improvement->maker = maker->hist_figure_id;
  if (source) improvement->age = 0;
  // At most the matching casts succeed, so fields of other improvement classes are left alone. A
  // negative specific type is stored as 0.
  if (auto *specific = dynamic_cast<itemimprovement_itemspecificst *>(improvement))
    specific->specific_kind = std::max(product.specific_type, 0);
  if (auto *piece = dynamic_cast<itemimprovement_instrument_piecest *>(improvement))
    piece->piece = product.instrument_piece;
  if (auto *covered = dynamic_cast<itemimprovement_coveredst *>(improvement);
      covered && product.improvement_flags.is_set(IMPROVEMENT_GLAZED))
    covered->cover_flags |= 1;
  // Pages and writing take on the works written on the source.
  std::vector<int32_t> *contents = nullptr;
  // The pointer stays null for improvements that hold no works, which skips the copying below.
  if (auto *pages = dynamic_cast<itemimprovement_pagesst *>(improvement)) contents = &pages->contents;
  if (auto *writing = dynamic_cast<itemimprovement_writingst *>(improvement)) contents = &writing->contents;
  // Works are gathered from all writing improvements of the source in order: one holding 4 and
  // another holding 7 and 9 give 4, 7, 9. Pages on the source are not read.
  if (contents && source)
    if (const auto *written = dynamic_cast<const item_constructedst *>(source))
      for (const itemimprovementst *other : written->improvements)
        if (const auto *w = dynamic_cast<const itemimprovement_writingst *>(other))
          contents->insert(contents->end(), w->contents.begin(), w->contents.end());
  // Attached only after the copying, so that if source and target were the same item the loop
  // would not grow the list it is reading.
  made->improvements.push_back(improvement);
  return true;
}

void item_reaction_hostst::set_shape(itemst &item, int32_t shape)
{
  // A negative shape means none was chosen and leaves the item as it is.
  if (shape >= 0) item.set_shape(shape);
}

void item_reaction_hostst::finish_made_item(itemst &item, int32_t product_position)
{
  // Used by the two branches outside the keepstead; the keepstead branch works with the player's
  // civilisation instead.
  const historical_entityst *own_civ = maker ? find_entity_by_id(world.entities, maker->civ_id) : nullptr;
  // Tested before the game mode, so a missing building means crafting in whatever mode the game
  // is.
  if (!building) {
    // Crafting: the image the crafter chose for this product, if any.
    const art_image_specst *subject = nullptr;
    // A position outside the list, or one of kind -1, leaves subject null. With two entries,
    // positions 0 and 1 can have an image while -1 and 2 cannot.
    if (product_position >= 0 && size_t(product_position) < art_subjects.size() &&
        art_subjects[size_t(product_position)].kind != -1)
      subject = &art_subjects[size_t(product_position)];
    item.create_art_image(maker, own_civ, nullptr, true, true, subject);
    item.announce_masterpiece(maker);
    return;
  }
  if (gamemode != GAMEMODE_KEEPSTEAD) {
    item.create_art_image(maker, own_civ, nullptr, true, true, nullptr);
    return;
  }
  const historical_entityst *player_civ = find_entity_by_id(world.entities, plotinfo.civ_id);
  // Null without world data, so create_art_image may be called with no site.
  const world_sitest *site = world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr;
  item.create_art_image(maker, player_civ, site, true, true, nullptr);
  item.announce_masterpiece(maker);
  item.note_equipment_item_a();
  // Art, masterpiece check and equipment lists apply whoever made the item; only the tally below
  // needs a maker from the player's civilisation.
  if (!maker || !maker->is_player_civ_member()) return;
  const int16_t type = item.get_type();
  record_created_item(type, -1, -1, -1, false);
  // Type and material are read from the finished item, not from a request, and the subtype is
  // given as -1.
  record_created_item(type, -1, item.get_mat_type(), item.get_mat_index(), true);
}

void item_reaction_hostst::move_into_container(itemst &item, itemst &container)
{
  move_item_into_container(item, container);
}

// With a building, the building takes the item. Without one, the item goes into the maker's
// inventory, and with neither it stays unplaced.
void item_reaction_hostst::place_at_workplace(itemst &item)
{
  if (building) {
    building->add_contained_item(&item);
    return;
  }
  if (!maker) return;
  int16_t x, y, z;
  get_unit_position(*maker, x, y, z);
  item.pos.x = x;
  item.pos.y = y;
  item.pos.z = z;
  // The inventory entry leads from the maker to the item and the holder reference below leads
  // back. Both are needed, or one side would not know of the other.
  auto *entry = new unit_inventory_itemst();
  entry->item = &item;
  entry->mode = INVENTORY_WEAPON;
  maker->inventory.push_back(entry);
  item.add_general_ref(GENERAL_REF_UNIT_HOLDER, maker->id);
  item.flags |= ITEM_FLAG_IN_CONTAINER;
}

// Takes up to need from the chosen classes, lowest bit first, and returns what it got, which may
// be less. With classes 0x5, need 6, and amounts of 4 in slot 0 and 5 in slot 2, it takes 4 and
// then 2, leaving 3 in slot 2.
int32_t item_reaction_hostst::take_from_corpse(itemst &item, uint32_t corpse_classes, int32_t need, bool &used_up)
{
  used_up = false;
  item_body_componentst *body = as_body_component(item);
  if (!body) return 0;
  int32_t taken = 0;
  // Each round clears the lowest set bit, so 0x6 becomes 0x4 and then 0. The loop also ends as
  // soon as the need is met.
  for (uint32_t bits = corpse_classes; bits && taken < need; bits &= bits - 1) {
    // Isolates the lowest set bit, since class_slot expects a single class: 0x6 gives 0x2, which
    // is slot 1.
    const int32_t slot = class_slot(bits & (~bits + 1));
    if (slot < 0) continue;
    // A negative amount counts as 0; without that the subtraction could add material back.
    const int32_t take = std::clamp(need - taken, 0, std::max(body->material_amount[slot], 0));
    body->material_amount[slot] -= take;
    taken += take;
  }
  // Looks at the amounts of every class, not just those asked for, so a corpse with other material
  // left is not reported as used up.
  used_up = body_is_used_up(*body);
  return taken;
}

// Returns what is left after the taking, in the same measure that item_amount reports. Nothing is
// destroyed here even at 0; destroy_item is a separate step.
int32_t item_reaction_hostst::reduce_amount(itemst &item, int32_t take)
{
  // Zero or a negative take changes nothing, so it can never increase the item.
  if (take <= 0) return amount_of(item);
  // A true result from consume_dimension is taken to mean that nothing remains, and the item is
  // not measured again.
  if (item.get_dimension() > 0) return item.consume_dimension(take) ? 0 : amount_of(item);
  item.set_stack_size(item.get_stack_size() - take);
  return item.get_stack_size();
}

void item_reaction_hostst::destroy_item(itemst &item) { item_list_remove_and_destroy(&item, false); }

// Takes an artifact out of use without deleting it, because its record points to the item and
// would otherwise be left pointing at nothing.
void item_reaction_hostst::keep_artifact(itemst &item)
{
  // The value -30000 stands for no position; if x still has it after the lookup, the item is not
  // moved to the ground.
  int16_t x = -30000, y = -30000, z = -30000;
  // Has to be read now, because the removed flag is set below whatever its state was. The position
  // is likewise fetched before the references are dropped.
  const bool had_place = !(item.flags & ITEM_FLAG_REMOVED);
  if (had_place) item.get_map_position(x, y, z);
  item.remove_all_refs(1);
  // The item leaves the lists in its old state and is added again at the end, once both flags and
  // the position are settled.
  item.remove_from_world_lists();
  item.flags |= ITEM_FLAG_REMOVED;
  item.flags2 |= ITEM_FLAG2_LOST_ARTIFACT;
  if (had_place && x != -30000) item.move_to_ground(x, y, z);
  item.add_to_world_lists(false);
}

namespace {

// Common path of jobs and crafting. The host and the performance live only for this call, and
// items and reagent_of are parallel lists: entry i of one belongs to entry i of the other.
reaction_resultst perform_with(const reactionst &reaction, unitst *maker, buildingst *building, int32_t skill,
                               const std::vector<itemst *> &items, const std::vector<int32_t> &reagent_of,
                               jobst *job, const std::vector<art_image_specst> &art_subjects = {})
{
  item_reaction_hostst host(maker, building);
  host.job = job;
  host.art_subjects = art_subjects;
  // A job works at the player's site; crafting names none.
  if (job) host.site_id = plotinfo.site_id;
  reaction_performancest performance(reaction, host);
  // The building alone tells a job from crafting here, just as it does in the host's own methods.
  performance.by_job = building != nullptr;
  performance.skill = skill;
  performance.items = items;
  performance.reagent_of = reagent_of;
  return performance.perform();
}

}  // namespace

reaction_resultst perform_reaction_job(const reactionst &reaction, buildingst *building, unitst *worker,
                                       int32_t skill, const std::vector<itemst *> &items,
                                       const std::vector<int32_t> &reagent_of, jobst *job)
{
  if (!building || !worker) return {};
  return perform_with(reaction, worker, building, skill, items, reagent_of, job);
}

reaction_resultst perform_reaction_by_unit(const reactionst &reaction, unitst *maker, int32_t skill,
                                           const std::vector<itemst *> &items, const std::vector<int32_t> &reagent_of,
                                           const std::vector<art_image_specst> &art_subjects)
{
  // The null building sends products to the maker's inventory and turns on the chosen images; the
  // null job leaves no site and no place to store product quality.
  return perform_with(reaction, maker, nullptr, skill, items, reagent_of, nullptr, art_subjects);
}

void complete_reaction_job(unitst &worker, jobst &job, buildingst &building)
{
  const reactionst *reaction = nullptr;
  for (const reactionst *r : world.raws.reactions.reactions)
    if (r && r->code == job.reaction_name) {
      // The first reaction with a matching code wins; if none matches, the pointer stays null and
      // only the detaching below takes place.
      reaction = r;
      break;
    }
  // Items and reagents are copied out before anything is detached, since detaching changes the
  // job's own list.
  std::vector<itemst *> items;
  std::vector<int32_t> reagent_of;
  for (const job_item_linkst *link : job.items) {
    // An empty link adds to neither list, which keeps the two the same length.
    if (!link || !link->item) continue;
    int32_t reagent = -1;
    // A link whose index is negative, too large or leads to an empty requirement keeps reagent -1,
    // so its item still takes part but belongs to no reagent.
    if (link->job_item_idx >= 0 && size_t(link->job_item_idx) < job.job_items.size() &&
        job.job_items[size_t(link->job_item_idx)])
      reagent = job.job_items[size_t(link->job_item_idx)]->reagent_index;
    items.push_back(link->item);
    reagent_of.push_back(reagent);
  }
  // The reaction uses up some of them; the job must not hold those.
  for (itemst *item : items) job.detach_item(item);
  // The job is still passed on after letting go of its items, because create_item stores the
  // product's quality in it.
  if (reaction) perform_reaction_job(*reaction, &building, &worker, get_job_skill(job, true), items, reagent_of, &job);
}
