/*
 * Builds, saves, loads and frees a soul, and moves its skills and known forms up or down over
 * time. Experience is scaled by the caste's rates, wears off rust, and what remains buys ratings
 * at a rising price; disuse runs the other way through nested counters. Both depend on race and
 * caste, which must be set first, since they select the caste record the rates come from. Skills
 * stay sorted with one record each, a rule that loading checks, insertion keeps and the binary
 * search needs. Known forms are found or created on demand by one private helper that both
 * knowledge updates share.
 */
#include "units/unit_soul.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "core/id_vector.h"
#include "units/physical_form.h"
#include "world/next_ids.h"

soul_knowledgest::~soul_knowledgest()
{
    for (auto &list : lists) clear_owned_pointer_list(list);
}

unit_soulst::unit_soulst(bool id_from_file)
{
    if (!id_from_file) id = next_soul_global_id++;
}

unit_soulst::~unit_soulst()
{
    clear_owned_pointer_list(skills);
    clear_owned_pointer_list(preferences);
    // The destructor of the knowledge record frees the entries in its four lists, so they need no
    // clearing here.
    delete knowledge;
    knowledge = nullptr;
}

// The order and width of these writes are the save format, and read_file must take the same fields
// in the same order. The fixed arrays go out without a count, so changing their length changes the
// format; the skill, preference and knowledge lists each carry their count in front.
void unit_soulst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    name.write_file(file);
    file.write_int32(race);
    file.write_byte((uint8_t)sex);
    file.write_int16(caste);
    file.write_int32(orientation);
    for (int32_t v : extra_fields) file.write_int32(v);
    for (const unit_attribute &a : mental_attrs) unit_attribute_write(file, a);
    file.write_int32((int32_t)skills.size());
    for (const unit_skill *s : skills) {
        file.write_int16(s->skill);
        file.write_int32(s->rating);
        file.write_int32(s->experience);
        file.write_int32(s->idle_counter);
        file.write_int32(s->rust);
        file.write_int32(s->rust_counter);
        file.write_int32(s->demotion_counter);
        file.write_int32(s->natural_rating);
    }
    file.write_int32((int32_t)preferences.size());
    for (const unit_preference *p : preferences) {
        file.write_int16(p->type);
        for (int32_t v : p->ids) file.write_int32(v);
        file.write_int16(p->value16);
        file.write_byte((uint8_t)p->flags);
        file.write_int32(p->value32);
    }
    personality.write_file(file);
    if (file.write_presence(knowledge)) {
        for (const auto &list : knowledge->lists) {
            file.write_int32((int32_t)list.size());
            for (const soul_knowledge_entryst *e : list) {
                file.write_int32(e->form_id);
                file.write_int32(e->level);
                file.write_int32(e->progress);
            }
        }
    }
    file.write_int32(hardening);
}

bool unit_soulst::read_file(compressed_filest &file, int32_t version)
{
    file.read_int32(id);
    name.read_file(file);
    file.read_int32(race);
    file.read_byte(sex);
    file.read_int16(caste);
    file.read_int32(orientation);
    for (int32_t &v : extra_fields) file.read_int32(v);
    for (unit_attribute &a : mental_attrs) unit_attribute_read(file, a);
    int32_t count = 0;
    if (!file.read_record_count(count, "soul skill")) return false;
    clear_owned_pointer_list(skills);
    // Testing for failure on each pass stops the loop when the data runs out, instead of
    // allocating records up to a count the file cannot fill.
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *s = new unit_skill();
        // The record joins the list before its fields are read, so the soul already owns it, and
        // frees it later, if the read fails halfway.
        skills.push_back(s);
        file.read_int16(s->skill);
        file.read_int32(s->rating);
        file.read_int32(s->experience);
        file.read_int32(s->idle_counter);
        file.read_int32(s->rust);
        file.read_int32(s->rust_counter);
        file.read_int32(s->demotion_counter);
        file.read_int32(s->natural_rating);
        // The skill lookups search the list by halves: it must ascend with
        // one record per skill.
        if (!file.failed() && i > 0 && skills[size_t(i) - 1]->skill >= s->skill)
            return file.fail_damaged("soul skills out of order");
    }
    if (!file.read_record_count(count, "soul preference")) return false;
    clear_owned_pointer_list(preferences);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        auto *p = new unit_preference();
        preferences.push_back(p);
        file.read_int16(p->type);
        for (int32_t &v : p->ids) file.read_int32(v);
        file.read_int16(p->value16);
        file.read_byte(p->flags);
        file.read_int32(p->value32);
    }
    if (!personality.read_file(file, version)) return false;
    // A soul that is read into a second time must drop its old knowledge, as the file may hold
    // none to replace it.
    delete knowledge;
    knowledge = nullptr;
    if (file.read_presence()) {
        knowledge = new soul_knowledgest();
        for (auto &list : knowledge->lists) {
            if (!file.read_record_count(count, "soul knowledge")) return false;
            for (int32_t i = 0; i < count && !file.failed(); ++i) {
                auto *e = new soul_knowledge_entryst();
                list.push_back(e);
                file.read_int32(e->form_id);
                file.read_int32(e->level);
                file.read_int32(e->progress);
            }
        }
    }
    file.read_int32(hardening);
    // Keeps the 0 to 100 range whatever number the file held.
    hardening = std::clamp(hardening, 0, 100);
    return !file.failed();
}

