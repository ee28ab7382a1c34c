#pragma once

#include <string>
#include <string_view>

// The text with the five markup characters (& < > " ') written as entities,
// so it stays text inside an XML or HTML element or attribute.
std::string escapeMarkup(std::string_view text);
