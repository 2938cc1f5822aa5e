// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/analysis_menu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace quovel {

QString analysisPartDirectory() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../" QUOVEL_PRIVATE_LIBDIR));
}

std::variant<OpenAnalysisSession, QString> loadAnalysisPart(const QString& directory) {
    // By its full path alone: never a library of that name from the loader's search path.
    const QString path = QDir(directory).filePath(QString::fromLatin1(kAnalysisPartFile));
    // The loader's own message would name the other spellings it tried.
    if (!QFileInfo::exists(path)) return AnalysisMenu::tr("%1 がありません。").arg(QDir::toNativeSeparators(path));
    QLibrary library(path);
    // Unloading is never asked for: the part's windows live as long as the program.
    if (!library.load()) return library.errorString();
    const auto open = reinterpret_cast<OpenAnalysisSession>(library.resolve(kOpenAnalysisSessionName));
    if (open == nullptr) return library.errorString();
    return open;
}

AnalysisMenu::AnalysisMenu(CaseDocument& document, Language language, QWidget* owner,
                           std::function<void()> caseEdited, QString partDirectory)
    : QObject(owner),
      doc_(document),
      language_(language),
      owner_(owner),
      caseEdited_(std::move(caseEdited)),
      directory_(std::move(partDirectory)) {}

AnalysisMenu::~AnalysisMenu() = default;

bool AnalysisMenu::hasResponse(Command command) {
    return std::find(std::begin(kAnalysisResponses), std::end(kAnalysisResponses), command) !=
           std::end(kAnalysisResponses);
}

bool AnalysisMenu::respond(Command command) {
    if (!isAnalysisCommand(command)) return false;
    if (!hasResponse(command)) return true;  // greyed; nothing to open the part for
    if (session_ == nullptr) {
        const auto loaded = loadAnalysisPart(directory_);
        if (const QString* why = std::get_if<QString>(&loaded)) {
            QMessageBox::warning(owner_, tr("分析"),
                                 tr("分析の機能を読み込めません。インストールを確かめてください。\n\n%1").arg(*why));
            return true;
        }
        session_.reset(std::get<OpenAnalysisSession>(loaded)(doc_, language_, owner_, caseEdited_));
    }
    session_->respond(command);
    return true;
}

void AnalysisMenu::caseChanged() {
    if (session_ != nullptr) session_->caseChanged();
}

}  // namespace quovel
