#pragma once
// The tables of st_data.mdb. Field order is the order of the columns.
#include <array>
#include <string_view>

namespace qz::schema {

inline constexpr std::array<std::string_view, 12> kItemFields = {
    "sorszam", "sorrend2", "szint", "mondat", "a", "b", "c", "d",
    "felelet1", "felelet2", "kulcs1", "kulcs2"};

inline constexpr std::array<std::string_view, 8> kFailedFields = {
    "hiba", "mondat", "a", "b", "c", "d", "felelet1", "felelet2"};

// The most items a bank holds: the shuffle keeps the order keys within 1..3000 only up to
// this many.
inline constexpr int kMaxItems = 1500;

// Unique indexes "sorszam" and "sorrend" are what keep serials and order keys unique;
// the engine refuses an Update that would break them.
inline constexpr std::string_view kCreateSql = R"sql(
CREATE TABLE test1 (
  sorszam  INTEGER,
  sorrend2 INTEGER,
  szint    INTEGER,
  mondat   TEXT,
  a        TEXT,
  b        TEXT,
  c        TEXT,
  d        TEXT,
  felelet1 TEXT,
  felelet2 TEXT,
  kulcs1   TEXT,
  kulcs2   TEXT
);
CREATE UNIQUE INDEX sorszam ON test1(sorszam);
CREATE UNIQUE INDEX sorrend ON test1(sorrend2);
CREATE TABLE hiba1 (
  hiba     TEXT,
  mondat   TEXT,
  a        TEXT,
  b        TEXT,
  c        TEXT,
  d        TEXT,
  felelet1 TEXT,
  felelet2 TEXT
);
)sql";

inline constexpr std::array<std::string_view, 8> kResultFields = {
    "ended", "sentences", "delay_ms", "start_point", "sequential", "right_answers", "items", "topics"};

// The learner's test results: not needed for a bank to be valid, made with the first result.
inline constexpr std::string_view kCreateResultsSql = R"sql(
CREATE TABLE IF NOT EXISTS results (
  ended         TEXT NOT NULL,
  sentences     INTEGER NOT NULL,
  delay_ms      INTEGER NOT NULL,
  start_point   INTEGER NOT NULL,
  sequential    INTEGER NOT NULL,
  right_answers INTEGER NOT NULL,
  items         INTEGER NOT NULL,
  topics        TEXT NOT NULL
);
)sql";

}  // namespace qz::schema
