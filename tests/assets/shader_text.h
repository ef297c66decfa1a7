// A light reading of GLSL source for the shader test: comments removed, the
// top-level statements (outside any braces or parentheses), and the
// interface declarations among them ("in vec2 fragTexCoord").
#ifndef ZEK_TEST_SHADER_TEXT_H
#define ZEK_TEST_SHADER_TEXT_H

#include <string>
#include <vector>

std::string StripComments(const std::string &source);

// Statements ending in ';' at brace depth 0, whitespace collapsed. Function
// bodies are skipped, so local variables are not reported.
std::vector<std::string> TopLevelStatements(const std::string &source);

// "qualifier type name" of every top-level in/out/uniform declaration.
std::vector<std::string> InterfaceDeclarations(const std::string &source);

// Every statement anywhere that assigns to `name` (or a part of it).
std::vector<std::string> AssignmentsTo(const std::string &source, const std::string &name);

#endif
