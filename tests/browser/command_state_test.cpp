// The frame's enabling rules, the sort box values and the paste decision, as
// pure functions without windows.
#include "app/command_ids.h"
#include "browser/browser_ids.h"
#include "browser/frame_command_state.h"
#include "catalog/vocabulary.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <string>
#include <vector>

namespace {

// A writable frame with two selected images, sorted by "Width", whose user
// holds every right and whose clipboard offers everything.
CommandState Writable(size_t selection) {
    // The count is the only thing a caller chooses here. Each test starts from a state in which
    // nothing else forbids a command and then changes the members it is about.
    CommandState s;
    s.hasImageSet = true;
    s.writable = true;
    s.selection = selection;
    s.canSort = true;
    // Kind 1 with field 5 makes ID_SORT_GENERAL_FIRST + 5 the ticked row in the check mark test.
    s.sortKind = 1;
    s.sortField = 5;
    // Both callbacks say yes, so an Off answer from an unchanged state comes from the flags or the
    // selection count, not from a right or the clipboard.
    s.hasPermission = [](int) { return true; };
    s.clipboardOffers = [](ClipboardNeed) { return true; };
    return s;
}

// NoAnswer is kept apart from Off because a command without an enabling rule must leave the
// control alone rather than grey it.
enum class Expect { Off, On, NoAnswer };

Expect EnabledOf(int id, const CommandState& s) {
    const CommandAnswer a = DecideCommandState(id, s);
    // setsEnabled has to be read first: without it, enabled carries no decision.
    if (!a.setsEnabled) return Expect::NoAnswer;
    return a.enabled ? Expect::On : Expect::Off;
}

// One row holds the expected answers for three states. The fourth, writable with exactly one
// selected, is checked after the loop for the two commands that need it.
struct EnableCase {
    int id;
    const char* name;
    Expect readOnlyOne;   // read-only, one selected
    Expect writableNone;  // writable, nothing selected
    Expect writableTwo;   // writable, two selected
};

TEST(CommandState, EnablingFollowsReadOnlySelectionAndCount) {
    constexpr Expect X = Expect::Off, O = Expect::On, N = Expect::NoAnswer;
    const EnableCase cases[] = {
        {ID_INSERT_IMAGES, "insert", X, O, O},
        {ID_EXTRACT_IMAGES, "extract", O, X, O},
        {ID_DELETE_IMAGES, "delete", X, X, O},
        {ID_EDIT_IMAGE_PROPERTIES, "properties", O, X, O},
        {ID_PACK_PHOTHECA, "pack", X, O, O},
        {ID_UPDATE_THUMBNAILS, "update thumbnails", X, X, O},
        {ID_UPDATE_IMAGE_FROM_FILE, "update from file", X, X, X},
        {ID_UPDATE_META_DATA, "update meta data", X, X, O},
        {ID_EDIT_IMAGE, "edit image", O, X, O},
        {ID_VIEW_IMAGE, "view image", O, X, O},
        {ID_NEW_VIEW_SELECTION, "new view from selection", O, X, O},
        {ID_SELECT_NONE, "select none", O, X, O},
        {ID_PASTE_IMAGE, "paste image", X, X, X},
        {ID_COPY_IMAGES_INTO, "copy into", X, X, O},
        {ID_MOVE_IMAGES_INTO, "move into", X, X, O},
        {ID_MOVE_IMAGES_TO_FOLDER, "move to folder", X, X, O},
        {ID_IMPORT_TEXT, "import", X, O, O},
        {ID_EXPORT_TEXT, "export (no rule)", N, N, N},
        {ID_SLIDE_SHOW, "slide show", O, X, O},
        {wxID_COPY, "copy", O, X, O},
        {wxID_PASTE, "paste", X, O, O},
        {ID_SORT_MENU, "sort menu", O, O, O},
        {ID_SORT_BOX, "sort box", O, O, O},
        {ID_ADD_CATEGORY, "add category", X, O, O},
        {ID_EDIT_CATEGORY, "edit category", X, O, O},
        {ID_REMOVE_CATEGORY, "remove category", X, O, O},
    };
    for (const EnableCase& c : cases) {
        // Rights and clipboard still say yes in this state, so the Off for "update from file"
        // comes from the read-only flag: the same count in a writable frame gives On below.
        CommandState readOnly = Writable(1);
        readOnly.writable = false;
        EXPECT_EQ(EnabledOf(c.id, readOnly), c.readOnlyOne) << c.name;
        EXPECT_EQ(EnabledOf(c.id, Writable(0)), c.writableNone) << c.name;
        EXPECT_EQ(EnabledOf(c.id, Writable(2)), c.writableTwo) << c.name;
    }
    // Exactly one selected in a writable frame: the single-entry rows.
    EXPECT_EQ(EnabledOf(ID_UPDATE_IMAGE_FROM_FILE, Writable(1)), Expect::On);
    // With the Off for none and for two in the table, this pins the rule to exactly one entry, not
    // at least one.
    EXPECT_EQ(EnabledOf(ID_PASTE_IMAGE, Writable(1)), Expect::On);
}

TEST(CommandState, CatalogAndClipboardAreAskedOnlyWhenTheRuleGetsThere) {
    int permissionQuestions = 0;
    int clipboardQuestions = 0;
    std::vector<int> masks;
    CommandState s = Writable(0);
    // The mask is recorded before the refusal, so the test can check which right was asked and how
    // often, not just the resulting Off.
    s.hasPermission = [&](int mask) {
        ++permissionQuestions;
        masks.push_back(mask);
        return false;
    };
    s.clipboardOffers = [&](ClipboardNeed) {
        ++clipboardQuestions;
        return false;
    };
    // No selection: the read right is not asked.
    EXPECT_EQ(EnabledOf(wxID_COPY, s), Expect::Off);
    // Off with no question counted shows that the selection is tested before the right.
    EXPECT_EQ(permissionQuestions, 0);
    // With a selection it is, and without PERM_READ the row is off.
    s.selection = 1;
    // A braced list in a range-for needs one element type, which the casts provide.
    for (int id : {int(ID_EXTRACT_IMAGES), int(ID_VIEW_IMAGE), int(ID_EDIT_IMAGE), int(wxID_COPY)})
        EXPECT_EQ(EnabledOf(id, s), Expect::Off) << id;
    // Four commands, one question each. A second question or a different right would change the
    // vector.
    EXPECT_EQ(masks, std::vector<int>(4, PERM_READ));
    // The category commands ask the administration right.
    masks.clear();
    for (int id : {int(ID_ADD_CATEGORY), int(ID_EDIT_CATEGORY), int(ID_REMOVE_CATEGORY)})
        EXPECT_EQ(EnabledOf(id, s), Expect::Off) << id;
    EXPECT_EQ(masks, std::vector<int>(3, PERM_ADMIN));
    // Read-only: the clipboard is never opened.
    s.writable = false;
    EXPECT_EQ(EnabledOf(wxID_PASTE, s), Expect::Off);
    // One entry is still selected from above, so the count is not what keeps this command from
    // reaching the clipboard.
    EXPECT_EQ(EnabledOf(ID_PASTE_IMAGE, s), Expect::Off);
    EXPECT_EQ(clipboardQuestions, 0);
    s.writable = true;
    EXPECT_EQ(EnabledOf(wxID_PASTE, s), Expect::Off);
    // The writable state asks once for the same command, which shows that the zero above is due to
    // the read-only flag.
    EXPECT_EQ(clipboardQuestions, 1);
    // Acquisition asks PERM_WRITE itself (not the read-only flag), and only
    // with a provider that has a source.
    masks.clear();
    s.writable = false;
    s.hasAcquireProvider = true;
    s.sourceSelected = [] { return true; };
    // This callback grants the right, while writable stays false. The On below therefore shows
    // that the flag is not consulted for this command.
    s.hasPermission = [&](int mask) {
        masks.push_back(mask);
        return true;
    };
    EXPECT_EQ(EnabledOf(ID_ACQUIRE_AND_INSERT, s), Expect::On);
    EXPECT_EQ(masks, std::vector<int>{PERM_WRITE});
    s.sourceSelected = [] { return false; };
    EXPECT_EQ(EnabledOf(ID_ACQUIRE_AND_INSERT, s), Expect::Off);
    s.hasAcquireProvider = false;
    // There is no callback to call now, so the rule has to settle on Off from the provider flag
    // without using it.
    s.sourceSelected = nullptr;
    EXPECT_EQ(EnabledOf(ID_ACQUIRE_AND_INSERT, s), Expect::Off);
}

TEST(CommandState, CheckMarksFollowSortLayoutAndSettings) {
    CommandState s = Writable(0);
    s.canSort = false;  // marks still follow the stored sort
    EXPECT_EQ(EnabledOf(ID_SORT_MENU, s), Expect::Off);
    for (int id = ID_SORT_GENERAL_FIRST; id <= ID_SORT_GENERAL_LAST; ++id) {
        const CommandAnswer a = DecideCommandState(id, s);
        // A mark row must not decide enabling as well, so both halves of the answer are checked.
        EXPECT_TRUE(a.setsCheck && !a.setsEnabled);
        EXPECT_EQ(a.checked, id == ID_SORT_GENERAL_FIRST + 5) << id;
    }
    EXPECT_FALSE(DecideCommandState(ID_SORT_NONE, s).checked);
    // The field stays 5 through these changes. The kind alone decides whether None (0), Custom (2)
    // or Category (3) is ticked.
    s.sortKind = 0;
    EXPECT_TRUE(DecideCommandState(ID_SORT_NONE, s).checked);
    s.sortKind = 2;
    EXPECT_TRUE(DecideCommandState(ID_SORT_CUSTOM, s).checked);
    EXPECT_FALSE(DecideCommandState(ID_SORT_GENERAL_FIRST, s).checked);
    s.sortKind = 3;
    EXPECT_TRUE(DecideCommandState(ID_SORT_CATEGORY, s).checked);
    // View type 2 ticks the grid row and action 1 the edit row. Their unticked neighbours are
    // listed too, so a rule that ticks a whole group fails.
    s.viewType = 2;
    s.dclickAction = 1;
    s.autoRefresh = true;
    s.treeShown = false;
    const struct {
        int id;
        bool checked;
    } marks[] = {{ID_VIEW_SPLIT, false},  {ID_VIEW_THUMBNAILS, false},
                 {ID_VIEW_GRID, true},    {ID_DCLICK_VIEWS, false},
                 {ID_DCLICK_EDITS, true}, {ID_DCLICK_PROPERTIES, false},
                 {ID_AUTO_REFRESH, true}, {ID_SHOW_CATEGORIES, false}};
    for (const auto& m : marks) {
        const CommandAnswer a = DecideCommandState(m.id, s);
        EXPECT_TRUE(a.setsCheck && !a.setsEnabled) << m.id;
        EXPECT_EQ(a.checked, m.checked) << m.id;
    }
    // No image set (the view is closing): the sort rows are off and unticked.
    s.hasImageSet = false;
    EXPECT_EQ(EnabledOf(ID_SORT_BOX, s), Expect::Off);
    // The kind is still 3, which ticked this row above, so the absent image set is what clears the
    // mark.
    EXPECT_FALSE(DecideCommandState(ID_SORT_CATEGORY, s).checked);
}

TEST(SortValues, EncodeAndDecode) {
    // The kind sits above the low 16 bits and the field in them: kind 1 with field 11 is 65536 +
    // 11 = 65547. The largest field, 65535, under kind 2 gives 196607, one below kind 3. Kinds 0
    // and 3 drop the field, so 3/9 encodes as 0x30000, and an unknown kind such as 7 encodes as 0,
    // which decodes as unsorted.
    const struct {
        int kind, field;
        long value;
        int decodedKind, decodedField;
    } cases[] = {
        {0, 0, 0, 0, 0},       {0, 7, 0, 0, 0},  // unsorted carries no field
        {1, 0, 65536, 1, 0},   {1, 11, 65547, 1, 11},
        {2, 3, 131075, 2, 3},  {2, 65535, 196607, 2, 65535},
        {3, 0, 0x30000, 3, 0}, {3, 9, 0x30000, 3, 0},
        {7, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeSortValue(c.kind, c.field), c.value) << c.kind << "/" << c.field;
        // No case decodes to -1, so an output that DecodeSortValue leaves unset makes the test
        // fail.
        int kind = -1;
        int field = -1;
        DecodeSortValue(c.value, kind, field);
        EXPECT_EQ(kind, c.decodedKind);
        EXPECT_EQ(field, c.decodedField);
    }
}

TEST(PasteDecision, EntriesOnlyWithOurOwnTokenAndAnOpenSource) {
    // Entries needs the marker, a token that matches the recorded one and an open source. Where
    // one of these does not hold, the file count decides: 2 files with the source closed give
    // Files, an empty list gives Nothing.
    const struct {
        bool marker;
        const char* token;
        const char* recorded;
        bool open;
        size_t files;
        PasteSource expected;
    } cases[] = {
        {true, "1:2:3", "1:2:3", true, 2, PasteSource::Entries},
        {true, "1:2:3", "1:2:3", false, 2, PasteSource::Files},  // source closed
        {true, "9:9:9", "1:2:3", true, 2, PasteSource::Files},   // other process
        {true, "", "1:2:3", true, 1, PasteSource::Files},        // old marker
        {true, "", "", true, 0, PasteSource::Nothing},           // never copied
        {false, "", "1:2:3", true, 3, PasteSource::Files},       // file manager
        {false, "", "1:2:3", true, 0, PasteSource::Nothing},     // empty list
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecidePaste(c.marker, c.token, c.recorded, c.open, c.files), c.expected)
            << c.token << " " << c.recorded;
}

}  // namespace
