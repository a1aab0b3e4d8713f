// Writes the program's resource script from the generated resources.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/meshes/meshes.h"

// Writes TYPE ID FILE [WIDTH HEIGHT] lines, sorted by type and id, after a short header.
bool WriteResourceScript(const std::string& path, std::vector<GeneratedResource> lines);
