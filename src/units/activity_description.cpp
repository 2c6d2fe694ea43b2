/*
 * Sends a description of one activity event to a callback as marked-up text: first the event's
 * title, then its paragraphs. The event's type picks the source: a fixed sentence, a knowledge
 * topic, the first tagged item, or, for a performance, the history event, written work and art
 * forms it refers to, looked up by id in the world. A small helper passes each paragraph to the
 * callback and counts it. The count lets a performance that produced nothing, like other cases
 * that find no data, fall through to one default sentence.
 */
#include "units/activity_description.h"

#include <cctype>
#include <vector>

#include "defs/d_init.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/art_forms.h"
#include "history/history_text_context.h"
#include "history/knowledge_topics.h"
#include "history/world_history.h"
#include "objects/item.h"
#include "core/game_mode.h"
#include "units/activity.h"
#include "world/world.h"

namespace {

const char *const DEFAULT_TEXT = "There is no specific information for this activity.";

// Wraps the callback for the length of one description. The title is sent to the callback
// directly, so the count covers body paragraphs alone.
class describer {
public:
    explicit describer(const std::function<void(const std::string &)> &parse) : parse(parse) {}

    void paragraph(const std::string &text)
    {
        parse("[B]" + text);
        ++paragraphs;
    }
    int32_t paragraphs = 0;
    // Held by reference, not copied: the function passed to the constructor must outlive the
    // describer.
    const std::function<void(const std::string &)> &parse;
};

// The sentences name the topic's content, not its short label.
std::string topic_text(const activity_topicst &topic)
{
    if (topic.kind != 0)
        return "";
    const char *text = knowledge_topic_description(topic.category, uint32_t(topic.flag));
    // A std::string must not be built from a null pointer, so a topic without a description
    // becomes empty text.
    return text ? text : "";
}

std::string ordinal(int32_t n)
{
    std::string out;
    number_to_ordinal(n, out, false);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

template <class T>
T *by_id(const std::vector<T *> &list, int32_t id)
{
    return find_in_id_vector_or_null(list, id);
}

std::string form_name(const namest *name, const char *fallback)
{
    // Covers both a form that was not found (null name) and one that was found but never named;
    // either way the sentence reads "an example of poetry" or the like.
    if (!name || !name->has_name)
        return fallback;
    std::string out;
    name->get_translated_name(out, true, false);
    return out;
}

// "The Song of Dawn is an example of <form>.  <description>"
void example_paragraph(describer &d, const written_contentst &content, const namest *form,
                       const char *fallback)
{
    std::string description;
    content.get_description(description);
    d.paragraph(content.title + " is an example of " + form_name(form, fallback) + ".  " +
                description);
}

template <class Form>
void description_paragraph(describer &d, const Form &form)
{
    std::string description;
    form.get_description(description);
    d.paragraph(description);
}

// The place of position p in a poem of the form.
std::string poem_place(const poetic_formst &form, int32_t p)
{
    const std::vector<poetic_form_partst *> &parts = form.parts;
    // A form made of one short, unrepeated stanza is followed line by line, so here p is a
    // zero-based line: p = 2 gives the ordinal of 3. In any other form p is an index into the
    // parts. This test comes before the range check because a line number may exceed the number of
    // parts.
    if (parts.size() == 1 && !(parts[0]->flags & POETIC_PART_VERSE_PARAGRAPH) &&
        parts[0]->stanza_lines <= 5 && parts[0]->max_count == 1)
        return "the " + ordinal(p + 1) + " line";
    if (p < 0 || p >= int32_t(parts.size()))
        return "";
    // Stanzas and verse paragraphs are numbered separately. For the parts stanza, verse paragraph,
    // stanza and p = 2, the totals are 2 and 1 and stanza_number is 2, giving the second stanza; p
    // = 1 gives "the verse paragraph". The loop runs on past p because the totals decide whether
    // an ordinal is needed at all.
    int32_t stanzas = 0, verses = 0, stanza_number = 0, verse_number = 0;
    for (int32_t i = 0; i < int32_t(parts.size()); ++i) {
        const bool verse = parts[size_t(i)]->flags & POETIC_PART_VERSE_PARAGRAPH;
        (verse ? verses : stanzas) += 1;
        if (i == p)
            (verse ? verse_number : stanza_number) = verse ? verses : stanzas;
    }
    if (parts[size_t(p)]->flags & POETIC_PART_VERSE_PARAGRAPH)
        return verses == 1 ? "the verse paragraph" : "the " + ordinal(verse_number) + " verse paragraph";
    return stanzas == 1 ? "the stanza" : "the " + ordinal(stanza_number) + " stanza";
}

// Words a passage's link to a theme. first and second are -1 when the form has no such theme, so
// ref must be checked for >= 0 or an unset reference would match them. With word " of", a match on
// first gives " of the theme" if the form has one theme and " of the first theme" if it has more.
// A third or later theme gets the otherwise text.
std::string theme_reference(int32_t ref, int32_t first, int32_t second, int32_t themes,
                            const char *word, const char *otherwise)
{
    if (ref >= 0 && ref == first)
        return std::string(word) + (themes == 1 ? " the theme" : " the first theme");
    if (ref >= 0 && ref == second)
        return std::string(word) + " the second theme";
    return otherwise;
}

// "the introduction, the theme and a verse" for section s of the form; empty
// when the section does not exist.
std::string passage_list(const musical_formst &form, int32_t s)
{
    if (s < 0 || s >= int32_t(form.structure.size()))
        return "";
    // Indexes of the first two theme passages (type 10) and the number of themes in the form.
    // Passage types 1, 10, 5, 10 give first = 1, second = 3, themes = 2.
    int32_t first = -1, second = -1, themes = 0;
    for (int32_t i = 0; i < int32_t(form.passages.size()); ++i) {
        if (form.passages[size_t(i)]->type != 10)
            continue;
        if (themes == 0)
            first = i;
        else if (themes == 1)
            second = i;
        ++themes;
    }
    std::vector<std::string> phrases;
    const musical_form_segmentst &section = *form.structure[size_t(s)];
    // At most three passages are read, whatever passage_count says.
    for (int32_t k = 0; k < section.passage_count && k < 3; ++k) {
        const int32_t index = section.passages[k];
        // Indexes outside the form's passages are skipped. If no phrase is left the result is
        // empty, and the callers then drop the whole sentence.
        if (index < 0 || index >= int32_t(form.passages.size()))
            continue;
        const musical_form_passagest &passage = *form.passages[size_t(index)];
        switch (passage.type) {
        case 0: phrases.push_back("a simple passage"); break;
        case 1: phrases.push_back("the introduction"); break;
        case 2:
        case 3:
            phrases.push_back(std::string(passage.type == 2 ? "the exposition" : "a recapitulation") +
                              theme_reference(passage.theme, first, second, themes, " of",
                                              " of the previous passage"));
            break;
        case 4: phrases.push_back("the synthesis of previous passages"); break;
        case 5: phrases.push_back("a verse"); break;
        case 6: phrases.push_back("a chorus"); break;
        case 7: phrases.push_back("the finale"); break;
        case 8: phrases.push_back("the coda"); break;
        case 9: phrases.push_back("a bridge-passage"); break;
        case 10:
            // The sole theme is just "the theme"; "first" appears once there is a second to tell
            // it from. Themes after the second also read "the theme".
            phrases.push_back(std::string("the ") +
                              (index == first && themes > 1 ? "first " : index == second ? "second " : "") +
                              "theme");
            break;
        case 11:
            phrases.push_back("a series of variations" +
                              theme_reference(passage.theme, first, second, themes, " on", ""));
            break;
        default: break;
        }
    }
    std::string out;
    for (size_t i = 0; i < phrases.size(); ++i) {
        out += phrases[i];
        // Counts the current phrase too, so 2 means one more follows. Three phrases give ", "
        // after the first, " and " after the second and nothing after the last: "a, b and c".
        const size_t remaining = phrases.size() - i;
        if (remaining > 2)
            out += ", ";
        else if (remaining == 2)
            out += " and ";
    }
    return out;
}

// The words sung to a musical form: its written poem, or the form of the words.
void lyrics_of(const musical_formst *music, const written_contentst *&lyrics,
               const poetic_formst *&words)
{
    // Both results are set before the early return, because the caller passes in uninitialised
    // pointers.
    lyrics = nullptr;
    words = nullptr;
    if (!music)
        return;
    const written_contentst *c = by_id(world.written_contents, music->written_content_id);
    // A written poem takes precedence and brings its own form. Content that is missing or of
    // another type leaves lyrics null, and the music's own poetic form is used.
    if (c && c->type == WRITTEN_CONTENT_POEM) {
        lyrics = c;
        words = by_id(world.poetic_forms, c->form_id);
    } else {
        words = by_id(world.poetic_forms, music->poetic_form_id);
    }
}

// Writes up to four paragraphs: the composition, its musical form, the sung poem, then the poem's
// form. Each is left out when its object is null, so callers may pass null for either argument.
void music_paragraphs(describer &d, const written_contentst *composition,
                      const musical_formst *music)
{
    const written_contentst *lyrics;
    const poetic_formst *words;
    lyrics_of(music, lyrics, words);
    if (composition)
        example_paragraph(d, *composition, music ? &music->name : nullptr, "musical composition");
    if (music)
        description_paragraph(d, *music);
    if (lyrics)
        example_paragraph(d, *lyrics, words ? &words->name : nullptr, "poetry");
    if (words)
        description_paragraph(d, *words);
}

void describe_performance(describer &d, const activity_event_performancest &e)
{
    const int32_t p = e.play_order_index;
    const written_contentst *content = by_id(world.written_contents, e.written_work_id);
    switch (e.performance_type) {
    case 0: {
        // If the history event can't be found nothing is written, and the caller falls back to the
        // default text.
        if (const history_eventst *h = world.history.find_event(e.subject_id)) {
            std::string sentence;
            h->get_sentence(sentence, history_text_contextst{});
            d.paragraph(sentence);
        }
        break;
    }
    case 1: {
        // Work of the wrong type is treated as absent, so its form_id is never looked up among
        // poetic forms; the event's own poetic_form_id is used instead. Music and dance below
        // follow the same rule.
        if (content && content->type != WRITTEN_CONTENT_POEM)
            content = nullptr;
        const poetic_formst *form = by_id(world.poetic_forms, content ? content->form_id : e.poetic_form_id);
        // -1 means no position. It has to be stopped here, since poem_place does not check the
        // range of p for a single-stanza form.
        if (form && p != -1) {
            const std::string place = poem_place(*form, p);
            if (!place.empty())
                d.paragraph("The performance is at " + place + ".");
        }
        if (content)
            example_paragraph(d, *content, form ? &form->name : nullptr, "poetry");
        if (form)
            description_paragraph(d, *form);
        break;
    }
    case 2: {
        if (content && content->type != WRITTEN_CONTENT_MUSICAL_COMPOSITION)
            content = nullptr;
        const musical_formst *music =
            by_id(world.musical_forms, content ? content->form_id : e.musical_form_id);
        if (music && p != -1) {
            const std::string list = passage_list(*music, p);
            if (!list.empty())
                d.paragraph("The performance is at " + list + ".");
        }
        music_paragraphs(d, content, music);
        break;
    }
    case 3: {
        if (content && content->type != WRITTEN_CONTENT_CHOREOGRAPHY)
            content = nullptr;
        const dance_formst *dance = by_id(world.dance_forms, content ? content->form_id : e.dance_form_id);
        const written_contentst *composition = nullptr;
        const musical_formst *music = nullptr;
        // The accompaniment comes from the dance form, not from the event: its composition if that
        // is a musical one, else its musical form.
        if (dance) {
            composition = by_id(world.written_contents, dance->musical_composition_id);
            if (composition && composition->type != WRITTEN_CONTENT_MUSICAL_COMPOSITION)
                composition = nullptr;
            music = by_id(world.musical_forms,
                          composition ? composition->form_id : dance->musical_form_id);
        }
        // For a dance the position counts sections of the accompanying music, so without music
        // there is no place to report.
        if (dance && music && p != -1) {
            const std::string list = passage_list(*music, p);
            if (!list.empty())
                d.paragraph("The dance has reached the point where its accompaniment is at " + list + ".");
        }
        if (content)
            example_paragraph(d, *content, dance ? &dance->name : nullptr, "choreography");
        if (dance)
            description_paragraph(d, *dance);
        music_paragraphs(d, composition, music);
        break;
    }
    default:
        break;
    }
}

} // namespace

void describe_activity_event(const activity_eventst &event, int32_t name_index,
                             const std::function<void(const std::string &)> &parse)
{
    std::string name;
    event.get_name(name, name_index);
    parse("  [C:3:0:1]" + name + "[C:7:0:0]  ");
    describer d(parse);
    // Each case either writes its text and returns, or breaks to reach the default sentence at the
    // end.
    switch (event.get_type()) {
    case ACTIVITY_EVENT_SOCIALIZE:
        d.paragraph("This organizational activity will branch into specific social events.");
        return;
    case ACTIVITY_EVENT_WORSHIP:
        d.paragraph("This organizational activity will branch into specific worship events.");
        return;
    case ACTIVITY_EVENT_PLAY:
        d.paragraph("This organizational activity will branch into specific play events.");
        return;
    case ACTIVITY_EVENT_PONDER_TOPIC:
    case ACTIVITY_EVENT_DISCUSS_TOPIC:
    case ACTIVITY_EVENT_TEACH_TOPIC: {
        // The static casts in this switch rely on get_type alone, so a class that reports one of
        // these types must be the class cast to here.
        const auto &e = static_cast<const activity_event_topicst &>(event);
        const char *verb = event.get_type() == ACTIVITY_EVENT_PONDER_TOPIC    ? "considered"
                           : event.get_type() == ACTIVITY_EVENT_DISCUSS_TOPIC ? "discussed"
                                                                              : "taught";
        d.paragraph(std::string("The topic being ") + verb + " is " + topic_text(e.topic) + ".");
        return;
    }
    case ACTIVITY_EVENT_WRITE: {
        const auto &e = static_cast<const activity_event_writest &>(event);
        // With no topic set, the event gets the default text.
        if (e.topic.kind == 0) {
            d.paragraph("The topic being written about is " + topic_text(e.topic) + ".");
            return;
        }
        break;
    }
    case ACTIVITY_EVENT_READ:
    case ACTIVITY_EVENT_COPY_WRITTEN_CONTENT: {
        // Uses the first tagged item without looking at its role. With no tagged item, or one no
        // longer in the world's list, the default text is used.
        const itemst *item = event.tagged_items.empty()
                                 ? nullptr
                                 : find_in_id_vector_or_null(world.items.all_items,
                                                             event.tagged_items[0]->item_id);
        if (item) {
            // Adventure mode asks for the detailed description; other modes do so when the init
            // flag is set.
            const bool detail = gamemode == GAMEMODE_ADVENTURE ||
                                d_init.play_flags.is_set(D_INIT_PLAY_SHOW_ALL_HISTORY_IN_KEEP_MODE);
            std::string text;
            make_item_description(*item, text, detail);
            d.paragraph(text);
            return;
        }
        break;
    }
    case ACTIVITY_EVENT_PERFORMANCE:
        describe_performance(d, static_cast<const activity_event_performancest &>(event));
        // A story whose event is not found, or a performance type outside 0 to 3, leaves the count
        // at 0.
        if (d.paragraphs > 0)
            return;
        break;
    default:
        break;
    }
    d.paragraph(DEFAULT_TEXT);
}
