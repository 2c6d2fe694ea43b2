#pragma once
// A scratch crash report that holds one stack line, and the text the crash
// context writer appends to it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/crash_context.h"
#include "core/support/scratch_folder.h"

class crash_context_file : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file("report.txt");
        std::ofstream(path) << "stack line\n";
    }

    // What the writer appended after the stack line, race lines read from
    // `creatures`.
    std::string appended_with(const creature_handlerst *creatures)
    {
        write_crash_context(path, creatures);
        std::ifstream in(path);
        std::ostringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        EXPECT_EQ(text.rfind("stack line\n", 0), 0u);
        return text.substr(std::string("stack line\n").size());
    }

    scratch_folder folder;
    std::string path;
};
