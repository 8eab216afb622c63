// The import and export settings records against a configuration file in a
// temporary folder: defaults, character forms, the Fields group and trimming.
#include "textio/textio_settings.h"

#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <memory>

namespace {

// Runs the import and export settings records against a configuration file of its own for each
// test. SetUp installs that file as the global wxConfigBase, where the records' Load and Save
// reach it without being handed it, and Read shows the raw text stored under a key. Some tests
// save through one record and load into a fresh one, others write keys by hand and check what Load
// makes of them. TearDown restores the previous global object before it deletes the file object.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With wxCONFIG_USE_LOCAL_FILE alone no global file is consulted, so a value can come only
        // from settings.ini in the fresh folder.
        m_config =
            new wxFileConfig("", "", m_dir.File("settings.ini"), "", wxCONFIG_USE_LOCAL_FILE);
        m_previous = wxConfigBase::Set(m_config);
    }
    void TearDown() override {
        // wxConfigBase::Set does not delete the object it replaces, so the test owns m_config and
        // must free it. Resetting first keeps the global pointer from referring to a deleted
        // object. The folder still exists when the destructor flushes, since m_dir goes after
        // TearDown.
        wxConfigBase::Set(m_previous);
        delete m_config;
    }
    // The marker tells an absent key from one stored as an empty text.
    wxString Read(const char* key) { return m_config->Read(key, "<missing>"); }

    lvtest::ScopedTempDir m_dir;
    wxFileConfig* m_config = nullptr;
    wxConfigBase* m_previous = nullptr;
};

TEST_F(SettingsTest, EmptyConfigurationGivesTheDefaults) {
    // Members are changed before Load to show that Load itself assigns the defaults and does not
    // just leave the constructor's values.
    ImportSettings import;
    import.SelOnly = false;
    import.FieldDelimiter = ';';
    import.Fields.Add(FieldMap(1, "ID"));
    import.Load();
    EXPECT_EQ(import.Filename, "");
    EXPECT_TRUE(import.SelOnly);
    EXPECT_TRUE(import.UseDefaults);
    EXPECT_FALSE(import.CopyFiles || import.RemoveFiles || import.IgnoreMetaData ||
                 import.SkipDups || import.FirstLineIsFieldDefs);
    EXPECT_EQ(import.FieldDelimiter, ',');
    EXPECT_EQ(import.QuoteChar, '"');
    EXPECT_EQ(import.EscapeChar, '\\');
    EXPECT_EQ(import.FirstDataLine, 0);
    EXPECT_EQ(import.Fields.GetCount(), 0u);

    ExportSettings exportSettings;
    exportSettings.Load();
    EXPECT_EQ(exportSettings.Filename, "");
    EXPECT_TRUE(exportSettings.SelOnly);
    EXPECT_TRUE(exportSettings.FieldDefsFirstLine);
    EXPECT_EQ(exportSettings.FieldDelimiter, ',');
    EXPECT_EQ(exportSettings.Fields.GetCount(), 0u);
}

TEST_F(SettingsTest, EverySeparatorCharacterRoundTrips) {
    // '\0' has to stay last: the Read after the loop expects the empty text which this final round
    // leaves in QuoteChar.
    for (char c : {'\t', ' ', '"', '\\', ';', '|', '\0'}) {
        ImportSettings out;
        out.FieldDelimiter = c;
        out.QuoteChar = c;
        out.EscapeChar = c;
        out.Save();
        ImportSettings in;
        in.Load();
        EXPECT_EQ(in.FieldDelimiter, c) << int(c);
        EXPECT_EQ(in.QuoteChar, c) << int(c);
        EXPECT_EQ(in.EscapeChar, c) << int(c);

        ExportSettings eout;
        eout.FieldDelimiter = c;
        eout.QuoteChar = c;
        eout.EscapeChar = c;
        eout.Save();
        ExportSettings ein;
        ein.Load();
        EXPECT_EQ(ein.FieldDelimiter, c) << int(c);
        EXPECT_EQ(ein.QuoteChar, c) << int(c);
        EXPECT_EQ(ein.EscapeChar, c) << int(c);
    }
    // The character 0 is stored as an empty text; a longer text loads as its first.
    EXPECT_EQ(Read("/ExportDialog/QuoteChar"), "");
    m_config->Write("/ImportDialog/FieldDelimiter", "ab");
    ImportSettings in;
    in.Load();
    EXPECT_EQ(in.FieldDelimiter, 'a');
}