bool unit_soulst::add_skill_record(unit_skill *record, std::vector<unit_skill *> &skills)
{
    // Stops at the first record whose skill is not smaller, which is either the duplicate or the
    // place that keeps the order.
    auto at = skills.begin();
    while (at != skills.end() && (*at)->skill < record->skill) ++at;
    if (at != skills.end() && (*at)->skill == record->skill) return false;
    skills.insert(at, record);
    return true;
}

soul_knowledge_entryst *unit_soulst::find_knowledge(int32_t list, int32_t form_id) const
{
    if (!knowledge || list < 0 || list >= SOUL_KNOWLEDGE_LIST_COUNT) return nullptr;
    for (soul_knowledge_entryst *e : knowledge->lists[list])
        if (e->form_id == form_id) return e;
    return nullptr;
}

// Finds the form or inserts a fresh entry, at level 0 with no progress, at its sorted place. The
// list holds pointers, so a returned entry stays where it is when later inserts move the list.
soul_knowledge_entryst *unit_soulst::knowledge_entry(int32_t list, int32_t form_id)
{
    if (!knowledge) knowledge = new soul_knowledgest();
    if (list < 0 || list >= SOUL_KNOWLEDGE_LIST_COUNT) return nullptr;
    std::vector<soul_knowledge_entryst *> &entries = knowledge->lists[list];
    auto at = entries.begin();
    while (at != entries.end() && (*at)->form_id < form_id) ++at;
    if (at != entries.end() && (*at)->form_id == form_id) return *at;
    auto *e = new soul_knowledge_entryst();
    e->form_id = form_id;
    entries.insert(at, e);
    return e;
}

void unit_soulst::raise_knowledge_level(int32_t list, int32_t form_id, int32_t level)
{
    // Leaving before the lookup matters, as knowledge_entry would otherwise create an entry for a
    // form the soul does not know.
    if (level <= 0) return;
    soul_knowledge_entryst *e = knowledge_entry(list, form_id);
    // An equal level also returns here, so progress already gathered toward the next level is
    // kept.
    if (!e || e->level >= level) return;
    e->level = level;
    e->progress = 0;
}

void unit_soulst::add_knowledge_progress(int32_t list, int32_t form_id, int32_t amount)
{
    soul_knowledge_entryst *e = knowledge_entry(list, form_id);
    if (!e) return;
    e->progress += amount;
    // The price rises with each level. From level 0, 1200 progress pays 500 and then 600, which
    // leaves level 2 with 100 over.
    while (e->progress >= (e->level + 5) * 100) {
        e->progress -= (e->level + 5) * 100;
        ++e->level;
    }
}

namespace {

constexpr int32_t SKILL_RATING_CAP = 3000;

// A percentage 0 to 99 from one draw.
int32_t random_percent() { return int32_t(random_draw() / 21474837u); }

// Pays rating costs out of the record's experience; true when the rating rose
// below the cap.
bool raise_rating(unit_skill &record)
{
  bool rose = false;
  while (record.experience >= (record.rating + 5) * 100) {
    // At the cap the price is still paid but no rating is added, so experience does not pile up
    // without bound and the result stays false.
    record.experience -= (record.rating + 5) * 100;
    if (record.rating < SKILL_RATING_CAP) {
      ++record.rating;
      rose = true;
    }
  }
  return rose;
}

}  // namespace

