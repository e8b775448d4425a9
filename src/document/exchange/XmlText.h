// Character data of XML files that Tarnel writes: escaped, and only characters XML can carry.
#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// Whether XML 1.0 allows the character in a document.
bool isXmlCharacter(char32_t c);
// Appends the text as character data, with &, < and > escaped. Characters XML 1.0 does not allow, and bytes that are not UTF-8, are left out: one of
// them would make the whole file unreadable.
void appendXmlText(std::string& out, std::string_view text);

} // namespace tarnel
