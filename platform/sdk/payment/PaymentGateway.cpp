/*
 * Posts a form to an address and turns the connection's callbacks into a single call of the
 * answer. post() builds the escaped body and the request, then gives the connection a delegate
 * that owns the answer. The delegate gathers the status and the bytes as they arrive and parses
 * them once loading has finished. A bad address, a failed connection, a status other than 200 and
 * a body that is not a JSON object all reach the caller as an empty reply.
 */
#include "platform/sdk/payment/PaymentGateway.h"

#include <memory>

#include "platform/base/Json.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/runloop/RunLoop.h"

namespace sdk::payment_gateway {

namespace {

// A form value: every character with a meaning in a form or an address escaped.
std::string gatewayFormEscaped(std::string_view text) {
    // Names and values pass through here separately, so "a&b" travels as "a%26b" and cannot start
    // a new pair.
    return net::addingPercentEscapes(text, "!*'();:@&=+$,/?%#[]");
}

// Collects the answer and hands it on once.
class GatewayCall : public net::URLConnectionDelegate {
public:
    explicit GatewayCall(Answer answer) : answer_(std::move(answer)) {}
    void didReceiveResponse(net::URLConnection&, const std::shared_ptr<const net::URLResponse>& response) override {
        ok_ = net::statusCodeOf(response.get()) == 200;
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        // The body may arrive in pieces, so parsing waits for didFinishLoading().
        body_.insert(body_.end(), data.begin(), data.end());
    }
    void didFinishLoading(net::URLConnection&) override {
        const auto parsed = ok_ ? base::json::parse(body_) : std::nullopt;
        const auto* object = parsed ? parsed->asDictionary() : nullptr;
        finish(object ? std::optional<base::Dictionary>(*object) : std::nullopt);
    }
    void didFailWithError(net::URLConnection&, const fnd::Error&) override { finish(std::nullopt); }

private:
    void finish(std::optional<base::Dictionary> reply) {
        if (!answer_) return;
        // Cleared before the call, so a repeated end callback stops at the check above. A
        // moved-from std::function has no specified state, hence the explicit nullptr.
        auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(std::move(reply));
    }
    Answer answer_;
    bool ok_ = false;
    base::Data body_;
};

}  // namespace

void post(const std::string& address, const std::vector<std::pair<std::string, std::string>>& form, Answer answer) {
    auto url = net::URL::withString(address);
    if (!url) {
        // Posted instead of called directly, so the answer does not run before post() has
        // returned.
        rt::postToMainLoop([answer = std::move(answer)] { answer(std::nullopt); });
        return;
    }
    std::string body;
    // The pairs tn=1 and mode=00 give "tn=1&mode=00"; an empty body marks the first pair, which
    // gets no "&".
    for (const auto& [name, value] : form)
        body += (body.empty() ? "" : "&") + gatewayFormEscaped(name) + "=" + gatewayFormEscaped(value);
    net::URLRequest request(std::move(url));
    request.setHTTPMethod("POST");
    request.setValue(std::string("application/x-www-form-urlencoded"), "Content-Type");
    request.setHTTPBody(body);
    net::URLConnection::create(std::move(request), std::make_shared<GatewayCall>(std::move(answer)));
}

}  // namespace sdk::payment_gateway
