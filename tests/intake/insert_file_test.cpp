// Inserting one image file (the road of every insert), over both storages:
// the record's fields, the thumbnail, the meta data, duplicates, storing and
// removing, the template record and the failures that must leave nothing.
#include "intake/insert_file.h"

#include "admin/image_properties.h"
#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "intake/insert_pipeline.h"
#include "intake/meta_data_apply.h"

#include "intake_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <memory>

using namespace intaketest;

namespace {

// Stands in for the properties dialog: EditProperties returns the preset answer at once, so a test
// decides the user's choice before it calls Insert.
class ScriptedHooks : public InsertFileHooks {
public:
    int answer = wxID_OK;
    // Counts over a whole test, since the fixture keeps one hooks object. A test that does not
    // turn on editProperties can expect it to stay 0.
    int asked = 0;
    wxString shownName;
    int EditProperties(ptImageInfo* record, imImage*) override {
        ++asked;
        shownName = record->GetFilename();
        return answer;
    }
};

// Each TEST_P runs once per storage on a newly built fixture, so the catalog and the folder start
// empty and a test may compare GetImageCount() with plain numbers such as 0 or 2.
class InsertFileTest : public ::testing::TestWithParam<Storage> {
protected:
    InsertFileTest() : catalog(GetParam()) {}

    // Runs one insert with the fixture's hooks, maps, state and cancel flag. Options are taken by
    // value, so a caller can change its own copy between calls, as the tests that add skipDups to
    // a move do.
    bool Insert(const std::string& path, InsertFileOptions options = {}) {
        // The applier is new on each call but works on the fixture's maps and state through
        // pointers. What a test puts in state before the call therefore counts, and what an insert
        // leaves there is still there for the next one.
        MetaDataApplier applier(Photheca(), &maps, &state, [this](const wxString& name, int* s) {
            asked.push_back(name);
            *s = answer;
        });
        // The cancel flag is handed over as it stands and not cleared here. A test that goes on
        // after a cancelled insert has to reset it itself.
        return InsertImageFileInto(Photheca(), wxString::FromUTF8(path), options, hooks, applier,
                                   &cancel);
    }
    ptPhotheca* Photheca() { return catalog.photheca.get(); }
    // Reads a custom field by its name. A field that does not exist gives an empty string, just
    // like a field without a value, so a test that must tell the two apart asks GetCustomFieldId
    // for -1. Trailing blanks are cut because XBase pads its text columns.
    wxString Value(ptImageInfo* info, const wxString& field) {
        wxString value;
        const long id = Photheca()->GetCustomFieldId(field);
        if (id != -1) info->GetCustomValue(id, value);
        return value.Trim(true);
    }

