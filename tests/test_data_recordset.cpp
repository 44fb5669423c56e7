// The record sets driven through every operation the windows use, error cases included.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/recordset.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;
using Code = DbError::Code;

// Rowid order, serial order and order-key order all differ, so a wrong order shows.
std::vector<ContentItem> FiveItems() {
    // Serials 3, 1, 5, 2, 4 go in with order keys 300, 500, 100, 400, 200 and levels 1, 2, 3, 2,
    // 1. Rowid order is therefore 3, 1, 5, 2, 4, serial order is 1 to 5, and order-key order is 5,
    // 4, 3, 2, 1.
    return {Item(3, 300, 1, "1", "1"), Item(1, 500, 2, "1", "8"), Item(5, 100, 3, "a", "2"),
            Item(2, 400, 2, "2", "9"), Item(4, 200, 1, "a", "1")};
}

// std::get throws std::bad_variant_access if sorszam holds anything but an integer, such as a
// null. So a mix-up of field kinds fails loudly here rather than comparing wrongly.
std::int64_t Serial(const Recordset& rs) { return std::get<std::int64_t>(rs.Field("sorszam")); }

// The serials from the first record to the last (leaves the set at EOF).
std::vector<std::int64_t> Walk(Recordset& rs) {
    std::vector<std::int64_t> out;
    // The count check is needed because MoveFirst on an empty set throws NoCurrentRecord, as the
    // empty-set tests below show.
    if (rs.RecordCount() == 0) return out;
    rs.MoveFirst();
    while (!rs.Eof()) {
        out.push_back(Serial(rs));
        rs.MoveNext();
    }
    return out;
}

// What the file holds now, read through a fresh connection.
std::vector<std::int64_t> FileSerials(const std::string& path) {
    // A separate Database is opened, so the result shows only what has reached the file. In the
    // transaction test this gives five rows while the writing connection already sees four.
    auto db = Database::Open(path);
    auto rs = db->CreateSnapshot("test1");
    return Walk(*rs);
}

// The row is found by its serial through a table set indexed on sorszam. If no row has that
// serial, an empty Value comes back, which compares equal to a stored null.
Value FileField(const std::string& path, int serial, const std::string& field) {
    auto db = Database::Open(path);
    auto rs = db->OpenTable("test1");
    rs->SetIndex("sorszam");
    rs->Seek("=", std::int64_t{serial});
    if (rs->NoMatch()) return Value{};
    return rs->Field(field);
}

// CodeOf runs f and returns the code of the DbError it throws. If nothing is thrown, the test is
// marked failed and Code::Engine is returned. Exceptions of other types pass straight through.
template <class F>
Code CodeOf(F&& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.code();
    }
    ADD_FAILURE() << "no DbError";
    return Code::Engine;
}

using I64s = std::vector<std::int64_t>;

// tmp is declared before db, and members are initialised in declaration order. That order is what
// lets db open tmp's path. Each test gets a fresh file holding the five items.
class RecordsetTest : public ::testing::Test {
protected:
    TempDb tmp{FiveItems()};
    std::shared_ptr<Database> db = Database::Open(tmp.Path());
};

TEST_F(RecordsetTest, EveryKindStandsOnItsFirstRecord) {
    auto snap = db->CreateSnapshot("test1");
    auto dyn = db->OpenDynaset("test1");
    auto table = db->OpenTable("test1");
    // All three kinds open on the rowid-first row (serial 3) at position 0 with the full count of
    // 5.
    for (Recordset* rs : {snap.get(), dyn.get(), table.get()}) {
        EXPECT_FALSE(rs->Bof());
        EXPECT_FALSE(rs->Eof());
        EXPECT_EQ(Serial(*rs), 3);
        EXPECT_EQ(rs->AbsolutePosition(), 0);
        EXPECT_EQ(rs->RecordCount(), 5);
    }
    EXPECT_EQ(snap->GetKind(), Recordset::Kind::Snapshot);
    EXPECT_EQ(table->GetKind(), Recordset::Kind::Table);
    EXPECT_EQ(dyn->GetKind(), Recordset::Kind::Dynaset);
}

// Field keeps each column's stored kind: integers come back as int64 and text as std::string. Text
// renders the same values as strings, and the column name "Kulcs1" is found despite its case.
TEST_F(RecordsetTest, FieldValuesComeBackTyped) {
    auto rs = db->CreateSnapshot("test1");
    EXPECT_EQ(rs->Field("sorszam"), Value{std::int64_t{3}});
    EXPECT_EQ(rs->Field("sorrend2"), Value{std::int64_t{300}});
    EXPECT_EQ(rs->Field("szint"), Value{std::int64_t{1}});
    EXPECT_EQ(rs->Field("mondat"), Value{std::string("Frase 3 _____.")});
    EXPECT_EQ(rs->Text("sorrend2"), "300");
    EXPECT_EQ(rs->Text("Kulcs1"), "1");
}

// Null becomes an empty string, and a real with no fractional part drops its ".0" (2.0 gives "2").
// A non-ASCII text passes through unchanged.
TEST(ValueText, ShowsValuesAsALabelWould) {
    EXPECT_EQ(ToText(Value{}), "");
    EXPECT_EQ(ToText(Value{std::int64_t{-42}}), "-42");
    EXPECT_EQ(ToText(Value{2.0}), "2");
    EXPECT_EQ(ToText(Value{2.5}), "2.5");
    EXPECT_EQ(ToText(Value{0.1}), "0.1");
    EXPECT_EQ(ToText(Value{std::string("sí")}), "sí");
}

