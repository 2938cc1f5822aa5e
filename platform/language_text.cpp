// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/language_text.h"

#include "platform/utf8_text.h"

namespace quovel {

QString textIn(const Message& message, Language language) {
    return QString::fromStdString(language == Language::English ? message.en : message.ja);
}

QString lineIn(const Message& message, Language language) {
    QString text = textIn(message, language);
    if (language == Language::English && !text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

QString amountName(int index, Language language) {
    static_assert(static_cast<int>(SweepField::Income) == 0 && static_cast<int>(SweepField::Replacement) == 4,
                  "the sweep's first fields are the five amounts in order");
    return lineIn(sweepFieldName(static_cast<SweepField>(index)), language);
}

QString dateIn(Date date, Language language) {
    return QString::fromStdString(language == Language::English ? isoText(date) : japaneseDateText(date));
}

QString ruleSetName(RuleSetId id, Language language) {
    const RuleSet& set = ruleSet(id);
    return utf8(language == Language::English ? set.englishTitle : set.title);
}

QString structureNameIn(Structure structure, Language language) {
    return utf8(language == Language::English ? structureEnglishName(structure) : structureName(structure));
}

const QLocale& numberLocale() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString amountText(std::int64_t thousands) { return numberLocale().toString(qlonglong(thousands)); }

QString amountText(double thousands) {
    QString text = numberLocale().toString(thousands, 'f', 3);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString yenInThousands(Yen yen) { return amountText(toThousands(yen)); }

}  // namespace quovel