    lvtest::TestCatalog catalog;
    lvtest::ScopedTempDir files;
    MetaDataMapList maps;
    // Tests that want fields made for unknown tags set this to METADATA_ADD_ALL before inserting;
    // with the starting value the callback in Insert is the only place where answer is used.
    int state = METADATA_IGNORE;
    int answer = METADATA_IGNORE;
    std::vector<wxString> asked;
    ScriptedHooks hooks;
    bool cancel = false;
};

TEST_P(InsertFileTest, FilesOfEachKindBecomeEntriesWithTheirFields) {
    const struct {
        const char* name;
        const char* format;
        bool cmyk;
        int width, height;
        const char* type;
    } cases[] = {
        {"photo.jpg", "JPEG", false, 640, 480, "JPEG"},
        {"Shot.JPG", "JPEG", false, 64, 48, "JPEG"},
        {"cmyk.jpg", "JPEG", true, 300, 200, "JPEG"},
        {"palette.gif", "GIF", false, 90, 60, "GIF"},
        {"plain.png", "PNG", false, 1000, 900, "PNG"},
        {"noext", "PNG", false, 20, 30, "PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = files.File(c.name);
        // The format is given apart from the name, so "noext" is written as a real PNG and has to
        // be recognised by its content.
        ASSERT_TRUE(MakePicture(path, c.format, c.width, c.height, c.cmyk));
        // Made after the picture is written and anew for each case, so the log holds the messages
        // of this one insert.
        lvtest::LogCapture log;
        const long before = Photheca()->GetImageCount();
        ASSERT_TRUE(Insert(path)) << log.Text();
        EXPECT_TRUE(log.Errors().empty());
        wxString expectedName = wxString::FromUTF8(c.name);
        // A name without an extension is stored with a dot at its end: "noext" has to be looked
        // up, and is compared, as "noext.".
        if (expectedName.Find('.') == wxNOT_FOUND) expectedName += ".";
        // The caller owns the record FindImage returns; a null pointer means there is no such
        // entry.
        std::unique_ptr<ptImageInfo> info(
            Photheca()->FindImage(expectedName, wxString::FromUTF8(files.Path())));
        ASSERT_TRUE(info);
        EXPECT_EQ(Photheca()->GetImageCount(), before + 1);
        EXPECT_EQ(info->GetFilename().Trim(), expectedName);
        EXPECT_EQ(info->GetPath().Trim(), wxString::FromUTF8(files.Path()));
        EXPECT_EQ(info->GetImageType(), ImageTypeFromName(c.type));
        // The ping's size, never the size-hinted decode's.
        EXPECT_EQ(info->GetWidth(), c.width);
        EXPECT_EQ(info->GetHeight(), c.height);
        wxStructStat st;
        wxStat(wxString::FromUTF8(path), &st);
        EXPECT_EQ(info->GetDataSize(), static_cast<long>(st.st_size));
        // Both sides are whole seconds, so the file system's finer time stamps cannot make them
        // differ.
        EXPECT_EQ(info->GetImageModDate().GetTicks(), st.st_mtime);
        EXPECT_LE(info->GetImageCreateDate().GetTicks(), info->GetImageModDate().GetTicks());
        // The options leave copyFiles off, so the catalog holds no image data and the storage type
        // is 0. The moving test below expects another value once the data are stored.
        EXPECT_EQ(Photheca()->GetStorageType(info->GetImageId()), 0);
        // The stored thumbnail: a JPEG within the catalog's box.
        std::unique_ptr<wxInputStream> stored(Photheca()->GetThumbnailStream(info->GetImageId()));
        ASSERT_TRUE(stored);
        imImage thumb;
        ASSERT_TRUE(thumb.LoadFile(*stored));
        EXPECT_STREQ(thumb.GetImage()->magick, "JPEG");
        // Only an upper bound is checked, since the pictures differ in shape and some, such as the
        // 20 x 30 one, are small.
        EXPECT_LE(thumb.GetWidth(), Photheca()->GetThumbDimensions().x);
        EXPECT_LE(thumb.GetHeight(), Photheca()->GetThumbDimensions().y);
        EXPECT_TRUE(info->GetCategories()->empty());
    }
    // Checked once after the loop: without editProperties the hook must not have been called for
    // any of the pictures.
    EXPECT_EQ(hooks.asked, 0);
}

TEST_P(InsertFileTest, FailuresAreLoggedByNameAndLeaveNoEntry) {
    const std::string text = files.File("text.jpg");
    ASSERT_TRUE(lvtest::WriteFile(text, "this is not a picture"));
    const std::string empty = files.File("empty.png");
    ASSERT_TRUE(lvtest::WriteFile(empty, ""));
    const std::string folder = files.File("folder.jpg");
    // A folder with a picture's extension: the name alone must not get it past the first check.
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder)));
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {files.File("missing.jpg"), "Invalid or missing image file '"},
        {folder, "Invalid or missing image file '"},
        {"", "Invalid or missing image file '"},
        {text, "Unsupported or invalid image file '"},
        {empty, "Unsupported or invalid image file '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        lvtest::LogCapture log;
        EXPECT_FALSE(Insert(c.path));
        const std::vector<std::string> errors = log.Errors();
        // An assertion and not an expectation, because the next line reads errors[0] and would run
        // past the end of an empty list.
        ASSERT_EQ(errors.size(), 1u);
        // The message ends with the opening quote, so the empty path gives "Invalid or missing
        // image file ''".
        EXPECT_EQ(errors[0], c.message + c.path + "'");
    }
    EXPECT_EQ(Photheca()->GetImageCount(), 0);
    // A file that fails is not a cancel by the user. Callers that loop over files stop on this
    // flag, so setting it here would end their batch.
    EXPECT_FALSE(cancel);
}

