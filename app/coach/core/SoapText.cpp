#include "app/coach/core/SoapText.h"

namespace soap_text {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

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
