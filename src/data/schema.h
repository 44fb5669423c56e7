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

inline constexpr std::array<std::string_view, 4> kAnswerFields = {"serial", "answered", "correct", "place"};

// Every judged answer, one row each: made with the first answer. `answered` is UTC with
// milliseconds ("2026-12-13T16:20:05.123Z"), so that text order is time order across
// daylight-saving changes; `place` is "practice", "test" or "review". The index finds an
// item's latest answer without reading the others.
inline constexpr std::string_view kCreateAnswersSql = R"sql(
CREATE TABLE IF NOT EXISTS answers (
  serial   INTEGER NOT NULL,
  answered TEXT NOT NULL,
  correct  INTEGER NOT NULL,
  place    TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS answers_by_item ON answers(serial, answered);
)sql";

}  // namespace qz::schema
