#pragma once
// A description of one person held against the participant blocks of
// incidents: the person's own figure, the figure it is taken for, the
// identity it shows, and the witnessed report of the incident being judged.

#include <cstdint>

struct figure_identity_refst;
struct incident_reportst;

// Bit of figure_match_recordst::flags: no report is to be looked for.
inline constexpr int32_t FIGURE_MATCH_NO_REPORT_SEARCH = 1 << 1;

struct figure_match_recordst {
    int32_t figure_id = -1;        // the person's own figure
    int32_t known_figure_id = -1;  // the figure the person is taken for
    int32_t identity_id = -1;      // the identity the person shows
    const incident_reportst *report = nullptr;  // not owned
    int32_t flags = 0;

    // Whether the block names the person: by any of its figures, or by the
    // identity the person shows among the block's identities.
    bool matches(const figure_identity_refst &block) const;
};
