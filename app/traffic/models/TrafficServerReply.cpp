/*
 * Reads the success mark and the payload out of a reply separately; trafficReplyData does not look
 * at "errorCode", so a caller has to ask trafficReplySucceeded itself.
 */
#include "app/traffic/models/TrafficServerReply.h"

bool trafficReplySucceeded(const base::Value& reply) {
    const base::Dictionary* object = reply.asDictionary();
    if (!object) return false;
    const base::Value* code = object->find("errorCode");
    return code && !code->isNull() && code->description() == "0";
}

base::Value trafficReplyData(const base::Value& reply) {
    const base::Dictionary* object = reply.asDictionary();
    const base::Value* data = object ? object->find("data") : nullptr;
    return data ? *data : base::Value();
}
