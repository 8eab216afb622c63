// An XBase Photheca killed while it writes an entry or packs: a child process runs one change and
// is killed with SIGKILL before its n-th write (table, index, memo and file writes,
// renames and removals all count), for n = 0, 1, ... until the change runs to its end.
// After each kill the catalog opens with the entry either as it was or as the change
// made it, never a mix, and with nothing left over: no hidden or journal file, no file,
// value, category or keyword of an id without an entry.
#include "catalog/image_types.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/io_faults.h"
#include "foundation/image.h"

#include "command_output.h"
#include "kill_harness.h"
#include "record_builder.h"
#include "test_env.h"
#include "test_helpers.h"
#include "whole_photheca_check.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/mstream.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kWords[] = {"harbour", "boats", "meadow", "cows", "fog"};

// Entry 1 stored with data, thumbnail, a memo, a string value and a category; entry 2
// plain; the next id is 3.
struct Fixture {
    long memo = 0;
    long note = 0;
    long sea = 0;
    long land = 0;
};

std::string Bytes(char c, std::size_t n) {
    std::string s(n, c);
    for (std::size_t i = 0; i < n; i += 97) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

bool Add(xbPhotheca& catalog, const wxString& name, const Fixture& f, const wxString& memo,
         long category, const std::string* data, const std::string* thumb, long* id = nullptr) {
    auto* values = new CustomValueArray;
    values->Add(new CustomValue(f.memo, memo));
    values->Add(new CustomValue(f.note, "note of " + name));
    auto* categories = new wxArrayLong;
    if (category > 0) categories->Add(category);
    std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
        0, name, "/pictures", "CARD", 34, 640, 480, 1000, 1,
        wxDateTime(1, wxDateTime::Mar, 2004, 10, 20, 30),
        wxDateTime(2, wxDateTime::Apr, 2005, 11, 21, 31),
        wxDateTime(3, wxDateTime::May, 2006, 12, 22, 32),
        wxDateTime(3, wxDateTime::May, 2006, 12, 22, 32), values, categories));
    std::unique_ptr<wxMemoryInputStream> d, t;
    if (data) d = std::make_unique<wxMemoryInputStream>(data->data(), data->size());
    if (thumb) t = std::make_unique<wxMemoryInputStream>(thumb->data(), thumb->size());
    const bool ok = catalog.AddImage(record.get(), d.get(), t.get());
    if (id != nullptr) *id = record->GetImageId();
    return ok;
}

void Build(const std::string& path, Fixture& f) {
    xbPhotheca catalog;
    ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
    f.memo = catalog.AddCustomField("Story", "A30000", CUSTOM_FIELD_MEMO, 10, 0);
    f.note = catalog.AddCustomField("Note", "A100", CUSTOM_FIELD_STRING, 11, 0);
    f.sea = catalog.AddCategory("Sea", 0);
    f.land = catalog.AddCategory("Land", 0);
    const std::string data = Bytes('d', 150 * 1024);
    const std::string thumb = Bytes('t', 3000);
    ASSERT_TRUE(Add(catalog, "one.jpg", f, "boats in the harbour", f.sea, &data, &thumb));
    ASSERT_TRUE(Add(catalog, "two.jpg", f, "fog", 0, nullptr, nullptr));
}

// Everything the catalog gives of entry `id` (but its entry modification date, which
// each update stamps anew), or "<no entry>".
std::vector<std::string> Contents(xbPhotheca& catalog, long id) {
    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(id));
    if (!record) return {"<no entry>"};
    std::vector<std::string> out = lvtest::FieldTexts(*record);
    out.push_back("rotation " + std::to_string(record->GetThumbRotation()));
    const CustomValueArray* values = record->GetCustomValues();
    for (size_t i = 0; i < values->GetCount(); ++i)
        out.push_back(std::to_string(values->Item(i).GetId()) + "=" +
                      values->Item(i).GetValue().utf8_string());
    for (long category : *record->GetCategories())
        out.push_back("category " + std::to_string(category));
    for (const char* word : kWords)
        if (catalog.HasKeyword(id, word)) out.push_back(std::string("keyword ") + word);
    out.push_back("thumbnail " + lvtest::DrainStream(catalog.GetThumbnailStream(id)).substr(0, 40));
    out.push_back("storage " + std::to_string(catalog.GetStorageType(id)));
    const std::string data = lvtest::DrainStream(catalog.GetImageStream(id, nullptr));
    out.push_back("data " + std::to_string(data.size()) + " " + data.substr(0, 40));
    return out;
}

