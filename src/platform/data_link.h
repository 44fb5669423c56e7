#pragma once
// The data link of a window: opens one record set from a database name and a record source,
// and keeps bound labels showing the current record's fields.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/recordset.h"

namespace qz {

class Label;

class DataLink : public QObject {
    Q_OBJECT
public:
    explicit DataLink(QObject* parent = nullptr);

    QString DatabaseName;
    QString RecordSource;
    bool ReadOnly = false;

    // Opens the record source again and stands on its first record; a pending AddNew is
    // dropped. Throws DbError when the file or the table cannot be opened.
    void Refresh();
    // Opened by the window after its load handler; a failure is kept for LastError(). A file
    // locked by another program is not waited for here, so the window appears at once.
    void OpenAfterLoad();
    bool IsOpen() const { return recordset_ != nullptr; }
    // Why the last open failed, if it did.
    const std::optional<DbError>& LastError() const { return error_; }

    // Throws DbError when the link is not open.
    Recordset& GetRecordset();
    Database& GetDatabase();

    // Bound labels show the field as stored, follow every move, and keep their text when
    // there is no current record.
    void Bind(Label* label, const QString& field);
    void ShowCurrent();

signals:
    void Moved();

private:
    void Open(int lockWaitMs);

    std::shared_ptr<Database> database_;
    std::unique_ptr<Recordset> recordset_;
    std::optional<DbError> error_;
    std::vector<std::pair<QPointer<Label>, std::string>> labels_;
};

}  // namespace qz
