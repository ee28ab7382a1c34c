/*
 * Turns the parsed metro reply into plain structs from the outside in: linesOfReply walks the line
 * list, the line's initWithDic walks its stations, and the texts are read by one null-safe helper.
 */
#include "app/transit/subway/QVSubWayModel.h"

#include "app/network/NullSafe.h"

QVSubWayStationModel QVSubWayStationModel::initWithDic(const base::Dictionary& dic) {
    return {stringObjectForKey(dic, "name"), stringObjectForKey(dic, "orders")};
}

QVSubWayModel QVSubWayModel::initWithDic(const base::Dictionary& dic) {
    QVSubWayModel line{stringObjectForKey(dic, "linename"), stringObjectForKey(dic, "startsite"),
                       stringObjectForKey(dic, "endsite"),  stringObjectForKey(dic, "starttime"),
                       stringObjectForKey(dic, "endtime"),  {}};
    for (const base::Value& station : arrayObjectForKey(dic, "lists")) {
        // An entry that is not a dictionary is dropped, so a station's index here can differ from
        // its index in the reply.
        if (const base::Dictionary* fields = station.asDictionary()) {
            line.lists.push_back(QVSubWayStationModel::initWithDic(*fields));
        }
    }
    return line;
}

std::vector<QVSubWayModel> QVSubWayModel::linesOfReply(const base::Value& reply) {
    std::vector<QVSubWayModel> lines;
    for (const base::Value& line : arrayObjectForKey(dictionaryObjectForKey(reply, "data"), "dataList")) {
        // The same rule for lines: a stray entry costs only itself, not the reply.
        if (const base::Dictionary* fields = line.asDictionary()) lines.push_back(initWithDic(*fields));
    }
    return lines;
}
