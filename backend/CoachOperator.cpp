/*
 * Plays a coach ticket service that is called by SOAP and answers with JSON text inside the XML. A
 * request is matched to an entry of the operation table by its SOAPAction header, its parameter
 * elements are read in table order, and its verification code is computed again from those values.
 * The entry's function then builds the records, unless a different answer was set for that
 * operation or a state for that order. These settings may change while requests are being served,
 * so a mutex guards them.
 */
#include "backend/CoachOperator.h"

#include <iconv.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

#include "backend/Server.h"
#include "backend/Text.h"

namespace backend {

namespace {

using Json = nlohmann::ordered_json;
using Values = std::vector<std::string>;

// One operation: its parameter elements before verfity_code, whether the
// code is checked, and its records for those values.
struct Operation {
    std::string_view name;
    // The order matters twice: the payload functions pick their values by position, and the
    // verification code is made from the values joined in this order.
    std::vector<std::string_view> parameters;
    bool checked;
    std::function<Json(const Values&)> payload;
};

// A success of 0 means it worked; the refusal built in scriptedOrderState uses 1. The ordered JSON
// type keeps the members in this sequence.
Json answer(std::string_view message, Json records) {
    Json payload;
    payload["success"] = 0;
    payload["other"] = message;
    payload["msg"] = std::move(records);
    return payload;
}

// A code outside the three listed gets the general name, so stations answers for an unknown area
// too instead of failing.
std::string areaName(std::string_view code) {
    if (code == "0201") return "海曙区";
    if (code == "0202") return "江北区";
    if (code == "0203") return "鄞州区";
    return "市区";
}

Json areas(const Values&) {
    Json list = Json::array();
    for (std::string_view code : {"0201", "0202", "0203"}) {
        list.push_back({{"FIELDS1", code}, {"FIELDS2", areaName(code)}});
    }
    return answer("查询成功", std::move(list));
}

// The requested area code is echoed unchecked in each record, and the same two stations are listed
// for every area.
Json stations(const Values& v) {
    const std::string& area = v[0];
    Json list = Json::array();
    for (std::string_view station : {"宁波北站", "汽车东站"}) {
        list.push_back({{"FIELDS1", area}, {"FIELDS2", areaName(area)}, {"FIELDS3", station}});
    }
    return answer("查询成功", std::move(list));
}

// Date, unit and both place names are echoed from the request. The two records differ only in bus
// code and departure time.
Json schedules(const Values& v) {
    const std::string& date = v[0];
    const std::string& unit = v[1];
    const std::string& from = v[2];
    const std::string& to = v[3];
    Json list = Json::array();
    const std::pair<std::string_view, std::string_view> departures[] = {{"K1024", "08:30"}, {"K1036", "13:10"}};
    for (const auto& [code, time] : departures) {
        list.push_back({{"FIELDS1", date},   {"FIELDS2", code},       {"FIELDS3", time},
                        {"FIELDS4", from},   {"FIELDS5", to},         {"FIELDS6", to},
                        {"FIELDS7", "3小时"}, {"FIELDS8", "45"},       {"FIELDS9", "大型高一"},
                        {"FIELDS10", "12"},  {"FIELDS11", "D0188"},   {"FIELDS12", ""},
                        {"FIELDS13", ""},    {"FIELDS14", "45.5"},    {"FIELDS15", "23"},
                        {"FIELDS16", "280"}, {"FIELDS17", unit},      {"FIELDS18", "长途客运公司"}});
    }
    return answer("查询成功", std::move(list));
}

Json order(const Values& v) {
    const std::string& date = v[0];
    const std::string& bus = v[1];
    int tickets = 1;
    try {
        // Index 3 is full_tickets in the operation table. The count is held between 1 and 5, and a
        // text that is not a number, or too large for an int, leaves it at 1.
        tickets = std::clamp(std::stoi(v[3]), 1, 5);
    } catch (const std::exception&) {
    }
    std::string seats;
    // Seats are numbered from 3 and joined with hyphens: two tickets give "3-4", and a request for
    // nine is cut to five and gives "3-4-5-6-7".
    for (int seat = 3; seat < 3 + tickets; ++seat) {
        if (!seats.empty()) seats += '-';
        seats += std::to_string(seat);
    }
    Json record = {{"FIELDS1", "DL" + date + "0001"}, {"FIELDS2", "836152"},  {"FIELDS3", "宁波北站"},
                   {"FIELDS4", "宁波北站"},           {"FIELDS5", bus},       {"FIELDS6", date},
                   {"FIELDS7", "杭州"},               {"FIELDS8", "08:30"},   {"FIELDS9", seats},
                   {"FIELDS10", "45.5"},              {"FIELDS11", "5"},      {"FIELDS12", "2"},
                   {"FIELDS13", "0"}};
    // The order number is built from the date and a fixed ending, so two orders for the same date
    // get the same number. Nothing is stored, and other operations do not know of the order.
    return answer("订票成功", Json::array({record}));
}

Json payment(const Values&) { return answer("支付成功", Json::array()); }

Json orderState(const Values&) {
    // The outer braces list the array's elements and the next pair encloses the one record. With
    // one pair fewer, the two fields would become separate two-element arrays.
    return answer("查询成功", Json::array({{{"FIELDS1", "1"}, {"FIELDS2", "已支付"}}}));
}

// Built on the first call and kept for the life of the program, so the pointers findOperation
// returns stay valid. A new operation needs its parameters here in the order its payload function
// indexes them.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> table = {
        {"queryArea", {}, false, areas},
        {"queryRstation", {"areaCode"}, true, stations},
        {"queryBusData", {"drive_date", "unit_code", "rst_name", "dst_name"}, true, schedules},
        {"orderTickets",
         {"drive_date", "bus_code", "busPK", "full_tickets", "half_tickets", "sa_st_code", "sa_p_code", "buyName",
          "buyTel", "bxFlag", "tbInfo"},
         true,
         order},
        {"orderPay", {"orderid", "payType", "ticket_price"}, true, payment},
        {"queryOrderStatus", {"orderno"}, true, orderState},
    };
    return table;
}

