// Messages for the user, built from fixed template texts that a translation can replace.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnel {

// Gives the user's-language text for a template (its Chinese source text).
using MessageTranslator = std::string (*)(const char* text);

// Replaces the translator for the whole process; null, the start, leaves templates as they are.
void setMessageTranslator(MessageTranslator translator);

// The template, translated, with each "{n}" replaced by args[n] (n from 0 to 9). What varies (keys, numbers, paths,
// the system's descriptions) goes into the arguments, so the template stays a fixed text a
// translation can find, and a translation may put the arguments in any order.
std::string translated(const char* text, std::initializer_list<std::string_view> args = {});

} // namespace tarnel
