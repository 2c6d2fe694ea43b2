/*
 * Turns a soul's habits into English sentences and appends them to a text. For each habit,
 * append_habit_text calls habit_sentence, which searches the table by habit and situation and
 * fills the braces of the wording with pronouns for the soul's sex and body-part words of its
 * caste. The table and the order of the caste's words depend on one another: the number in a brace
 * is an index into the array that append_habit_text builds. Nothing is kept between calls, and a
 * missing caste or wording adds nothing.
 */
#include "units/habit_sentences.h"

#include <cctype>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Markers in the table's situation column. ANY is as good as an exact match and ends the search;
// OTHER is used only if no such row is found.
constexpr int16_t ANY = -2, OTHER = -1;

// One wording: for a situation, for any situation, or for the others. A
// text beginning with '^' makes its own opening; the rest follow the
// capitalised subject. Braces name pronoun forms and body-part words.
struct wordingst {
    int16_t habit, situation;
    const char *text;
};

// Each habit from 0 to 64 has an ANY or an OTHER row, so each yields a sentence in whatever
// situation; a new habit without one would be silent in the situations it doesn't list. Texts
// carry no full stop, since append_habit_text adds it, and no subject unless they begin with '^'.
const wordingst WORDINGS[] = {
    {0, 0, "begins to talk in a hushed whisper when {he} is angry"},
    {0, 1, "starts to whisper when {he} is trying to remember something"},
    {0, 2, "whispers when {he}'s nervous"},
    {0, 5, "whispers when {he} is thinking hard about something"},
    {0, OTHER, "usually speaks in a whisper"},
    {1, 0, "talks very quietly when {he} is angry"},
    {1, 2, "keeps {his} voice very quiet when {he} is nervous"},
    {1, OTHER, "speaks very quietly"},
    {2, 0, "talks very loudly when {he} is angry"},
    {2, 3, "gets very loud when {he}'s excited"},
    {2, OTHER, "speaks very loudly"},
    {3, OTHER, "speaks in a monotone"},
    {4, 1, "^{His} voice trails off whenever {he} tries to remember something"},
    {4, 5, "^{His} voice trails off when {he} is thinking about something"},
    {4, OTHER, "^{His} voice has a tendency to trail off when {he}'s speaking"},
    {5, 5, "speaks slowly when {he}'s thinking"},
    {5, OTHER, "speaks very slowly"},
    {6, 2, "talks rapidly when {he}'s nervous"},
    {6, 3, "talks rapidly when {he}'s excited"},
    {6, OTHER, "speaks very rapidly"},
    {7, OTHER, "speaks very deliberately"},
    {8, 0, "mutters under {his} breath when {he}'s angry"},
    {8, 2, "mutters under {his} breath when {he}'s nervous"},
    {8, 5, "mutters under {his} breath when {he}'s thinking"},
    {8, 11, "mutters under {his} breath when {he}'s bored"},
    {8, 12, "mutters under {his} breath when {he}'s annoyed"},
    {8, 1, "mutters under {his} breath when {he}'s trying to remember something"},
    {8, 3, "starts to mutter under {his} breath when {he} gets excited"},
    {8, 6, "^When {he} becomes exasperated, {he} starts to mutter under {his} breath"},
    {8, 7, "^Whenever there's a pause in a conversation, {he} starts to mutter under {his} breath"},
    {8, OTHER, "constantly mutters under {his} breath"},
    {9, 2, "stutters when {he}'s nervous"},
    {9, 3, "stutters when {he}'s excited"},
    {9, OTHER, "speaks with a stutter"},
    {10, OTHER, "talks to inanimate objects"},
    {11, 0, "talks to {himself} when {he}'s angry"},
    {11, 1, "talks to {himself} when {he}'s trying to remember something"},
    {11, 2, "talks to {himself} when {he}'s nervous"},
    {11, 5, "talks to {himself} when {he}'s thinking"},
    {11, 12, "talks to {himself} when {he}'s annoyed"},
    {11, 3, "^When {he} gets excited, {he} often starts talking to {himself}"},
    {11, 6, "starts talking to {himself} when {he} becomes exasperated"},
    {11, 7, "^When there's a pause in a conversation, {he} often starts talking to {himself}"},
    {11, 11, "talks to {himself} whenever {he} gets bored"},
    {11, OTHER, "talks to {himself} all of the time"},
    {12, ANY, "is easily distracted in conversation"},
    {13, ANY, "tells long, pointless stories"},
    {14, ANY, "is very focused in conversation"},
    {15, ANY, "will often pause in conversation to look for the right word"},
    {16, ANY, "touches others while talking to them"},
    {17, ANY, "has a way of arguing with those that are in agreement with {him}"},
    {18, ANY, "fills quiet pauses in conversation with chatter"},
    {19, ANY, "pauses before speaking"},
    {20, ANY, "talks about others behind their backs"},
    {21, ANY, "interrupts others when they are speaking"},
    {22, ANY, "gives incredibly vague answers to questions"},
    {23, ANY, "will without fail turn any conversation to {himself}"},
    {24, ANY, "rarely speaks"},
    {25, ANY, "rarely starts conversations"},
    {26, ANY, "has the habit of answering questions with questions"},
    {27, 1, "repeatedly snaps {his} {w1} when {he} is trying to remember something"},
    {27, 2, "often snaps {his} {w1} when {he}'s nervous"},
    {27, 3, "snaps {his} {w1} repeatedly when {he}'s excited"},
    {27, 10, "always snaps {his} {w1} when {he}'s greeting somebody"},
    {27, 11, "often snaps {his} {w1} when {he}'s bored"},
    {27, OTHER, "has a habit of snapping {his} {w1}"},
    {28, 2, "drums {his} {w1} when {he}'s nervous"},
    {28, 5, "drums {his} {w1} when {he}'s thinking"},
    {28, 11, "drums {his} {w1} when {he}'s bored"},
    {28, 12, "drums {his} {w1} when {he}'s annoyed"},
    {28, OTHER, "has a habit of drumming {his} {w1}"},
    {29, 2, "scratches {his} {w2} when {he}'s nervous"},
    {29, 5, "scratches {his} {w2} when {he}'s thinking"},
    {29, OTHER, "often scratches {his} {w2}"},
    {30, 1, "scratches {his} {w3} when {he} is trying to remember something"},
    {30, 5, "scratches {his} {w3} when {he}'s thinking"},
    {30, OTHER, "often scratches {his} {w3}"},
    {31, 1, "scratches {his} {w4} when {he} is trying to remember something"},
    {31, 5, "scratches {his} {w4} when {he}'s thinking"},
    {31, OTHER, "often scratches {his} {w4}"},
    {32, ANY, "often rubs {his} {w5}"},
    {33, 0, "points with {his} {w0} when {he} is angry"},
    {33, 9, "points with {his} {w0} when {he}'s speaking"},
    {33, OTHER, "points with {his} {w0} a lot"},
    {34, 2, "runs {his} {w1} through {his} {w7} when {he}'s nervous"},
    {34, 5, "runs {his} {w1} through {his} {w7} when {he}'s thinking"},
    {34, OTHER, "often runs {his} {w1} through {his} {w7}"},
    {35, 2, "cracks {his} {w8} when {he}'s nervous"},
    {35, 11, "cracks {his} {w8} when {he}'s bored"},
    {35, OTHER, "often cracks {his} {w8}"},
    {36, ANY, "has a very distinctive laugh"},
    {37, ANY, "cackles when {he} laughs"},
    {38, ANY, "laughs very loudly"},
    {39, ANY, "laughs silently"},
    {40, ANY, "has a nervous laugh"},
    {41, ANY, "laughs at {his} own jokes"},
    {42, ANY, "walks as if in a terrible hurry whenever {he} goes anywhere"},
    {43, ANY, "skips when {he} walks"},
    {44, ANY, "walks with a confident stride"},
    {45, ANY, "holds {himself} very rigidly"},
    {46, ANY, "slouches"},
    {47, 2, "chews {his} {w9} when {he}'s nervous"},
    {47, 5, "chews {his} {w9} when {he}'s thinking"},
    {47, OTHER, "often chews {his} {w9}"},
    {48, 2, "chews the inside of {his} {w10} when {he}'s nervous"},
    {48, 5, "chews the inside of {his} {w10} when {he}'s thinking"},
    {48, OTHER, "often chews the inside of {his} {w10}"},
    {49, 2, "bites {his} {w11} when {he}'s nervous"},
    {49, 11, "bites {his} {w11} when {he}'s bored"},
    {49, OTHER, "bites {his} {w11}"},
    {50, 10, "hugs others when {he}'s greeting somebody"},
    {50, OTHER, "likes to hug others"},
    {51, ANY, "smiles nervously"},
    {52, 0, "^{His} {w14} move about wildly when {he} is angry"},
    {52, 3, "^{His} {w14} move about wildly when {he}'s excited"},
    {52, OTHER, "^{His} {w14} move about when {he}'s speaking"},
    {53, 2, "taps {his} {w12} when {he}'s nervous"},
    {53, 11, "taps {his} {w12} when {he}'s bored"},
    {53, OTHER, "often taps {his} {w12}"},
    {54, 2, "lowers {his} {w5} when {he}'s nervous"},
    {54, 10, "lowers {his} {w5} when {he}'s greeting somebody"},
    {54, OTHER, "often lowers {his} {w5}"},
    {55, ANY, "stares at others"},
    {56, ANY, "winks at others"},
    {57, 6, "rolls {his} {w5} when {he} becomes exasperated"},
    {57, 12, "rolls {his} {w5} when {he}'s annoyed"},
    {57, OTHER, "often rolls {his} {w5}"},
    {58, 6, "blows out {his} breath when {he} becomes exasperated"},
    {58, OTHER, "often blows out {his} breath"},
    {59, 4, "breathes in sharply when {he}'s surprised"},
    {59, OTHER, "often breathes in sharply"},
    {60, 5, "clicks {his} {w15} when {he}'s thinking"},
    {60, OTHER, "often clicks {his} {w15}"},
    {61, 5, "sticks out {his} {w15} when {he}'s thinking"},
    {61, OTHER, "often sticks out {his} {w15}"},
    {62, 2, "licks {his} {w9} when {he}'s nervous"},
    {62, OTHER, "often licks {his} {w9}"},
    {63, 13, "stretches whenever {he} is sitting down"},
    {63, 14, "stretches whenever {he} stands up"},
    {63, OTHER, "often stretches"},
    {64, ANY, "bounces {his} {w16} whenever {he} is sitting down"},
};