// Every name lookup ignores case, but TableName reports the stored spelling "test1". FieldIndex is
// zero-based, so szint is the third column, and it returns -1 for an unknown name.
TEST_F(RecordsetTest, NamesMatchWithoutRegardToCase) {
    auto rs = db->OpenDynaset("Test1");
    EXPECT_EQ(rs->TableName(), "test1");
    EXPECT_EQ(Serial(*rs), 3);
    EXPECT_EQ(rs->Field("SORSZAM"), rs->Field("Sorszam"));
    EXPECT_EQ(rs->FieldIndex("Szint"), 2);
    EXPECT_EQ(rs->FieldIndex("nope"), -1);
    EXPECT_EQ(db->Columns("TEST1").size(), 12u);
}

// A misspelt field gives UnknownField with the bad name in the message. A table name carrying a
// second statement is only looked up as a name, gives MissingTable, and the file keeps all five
// rows.
TEST_F(RecordsetTest, UnknownNamesAreRefusedByName) {
    auto rs = db->OpenDynaset("test1");
    try {
        rs->Field("szin");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), Code::UnknownField);
        EXPECT_NE(std::string(e.what()).find("szin"), std::string::npos);
    }
    try {
        db->OpenTable("test2; DROP TABLE test1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), Code::MissingTable);
    }
    EXPECT_EQ(FileSerials(tmp.Path()).size(), 5u);
}

TEST_F(RecordsetTest, EmptySetHasBothEndsAndRefusesMoves) {
    auto all = db->OpenDynaset("test1");
    all->Filter = "szint = 9";
    // The filter matches no level, so the snapshot built from it is empty and stands at both ends
    // at once, with position -1.
    auto rs = all->CreateSnapshot();
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_FALSE(rs->HasCurrent());
    EXPECT_EQ(CodeOf([&] { rs->MoveFirst(); }), Code::NoCurrentRecord);
    EXPECT_EQ(CodeOf([&] { rs->MoveLast(); }), Code::NoCurrentRecord);
    EXPECT_EQ(CodeOf([&] { rs->MoveNext(); }), Code::NoCurrentRecord);
    EXPECT_EQ(CodeOf([&] { rs->MovePrevious(); }), Code::NoCurrentRecord);
    try {
        rs->Field("mondat");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), Code::NoCurrentRecord);
        EXPECT_STREQ(e.what(), "No current record.");
    }
    // On an empty set a find reports NoMatch instead of throwing, and the set stays at both ends.
    rs->FindFirst("szint >= 1");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_TRUE(rs->Bof() && rs->Eof());
}

TEST(RecordsetEmptyTable, HoldsNoRecords) {
    TempDb tmp({});
    auto db = Database::Open(tmp.Path());
    // TempDb with no items still creates test1, so all three kinds must handle a table with no
    // rows.
    std::unique_ptr<Recordset> sets[] = {db->OpenDynaset("test1"), db->OpenTable("test1"),
                                         db->CreateSnapshot("test1")};
    for (auto& rs : sets) {
        EXPECT_TRUE(rs->Bof());
        EXPECT_TRUE(rs->Eof());
        EXPECT_EQ(rs->RecordCount(), 0);
        EXPECT_EQ(CodeOf([&] { rs->MoveFirst(); }), Code::NoCurrentRecord);
    }
    // The failed-items log always holds its placeholder.
    EXPECT_EQ(db->OpenDynaset("hiba1")->RecordCount(), 1);
}

