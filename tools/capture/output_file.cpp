#include "tools/capture/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

bool OutputFile::Open(const std::string& path, std::string* error) {
    Abandon();
    final_ = path;
    // mkstemp makes a new regular file of a name no one else holds, never following a link.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".part-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    temp_ = name.data();
    // mkstemp gives 0600; a finished output gets the usual permissions of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        close(fd);
        std::remove(temp_.c_str());
        temp_.clear();
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string* error) {
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const int savedErrno = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed) {
        std::remove(temp_.c_str());
        temp_.clear();
        *error = "cannot write " + final_ + ": " + std::strerror(written ? errno : savedErrno);
        return false;
    }
    if (std::rename(temp_.c_str(), final_.c_str()) != 0) {
        *error = "cannot write " + final_ + ": " + std::strerror(errno);
        std::remove(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    return true;
}

void OutputFile::Abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
}
