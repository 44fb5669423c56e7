#include "platform/app_folder.h"

#include <QCoreApplication>

namespace qz {

QString AppFolderFrom(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

QString AppFolder() { return AppFolderFrom(QCoreApplication::applicationDirPath()); }

}  // namespace qz
