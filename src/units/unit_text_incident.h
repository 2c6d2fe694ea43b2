#pragma once
// The sentence a speaking unit says about an incident it knows of, in the
// first person: the speaker's own figure is "I", the listener "you", and
// everybody else is named as far as the speaker knows them.

#include <cstdint>
#include <string>

struct incidentst;
struct unitst;

// What the speaker is saying the incident as: a death told as the finding
// of the body (1), or plainly (0); a crime is told only plainly.
struct incident_statement_optionst {
    int32_t circumstance = 0;
};

// Appends the sentence of `incident` (nothing when it is null, of a kind
// without a sentence, or a crime told without `statement`). `listener` and
// `statement` may be null; `capitalise` asks for a sentence that opens a line.
void append_incident_statement(const unitst &speaker, const unitst *listener, std::string &out,
                               const incidentst *incident, const incident_statement_optionst *statement,
                               bool capitalise);
