// Where the program and the capture tool find the files that ship beside them (the music):
// the current folder first, so a copy there wins; then the folder of the running program (a
// build's bin folder, an unpacked Windows zip); then the installed data folder, share/harvela
// under the program's own prefix (an installed package, an unpacked tarball anywhere), and the
// one this build was configured to install into.
#pragma once
#include <string>
#include <vector>

// The folder of the running program as the system knows it (/proc/self/exe on Linux, the C
// runtime's name of the program file on Windows, so neither a symlink nor a start through PATH
// misleads it); where that is unknown, the folder of argv0 when it names one; else an empty
// string.
std::string ProgramFolder(const char* argv0);

// The places to look for a data file called name, in order. With no program folder only the
// current folder is looked in.
std::vector<std::string> DataFileCandidates(const std::string& name, const std::string& programFolder);

// The first candidate that is a regular file, or an empty string.
std::string FindDataFile(const std::string& name, const std::string& programFolder);

// The places looked in, for a message: "the current folder, /a/bin and /a/share/harvela".
std::string DataFilePlaces(const std::string& programFolder);
