#pragma once
// The keepstead's hauling job counts: how many hauling jobs of each category
// wait, and how many citizens may haul each, which the job creators compare
// before they post more; jobs nobody takes for twenty recounts expire.

// Recounts the pending hauling jobs and the haulers into the world's stock
// record (`stock_trackingst::hauling_counts`), deleting every store or dump
// job whose idle count reaches 20.
void count_hauling_jobs_and_haulers();
// Zeroes the counts, as a keepstead starts or is loaded.
void reset_hauling_stock_record();

struct unitst;
// Whether the unit counts as a hauler: a sane, free citizen able to learn, not
// a child, a soldier or a noble of the keepstead.
bool counts_as_hauler(unitst &unit);
