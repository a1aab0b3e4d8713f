/*
 * Turns a data file's name into an ordered list of paths and picks the first that exists. The
 * folder from ProgramFolder is handed to the search functions, which keep no state between calls.
 * Folders supplies both the search and the message text, so a new place added there appears in
 * both.
 */
#include "core/data_file.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <stdlib.h>  // _pgmptr
#endif

#ifndef HARVELA_DATA_DIR
#define HARVELA_DATA_DIR ""
#endif

namespace {
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos) return {};
    // "/usr/bin" gives "/usr", but "/bin" must give "/": cutting at position 0 would leave an
    // empty string, which callers take as unknown.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folders looked in after the current one.
std::vector<std::string> Folders(const std::string& programFolder) {
    std::vector<std::string> out;
    if (programFolder.empty()) return out;
    out.push_back(programFolder);
    // bin/harvela finds ../share/harvela wherever the prefix was unpacked or installed.
    const std::string prefix = Parent(programFolder);
    // A root prefix is dropped before joining, so "/bin" leads to "/share/harvela" without a
    // doubled slash.
    out.push_back((prefix == "/" ? "" : prefix) + "/share/harvela");
    const std::string configured = HARVELA_DATA_DIR;
    // Skipped when it equals the folder just added, so that place is neither searched nor named
    // twice.
    if (!configured.empty() && configured != out.back()) out.push_back(configured);
    return out;
}
}  // namespace

std::string ProgramFolder(const char* argv0) {
#ifdef __linux__
    // With an error code a failed read does not throw, and argv0 is tried instead.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return Parent(self.string());
#elif defined(_WIN32)
    // The C runtime's full name of the program's own file, whatever the command line says.
    if (_pgmptr && *_pgmptr) return Parent(_pgmptr);
#endif
    // A std::string must not be built from a null pointer.
    const std::string given = argv0 ? argv0 : "";
    if (given.find_first_of(kSeparators) == std::string::npos) return {};
    return Parent(given);
}

std::vector<std::string> DataFileCandidates(const std::string& name, const std::string& programFolder) {
    std::vector<std::string> out = {name};
    for (const std::string& folder : Folders(programFolder)) out.push_back(folder + "/" + name);
    return out;
}

std::string FindDataFile(const std::string& name, const std::string& programFolder) {
    for (const std::string& candidate : DataFileCandidates(name, programFolder)) {
        std::error_code error;
        // Missing or unreadable paths and directories give false here, and the search moves on.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

std::string DataFilePlaces(const std::string& programFolder) {
    const std::vector<std::string> folders = Folders(programFolder);
    std::string out = "the current folder";
    // Three folders read "the current folder, A, B and C".
    for (size_t i = 0; i < folders.size(); ++i) out += (i + 1 == folders.size() ? " and " : ", ") + folders[i];
    return out;
}
