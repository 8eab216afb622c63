// The Photheca properties logic: the rtype composer, both definition files as
// bytes, the pending users, the lock-out rules, the command states and
// applying the pending copies with a failure in each part.
#include "admin/photheca_properties.h"

#include "admin_fixture.h"
#include "file_size_limit.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace admintest;

// Each row is composed to an rtype, read back into options and composed again. Only the rtypes are
// compared, so the options read back may differ from those that went in. In the length 3 row,
// 1I.DD already stands for four characters, and its length need not come back as 3.
TEST(CustomFieldRType, ComposedFromOptionsAndReadBack) {
    // A number's length counts the decimal point and the decimals: length 10 with 2 decimals
    // leaves 10 - 1 - 2 = 7 digits, hence 7I.DD. Length 3 with 2 decimals would leave none, and
    // one digit is kept. The range is left out when both limits are equal, as in the 0 to 0 and 5
    // to 5 rows, while 0 to 100 is written out.
    const struct {
        int type;
        int length;
        bool upper;
        int decimals;
        double min, max;
        const char* rtype;
    } cases[] = {
        {CUSTOM_FIELD_STRING, 100, false, 0, 0, 0, "A100"},
        {CUSTOM_FIELD_STRING, 50, true, 0, 0, 0, "U50"},
        {CUSTOM_FIELD_STRING_LIST, 30, false, 0, 0, 0, "A30"},
        {CUSTOM_FIELD_NUMBER, 10, false, 0, 0, 0, "10I"},
        {CUSTOM_FIELD_NUMBER, 10, false, 2, 1, 5, "7I.DD,1.000000 5.000000"},
        {CUSTOM_FIELD_NUMBER, 3, false, 2, 0, 0, "1I.DD"},
        {CUSTOM_FIELD_NUMBER, 5, false, 0, 5, 5, "5I"},
        {CUSTOM_FIELD_NUMBER, 6, false, 0, 0, 100, "6I,0.000000 100.000000"},
        {CUSTOM_FIELD_NUMBER, 8, false, 1, -2.5, 7.25, "6I.D,-2.500000 7.250000"},
        {CUSTOM_FIELD_DATE, 0, false, 0, 0, 0, ""},
        {CUSTOM_FIELD_MEMO, 0, false, 0, 0, 0, ""},
    };
    // A decimal comma in the process locale must not reach a stored range.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text setlocale returns may be overwritten by the next call, so it is copied before the
    // locale changes.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : cases) {
        CustomFieldOptions options;
        // The string and the list options get the same values, so one row layout serves both types
        // and the composer picks the pair that belongs to the type.
        options.stringMaxLength = options.listMaxLength = c.length;
        options.stringUpper = options.listUpper = c.upper;
        options.numberMaxLength = c.length;
        options.decimals = c.decimals;
        options.minValue = c.min;
        options.maxValue = c.max;
        EXPECT_EQ(c.rtype, ComposeCustomFieldRType(c.type, options)) << c.rtype;
        // Reading the rtype back and composing again gives the same rtype.
        const CustomFieldOptions back = ReadCustomFieldRType(c.type, c.rtype);
        EXPECT_EQ(c.rtype, ComposeCustomFieldRType(c.type, back)) << c.rtype;
    }
    // A leading blank is accepted and an empty text counts as zero, not as an error. The first
    // call stored 1.5, so the 0.0 seen after the empty text is not just the initial value of the
    // variable.
    double value = 0;
    EXPECT_TRUE(ParseOptionNumber(" 1.5", &value));
    EXPECT_EQ(1.5, value);
    EXPECT_FALSE(ParseOptionNumber("1,5", &value)) << "a decimal comma is no number here";
    EXPECT_TRUE(ParseOptionNumber("", &value));
    EXPECT_EQ(0.0, value);
    EXPECT_EQ("1.00", FormatOptionNumber(1, 2));
    // The locale belongs to the whole process and would leak into later tests. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached; an ASSERT would
    // return before it.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

namespace {

// Each name after the first strains the quoting in its own way: a quote, a backslash, the
// separator, a line break and a character of two UTF-8 bytes. The custom field test uses the same
// names, and the first one also serves as a choice text in ChangeEverything.
const wxString kNames[] = {"plain", "a\"b",       "A\\B",
                           "x,y",   "two\nlines", wxString::FromUTF8("Z\xc3\xbcrich")};

}  // namespace

