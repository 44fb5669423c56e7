#include "platform/bank_location.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/database.h"

namespace qz {
namespace {

const char kBankName[] = "st_data.mdb";

bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Puts `from` in place under the name `to` only if nothing has that name yet, so a bank that
// another instance made meanwhile is kept. Returns 0 or an errno value.
int PlaceWithoutOverwriting(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    const int err = errno;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK) return err;
    // A file system without hard links.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

// Copies the template into the user's folder (made with owner-only access when it is new).
// Returns an empty text, or why it failed.
QString CopyTemplate(const QString& templatePath, const QString& folder, const QString& target) {
    const std::string dir = QFile::encodeName(folder).toStdString();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ec);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoText(errno);
        if (!std::filesystem::is_directory(dir, ec)) return ErrnoText(ENOTDIR);
    }

    const int in = ::open(QFile::encodeName(templatePath).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return QString("the template %1 cannot be read: %2").arg(templatePath, ErrnoText(errno));
    std::string tmp = dir + "/.st_data.mdb.new-XXXXXX";
    const int out = ::mkostemp(tmp.data(), O_CLOEXEC);  // owner read and write only
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return ErrnoText(err);
    }
    int err = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n && !err;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) err = errno;
            if (w > 0) done += w;
        }
        if (err) break;
    }
    // A full disk may only show when the data reach it.
    if (!err && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && !err) err = errno;
    ::close(in);
    if (!err) {
        err = PlaceWithoutOverwriting(tmp, QFile::encodeName(target).toStdString());
        if (err == EEXIST) err = 0;  // another instance made it first: theirs is the bank
    }
    ::unlink(tmp.c_str());
    return err ? ErrnoText(err) : QString();
}

}  // namespace

QString TemplateBank(const QString& appFolder) {
    return QDir::cleanPath(appFolder + "../share/quizora-espanol/" + kBankName);
}

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           "/quizora-espanol";
}

BankChoice ChooseBank(const BankPlaces& places) {
    // The template stays as installed whatever its mode: every window opens it read-only.
    const QString templatePath = TemplateBank(places.appFolder);
    if (Exists(templatePath)) Database::KeepReadOnly(templatePath.toStdString());

    if (!places.explicitBank.isEmpty()) {
        // Asked for by name: used as it is, and a file that cannot be opened is said at once.
        const QString path = QDir::cleanPath(QFileInfo(places.explicitBank).absoluteFilePath());
        try {
            Database::Open(path.toStdString());
        } catch (const DbError& e) {
            return {path, QString::fromStdString(e.what())};
        }
        return {path, {}};
    }

    // Run from the build folder: the bank beside the program, as it always was.
    const QString beside = places.appFolder + kBankName;
    if (Exists(beside) || !Exists(templatePath)) return {beside, {}};

    const QString folder = QDir::cleanPath(QFileInfo(places.userDataFolder).absoluteFilePath());
    const QString mine = folder + '/' + kBankName;
    const QString readingOnly =
        QString("Until then the items are shown from the template %1, which cannot be changed: "
                "the shuffle, the failed-items log of the test and the editor do not work.")
            .arg(templatePath);
    if (!Exists(mine)) {
        const QString why = CopyTemplate(templatePath, folder, mine);
        if (!why.isEmpty())
            return {templatePath,
                    QString("Your own bank cannot be made in the folder %1: %2.\n\nMake room on "
                            "the disk or make the folder writable, and start the program again. %3")
                        .arg(folder, why, readingOnly)};
    }
    try {
        Database::Open(mine.toStdString());
    } catch (const DbError& e) {
        if (e.code() != DbError::Code::NotADatabase && e.code() != DbError::Code::MissingTable)
            return {mine, QString::fromStdString(e.what())};
        return {templatePath,
                QString("%1\n\nYour bank is kept as it is. To start afresh, move %2 away (rename "
                        "it or move it to another folder) and start the program again: a new "
                        "bank is then made from the template. %3")
                    .arg(QString::fromStdString(e.what()), mine, readingOnly)};
    }
    return {mine, {}};
}

}  // namespace qz
