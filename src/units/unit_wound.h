#pragma once
// The saved form of a wound, shared by units and the bodies of the dead.

class compressed_filest;
struct unit_woundst;

void write_unit_wound(compressed_filest &file, const unit_woundst &wound);
// Fills a wound built with its initial values; false when the stream fails
// (a count out of range included).
bool read_unit_wound(compressed_filest &file, unit_woundst &wound);
