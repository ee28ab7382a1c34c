/*
 * Turns a parsed transit reply into line records, each holding its own stop records. linesOfReply
 * passes each line to initWithDic, which reads the stops the same way.
 */
#include "app/transit/bus/QVBusLineModel.h"

#include "app/network/NullSafe.h"

QVBusLineDetailModel QVBusLineDetailModel::initWithDic(const base::Dictionary& dic) {
    return {stringObjectForKey(dic, "linename"), stringObjectForKey(dic, "orders")};
}

QVBusLineModel QVBusLineModel::initWithDic(const base::Dictionary& dic) {
    // Filled by position, so the order must follow the struct's fields; swapped strings would
    // still compile.
    QVBusLineModel line{stringObjectForKey(dic, "price"),   stringObjectForKey(dic, "linenumber"),
                        stringObjectForKey(dic, "starttime"), stringObjectForKey(dic, "endtime"),
                        stringObjectForKey(dic, "direction"), {}};
    for (const base::Value& stop : arrayObjectForKey(dic, "lists")) {
        // Entries that are no dictionary are skipped: a stop, a null and a stop give two records.
        if (const base::Dictionary* fields = stop.asDictionary()) {
            line.lists.push_back(QVBusLineDetailModel::initWithDic(*fields));
        }
    }
    return line;
}

std::vector<QVBusLineModel> QVBusLineModel::linesOfReply(const base::Value& reply) {
    std::vector<QVBusLineModel> lines;
    for (const base::Value& line : arrayObjectForKey(reply, "data")) {
        if (const base::Dictionary* fields = line.asDictionary()) lines.push_back(initWithDic(*fields));
    }
    return lines;
}