// The match is exact and case matters. An empty name finds nothing, which respond relies on when
// the header lacks its prefix.
const Operation* findOperation(std::string_view name) {
    for (const Operation& operation : operations()) {
        if (operation.name == name) return &operation;
    }
    return nullptr;
}

// ---- XML text ----

std::string escaped(std::string_view text) {
    // Working character by character means the ampersands this function adds are not escaped
    // again. Quotation marks are left as they are, which is fine in element text.
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Expects a code point up to 0x10FFFF, which unescaped checks beforehand. For example 0x4E2D falls
// in the three-byte range and becomes E4 B8 AD.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Character data with its entity and character references replaced.
std::optional<std::string> unescaped(std::string_view text) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const auto end = text.find(';', i);
        // An ampersand with no semicolon after it makes the whole text malformed, and so does an
        // unknown entity name further down.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view name = text.substr(i + 1, end - i - 1);
        // Jumps to the semicolon; the loop's own increment then steps past it.
        i = end;
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string digits(name.substr(hex ? 2 : 1));
            // Eight digits fit an unsigned long in either base, so the conversion below cannot
            // overflow and the range check sees the true value.
            if (digits.empty() || digits.size() > 8) return std::nullopt;
            char* stop = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // Trailing characters that are not digits, the code 0 and values above the Unicode
            // range are refused. "&#x41;" passes with code 65 and adds "A".
            if (*stop != '\0' || code == 0 || code > 0x10FFFF) return std::nullopt;
            appendUtf8(out, static_cast<std::uint32_t>(code));
            continue;
        }
        bool known = false;
        for (const auto& [entity, c] : kEntities) {
            if (name == entity) {
                out += c;
                known = true;
            }
        }
        if (!known) return std::nullopt;
    }
    return out;
}

// The text of the first <name>…</name> (or <name/>) after `from`.
std::optional<std::string> elementText(std::string_view body, std::string_view name, std::size_t from) {
    // A plain text search rather than an XML parser: a tag with attributes, a namespace prefix or
    // a space before the bracket is not found. As the closing bracket is part of the pattern, a
    // longer name with the same beginning does not match.
    const std::string open = "<" + std::string(name) + ">";
    const std::string empty = "<" + std::string(name) + "/>";
    const std::string close = "</" + std::string(name) + ">";
    const auto start = body.find(open, from);
    const auto emptyAt = body.find(empty, from);
    // The self-closing form counts only if it comes before the first opening tag. It gives an
    // empty text, whereas a missing element gives no value at all.
    if (emptyAt != std::string_view::npos && (start == std::string_view::npos || emptyAt < start)) return "";
    if (start == std::string_view::npos) return std::nullopt;
    const auto end = body.find(close, start + open.size());
    // An opening tag without its closing tag is treated like a missing element.
    if (end == std::string_view::npos) return std::nullopt;
    return unescaped(body.substr(start + open.size(), end - start - open.size()));
}

