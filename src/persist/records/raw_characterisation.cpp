/*
 * Stores the definitions of a world as counted lists of strings and numbers, and brings older
 * files up to the present form while reading. The reader follows the writer's order, skips what
 * the file's version lacks and fills in defaults. Once the record is in, creatures of old files
 * are rewritten by convert_generated_creature, with a key found by werebeast_layering_key, and
 * check_duplicates then thins the token lists. A failed read returns at once and leaves the record
 * partly filled, so it must not be used after a false result.
 */
#include "persist/records/raw_characterisation.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "core/compressed_file.h"
#include "core/errorlog.h"

namespace {

// Gates for the reader. This and the next four are each the first version whose files hold the
// data in question.
constexpr int32_t MUSIC_TOKENS_VERSION = 2070;
constexpr int32_t SOUND_TOKENS_VERSION = 2071;
constexpr int32_t EARLIEST_COMPATIBLE_VERSION = 2078;
constexpr int32_t CONTENT_NAMES_VERSION = 2048;
constexpr int32_t DISPLAYED_VERSIONS_VERSION = 2052;
// Unlike the gates above, this is the last version, itself included, to which a step applies.
constexpr int32_t LAST_UNCONVERTED_CREATURES_VERSION = 2079;
// The most entries a list of the record may hold; a larger count is damage.
constexpr int32_t MAX_ENTRIES = 10000000;

// Labels of the token lists in the order the duplicate check walks them.
struct duplicate_listst {
    raw_token_kind kind;
    const char *label;
};
// Almost the file order of raw_token_kind, but building comes after body_detail_plan here and
// after item there. The lists are checked independently, so the order shows only in the sequence
// of the log lines.
constexpr duplicate_listst DUPLICATE_ORDER[] = {
    {RAW_TOKEN_INORGANIC, "inorganic"},
    {RAW_TOKEN_PLANT, "plant"},
    {RAW_TOKEN_CREATURE_BODY, "creaturebody"},
    {RAW_TOKEN_CREATURE_BODY_GLOSS, "creaturebodygloss"},
    {RAW_TOKEN_CREATURE, "creature"},
    {RAW_TOKEN_ITEM, "item"},
    {RAW_TOKEN_ENTITY, "entity"},
    {RAW_TOKEN_WORD, "word"},
    {RAW_TOKEN_SYMBOL, "symbol"},
    {RAW_TOKEN_TRANSLATION, "translation"},
    {RAW_TOKEN_COLOR, "color"},
    {RAW_TOKEN_SHAPE, "shape"},
    {RAW_TOKEN_COLOR_PATTERN, "color_pattern"},
    {RAW_TOKEN_REACTION, "reaction"},
    {RAW_TOKEN_MATERIAL_TEMPLATE, "material_template"},
    {RAW_TOKEN_TISSUE_TEMPLATE, "tissue_template"},
    {RAW_TOKEN_BODY_DETAIL_PLAN, "body_detail_plan"},
    {RAW_TOKEN_BUILDING, "building"},
    {RAW_TOKEN_CREATURE_VARIATION, "creature_variation"},
    {RAW_TOKEN_INTERACTION, "interaction"},
    {RAW_TOKEN_TEXT_SET, "text_set"},
    {RAW_TOKEN_MUSIC, "music"},
    {RAW_TOKEN_SOUND, "sound"},
};
// A new token kind needs a row in the table, or the build stops. Only the number of rows is
// compared, not that each kind appears once.
static_assert(std::size(DUPLICATE_ORDER) == RAW_TOKEN_KIND_COUNT);

// The order carries meaning: when a line holds several of these words, the one furthest down the
// table wins. They are matched in lower case as they stand here.
constexpr const char *ANIMAL_WORDS[] = {
    "anteater", "antelope", "ape", "armadillo", "badger", "bear", "beaver", "bison", "buffalo", "bull",
    "capybara", "camel", "cat", "cavy", "chameleon", "chinchilla", "civet", "coati", "coyote", "deer",
    "donkey", "elephant", "elk", "fox", "gecko", "gila monster", "giraffe", "goat", "gopher", "hare",
    "hedgehog", "horse", "hyena", "iguana", "jackal", "kangaroo", "koala", "lemur", "lizard", "llama",
    "loris", "mammoth", "marmot", "mole", "mongoose", "monitor", "moose", "monkey", "mouse", "opossum",
    "panda", "pangolin", "panther", "pig", "porcupine", "rabbit", "raccoon", "rat", "rhinoceros", "sheep",
    "shrew", "skink", "skunk", "sloth", "squirrel", "tapir", "tortoise", "warthog", "weasel", "wolf",
    "wombat", "zebra",
};
static_assert(std::size(ANIMAL_WORDS) == 72);

std::string layering_key_of(const std::string &word)
{
    // The one word with a key of its own; the general rule below would give WEREBEAST_MONITOR.
    if (word == "monitor") return "WEREBEAST_MONITOR_LIZARD";
    std::string key = "WEREBEAST_";
    // Spaces become underscores and letters upper case, so "gila monster" gives
    // WEREBEAST_GILA_MONSTER. The cast is needed because toupper is undefined for negative char
    // values.
    for (char c : word) key += c == ' ' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// Reads a list length and fails the file as damaged when it is above MAX_ENTRIES, before a caller
// starts to loop on it.
bool read_count(compressed_filest &file, int32_t &count, const char *what)
{
    if (!file.read_record_count(count, what)) return false;
    if (count > MAX_ENTRIES) return file.fail_damaged(std::string(what) + " count out of range");
    return true;
}

bool write_strings(compressed_filest &file, const std::vector<std::string> &list)
{
    if (!file.write_int32(int32_t(list.size()))) return false;
    for (const std::string &s : list)
        if (!file.write_string(s)) return false;
    return true;
}

bool read_strings(compressed_filest &file, std::vector<std::string> &list, const char *what)
{
    list.clear();
    int32_t count = 0;
    if (!read_count(file, count, what)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string s;
        if (!file.read_string(s)) return false;
        list.push_back(std::move(s));
    }
    return true;
}

} // namespace

std::string werebeast_layering_key(const std::string &line)
{
    std::string key;
    if (line.size() < 12 || line.compare(0, 9, "[DESCRIPT") != 0) return key;
    // There is no break, so later matches replace earlier ones. A line with "wolf" before "bear"
    // still gives WEREBEAST_WOLF, because wolf stands later in the table.
    for (const char *word : ANIMAL_WORDS)
        if (line.find(word) != std::string::npos) key = layering_key_of(word);
    return key;
}

// Works in two passes: the first only gathers facts, the second changes the lines. A creature that
// misses one of the four conditions is therefore left exactly as it was.
void convert_generated_creature(std::vector<std::string> &lines)
{
    bool generated = false, default_graphics = false, night_hunter = false;
    std::string key;
    for (const std::string &line : lines) {
        if (line == "[GENERATED]") generated = true;
        if (line == "[PROCEDURAL_CREATURE_GRAPHICS:DEFAULT]") default_graphics = true;
        if (line == "[NIGHT_CREATURE_HUNTER]") night_hunter = true;
        // With several description lines that name an animal, the last one decides.
        const std::string found = werebeast_layering_key(line);
        if (!found.empty()) key = found;
    }
    if (!generated || !default_graphics || !night_hunter || key.empty()) return;
    // Walks from the end so that an erase does not move lines still to be visited. The test before
    // the decrement also ends the loop properly for an unsigned index and an empty list.
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i] == "[PROCEDURAL_CREATURE_GRAPHICS:DEFAULT]" || lines[i].rfind("[PCG_LAYERI", 0) == 0)
            lines.erase(lines.begin() + std::ptrdiff_t(i));
    // The pair goes to the end of the text, graphics line first. Since old lines of both sorts
    // were removed above, running the conversion again gives the same text.
    lines.push_back("[PROCEDURAL_CREATURE_GRAPHICS:DEFAULT]");
    lines.push_back("[PCG_LAYERING:" + key + "]");
}