// Nothing of an unfinished change is left: the files of the two folders and beside the
// tables belong to entries, and ids without an entry have no records.
void ExpectNoLeftovers(xbPhotheca& catalog, const std::string& folder, const std::string& when) {
    std::map<long, int> imageFiles;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        EXPECT_NE(name[0], '.') << when << ": " << item.path();
        EXPECT_EQ(name.find("journal"), std::string::npos) << when << ": " << item.path();
        EXPECT_EQ(name.find(".pack"), std::string::npos) << when << ": " << item.path();
        const std::string parent = item.path().parent_path().filename().string();
        if (parent == "cat_images" || parent == "cat_thumbnails") {
            const long id = std::strtol(name.c_str(), nullptr, 10);
            EXPECT_TRUE(std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(id)))
                << when << ": " << item.path() << " belongs to no entry";
        }
        // An entry has one image file, the one of its type.
        if (parent == "cat_images") {
            EXPECT_TRUE(++imageFiles[std::strtol(name.c_str(), nullptr, 10)] == 1)
                << when << ": a second image file " << item.path();
        }
    }
    for (long id = 1; id <= 4; ++id) {
        if (std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(id))) continue;
        std::unique_ptr<CustomValueArray> values(catalog.LoadCustomValues(id));
        std::unique_ptr<wxArrayLong> categories(catalog.LoadImageCategories(id));
        EXPECT_EQ(values->GetCount(), 0u) << when << ": values of id " << id;
        EXPECT_EQ(categories->GetCount(), 0u) << when << ": categories of id " << id;
        for (const char* word : kWords)
            EXPECT_FALSE(catalog.HasKeyword(id, word)) << when << ": keyword of id " << id;
    }
}

// Update Image from File on entry 1: new data of another type with its size.
bool Replace(xbPhotheca& catalog, const std::string& data) {
    std::unique_ptr<ptImageInfo> r(catalog.GetImageInfo(1));
    if (!r) return false;
    r->SetImageType(ImageTypeFromName("PNG"));
    r->SetWidth(77);
    r->SetDataSize(static_cast<long>(data.size()));
    wxMemoryInputStream d(data.data(), data.size());
    return catalog.ReplaceImage(r.get(), &d, nullptr);
}

// A small PNG file to replace entry 1's picture with, as Update Image from File and the
// editor's save back take it.
std::string PictureFile(const std::string& folder) {
    const std::string path = folder + "/replacement.png";
    imImage image(48, 24, "RGB", CharPixel);
    EXPECT_TRUE(image.SaveFile(path, "PNG"));
    return path;
}

struct Change {
    const char* what;
    long id;  // the entry it changes
    std::function<bool(xbPhotheca&, const Fixture&)> run;
};

// The catalog every test starts from, built once in "original" and copied for each run.
class XbKill : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(original);
        ASSERT_NO_FATAL_FAILURE(Build(original + "/cat.phb", f));
    }

    // A fresh copy of the original catalog in the folder `name`; its folder.
    std::string Copy(const std::string& name) {
        const std::string folder = base.File(name);
        fs::remove_all(folder);
        fs::copy(original, folder, fs::copy_options::recursive);
        return folder;
    }

    // `change` run on the copy in "run" by a child killed before write `writes`.
    lvtest::ChildEnd RunKilledAt(long writes, const std::function<bool(xbPhotheca&)>& change) {
        const std::string folder = base.File("run");
        std::unique_ptr<xbPhotheca> opened;
        return lvtest::RunWithFaultAt(
            writes, xbfaults::Kind::kSigKill,
            [&] {
                opened = std::make_unique<xbPhotheca>();
                return opened->Open(folder + "/cat.phb");
            },
            [&] { return change(*opened); });
    }

    lvtest::ScopedTempDir base;
    const std::string original = base.File("original");
    Fixture f;
};

}  // namespace

