#pragma once
// The lines of errorlog.txt in the test's working folder, for tests that
// count or compare what a repair logged.

#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> errorlog_lines()
{
    std::vector<std::string> lines;
    std::ifstream in("errorlog.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
