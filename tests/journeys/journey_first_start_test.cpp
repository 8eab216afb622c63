// Journey 1: the first start of the program on a fresh machine: the start-up
// dialog, then File > New of an SQL Photheca (with a custom field added in
// its properties) and of an XBase Photheca.
#include "admin/custom_field_dialog.h"
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "app/startup_dialog.h"
#include "browser/image_set_frame.h"
#include "catalog/photheca.h"

#include "journey_fixture.h"

#include <wx/docview.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace journeys {
namespace {

// Adds the custom field `name` in the Photheca properties dialog, then
// presses its Ok.
DialogScript::Answer AddFieldAndAccept(DialogScript& dialogs, const wxString& name) {
    return Later([&dialogs, name](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<PhothecaPropDialog*>(dialog), nullptr) << "properties expected";
        if (!name.empty()) {
            dialogs.AddNext(Later([name](wxDialog* field) {
                EXPECT_NE(dynamic_cast<CustomFieldDialog*>(field), nullptr);
                std::vector<wxTextCtrl*> texts = TextControls(field);
                ASSERT_FALSE(texts.empty());
                texts[0]->SetValue(name);
                Press(field, wxID_OK);
            }));
            Press(dialog, ID_FIELD_ADD);
        }
        Press(dialog, wxID_OK);
    });
}

class FirstStart : public JourneyTest {};

TEST_F(FirstStart, StartUpDialogThenNewSqlAndXBasePhothecas) {
    const std::string sqlPath = PathOf("studio.phx");
    const std::string xbasePath = PathOf("archive.phb");
    {
        SCOPED_TRACE("start-up dialog: Create new Photheca, an SQL one with a custom field");
        m_dialogs.Add(Later([](wxDialog* dialog) {
            ASSERT_NE(dynamic_cast<StartupDialog*>(dialog), nullptr) << "start-up dialog expected";
            Press(dialog, wxID_NEW);
        }));
        m_dialogs.Add(ChooseLine(0));  // "SQL Photheca"
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(sqlPath)));
        m_dialogs.Add(AddFieldAndAccept(m_dialogs, "Credit"));
        ASSERT_TRUE(Start());
        ASSERT_EQ(m_dialogs.Left(), 0u);
        ASSERT_NE(ActiveSetFrame(), nullptr);
        EXPECT_EQ(ActiveSetFrame()->GetPhotheca()->GetCustomFieldId("Credit") > 0, true);
    }
    {
        SCOPED_TRACE("File > New: an XBase Photheca");
        m_dialogs.Add(ChooseLine(1));  // "XBase Photheca"
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(xbasePath)));
        m_dialogs.Add(AddFieldAndAccept(m_dialogs, "Place"));
        Command(wxID_NEW);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(App().m_docManager->GetDocumentsVector().size(), 2u);
        ASSERT_NE(ActiveSetFrame(), nullptr);
        EXPECT_EQ(ActiveSetFrame()->GetPhothecaDocument()->GetFilename(),
                  wxString::FromUTF8(xbasePath));
    }
    CheckScreenshot("journey1");
    Stop();
    {
        SCOPED_TRACE("the catalogs on disk, read by other programs");
        // The new field beside the ones every new Photheca starts with.
        EXPECT_EQ(SqliteQuery(sqlPath, "select count(*) from attr where desc = 'Credit'"), "1\n");
        EXPECT_EQ(SqliteQuery(sqlPath, "select count(*) from imageinfo where imageid > 0"), "0\n");
        bool tables = false;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("archive", 0) == 0 && entry.path().extension() == ".dbf") {
                tables = true;
                // Every table reads; none holds a record of an image yet.
                EXPECT_EQ(RunCommand("/usr/bin/python3 -c 'import sys, dbfread; "
                                     "list(dbfread.DBF(sys.argv[1]))' " +
                                     Quoted(entry.path().string()))
                              .status,
                          0)
                    << name;
            }
        }
        EXPECT_TRUE(tables) << "no tables of the XBase Photheca";
        const std::string fields = DbfRows(PathOf("archive_attr.dbf"), {"DESC"});
        EXPECT_NE(fields.find("Place\n"), std::string::npos) << fields;
    }
    if (!HasFailure()) MarkPassed("journey1");
}

}  // namespace
}  // namespace journeys