// The same file goes in three times: the first insert gives one entry, the second with skipDups
// returns false and leaves the count at 1, the third without it returns true and makes a second
// entry.
TEST_P(InsertFileTest, DuplicatesAreSkippedSilentlyOnlyWhenAsked) {
    const std::string path = files.File("dup.png");
    ASSERT_TRUE(MakePicture(path, "PNG", 40, 30));
    ASSERT_TRUE(Insert(path));
    InsertFileOptions skip;
    skip.skipDups = true;
    lvtest::LogCapture log;
    EXPECT_FALSE(Insert(path, skip));
    // The whole text is checked, not just the errors, so even a notice about the skipped file
    // would fail the test.
    EXPECT_TRUE(log.Text().empty());
    EXPECT_EQ(Photheca()->GetImageCount(), 1);
    EXPECT_TRUE(Insert(path));
    EXPECT_EQ(Photheca()->GetImageCount(), 2);
}

TEST_P(InsertFileTest, AFileIsRemovedOnlyAfterItsDataWasStored) {
    const std::string kept = files.File("kept.png");
    ASSERT_TRUE(MakePicture(kept, "PNG", 40, 30));
    // removeFiles without copyFiles: the catalog would then hold no copy of the data, so the file
    // on disk has to stay.
    InsertFileOptions removeOnly;
    removeOnly.removeFiles = true;
    ASSERT_TRUE(Insert(kept, removeOnly));
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(kept)));

    const std::string stored = files.File("stored.png");
    ASSERT_TRUE(MakePicture(stored, "PNG", 40, 30));
    // Read before the insert, because the file is gone afterwards and the stored data have to be
    // compared with something.
    const std::string original = lvtest::ReadFile(stored);
    InsertFileOptions move;
    move.copyFiles = true;
    move.removeFiles = true;
    lvtest::LogCapture log;
    ASSERT_TRUE(Insert(stored, move));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(stored)));
    EXPECT_NE(log.Text().find("Removed '" + stored + "'"), std::string::npos);
    std::unique_ptr<ptImageInfo> info(Photheca()->FindImage(wxString::FromUTF8(stored)));
    ASSERT_TRUE(info);
    EXPECT_NE(Photheca()->GetStorageType(info->GetImageId()), 0);
    // The bytes come from the catalog itself, since the file no longer exists. They must equal the
    // original exactly, with no new encoding in between.
    EXPECT_EQ(lvtest::DrainStream(Photheca()->GetImageStream(info->GetImageId(), nullptr)),
              original);

    // A skipped duplicate and a failed insert remove nothing.
    const std::string again = files.File("again.png");
    ASSERT_TRUE(MakePicture(again, "PNG", 40, 30));
    // Inserted with plain options first, which leaves the file on disk and makes the next insert
    // of it a duplicate.
    ASSERT_TRUE(Insert(again));
    move.skipDups = true;
    EXPECT_FALSE(Insert(again, move));
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(again)));
    const std::string broken = files.File("broken.png");
    // The data start with bytes like a PNG's but cannot be read. The hex escape ends after 89
    // because P is not a hex digit.
    ASSERT_TRUE(lvtest::WriteFile(broken, "\x89PNG broken"));
    EXPECT_FALSE(Insert(broken, move));
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(broken)));
}