std::string capitalised(std::string s)
{
    // The cast matters: toupper is undefined for negative values other than EOF, which a plain
    // char may hold. Only the first byte is changed, and an empty string comes back as it is.
    if (!s.empty()) s[0] = char(std::toupper((unsigned char)s[0]));
    return s;
}

}  // namespace

// Picks a row, then copies its text with the braces filled in. Habit 8 in situation 2 with sex 1
// gives "He mutters under his breath when he's nervous"; in situation 9, which has no row for
// habit 8, it gives "He constantly mutters under his breath". An unknown habit gives an empty
// string.
std::string habit_sentence(int16_t habit, int16_t situation, int8_t sex, const std::string *const words[17])
{
    const char *chosen = nullptr;
    for (const wordingst &w : WORDINGS) {
        if (w.habit != habit) continue;
        if (w.situation == situation || w.situation == ANY) {
            chosen = w.text;
            break;
        }
        // Only noted, without a break, because an exact row further down must still win. If a
        // habit had several OTHER rows, the last would count.
        if (w.situation == OTHER) chosen = w.text;
    }
    if (!chosen) return {};
    // A sex other than 1 or 0 takes the neuter forms. `him` and `his` stay separate keys although
    // both read "her" for sex 0.
    const char *he = sex == 1 ? "he" : sex == 0 ? "she" : "it";
    const char *him = sex == 1 ? "him" : sex == 0 ? "her" : "it";
    const char *his = sex == 1 ? "his" : sex == 0 ? "her" : "its";
    const char *himself = sex == 1 ? "himself" : sex == 0 ? "herself" : "itself";
    std::string out;
    const char *p = chosen;
    // Without '^' the sentence opens with "He ", "She " or "It ". With it the text supplies the
    // opening: habit 4 in situation 5 with sex 0 gives "Her voice trails off when she is thinking
    // about something".
    if (*p == '^') ++p;
    else out = capitalised(he) + " ";
    while (*p) {
        if (*p != '{') {
            out += *p++;
            continue;
        }
        // An unclosed brace takes the rest of the text as its key; `p` then stops at the
        // terminating zero and the loop ends instead of running past it.
        const char *end = p;
        while (*end && *end != '}') ++end;
        const std::string key(p + 1, end);
        p = *end ? end + 1 : end;
        // A key that matches none of these branches adds nothing, so a misspelt pronoun key
        // vanishes from the sentence without a sign.
        if (key == "he") out += he;
        else if (key == "him") out += him;
        else if (key == "his") out += his;
        else if (key == "himself") out += himself;
        else if (key == "His") out += capitalised(his);
        else if (key.size() > 1 && key[0] == 'w') {
            // Takes the digits after the w: "w12" reads entry 12. stoi throws if no number
            // follows, so a new key beginning with w needs one. A number above 16 or a null entry
            // adds nothing.
            const int slot = std::stoi(key.substr(1));
            if (slot >= 0 && slot < 17 && words[slot]) out += *words[slot];
        }
    }
    return out;
}

