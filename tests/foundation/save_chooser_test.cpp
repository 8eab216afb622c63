// Tests of foundation/save_chooser.h: which completed names are asked about
// (invariant 1) and how a name is completed.
#include "foundation/save_chooser.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <string>

// Invariant 1: an existing file is asked about unless the chooser asked
// about that same file, however its name is spelled.
TEST(SaveChooser, AsksAboutAnExistingFileTheChooserDidNotAskAbout) {
    lvtest::ScopedTempDir dir;
    ASSERT_TRUE(lvtest::WriteFile(dir.File("maps.csv"), "kept\n"));
    const wxString existing = wxString::FromUTF8(dir.File("maps.csv"));
    const wxString typed = wxString::FromUTF8(dir.File("maps"));
    struct Case {
        const char* what;
        wxString path;
        wxString chooserAsked;
        bool asks;
    } cases[] = {
        {"completed name exists, typed name asked", existing, typed, true},
        {"completed name exists, chooser asks nothing", existing, wxString(), true},
        {"the chooser asked about that file", existing, existing, false},
        {"the same file spelled with ./", existing, wxString::FromUTF8(dir.Path() + "/./maps.csv"),
         false},
        {"no such file", wxString::FromUTF8(dir.File("new.csv")), typed, false},
        {"no such file, chooser asks nothing", wxString::FromUTF8(dir.File("new.csv")), wxString(),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvMustAskBeforeReplacing(c.path, c.chooserAsked), c.asks) << c.what;
}

TEST(SaveChooser, AddsTheExtensionOnlyToANameWithout) {
    struct Case {
        const char* path;
        const char* extension;
        const char* completed;
    } cases[] = {
        {"/d/maps", "csv", "/d/maps.csv"},
        {"/d/maps.csv", "csv", "/d/maps.csv"},
        {"/d/maps.txt", "csv", "/d/maps.txt"},
        {"/d/my.folder/maps", "csv", "/d/my.folder/maps.csv"},
        {"/d/maps", "", "/d/maps"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvAddMissingExtension(c.path, c.extension), c.completed) << c.path;
}
