#pragma once
// A whole program with the test services, over a fresh database in a temporary folder.
#include <QApplication>
#include <QTest>
#include <memory>

#include "platform/recording_services.h"
#include "shell/program.h"
#include "support/fixtures.h"

namespace qz::testing {

class TestProgram {
public:
    // `items` go into st_data.mdb; with `makeDatabase` false the folder has no database.
    // With `authoring` the program is started as a teacher starts it.
    explicit TestProgram(const std::vector<ContentItem>& items = {}, bool makeDatabase = true,
                         bool authoring = false)
        : db_(std::make_unique<TempDir>()) {
        if (makeDatabase) BuildDatabase(db_->File("st_data.mdb"), items);
        program = std::make_unique<Program>(
            Services{dialogs, windowManager, random, QString::fromStdString(db_->Folder()),
                     [this] { ++endCalls; }, authoring});
    }
    ~TestProgram() {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string Folder() const { return db_->Folder(); }
    std::string DatabaseFile() const { return db_->File("st_data.mdb"); }

    // Through the language window and the splash to the main menu, in English unless told.
    void StartToMainMenu(std::int16_t base = 16);
    // Lets deferred deletions and queued events happen.
    static void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RecordingDialogs dialogs;
    RecordingWindowManager windowManager;
    ScriptedRandom random;
    int endCalls = 0;
    std::unique_ptr<TempDir> db_;
    std::unique_ptr<Program> program;
};

}  // namespace qz::testing