TEST(DefinitionFiles, CategoriesRoundTripEveryNameAsUtf8Bytes) {
    lvtest::ScopedTempDir dir;
    const wxString path = wxString::FromUTF8(dir.File("catdefs.csv"));
    wxArrayString lines;
    long id = 1;
    // The names get the ids 1 to 6 in array order, which the expected bytes below spell out.
    for (const wxString& name : kNames) lines.Add(FormatCategoryLine(CategoryDef(id++, name)));
    wxString error;
    ASSERT_TRUE(WriteDefinitionFile(path, lines, &error)) << error;
    // Quotes and backslashes get a backslash in front, and a line break becomes a backslash and an
    // n, so a record stays on one physical line. The comma needs no escape inside the quotes, and
    // the u umlaut is written as its two raw bytes.
    EXPECT_EQ(
        "\"1\",\"plain\"\n\"2\",\"a\\\"b\"\n\"3\",\"A\\\\B\"\n\"4\",\"x,y\"\n\"5\","
        "\"two\\nlines\"\n"
        "\"6\",\"Z\xc3\xbcrich\"\n",
        lvtest::ReadFile(dir.File("catdefs.csv")));

    // The one entry here matches the file's first name although it ends in blanks, so trailing
    // blanks do not count in the comparison. One entry plus five new ones gives the six expected
    // below.
    CategoryDefArray pending;
    pending.Add(new CategoryDef(9, "plain  "));  // already there: not imported again
    wxArrayString messages;
    ASSERT_TRUE(ImportCategoryFile(path, pending, &messages));
    EXPECT_TRUE(messages.IsEmpty());
    ASSERT_EQ(6u, pending.GetCount());
    for (const wxString& name : kNames) {
        bool found = false;
        for (size_t i = 0; i < pending.GetCount(); ++i)
            found |= T(pending[i].GetDescription()) == name;
        EXPECT_TRUE(found) << name;
    }
    // Id 9 shows that the entry already pending was kept; had the file's line replaced it, the id
    // would not be 9.
    EXPECT_EQ(9, pending[2].GetId()) << "sorted without case: a\"b, A\\B, plain, ...";
}

// A write whose flush at the close fails (a full disk: the file cannot grow, or the
// full device) is the write's failure: the error names the file, and the old file
// stays byte for byte.
TEST(DefinitionFiles, AFailedCloseIsReportedAndKeepsTheOldFile) {
    // Ids 1 to 9 give 17 bytes a line and ids 10 to 20 give 19, together 153 + 209 = 362 bytes.
    // That is more than the limit of 100 set below, yet little enough to sit in a usual stream
    // buffer until the file is closed.
    wxArrayString lines;
    for (long id = 1; id <= 20; ++id)
        lines.Add(FormatCategoryLine(CategoryDef(id, wxString::Format("Category %ld", id))));
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "the full device" : "a full disk");
        lvtest::ScopedTempDir dir;
        const std::string file = dir.File("catdefs.csv");
        const std::string old = "\"1\",\"old\"\n";
        if (device) {
            struct stat info;
            // Where the system has no such character device, this round is skipped and the disk
            // round still counts.
            if (::stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) continue;
            // The definition path itself becomes a link to the device, which answers every write
            // with "no space left".
            ASSERT_EQ(::symlink("/dev/full", file.c_str()), 0);
        } else {
            ASSERT_TRUE(lvtest::WriteFile(file, old));
        }
        const wxString path = wxString::FromUTF8(file);
        wxString error;
        bool written;
        {
            // The limit exists only in the disk round. The inner block ends its lifetime right
            // after the write, before the checks below do file work of their own.
            std::unique_ptr<lvtest::FileSizeLimit> limit;
            if (!device) limit = std::make_unique<lvtest::FileSizeLimit>(100);
            written = WriteDefinitionFile(path, lines, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ("Unable to write '" + path + "'", error);
        // The device round has no old bytes to compare, and reading the full device yields zeros
        // without end.
        if (!device) {
            EXPECT_EQ(old, lvtest::ReadFile(file));
        }
        size_t files = 0;
        // The one entry expected is the old file, or the link in the device round. A temporary
        // file left behind by the failed write would make it two.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(1u, files) << "nothing is left beside the file";
    }
}

