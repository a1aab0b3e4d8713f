// Splits text at each separator; a separator at the very end gives no empty last piece, so a
// file's lines come out one per line.
#pragma once
#include <string>
#include <vector>

inline std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t j = text.find(separator, i);
        out.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return out;
}
