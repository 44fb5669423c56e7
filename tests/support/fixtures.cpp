#include "support/fixtures.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace qz::testing {

ContentItem Item(int sorszam, int sorrend2, int szint, const std::string& kulcs1,
                 const std::string& kulcs2, const std::string& right) {
    ContentItem it;
    const std::string n = std::to_string(sorszam);
    it.sorszam = sorszam;
    it.sorrend2 = sorrend2;
    it.szint = szint;
    it.kulcs1 = kulcs1;
    it.kulcs2 = kulcs2;
    it.mondat = "Frase " + n + " _____.";
    it.a = "a" + n;
    it.b = "b" + n;
    it.c = "c" + n;
    it.d = "d" + n;
    it.felelet1 = "sol" + n;
    it.felelet2 = right;
    return it;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quizora-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Folder() const { return path_.string() + "/"; }

TempDb::TempDb(const std::vector<ContentItem>& items) { BuildDatabase(Path(), items); }

OtherProgramLock::OtherProgramLock(const std::string& path, const std::string& begin) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("no fork");
    if (child == 0) {
        close(ready[0]);
        close(go[1]);
        sqlite3* db = nullptr;
        char ok = 0;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            ok = 1;
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        char c;
        while (read(go[0], &c, 1) > 0) {
        }
        _exit(0);  // the lock goes with the process, as when a program ends
    }
    close(ready[1]);
    close(go[0]);
    pid_ = child;
    go_ = go[1];
    char ok = 0;
    holding_ = read(ready[0], &ok, 1) == 1 && ok == 1;
    close(ready[0]);
}

void OtherProgramLock::Release() {
    if (pid_ < 0) return;
    close(go_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    holding_ = false;
}

OtherProgramLock::~OtherProgramLock() { Release(); }

}  // namespace qz::testing
