#pragma once
// Whether the keepstead is under siege, as the standing orders that hold
// only "while no siege is in progress" ask it.

// While an invasion record is active (its flag bits 0 and 1 both set) and
// names no entity, or one without entity flag 2; the keepstead's registered
// check (`building_siege_check`) answers instead when there is one.
bool keepstead_under_siege();
