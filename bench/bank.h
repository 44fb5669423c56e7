/*
 * Builds a throwaway item bank for benchmarks: the constructor makes a fresh temporary folder,
 * generates `count` items with fixed, repeatable contents and writes them with BuildDatabase, and
 * the destructor deletes the folder with everything in it. Path and Folder are only meaningful
 * while the object lives.
 */
#pragma once
// A bank of `count` generated items in a temporary folder, removed with the object.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "data/content.h"

namespace qz::bench {

class Bank {
public:
    explicit Bank(int count) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quizora-bench-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so tmpl then holds the real folder name; a failure
        // stops the run.
        if (!mkdtemp(tmpl.data())) std::abort();
        folder_ = tmpl;
        path_ = folder_ + "/st_data.mdb";
        // With the fixed seed, every Bank gets the same order keys, each distinct; `count` must
        // not exceed 3000.
        std::vector<int> keys(3000);
        std::iota(keys.begin(), keys.end(), 1);
        std::mt19937 rng(42);
        std::shuffle(keys.begin(), keys.end(), rng);
        const char* topics[][2] = {{"1", "1"}, {"1", "2"}, {"1", "8"}, {"2", "0"}, {"3", "0"},
                                   {"7", "0"}, {"a", "1"}, {"a", "2"}, {"9", "9"}};
        std::vector<ContentItem> items;
        for (int i = 1; i <= count; ++i) {
            ContentItem it;
            it.sorszam = i;
            it.sorrend2 = keys[i - 1];
            // Levels cycle through 1..3; for i = 4, szint is 2 and the topic pair is topics[4],
            // {"3", "0"}.
            it.szint = 1 + i % 3;
            it.kulcs1 = topics[i % 9][0];
            it.kulcs2 = topics[i % 9][1];
            it.mondat = "Frase número " + std::to_string(i) + " con su _____ en el medio.";
            it.a = "primera";
            it.b = "segunda";
            it.c = "tercera";
            it.d = "cuarta";
            it.felelet1 = "primera";
            it.felelet2 = "A";
            items.push_back(it);
        }
        BuildDatabase(path_, items);
    }
    ~Bank() { std::filesystem::remove_all(folder_); }
    const std::string& Path() const { return path_; }
    std::string Folder() const { return folder_ + "/"; }

private:
    std::string folder_, path_;
};


}  // namespace qz::bench
