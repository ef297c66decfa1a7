// Minimal GLSL scanning: enough structure to find declarations and
// assignments without a full parser.
#include "shader_text.h"

#include <regex>
#include <sstream>

namespace {

// Whitespace runs become single spaces and the ends are trimmed: "  in\n vec2  uv " becomes "in
// vec2 uv".
std::string Collapse(const std::string &text) {
    std::istringstream words(text);
    std::string word, out;
    while (words >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

}  // namespace

// A line comment becomes a newline, so line-based reading such as the preprocessor skip still
// works. A block comment becomes one space, so the tokens on either side stay apart. An unclosed
// block comment swallows the rest of the source.
std::string StripComments(const std::string &source) {
    std::string out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            while (i < source.size() && source[i] != '\n') ++i;
            out += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            i = end == std::string::npos ? source.size() : end + 1;
            out += ' ';
        } else {
            out += source[i];
        }
    }
    return out;
}

// An opening brace discards the text gathered so far, such as a function header, and nothing
// inside braces is collected. For example, "uniform float t; void main() { x = 1; }" gives only
// "uniform float t".
std::vector<std::string> TopLevelStatements(const std::string &source) {
    // Preprocessor lines carry no semicolon; leave them out.
    std::istringstream lines(StripComments(source));
    std::string line, text;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') continue;
        text += line + "\n";
    }
    std::vector<std::string> statements;
    std::string current;
    int braces = 0;
    for (char c : text) {
        if (c == '{') {
            ++braces;
            current.clear();  // a function header, not a statement
        } else if (c == '}') {
            --braces;
        } else if (braces == 0 && c == ';') {
            statements.push_back(Collapse(current));
            current.clear();
        } else if (braces == 0) {
            current += c;
        }
    }
    return statements;
}

std::vector<std::string> InterfaceDeclarations(const std::string &source) {
    // The layout(...) prefix and the interpolation or precision words are matched but not kept.
    // "layout(location = 0) out vec4 finalColor" gives "out vec4 finalColor". Everything after the
    // type, including an initializer or array size, stays in the third part.
    static const std::regex kDeclaration(R"(^(?:layout\s*\([^)]*\)\s*)?(?:(?:flat|smooth|noperspective|highp|mediump|lowp)\s+)*(in|out|uniform)\s+(\w+)\s+(.+)$)");
    std::vector<std::string> found;
    for (const std::string &statement : TopLevelStatements(source)) {
        std::smatch m;
        if (std::regex_match(statement, m, kDeclaration))
            found.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
    }
    return found;
}

std::vector<std::string> AssignmentsTo(const std::string &source, const std::string &name) {
    // The name must follow the start or a character that is neither a word character nor a dot, so
    // "myname" and "a.name" do not match. An optional ".member" may follow, then "=" or a compound
    // operator, but not "==".
    const std::regex kTarget("(^|[^\\w.])" + name + R"((\s*\.\s*\w+)?\s*([-+*/]?=)(?!=))");
    std::vector<std::string> found;
    std::string current;
    // Text is split at every semicolon and brace at any depth, so assignments inside function
    // bodies are found too.
    for (char c : StripComments(source)) {
        if (c == ';' || c == '{' || c == '}') {
            const std::string statement = Collapse(current);
            if (std::regex_search(statement, kTarget)) found.push_back(statement);
            current.clear();
            continue;
        }
        current += c;
    }
    return found;
}
