#pragma once
// Agreement records: parties (figures and entities) bound to a list of dated
// details, their saved form, the joining of a party's names into one phrase,
// and the journey remarks a travelling party makes about an agreed journey.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class compressed_filest;
struct world_sitest;

inline constexpr int32_t AGREEMENT_DETAIL_TYPE_MAX = 17;

struct agreement_party_entryst {
    int32_t value[4] = {0, 0, 0, 0};
};

struct agreement_partyst {
    int32_t id = -1;
    std::vector<int32_t> figure_ids;
    std::vector<int32_t> entity_ids;
    std::vector<agreement_party_entryst *> entries;  // owned

    agreement_partyst() = default;
    agreement_partyst(const agreement_partyst &) = delete;
    agreement_partyst &operator=(const agreement_partyst &) = delete;
    ~agreement_partyst();
};

// A detail's payload: its int32 values, int32 lists and (type 12) one int16,
// in the order its type declares them.
struct agreement_detail_payloadst {
    std::vector<int32_t> values;
    std::vector<std::vector<int32_t>> lists;
    int16_t short_value = -1;
};

// Type 0 payload values.
enum agreement_journey_value : int {
    JOURNEY_SUB_KIND = 0,
    JOURNEY_FIGURE_ID = 1,
    JOURNEY_REMARK_ARGUMENT = 2,
    JOURNEY_SITE_ID = 3,    // sub-kind 42: the year
    JOURNEY_ENTITY_ID = 4,  // sub-kind 42: the tick
    // When the journey together ended; -1 while it holds.
    JOURNEY_END_YEAR = 6,
    JOURNEY_END_TICK = 7,
};

struct agreement_detailst {
    int32_t id = -1;
    int32_t start_year = -1;
    int32_t start_tick = -1;
    agreement_detail_payloadst *payload = nullptr;  // owned, by type
    int32_t type = -1;                              // 0 .. 17; -1 none

    agreement_detailst() = default;
    agreement_detailst(const agreement_detailst &) = delete;
    agreement_detailst &operator=(const agreement_detailst &) = delete;
    ~agreement_detailst();
};

struct agreementst {
    int32_t id = -1;
    std::vector<agreement_partyst *> parties;  // owned, sorted by party id
    int32_t next_party_id = 0;
    std::vector<agreement_detailst *> details;  // owned, sorted by detail id
    int32_t next_detail_id = 0;
    int32_t start_x = 0, start_y = 0;  // travel units: where the journey began
    int32_t last_value = 0;

    agreementst() = default;
    agreementst(const agreementst &) = delete;
    agreementst &operator=(const agreementst &) = delete;
    ~agreementst();
};

// Joining reasons (a joining detail's first value).
inline constexpr int32_t JOIN_REASON_ADVENTURE = 1;
// A joining detail's second and third values: the party that joined and the
// party it joined.
inline constexpr int32_t JOINING_JOINER_PARTY = 1;
inline constexpr int32_t JOINING_JOINED_PARTY = 2;

// Making agreements (history/agreement_making.cpp). A new agreement takes the
// next global agreement id and is kept in the world's id-sorted list; a
// party takes the agreement's next party id and a detail its next detail id,
// dated with the year and year tick given, with no type until one is set.
agreementst *new_agreement();
agreement_partyst *agreement_add_party(agreementst &agreement);
agreement_detailst *agreement_add_detail(agreementst &agreement, int32_t year, int32_t tick);

// Frees the old payload and makes the new type's with its start values.
void agreement_detail_set_type(agreement_detailst &detail, int32_t type);
void agreement_detail_free_payload(agreement_detailst &detail);

bool agreement_party_write(const agreement_partyst &party, compressed_filest &file);
bool agreement_party_read(agreement_partyst &party, compressed_filest &file, int32_t version);
bool agreement_detail_write(const agreement_detailst &detail, compressed_filest &file);
bool agreement_detail_read(agreement_detailst &detail, compressed_filest &file);
bool agreement_write(const agreementst &agreement, compressed_filest &file);
// Reads into an empty agreement from a file of the given version.
bool agreement_read(agreementst &agreement, compressed_filest &file, int32_t version);

// The figures, sites, artifacts or entities the agreement names: every
// party's figures (or entities) first, then the ids its details keep by their
// kind; each added to the ascending list unless there, -1 skipped.
void agreement_collect_figures(const agreementst &agreement, std::vector<int32_t> &ids);
void agreement_collect_sites(const agreementst &agreement, std::vector<int32_t> &ids);
void agreement_collect_artifacts(const agreementst &agreement, std::vector<int32_t> &ids);
void agreement_collect_entities(const agreementst &agreement, std::vector<int32_t> &ids);
// The detail kinds whose target the justice tab names, and that target: the
// artifact of a theft, the entity spied upon; -1 for another kind or a
// detail that names none.
inline constexpr int32_t AGREEMENT_DETAIL_THEFT = 6;
inline constexpr int32_t AGREEMENT_DETAIL_ESPIONAGE = 13;
int32_t agreement_detail_target(const agreement_detailst &detail);
// Whether a party or a detail names the id.
bool agreement_involves_figure(const agreementst &agreement, int32_t id);
bool agreement_involves_site(const agreementst &agreement, int32_t id);
bool agreement_involves_artifact(const agreementst &agreement, int32_t id);
bool agreement_involves_entity(const agreementst &agreement, int32_t id);

// Appends the names of the party's figures, then its entities, joined by ", "
// and a last " and ". The writers append one name each (the caller chooses
// the name form and links).
using party_name_writer = std::function<void(std::string &text, int32_t id)>;
void append_party_names(const agreement_partyst &party, std::string &text, const party_name_writer &figure_name,
                        const party_name_writer &entity_name);

// The world data's site lookup by id (none for a missing site).
using journey_site_lookup = std::function<const world_sitest *(int32_t site_id)>;

// The entity of the site's first link with flag bit 0 set, second value 0 and
// third value -1; -1 when there is none.
int32_t site_controlling_entity(const world_sitest &site);

struct journey_remarkst {
    int32_t code = -1;  // -1 none
    int32_t detail_id = -1;
    int32_t argument = -1;
};
journey_remarkst journey_arrival_remark(const agreementst &agreement, int32_t figure_id, int32_t x, int32_t y,
                                        const journey_site_lookup &sites);
journey_remarkst journey_progress_remark(const agreementst &agreement, int32_t figure_id, int32_t x, int32_t y,
                                         int32_t year, int32_t season_count, const journey_site_lookup &sites);
// Writes the line of a remark code; an unknown code leaves the text as it is.
// The agreement (none when its id names none) resolves code 35's site.
void journey_remark_text(std::string &text, int32_t code, const agreementst *agreement, int32_t detail_id,
                         const journey_site_lookup &sites);
