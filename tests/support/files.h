// Helpers every test may use, of no layer: captured standard output, files
// read and written whole, scratch directories.
#pragma once

#include <functional>
#include <string>

namespace colony::fixture {

// What `fn` prints on standard output.
std::string capture_stdout(const std::function<void()>& fn);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);

// A directory under the system's temporary directory, removed with its content.
class scratch_dir {
  public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace colony::fixture
