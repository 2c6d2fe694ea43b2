/*
 * Lets a unit read a slab, book or tool and take in what it holds. The reading first gathers two
 * sorted lists without duplicates, the works found in the item's improvements and the secrets a
 * slab names, showing the text on the way. Each work is then gone through for topics, forms and
 * values, and may add secrets of its own. Secrets come last, once that list is complete, because
 * learning one can apply effects to the reader. Lasting knowledge is kept on the reader's
 * historical figure, so a unit without one sees the text but learns nothing from it.
 */
#include "units/written_item_reading.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/figure_plots.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/history_event_hf_learns_secret.h"
#include "history/identity.h"
#include "history/intrigue_plot.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/personality.h"
#include "units/scholar_knowledge.h"
#include "units/secret_learning.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_YOU_ITEM_INTERACTION = 234;
constexpr int16_t COLOR_QUOTED = 3, COLOR_PLAIN = 7;
constexpr int16_t SLAB_OF_SECRET = 6, SLAB_OF_TRUE_NAMES = 26;
constexpr int32_t CIRCUMSTANCE_READ_FIRST_TIME = 193, CIRCUMSTANCE_LEARNED_SECRET = 194,
                  CIRCUMSTANCE_LEARNED_POETIC_FORM = 195, CIRCUMSTANCE_LEARNED_MUSICAL_FORM = 196,
                  CIRCUMSTANCE_LEARNED_DANCE_FORM = 197, CIRCUMSTANCE_READ_WORK = 200;
// Topics and styles a work's references are treated in; only plain and
// taught topics teach.
constexpr int32_t TOPIC_STYLE_PLAIN = 0, TOPIC_STYLE_TAUGHT = 5;
// A work's persuasion is compared with a roll below 50: persuasion 10 succeeds for rolls 0 to 9,
// and 50 or more always does.
constexpr uint32_t PERSUASION_ROLL = 50;
constexpr int16_t SKILL_ROLL_OF_SKILL = 25;

// What the kind of a work teaches by itself: a word of knowledge and its
// bits.
struct work_type_topicst {
    int16_t type;
    int32_t category;
    uint32_t bits;
};
// Each set bit is taught as a topic of its own, so 0x300 stands for two, 0x100 and 0x200. A kind
// that isn't listed teaches nothing by itself.
constexpr work_type_topicst WORK_TYPE_TOPICS[] = {
    {5, 4, 0x100},    {6, 4, 0x800},    {11, 0, 0x20},     {14, 4, 0x300},    {15, 4, 0x700},
    {16, 4, 0x1000},  {17, 4, 0x2000},  {18, 4, 0x4000},   {19, 4, 0xc000},   {20, 4, 0x20000},
    {21, 4, 0xc0000}, {23, 5, 0x800},   {24, 5, 0x800},
};
constexpr int16_t WORK_POEM = 7, WORK_MUSICAL_COMPOSITION = 12, WORK_CHOREOGRAPHY = 13;

// Shows text only in adventure mode, to the player's own adventurer, and with this announcement
// switched on. Learning doesn't depend on it: other readers gain the same knowledge silently.
void tell(const unitst &reader, const std::string &text, int16_t color)
{
    if (text.empty() || gamemode != GAMEMODE_ADVENTURE || world.adventurer != &reader ||
        !is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_YOU_ITEM_INTERACTION))
        return;
    announcement_requestst request;
    request.type = ANNOUNCEMENT_YOU_ITEM_INTERACTION;
    request.color = color;
    request.bright = 1;
    request.display_time = 100;
    add_announcement(world.reports, text, request);
}

// The emptiness test can't be left to tell, because the added quotes would make an empty text look
// filled.
void tell_quoted(const unitst &reader, const std::string &text)
{
    if (!text.empty()) tell(reader, "\"" + text + "\"", COLOR_QUOTED);
}

void feel(unitst &reader, int32_t kind, int32_t subject)
{
    thought_circumstancest thought;
    thought.kind = kind;
    thought.subject = subject;
    thought.strength = 100;
    reader.add_emotion(thought);
}

// What an improvement holding works says of them: their descriptions, as
// far as they have any.
std::string works_description(const std::vector<int32_t> &work_ids)
{
    std::string text;
    for (int32_t id : work_ids) {
        const written_contentst *work = find_in_id_vector_or_null(world.written_contents, id);
        if (!work) continue;
        std::string part;
        work->get_description(part);
        if (part.empty()) continue;
        // The gap goes in only between two descriptions, so works that are not found or have none
        // leave no stray spaces.
        if (!text.empty()) text += "  ";
        text += part;
    }
    return text;
}