bool raw_characterisationst::write_file(compressed_filest &file) const
{
    for (const auto &kind : generated_texts) {
        file.write_int32(int32_t(kind.size()));
        for (const std::vector<std::string> &entry : kind) write_strings(file, entry);
    }
    for (const auto &list : tokens) write_strings(file, list);
    file.write_int32(int32_t(generation_runs.size()));
    // No length is stored per run: it is two numbers for each of the eight generated kinds, 16 in
    // all. Adding a generated kind changes this layout, and the reader would then need a version
    // gate.
    for (const raw_generation_runst &run : generation_runs)
        for (int32_t v : run.counts) file.write_int32(v);
    write_strings(file, content_ids);
    file.write_int_vector(content_versions);
    file.write_int_vector(content_earliest_compatible);
    file.write_int32(int32_t(content_paths.size()));
    for (const std::filesystem::path &path : content_paths) file.write_string(path.string());
    write_strings(file, content_names);
    write_strings(file, content_displayed_versions);
    return !file.failed();
}

bool raw_characterisationst::read_file(compressed_filest &file, int32_t file_version)
{
    for (auto &kind : generated_texts) {
        kind.clear();
        int32_t count = 0;
        if (!read_count(file, count, "generated definition")) return false;
        for (int32_t i = 0; i < count; ++i) {
            kind.emplace_back();
            if (!read_strings(file, kind.back(), "definition line")) return false;
        }
    }
    for (int32_t k = 0; k < RAW_TOKEN_KIND_COUNT; ++k) {
        // Cleared ahead of the gates, so a skipped list ends empty and keeps nothing from before.
        // A file of version 2070 has music tokens but no sound tokens.
        tokens[k].clear();
        if (k == RAW_TOKEN_MUSIC && file_version < MUSIC_TOKENS_VERSION) continue;
        if (k == RAW_TOKEN_SOUND && file_version < SOUND_TOKENS_VERSION) continue;
        if (!read_strings(file, tokens[k], "definition token")) return false;
    }
    generation_runs.clear();
    int32_t runs = 0;
    if (!read_count(file, runs, "generation run")) return false;
    for (int32_t i = 0; i < runs; ++i) {
        raw_generation_runst run;
        for (int32_t &v : run.counts)
            if (!file.read_int32(v)) return false;
        generation_runs.push_back(run);
    }
    if (!read_strings(file, content_ids, "content set") || !file.read_int_vector(content_versions))
        return false;
    if (file_version >= EARLIEST_COMPATIBLE_VERSION) {
        if (!file.read_int_vector(content_earliest_compatible)) return false;
    } else {
        // Older files lack this list. Copying the versions gives each content set an entry and
        // keeps the lists parallel.
        content_earliest_compatible = content_versions;
    }
    std::vector<std::string> paths;
    if (!read_strings(file, paths, "content set path")) return false;
    content_paths.assign(paths.begin(), paths.end());
    content_names.clear();
    content_displayed_versions.clear();
    if (file_version >= CONTENT_NAMES_VERSION && !read_strings(file, content_names, "content set name")) return false;
    if (file_version >= DISPLAYED_VERSIONS_VERSION) {
        if (!read_strings(file, content_displayed_versions, "content set version")) return false;
    } else {
        // One "?" per name. A file of version 2050 with three names gets three of them; one before
        // 2048 has no names, so both lists stay empty.
        content_displayed_versions.assign(content_names.size(), "?");
    }
    if (file_version <= LAST_UNCONVERTED_CREATURES_VERSION)
        for (std::vector<std::string> &entry : generated_texts[RAW_GENERATED_CREATURE]) convert_generated_creature(entry);
    check_duplicates();
    return true;
}

void raw_characterisationst::check_duplicates()
{
    for (const duplicate_listst &list : DUPLICATE_ORDER) {
        std::vector<std::string> &names = tokens[list.kind];
        // Counts how many copies of each token are still in the list. For A, B, A, A the count of
        // A is 3: the walk from the back removes the last two A's, bringing it to 1, and then
        // keeps B and the first A.
        std::unordered_map<std::string, int32_t> copies;
        for (const std::string &name : names) ++copies[name];
        // From the last token back, so that of equal tokens the first stays.
        for (size_t i = names.size(); i-- > 0;) {
            int32_t &left = copies[names[i]];
            if (left < 2) continue;
            --left;
            // Logged before the erase, because afterwards names[i] would be another token or past
            // the end.
            errorlog_write_string(std::string("Duplicate Object: ") + list.label + " " + names[i]);
            names.erase(names.begin() + std::ptrdiff_t(i));
        }
    }
}