// Where the operation element starts: "<name" followed by a space or ">".
std::optional<std::size_t> operationStart(std::string_view body, std::string_view name) {
    const std::string open = "<" + std::string(name);
    for (auto at = body.find(open); at != std::string_view::npos; at = body.find(open, at + 1)) {
        const auto next = at + open.size();
        // The next character is tested so that a search for "orderPay" skips an element such as
        // "orderPayment" and goes on to the next hit. A tag with a namespace prefix is not
        // matched.
        if (next < body.size() && (body[next] == ' ' || body[next] == '>')) return at;
    }
    return std::nullopt;
}

// ---- replies ----

constexpr std::string_view kEnvelopeStart =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>";
constexpr std::string_view kEnvelopeEnd = "</soapenv:Body></soapenv:Envelope>";
constexpr std::string_view kContentType = "text/xml; charset=UTF-8";

// SOAP 1.1 over HTTP sends faults with status 500. The message is escaped here because it can hold
// text from the request, such as an unknown action.
Reply fault(std::string_view code, std::string_view message) {
    std::string body(kEnvelopeStart);
    body += "<soapenv:Fault><faultcode>" + std::string(code) + "</faultcode><faultstring>" + escaped(message) +
            "</faultstring></soapenv:Fault>";
    body += kEnvelopeEnd;
    return Reply{.status = 500, .contentType = std::string(kContentType), .body = std::move(body)};
}

// The text goes in as it stands, so callers must escape it first. The operation name comes from
// the table and needs no escaping.
Reply result(std::string_view operation, std::string_view serviceNamespace, std::string_view text) {
    std::string body(kEnvelopeStart);
    body += "<" + std::string(operation) + "Response xmlns=\"" + escaped(serviceNamespace) + "\"><return>";
    body += text;
    body += "</return></" + std::string(operation) + "Response>";
    body += kEnvelopeEnd;
    return Reply{.status = 200, .contentType = std::string(kContentType), .body = std::move(body)};
}

// ---- the verification code ----

std::optional<std::string> gb18030(std::string_view utf8) {
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string input(utf8);
    // A character takes at least one byte in UTF-8 and at most four in GB18030, so four times the
    // input length is enough room.
    std::string output(input.size() * 4 + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // Malformed UTF-8 ends here with no value. The converter is closed before this test, so it is
    // released on either path.
    if (converted == static_cast<std::size_t>(-1)) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

std::optional<std::string> aes128Ecb(std::string_view key, std::string_view bytes) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context) return std::nullopt;
    // OpenSSL pads by default and adds a whole block when the length is already a multiple of 16:
    // 16 bytes become 32, 20 bytes also 32. The extra 16 bytes leave room for that.
    std::string out(bytes.size() + 16, '\0');
    int written = 0;
    int last = 0;
    // The calls are chained so that the first failure stops the rest. The final call writes behind
    // what the update wrote, and the two counts together give the length.
    const bool ok =
        EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) == 1 &&
        EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) == 1 &&
        EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char*>(out.data()) + written, &last) == 1;
    // Freed before the result is tested, so a failure does not leak the context.
    EVP_CIPHER_CTX_free(context);
    if (!ok) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

CoachOperator::CoachOperator() : CoachOperator(Options{}) {}

CoachOperator::CoachOperator(Options options) : options_(std::move(options)) {}

std::shared_ptr<CoachOperator> CoachOperator::install(Server& server) { return install(server, Options{}); }

// The route's handler and the caller share the one object, so answers set through the returned
// pointer affect requests that arrive later.
std::shared_ptr<CoachOperator> CoachOperator::install(Server& server, Options options) {
    auto responder = std::make_shared<CoachOperator>(std::move(options));
    server.handle(kRole, "POST", kServicePath,
                  [responder](const RecordedRequest& request) { return responder->respond(request); });
    return responder;
}

// The setting stays until it is replaced; answering a request does not use it up. Setting Records
// brings back the normal answer.
void CoachOperator::setAnswer(std::string_view operation, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[std::string(operation)] = answer;
}

// A number sets the state to report for this order, while an empty optional makes the order count
// as nonexistent.
void CoachOperator::setOrderState(std::string orderNumber, std::optional<int> state) {
    std::lock_guard lock(mutex_);
    orderStates_[std::move(orderNumber)] = state;
}

