#pragma once
// Whether a work order offers a details setting: its requirements (built
// from the order's fields once and kept with it) leave a detail open, or its
// job type is one whose details are chosen on their own.

struct work_orderst;

bool work_order_has_details(work_orderst &order);
