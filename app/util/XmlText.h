#pragma once

// Text written into an XML document.

#include <string>
#include <string_view>

// The text as XML character data: & < > " ' as entity references, so a
// value can change neither the element structure nor an attribute.
std::string xmlEscaped(std::string_view text);
