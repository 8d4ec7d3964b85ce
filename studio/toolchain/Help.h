#pragma once
// Short Polish help texts for the editor's hint panel: one text per command
// keyword and per register name, appended line by line (UTF-8). A blank line
// is a line holding one space, as the panel expects.

#include <string>
#include <string_view>
#include <vector>

namespace kvl {

// The name is trimmed of surrounding blanks first; nothing is appended for a
// name without a text.
void CommandHelp(std::string_view name, std::vector<std::string>& lines);
// The same for a register name, compared as given.
void RegisterHelp(std::string_view name, std::vector<std::string>& lines);

}  // namespace kvl
