#pragma once
// Small databases made in a temporary folder from rows written in the test. Plain C++.
#include <filesystem>
#include <string>
#include <vector>

#include "data/content.h"

namespace qz::testing {

// An item with readable texts derived from its serial: mondat "Frase N _____.", choices
// "aN".."dN", solution "solN", right letter `right`.
ContentItem Item(int sorszam, int sorrend2, int szint = 1, const std::string& kulcs1 = "1",
                 const std::string& kulcs2 = "0", const std::string& right = "A");

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Folder() const;  // with a trailing "/"
    std::string File(const std::string& name) const { return Folder() + name; }

private:
    std::filesystem::path path_;
};

// A temporary folder holding st_data.mdb built from `items`.
class TempDb : public TempDir {
public:
    explicit TempDb(const std::vector<ContentItem>& items);
    std::string Path() const { return File("st_data.mdb"); }
};

// Another program holding a lock on a database file, from construction to destruction: a
// child process that runs `begin` ("BEGIN EXCLUSIVE": nobody may read; "BEGIN IMMEDIATE"
// plus a write: nobody else may write) and waits.
class OtherProgramLock {
public:
    OtherProgramLock(const std::string& path, const std::string& begin);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;
    bool Holding() const { return holding_; }
    void Release();

private:
    int pid_ = -1;
    int go_ = -1;  // closing it lets the child end
    bool holding_ = false;
};

}  // namespace qz::testing
