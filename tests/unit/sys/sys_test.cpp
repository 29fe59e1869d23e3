// The platform layer: where temporary files go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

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

}  // namespace
}  // namespace colony
