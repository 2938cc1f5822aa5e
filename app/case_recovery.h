// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the unsaved open case waits in case the program does not end normally (the display
// connection breaks, the process is killed): one recovery file for each running copy of the
// program, in the user's application data directory, each held by a lock file while its
// program runs. A file whose lock nobody holds was left behind. The folder is its owner's
// only (0700) and so is each file (0600), whatever the umask: they hold a person's figures.

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "document/case_document.h"

namespace quovel {

class CaseRecovery {
public:
    // In the user's application data directory, in a folder of its own.
    CaseRecovery();
    ~CaseRecovery();
    CaseRecovery(const CaseRecovery&) = delete;
    CaseRecovery& operator=(const CaseRecovery&) = delete;

    // Writes the whole case while it is modified (when it changed), drops it when not. False
    // when it could not be written; the next call tries again.
    bool keep(const CaseDocument& doc);

    // The folder, as a message names it.
    const QString& directory() const { return directory_; }

    // This run's file goes: the case ended as the user chose.
    void discard();

    // A file left behind by a run that did not end normally, locked for this run while it is
    // looked at.
    class LeftBehind {
    public:
        const QString& path() const { return path_; }
        // When its program last wrote it.
        QDateTime leftAt() const;
        void remove();

    private:
        friend class CaseRecovery;
        QString path_;
        std::unique_ptr<QLockFile> lock_;
    };
    std::vector<LeftBehind> leftBehind() const;

private:
    QString directory_;
    QString path_;  // this run's file, once written
    std::unique_ptr<QLockFile> lock_;
    std::string written_;
};

}  // namespace quovel
