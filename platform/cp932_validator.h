#pragma once
// Refuses an edit (typed or pasted) that would make the text longer than a field holds in
// code page 932, or that holds a character code page 932 cannot encode.

#include <QValidator>

namespace quovel {

class Cp932Validator : public QValidator {
public:
    explicit Cp932Validator(int maxBytes, QObject* parent = nullptr)
        : QValidator(parent), maxBytes_(maxBytes) {}

    State validate(QString& input, int& pos) const override;

private:
    int maxBytes_;
};

}  // namespace quovel
