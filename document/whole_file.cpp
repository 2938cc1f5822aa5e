#include "document/whole_file.h"

#include <unistd.h>

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace quovel {

bool writeWholeFile(const std::string& path, std::string_view bytes) {
    // A name that does not survive the trip through QString would save to another file.
    const QByteArray nativePath(path.data(), static_cast<qsizetype>(path.size()));
    const QString name = QFile::decodeName(nativePath);
    if (QFile::encodeName(name) != nativePath) return false;

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // commit() renames even after a failed flush (QTBUG-75077), so every step is checked here
    // first; a cancelled file is discarded with the temporary copy, the old file untouched.
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace quovel
