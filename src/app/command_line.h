#pragma once
// The program's command line: splitting the joined line into options and
// reading the one option the program knows, gen (unattended world creation
// with a region number, a seed or RANDOM, and a parameter-set title or NONE).

#include <cstdint>
#include <string>

struct command_linest;

// Stores the text, splits it and reads each option.
void parse_command_line(command_linest &record, const std::string &text);
// Takes the next option from `position` on (the text between dashes that lie
// outside double quotes); false when no option remains.
bool split_command_line(std::string &option, const std::string &text, size_t &position);
// Reads one option; options other than gen are ignored.
void parse_command_line_option(command_linest &record, const std::string &option);