// Resolves both ids first and does nothing if either figure is not found. The call at the end goes
// to the overload that takes a figure, not back to this one.
void learn_true_names(unitst &reader, int32_t named_figure)
{
    history_figurest *figure = world.history.find_figure(reader.hist_figure_id);
    if (!figure || !world.history.find_figure(named_figure)) return;
    learn_true_names(*figure, named_figure);
}

// The forms of poems, compositions and dances the work follows.
bool learn_form(unitst &reader, histfig_knowledgest &known, const written_contentst &work)
{
    std::vector<int32_t> *forms = nullptr;
    int32_t circumstance = -1;
    switch (work.type) {
        case WORK_POEM: forms = &known.known_poetic_forms, circumstance = CIRCUMSTANCE_LEARNED_POETIC_FORM; break;
        case WORK_MUSICAL_COMPOSITION:
            forms = &known.known_musical_forms, circumstance = CIRCUMSTANCE_LEARNED_MUSICAL_FORM;
            break;
        case WORK_CHOREOGRAPHY: forms = &known.known_dance_forms, circumstance = CIRCUMSTANCE_LEARNED_DANCE_FORM; break;
        default: return false;
    }
    // The search needs the list sorted, which adding through add_unique_to_binary_vector keeps up.
    // A known form answers false, so rereading brings no new feeling and no practice for it.
    if (work.form_id == -1 || std::binary_search(forms->begin(), forms->end(), work.form_id)) return false;
    add_unique_to_binary_vector(work.form_id, *forms);
    feel(reader, circumstance, work.form_id);
    return true;
}

void learn_secrets(unitst &reader, const itemst &item, const std::vector<int32_t> &secrets)
{
    // Stays null for an item without the artifact flag, and the secret is then recorded without an
    // artifact as its source.
    const artifact_recordst *artifact = (item.flags & ITEM_FLAG_ARTIFACT) ? artifact_record_of(item) : nullptr;
    for (int32_t secret : secrets) {
        // Looked up again for each secret, so the pointer isn't carried over from before the
        // previous secret's effects. Without a figure there is nowhere to keep knowledge, and the
        // rest is dropped.
        history_figurest *figure = world.history.find_figure(reader.hist_figure_id);
        if (!figure) return;
        histfig_knowledgest &known = figure->ensure_knowledge();
        // A secret already known is skipped whole, so its effects are not applied again by a
        // second reading.
        if (std::binary_search(known.known_secrets.begin(), known.known_secrets.end(), secret)) continue;
        add_unique_to_binary_vector(secret, known.known_secrets);
        feel(reader, CIRCUMSTANCE_LEARNED_SECRET, secret);
        // When no interaction comes back, the secret still counts as known and felt, but no
        // effects are applied.
        if (const interactionst *interaction = record_learned_secret(*figure, artifact, secret))
            for_each_secret_effect(*figure, *interaction, [&](interaction_effectst &effect) {
                effect.apply_to_unit(&reader, nullptr, false, std::nullopt, std::nullopt);
            });
        reader.apply_wound_effects(true, true);
        take_up_the_dead(nemesis_recordst::find_by_figure_id(world.nemesis.all, figure->global_id), *figure);
    }
}

}  // namespace

