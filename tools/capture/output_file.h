// A file the capture writes: made under a temporary name in the folder of its final one and
// renamed over it only when complete, so an interrupted or failed run never leaves half a file
// under the final name.
#pragma once
#include <cstdio>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { Abandon(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file beside path.
    bool Open(const std::string& path, std::string* error);
    std::FILE* Stream() { return stream_; }
    // Flushes, closes and renames the temporary file to its final name.
    bool Commit(std::string* error);
    // Closes and removes the temporary file, if any.
    void Abandon();

private:
    std::FILE* stream_ = nullptr;
    std::string temp_, final_;
};
