// The texts of job cancellation reasons.
#include <gtest/gtest.h>

#include "units/job_cancel_reason_text.h"

// Looks up texts by reason kind and job type: kind 52 reads differently for jobs 40 and 45, kinds
// 23 and 135 work in the given item name, and the unknown kind 9999 gives an empty text.
TEST(job_cancel_reason_text, TextsByKindAndJob)
{
  EXPECT_EQ(job_cancel_reason_text(95, 5), "Inappropriate dig square");
  EXPECT_EQ(job_cancel_reason_text(105, 208), "Need bag containing powder suitable for cast application");
  EXPECT_EQ(job_cancel_reason_text(52, 40), "Job item misplaced");
  EXPECT_EQ(job_cancel_reason_text(52, 45), "Job item lost or destroyed");
  EXPECT_EQ(job_cancel_reason_text(23, 1, "rope"), "Needs rope");
  EXPECT_EQ(job_cancel_reason_text(135, 1, "rope"), "Needs rope in linked stockpile");
  EXPECT_EQ(job_cancel_reason_text(9999, 1), "");
}
