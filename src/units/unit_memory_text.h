#pragma once
// What a unit remembers, in words: the memory category of each circumstance
// kind (a unit keeps at most one short-term memory per category, none of
// category -1), and the Memories page of the unit's sheet, every memory that
// has come back to it at least once, oldest first under season headings,
// with the change that coming to terms with it made.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct personalityst;

// The category of a circumstance kind; -1 for the kinds never kept and every
// kind outside 0 to 280.
int32_t get_memory_category(int32_t kind);

// Appends the page's lines for the personality's memory record; nothing when
// it has none or no memory has come back yet. `circumstance` words a
// memory's (kind, subject, subject2); it may be null, when the lines tell the
// feeling alone.
using memory_circumstance_wordsfn = std::function<std::string(int32_t kind, int32_t subject, int32_t subject2)>;
void write_memories_text(const personalityst &personality, std::vector<std::string> &lines,
                         const memory_circumstance_wordsfn &circumstance = nullptr);

// The verb a remembered emotion is told with: "dwelling upon ", "reliving "
// or "remembering ".
const char *memory_recall_verb(int32_t emotion);