// There are three outcomes: no value if nothing was set for the order, a refusal if it was set to
// an empty optional, and otherwise a record with the state.
std::optional<std::string> CoachOperator::scriptedOrderState(std::string_view orderNumber) const {
    std::lock_guard lock(mutex_);
    const auto found = orderStates_.find(orderNumber);
    if (found == orderStates_.end()) return std::nullopt;
    if (!found->second) {
        Json refusal;
        refusal["success"] = 1;
        refusal["other"] = "订单不存在";
        refusal["msg"] = Json::array();
        return refusal.dump();
    }
    Json record;
    record["FIELDS1"] = std::to_string(*found->second);
    // Only 0 reads as unpaid; any other number is reported as paid, with the number itself in
    // FIELDS1.
    record["FIELDS2"] = *found->second == 0 ? "未支付" : "已支付";
    return answer("查询成功", Json::array({record})).dump();
}

CoachOperator::Answer CoachOperator::answerFor(std::string_view operation) const {
    std::lock_guard lock(mutex_);
    const auto found = answers_.find(operation);
    return found == answers_.end() ? Answer::Records : found->second;
}

// Joins the values without separators, converts them to GB18030, encrypts with AES-128 and writes
// lower-case hex. The single value "宁波北站" is 8 bytes in GB18030, padded to 16, and so gives 32
// digits.
std::optional<std::string> CoachOperator::verificationCode(std::string_view key, const std::vector<std::string>& values) {
    // OpenSSL reads 16 bytes from the key pointer whatever the string's length, so other lengths
    // must be stopped here.
    if (key.size() != 16) return std::nullopt;
    std::string text;
    for (const std::string& value : values) text += value;
    const auto bytes = gb18030(text);
    if (!bytes) return std::nullopt;
    const auto cipher = aes128Ecb(key, *bytes);
    if (!cipher) return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : *cipher) {
        // The cast matters where char is signed: bytes from 0x80 up would otherwise give a
        // negative index.
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

Reply CoachOperator::respond(const RecordedRequest& request) const {
    const std::string header = request.header("SOAPAction").value_or("");
    std::string_view action = text::trim(header);
    // The header value may come in quotation marks, as SOAP 1.1 writes it; they are removed only
    // when both are there.
    if (action.size() >= 2 && action.front() == '"' && action.back() == '"') action = action.substr(1, action.size() - 2);
    // Without the "urn:" prefix the name stays empty, no operation is found, and the request ends
    // in the fault below.
    const std::string_view name = action.substr(0, 4) == "urn:" ? action.substr(4) : std::string_view();
    const Operation* operation = findOperation(name);
    // The search for parameters starts at the operation's element, so elements of the same name
    // earlier in the envelope are not picked up.
    const auto start = operation ? operationStart(request.body, operation->name) : std::nullopt;
    if (!operation || !start) return fault("soapenv:Client", "unknown operation \"" + std::string(action) + "\"");

    Values values;
    for (std::string_view parameter : operation->parameters) {
        auto value = elementText(request.body, parameter, *start);
        // An element that is present but empty is accepted as an empty value; only a missing or
        // malformed one is a fault.
        if (!value) return fault("soapenv:Client", "missing or malformed " + std::string(parameter));
        values.push_back(std::move(*value));
    }
    // The element is required even for queryArea, whose code is not compared.
    const auto code = elementText(request.body, "verfity_code", *start);
    if (!code) return fault("soapenv:Client", "missing verfity_code");
    // When no code can be computed, for instance because the key is not 16 bytes long, the
    // comparison with the received text is unequal and the request is refused. Hex digits in upper
    // case do not match either.
    if (operation->checked && code != verificationCode(options_.key, values)) {
        return fault("soapenv:Client", "verfity_code does not match");
    }

    // Asked only after the checks above, so a bad request gets its own fault whatever answer is
    // set.
    switch (answerFor(operation->name)) {
        case Answer::EmptyResult:
            return result(operation->name, options_.serviceNamespace, "");
        case Answer::JsonInLineBreaks:
            // The line breaks are put around the escaped JSON, so a reader has to trim the
            // element's text or allow white space there.
            return result(operation->name, options_.serviceNamespace,
                          "\r\n" + escaped(operation->payload(values).dump()) + "\r\n");
        case Answer::ServerFault:
            return fault("soapenv:Server", "service unavailable");
        case Answer::Records:
            break;
    }
    // Reached only with the normal answer, so EmptyResult, JsonInLineBreaks or ServerFault takes
    // precedence over a state set for an order. The first value is orderno, the operation's only
    // parameter.
    if (operation->name == "queryOrderStatus") {
        if (const auto scripted = scriptedOrderState(values.front())) {
            return result(operation->name, options_.serviceNamespace, escaped(*scripted));
        }
    }
    // An order with no state set falls through to the table's payload, which reports it as paid.
    return result(operation->name, options_.serviceNamespace, escaped(operation->payload(values).dump()));
}

}  // namespace backend
