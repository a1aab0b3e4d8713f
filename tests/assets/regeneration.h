// The asset generator run into a fresh folder, and what it wrote compared with the committed
// resources byte for byte.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace assettest {
namespace fs = std::filesystem;

inline std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The generator's run with the arguments after its folder; the folder goes with the object.
class Generated {
public:
    explicit Generated(const std::string& arguments)
        : out_(fs::temp_directory_path() / ("harvela-assets-" + std::to_string(::getpid()))) {
        fs::remove_all(out_);
        command_ = std::string("\"") + HARVELA_ASSETGEN + "\" \"" + out_.string() + "\" " + arguments;
        status_ = std::system(command_.c_str());
    }
    ~Generated() { fs::remove_all(out_); }
    Generated(const Generated&) = delete;
    Generated& operator=(const Generated&) = delete;

    bool Ok() const { return status_ == 0; }
    const std::string& Command() const { return command_; }
    const fs::path& Folder() const { return out_; }

    // Every file written, but those named in except (relative to the folder), is committed
    // with the same bytes; returns how many were compared.
    int ExpectCommitted(const std::set<fs::path>& except = {}) const {
        const fs::path committed = HARVELA_RESOURCES_DIR;
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out_)) {
            if (!entry.is_regular_file()) continue;
            const fs::path rel = fs::relative(entry.path(), out_);
            if (except.count(rel)) continue;
            ++files;
            EXPECT_TRUE(fs::exists(committed / rel)) << rel << " is generated but not committed";
            EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(committed / rel))
                << rel << " differs from the committed file: regenerate";
        }
        return files;
    }

private:
    fs::path out_;
    std::string command_;
    int status_ = -1;
};

}  // namespace assettest