TEST_F(SettingsTest, EveryImportMemberRoundTrips) {
    ImportSettings out;
    out.Filename = "  /data/in.csv";
    out.SelOnly = false;
    out.UseDefaults = false;
    out.CopyFiles = out.RemoveFiles = out.IgnoreMetaData = out.SkipDups = true;
    out.FirstLineIsFieldDefs = true;
    out.FirstDataLine = 3;
    out.Fields.Add(FieldMap(13, "{Local Image Filename}"));
    // The name contains the text form's own separator. "1007;a;b" is split at its first ";" only,
    // which gives back id 1007 and name "a;b".
    out.Fields.Add(FieldMap(1007, "a;b"));
    out.Save();
    EXPECT_EQ(Read("/ImportDialog/SelOnly"), "0");
    EXPECT_EQ(Read("/ImportDialog/CopyFiles"), "1");
    EXPECT_EQ(Read("/ImportDialog/Fields/0"), "13;{Local Image Filename}");

    ImportSettings in;
    in.Load();
    EXPECT_EQ(in.Filename, "  /data/in.csv");
    EXPECT_FALSE(in.SelOnly);
    EXPECT_FALSE(in.UseDefaults);
    EXPECT_TRUE(in.CopyFiles && in.RemoveFiles && in.IgnoreMetaData && in.SkipDups);
    EXPECT_TRUE(in.FirstLineIsFieldDefs);
    EXPECT_EQ(in.FirstDataLine, 3);
    ASSERT_EQ(in.Fields.GetCount(), 2u);
    EXPECT_EQ(in.Fields[1].FieldId, 1007);
    EXPECT_EQ(in.Fields[1].FieldName, "a;b");
}

TEST_F(SettingsTest, FieldsStopAtTheFirstGapAndSavingReplacesTheGroup) {
    // Index 1 is missing, so loading ends there and "2;Filename" under index 2 is not picked up.
    m_config->Write("/ImportDialog/Fields/0", "1;ID");
    m_config->Write("/ImportDialog/Fields/2", "2;Filename");
    m_config->Write("/ImportDialog/Filename", " name.csv  ");
    ImportSettings in;
    in.Load();
    EXPECT_EQ(in.Fields.GetCount(), 1u);
    EXPECT_EQ(in.Filename, " name.csv");

    ExportSettings out;
    // The first Save writes "1;f0" to "5;f4". RemoveAt(2, 3) leaves two fields, and the second
    // Save must also remove keys 2 to 4, or a later Load would read on into the old columns.
    for (int i = 0; i < 5; ++i) out.Fields.Add(FieldMap(i + 1, wxString::Format("f%d", i)));
    out.Save();
    out.Fields.RemoveAt(2, 3);
    out.Filename = "out.csv   ";
    out.Save();
    EXPECT_EQ(Read("/ExportDialog/Fields/1"), "2;f1");
    EXPECT_EQ(Read("/ExportDialog/Fields/2"), "<missing>");
    EXPECT_EQ(Read("/ExportDialog/Filename"), "out.csv");

    ExportSettings back;
    back.FieldDefsFirstLine = false;
    back.Load();
    EXPECT_FALSE(back.FieldDefsFirstLine);  // never stored, never loaded
    EXPECT_EQ(back.Fields.GetCount(), 2u);
    EXPECT_TRUE(back.HasFieldName("f1"));
    EXPECT_FALSE(back.HasFieldName("F1"));
    EXPECT_TRUE(back.HasFieldId(2));
    EXPECT_FALSE(back.HasFieldId(3));
}

}  // namespace
