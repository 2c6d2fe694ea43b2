#pragma once
// The two plain-text reports a world generated from the command line leaves
// beside its pictures: the world-history text (each civilisation with the
// powers it worships and its chronicled offices) and the sites-and-populations
// text (the civilised peoples' totals, every site with its owner, office
// holders and inhabitants, and the wild animals above and below ground).

#include <ostream>
#include <string>

struct world_datast;

void write_world_history_text(const world_datast &data, std::ostream &out);
void write_sites_and_populations_text(const world_datast &data, std::ostream &out);
// Writes stem + "-world_history.txt" and stem + "-world_sites_and_pops.txt"
// in the working folder; a file that cannot be opened is skipped without a
// message and the other is still written.
void export_history_texts(const world_datast &data, const std::string &stem);