bool unit_soulst::add_skill_experience(int16_t skill, int32_t amount)
{
  if (skill == -1 || amount <= 0) return false;
  const caste_rawst *caste_raw = world.raws.creatures.get_caste(race, caste);
  if (!caste_raw || !caste_raw->caste_flags.is_set(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return false;
  if (skill < 0 || skill >= CASTE_SKILL_RATES) return false;
  const int32_t rate = caste_raw->skill_rate_improve[skill];
  if (rate == -1) return false;
  // The product is formed in 64 bits, since a large amount times the rate could overflow 32.
  const int32_t scaled = int32_t(int64_t(amount) * rate / 100);
  if (rate < 100) {
    // Small amounts at a slow rate are a run of chances instead of nothing.
    if (scaled == 0 && amount < 100) {
      int32_t kept = 0;
      // With amount 3 and rate 25 the scaled value is 0, so each of the 3 points is kept with a
      // chance of 25 in 100.
      for (int32_t i = 0; i < amount; ++i)
        if (random_percent() < rate) ++kept;
      amount = kept;
    } else {
      amount = scaled;
    }
  } else if (rate > 100) {
    if (scaled == amount) {
      // Rounding has swallowed the bonus here: amount 3 at rate 120 scales to 3 again. Each point
      // then has a chance of 20 in 100 to bring one extra.
      int32_t extra = 0;
      for (int32_t i = 0; i < amount; ++i)
        for (int32_t step = 100; step <= 400; step += 100)
          if (random_percent() + step < rate) ++extra;
      amount = scaled + extra;
    } else {
      amount = scaled;
    }
  }
  auto at = std::lower_bound(skills.begin(), skills.end(), skill,
                             [](const unit_skill *s, int16_t wanted) { return s->skill < wanted; });
  if (at == skills.end() || (*at)->skill != skill) {
    auto *record = new unit_skill();
    record->skill = skill;
    record->experience = amount;
    const bool rose = raise_rating(*record);
    // The search above found no record of this skill, so the insertion cannot be refused and the
    // list takes ownership.
    add_skill_record(record, skills);
    return rose;
  }
  unit_skill &record = **at;
  record.idle_counter = 0;
  if (record.rust_counter > 0) --record.rust_counter;
  if (record.demotion_counter > 0) --record.demotion_counter;
  if (record.rust > 0) {
    // Part of the gain is spent on rust, about one point for every 10 spent. Amount 30 against
    // rust 6 gives d 16 and e 2, leaving rust 4 and 14 to learn with. When e exceeds the rust, the
    // cost is cut to fit: amount 100 against rust 3 costs 20, not 51.
    int32_t d = amount / 2 + 1;
    const int32_t e = d / 10 + 1;
    if (e > record.rust) d = record.rust * 10 - 10;
    record.rust -= std::min(record.rust, e);
    amount -= d;
  }
  // Rust can use up everything: amount 1 costs 1, and an amount scaled to 0 ends at -1, which must
  // not be taken from the experience.
  if (amount <= 0) return false;
  record.experience += amount;
  return raise_rating(record);
}

namespace {

// One step of disuse on a skill's or attribute's counters with the caste's
// idle, rust and demotion thresholds (-1: never). Returns true when a point
// is to be lost.
template <class Record>
bool decay_step(Record &r, int32_t &idle, int32_t idle_at, int32_t rust_at, int32_t demote_at, int32_t rust_cap)
{
  ++idle;
  if (idle_at == -1) {
    // With no threshold the counter would grow for ever, so it is held below the int32 limit.
    idle = std::min(idle, 1000000000);
    return false;
  }
  if (idle < idle_at || rust_at == -1) return false;
  // The counters nest, each restarting when it fills. With thresholds 3, 2 and 4, rust grows every
  // 6 steps and a point is lost every 24. Rust at its cap does not stop the demotion count.
  idle = 0;
  if (++r.rust_counter < rust_at) return false;
  r.rust_counter = 0;
  if (r.rust < rust_cap) ++r.rust;
  if (demote_at == -1) return false;
  if (++r.demotion_counter < demote_at) return false;
  r.demotion_counter = 0;
  return true;
}

}  // namespace

void unit_soulst::decay_skills_and_attributes()
{
  const caste_rawst *caste_raw = world.raws.creatures.get_caste(race, caste);
  if (!caste_raw) return;
  for (int a = 0; a < MENTAL_ATTRIBUTE_COUNT; ++a) {
    unit_attribute &m = mental_attrs[a];
    const int32_t *rates = caste_raw->ment_att_rates[a];
    // The step runs before the value is tested, so the counters advance even at 0. The idle
    // counter is passed apart because attributes and skills name that field differently.
    if (decay_step(m, m.unused_counter, rates[1], rates[2], rates[3], 100) && m.value > 0) --m.value;
  }
  for (unit_skill *s : skills) {
    // Skipped skills do not advance their counters either, and the range test protects the caste
    // tables indexed below.
    if (s->rating <= s->natural_rating || s->skill < 0 || s->skill >= CASTE_SKILL_RATES) continue;
    if (decay_step(*s, s->idle_counter, caste_raw->skill_rate_last_used[s->skill], caste_raw->skill_rate_rust[s->skill],
                   caste_raw->skill_rate_demotion[s->skill], 6) &&
        s->rating > 0)
      --s->rating;
  }
}

void unit_soulst::seed_social_skills()
{
  std::vector<int16_t> skills = {SKILL_PERSUASION,   SKILL_NEGOTIATION, SKILL_LYING,    SKILL_INTIMIDATION,
                                 SKILL_JUDGING_INTENT, SKILL_CONVERSATION, SKILL_COMEDY, SKILL_FLATTERY,
                                 SKILL_CONSOLE,      SKILL_PACIFY};
  personality.filter_social_skills(skills);
  // An empty list must leave here, as there would be no element to draw.
  if (skills.empty()) return;
  // The same skill can be drawn again. At a learn rate of 100, the first 500 buys rating 1
  // exactly, a second waits short of the 600 needed, and a third reaches rating 2 with 400 left.
  for (int round = 0; round < 10; ++round) add_skill_experience(skills[random_below(uint32_t(skills.size()))], 500);
}
