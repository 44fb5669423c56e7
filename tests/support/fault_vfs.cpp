/*
 * Puts a fault-injecting layer between SQLite and its default file system so tests can make writes
 * fail or kill the process at a chosen moment. Install wraps the previous default VFS and
 * registers this one as the new default, so connections that name no VFS open through Open. Each
 * open file then sends its calls through gMethods, which pass them to the real file. Only Write
 * and Delete check the shared FaultPlan; SetFaults replaces that plan and resets the write
 * counter.
 */
#include "support/fault_vfs.h"

#include <signal.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace qz::testing {
namespace {

// The plan in force, copied in by SetFaults and read on every write and delete.
FaultPlan gPlan;
// Writes to main database files since the last SetFaults, counting writes that the plan then fails
// or kills.
int gWrites = 0;
// The VFS that was default before Install; while it is null, nothing is installed.
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

// base must stay first because SQLite hands over a sqlite3_file* that is cast to File*. The real
// file's bytes follow this struct in the same block.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDb;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
// Only main database files are checked; journal writes pass straight through. The count is raised
// before the checks, so with killAtFileWrite 3 the process dies on the third main-file write,
// before its bytes reach the real file.
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (reinterpret_cast<File*>(f)->mainDb) {
        ++gWrites;
        if (gPlan.failFileWrites) return SQLITE_IOERR_WRITE;
        if (gPlan.killAtFileWrite > 0 && gWrites == gPlan.killAtFileWrite) raise(SIGKILL);
    }
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReserved(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** pp) {
    return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, pp);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** pp) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, pp);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// szOsFile reserves room after File, so the real file is placed at file + 1. pMethods stays null
// unless the real open sets its own, so SQLite never closes a file that was not opened.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file->base.pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = &gMethods;
    return rc;
}

// The real delete runs first, so a kill leaves the process dead with the "-journal" file already
// gone. The kill happens only when that delete succeeds.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = gReal->xDelete(gReal, name, syncDir);
    const std::string n = name;
    const std::string suffix = "-journal";
    if (gPlan.killAfterJournalGone && rc == SQLITE_OK && n.size() > suffix.size() &&
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
        raise(SIGKILL);
    return rc;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return gReal->xCurrentTime(gReal, t); }
int LastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return gReal->xCurrentTimeInt64(gReal, t);
}

// Returns early if already installed. Version 2 of the VFS requires entries up to
// xCurrentTimeInt64, and version 3 of the methods requires the shm and fetch entries, so all of
// them are filled in.
void Install() {
    if (gReal) return;
    sqlite3_initialize();
    gReal = sqlite3_vfs_find(nullptr);
    std::memset(&gVfs, 0, sizeof gVfs);
    gVfs.iVersion = 2;
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.mxPathname = gReal->mxPathname;
    gVfs.zName = "quizora-faults";
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = LastError;
    gVfs.xCurrentTimeInt64 = CurrentTimeInt64;

    std::memset(&gMethods, 0, sizeof gMethods);
    gMethods.iVersion = 3;
    gMethods.xClose = Close;
    gMethods.xRead = Read;
    gMethods.xWrite = Write;
    gMethods.xTruncate = Truncate;
    gMethods.xSync = Sync;
    gMethods.xFileSize = FileSize;
    gMethods.xLock = Lock;
    gMethods.xUnlock = Unlock;
    gMethods.xCheckReservedLock = CheckReserved;
    gMethods.xFileControl = FileControl;
    gMethods.xSectorSize = SectorSize;
    gMethods.xDeviceCharacteristics = Characteristics;
    gMethods.xShmMap = ShmMap;
    gMethods.xShmLock = ShmLock;
    gMethods.xShmBarrier = ShmBarrier;
    gMethods.xShmUnmap = ShmUnmap;
    gMethods.xFetch = Fetch;
    gMethods.xUnfetch = Unfetch;
    sqlite3_vfs_register(&gVfs, 1);
}

}  // namespace

// Installs before setting the plan and zeroes the count, so killAtFileWrite counts from this call.
void SetFaults(const FaultPlan& plan) {
    Install();
    gPlan = plan;
    gWrites = 0;
}

// Main-file writes seen since the last SetFaults.
int FileWritesSeen() { return gWrites; }

}  // namespace qz::testing