TEST_P(InsertFileTest, TheTemplateGivesRotationValuesAndCategoriesAndMetaDataWins) {
    const long title = Photheca()->AddCustomField("Title", "A40", CUSTOM_FIELD_STRING, 0, 0);
    const long model = Photheca()->AddCustomField("Model", "A40", CUSTOM_FIELD_STRING, 1, 0);
    const long cat = Photheca()->AddCategory("Holiday", 0);
    const wxDateTime now = wxDateTime::Now();
    // The 2 among the numbers is the thumbnail rotation, which the inserted record has to take
    // over.
    std::unique_ptr<ptImageInfo> tmpl(Photheca()->CreateImageInfo(
        0, "", "", "", 0, 0, 0, 0, 2, now, now, now, now, new CustomValueArray, new wxArrayLong));
    tmpl->SetCustomValue(title, "Default title");
    tmpl->SetCustomValue(model, "Default model");
    tmpl->AddCategory(cat);

    const std::string path = files.File("camera.jpg");
    ASSERT_TRUE(MakePicture(path, "JPEG", 320, 240));
    // The picture gets a Model tag but no Title. The template fills both fields, so Title must
    // keep the default while Model changes to the picture's value.
    ASSERT_TRUE(RunExiftool("-Model=EOS", path));
    InsertFileOptions options;
    // The options hold a plain pointer, so tmpl keeps the record and has to outlive the insert.
    options.templateRecord = tmpl.get();
    ASSERT_TRUE(Insert(path, options));
    std::unique_ptr<ptImageInfo> info(Photheca()->FindImage(wxString::FromUTF8(path)));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetThumbRotation(), 2);
    EXPECT_EQ(Value(info.get(), "Title"), "Default title");
    // state is still METADATA_IGNORE here, yet the tag arrives: a tag whose field already exists
    // is filled in without asking.
    EXPECT_EQ(Value(info.get(), "Model"), "EOS");
    EXPECT_TRUE(info->IsInCategory(cat));
    // The template itself is not changed.
    wxString kept;
    tmpl->GetCustomValue(model, kept);
    EXPECT_EQ(kept.Trim(), "Default model");
}

TEST_P(InsertFileTest, ExifTextReachesFieldsAndADamagedBlockDoesNotStopTheInsert) {
    const std::string path = files.File("exif.jpg");
    ASSERT_TRUE(MakePicture(path, "JPEG", 320, 240));
    ASSERT_TRUE(
        RunExiftool("-Make=Canon -Artist=\"Zoë Ørsted\" -ImageDescription=\"a=b=c\"", path));
    // The catalog has no fields for these tags yet. With this state they are made during the
    // insert, and the callback is not asked, which the check on asked confirms.
    state = METADATA_ADD_ALL;
    ASSERT_TRUE(Insert(path));
    std::unique_ptr<ptImageInfo> info(Photheca()->FindImage(wxString::FromUTF8(path)));
    ASSERT_TRUE(info);
    EXPECT_EQ(Value(info.get(), "Make"), "Canon");
    EXPECT_EQ(Value(info.get(), "Artist"), wxString::FromUTF8("Zoë Ørsted"));
    // The value has equals signs of its own and must arrive whole, not cut at one of them.
    EXPECT_EQ(Value(info.get(), "ImageDescription"), "a=b=c");
    // The reader's own attributes are not taken for meta data.
    EXPECT_EQ(Photheca()->GetCustomFieldId("JPEG-Quality"), -1);
    EXPECT_EQ(Photheca()->GetCustomFieldId("EXIF:*"), -1);
    EXPECT_TRUE(asked.empty());

    const std::string damaged = files.File("damaged.jpg");
    ASSERT_TRUE(MakePicture(damaged, "JPEG", 320, 240));
    ASSERT_TRUE(DamageExif(damaged));
    EXPECT_TRUE(Insert(damaged));
    EXPECT_EQ(Photheca()->GetImageCount(), 2);
}

