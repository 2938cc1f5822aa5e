#include "platform/cp932_validator.h"

#include "platform/cp932.h"

namespace quovel {

QValidator::State Cp932Validator::validate(QString& input, int&) const {
    const auto bytes = encodeCp932(input.toStdString());
    return bytes && static_cast<int>(bytes->size()) <= maxBytes_ ? Acceptable : Invalid;
}

}  // namespace quovel
