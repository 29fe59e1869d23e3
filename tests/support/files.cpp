// Captured standard output, whole files and scratch directories for the tests.
#include "files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace colony::fixture {

std::string capture_stdout(const std::function<void()>& fn) {
    // Text buffered before the capture must leave first, or it would be counted as output of fn.
    // Captures cannot be nested, as gtest allows one at a time.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    fn();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened reads as an empty string; file_exists tells the two apart.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link counts as existing, and so does a
    // directory.
    return lstat(path.c_str(), &st) == 0;
}

scratch_dir::scratch_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "colony-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X's in place, so the string afterwards holds the
    // real path.
    if (mkdtemp(tmpl.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = tmpl;
}

scratch_dir::~scratch_dir() {
    std::error_code ec;
    // Give back write permission first, in case a test made a directory read-only.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Links are left out because permissions follows them and would change a directory outside
        // the scratch one. The mode is widened before the iterator moves on and tries to enter the
        // directory.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace colony::fixture
