// Runs the libFuzzer target (fuzz/xbase_fuzz.cpp, built with clang when it is there) for
// a bounded time over seeds made from good files of the engine. Any crash, hang or
// sanitizer report in that time fails the test with the fuzzer's report.
#include "fuzz_runner.h"
#include "xbase_test_util.h"

#include <string>
#include <sys/stat.h>

using xbtest::Id;
using xbtest::Le32;
using xbtest::People;

#ifdef XBASE_FUZZER
namespace {

// The fuzz target's input form for one table, its memo file and one index.
std::string Seed(const std::string& dbf, const std::string& dbt, const std::string& ndx) {
    return Le32(static_cast<unsigned>(dbf.size())) + Le32(static_cast<unsigned>(dbt.size())) + dbf +
           dbt + ndx;
}

}  // namespace
#endif

TEST(FuzzTarget, OpeningAndWalkingFuzzedFilesNeverCrashes) {
#ifndef XBASE_FUZZER
    GTEST_SKIP() << "built without clang: no fuzz target";
#else
    lvtest::ScopedTempDir dir;
    const std::string corpus = dir.File("corpus");
    ASSERT_EQ(0, ::mkdir(corpus.c_str(), 0700));
    for (int variant = 0; variant < 3; ++variant) {
        lvtest::ScopedTempDir files;
        People p(files.Path(), 512);
        ASSERT_EQ(XB_NO_ERROR, p.Create());
        const int note = p.table.GetFieldNo("NOTE");
        for (long i = 1; i <= 10 + variant * 25; ++i) {
            p.table.BlankRecord();
            p.table.PutField("ID", Id(i * 7 % 100));
            p.table.PutField("NAME", "n" + std::to_string(i % 5));
            if (i % 3 == variant % 3) {
                std::string memo(static_cast<std::size_t>(100 * i), 'm');
                ASSERT_EQ(XB_NO_ERROR, p.table.UpdateMemoData(note, static_cast<long>(memo.size()),
                                                              memo.data(), XB_NO_LOCK));
            }
            ASSERT_EQ(XB_NO_ERROR, p.table.AppendRecord());
        }
        ASSERT_EQ(XB_FOUND, p.byId.FindKey(Id(14)));
        ASSERT_EQ(XB_NO_ERROR, p.table.DeleteRecord());
        ASSERT_EQ(XB_NO_ERROR, p.table.CloseDatabase());
        std::string index = variant == 1 ? "people1.ndx" : "people0.ndx";
        ASSERT_TRUE(lvtest::WriteFile(
            corpus + "/seed" + std::to_string(variant),
            Seed(lvtest::ReadFile(files.File("people.dbf")),
                 lvtest::ReadFile(files.File("people.dbt")), lvtest::ReadFile(files.File(index)))));
    }
    lvtest::RunFuzzer(XBASE_FUZZER, corpus, 20, dir.File("fuzz.log"));
#endif
}
