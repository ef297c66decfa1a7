// See log_lines.h.
#include "log_lines.h"

#include <sstream>

std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n'; a trailing newline adds no empty last line, and empty text gives no
    // lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Grep(const std::vector<std::string> &lines, const std::string &needle) {
    std::vector<std::string> hits;
    for (const std::string &l : lines)
        if (l.find(needle) != std::string::npos) hits.push_back(l);
    return hits;
}

int FindLine(const std::vector<std::string> &lines, const std::string &needle, int from) {
    // A negative `from` starts at 0; one at or past the end gives -1.
    for (int i = from < 0 ? 0 : from; i < int(lines.size()); ++i)
        if (lines[i].find(needle) != std::string::npos) return i;
    return -1;
}
