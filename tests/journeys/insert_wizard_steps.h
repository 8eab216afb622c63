// The pages of the insert wizard walked as a user walks them, with the mouse
// on the visible check boxes and buttons (journey_fixture.h), for journeys
// that insert a folder of pictures.
#ifndef TESTS_JOURNEYS_INSERT_WIZARD_STEPS_H
#define TESTS_JOURNEYS_INSERT_WIZARD_STEPS_H

#include "intake/insert_files_dialog.h"

#include "journey_fixture.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>

#include <string>

namespace journeys {

// The first page: no sub-folders, no file filter and no preview, then Scan
// folder with the folder chooser answered by `folder`.
inline void ScanFolderWithoutPreview(InsertFilesDialog* insert, DialogScript& dialogs,
                                     const std::string& folder) {
    UserCheck(insert->m_recurseCheck, false);
    UserCheck(insert->m_useFilterCheck, false);
    UserCheck(insert->m_previewCheck, false);
    dialogs.AddNext(ChooseFile(wxString::FromUTF8(folder)));
    UserClick(insert->FindWindow(ID_INSERT_SCAN_FOLDER));
}

// The pages after the first, each left by a click on Next (`next`), up to the
// last page and not past it: no properties dialog per picture and no
// defaults; the files stored in the Photheca, removed after the insert when
// `removeFiles`, duplicates skipped; the meta data not read when
// `ignoreMetaData`.
inline void StoreInPhotheca(InsertFilesDialog* insert, wxWindow* next, bool removeFiles,
                            bool ignoreMetaData) {
    UserClick(next);
    UserCheck(insert->m_editPropertiesCheck, false);
    UserCheck(insert->m_useDefaultsCheck, false);
    UserClick(next);
    ASSERT_EQ(insert->GetCurrentPage(), 2);
    UserCheck(insert->m_copyFilesCheck, true);
    UserCheck(insert->m_removeFilesCheck, removeFiles);
    UserCheck(insert->m_skipDupsCheck, true);
    UserClick(next);
    UserCheck(insert->m_ignoreMetaDataCheck, ignoreMetaData);
}

}  // namespace journeys

#endif  // TESTS_JOURNEYS_INSERT_WIZARD_STEPS_H
