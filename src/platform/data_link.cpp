/*
 * Opens a window's record set from DatabaseName and RecordSource and keeps bound labels showing
 * the current record. Open clears the old state, stores any DbError for LastError and throws it
 * again. On success the record set saves on each move and reports moves, which updates the labels
 * and emits Moved.
 */
#include "platform/data_link.h"

#include "platform/controls.h"

namespace qz {

DataLink::DataLink(QObject* parent) : QObject(parent) {}

void DataLink::Refresh() { Open(Database::kLockWaitMs); }

void DataLink::Open(int lockWaitMs) {
    // The record set is released before the database that opened it.
    recordset_.reset();
    database_.reset();
    error_.reset();
    try {
        database_ = Database::Open(DatabaseName.toStdString(), ReadOnly, lockWaitMs);
        recordset_ = database_->OpenDynaset(RecordSource.toStdString(), ReadOnly);
        // The lock wait passed in applies to the open only; later operations get the normal wait.
        database_->SetLockWait(Database::kLockWaitMs);
    } catch (const DbError& e) {
        recordset_.reset();
        database_.reset();
        error_ = e;
        throw;
    }
    recordset_->SetSaveOnMove(true);
    recordset_->SetMoveObserver([this] {
        ShowCurrent();
        emit Moved();
    });
    ShowCurrent();
}

void DataLink::OpenAfterLoad() {
    if (DatabaseName.isEmpty() || RecordSource.isEmpty()) return;
    try {
        // Long enough for another program's commit, too short to be noticed.
        Open(100);
    } catch (const DbError&) {
        // Kept in LastError(): the window reports it when the learner needs the data.
    }
}

Recordset& DataLink::GetRecordset() {
    if (!recordset_) {
        // Throws a copy of the stored failure, so callers see the original cause.
        if (error_) throw *error_;
        throw DbError(DbError::Code::InvalidOperation, "The data link is not open.");
    }
    return *recordset_;
}

Database& DataLink::GetDatabase() {
    // Called only for its check: it throws when the link is not open.
    GetRecordset();
    return *database_;
}

void DataLink::Bind(Label* label, const QString& field) {
    labels_.emplace_back(label, field.toStdString());
    ShowCurrent();
}

void DataLink::ShowCurrent() {
    // With no current record, bound labels keep their last text.
    if (!recordset_ || !recordset_->HasCurrent()) return;
    for (auto& [label, field] : labels_)
        if (label) label->SetCaption(QString::fromStdString(recordset_->Text(field)));
}

}  // namespace qz
