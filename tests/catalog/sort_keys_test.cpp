// The keys of an in-memory sort and the id positions of a bulk read: the
// shortcuts they take (the first sixteen bytes of a text in the entry, a direct
// index for a dense list of ids) give the answers of the plain forms.
#include "catalog/sort_keys.h"

#include "catalog/id_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Invariant (1): group, then the text byte by byte (unsigned), then the id.
TEST(SortKeys, TextsOrderAsWholeByteStringsWithIdsBreakingTies) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},
        {"", 1},
        {"a", 0},
        {"a\0"s, 0},
        {"a\0\0b"s, 0},
        {"abcdefgh", 0},
        {"abcdefgh", 0},
        {"abcdefgha", 0},
        {"abcdefghabcdefgh", 0},
        {"abcdefghabcdefgh", 0},
        {"abcdefghabcdefgh0", 0},
        {"abcdefghabcdefgh1", 0},
        {"abcdefghabcdefgh0", 1},
        {"abcdefghabcdefg\xe9", 0},
        {"abcdefghabcdefgz", 0},
        {"\xc3\xa9t\xc3\xa9", 0},
        {"\x7f", 0},
        {"zz", 1},
        {"long text, the same for a long way: one", 0},
        {"long text, the same for a long way: two", 0},
        {"long text, the same for a long way: one", 0},
    };
    wxArrayLong ids;
    // Ids in an order of their own, so that ties show the id order.
    for (size_t i = 0; i < cases.size(); ++i)
        ids.Add(static_cast<long>((i * 7) % cases.size()) + 1);
    SortKeys keys(ids, true);
    std::vector<std::tuple<int, std::string, long>> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        keys.SetText(i, cases[i].first);
        keys.SetGroup(i, static_cast<std::uint8_t>(cases[i].second));
        expected.emplace_back(cases[i].second, cases[i].first, ids[i]);
    }
    // std::string compares as memcmp does: bytes unsigned, a prefix first.
    std::sort(expected.begin(), expected.end());
    keys.SortInto(ids);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(std::get<2>(expected[i]), ids[i]) << "place " << i;
}

TEST(SortKeys, NumbersOrderNumericallyWithIdsBreakingTies) {
    wxArrayLong ids;
    for (long id : {5, 3, 9, 1, 7}) ids.Add(id);
    SortKeys keys(ids, false);
    const long long numbers[] = {LLONG_MIN, 4, -2, 4, LLONG_MAX};
    for (size_t i = 0; i < 5; ++i) keys.SetNumber(i, numbers[i]);
    keys.SetGroup(2, 1);  // -2, but in a later group
    keys.SortInto(ids);
    EXPECT_EQ((std::vector<long>{5, 1, 3, 7, 9}), std::vector<long>(ids.begin(), ids.end()));
}

// A sort large enough to run on several threads: parts sorted apart and merged,
// and runs of entries that tie on their first sixteen bytes ordered afterwards.
// Long runs (an empty field on many entries), texts that differ only past their
// first sixteen bytes or by a zero byte, both groups and shuffled ids: the order
// is that of the plain model, for texts and for numbers.
TEST(SortKeys, ALargeSortOnSeveralThreadsGivesThePlainOrder) {
    using namespace std::string_literals;
    const std::vector<std::string> stems = {"",
                                            "boats",
                                            "harbour sunset 0",
                                            "harbour sunset 0",
                                            "harbour sunset 1",
                                            "a\0"s,
                                            "a\0\0b"s,
                                            "\xc3\xa9t\xc3\xa9 au port de p\xc3\xaa"
                                            "che",
                                            "zz"};
    constexpr std::size_t kCount = 300000;
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    wxArrayLong ids;
    for (std::size_t i = 0; i < kCount; ++i) ids.Add(static_cast<long>(next() % (kCount * 4)));
    SortKeys texts(ids, true);
    SortKeys numbers(ids, false);
    std::vector<std::tuple<int, std::string, long>> textModel;
    std::vector<std::tuple<int, long long, long>> numberModel;
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::uint32_t r = next();
        // Four in ten entries are empty; the others a stem and, often, a tail.
        std::string text = (r % 10) < 4 ? std::string() : stems[r % stems.size()];
        if (!text.empty() && (r >> 8) % 3 != 0) text += std::to_string((r >> 12) % 500);
        const int group = (r >> 20) % 7 == 0 ? 1 : 0;
        texts.SetText(i, text);
        texts.SetGroup(i, static_cast<std::uint8_t>(group));
        textModel.emplace_back(group, text, ids[i]);
        const long long number = static_cast<long long>((r >> 4) % 1000) - 500;
        numbers.SetNumber(i, number);
        numbers.SetGroup(i, static_cast<std::uint8_t>(group));
        numberModel.emplace_back(group, number, ids[i]);
    }
    std::sort(textModel.begin(), textModel.end());
    std::sort(numberModel.begin(), numberModel.end());
    wxArrayLong byText = ids;
    wxArrayLong byNumber = ids;
    texts.SortInto(byText);
    numbers.SortInto(byNumber);
    std::size_t textWrong = 0;
    std::size_t numberWrong = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (std::get<2>(textModel[i]) != byText[i] && textWrong++ == 0)
            ADD_FAILURE() << "texts: first wrong place " << i;
        if (std::get<2>(numberModel[i]) != byNumber[i] && numberWrong++ == 0)
            ADD_FAILURE() << "numbers: first wrong place " << i;
    }
    EXPECT_EQ(0u, textWrong);
    EXPECT_EQ(0u, numberWrong);
}

TEST(IdPositions, DenseAndSparseListsAnswerEveryPositionOfAnId) {
    const std::vector<std::vector<long>> lists = {
        {4, 2, 3, 2, 5, 4, 4},               // dense: a direct index
        {1000000, 7, 500000, 7, 123456789},  // sparse: a hash
        {0, 1, 2, 3},                        // dense from 0
        {-3, 2, -3},                         // negative ids: a hash
    };
    for (const std::vector<long>& list : lists) {
        wxArrayLong ids;
        for (long id : list) ids.Add(id);
        const IdPositions positions(ids);
        std::vector<long> distinct;
        for (long id : list)
            if (std::find(distinct.begin(), distinct.end(), id) == distinct.end())
                distinct.push_back(id);
        EXPECT_EQ(distinct, positions.DistinctIds(ids));
        for (long id : distinct) {
            std::vector<size_t> expected;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == id) expected.push_back(i);
            std::vector<size_t> got;
            positions.ForEach(id, [&](size_t i) { got.push_back(i); });
            EXPECT_EQ(expected, got) << "id " << id;
            EXPECT_TRUE(positions.Contains(id));
        }
        for (long absent : {-1L, 1L << 40, 6L, 8L, -4L}) {
            if (std::find(list.begin(), list.end(), absent) == list.end()) {
                EXPECT_FALSE(positions.Contains(absent)) << absent;
            }
        }
    }
}

}  // namespace
