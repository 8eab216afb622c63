// The image-set frame's enabling rules. See frame_command_state.h.
#include "browser/frame_command_state.h"

#include "app/command_ids.h"
#include "browser/browser_ids.h"
#include "catalog/vocabulary.h"

#include <wx/defs.h>

// Packs kind and field into one number that DecodeSortValue takes apart: kind 2 with field 7 gives
// 131079, which decodes to 131079 >> 16 = 2 and 131079 & 65535 = 7. The field must lie in 0 to
// 65535, since kind 1 with field 65536 would give 131072 and read back as kind 2, field 0. Kind 3
// drops the field.
long EncodeSortValue(int kind, int field) {
    switch (kind) {
        case 1:
            return 65536L + field;
        case 2:
            return 131072L + field;
        case 3:
            return SORT_VALUE_CATEGORY;
        default:
            return SORT_VALUE_NONE;
    }
}

void DecodeSortValue(long value, int& kind, int& field) {
    kind = static_cast<int>(value >> 16);
    field = static_cast<int>(value & 65535);
}

namespace {

// Fills only the enabling pair, so a disabled command still counts as answered and its check mark
// is left alone. Checked does the same for the other pair.
CommandAnswer Enabled(bool on) {
    CommandAnswer answer;
    answer.setsEnabled = true;
    answer.enabled = on;
    return answer;
}

CommandAnswer Checked(bool on) {
    CommandAnswer answer;
    answer.setsCheck = true;
    answer.checked = on;
    return answer;
}

// Calling an empty std::function throws, hence the test before the call.
bool Ask(const std::function<bool()>& question) {
    return question ? question() : false;
}

bool HasPermission(const CommandState& s, int mask) {
    return s.hasImageSet && s.hasPermission && s.hasPermission(mask);
}

bool Offers(const CommandState& s, ClipboardNeed need) {
    return s.clipboardOffers ? s.clipboardOffers(need) : false;
}

}  // namespace

CommandAnswer DecideCommandState(int id, const CommandState& s) {
    const bool selected = s.selection > 0;
    // The general sort commands are handled as a range, ahead of the switch, because the offset
    // from the first id is the field number: the third id is checked when sortField is 2. Their
    // ids must therefore stay consecutive and in field order.
    if (id >= ID_SORT_GENERAL_FIRST && id <= ID_SORT_GENERAL_LAST)
        return Checked(s.hasImageSet && s.sortKind == 1 &&
                       s.sortField == id - ID_SORT_GENERAL_FIRST);
    switch (id) {
        // writable alone
        case ID_INSERT_IMAGES:
        case ID_PACK_PHOTHECA:
        case ID_IMPORT_TEXT:
            return Enabled(s.writable);
        // writable, then a selection
        case ID_DELETE_IMAGES:
        case ID_UPDATE_THUMBNAILS:
        case ID_UPDATE_META_DATA:
        case ID_COPY_IMAGES_INTO:
        case ID_MOVE_IMAGES_INTO:
        case ID_MOVE_IMAGES_TO_FOLDER:
            return Enabled(s.writable && selected);
        case ID_UPDATE_IMAGE_FROM_FILE:
            return Enabled(s.writable && s.selection == 1);
        // a selection alone
        case ID_EDIT_IMAGE_PROPERTIES:
        case ID_NEW_VIEW_SELECTION:
        case ID_SELECT_NONE:
        case ID_SLIDE_SHOW:
            return Enabled(selected);
        // a selection, then the right to read stored images
        case ID_EXTRACT_IMAGES:
        case ID_EDIT_IMAGE:
        case ID_VIEW_IMAGE:
        case wxID_COPY:
            return Enabled(selected && HasPermission(s, PERM_READ));
        // sort state
        case ID_SORT_MENU:
            return Enabled(s.hasImageSet && s.canSort);
        case ID_SORT_BOX:
            return Enabled(s.hasImageSet && s.canSort);
        case ID_SORT_NONE:
            return Checked(s.hasImageSet && s.sortKind == 0);
        case ID_SORT_CUSTOM:
            return Checked(s.hasImageSet && s.sortKind == 2);
        case ID_SORT_CATEGORY:
            return Checked(s.hasImageSet && s.sortKind == 3);
        // layout and settings
        case ID_DCLICK_VIEWS:
        case ID_DCLICK_EDITS:
        case ID_DCLICK_PROPERTIES:
            // The offset from the first id is compared with the stored setting, so ID_DCLICK_EDITS
            // has to be one above ID_DCLICK_VIEWS to match action 1. The view type rule below
            // relies on consecutive ids in the same way.
            return Checked(s.dclickAction == id - ID_DCLICK_VIEWS);
        case ID_AUTO_REFRESH:
            return Checked(s.autoRefresh);
        case ID_SHOW_CATEGORIES:
            return Checked(s.treeShown);
        case ID_VIEW_SPLIT:
        case ID_VIEW_THUMBNAILS:
        case ID_VIEW_GRID:
            return Checked(s.viewType == id - ID_VIEW_SPLIT);
        // clipboard
        case ID_PASTE_IMAGE:
            // The clipboard is asked last, so a read-only frame or a selection of two images is
            // settled without the callback.
            return Enabled(s.writable && s.selection == 1 && Offers(s, ClipboardNeed::Picture));
        case wxID_PASTE:
            return Enabled(s.writable && Offers(s, ClipboardNeed::EntriesOrFiles));
        // category changes: the catalog takes them from an administrator only
        case ID_ADD_CATEGORY:
        case ID_EDIT_CATEGORY:
        case ID_REMOVE_CATEGORY:
            return Enabled(s.writable && HasPermission(s, PERM_ADMIN));
        // acquisition: asks the right directly, not the read-only flag
        case ID_ACQUIRE_AND_INSERT:
            return Enabled(s.hasAcquireProvider && Ask(s.sourceSelected) &&
                           HasPermission(s, PERM_WRITE));
        default:
            // Both "sets" flags are false here, so Answers() tells an id without a rule apart from
            // a command that is disabled.
            return CommandAnswer();
    }
}

PasteSource DecidePaste(bool markerOffered, const wxString& markerToken,
                        const wxString& recordedToken, bool sourceOpen, size_t fileCount) {
    // The test for an empty recorded token matters because two empty tokens would compare equal
    // and pass for a copy made here. When any condition fails, the file list still gets its turn:
    // a foreign marker along with two files gives Files.
    if (markerOffered && sourceOpen && !recordedToken.empty() && markerToken == recordedToken)
        return PasteSource::Entries;
    return fileCount > 0 ? PasteSource::Files : PasteSource::Nothing;
}