void read_written_item(unitst &reader, itemst &item)
{
    std::vector<int32_t> works, secrets;
    const int16_t type = item.get_type();
    if (const auto *slab = type == ITEM_TYPE_SLAB ? dynamic_cast<const item_slabst *>(&item) : nullptr) {
        tell_quoted(reader, slab->slab_text);
        // A secret is only collected here and learned at the end, while true names are learned at
        // once. A slab that matches either case never reports a lack of writing, even if its text
        // is empty.
        if (slab->engraving_type == SLAB_OF_SECRET && slab->slab_target != -1) {
            add_unique_to_binary_vector(slab->slab_target, secrets);
        } else if (slab->engraving_type == SLAB_OF_TRUE_NAMES && slab->slab_target != -1) {
            learn_true_names(reader, slab->slab_target);
        } else if (slab->slab_text.empty()) {
            tell(reader, "It has no writing.", COLOR_PLAIN);
        }
    }
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (type == ITEM_TYPE_BOOK) {
        // Set by any pages improvement, blank ones included, so a book with blank pages is called
        // blank and not pageless.
        bool has_pages = false;
        if (made)
            for (const itemimprovementst *improvement : made->improvements) {
                const auto *pages = dynamic_cast<const itemimprovement_pagesst *>(improvement);
                if (!pages) continue;
                has_pages = true;
                if (pages->contents.empty()) {
                    tell(reader, "The pages are blank.", COLOR_PLAIN);
                    continue;
                }
                tell(reader, works_description(pages->contents), COLOR_PLAIN);
                // Duplicates are dropped, so a work that appears in several improvements is read
                // once.
                for (int32_t id : pages->contents) add_unique_to_binary_vector(id, works);
            }
        if (!has_pages) tell(reader, "It has no pages.", COLOR_PLAIN);
    }
    // Runs in addition to the slab text and the book pages above, so one item can add works from
    // both its pages and its writing.
    if (made && (type == ITEM_TYPE_BOOK || type == ITEM_TYPE_TOOL || type == ITEM_TYPE_SLAB))
        for (const itemimprovementst *improvement : made->improvements) {
            const auto *writing = dynamic_cast<const itemimprovement_writingst *>(improvement);
            if (!writing || writing->contents.empty()) continue;
            tell(reader, works_description(writing->contents), COLOR_PLAIN);
            for (int32_t id : writing->contents) add_unique_to_binary_vector(id, works);
        }

    // Gathered over all works, so one reading gives at most one practice roll of each kind,
    // however many works the item holds.
    bool learned = false, new_work = false;
    for (int32_t work_id : works) {
        const written_contentst *work = find_in_id_vector_or_null(world.written_contents, work_id);
        if (!work) continue;
        for (const general_refst *ref : work->refs)
            if (const auto *secret = dynamic_cast<const general_ref_interactionst *>(ref))
                add_unique_to_binary_vector(secret->interaction_id, secrets);
        history_figurest *figure = world.history.find_figure(reader.hist_figure_id);
        if (!figure) continue;
        histfig_knowledgest &known = figure->ensure_knowledge();

        for (const work_type_topicst &topic : WORK_TYPE_TOPICS) {
            if (topic.type != work->type) continue;
            // Shifting the top bit out gives 0, which ends the loop after 32 steps.
            for (uint32_t bit = 1; bit != 0; bit <<= 1)
                if ((topic.bits & bit) && reader.learn_topic(known, topic.category, int32_t(bit))) learned = true;
        }
        if (learn_form(reader, known, *work)) learned = true;

        bool value_changed = false;
        for (size_t i = 0; i < work->refs.size(); ++i) {
            const general_refst *ref = work->refs[i];
            // The styles run parallel to the references. A reference without a style gets -1,
            // which matches neither teaching style.
            const int32_t style = i < work->ref_styles.size() ? work->ref_styles[i] : -1;
            if (const auto *value = dynamic_cast<const general_ref_value_levelst *>(ref)) {
                // A persuasive work may move what the reader holds dear.
                if (reader.current_soul && random_below(PERSUASION_ROLL) < uint32_t(std::max(0, work->persuasion))) {
                    bool changed = false;
                    reader.current_soul->personality.shift_value_toward(*value, &changed);
                    value_changed = value_changed || changed;
                }
            } else if (const auto *topic = dynamic_cast<const general_ref_knowledge_scholar_flagst *>(ref)) {
                if ((style == TOPIC_STYLE_PLAIN || style == TOPIC_STYLE_TAUGHT) &&
                    reader.learn_topic(known, topic->knowledge_category, topic->knowledge_flags))
                    learned = true;
            }
        }
        // Done once after all references, not after each shifted value, and only if a value really
        // moved.
        if (value_changed && reader.can_learn() && reader.current_soul) reader.current_soul->personality.set_up_needs();
        // Felt at every reading, while the first-time feeling below needs the work to be missing
        // from the known list.
        feel(reader, CIRCUMSTANCE_READ_WORK, work->id);
        if (!std::binary_search(known.known_written_contents.begin(), known.known_written_contents.end(), work->id)) {
            add_unique_to_binary_vector(work->id, known.known_written_contents);
            feel(reader, CIRCUMSTANCE_READ_FIRST_TIME, work->id);
            new_work = true;
        }
    }
    // The roll's result is ignored; the call is made for the reading skill, and only if some work
    // was new to the reader.
    if (new_work)
        reader.compute_skill_roll(SKILL_ROLL_OF_SKILL, 11, 5, 10, 30, nullptr, nullptr, 2, SKILL_READING, -1);
    // Depends on something actually learned, so rereading a work whose topics and form are known
    // doesn't lead here.
    if (learned)
        reader.compute_skill_roll(SKILL_ROLL_OF_SKILL, 11, 5, 10, 30, nullptr, nullptr, 2,
                                  SKILL_KNOWLEDGE_ACQUISITION, -1);
    learn_secrets(reader, item, secrets);
}
