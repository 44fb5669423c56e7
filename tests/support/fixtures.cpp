#include "support/fixtures.h"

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

}  // namespace qz::testing