// MoveNext from the last row reaches EOF with position -1. A second MoveNext throws but leaves the
// set at EOF, and MovePrevious from EOF lands back on the last row. The block after the blank line
// checks the same thing at BOF.
TEST_F(RecordsetTest, MovesPastBothEnds) {
    auto rs = db->OpenDynaset("test1");
    rs->MoveLast();
    EXPECT_EQ(Serial(*rs), 4);
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(CodeOf([&] { rs->Field("sorszam"); }), Code::NoCurrentRecord);
    EXPECT_EQ(CodeOf([&] { rs->MoveNext(); }), Code::NoCurrentRecord);
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    EXPECT_EQ(Serial(*rs), 4);
    EXPECT_FALSE(rs->Eof());

    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(CodeOf([&] { rs->Field("sorszam"); }), Code::NoCurrentRecord);
    EXPECT_EQ(CodeOf([&] { rs->MovePrevious(); }), Code::NoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(Serial(*rs), 3);
    // Walk calls MoveFirst itself, so the full rowid order comes back whatever the earlier moves
    // did.
    EXPECT_EQ(Walk(*rs), (I64s{3, 1, 5, 2, 4}));
}

// The snapshot is taken first so it can show that a later delete does not reach it.
TEST_F(RecordsetTest, DeleteLeavesTheRecordCurrentButUnreadable) {
    auto before = db->CreateSnapshot("test1");
    auto rs = db->OpenDynaset("test1");
    rs->MoveNext();  // serial 1
    // After Delete the set stands in the gap left by the row: it is neither BOF nor EOF, yet has
    // no current record and its position is -1. Edit, Delete and Field all refuse until a move.
    rs->Delete();
    EXPECT_FALSE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_FALSE(rs->HasCurrent());
    EXPECT_EQ(CodeOf([&] { rs->Field("mondat"); }), Code::NoCurrentRecord);
    EXPECT_EQ(CodeOf([&] { rs->Edit(); }), Code::NoCurrentRecord);
    EXPECT_EQ(CodeOf([&] { rs->Delete(); }), Code::NoCurrentRecord);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    // MoveNext from the gap goes to the row that followed the deleted one. That is serial 5, now
    // at position 1 because serial 1 is gone.
    rs->MoveNext();
    EXPECT_EQ(Serial(*rs), 5);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    // The delete went to the file at once, with no Update needed: a fresh connection reads 3, 5,
    // 2, 4.
    EXPECT_EQ(FileSerials(tmp.Path()), (I64s{3, 5, 2, 4}));
    // Written through at once; a snapshot made before keeps the row.
    EXPECT_EQ(Walk(*before), (I64s{3, 1, 5, 2, 4}));

    // Deleting the first record and moving back lands before the first (the editor relies
    // on it); deleting the last and moving on lands after the last.
    rs->MoveFirst();
    // Serial 3 is first, so after deleting it MovePrevious finds nothing before the gap and stops
    // at BOF. MoveNext then reaches 5.
    rs->Delete();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    rs->MoveNext();
    EXPECT_EQ(Serial(*rs), 5);
    rs->MoveLast();
    // Serial 4 is last, so the gap it leaves has nothing after it and MoveNext ends at EOF. Only 5
    // and 2 remain, in the set and in the file.
    rs->Delete();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(Walk(*rs), (I64s{5, 2}));
    EXPECT_EQ(FileSerials(tmp.Path()), (I64s{5, 2}));
}

// A deleted row stays in the set's list until deleted rows outnumber the others: seeks,
// moves, positions and the index order of edited and added records must step over it.
TEST_F(RecordsetTest, RowsDeletedEarlierDoNotDisturbSeeksMovesOrPositions) {
    auto rs = db->OpenTable("test1");
    rs->SetIndex("sorszam");
    rs->Seek("=", std::int64_t{2});
    // In index order 1, 2, 3, 4, 5, deleting 2 leaves 1, 3, 4, 5. MoveNext from the gap reaches 3
    // at position 1.
    rs->Delete();
    rs->MoveNext();
    EXPECT_EQ(Serial(*rs), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    const struct {
        const char* op;
        std::int64_t key, found;
        long position;
    } seeks[] = {{"=", 1, 1, 0}, {">=", 2, 3, 1}, {">", 1, 3, 1}, {"<", 3, 1, 0}, {"<=", 2, 1, 0}, {"=", 5, 5, 3}};
    for (const auto& c : seeks) {
        rs->Seek(c.op, c.key);
        ASSERT_FALSE(rs->NoMatch()) << c.op << c.key;
        EXPECT_EQ(Serial(*rs), c.found) << c.op << c.key;
        EXPECT_EQ(rs->AbsolutePosition(), c.position) << c.op << c.key;
    }
    // The failed seek leaves the set on serial 5, where the previous seek put it, so MovePrevious
    // reaches 4.
    rs->Seek("=", std::int64_t{2});
    EXPECT_TRUE(rs->NoMatch());
    rs->MovePrevious();
    EXPECT_EQ(Serial(*rs), 4);
    rs->Edit();
    rs->SetField("sorszam", std::int64_t{0});
    // Changing serial 4 to 0 moves it to the front of the index order. The serial-2 row added next
    // fills the place left by the deleted one.
    rs->Update();
    rs->AddNew();
    rs->SetField("sorszam", std::int64_t{2});
    rs->SetField("sorrend2", std::int64_t{250});
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(Walk(*rs), (I64s{0, 1, 2, 3, 5}));
    // The file keeps rowid order. The edited row keeps its slot as serial 0, and the added serial
    // 2 is appended after it.
    EXPECT_EQ(FileSerials(tmp.Path()), (I64s{3, 1, 5, 0, 2}));
}

TEST_F(RecordsetTest, DeletingEveryRecordLeavesAnEmptySet) {
    auto rs = db->OpenDynaset("hiba1");
    rs->AddNew();
    rs->SetField("hiba", std::string("B"));
    // hiba1 now holds its placeholder plus the added "B" record.
    rs->Update();
    // The clean-up of the failed-items log: keep the first record, delete the others.
    rs->MoveFirst();
    // The loop keeps the first record. Each pass moves off the kept record, or off the previous
    // gap, and deletes whatever it reaches, stopping once MoveNext hits EOF.
    while (true) {
        rs->MoveNext();
        if (rs->Eof()) break;
        rs->Delete();
    }
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->MoveFirst();
    // Deleting the only remaining record and moving on leaves an empty set, which reports both BOF
    // and EOF. The file then holds no hiba1 rows.
    rs->Delete();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(Database::Open(tmp.Path())->OpenDynaset("hiba1")->RecordCount(), 0);
}

TEST_F(RecordsetTest, FindsSetNoMatchAndKeepThePositionOnNone) {
    auto rs = db->OpenDynaset("test1");
    // In rowid order 3, 1, 5, 2, 4 the levels are 1, 2, 3, 2, 1. So the first "szint = 2" match is
    // serial 1 and the next is serial 2.
    rs->FindFirst("szint = 2");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(Serial(*rs), 1);
    rs->FindNext("szint = 2");
    EXPECT_EQ(Serial(*rs), 2);
    rs->FindNext("szint = 2");
    // A failed find sets NoMatch and leaves the set on the record it stood on, here serial 2.
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(Serial(*rs), 2);
    rs->FindPrevious("szint = 2");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(Serial(*rs), 1);
    rs->FindPrevious("szint = 2");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(Serial(*rs), 1);
    // FindLast searches backward from the end and finds serial 4, the last row at level 1.
    rs->FindLast("szint = 1");
    EXPECT_EQ(Serial(*rs), 4);
    rs->FindFirst("szint = 7");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(Serial(*rs), 4);
    // FindFirst starts at the first record even when that record matches.
    rs->FindFirst("sorszam = 3");
    EXPECT_EQ(Serial(*rs), 3);
    // From EOF nothing follows; from BOF the search starts at the first record.
    rs->MoveLast();
    rs->MoveNext();
    // From EOF nothing follows, so the set stays at EOF. FindPrevious from EOF searches from the
    // last row backward and stops on serial 4.
    rs->FindNext("szint >= 1");
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_TRUE(rs->Eof());
    rs->FindPrevious("szint >= 1");
    EXPECT_EQ(Serial(*rs), 4);
    rs->MoveFirst();
    rs->MovePrevious();
    rs->FindNext("szint >= 1");
    EXPECT_EQ(Serial(*rs), 3);
    // A bad condition is an error, not a silent no-match.
    EXPECT_EQ(CodeOf([&] { rs->FindNext("szint >"); }), Code::Syntax);
    EXPECT_EQ(Serial(*rs), 3);
}

TEST_F(RecordsetTest, FindNextFromTheFirstRecordSearchesTheRecordsAfterIt) {
    // The starting points refresh the link (first record) and then FindNext: the first
    // record itself is not a candidate.
    auto rs = db->OpenDynaset("test1");
    // The first row is serial 3 with order key 300. The keys after it are 500 (serial 1), 100
    // (serial 5), 400 (serial 2) and 200 (serial 4). For example, "> 100 And < 300" skips 500, 100
    // and 400 and stops on serial 4. "= 300" matches only serial 3 itself, which is not searched,
    // so the set stays on 3 with NoMatch.
    struct Case {
        const char* condition;
        bool noMatch;
        std::int64_t serial;
    } cases[] = {{"sorrend2 > 0", false, 1},
                 {"sorrend2 > 280", false, 1},
                 {"sorrend2 < 250", false, 5},
                 {"sorrend2 > 100 And sorrend2 < 300", false, 4},
                 {"sorrend2 = 300", true, 3},
                 {"sorrend2 > 2750", true, 3}};
    for (const auto& c : cases) {
        rs->MoveFirst();
        rs->FindNext(c.condition);
        EXPECT_EQ(rs->NoMatch(), c.noMatch) << c.condition;
        EXPECT_EQ(Serial(*rs), c.serial) << c.condition;
    }
}

TEST_F(RecordsetTest, TableFollowsItsIndexAndSeeks) {
    auto rs = db->OpenTable("test1");
    EXPECT_EQ(Walk(*rs), (I64s{3, 1, 5, 2, 4}));  // no index: the table's own order
    // A table set with no index refuses Seek.
    EXPECT_EQ(CodeOf([&] { rs->Seek("=", std::int64_t{1}); }), Code::InvalidOperation);
    // SetIndex both sets the order and moves the set to the first record in that order, here
    // serial 1.
    rs->SetIndex("sorszam");
    EXPECT_EQ(rs->Index(), "sorszam");
    EXPECT_EQ(Serial(*rs), 1);
    EXPECT_EQ(Walk(*rs), (I64s{1, 2, 3, 4, 5}));
    rs->MoveLast();
    EXPECT_EQ(Serial(*rs), 5);
    rs->Seek("=", std::int64_t{3});
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(Serial(*rs), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->Seek("=", std::int64_t{9});
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(Serial(*rs), 3);
    // A text key is compared as the number it spells, so "4" finds serial 4 and "3.0" finds serial
    // 3.
    rs->Seek("=", std::string("4"));  // a key typed as text still finds the number
    EXPECT_EQ(Serial(*rs), 4);
    rs->Seek("=", std::string("3.0"));
    EXPECT_EQ(Serial(*rs), 3);
    // Text keys beyond the 64-bit range are compared as the reals they are, found nowhere.
    for (const char* far : {"99999999999999999999", "-9223372036854775809", "9223372036854775808",
                            "1e400", "1" "0000000000000000000000000000000000000000"}) {
        // Each of these keys is beyond the 64-bit range, so it matches no serial and the set stays
        // on 3.
        rs->Seek("=", std::string(far));
        EXPECT_TRUE(rs->NoMatch()) << far;
        EXPECT_EQ(Serial(*rs), 3) << far;
    }

    // In this order, "=" 250 has no match. ">=" 250 and ">=" 300 stop on 300 (serial 3). ">" 300
    // takes 400 (serial 2). "<" 250 and "<=" 200 take 200 (serial 4). "<" 100 and ">" 500 find
    // nothing.
    rs->SetIndex("Sorrend");  // order keys 100..500 belong to serials 5..1
    EXPECT_EQ(Walk(*rs), (I64s{5, 4, 3, 2, 1}));
    struct Case {
        const char* op;
        std::int64_t key;
        bool noMatch;
        std::int64_t serial;
    } cases[] = {{"=", 300, false, 3},  {"=", 250, true, 0},  {">=", 250, false, 3},
                 {">=", 300, false, 3}, {">", 300, false, 2}, {"<", 250, false, 4},
                 {"<=", 200, false, 4}, {"<", 100, true, 0},  {">", 500, true, 0},
                 {"<=", 100, false, 5}};
    for (const auto& c : cases) {
        rs->MoveFirst();
        rs->Seek(c.op, c.key);
        EXPECT_EQ(rs->NoMatch(), c.noMatch) << c.op << c.key;
        // Each case starts from MoveFirst, so a failed seek must leave the set on the first row in
        // key order, serial 5.
        EXPECT_EQ(Serial(*rs), c.noMatch ? 5 : c.serial) << c.op << c.key;
    }
    // An unknown index name and an unknown operator both give InvalidOperation. So do SetIndex and
    // Seek on a dynaset.
    EXPECT_EQ(CodeOf([&] { rs->SetIndex("nope"); }), Code::InvalidOperation);
    EXPECT_EQ(CodeOf([&] { rs->Seek("!", std::int64_t{1}); }), Code::InvalidOperation);
    auto dyn = db->OpenDynaset("test1");
    EXPECT_EQ(CodeOf([&] { dyn->SetIndex("sorszam"); }), Code::InvalidOperation);
    EXPECT_EQ(CodeOf([&] { dyn->Seek("=", std::int64_t{1}); }), Code::InvalidOperation);
}

TEST(RecordsetIndex, ColumnComesFromTheFile) {
    TempDb tmp(FiveItems());
    {
        // The index is made by a plain SQLite connection that is closed before the Database opens
        // the file. This shows that SetIndex takes an index name defined in the file and follows
        // that index's column.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.Path().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE INDEX byorder ON test1(sorrend2)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    auto rs = Database::Open(tmp.Path())->OpenTable("test1");
    rs->SetIndex("byorder");
    EXPECT_EQ(Walk(*rs), (I64s{5, 4, 3, 2, 1}));
}

// The snapshot is taken before an edit of serial 3, a delete of serial 1 and the adding of serial
// 6.
TEST_F(RecordsetTest, SnapshotIsAStaticCopy) {
    auto snap = db->CreateSnapshot("test1");
    auto rs = db->OpenDynaset("test1");
    rs->Edit();
    rs->SetField("mondat", std::string("changed"));
    rs->Update();
    rs->MoveNext();
    rs->Delete();
    rs->AddNew();
    rs->SetField("sorszam", std::int64_t{6});
    rs->SetField("sorrend2", std::int64_t{600});
    rs->Update();
    EXPECT_EQ(snap->Text("mondat"), "Frase 3 _____.");
    EXPECT_EQ(Walk(*snap), (I64s{3, 1, 5, 2, 4}));
    // A snapshot of a snapshot is as static.
    auto again = snap->CreateSnapshot();
    EXPECT_EQ(again->Text("mondat"), "Frase 3 _____.");
    auto fresh = db->CreateSnapshot("test1");
    EXPECT_EQ(fresh->Text("mondat"), "changed");
    EXPECT_EQ(Walk(*fresh), (I64s{3, 5, 2, 4, 6}));
}

TEST_F(RecordsetTest, SortAndFilterShapeTheNextSnapshot) {
    auto all = db->CreateSnapshot("test1");
    all->Sort = "sorrend2";
    all->Filter = "szint >= 1";
    // Assigning Sort and Filter does not reorder or filter the set that holds them. They take
    // effect only in the next CreateSnapshot made from it.
    EXPECT_EQ(Walk(*all), (I64s{3, 1, 5, 2, 4}));  // the set carrying them is unchanged
    auto items = all->CreateSnapshot();
    EXPECT_EQ(Walk(*items), (I64s{5, 4, 3, 2, 1}));
    EXPECT_EQ(items->GetKind(), Recordset::Kind::Snapshot);

    struct Case {
        const char* sort;
        const char* filter;
        I64s serials;
    } cases[] = {
        {"sorrend2", "Szint = 2", {2, 1}},
        {"", "Szint = 2", {1, 2}},  // filter keeps the source order
        {"sorrend2", "kulcs1 = 'a' And kulcs2 = '2'", {5}},
        {"sorrend2", "kulcs1 = '1'", {3, 1}},
        {"sorrend2 DESC", "", {1, 2, 3, 4, 5}},
        {"szint", "", {3, 4, 1, 2, 5}},  // stable: equal levels keep the source order
        {"szint DESC, sorszam", "", {5, 1, 2, 3, 4}},
        {"[Szint] asc, sorszam desc", "", {4, 3, 2, 1, 5}},
        {"sorrend2", "szint = 9", {}},
        {"kulcs1", "", {3, 1, 2, 5, 4}},        // texts: "1", "1", "2", "a", "a"
        {"kulcs1 DESC", "", {5, 4, 2, 3, 1}},
        {"kulcs1, sorrend2 DESC", "", {1, 3, 2, 4, 5}},
    };
    // Traces over levels 1, 2, 3, 2, 1 for serials 3, 1, 5, 2, 4. "szint DESC, sorszam" gives 5,
    // then 1 and 2, then 3 and 4. Keys in brackets and lower-case directions are accepted. The
    // kulcs1 texts sort "1" < "2" < "a", and under DESC the tied "a" rows 5 and 4 keep their
    // source order.
    for (const auto& c : cases) {
        all->Sort = c.sort;
        all->Filter = c.filter;
        auto rs = all->CreateSnapshot();
        EXPECT_EQ(Walk(*rs), c.serials) << c.sort << " / " << c.filter;
    }
    all->Filter = "";
    all->Sort = "sorrend2,";
    // A trailing comma and an unknown direction word give Syntax. An unknown sort column gives
    // UnknownField. An incomplete filter gives Syntax. Each error is raised by CreateSnapshot, not
    // when the property is assigned.
    EXPECT_EQ(CodeOf([&] { all->CreateSnapshot(); }), Code::Syntax);
    all->Sort = "sorrend2 UP";
    EXPECT_EQ(CodeOf([&] { all->CreateSnapshot(); }), Code::Syntax);
    all->Sort = "rendezes";
    EXPECT_EQ(CodeOf([&] { all->CreateSnapshot(); }), Code::UnknownField);
    all->Sort = "";
    all->Filter = "szint = ";
    EXPECT_EQ(CodeOf([&] { all->CreateSnapshot(); }), Code::Syntax);
}

TEST(RecordsetSort, AccentedTextsSortByTheirLettersFirst) {
    const char* texts[] = {"oso", "Ñandú", "sí", "árbol", "nube", "si", "Árbol", "arca", "ña"};
    std::vector<ContentItem> items;
    // Serial i+1 gets texts[i], so oso is 1, Ñandú 2, sí 3, árbol 4, nube 5, si 6, Árbol 7, arca 8
    // and ña 9.
    for (int i = 0; i < 9; ++i) {
        items.push_back(Item(i + 1, 100 + i));
        items.back().mondat = texts[i];
    }
    TempDb tmp(items);
    auto all = Database::Open(tmp.Path())->CreateSnapshot("test1");
    // árbol, Árbol, arca, nube, ña, Ñandú, oso, si, sí: case breaks the last ties.
    all->Sort = "mondat";
    // árbol comes before arca, so á counts as a. ña comes after nube, so ñ sorts as its own letter
    // after n. Unaccented si comes before sí.
    EXPECT_EQ(Walk(*all->CreateSnapshot()), (I64s{4, 7, 8, 5, 9, 2, 1, 6, 3}));
    all->Sort = "mondat DESC";
    EXPECT_EQ(Walk(*all->CreateSnapshot()), (I64s{3, 6, 1, 2, 9, 5, 8, 7, 4}));
    all->Sort = "";
    all->Filter = "mondat Between 'n' And 'o'";
    // Between uses the same ordering, so Ñandú (ñ < o) is inside the range and oso is outside. The
    // filtered rows keep source order 2, 5, 9.
    EXPECT_EQ(Walk(*all->CreateSnapshot()), (I64s{2, 5, 9}));
}

TEST_F(RecordsetTest, RefusedUpdateKeepsEditModeUntilTheFieldIsChanged) {
    auto rs = db->OpenDynaset("test1");
    rs->Edit();
    rs->SetField("sorrend2", std::int64_t{100});  // held by serial 5
    try {
        // The duplicate order key makes Update throw DuplicateKey with this exact text. The
        // refused value stays readable through Field, while the file keeps 300.
        rs->Update();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), Code::DuplicateKey);
        EXPECT_STREQ(e.what(), "Duplicate value in index");
    }
    EXPECT_EQ(rs->GetEditMode(), Recordset::EditMode::Edit);
    EXPECT_EQ(rs->Field("sorrend2"), Value{std::int64_t{100}});
    EXPECT_EQ(FileField(tmp.Path(), 3, "sorrend2"), Value{std::int64_t{300}});
    rs->SetField("sorrend2", std::int64_t{101});
    rs->Update();
    EXPECT_EQ(rs->GetEditMode(), Recordset::EditMode::None);
    EXPECT_EQ(Serial(*rs), 3);
    EXPECT_EQ(rs->Field("sorrend2"), Value{std::int64_t{101}});
    EXPECT_EQ(FileField(tmp.Path(), 3, "sorrend2"), Value{std::int64_t{101}});

    // TryUpdate answers the same refusal with false, and other failures still throw.
    rs->Edit();
    rs->SetField("sorrend2", std::int64_t{200});  // held by serial 4
    // TryUpdate returns false only for the duplicate-key refusal, and the edit stays pending. With
    // no edit pending, it throws InvalidOperation just like Update.
    EXPECT_FALSE(rs->TryUpdate());
    EXPECT_EQ(rs->GetEditMode(), Recordset::EditMode::Edit);
    rs->SetField("sorrend2", std::int64_t{102});
    EXPECT_TRUE(rs->TryUpdate());
    EXPECT_EQ(FileField(tmp.Path(), 3, "sorrend2"), Value{std::int64_t{102}});
    EXPECT_EQ(CodeOf([&] { rs->TryUpdate(); }), Code::InvalidOperation);
}

TEST_F(RecordsetTest, EditModeRules) {
    auto rs = db->OpenDynaset("test1");
    // SetField, Update and CancelUpdate all need a prior Edit or AddNew, and otherwise give
    // InvalidOperation.
    EXPECT_EQ(CodeOf([&] { rs->SetField("mondat", std::string("x")); }), Code::InvalidOperation);
    EXPECT_EQ(CodeOf([&] { rs->Update(); }), Code::InvalidOperation);
    EXPECT_EQ(CodeOf([&] { rs->CancelUpdate(); }), Code::InvalidOperation);
    rs->Edit();
    rs->SetField("mondat", std::string("dropped"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Text("mondat"), "Frase 3 _____.");
    // A move without saving drops the pending edit.
    rs->Edit();
    rs->SetField("mondat", std::string("dropped"));
    // Save-on-move is off here, so the move drops the pending text and the file still holds the
    // original.
    rs->MoveNext();
    EXPECT_EQ(rs->GetEditMode(), Recordset::EditMode::None);
    EXPECT_EQ(FileField(tmp.Path(), 3, "mondat"), Value{std::string("Frase 3 _____.")});
    // Stored values keep their column's kind.
    rs->Edit();
    rs->SetField("szint", std::string("3"));
    rs->SetField("kulcs1", std::int64_t{7});
    rs->SetField("a", Value{});
    // Values are converted to the column's kind: "3" is stored in the integer column szint as 3,
    // and 7 in the text column kulcs1 as "7". A null reads back as null, and Text shows it as "".
    rs->Update();
    EXPECT_EQ(rs->Field("szint"), Value{std::int64_t{3}});
    EXPECT_EQ(rs->Field("kulcs1"), Value{std::string("7")});
    EXPECT_TRUE(IsNull(rs->Field("a")));
    EXPECT_EQ(rs->Text("a"), "");
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_EQ(CodeOf([&] { rs->Edit(); }), Code::NoCurrentRecord);
}

TEST_F(RecordsetTest, AddNewAppendsAndKeepsTheCurrentRecord) {
    auto rs = db->OpenDynaset("test1");
    rs->MoveNext();  // serial 1
    rs->AddNew();
    // AddNew starts a blank record whose fields read as null until they are set.
    EXPECT_TRUE(IsNull(rs->Field("sorszam")));
    rs->SetField("sorszam", std::int64_t{6});
    rs->SetField("sorrend2", std::int64_t{500});  // taken
    rs->SetField("mondat", std::string("Nueva _____."));
    // The refused insert keeps AddNew mode, so changing only the clashing field and calling Update
    // again is enough.
    EXPECT_EQ(CodeOf([&] { rs->Update(); }), Code::DuplicateKey);
    EXPECT_EQ(rs->GetEditMode(), Recordset::EditMode::AddNew);
    rs->SetField("sorrend2", std::int64_t{600});
    rs->Update();
    // After the insert the set is still on serial 1 at position 1. The new row is appended after
    // serial 4, both in the set and in the file.
    EXPECT_EQ(Serial(*rs), 1);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->MoveLast();
    EXPECT_EQ(Serial(*rs), 6);
    EXPECT_EQ(rs->Text("mondat"), "Nueva _____.");
    EXPECT_TRUE(IsNull(rs->Field("a")));
    EXPECT_EQ(FileSerials(tmp.Path()), (I64s{3, 1, 5, 2, 4, 6}));
}

TEST_F(RecordsetTest, TableSetPlacesNewAndEditedRecordsInIndexOrder) {
    auto rs = db->OpenTable("test1");
    rs->SetIndex("sorszam");
    rs->Seek("=", std::int64_t{3});
    // The set is on serial 3 when serial 0 is added in sorszam order. It stays on serial 3, which
    // moves from position 2 to position 3.
    rs->AddNew();
    rs->SetField("sorszam", std::int64_t{0});
    rs->SetField("sorrend2", std::int64_t{700});
    rs->Update();
    EXPECT_EQ(Serial(*rs), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_EQ(Walk(*rs), (I64s{0, 1, 2, 3, 4, 5}));
    // Editing the key moves the record to its place; it stays current.
    rs->Seek("=", std::int64_t{2});
    rs->Edit();
    rs->SetField("sorszam", std::int64_t{9});
    // Changing serial 2 to 9 moves the current record to the end of the index order, position 5.
    // MovePrevious then reaches 5.
    rs->Update();
    EXPECT_EQ(Serial(*rs), 9);
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    rs->MovePrevious();
    EXPECT_EQ(Serial(*rs), 5);
    EXPECT_EQ(Walk(*rs), (I64s{0, 1, 3, 4, 5, 9}));
    rs->MoveLast();
    // Starting at EOF, an added record does not make a current record.
    rs->MoveNext();
    rs->AddNew();
    rs->SetField("sorszam", std::int64_t{7});
    rs->SetField("sorrend2", std::int64_t{701});
    // Serial 7 is placed between 5 and 9, but an add made from EOF leaves the set at EOF.
    // MovePrevious still reaches 9, the last row in index order.
    rs->Update();
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    EXPECT_EQ(Serial(*rs), 9);
}

TEST_F(RecordsetTest, SnapshotsRefuseWrites) {
    auto rs = db->CreateSnapshot("test1");
    // Snapshots refuse writes with InvalidOperation, unlike read-only sets, which refuse with
    // ReadOnly.
    EXPECT_EQ(CodeOf([&] { rs->Edit(); }), Code::InvalidOperation);
    EXPECT_EQ(CodeOf([&] { rs->AddNew(); }), Code::InvalidOperation);
    EXPECT_EQ(CodeOf([&] { rs->Delete(); }), Code::InvalidOperation);
    EXPECT_EQ(FileSerials(tmp.Path()).size(), 5u);
}

TEST_F(RecordsetTest, ReadOnlySetsRefuseWritesAndChangeNothing) {
    auto ro = Database::Open(tmp.Path(), true);
    EXPECT_TRUE(ro->IsReadOnly());
    // Two routes to read-only: opening the whole Database read-only, or passing true to
    // OpenDynaset on a writable database. Both give the ReadOnly code on every write.
    auto roLink = db->OpenDynaset("test1", true);
    std::vector<std::unique_ptr<Recordset>> sets;
    sets.push_back(ro->OpenDynaset("test1"));
    sets.push_back(ro->OpenTable("test1"));
    sets.push_back(ro->OpenDynaset("hiba1"));
    for (auto& rs : sets) {
        EXPECT_EQ(rs->RecordCount(), rs->TableName() == "hiba1" ? 1 : 5);
        EXPECT_EQ(CodeOf([&] { rs->Edit(); }), Code::ReadOnly);
        EXPECT_EQ(CodeOf([&] { rs->AddNew(); }), Code::ReadOnly);
        EXPECT_EQ(CodeOf([&] { rs->Delete(); }), Code::ReadOnly);
    }
    EXPECT_EQ(CodeOf([&] { roLink->Edit(); }), Code::ReadOnly);
    EXPECT_EQ(FileSerials(tmp.Path()), (I64s{3, 1, 5, 2, 4}));
    EXPECT_EQ(Database::Open(tmp.Path())->OpenDynaset("hiba1")->RecordCount(), 1);
}

// Every move or find calls the observer once, whether or not it succeeds, so the count reaches 7.
// That is 1 for the saving MoveNext, 1 for the refused move, 1 for MoveLast, and 4 for the last
// group.
TEST_F(RecordsetTest, DataLinkSavesOnMoveAndTellsEveryMove) {
    auto rs = db->OpenDynaset("test1");
    int told = 0;
    rs->SetMoveObserver([&] { ++told; });
    rs->SetSaveOnMove(true);
    rs->Edit();
    rs->SetField("mondat", std::string("saved"));
    rs->MoveNext();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(FileField(tmp.Path(), 3, "mondat"), Value{std::string("saved")});

    // A save refused: the move does not happen, the edit stays, the observer still hears.
    rs->Edit();
    rs->SetField("sorrend2", std::int64_t{100});
    // With save-on-move on, the move first runs Update. The duplicate key throws from the move,
    // the set stays on serial 3 in Edit mode, and the observer is still told.
    EXPECT_EQ(CodeOf([&] { rs->MoveNext(); }), Code::DuplicateKey);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(rs->GetEditMode(), Recordset::EditMode::Edit);
    rs->CancelUpdate();
    EXPECT_EQ(Serial(*rs), 1);

    // A new record is saved by the move too.
    rs->AddNew();
    rs->SetField("sorszam", std::int64_t{8});
    rs->SetField("sorrend2", std::int64_t{800});
    // The pending new record is saved before the move, so MoveLast lands on the just-added serial
    // 8.
    rs->MoveLast();
    EXPECT_EQ(Serial(*rs), 8);
    EXPECT_EQ(told, 3);

    // Failed moves and finds are told too.
    rs->MoveNext();
    EXPECT_EQ(CodeOf([&] { rs->MoveNext(); }), Code::NoCurrentRecord);
    rs->FindFirst("szint = 9");
    rs->MoveFirst();
    EXPECT_EQ(told, 7);
}

TEST_F(RecordsetTest, RolledBackWritesAreUndoneInTheFileAndInTheSet) {
    auto rs = db->OpenDynaset("test1");
    rs->MoveNext();  // serial 1
    db->BeginTrans();
    EXPECT_TRUE(db->InTransaction());
    // Transactions do not nest: a second BeginTrans gives InvalidOperation.
    EXPECT_EQ(CodeOf([&] { db->BeginTrans(); }), Code::InvalidOperation);
    rs->Edit();
    rs->SetField("mondat", std::string("in transaction"));
    rs->Update();
    rs->MoveNext();
    rs->Delete();
    rs->MoveNext();
    // The connection that writes sees its own changes; the file does not have them yet.
    EXPECT_EQ(db->CreateSnapshot("test1")->RecordCount(), 4);
    EXPECT_EQ(FileSerials(tmp.Path()).size(), 5u);
    // Rollback undoes the writes in the file and rebuilds the set's rows: the count is 5 again,
    // serial 1 is back, and the set stays on serial 2.
    db->Rollback();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(Serial(*rs), 2);  // still on the record it stood on
    EXPECT_EQ(Walk(*rs), (I64s{3, 1, 5, 2, 4}));
    rs->MoveFirst();
    rs->MoveNext();
    EXPECT_EQ(rs->Text("mondat"), "Frase 1 _____.");
    EXPECT_EQ(FileField(tmp.Path(), 1, "mondat"), Value{std::string("Frase 1 _____.")});

    db->BeginTrans();
    rs->Edit();
    rs->SetField("mondat", std::string("committed"));
    rs->Update();
    // CommitTrans writes the edit to the file. With no transaction open, both CommitTrans and
    // Rollback give InvalidOperation.
    db->CommitTrans();
    EXPECT_EQ(FileField(tmp.Path(), 1, "mondat"), Value{std::string("committed")});
    EXPECT_EQ(CodeOf([&] { db->CommitTrans(); }), Code::InvalidOperation);
    EXPECT_EQ(CodeOf([&] { db->Rollback(); }), Code::InvalidOperation);
}

}  // namespace
}  // namespace qz
