#include "backend/LogLine.h"

#include <array>

#include "backend/Forms.h"
#include "backend/Text.h"

namespace backend {

namespace {

// Names ending in one of these hold secrets: keys, signatures, passwords,
// tokens, session ids ("session", "sessionid", "PHPSESSID") and the signed
// logins the web pages get ("authcode").
constexpr std::array<std::string_view, 7> kSecretNameEndings{"key",     "sign",      "password", "token",
                                                             "session", "sessionid", "sessid"};
// Names that are secrets only as a whole: an OAuth authorisation code and
// the mall's signed login are both sent as "code" ("areacode" is not secret);
// "authcode" is the containers' signed login.
constexpr std::array<std::string_view, 2> kSecretNames{"code", "authcode"};
constexpr std::string_view kHidden = "***";

bool namesASecret(std::string_view name) {
    const auto decoded = text::lowercase(percentDecode(name));
    for (const auto ending : kSecretNameEndings) {
        if (std::string_view(decoded).ends_with(ending)) {
            return true;
        }
    }
    for (const auto secret : kSecretNames) {
        if (decoded == secret) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string redactedTarget(std::string_view target) {
    auto start = target.find('?');
    if (start == std::string_view::npos) {
        return std::string(target);
    }
    std::string out(target.substr(0, ++start));
    for (;;) {
        const auto amp = target.find('&', start);
        const auto piece = target.substr(start, amp == std::string_view::npos ? amp : amp - start);
        const auto equals = piece.find('=');
        if (equals != std::string_view::npos && namesASecret(piece.substr(0, equals))) {
            out.append(piece.substr(0, equals + 1)).append(kHidden);
        } else {
            out.append(piece);
        }
        if (amp == std::string_view::npos) {
            return out;
        }
        out += '&';
        start = amp + 1;
    }
}

std::string logLine(const RecordedRequest& request, const Reply& reply) {
    return request.method + " " + request.header("Host").value_or("-") + " " + redactedTarget(request.target) +
           " -> " + std::to_string(reply.status) + " (" + request.role + ")";
}

}  // namespace backend
