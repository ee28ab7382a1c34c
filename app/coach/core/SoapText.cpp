/*
 * Writes XML elements for SOAP messages: the text inside an element is escaped, while its name is
 * copied as given and must already be valid.
 */
#include "app/coach/core/SoapText.h"

#include "app/util/MarkupText.h"

namespace soap_text {

std::string escaped(std::string_view text) { return escapeMarkup(text); }

std::string element(std::string_view name, std::string_view text) {
    std::string out = "<";
    out += name;
    out += ">";
    out += escaped(text);
    out += "</";
    out += name;
    out += ">";
    return out;
}

std::string textOrNull(const std::optional<std::string>& value) { return value ? *value : std::string(kNullText); }

}  // namespace soap_text