TEST_F(XbKill, AKillAtAnyWriteLeavesTheOldEntryOrTheNewOneAndNothingElse) {
    const std::string data = Bytes('n', 140 * 1024);
    const std::string thumb = Bytes('s', 2500);
    const std::string picture = PictureFile(base.Path());
    const Change changes[] = {
        {"add", 3,
         [&](xbPhotheca& c, const Fixture& fx) {
             return Add(c, "three.jpg", fx, "cows on the meadow", fx.land, &data, &thumb);
         }},
        {"update", 1,
         [&](xbPhotheca& c, const Fixture& fx) {
             std::unique_ptr<ptImageInfo> r(c.GetImageInfo(1));
             if (!r) return false;
             r->SetFilename("renamed.png");
             r->SetWidth(99);
             r->SetCustomValue(fx.memo, "cows in the fog");
             r->SetCustomValue(fx.note, "changed");
             r->RemoveCategory(fx.sea);
             r->AddCategory(fx.land);
             return c.UpdateImage(r.get());
         }},
        {"store a thumbnail", 1,
         [&](xbPhotheca& c, const Fixture&) {
             wxMemoryInputStream t(thumb.data(), thumb.size());
             return c.StoreThumbnail(1, &t);
         }},
        {"store image data", 1,
         [&](xbPhotheca& c, const Fixture&) {
             wxMemoryInputStream d(data.data(), data.size());
             return c.StoreImageData(1, 34, &d);
         }},
        {"replace image data and record", 1,
         [&](xbPhotheca& c, const Fixture&) { return Replace(c, data); }},
        // The picture, its record and its thumbnail are one change: the thumbnail the
        // catalog makes from the file (the editor's save back), or one made by the
        // caller with both image dates (Update Image from File).
        {"replace the picture from a file", 1,
         [&](xbPhotheca& c, const Fixture&) {
             return c.ReplaceImageFromFile(1, picture, ReplaceFromFileOptions());
         }},
        {"replace the picture from a file with its dates and a thumbnail", 1,
         [&](xbPhotheca& c, const Fixture&) {
             wxMemoryInputStream t(thumb.data(), thumb.size());
             ReplaceFromFileOptions options;
             options.imageCreated = wxDateTime(4, wxDateTime::Jun, 2010, 8, 9, 10);
             options.imageModified = wxDateTime(5, wxDateTime::Jul, 2011, 9, 10, 11);
             options.thumbnail = &t;
             return c.ReplaceImageFromFile(1, picture, options);
         }},
        {"delete", 1, [](xbPhotheca& c, const Fixture&) { return c.DeleteImage(1, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The entry before and after the change, and the other entries.
        std::vector<std::string> before, after, others;
        long total = 0;  // the writes of the change when nothing ends it
        {
            const std::string folder = Copy(std::string("reference ") + change.what);
            xbPhotheca catalog;
            ASSERT_TRUE(catalog.Open(folder + "/cat.phb")) << catalog.GetLastErrorText();
            before = Contents(catalog, change.id);
            xbfaults::Arm(xbfaults::Kind::kNone, 0);
            const bool ran = change.run(catalog, f);
            total = xbfaults::Disarm();
            ASSERT_TRUE(ran) << catalog.GetLastErrorText();
            after = Contents(catalog, change.id);
            for (long id = 0; id <= 3; ++id)
                if (id != change.id)
                    others.push_back(::testing::PrintToString(Contents(catalog, id)));
        }
        ASSERT_NE(before, after);
        ASSERT_GT(total, 0);
        int newSeen = 0;
        const std::string folder = base.File("run");
        lvtest::EndBeforeEveryWrite(
            change.what, total, [&] { Copy("run"); },
            [&](long writes) {
                return RunKilledAt(writes, [&](xbPhotheca& c) { return change.run(c, f); });
            },
            [&](const std::string& when) {
                xbPhotheca catalog;
                ASSERT_TRUE(catalog.Open(folder + "/cat.phb"))
                    << when << ": " << catalog.GetLastErrorText();
                const std::vector<std::string> now = Contents(catalog, change.id);
                EXPECT_TRUE(now == before || now == after)
                    << when << ": a mix of the old and the new entry:\n"
                    << ::testing::PrintToString(now);
                if (now == after) ++newSeen;
                long readable = 0;
                for (long id = 1; id <= 3; ++id)
                    if (std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(id))) ++readable;
                EXPECT_EQ(catalog.GetImageCount(), readable) << when;
                std::vector<std::string> othersNow;
                for (long id = 0; id <= 3; ++id)
                    if (id != change.id)
                        othersNow.push_back(::testing::PrintToString(Contents(catalog, id)));
                EXPECT_EQ(othersNow, others) << when;
                ExpectNoLeftovers(catalog, folder, when);
            });
        if (HasFailure()) return;
        EXPECT_GE(newSeen, 1);
    }
}

// A kill at any write of an add, then the open's repair: an outside reader (python3 with
// dbfread, which reads records up to the file's end and not the header's count) reads
// every entry table as the program does, with the new entry's rows whole or none of them.
TEST_F(XbKill, AfterAKillDuringAnAddOutsideReadersListTheRowsTheProgramLists) {
    const std::string data = Bytes('n', 140 * 1024);
    const std::string thumb = Bytes('s', 2500);
    auto add = [&](xbPhotheca& c) {
        return Add(c, "three.jpg", f, "cows on the meadow", f.land, &data, &thumb);
    };
    // dbfread's rows of entry 3 before and after the add.
    std::string before, after;
    long total = 0;
    {
        const std::string folder = Copy("reference");
        before = lvtest::XbaseEntryRows(folder + "/cat_", 3).output;
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Open(folder + "/cat.phb")) << catalog.GetLastErrorText();
        xbfaults::Arm(xbfaults::Kind::kNone, 0);
        const bool ran = add(catalog);
        total = xbfaults::Disarm();
        ASSERT_TRUE(ran) << catalog.GetLastErrorText();
        ASSERT_TRUE(catalog.Close());
        after = lvtest::XbaseEntryRows(folder + "/cat_", 3).output;
    }
    ASSERT_EQ(before, "--\n--\n--\n--\n");
    for (const char* table : {"imageinfo", "attrvalue", "category", "fulltext"})
        ASSERT_NE(after.find(table), std::string::npos) << after;
    const std::string folder = base.File("run");
    lvtest::EndBeforeEveryWrite(
        "add", total, [&] { Copy("run"); }, [&](long writes) { return RunKilledAt(writes, add); },
        [&](const std::string& when) {
            bool listed = false;
            {
                xbPhotheca catalog;
                ASSERT_TRUE(catalog.Open(folder + "/cat.phb"))
                    << when << ": " << catalog.GetLastErrorText();
                listed = std::unique_ptr<ptImageInfo>(catalog.GetImageInfo(3)) != nullptr;
                ASSERT_TRUE(catalog.Close()) << when;
            }
            const lvtest::CommandResult rows = lvtest::XbaseEntryRows(folder + "/cat_", 3);
            EXPECT_EQ(rows.status, 0) << when << ": " << rows.output;
            EXPECT_EQ(rows.output, listed ? after : before)
                << when
                << (listed ? ": the program lists entry 3" : ": the program lists no entry 3");
        });
}

// A full disk or a short write at any write of Update Image from File fails it, and
// the entry stays whole: the old one, or (when the disk refused the way back too) the
// new one once the catalog opens again, with no second image file and nothing hidden.
TEST_F(XbKill, AFailedWriteOfAnImageReplacementLeavesTheOldEntryOrTheNewOne) {
    const std::string data = Bytes('n', 140 * 1024);
    std::vector<std::string> before, after;
    {
        const std::string folder = Copy("reference");
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Open(folder + "/cat.phb"));
        before = Contents(catalog, 1);
        ASSERT_TRUE(Replace(catalog, data)) << catalog.GetLastErrorText();
        after = Contents(catalog, 1);
    }
    for (xbfaults::Kind kind : {xbfaults::Kind::kFullDisk, xbfaults::Kind::kShortWrite}) {
        bool finished = false;
        int oldSeen = 0;
        for (long writes = 0; writes < 400 && !finished; ++writes) {
            const std::string when =
                std::string(kind == xbfaults::Kind::kFullDisk ? "full disk" : "short write") +
                " at write " + std::to_string(writes);
            const std::string folder = Copy("run");
            {
                xbPhotheca catalog;
                ASSERT_TRUE(catalog.Open(folder + "/cat.phb"));
                xbfaults::Arm(kind, writes);
                finished = Replace(catalog, data);
                xbfaults::Disarm();
                if (!finished) {
                    EXPECT_FALSE(catalog.GetLastErrorText().empty()) << when;
                }
            }
            xbPhotheca catalog;
            ASSERT_TRUE(catalog.Open(folder + "/cat.phb")) << when;
            const std::vector<std::string> now = Contents(catalog, 1);
            EXPECT_TRUE(now == before || now == after)
                << when << ": a mix of the old and the new entry:\n"
                << ::testing::PrintToString(now);
            if (!finished && now == before) ++oldSeen;
            ExpectNoLeftovers(catalog, folder, when);
            if (HasFailure()) return;
        }
        EXPECT_TRUE(finished) << "never ran to its end";
        EXPECT_GE(oldSeen, 1);
    }
}