TEST(DefinitionFiles, ReadingToleratesOldFilesAndReportsBadLinesByNumber) {
    lvtest::ScopedTempDir dir;
    // CR LF ends, an unquoted line, a Windows-1252 line, a blank line, a line
    // with three fields and a duplicate.
    ASSERT_TRUE(lvtest::WriteFile(dir.File("old.csv"),
                                  "\"1\",\"Travel\"\r\n5,Family\r\n\"7\",\"M\xfcnchen\"\r\n\r\n"
                                  "\"8\",\"a\",\"b\"\n\"9\",\"Travel\"\n"));
    CategoryDefArray pending;
    wxArrayString messages;
    ASSERT_TRUE(ImportCategoryFile(wxString::FromUTF8(dir.File("old.csv")), pending, &messages));
    ASSERT_EQ(3u, pending.GetCount());
    EXPECT_EQ("Family", pending[0].GetDescription());
    // The single byte FC is not valid UTF-8, so this result depends on the reader falling back to
    // Windows-1252 for such a line.
    EXPECT_EQ(wxString::FromUTF8("M\xc3\xbcnchen"), pending[1].GetDescription());
    EXPECT_EQ("Travel", pending[2].GetDescription());
    ASSERT_EQ(2u, messages.GetCount());
    // The message quotes the offending text, which is empty for a blank line. Line numbers count
    // from 1 and include the bad lines themselves.
    EXPECT_TRUE(messages[0].StartsWith("Invalid line '' in '")) << messages[0];
    EXPECT_TRUE(messages[0].Contains("line 4")) << messages[0];
    EXPECT_TRUE(messages[1].Contains("line 5")) << messages[1];

    wxArrayString none;
    // A file that cannot be opened makes the import return false, whereas bad lines inside a
    // readable file only add messages and the import still returns true.
    EXPECT_FALSE(ImportCategoryFile(wxString::FromUTF8(dir.File("missing.csv")), pending, &none));
    ASSERT_EQ(1u, none.GetCount());
    EXPECT_TRUE(none[0].StartsWith("Unable to open '"));
}

TEST(DefinitionFiles, CustomFieldsRoundTripAndRefuseUnusableDefinitions) {
    lvtest::ScopedTempDir dir;
    const wxString path = wxString::FromUTF8(dir.File("attrs.csv"));
    wxArrayString lines;
    long id = 1000;
    for (const wxString& name : kNames)
        lines.Add(FormatCustomFieldLine(CustomFieldDef(id++, name, "A40", CUSTOM_FIELD_STRING, 3)));
    // The last two arguments are the type and the order. Type 5 comes back as CUSTOM_FIELD_NUMBER
    // below.
    lines.Add(FormatCustomFieldLine(CustomFieldDef(0, "Rating", "3I,0.000000 9.000000", 5, 9)));
    wxString error;
    ASSERT_TRUE(WriteDefinitionFile(path, lines, &error)) << error;
    const std::string bytes = lvtest::ReadFile(dir.File("attrs.csv"));
    // A line holds id, name, rtype and type. The orders given above, 3 and 9, are not written, so
    // a reader cannot restore them.
    EXPECT_EQ(0u,
              bytes.find("\"1000\",\"plain\",\"A40\",\"0\"\n\"1001\",\"a\\\"b\",\"A40\",\"0\"\n"));
    EXPECT_NE(std::string::npos, bytes.find("\"0\",\"Rating\",\"3I,0.000000 9.000000\",\"5\"\n"));

    CustomFieldDefArray pending;
    wxArrayString messages;
    ASSERT_TRUE(ImportCustomFieldFile(path, pending, &messages));
    EXPECT_TRUE(messages.IsEmpty());
    ASSERT_EQ(7u, pending.GetCount());
    // Imported fields lose the file's ids, 1000 to 1005 here, and get id 0 and order 999, the same
    // values ChangeEverything gives to a brand new field. Unlike categories they stay in file
    // order.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(kNames[i], pending[i].GetDescription());
        EXPECT_EQ(0, pending[i].GetId());
        EXPECT_EQ(999, pending[i].GetOrder());
    }
    EXPECT_EQ(CUSTOM_FIELD_NUMBER, pending[6].GetType());
    EXPECT_EQ("3I,0.000000 9.000000", pending[6].GetRType());

    // Quotes are optional and a date field may have an empty rtype. Refused are an unknown type, a
    // string rtype without a width, an rtype that does not fit a number, and any count of columns
    // other than four.
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"1,Location,A100,4", true},   {"\"1\",\"Shot\",\"\",\"1\"", true},
        {"1,Bad,A100,9", false},       {"1,NoWidth,A,0", false},
        {"1,Number,X,5", false},       {"1,Three,A10", false},
        {"1,Five,A10,0,extra", false}, {"", false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CustomFieldDef> def;
        EXPECT_EQ(c.ok, ParseCustomFieldLine(c.line, &def)) << c.line;
    }
}

