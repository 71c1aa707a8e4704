#pragma once
// A fresh empty directory for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes bytes to a file in the directory, as a test fixture (not through the program).
    void put(std::string_view name, std::string_view bytes) const;
    // The whole content of a file in the directory; empty when it is missing.
    std::string get(std::string_view name) const;
    bool has(std::string_view name) const;
    // The names in the directory, sorted, joined by spaces.
    std::string listing() const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
