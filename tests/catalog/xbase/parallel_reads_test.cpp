// Reads shared among helper threads: every piece gets the file's own bytes, whichever
// thread read it, across many calls of different sizes, and a piece past the file's
// end says how much it got.
#include "catalog/xbase/file_io_internal.h"
#include "catalog/xbase/parallel_reads_internal.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

TEST(ParallelReads, EveryPieceHoldsItsBytesAcrossCallsOfEverySize) {
    lvtest::ScopedTempDir dir;
    constexpr std::size_t kFileBytes = 1 << 20;
    std::string content(kFileBytes, '\0');
    std::mt19937 random(7);
    for (char& c : content) c = static_cast<char>(random());
    const std::string path = dir.File("data.bin");
    ASSERT_TRUE(lvtest::WriteFile(path, content));
    xbdetail::File file;
    ASSERT_TRUE(file.OpenExisting(path));

    for (unsigned helpers : {0u, 1u, 3u}) {
        xbdetail::ParallelReads reads(file, helpers);
        // Sizes around the busy wait and the sleep of the helpers, and past the most
        // pieces one call publishes at once (65,535).
        for (std::size_t count : {1u, 2u, 5u, 64u, 3u, 70000u, 7u}) {
            std::vector<xbdetail::ParallelReads::Piece> pieces(count);
            std::vector<std::string> out(count);
            for (std::size_t i = 0; i < count; ++i) {
                out[i].assign(1 + random() % 300, 'x');
                pieces[i].offset = random() % kFileBytes;
                pieces[i].out = &out[i][0];
                pieces[i].size = out[i].size();
            }
            // One piece runs past the end of the file, one starts there.
            pieces[0].offset = kFileBytes - 10;
            if (count > 1) pieces[1].offset = kFileBytes;
            reads.ReadAll(pieces);
            for (std::size_t i = 0; i < count; ++i) {
                const auto& p = pieces[i];
                const std::size_t there =
                    std::min<std::size_t>(p.size, kFileBytes - static_cast<std::size_t>(p.offset));
                ASSERT_FALSE(p.failed) << helpers << " " << count << " " << i;
                ASSERT_EQ(there, p.got) << helpers << " " << count << " " << i;
                ASSERT_EQ(content.substr(static_cast<std::size_t>(p.offset), there),
                          out[i].substr(0, there))
                    << helpers << " " << count << " " << i;
            }
        }
    }
}
