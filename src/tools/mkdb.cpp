// quizora-mkdb [--if-absent] CONTENT_DIR DB_PATH
// quizora-mkdb --export DB_PATH DIR
// Writes the item database from the text files in CONTENT_DIR. An existing database holds a
// learner's data: it is never overwritten (--if-absent keeps it quietly, otherwise refused).
// --export goes the other way: the database's items into text files in DIR, for content/.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

#include "data/content.h"
#include "data/content_export.h"

namespace {

constexpr const char* kUsage =
    "usage: quizora-mkdb [--if-absent] CONTENT_DIR DB_PATH\n"
    "       quizora-mkdb --export DB_PATH DIR\n"
    "       quizora-mkdb --help | --version\n";

// A usage error: the usage on standard error, exit 2.
int Usage() {
    std::cerr << kUsage;
    return 2;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

int Export(const std::string& dbPath, const std::string& dir) {
    try {
        const qz::ExportSummary done = qz::ExportContent(dbPath, dir);
        std::cout << dir << ": " << done.items << " items written to";
        for (std::size_t f = 0; f < done.files.size(); ++f)
            std::cout << (f ? ", " : " ") << done.files[f];
        std::cout << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Asked for, help and version are answers, not errors.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage
                  << "Writes the item database from the text files in CONTENT_DIR; an existing\n"
                     "database is never overwritten (--if-absent keeps it quietly). --export\n"
                     "writes the items of a database back into text files in DIR.\n";
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "quizora-mkdb " << QUIZORA_VERSION << "\n";
        return 0;
    }
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg.rfind("-", 0) == 0 && arg != "--export" && arg != "--if-absent") {
            std::cerr << "quizora-mkdb: unknown option " << arg << "\n";
            return Usage();
        }
    }
    if (argc > 1 && std::string(argv[1]) == "--export") {
        if (argc != 4) return Usage();
        return Export(argv[2], argv[3]);
    }
    bool ifAbsent = false;
    int i = 1;
    if (i < argc && std::string(argv[i]) == "--if-absent") {
        ifAbsent = true;
        ++i;
    }
    if (argc - i != 2) return Usage();
    const std::string contentDir = argv[i];
    const std::string dbPath = argv[i + 1];

    if (Exists(dbPath)) {
        if (ifAbsent) {
            std::cout << dbPath << ": exists; kept as it is\n";
            return 0;
        }
        std::cerr << dbPath << ": exists already; it is not overwritten\n";
        return 1;
    }

    std::vector<qz::ContentItem> items;
    try {
        items = qz::ReadContentFolder(contentDir);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }

    // Build beside the target and put it in place only when complete, so a failure or a
    // kill never leaves a half-written database under the real name.
    const std::string tmp = dbPath + ".building-" + std::to_string(::getpid());
    std::remove(tmp.c_str());
    std::remove((tmp + "-journal").c_str());
    try {
        qz::BuildDatabase(tmp, items);
    } catch (const std::exception& e) {
        std::remove(tmp.c_str());
        std::cerr << e.what() << "\n";
        return 1;
    }
    // link() refuses an existing target, so a database that appeared meanwhile is kept.
    if (::link(tmp.c_str(), dbPath.c_str()) != 0) {
        const int err = errno;
        std::remove(tmp.c_str());
        if (err == EEXIST) {
            if (ifAbsent) {
                std::cout << dbPath << ": exists; kept as it is\n";
                return 0;
            }
            std::cerr << dbPath << ": exists already; it is not overwritten\n";
            return 1;
        }
        std::cerr << dbPath << ": cannot be written: " << std::strerror(err) << "\n";
        return 1;
    }
    std::remove(tmp.c_str());
    std::cout << dbPath << ": written with " << items.size() << " items\n";
    return 0;
}
