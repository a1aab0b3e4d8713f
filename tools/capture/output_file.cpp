#include "tools/capture/output_file.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// The Windows C runtime knows no symbolic links or sockets: every name is what it says.
#define lstat stat
#define S_ISLNK(mode) false
#define realpath(path, resolved) _fullpath((resolved), (path), 0)
#endif
#ifndef NAME_MAX
#define NAME_MAX 255  // the longest file name on the file systems Windows writes
#endif

// "out/a.png" gives "out" and "a.png" gives ".". A slash in first place is kept, since "/a.png"
// would otherwise give an empty name instead of the root.
std::string Folder(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

namespace {
const char* Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
#ifdef S_ISSOCK
    if (S_ISSOCK(mode)) return "a socket";
#endif
    return "not a regular file";
}

// A file already at target is replaced only when the user may write it: rename needs only the
// folder's permission, which would let a capture replace a file that is not the user's to change.
bool MayReplace(const std::string& target, std::string* error) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || access(target.c_str(), W_OK) == 0) return true;
    *error = "cannot write " + target + ": " + std::strerror(errno) + " (the file there is not writable)";
    return false;
}

}  // namespace

bool NameFits(const std::string& path, std::string* error) {
    // PATH_MAX counts the terminating null, so a path of exactly that length is already too long;
    // NAME_MAX does not count it, hence the plain > below.
    if (path.size() >= PATH_MAX) {
        *error = "cannot write a file named with " + std::to_string(path.size()) + " characters: longer than the " +
                 std::to_string(PATH_MAX - 1) + " the system allows";
        return false;
    }
    size_t begin = 0;
    while (begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (end - begin > NAME_MAX) {
            *error = "cannot write " + path.substr(0, 40) + "...: a name in it has " + std::to_string(end - begin) +
                     " characters, more than the " + std::to_string(NAME_MAX) + " the system allows";
            return false;
        }
        // Steps over the slash. Doubled slashes give an empty name, which passes, and a trailing
        // slash ends the loop.
        begin = end + 1;
    }
    return true;
}

bool CheckOutputPath(const std::string& path, std::string* target, std::string* error) {
    if (!NameFits(path, error)) return false;
    struct stat link, st;
    if (lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        *target = path;
    } else if (stat(path.c_str(), &st) != 0) {
        *error = "cannot write " + path + ": it is a link to nothing (" + std::strerror(errno) + ")";
        return false;
    } else if (!S_ISREG(st.st_mode)) {
        *error = "cannot write " + path + ": it is " + (S_ISLNK(link.st_mode) ? "a link to " : "") + Kind(st.st_mode);
        return false;
    } else if (S_ISLNK(link.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        *target = resolved;
        std::free(resolved);
    } else {
        *target = path;
    }
    const std::string dir = Folder(*target);
    struct stat d;
    if (stat(dir.c_str(), &d) != 0 || !S_ISDIR(d.st_mode) || access(dir.c_str(), W_OK) != 0) {
        *error = "cannot write " + path + ": folder " + dir + " does not exist or is not writable";
        return false;
    }
    return MayReplace(*target, error);
}

int MakeTempBeside(const std::string& target, std::string* temp, std::string* error) {
    // A short name of its own, so any name that fits the system has room for its temporary one;
    // mkstemp makes it new and exclusive, never following a link.
    std::string name = Folder(target) + "/.harvela-capture-XXXXXX";
    // mkstemp writes the chosen letters over the X's in name itself. Staying in the target's
    // folder keeps the later rename within one file system.
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        *error = "cannot write " + target + ": " + std::strerror(errno);
        return -1;
    }
    // mkstemp gives 0600; a finished file gets the usual permissions of a new one.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // file gets 0666 & ~022 = 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    *temp = name;
    return fd;
}

bool RenameInto(const std::string& temp, const std::string& target, std::string* error) {
    if (!MayReplace(target, error)) {
        std::remove(temp.c_str());
        return false;
    }
#ifdef _WIN32
    // The C runtime's rename refuses an existing target on Windows; an earlier capture's file
    // is replaced the way POSIX rename replaces it.
    if (MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    *error = "cannot write " + target + ": Windows error " + std::to_string(GetLastError());
#else
    if (std::rename(temp.c_str(), target.c_str()) == 0) return true;
    *error = "cannot write " + target + ": " + std::strerror(errno);
#endif
    std::remove(temp.c_str());
    return false;
}

bool OutputFile::Open(const std::string& target, std::string* error) {
    // Drops an earlier file that was never committed, so one object can be used for several files
    // in turn.
    Abandon();
    final_ = target;
    const int fd = MakeTempBeside(target, &temp_, error);
    if (fd < 0) return false;
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        *error = "cannot write " + target + ": " + std::strerror(errno);
        // Without a stream nothing else owns the descriptor, so it is closed by hand before
        // Abandon removes the file.
        close(fd);
        Abandon();
        return false;
    }
    return true;
}

// Needs a successful Open before it, as it uses the stream unchecked.
bool OutputFile::Commit(std::string* error) {
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
    // Saved because fclose may overwrite errno; the stream is closed even when the flush failed.
    const int writeErrno = errno;
    const bool closed = std::fclose(stream_) == 0;
    // fclose gives up the stream even when it fails, so Abandon must not see it again.
    stream_ = nullptr;
    if (!written || !closed) {
        *error = "cannot write " + final_ + ": " + std::strerror(written ? errno : writeErrno);
        Abandon();
        return false;
    }
    const std::string temp = temp_;
    // From here RenameInto answers for the temporary file and removes it on failure, so the
    // destructor must not try again.
    temp_.clear();
    return RenameInto(temp, final_, error);
}

void OutputFile::Abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
}