TEST(PendingUsers, RemoveAtKeepsOrderAndIgnoresBadIndexes) {
    UserInfoList users;
    for (const char* name : {"ann", "bob", "cy", "dee"}) users.Add(new UserInfo(name, PERM_READ));
    // With four users the last index is 3, so index 4 is just past the end and 9 is far past it
    // even with a count. Neither call may remove anything.
    users.RemoveAt(4);
    users.RemoveAt(9, 2);
    ASSERT_EQ(4u, users.GetCount());
    users.RemoveAt(1);
    ASSERT_EQ(3u, users.GetCount());
    EXPECT_EQ("cy", users.Item(1).name);
    users.RemoveAt(1, 10);  // a count past the end stops at the end
    ASSERT_EQ(1u, users.GetCount());
    // The lookup ignores case and trailing blanks. bob was taken out by the first valid RemoveAt,
    // so looking for him gives -1.
    EXPECT_EQ(0, users.Find("ANN  "));
    EXPECT_EQ(-1, users.Find("bob"));
}

TEST(PhothecaPropCommands, StatesByPermissionAndSelection) {
    // Selection is a list index, with -1 for none, and count is the length of the list. In these
    // rows Write alone enables nothing and Admin without Write is enough; export and changing a
    // password work with neither right. Up needs an index above 0 and Down one below count - 1. An
    // index beyond the list, 3 of 1, disables the command just as -1 does.
    const struct {
        int id;
        bool admin, write;
        int selection, count;
        bool enabled;
    } cases[] = {
        {ID_FIELD_ADD, true, false, -1, 0, true},
        {ID_FIELD_ADD, false, true, -1, 0, false},
        {ID_FIELD_REMOVE, true, true, -1, 3, false},
        {ID_FIELD_REMOVE, true, true, 0, 3, true},
        {ID_FIELD_EDIT, false, true, 0, 3, false},
        {ID_FIELD_UP, true, true, 0, 3, false},
        {ID_FIELD_UP, true, true, 1, 3, true},
        {ID_FIELD_DOWN, true, true, 2, 3, false},
        {ID_FIELD_DOWN, true, true, 1, 3, true},
        {ID_FIELD_IMPORT, false, true, -1, 0, false},
        {ID_FIELD_EXPORT, false, false, -1, 0, true},
        {ID_CATEGORY_ADD, false, true, -1, 0, false},  // a writer: the storage asks Admin
        {ID_CATEGORY_ADD, true, false, -1, 0, true},
        {ID_CATEGORY_REMOVE, true, true, -1, 2, false},
        {ID_CATEGORY_EDIT, false, true, 1, 2, false},
        {ID_CATEGORY_EDIT, true, false, 1, 2, true},
        {ID_CATEGORY_IMPORT, true, false, -1, 0, true},
        {ID_CATEGORY_IMPORT, false, true, -1, 0, false},
        {ID_QUERY_ADD, false, true, -1, 0, false},
        {ID_QUERY_ADD, true, false, -1, 0, true},
        {ID_QUERY_EDIT, false, true, 0, 1, false},
        {ID_QUERY_EDIT, true, false, 0, 1, true},
        {ID_QUERY_REMOVE, true, false, 0, 1, true},
        {ID_QUERY_REMOVE, false, true, 0, 1, false},
        {ID_QUERY_REMOVE, true, true, -1, 1, false},
        {ID_USER_ADD, false, true, -1, 1, false},
        {ID_USER_ADD, true, false, -1, 1, true},
        {ID_USER_EDIT, true, true, -1, 1, false},
        {ID_USER_REMOVE, true, true, 0, 1, true},
        {ID_USER_PASSWORD, false, false, 0, 1, true},
        {ID_USER_PASSWORD, true, true, -1, 1, false},
        {ID_USER_REMOVE, true, true, 3, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.enabled,
                  PhothecaPropCommandEnabled(c.id, c.admin, c.write, c.selection, c.count))
            << "id " << c.id << " admin " << c.admin << " write " << c.write << " sel "
            << c.selection;
}

namespace {

// The parts of an apply, each of which a test can make fail on its second
// call (after the first went in).
enum Part { P_NONE, P_THUMB, P_FIELDS, P_CATEGORIES, P_QUERIES, P_USERS, P_IMAGE_PATH };

// Sits between a test and a real storage class by overriding its virtual calls. Being a template
// over the base, it injects the same failures into both storages. A call that is not chosen to
// fail goes through to the base class unchanged.
template <class Base>
class FailingParts : public Base {
public:
    // The single part that is made to fail. The counter below belongs to that part alone, since
    // calls for other parts return before they reach it.
    Part fail = P_NONE;
    int calls = 0;
    // Returns true when the current call must fail. By default the first call passes (counter 1)
    // and the second and later ones fail, which leaves one stored item for the apply to undo. With
    // second set to false even the first call fails, as needed for the setters of a single value.
    bool Hit(Part part, bool second = true) {
        if (fail != part) return false;
        if (second && ++calls < 2) return false;
        // The base is a template parameter, so its member is found only through this. The text set
        // here is what the test looks for in the message of the apply.
        this->SetError(PHOTHECA_ERR_DATABASE, "injected failure");
        return true;
    }
    bool SetThumbSize(int w, int h) override {
        // On an injected failure the && skips the base call, so the failing call itself stores
        // nothing.
        return !Hit(P_THUMB, false) && Base::SetThumbSize(w, h);
    }
    long AddCustomField(const wxString& n, const wxString& r, int t, int o, long id) override {
        // A result of -1 stands for failure; the tests below take an id above 0 as success.
        return Hit(P_FIELDS) ? -1 : Base::AddCustomField(n, r, t, o, id);
    }
    long AddCategory(const wxString& n, long id) override {
        return Hit(P_CATEGORIES) ? -1 : Base::AddCategory(n, id);
    }
    bool SaveQuery(const SavedQuery& q) override { return !Hit(P_QUERIES) && Base::SaveQuery(q); }
    bool AddUser(const wxString& n, const wxString& p) override {
        return !Hit(P_USERS) && Base::AddUser(n, p);
    }
    bool SetImagePath(const wxString& p) override {
        return !Hit(P_IMAGE_PATH, false) && Base::SetImagePath(p);
    }
    // Definitions written again.
    int updates = 0;
    // Counted before the base call, so an attempt that the storage refuses counts too. A count of
    // zero therefore means the apply did not even try.
    bool UpdateCategory(long id, const wxString& n) override {
        ++updates;
        return Base::UpdateCategory(id, n);
    }
    bool UpdateCustomField(long id, const wxString& n, const wxString& r, int t, int o) override {
        ++updates;
        return Base::UpdateCustomField(id, n, r, t, o);
    }
};

// Builds a catalog file in the given folder and hands out functions to arm the failure and to read
// the update count. Those functions hold a plain pointer to the catalog, so they must not be
// called once the returned pointer has let go of it.
std::unique_ptr<ptPhotheca> MakeCatalog(Storage storage, lvtest::ScopedTempDir& dir, Part fail,
                                        std::function<void(Part)>* setFail,
                                        std::function<int()>* updates = nullptr) {
    // The two wrapped classes share only the plain catalog type, which knows neither fail nor
    // updates. The functions are therefore made while the concrete type is still known.
    ptPhotheca* catalog;
    if (storage == XBASE) {
        auto* c = new FailingParts<xbPhotheca>;
        *setFail = [c](Part p) {
            // Choosing a part also restarts its count, so the failure again hits the second call
            // from this point on.
            c->fail = p;
            c->calls = 0;
        };
        if (updates != nullptr) *updates = [c] { return c->updates; };
        catalog = c;
    } else {
        auto* c = new FailingParts<sqlitePhotheca>;
        *setFail = [c](Part p) {
            c->fail = p;
            c->calls = 0;
        };
        if (updates != nullptr) *updates = [c] { return c->updates; };
        catalog = c;
    }
    // The catalog is created while the failure is still off and armed only afterwards. A fresh
    // catalog already holds custom fields, and creating it must not trip over the injected error.
    EXPECT_TRUE(
        catalog->Create(wxString::FromUTF8(dir.File(storage == XBASE ? "p.phb" : "p.phx"))));
    (*setFail)(fail);
    return std::unique_ptr<ptPhotheca>(catalog);
}

size_t CountCategories(ptPhotheca* c) {
    // The caller owns the array that is returned, so it is held in a unique_ptr and freed on
    // return.
    std::unique_ptr<CategoryDefArray> cats(c->GetCategories());
    return cats->GetCount();
}

size_t CountFields(ptPhotheca* c) {
    std::unique_ptr<CustomFieldDefArray> f(c->GetCustomFields());
    return f->GetCount();
}

// Changes in every part: a new size, two new fields, two new categories, two
// new queries, two new users, an image folder.
void ChangeEverything(PhothecaPending& p, const wxString& folder) {
    p.thumbWidth = 200;
    p.thumbHeight = 150;
    p.customFields.Add(new CustomFieldDef(0, "Aperture", "A20", CUSTOM_FIELD_STRING, 999));
    p.customFields.Add(new CustomFieldDef(0, "Stock", "A20", CUSTOM_FIELD_STRING_LIST, 999));
    // A new field has no id yet, so its choices are filed under the address of its pending
    // definition. Last is Stock here, and the apply must attach the choices to the id that Stock
    // receives.
    p.choices[&p.customFields.Last()] = wxArrayString(1, &kNames[0]);
    p.categories.Add(new CategoryDef(0, "Travel"));
    p.categories.Add(new CategoryDef(0, "Family"));
    for (const char* name : {"Recent", "Old"}) {
        p.savedQueries.Add(new SavedQuery(name, QueryConditionList()));
        // The flags run parallel to the saved queries, so each query added needs its own flag at
        // the same index.
        p.queryChanged.push_back(true);
    }
    for (const char* name : {"ann", "bob"}) {
        auto* user = new UserInfo(name, PERM_READ | PERM_WRITE);
        user->isNew = user->isChanged = user->passwordChanged = true;
        user->password = "pw";
        p.users.Add(user);
    }
    p.externalStorage = true;
    // The blanks at the end must not reach the catalog: the test compares the stored path with the
    // bare folder.
    p.imagePath = folder + "  ";
}

}  // namespace

class PhothecaApply : public ::testing::TestWithParam<Storage> {};

TEST_P(PhothecaApply, AFailedPartIsRolledBackReportedAndAppliedOnceLater) {
    const Storage storage = GetParam();
    const bool sql = storage == SQL;
    const Part parts[] = {P_NONE,    P_THUMB, P_FIELDS,    P_CATEGORIES,
                          P_QUERIES, P_USERS, P_IMAGE_PATH};
    for (Part part : parts) {
        if (!sql && (part == P_USERS || part == P_IMAGE_PATH)) continue;  // XBase has neither
        lvtest::ScopedTempDir dir;
        std::function<void(Part)> setFail;
        std::unique_ptr<ptPhotheca> c = MakeCatalog(storage, dir, part, &setFail);
        // A fresh catalog brings fields of its own, so field counts are checked relative to this
        // number.
        const size_t fields0 = CountFields(c.get());
        PhothecaPending pending;
        pending.Load(c.get(), nullptr);
        const wxString folder = wxString::FromUTF8(dir.Path());
        ChangeEverything(pending, folder);

        wxArrayString messages;
        // The apply reports success only if every part went in, and one failing part gives exactly
        // one message while the other parts are still stored.
        EXPECT_EQ(part == P_NONE, ApplyPhothecaPending(c.get(), pending, &messages))
            << part << ": " << (messages.IsEmpty() ? wxString() : messages[0]);
        EXPECT_EQ(part == P_NONE ? 0u : 1u, messages.GetCount()) << part;
        if (part != P_NONE) {
            EXPECT_TRUE(messages[0].Contains("injected failure")) << messages[0];
        }

        // Every other part went in; the failed one did not (where the storage
        // can undo, not even its first item).
        const bool undo = sql;
        // True when the part asked about is not the one made to fail; in the P_NONE round it is
        // true for each of them.
        auto partIn = [&](Part p) { return part != p; };
        EXPECT_EQ(partIn(P_THUMB), c->GetThumbWidth() == 200) << part;
        // With XBase the first field may remain after the second one failed, so the count is
        // checked there only if the part went in. With SQL a failed part must be back at fields0.
        // The same rule governs categories and queries below.
        if (partIn(P_FIELDS) || undo) {
            EXPECT_EQ(partIn(P_FIELDS) ? fields0 + 2 : fields0, CountFields(c.get())) << part;
        }
        if (partIn(P_CATEGORIES) || undo) {
            EXPECT_EQ(partIn(P_CATEGORIES) ? 2u : 0u, CountCategories(c.get())) << part;
        }
        if (partIn(P_QUERIES) || undo) {
            EXPECT_EQ(partIn(P_QUERIES) ? 2u : 0u, c->GetQueryNames().GetCount()) << part;
        }
        if (sql) {
            wxArrayString users;
            c->GetUsers(users);
            // The new catalog has one user of its own, so ann and bob make three, and a rolled
            // back part leaves one.
            EXPECT_EQ(partIn(P_USERS) ? 3u : 1u, users.GetCount()) << part;
            EXPECT_EQ(partIn(P_IMAGE_PATH) ? folder : wxString(), c->GetImagePath()) << part;
            if (partIn(P_USERS)) {
                EXPECT_TRUE(c->CheckUserPassword("ann", "pw"));
            }
        }
        if (partIn(P_FIELDS)) {
            const long film = c->GetCustomFieldId("Stock");
            std::unique_ptr<wxArrayString> choices(c->GetCustomFieldChoices(film));
            EXPECT_EQ(1u, choices->GetCount()) << "choices follow the new field's id";
        }

        // The pending state kept what was not stored; a second apply stores it
        // and repeats nothing that was stored already.
        setFail(P_NONE);
        messages.Clear();
        EXPECT_TRUE(ApplyPhothecaPending(c.get(), pending, &messages))
            << part << ": " << (messages.IsEmpty() ? wxString() : messages[0]);
        EXPECT_EQ(fields0 + 2, CountFields(c.get())) << part;
        // If the category part failed on XBase, Travel may already be stored, and the second apply
        // must then add only Family to end at two. On SQL both were undone, so both must be added
        // again.
        EXPECT_EQ(2u, CountCategories(c.get())) << part;
        EXPECT_EQ(2u, c->GetQueryNames().GetCount()) << part;
        if (sql) {
            wxArrayString users;
            c->GetUsers(users);
            EXPECT_EQ(3u, users.GetCount()) << part;
        }
        EXPECT_EQ(200, c->GetThumbWidth());
    }
}

TEST_P(PhothecaApply, AnOkWithoutChangesWritesNothingSoAWriterGetsThrough) {
    const Storage storage = GetParam();
    lvtest::ScopedTempDir dir;
    std::function<void(Part)> setFail;
    std::function<int()> updates;
    std::unique_ptr<ptPhotheca> c = MakeCatalog(storage, dir, P_NONE, &setFail, &updates);
    // One category, one query and the fields a new catalog brings give the apply something it
    // could needlessly write again.
    ASSERT_GT(c->AddCategory("Travel", 0), 0);
    ASSERT_TRUE(c->SaveQuery(SavedQuery("Recent", QueryConditionList())));
    ASSERT_GT(CountFields(c.get()), 0u);
    if (storage == SQL) {
        // Read and Write, no Admin: the storage refuses every definition call.
        ASSERT_TRUE(c->AddUser("clerk", "c"));
        // The rights must be set before the login, because after it the session is the clerk's and
        // has no Admin.
        ASSERT_TRUE(c->SetUserPerms("clerk", PERM_READ | PERM_WRITE));
        ASSERT_TRUE(c->LoginUser("clerk", "c"));
        ASSERT_FALSE(c->CurrentUserHasPermission(PERM_ADMIN));
    }
    PhothecaPending pending;
    pending.Load(c.get(), nullptr);
    wxArrayString messages;
    // Starts as true, so the false expected below must have been written by the apply.
    bool stored = true;
    EXPECT_TRUE(ApplyPhothecaPending(c.get(), pending, &messages, &stored))
        << (messages.IsEmpty() ? wxString() : messages[0]);
    EXPECT_FALSE(stored);
    EXPECT_EQ(0, updates()) << "unchanged definitions are not written again";

    // The clerk may not change definitions, so the part with real changes runs on XBase alone.
    if (storage == SQL) return;
    // One renamed category and one moved field: exactly those are written.
    pending.categories[0].SetDescription("Trips");
    const size_t last = pending.customFields.GetCount() - 1;
    // Swapping the last two fields needs at least two of them; with a single one, last - 1 would
    // wrap around.
    ASSERT_GE(last, 1u);
    pending.customFields.Swap(last, last - 1);
    EXPECT_TRUE(ApplyPhothecaPending(c.get(), pending, &messages, &stored));
    EXPECT_TRUE(stored);
    EXPECT_EQ(3, updates()) << "the category and the two fields that changed places";
    EXPECT_GT(c->GetCategoryId("Trips"), 0);
}

TEST_P(PhothecaApply, SavedQueriesRemovedBeforeOkDeleteOnlyWhatTheCatalogHolds) {
    // Steps on a catalog holding "Old": +Name adds a query, -Name removes it.
    const struct {
        // In the first row New was never stored, so Ok must not try to delete it. In the third,
        // Old is removed and added again and must survive, so deleting the stored one must not
        // take the new one along.
        std::vector<std::string> steps;
        std::vector<std::string> stored;  // names after Ok
    } cases[] = {
        {{"+New", "-New"}, {"Old"}},
        {{"-Old"}, {}},
        {{"-Old", "+Old"}, {"Old"}},
        {{"-Old", "+Old", "-Old"}, {}},
        {{"+New", "-New", "+New"}, {"New", "Old"}},
    };
    for (const auto& c : cases) {
        lvtest::ScopedTempDir dir;
        std::function<void(Part)> setFail;
        std::unique_ptr<ptPhotheca> catalog = MakeCatalog(GetParam(), dir, P_NONE, &setFail);
        ASSERT_TRUE(catalog->SaveQuery(SavedQuery("Old", QueryConditionList())));
        PhothecaPending pending;
        pending.Load(catalog.get(), nullptr);
        std::string trace;
        for (const std::string& step : c.steps) {
            trace += step + " ";
            const wxString name = wxString::FromUTF8(step.substr(1));
            // Adding by hand means keeping the flags parallel to the queries, as ChangeEverything
            // does.
            if (step[0] == '+') {
                pending.savedQueries.Add(new SavedQuery(name, QueryConditionList()));
                pending.queryChanged.push_back(true);
                continue;
            }
            for (size_t i = 0; i < pending.savedQueries.GetCount(); ++i)
                if (pending.savedQueries[i].GetDescription() == name) {
                    // The list is shorter after the removal, so the loop stops instead of going on
                    // with an outdated index.
                    pending.RemoveQuery(i);
                    break;
                }
        }
        wxArrayString messages;
        EXPECT_TRUE(ApplyPhothecaPending(catalog.get(), pending, &messages))
            << trace << (messages.IsEmpty() ? wxString() : messages[0]);
        wxArrayString names = catalog->GetQueryNames();
        // The storages need not list names in the same order, so they are sorted before the
        // comparison.
        names.Sort();
        std::vector<std::string> got;
        for (const wxString& name : names) got.push_back(name.utf8_string());
        EXPECT_EQ(c.stored, got) << trace;
        // A second Ok has nothing left to do.
        EXPECT_TRUE(ApplyPhothecaPending(catalog.get(), pending, &messages)) << trace;
    }
}

// Runs each PhothecaApply test once per storage, with the storage's name at the end of the test
// name.
INSTANTIATE_TEST_SUITE_P(BothStorages, PhothecaApply, ::testing::Values(XBASE, SQL),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(StorageName(info.param));
                         });