// Adds to what `text` already holds. The caste comes from the soul's own race and caste numbers;
// if the lookup finds none, `text` stays unchanged.
void append_habit_text(const unit_soulst &soul, std::string &text)
{
    const caste_rawst *caste = world.raws.creatures.get_caste(soul.race, soul.caste);
    if (!caste) return;
    // The position is the number used in the wordings: {w1} is the fingers, {w7} the hair, {w16}
    // the leg. Inserting an entry shifts the meaning of every later number, so new words belong at
    // the end, with both array sizes and the bound in habit_sentence raised together.
    const std::string *const words[17] = {
        &caste->mannerism_finger,   &caste->mannerism_fingers, &caste->mannerism_nose,   &caste->mannerism_ear,
        &caste->mannerism_head,     &caste->mannerism_eyes,    &caste->mannerism_mouth,  &caste->mannerism_hair,
        &caste->mannerism_knuckles, &caste->mannerism_lips,    &caste->mannerism_cheek,  &caste->mannerism_nails,
        &caste->mannerism_feet,     &caste->mannerism_arms,    &caste->mannerism_hands,  &caste->mannerism_tongue,
        &caste->mannerism_leg};
    for (const personality_mannerismst *m : soul.personality.mannerism) {
        if (!m) continue;
        const std::string sentence = habit_sentence(m->type, m->situation, soul.sex, words);
        // Skipped before the stop is added, so a habit without a wording leaves no stray stop in
        // the text.
        if (sentence.empty()) continue;
        text += sentence;
        // Two spaces follow each sentence, the last one included, so the next append needs no
        // separator of its own.
        text += ".  ";
    }
}