TEST_P(InsertFileTest, ThePropertiesDialogDecidesAddSkipOrCancel) {
    InsertFileOptions edit;
    edit.editProperties = true;
    const struct {
        int answer;
        bool added, cancelled;
    } cases[] = {
        {wxID_OK, true, false},
        {ID_IMAGEPROP_SKIP, false, false},
        {wxID_CANCEL, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The running number gives each case a file of its own, e0.png to e2.png, so no case meets
        // an entry made by an earlier one.
        const std::string path = files.File(wxString::Format("e%d.png", n++).ToStdString());
        ASSERT_TRUE(MakePicture(path, "PNG", 40, 30));
        hooks.answer = c.answer;
        cancel = false;
        const long before = Photheca()->GetImageCount();
        EXPECT_EQ(Insert(path, edit), c.added);
        // Skip and cancel both make Insert return false; this flag alone tells a batch whether to
        // go on with the next file or to stop.
        EXPECT_EQ(cancel, c.cancelled);
        EXPECT_EQ(Photheca()->GetImageCount(), before + (c.added ? 1 : 0));
    }
    EXPECT_EQ(hooks.asked, 3);
}

// A grey PNG whose header declares 20000 x 20000 pixels and whose data hold
// only a few rows: 157 bytes that would make the decoder set aside 3.2 GB.
const char kDeclaredHugePng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
    "\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x00\x00\x00\x00\xc6\x1b\x19"
    "\xe5\x00\x00\x00\x64\x49\x44\x41\x54\x78\xda\xed\xc1\x81\x00\x00"
    "\x00\x00\xc3\xa0\xf9\x53\x5f\xe0\x08\x55\x01\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\xc0\x37\x38\x93\x00\x01\x11\x19\xee"
    "\xdd\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Sets the pixel limit for one test and puts the default back.
struct PixelLimitFor {
    // The limit belongs to the class and not to one image, so it holds for every picture read
    // while this object lives.
    explicit PixelLimitFor(std::uint64_t pixels) { imImage::SetPixelLimit(pixels); }
    // Runs also when an assertion leaves the test early. It sets the default and not the earlier
    // limit, so two of these must not be nested.
    ~PixelLimitFor() { imImage::SetPixelLimit(imImage::kDefaultPixelLimit); }
};

TEST_P(InsertFileTest, APictureDeclaringMorePixelsThanTheLimitIsRefusedByNameBeforeDecoding) {
    const std::string bomb = files.File("bomb.png");
    // The length is passed because the data contain zero bytes, at the first of which a plain C
    // string would end. The 1 taken off is the terminating zero of the literal.
    ASSERT_TRUE(
        lvtest::WriteFile(bomb, std::string(kDeclaredHugePng, sizeof kDeclaredHugePng - 1)));
    const std::string wide = files.File("wide.png");
    ASSERT_TRUE(MakePicture(wide, "PNG", 2000, 1000));
    const std::string fits = files.File("fits.png");
    ASSERT_TRUE(MakePicture(fits, "PNG", 1000, 1000));
    // 20000 x 20000 is 400 million pixels against 250 million, and 2000 x 1000 is 2 million
    // against 1 million, so both are refused. 1000 x 1000 is exactly the limit of 1 million and is
    // inserted: the limit itself is allowed.
    const struct {
        std::string path;
        std::uint64_t limit;
        const char* refusal;  // null: inserted
    } cases[] = {
        {bomb, imImage::kDefaultPixelLimit,
         "' declares 20000 x 20000 pixels, more than the 250 million pixels a picture may have; "
         "it was not inserted"},
        {wide, 1000000,
         "' declares 2000 x 1000 pixels, more than the 1 million pixels a picture may have; it "
         "was not inserted"},
        {fits, 1000000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Set after the pictures were made and for one pass of the loop, so making them is not
        // subject to the small limit.
        PixelLimitFor limit(c.limit);
        InsertFileOptions move;
        move.copyFiles = true;
        move.removeFiles = true;
        lvtest::LogCapture log;
        const long before = Photheca()->GetImageCount();
        EXPECT_EQ(Insert(c.path, move), c.refusal == nullptr) << log.Text();
        if (c.refusal != nullptr) {
            ASSERT_EQ(log.Errors().size(), 1u) << log.Text();
            // The refusal text starts with the closing quote, so the path is put between the two.
            EXPECT_EQ(log.Errors()[0], "'" + c.path + c.refusal);
            EXPECT_EQ(Photheca()->GetImageCount(), before);
            EXPECT_TRUE(wxFileExists(wxString::FromUTF8(c.path)));
        } else {
            EXPECT_TRUE(log.Errors().empty()) << log.Text();
            EXPECT_EQ(Photheca()->GetImageCount(), before + 1);
        }
    }
}

// Changes a file at a chosen moment of its insert.
class ChangingHooks : public InsertFileHooks {
public:
    // The two moments at which the insert calls out: while the properties are being edited, and
    // just before the image data are stored.
    enum When { IN_DIALOG, BEFORE_STORE };
    ChangingHooks(When when, std::string path) : m_when(when), m_path(std::move(path)) {}
    // Answers OK after the cut, so the insert carries on and has to notice the change by itself.
    int EditProperties(ptImageInfo*, imImage*) override {
        if (m_when == IN_DIALOG) Cut();
        return wxID_OK;
    }
    void BeforeStore(const wxString&) override {
        if (m_when == BEFORE_STORE) Cut();
    }

private:
    // Returns void because ASSERT_TRUE needs that. The file stays in place with the first half of
    // its bytes, so a check that it still exists would not notice anything.
    void Cut() {
        const std::string bytes = lvtest::ReadFile(m_path);
        ASSERT_TRUE(lvtest::WriteFile(m_path, bytes.substr(0, bytes.size() / 2)));
    }
    When m_when;
    std::string m_path;
};

TEST_P(InsertFileTest, AFileCutAfterItWasReadIsRefusedAndKept) {
    const struct {
        ChangingHooks::When when;
        bool readAhead;
    } cases[] = {
        {ChangingHooks::IN_DIALOG, false},
        {ChangingHooks::BEFORE_STORE, false},
        {ChangingHooks::IN_DIALOG, true},
        {ChangingHooks::BEFORE_STORE, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = files.File("cut" + std::to_string(n++) + ".jpg");
        SCOPED_TRACE(path);
        ASSERT_TRUE(MakePicture(path, "JPEG", 640, 480));
        // n has already been raised for the first name, so the first pass uses cut0.jpg with
        // other1.jpg.
        const std::string other = files.File("other" + std::to_string(n) + ".jpg");
        ASSERT_TRUE(MakePicture(other, "JPEG", 64, 48));
        ChangingHooks changing(c.when, path);
        InsertFileOptions move;
        move.copyFiles = true;
        move.removeFiles = true;
        // Needed for the IN_DIALOG cases: without it EditProperties would not be called and the
        // file would stay whole.
        move.editProperties = true;
        MetaDataApplier applier(Photheca(), &maps, &state, nullptr);
        wxArrayString names;
        names.Add(wxString::FromUTF8(path));
        names.Add(wxString::FromUTF8(other));
        lvtest::LogCapture log;
        const long before = Photheca()->GetImageCount();
        // The last argument is the number of workers: with 1 the files are read one at a time,
        // with 2 they are read ahead. The change must be noticed on both roads.
        InsertBatch batch(names, Photheca()->GetThumbDimensions(), c.readAhead ? 2 : 1);
        EXPECT_FALSE(batch.Insert(0, Photheca(), move, changing, applier, &cancel));
        ASSERT_EQ(log.Errors().size(), 1u) << log.Text();
        EXPECT_EQ(log.Errors()[0],
                  "'" + path + "' changed while it was being inserted; it was not inserted");
        EXPECT_TRUE(wxFileExists(wxString::FromUTF8(path)));
        EXPECT_EQ(Photheca()->GetImageCount(), before);
        InsertFileHooks plain;
        // The refused file must not spoil the batch: the next file still goes in, with plain hooks
        // that change nothing.
        EXPECT_TRUE(batch.Insert(1, Photheca(), move, plain, applier, &cancel));
    }
}

TEST_P(InsertFileTest, ACutJpegIsInsertedWithAWarningNamingIt) {
    const std::string whole = files.File("whole.jpg");
    ASSERT_TRUE(MakePicture(whole, "JPEG", 640, 480));
    const std::string bytes = lvtest::ReadFile(whole);
    // Here the files are already short when the insert first reads them, unlike in the test above,
    // so they count as damaged and not as changed.
    for (int percent : {30, 60, 95}) {
        const std::string path = files.File("cut" + std::to_string(percent) + ".jpg");
        SCOPED_TRACE(path);
        // Multiplying first keeps the whole-number division exact enough: 10000 bytes at 30
        // percent give 3000, while 30 / 100 alone would give 0.
        ASSERT_TRUE(lvtest::WriteFile(path, bytes.substr(0, bytes.size() * percent / 100)));
        lvtest::LogCapture log;
        EXPECT_TRUE(Insert(path)) << log.Text();
        // Searched for and not compared as a whole, because the reason that follows the colon is
        // not fixed here.
        EXPECT_NE(log.Text().find("'" + path +
                                  "' is damaged and was inserted as far as it could "
                                  "be read: "),
                  std::string::npos)
            << log.Text();
    }
    lvtest::LogCapture log;
    EXPECT_TRUE(Insert(whole));
    EXPECT_EQ(log.Text(), "");
}

// A meta-data value longer than its field takes would be stored and then
// refused when the entry is next saved: it is left out, with a warning that
// names the file, the field and its limit. A field made for a long value is a
// memo and keeps it.
TEST_P(InsertFileTest, AMetaDataValueLongerThanItsFieldIsLeftOutByName) {
    // A20 makes a field of 20 characters, which the 60 characters of longModel exceed.
    const long model = Photheca()->AddCustomField("Model", "A20", CUSTOM_FIELD_STRING, 0, 0);
    ASSERT_GT(model, 0);
    const std::string longModel(60, 'm');
    const std::string longArtist(150, 'a');
    const std::string path = files.File("long.jpg");
    ASSERT_TRUE(MakePicture(path, "JPEG", 320, 240));
    ASSERT_TRUE(
        RunExiftool("-Model=" + longModel + " -Artist=" + longArtist + " -Make=Canon", path));
    state = METADATA_ADD_ALL;
    lvtest::LogCapture log;
    ASSERT_TRUE(Insert(path)) << log.Text();
    std::unique_ptr<ptImageInfo> info(Photheca()->FindImage(wxString::FromUTF8(path)));
    ASSERT_TRUE(info);
    // The field exists, so an empty value means the text was left out altogether and not shortened
    // to its first 20 characters.
    EXPECT_EQ(Value(info.get(), "Model"), "");
    EXPECT_NE(log.Text().find("The meta data of 'long.jpg' give Model a value of 60 characters, "
                              "more than the 20 the field takes; the value was left out"),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(Value(info.get(), "Make"), "Canon");
    // The field was made for this 150-character value, so all of it comes back, beyond the 100
    // that the field made for "Canon" takes.
    EXPECT_EQ(Value(info.get(), "Artist"), wxString(longArtist));

    // A field made for a short value does not take a longer one later.
    const std::string second = files.File("second.jpg");
    ASSERT_TRUE(MakePicture(second, "JPEG", 320, 240));
    // The Make field exists since the first file, made for "Canon" with room for 100 characters,
    // so these 120 do not fit it.
    ASSERT_TRUE(RunExiftool("-Make=" + std::string(120, 'c'), second));
    // Drops the first insert's warnings, so the search below can only match what the second one
    // logs.
    log.Clear();
    ASSERT_TRUE(Insert(second)) << log.Text();
    info.reset(Photheca()->FindImage(wxString::FromUTF8(second)));
    ASSERT_TRUE(info);
    EXPECT_EQ(Value(info.get(), "Make"), "");
    EXPECT_NE(log.Text().find("give Make a value of 120 characters, more than the 100"),
              std::string::npos)
        << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Storages, InsertFileTest, ::testing::Values(XBASE, SQL),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             // The name becomes part of the test's name, so it has to be a
                             // std::string and different for each storage.
                             return std::string(StorageName(info.param));
                         });

}  // namespace

namespace {

// Inserted entries read back by readers that share no code with the
// program: sqlite3 for the SQL storage, python3-dbfread for XBase tables.
TEST(InsertIndependentReaders, EntriesAreWhereOtherReadersFindThem) {
    lvtest::ScopedTempDir files;
    // The blank and the letter outside ASCII check that the name is stored as UTF-8 that other
    // readers can read.
    const std::string path = files.File("Zoë photo.jpg");
    ASSERT_TRUE(MakePicture(path, "JPEG", 320, 240));
    ASSERT_TRUE(RunExiftool("-Make=Canon", path));
    for (Storage storage : {XBASE, SQL}) {
        SCOPED_TRACE(StorageName(storage));
        lvtest::TestCatalog catalog(storage);
        MetaDataMapList maps;
        int state = METADATA_ADD_ALL;
        MetaDataApplier applier(catalog.photheca.get(), &maps, &state, nullptr);
        InsertFileHooks hooks;
        InsertFileOptions options;
        // The data are copied but the file is not removed, since the second storage inserts the
        // same picture again.
        options.copyFiles = true;
        bool cancel = false;
        ASSERT_TRUE(InsertImageFileInto(catalog.photheca.get(), wxString::FromUTF8(path), options,
                                        hooks, applier, &cancel));
        // Closed first, so the outside readers see what is on disk and not a catalog the program
        // still has open.
        catalog.photheca->Close();
        std::string out;
        if (storage == SQL) {
            out = SqliteRows(catalog.path,
                             "select filename, width, height from imageinfo where "
                             "imageid > 0; select * from attr;");
            EXPECT_NE(out.find("Zoë photo.jpg|320|240"), std::string::npos) << out;
            // A field made for a short text has the type A100, the same 100 characters that the
            // warning about a long Make value names.
            EXPECT_NE(out.find("|Make|A100|"), std::string::npos) << out;
        } else {
            const std::string script = files.File("read.py");
            ASSERT_TRUE(
                lvtest::WriteFile(script,
                                  "import sys, glob, dbfread\n"
                                  "for name in glob.glob(sys.argv[1] + '/*.dbf'):\n"
                                  "    if 'imageinfo' not in name.lower(): continue\n"
                                  "    for r in dbfread.DBF(name, encoding='utf-8'):\n"
                                  "        print('|'.join(str(v).strip() for v in r.values()))\n"));
            // Error output is joined to the normal output, so when Python or dbfread fails its
            // message appears in the text the checks print.
            out = CommandOutput("/usr/bin/python3 " + ShellQuoted(script) + " " +
                                ShellQuoted(catalog.dir.Path()) + " 2>&1");
            EXPECT_NE(out.find("Zoë photo.jpg"), std::string::npos) << out;
            EXPECT_NE(out.find("|320|240|"), std::string::npos) << out;
        }
    }
}

}  // namespace
