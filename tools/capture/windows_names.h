// Output names Windows cannot take as files, refused with a sentence before anything is
// rendered: device names (CON, PRN, AUX, NUL, COM1 ... COM9, LPT1 ... LPT9, CONIN$, CONOUT$,
// with any extension and in any case), the characters < > : " | ? * and control characters,
// and names ending in a dot or a space (Windows would silently drop it). The Windows build
// checks every output with it; the logic is plain text, so it is tested anywhere.
#pragma once
#include <string>

// True when every part of path (split at / and \, after an optional drive "C:" or a "\\?\"
// prefix) can name a file on Windows; otherwise false with *error set.
bool CheckWindowsName(const std::string& path, std::string* error);
