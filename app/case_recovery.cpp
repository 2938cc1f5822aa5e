// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/case_recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "document/recovery_file.h"

namespace quovel {

namespace {

constexpr const char* kSuffix = ".recovery";

QString lockName(const QString& path) { return path + ".lock"; }

}  // namespace

CaseRecovery::CaseRecovery()
    : directory_(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/recovery") {}

CaseRecovery::~CaseRecovery() = default;  // an unsaved case's file stays, for the next start

bool CaseRecovery::keep(const CaseDocument& doc) {
    if (!doc.modified) {
        discard();
        return true;
    }
    const std::string text = recoveryText(doc);
    if (text == written_) return true;
    if (!lock_) {
        // Also a folder an earlier version made with the umask's rights.
        constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        if (!QDir().mkpath(directory_) || !QFile::setPermissions(directory_, kOwnerOnly)) return false;
        const QString name = QString("%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(QCoreApplication::applicationPid());
        const QString path = directory_ + "/" + name + kSuffix;
        auto lock = std::make_unique<QLockFile>(lockName(path));
        if (!lock->tryLock(0)) return false;
        lock_ = std::move(lock);
        path_ = path;
    }
    if (writeRecoveryFile(QFile::encodeName(path_).toStdString(), doc) != 0) return false;
    written_ = text;
    return true;
}

void CaseRecovery::discard() {
    if (!lock_) return;
    QFile::remove(path_);
    lock_.reset();  // unlocks and removes the lock file
    path_.clear();
    written_.clear();
}

std::vector<CaseRecovery::LeftBehind> CaseRecovery::leftBehind() const {
    std::vector<LeftBehind> found;
    const QDir dir(directory_);
    for (const QString& name : dir.entryList({QString("*") + kSuffix}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (path == path_) continue;
        auto lock = std::make_unique<QLockFile>(lockName(path));
        lock->setStaleLockTime(0);  // stale only when its program has gone, however old
        if (!lock->tryLock(0)) continue;  // its program is still running
        LeftBehind left;
        left.path_ = path;
        left.lock_ = std::move(lock);
        found.push_back(std::move(left));
    }
    return found;
}

QDateTime CaseRecovery::LeftBehind::leftAt() const { return QFileInfo(path_).lastModified(); }

void CaseRecovery::LeftBehind::remove() {
    QFile::remove(path_);
    lock_.reset();
}

}  // namespace quovel
