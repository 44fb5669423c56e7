#pragma once
#include <QString>

namespace qz {

// The folder with exactly one trailing separator: added unless the text already ends with one
// (as the root folder does).
QString AppFolderFrom(const QString& folder);
// The folder of the program file.
QString AppFolder();

}  // namespace qz
