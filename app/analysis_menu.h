// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis menu of a main window. Its windows are a part of their own (analysis/), opened
// the first time one of its items is chosen rather than at start, since it brings Qt Charts,
// Qt SVG and Qt Print Support with it. When the part cannot be opened the user is told why,
// the window goes on as before, and the next choice tries again.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

#include "analysis/analysis_part.h"

class QWidget;

namespace quovel {

// Where the part is: the private library folder beside the program's folder, as installed
// (bin/ and lib/<triplet>/quovel/) and in the build tree (app/ and the same lib folder).
QString analysisPartDirectory();

// Opens the part in directory (a second time only counts up the loader's reference); its
// entry, or the message saying what is missing.
std::variant<OpenAnalysisSession, QString> loadAnalysisPart(const QString& directory);

class AnalysisMenu : public QObject {
    Q_OBJECT
public:
    // The windows open over owner, work on document and speak language; caseEdited is called
    // when one of them changes the case.
    AnalysisMenu(CaseDocument& document, Language language, QWidget* owner, std::function<void()> caseEdited,
                 QString partDirectory = analysisPartDirectory());
    ~AnalysisMenu() override;

    // Whether an analysis item has a response to enable; the part need not be open.
    static bool hasResponse(Command command);

    // Runs command's response, opening the part first when it is not yet; false for a command
    // that is not the analysis menu's.
    bool respond(Command command);

    // The open case changed: the part's open windows show it again.
    void caseChanged();

private:
    CaseDocument& doc_;
    Language language_;
    QWidget* owner_;
    std::function<void()> caseEdited_;
    QString directory_;
    std::unique_ptr<AnalysisSession> session_;  // none until the part is open
};

}  // namespace quovel
