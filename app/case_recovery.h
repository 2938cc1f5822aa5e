// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the unsaved texts of the open case wait in case the program does not end normally
// (the display connection breaks, the process is killed): one recovery file for each running
// copy of the program, in the user's application data directory, each held by a lock file
// while its program runs. A file whose lock nobody holds was left behind.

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

    // Writes the case's texts while it is modified (when they changed), drops them when not.
    void keep(const CaseDocument& doc);

    // This run's file goes: the case ended as the user chose.
    void discard();

    // A file left behind by a run that did not end normally, locked for this run while it is
    // looked at.
    class LeftBehind {
    public:
        const QString& path() const { return path_; }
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