// A full disk or a short write at any write of a delete fails it, and the entry stays
// whole: as it was when its record still stands, or deleted whole (values, categories,
// keywords, thumbnail and stored picture) once the catalog opens again, with nothing
// left of it.
TEST_F(XbKill, AFailedWriteOfADeleteLeavesTheEntryOrDeletesItWholeAtTheNextOpen) {
    std::vector<std::string> before, other;
    {
        const std::string folder = Copy("reference");
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Open(folder + "/cat.phb"));
        before = Contents(catalog, 1);
        other = Contents(catalog, 2);
    }
    const std::vector<std::string> gone = {"<no entry>"};
    for (xbfaults::Kind kind : {xbfaults::Kind::kFullDisk, xbfaults::Kind::kShortWrite}) {
        bool finished = false;
        int keptSeen = 0, finishedLater = 0;
        for (long writes = 0; writes < 200 && !finished; ++writes) {
            const std::string when =
                std::string(kind == xbfaults::Kind::kFullDisk ? "full disk" : "short write") +
                " at write " + std::to_string(writes);
            const std::string folder = Copy("run");
            {
                xbPhotheca catalog;
                ASSERT_TRUE(catalog.Open(folder + "/cat.phb"));
                xbfaults::Arm(kind, writes);
                finished = catalog.DeleteImage(1, false);
                xbfaults::Disarm();
                if (!finished) {
                    EXPECT_FALSE(catalog.GetLastErrorText().empty()) << when;
                }
            }
            xbPhotheca catalog;
            ASSERT_TRUE(catalog.Open(folder + "/cat.phb")) << when;
            const std::vector<std::string> now = Contents(catalog, 1);
            if (finished) {
                EXPECT_EQ(now, gone) << when;
            } else {
                EXPECT_TRUE(now == before || now == gone)
                    << when << ": a part of the entry is gone:\n"
                    << ::testing::PrintToString(now);
                if (now == before) ++keptSeen;
                if (now == gone) ++finishedLater;
            }
            EXPECT_EQ(Contents(catalog, 2), other) << when;
            ExpectNoLeftovers(catalog, folder, when);
            if (HasFailure()) return;
        }
        EXPECT_TRUE(finished) << "never ran to its end";
        EXPECT_GE(keptSeen, 1);
        EXPECT_GE(finishedLater, 1);
    }
}

