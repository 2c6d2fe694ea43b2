#pragma once
// The saved form of the world's records whose own areas keep no writer: armies,
// cultural identities, identities, written contents, crimes, belief systems
// and squads (with their orders). Each record is written in its declaration
// order; ids of other records are written as ids and resolved after loading
// (an army's items are found at once: items are read before any of these).
// A reader fills a record the record directory made empty with its id and
// fails the stream as damaged on a value the layout does not allow.

#include <cstdint>

class compressed_filest;
struct armyst;
struct belief_systemst;
struct crimest;
struct cultural_identityst;
struct identityst;
struct squadst;
struct written_contentst;

// From this version a culture keeps each link's opinions, their weights and
// its standing, and its ethics and values; a written work keeps its author.
inline constexpr int32_t CULTURE_OPINIONS_VERSION = 3552;
// From this version a written work keeps its pages, binding mark, styles and
// author roll.
inline constexpr int32_t WRITTEN_CONTENT_PAGES_VERSION = 3554;

// From this version an army's creature groups keep their link and extra value.
inline constexpr int32_t ARMY_GROUP_LINKS_VERSION = 3553;

void write_army(compressed_filest &file, const armyst &army);
bool read_army(compressed_filest &file, armyst &army, int32_t file_version);

void write_cultural_identity(compressed_filest &file, const cultural_identityst &culture);
bool read_cultural_identity(compressed_filest &file, cultural_identityst &culture, int32_t file_version);

void write_identity(compressed_filest &file, const identityst &identity);
bool read_identity(compressed_filest &file, identityst &identity, int32_t file_version);

void write_written_content(compressed_filest &file, const written_contentst &content);
bool read_written_content(compressed_filest &file, written_contentst &content, int32_t file_version);

void write_crime(compressed_filest &file, const crimest &crime);
// Files from this version on keep a crime's punishment, its criminal, the incident
// it came of, its date and place and what was taken.
inline constexpr int32_t CRIME_DETAILS_VERSION = 3554;
// The persons to question about a crime and those questioned.
inline constexpr int32_t CRIME_INTERVIEWS_VERSION = 3561;
// Crimes of older saves have no victim or convict's identity.
inline constexpr int32_t CRIME_VICTIM_VERSION = 3562;
bool read_crime(compressed_filest &file, crimest &crime, int32_t version);

void write_belief_system(compressed_filest &file, const belief_systemst &belief);
bool read_belief_system(compressed_filest &file, belief_systemst &belief);

void write_squad(compressed_filest &file, const squadst &squad);
// Files from this version on keep how much food and water a squad carries.
inline constexpr int32_t SQUAD_SUPPLIES_VERSION = 3554;
// Squads of files before this version name no entity, leader or order switches.
inline constexpr int32_t SQUAD_LEADERSHIP_VERSION = 3555;
bool read_squad(compressed_filest &file, squadst &squad, int32_t version);