TEST(PhothecaLockOut, ChangesThatLockAdministratorsOutAreRefusedBeforeWriting) {
    lvtest::ScopedTempDir dir;
    sqlitePhotheca c;
    ASSERT_TRUE(c.Create(wxString::FromUTF8(dir.File("l.phx"))));
    ASSERT_TRUE(c.AddUser("boss", "b"));
    ASSERT_TRUE(c.SetUserPerms("boss", PERM_ALL));
    ASSERT_TRUE(c.AddUser("clerk", "c"));
    ASSERT_TRUE(c.SetUserPerms("clerk", PERM_READ));
    // Logging in comes last: the first refusals concern the user who is logged in, here boss, who
    // could lose the own right or the own account.
    ASSERT_TRUE(c.LoginUser("boss", "b"));

    const struct {
        const char* what;
        // Edits a freshly loaded pending copy, much as the pages of a dialog would, without
        // touching the catalog.
        std::function<void(PhothecaPending&)> change;
        const char* refusal;  // fragment, or "" when the change is allowed
    } cases[] = {
        {"nothing", [](PhothecaPending&) {}, ""},
        {"own right",
         [](PhothecaPending& p) { p.users.Item(p.users.Find("boss")).perms = PERM_READ; },
         "your own administration right"},
        {"own removal",
         [](PhothecaPending& p) {
             // A removal takes two steps: the name is recorded for deletion and the user leaves
             // the pending list.
             p.removedUserNames.Add("boss");
             p.users.RemoveAt(static_cast<size_t>(p.users.Find("boss")));
         },
         "logged in as"},
        {"login without password", [](PhothecaPending& p) { p.loginRequired = true; },
         "needs a password"},
        {"login with a new password",
         [](PhothecaPending& p) {
             p.loginRequired = true;
             // Administrator is the account a new catalog comes with. Requiring a login is refused
             // while it has no password, although boss has one, and accepted once a new password
             // is pending in the same copy.
             UserInfo& admin = p.users.Item(p.users.Find("Administrator"));
             admin.password = "new";
             admin.passwordChanged = admin.isChanged = true;
         },
         ""},
        {"another user demoted",
         [](PhothecaPending& p) { p.users.Item(p.users.Find("clerk")).perms = 0; }, ""},
    };
    // All rows share one catalog. Allowed changes are only checked and not applied, and refused
    // ones must write nothing, so each row loads the same state.
    for (const auto& k : cases) {
        PhothecaPending pending;
        pending.Load(&c, nullptr);
        k.change(pending);
        const wxString refusal = CheckLockOut(&c, pending);
        if (*k.refusal == 0) {
            EXPECT_EQ("", refusal) << k.what;
        } else {
            EXPECT_TRUE(refusal.Contains(k.refusal)) << k.what << ": " << refusal;
            wxArrayString messages;
            EXPECT_FALSE(ApplyPhothecaPending(&c, pending, &messages));
            // Starts at 0, so finding PERM_ALL proves that the value was read from the catalog and
            // that boss kept every right.
            int perms = 0;
            EXPECT_TRUE(c.GetUserPerms("boss", &perms));
            EXPECT_EQ(PERM_ALL, perms) << k.what << ": nothing was written";
            EXPECT_FALSE(c.IsLoginRequired());
        }
    }
}
