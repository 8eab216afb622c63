// ImageSetChildFrame: the frame's view settings. Every setting goes to the
// Photheca while the frame shows a set of a writable Photheca, else to the
// program configuration; the choice is made at each call.
#include "app/update_hint.h"
#include "browser/category_tree.h"
#include "browser/image_prop_page.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_grid_table.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"

#include <wx/config.h>

bool ImageSetChildFrame::UsesPhothecaStore() const {
    ptPhotheca* catalog = GetPhotheca();
    return catalog != nullptr && !catalog->IsReadOnly();
}

wxString ImageSetChildFrame::ReadString(const wxString& key, const wxString& defaultValue) const {
    if (UsesPhothecaStore()) return GetPhotheca()->GetConfig(key, defaultValue);
    wxConfigBase* config = wxConfigBase::Get();
    const bool expanding = config->IsExpandingEnvVars();
    config->SetExpandEnvVars(false);
    const wxString value = config->Read(key, defaultValue);
    config->SetExpandEnvVars(expanding);
    return value;
}

void ImageSetChildFrame::WriteString(const wxString& key, const wxString& value) {
    if (UsesPhothecaStore()) {
        GetPhotheca()->WriteConfig(key, value);
        return;
    }
    wxConfigBase::Get()->Write(key, value);
}

long ImageSetChildFrame::ReadLong(const wxString& key, long defaultValue) const {
    return ReadLongOf(GetPhotheca(), key, defaultValue);
}

long ImageSetChildFrame::ReadLongOf(ptPhotheca* catalog, const wxString& key, long defaultValue) {
    long value = 0;
    if (catalog != nullptr && !catalog->IsReadOnly())
        value = catalog->GetConfigLong(key, defaultValue);
    else
        value = wxConfigBase::Get()->ReadLong(key, defaultValue);
    // Settings are 32-bit numbers.
    if (value > 0x7fffffffL || value < -0x7fffffffL - 1) return defaultValue;
    return value;
}

void ImageSetChildFrame::WriteLong(const wxString& key, long value) {
    if (UsesPhothecaStore()) {
        GetPhotheca()->WriteConfigLong(key, value);
        return;
    }
    wxConfigBase::Get()->Write(key, value);
}

bool ImageSetChildFrame::HasSetting(const wxString& key) const {
    if (UsesPhothecaStore()) return GetPhotheca()->HasConfig(key);
    return wxConfigBase::Get()->HasEntry(key);
}

wxColour ImageSetChildFrame::ReadColour(const wxString& key, const wxColour& defaultColour) const {
    const long red = ReadLong(key + "_Red", defaultColour.Red()) & 0xff;
    const long green = ReadLong(key + "_Green", defaultColour.Green()) & 0xff;
    const long blue = ReadLong(key + "_Blue", defaultColour.Blue()) & 0xff;
    return wxColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                    static_cast<unsigned char>(blue));
}

void ImageSetChildFrame::WriteColour(const wxString& key, const wxColour& colour) {
    BeginBatch();
    WriteLong(key + "_Red", colour.Red());
    WriteLong(key + "_Green", colour.Green());
    WriteLong(key + "_Blue", colour.Blue());
    EndBatch();
}

void ImageSetChildFrame::BeginBatch() {
    if (ptPhotheca* catalog = GetPhotheca()) catalog->BeginTransaction();
}

void ImageSetChildFrame::EndBatch() {
    if (ptPhotheca* catalog = GetPhotheca()) catalog->CommitTransaction();
}

void ImageSetChildFrame::SaveSettings() {
    BeginBatch();
    // A value typed into the grid and not yet confirmed is stored as leaving
    // the cell stores it: the frame may close without the grid losing focus
    // (File > Exit from the menu, the end of the desktop session).
    if (m_grid != nullptr && m_grid->IsCellEditControlEnabled()) m_grid->DisableCellEditControl();
    if (m_propPage != nullptr) m_propPage->CommitChanges();
    SaveGeometry(wxRect(GetPosition(), GetSize()), IsIconized(), IsMaximized());
    SaveLayout();
    EndBatch();
    if (!UsesPhothecaStore()) wxConfigBase::Get()->Flush();
}

void ImageSetChildFrame::SaveGeometry(const wxRect& rect, bool iconized, bool maximized) {
    if (iconized) return;
    // A tabbed MDI child is always maximized and has no geometry of its own:
    // writing it would only overwrite what a window with a real geometry
    // stored.
    if (IsAlwaysMaximized()) return;
    BeginBatch();
    WriteLong("/ImageSetChildFrame/Maximized", maximized ? 1 : 0);
    if (!maximized) {
        WriteLong("/ImageSetChildFrame/X", rect.x);
        WriteLong("/ImageSetChildFrame/Y", rect.y);
        WriteLong("/ImageSetChildFrame/Width", rect.width);
        WriteLong("/ImageSetChildFrame/Height", rect.height);
    }
    EndBatch();
}

void ImageSetChildFrame::SaveLayout() {
    if (m_imageSet == nullptr || m_treeSplitter == nullptr || m_viewSplitter == nullptr) return;
    // Before the first real size nothing was laid out: the stored layout
    // stays as it was read.
    if (m_splitPending) return;
    BeginBatch();
    if (m_treeSplitter->IsSplit())
        WriteLong("/ImageSetChildFrame/VSashPosition", m_treeSplitter->GetSashPosition());
    // An unsplit splitter reports 0: the remembered position is kept.
    if (m_viewSplitter->IsSplit()) m_hSashPosition = m_viewSplitter->GetSashPosition();
    WriteLong("/ImageSetChildFrame/HSashPosition", m_hSashPosition);
    WriteLong("/ImageSetChildFrame/ShowCategories", m_treeSplitter->IsSplit() ? 1 : 0);
    WriteLong("/ImageSetChildFrame/ViewType", m_viewType);
    if (m_grid != nullptr) {
        // A width fitted while the set had no rows is not stored: the column
        // fits its values again when rows arrive, in this run or the next.
        for (int c = 0; c < m_grid->GetNumberCols(); ++c)
            if (m_grid->IsColumnSettled(c))
                WriteLong(wxString::Format("/ImageSetChildFrame/GridColSize%d", c),
                          m_grid->GetColSize(c));
    }
    EndBatch();
}
