// log_lines.h - a log as lines, and finding lines in it.
#ifndef ZEK_TEST_LOG_LINES_H
#define ZEK_TEST_LOG_LINES_H

#include <string>
#include <vector>

// The lines of `text`, without their newlines (a last line without one counts).
std::vector<std::string> SplitLines(const std::string &text);
// The lines containing `needle`, in order.
std::vector<std::string> Grep(const std::vector<std::string> &lines, const std::string &needle);
// Index of the first line at or after `from` containing `needle`, or -1.
int FindLine(const std::vector<std::string> &lines, const std::string &needle, int from = 0);

#endif
