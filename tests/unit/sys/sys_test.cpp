// The platform layer: where temporary files go; what an output file does
// once closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "files.h"
#include "sys/sys.h"

namespace colony {
namespace {

// The renderer's temporary files go to TMPDIR, or /tmp when it is unset or
// empty: never to "/colony-XXXXXX" at the root.
TEST(Sys, TemporaryFilesGoToTmpdirOrTmp) {
    const char* saved = std::getenv("TMPDIR");
    const std::string kept = saved != nullptr ? saved : "";
    for (const auto& [value, dir] : {std::pair<const char*, const char*>{"", "/tmp"},
                                     {"/var/scratch", "/var/scratch"},
                                     {nullptr, "/tmp"}}) {
        if (value != nullptr) {
            setenv("TMPDIR", value, 1);
        } else {
            unsetenv("TMPDIR");
        }
        EXPECT_EQ(temporary_directory(), dir) << (value != nullptr ? value : "(unset)");
    }
    if (saved != nullptr) {
        setenv("TMPDIR", kept.c_str(), 1);
    }
}

// A file closed is whole and stays as it is: what is written after adds
// nothing, and closing again says the same.
TEST(Sys, AnOutputFileClosedTakesNoMore) {
    fixture::scratch_dir dir;
    const std::string name = dir / "out.txt";
    output_file out(name.c_str());
    out.write("kept\n");
    ASSERT_TRUE(out.close());
    out.write("after\n");
    out.print("%s\n", "printed after");
    EXPECT_TRUE(out.close());
    EXPECT_EQ(fixture::read_file(name), "kept\n");
}

}  // namespace
}  // namespace colony
