#pragma once

#include <memory>

#include "app/account/record/PrivateComment.h"
#include "app/account/record/PrivateEmail.h"
#include "app/account/record/PrivateInfo.h"
#include "platform/base/Value.h"

// The private notices' records made from one reply object: every key that
// names a field is copied as text (numbers as their decimal text, null and
// missing values as ""); other keys are ignored. A value that is not an
// object gives no record.
namespace private_records {

std::shared_ptr<PrivateInfo> infoFrom(const base::Value& object);
std::shared_ptr<PrivateEmail> emailFrom(const base::Value& object);
std::shared_ptr<PrivateComment> commentFrom(const base::Value& object);

}  // namespace private_records
