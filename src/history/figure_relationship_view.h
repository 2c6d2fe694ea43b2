#pragma once
// Which of a figure's relationship records applies to the person it deals
// with: the one it sees, the one it believes it deals with and the identity
// shown, resolved once by history_figurest::get_relationship_view; and
// whether an incident's person reference denotes that person.
#include <cstdint>

struct attitude_recordst;
struct figure_identity_refst;
struct history_figurest;
struct incident_reportst;
struct relationship_hf_historicalst;
struct relationship_hf_identityst;
struct relationship_hf_visualst;

enum : int32_t {
    RELATIONSHIP_VIEW_RESOLVED = 1 << 0,
    // Incidents are weighed only through the reference the caller sets.
    RELATIONSHIP_VIEW_NO_REFERENCE_LOOKUP = 1 << 1,
    // A seen figure that a reference does not name excludes the reference.
    RELATIONSHIP_VIEW_STRICT = 1 << 2,
    RELATIONSHIP_VIEW_KNOWN_AS_ITSELF = 1 << 3,
};

// Made by the caller with the figures, the identity and the flags set.
struct relationship_viewst {
    const history_figurest *seen_figure = nullptr;
    const history_figurest *known_figure = nullptr;
    int32_t identity_id = -1;
    const relationship_hf_visualst *visual = nullptr;
    const relationship_hf_historicalst *historical = nullptr;
    const relationship_hf_identityst *identity_record = nullptr;
    const attitude_recordst *scores = nullptr;
    // The incident reference being weighed, while one is.
    const incident_reportst *current_reference = nullptr;
    int32_t flags = 0;
    int32_t relation = 0;  // 0 none, 1 kin, 22 one of the owner's people or loved
    int32_t kinship = -1;

    // Whether the resolved view denotes the person the reference names.
    bool refers_to(const figure_identity_refst &reference) const;
};