// A full disk or a short write at any write of an add fails it, into the table's end or
// into the slot of a deleted entry, and the next open shows the new entry whole or
// nothing of it (no record, value, category, keyword, thumbnail or picture of it), the
// other entries as they were and nothing left over.
TEST_F(XbKill, AFailedWriteOfAnAddLeavesTheNewEntryWholeOrNothingOfIt) {
    const std::string data = Bytes('n', 140 * 1024);
    const std::string thumb = Bytes('s', 2500);
    for (bool intoFreedSlot : {false, true}) {
        SCOPED_TRACE(intoFreedSlot ? "into a deleted entry's slot" : "at the table's end");
        if (intoFreedSlot) {
            xbPhotheca catalog;
            ASSERT_TRUE(catalog.Open(original + "/cat.phb")) << catalog.GetLastErrorText();
            ASSERT_TRUE(Add(catalog, "gone.jpg", f, "fog", f.sea, nullptr, nullptr));
            ASSERT_TRUE(catalog.DeleteImage(3, false)) << catalog.GetLastErrorText();
        }
        long id = 0;  // the new entry's, as the reference add gives it
        auto add = [&](xbPhotheca& c) {
            return Add(c, "new.jpg", f, "cows on the meadow", f.land, &data, &thumb);
        };
        std::vector<std::string> none, whole, others;
        {
            const std::string folder = Copy("reference");
            xbPhotheca catalog;
            ASSERT_TRUE(catalog.Open(folder + "/cat.phb"));
            id = catalog.ReadImageIdCounter();
            ASSERT_TRUE(add(catalog)) << catalog.GetLastErrorText();
            whole = Contents(catalog, id);
            for (long other = 0; other < id; ++other)
                others.push_back(::testing::PrintToString(Contents(catalog, other)));
        }
        none = {"<no entry>"};
        for (xbfaults::Kind kind : {xbfaults::Kind::kFullDisk, xbfaults::Kind::kShortWrite}) {
            bool finished = false;
            int noneSeen = 0;
            for (long writes = 0; writes < 400 && !finished; ++writes) {
                const std::string when =
                    std::string(kind == xbfaults::Kind::kFullDisk ? "full disk" : "short write") +
                    " at write " + std::to_string(writes);
                const std::string folder = Copy("run");
                {
                    xbPhotheca catalog;
                    ASSERT_TRUE(catalog.Open(folder + "/cat.phb"));
                    xbfaults::Arm(kind, writes);
                    finished = add(catalog);
                    xbfaults::Disarm();
                    if (!finished) {
                        EXPECT_FALSE(catalog.GetLastErrorText().empty()) << when;
                    }
                }
                xbPhotheca catalog;
                ASSERT_TRUE(catalog.Open(folder + "/cat.phb"))
                    << when << ": " << catalog.GetLastErrorText();
                const std::vector<std::string> now = Contents(catalog, id);
                EXPECT_TRUE(now == (finished      ? whole
                                    : now == none ? none
                                                  : whole))
                    << when << ": a part of the new entry:\n"
                    << ::testing::PrintToString(now);
                if (now == none) ++noneSeen;
                std::vector<std::string> othersNow;
                for (long other = 0; other < id; ++other)
                    othersNow.push_back(::testing::PrintToString(Contents(catalog, other)));
                EXPECT_EQ(othersNow, others) << when;
                ExpectNoLeftovers(catalog, folder, when);
                lvtest::ExpectWholePhotheca(catalog, when);
                if (HasFailure()) return;
            }
            EXPECT_TRUE(finished) << "never ran to its end";
            EXPECT_GE(noneSeen, 1);
        }
    }
}

