// The source tree's own checks, tried on crafted trees: the layers' check
// refuses an include that goes up, the design notes' check a file they do
// not list, and the functions' check one over 100 lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_fixture.h"

namespace colony {
namespace {

class Tree : public Program {
  protected:
    // A tree of these files, each holding its text, checked by `script`.
    program_run checked(const char* script,
                        const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) {
            std::filesystem::create_directories(
                std::filesystem::path(work("tree/" + name)).parent_path());
            write_file(work("tree/" + name), text);
        }
        return shell("bash '" COLONY_SOURCE_DIR "/scripts/" + std::string(script) + "' tree");
    }
};

// The colony's core never reads a file, the answers never hold the classic
// ant's record, and the driver never calls the classic record's functions:
// each include is refused, with its file.
TEST_F(Tree, TheLayersCheckRefusesAnIncludeThatGoesUp) {
    const program_run r =
        checked("check_layers.sh", {{"colony/walk.cpp", "#include \"formats/formats.h\"\n"},
                                    {"driver/run.cpp", "#include \"graphe/graphe.h\"\n"},
                                    {"answers/scout.cpp", "#include \"fourmi/fourmi.h\"\n"},
                                    {"formats/read.cpp", "#include \"colony/colony.h\"\n"},
                                    {"graphe/graph.cpp", "#include \"driver/driver.h\"\n"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("colony/walk.cpp: includes formats/formats.h, of a layer above its own\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("driver/run.cpp: includes graphe/graphe.h, of a layer above its own\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("answers/scout.cpp: includes fourmi/fourmi.h, of a layer above its own\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("formats/read.cpp"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("graphe/graph.cpp"), std::string::npos) << r.err;
}

// A source file the design notes do not name, and a name of no file.
TEST_F(Tree, TheDesignListCheckFindsWhatTheNotesMiss) {
    const program_run r =
        checked("check_design_list.sh",
                {{"docs/design.md",
                  "# Design\n\n## Files\n\n"
                  "    main.cpp                 the entry\n"
                  "    colony/walk.cpp, internal/steps.h  the walks\n"
                  "    colony/gone.cpp          a file no longer there\n\n## After\n"},
                 {"main.cpp", ""},
                 {"colony/walk.cpp", ""},
                 {"colony/internal/steps.h", ""},
                 {"colony/new.cpp", ""}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "docs/design.md does not list colony/new.cpp\n"
              "docs/design.md lists colony/gone.cpp, which is not in the tree\n");
}

// A function of 101 lines is found, its head on one line or on two, braces
// in its strings and comments not counted; one of 100 is not; and a file of
// more than 450 lines.
TEST_F(Tree, TheFunctionsCheckFindsALongOne) {
    const auto function = [](const char* name, int lines, bool folded = false) {
        std::string text =
            std::string("int ") + name + (folded ? "(int a,\n        int b) {\n" : "(int a) {\n");
        for (int k = 2; k < lines; ++k) {
            text += k == 2 ? "    const char* s = \"}}\";  // }\n" : "    a += 1;\n";
        }
        return text + "}\n";
    };
    std::filesystem::create_directories(work("tree/colony"));
    write_file(work("tree/colony/walk.cpp"), function("longest", 102) + function("long", 101));
    write_file(work("tree/colony/folded.cpp"), function("folded", 102, true));
    write_file(work("tree/colony/many.cpp"), std::string(451, '\n'));
    ASSERT_EQ(shell("cd tree && git init -q && git add -A").status, 0);
    const program_run r = shell("python3 '" COLONY_SOURCE_DIR "/scripts/check_functions.py' tree");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "colony/folded.cpp:1: a function of 101 lines (at most 100): int folded(int a,\n"
              "colony/many.cpp: a file of 451 lines (at most 450)\n"
              "colony/walk.cpp:1: a function of 101 lines (at most 100): int longest(int a) {\n");
}

}  // namespace
}  // namespace colony
