/*
 * Holds one marks object for the program, built on first call.
 */
#include "world/fishing_marks.h"

fishing_marksst &fishing_marks()
{
  static fishing_marksst marks;
  return marks;
}
