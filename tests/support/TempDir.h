#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under /tmp for one test or one benchmark run, removed with everything in it
// afterwards.
class TempDir {
public:
    // "/tmp/bb-<label>-XXXXXX/": the label tells whose folder a leftover was. An empty path
    // when no folder can be made.
    explicit TempDir(const std::string& label = "test") {
        std::string pattern = "/tmp/bb-" + label + "-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        path_ = made ? pattern + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }  // ends with '/'
    std::string operator/(const std::string& relative) const { return path_ + relative; }

    // Writes `content` to `relative`, creating the folders on the way.
    std::string write(const std::string& relative, const std::string& content) const {
        const std::string full = path_ + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }

    std::string read(const std::string& relative) const {
        std::ifstream in(path_ + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    size_t countEntries() const {
        size_t n = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(path_);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            ++n;
        return n;
    }

private:
    std::string path_;
};
