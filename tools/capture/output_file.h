// The files the capture writes. Only regular files are ever written: a name that holds a
// folder, device, pipe or socket (or a link to one) is refused before anything is rendered, and
// a link to a regular file is written through, so the link stays and its file gets the bytes.
// Every file is made under a temporary name in the folder of its final one and renamed over it
// only when complete, so an interrupted or failed run never leaves half a file behind.
#pragma once
#include <cstdio>
#include <string>

// Checks an output name before the run: not too long for the system, its folder writable,
// and whatever is there already a regular file or a link leading to one. Sets *target to
// the file the bytes go to: path itself, or the regular file its link leads to.
bool CheckOutputPath(const std::string& path, std::string* target, std::string* error);

// The folder a path names a file in ("." for a bare name).
std::string Folder(const std::string& path);

// Each name in path within the system's NAME_MAX and the whole within PATH_MAX.
bool NameFits(const std::string& path, std::string* error);

// Makes a new, empty regular file with a name of its own in the folder of target, for the
// bytes that will be renamed to target. Returns its descriptor, or -1 with *error set.
int MakeTempBeside(const std::string& target, std::string* temp, std::string* error);

// Renames a finished temporary file to its target; on failure removes it.
bool RenameInto(const std::string& temp, const std::string& target, std::string* error);

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { Abandon(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for target (a name CheckOutputPath has resolved).
    bool Open(const std::string& target, std::string* error);
    std::FILE* Stream() { return stream_; }
    // Flushes, closes and renames the temporary file to its target.
    bool Commit(std::string* error);
    // Closes and removes the temporary file, if any.
    void Abandon();

private:
    std::FILE* stream_ = nullptr;
    std::string temp_, final_;
};
