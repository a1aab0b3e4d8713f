/*
 * Checks a path as plain text, without touching the file system. CheckWindowsName steps over a
 * prefix and a drive, then walks the parts from left to right and stops at the first fault. Each
 * part is tested for characters, then its ending, then, cut down to its base, by IsDeviceName.
 */
#include "tools/capture/windows_names.h"

#include <cctype>
#include <cstring>

namespace {

bool IsDeviceName(std::string base) {
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
        return true;
    // Exactly four characters: COM1 matches, COM0 and COM10 do not.
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

}  // namespace

// error is written only on refusal, so it must not be null; an empty path passes.
bool CheckWindowsName(const std::string& path, std::string* error) {
    const std::string quoted = "cannot write '" + path + "': ";
    size_t begin = 0;
    if (path.rfind("\\\\?\\", 0) == 0) {
        begin = 4;
    } else if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) {
        *error = quoted + "it names a device, not a file";
        return false;
    }
    // Skipped here because the loop refuses any other colon; "C:nul" still leaves "nul" to be
    // caught.
    if (path.size() >= begin + 2 && std::isalpha(static_cast<unsigned char>(path[begin])) && path[begin + 1] == ':')
        begin += 2;  // the drive
    while (begin <= path.size()) {
        size_t end = path.find_first_of("/\\", begin);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(begin, end - begin);
        for (char c : part) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 32 || std::strchr("<>:\"|?*", c)) {
                *error = quoted + (u < 32 ? std::string("a control character") : "'" + std::string(1, c) + "'") +
                         " cannot be part of a file name on Windows (nor can < > : \" | ? *)";
                return false;
            }
        }
        // The empty test must come before back(): doubled or trailing separators give empty parts.
        if (part != "." && part != ".." && !part.empty() && (part.back() == '.' || part.back() == ' ')) {
            *error = quoted + "a name ending in a dot or a space would lose it on Windows";
            return false;
        }
        // Windows takes "nul.png" and "NUL .txt" for the device too: the name up to its first dot,
        // trailing spaces left out.
        std::string base = part.substr(0, part.find('.'));
        while (!base.empty() && base.back() == ' ') base.pop_back();
        if (IsDeviceName(base)) {
            *error = quoted + base + " is a device on Windows (like CON, PRN, AUX, NUL, COM1 and LPT1), not a file";
            return false;
        }
        // After the last part end is path.size(), so this steps past it and ends the loop.
        begin = end + 1;
    }
    return true;
}
