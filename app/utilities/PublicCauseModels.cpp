/*
 * Copies the known keys of one reply record into plain text members. modelsFromReplyData reaches
 * these constructors through initWithDic, once per record, and other keys are ignored. An
 * incomplete record still gives a model, so callers must expect empty texts.
 */
#include "app/utilities/PublicCauseModels.h"

#include "app/network/NullSafe.h"

QVNoticeModel::QVNoticeModel(const base::Dictionary& dic)
    : title(stringObjectForKey(dic, "title")),
      addtime(stringObjectForKey(dic, "addtime")),
      content(stringObjectForKey(dic, "content")),
      type(stringObjectForKey(dic, "type")) {}

QVWaterModel::QVWaterModel(const base::Dictionary& dic)
    : company(stringObjectForKey(dic, "company")),
      price(stringObjectForKey(dic, "price")),
      contact(stringObjectForKey(dic, "contact")),
      address(stringObjectForKey(dic, "address")) {}

// Reads no price or contact, unlike the water and gas records.
QVWireModel::QVWireModel(const base::Dictionary& dic)
    : company(stringObjectForKey(dic, "company")), miaosu(stringObjectForKey(dic, "miaosu")) {}

QVGasModel::QVGasModel(const base::Dictionary& dic)
    : company(stringObjectForKey(dic, "company")),
      price(stringObjectForKey(dic, "price")),
      contact(stringObjectForKey(dic, "contact")) {}
