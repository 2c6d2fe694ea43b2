#pragma once
// Sewn images: a made item decorated with a picture worked from cloth or a
// tanned skin, the picture a given image or a newly composed one.

struct buildingst;
struct jobst;
struct unitst;

// Decorates the job's made item with a picture worked from its cloth or skin,
// which is used up; nothing without both.
void complete_sew_image(jobst &job, buildingst *building, unitst *worker);