// Pack rewrites the tables and the memo files under other names and renames them into
// place after its journal: killed at any write, rename or removal, the catalog opens with
// every entry as it was and nothing of the pack left beside it.
TEST_F(XbKill, APackKilledAtAnyWriteKeepsEveryEntry) {
    {
        // Memos left behind by edits, and an entry deleted: work for the pack.
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Open(original + "/cat.phb")) << catalog.GetLastErrorText();
        for (int round = 0; round < 4; ++round) {
            std::unique_ptr<ptImageInfo> r(catalog.GetImageInfo(1));
            ASSERT_TRUE(r);
            r->SetCustomValue(f.memo, wxString('x', 2000 + round) + " harbour");
            ASSERT_TRUE(catalog.UpdateImage(r.get())) << catalog.GetLastErrorText();
        }
        ASSERT_TRUE(Add(catalog, "gone.jpg", f, "fog", f.sea, nullptr, nullptr));
        ASSERT_TRUE(catalog.DeleteImage(3, false));
    }
    std::vector<std::vector<std::string>> entries;
    long writes = 0;
    std::uintmax_t memoBefore = fs::file_size(original + "/cat_attrvalue.dbt");
    {
        const std::string folder = Copy("reference");
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Open(folder + "/cat.phb")) << catalog.GetLastErrorText();
        for (long id = 0; id <= 3; ++id) entries.push_back(Contents(catalog, id));
        xbfaults::Arm(xbfaults::Kind::kNone, 0);
        ASSERT_TRUE(catalog.Pack(PHOTHECA_PACK_ALL_TABLES)) << catalog.GetLastErrorText();
        writes = xbfaults::Disarm();
        EXPECT_LT(fs::file_size(folder + "/cat_attrvalue.dbt"), memoBefore / 2);
        for (long id = 0; id <= 3; ++id) EXPECT_EQ(Contents(catalog, id), entries[id]) << id;
    }
    ASSERT_GT(writes, 20);
    const std::string folder = base.File("run");
    lvtest::EndBeforeEveryWrite(
        "pack", writes, [&] { Copy("run"); },
        [&](long at) {
            return RunKilledAt(at, [](xbPhotheca& c) { return c.Pack(PHOTHECA_PACK_ALL_TABLES); });
        },
        [&](const std::string& when) {
            xbPhotheca catalog;
            ASSERT_TRUE(catalog.Open(folder + "/cat.phb"))
                << when << ": " << catalog.GetLastErrorText();
            for (long id = 0; id <= 3; ++id) EXPECT_EQ(Contents(catalog, id), entries[id]) << when;
            EXPECT_EQ(catalog.GetImageCount(), 2) << when;
            ExpectNoLeftovers(catalog, folder, when);
        });
}
