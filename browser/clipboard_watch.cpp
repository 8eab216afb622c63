// The clipboard's formats, watched. See clipboard_watch.h.
#include "browser/clipboard_watch.h"

#include "browser/image_info_data_object.h"

#include <wx/clipbrd.h>
#include <wx/event.h>

#include <cstdint>
#include <glib-object.h>

// The two GTK 3 calls the watch needs (the GTK headers are not a build
// dependency; the library is linked by its file name).
extern "C" {
struct _GdkAtom;
struct _GtkClipboard;
_GtkClipboard* gtk_clipboard_get(_GdkAtom* selection);
}

namespace {

// GDK's predefined atom of the CLIPBOARD selection (GDK_SELECTION_CLIPBOARD).
_GdkAtom* ClipboardSelection() {
    return reinterpret_cast<_GdkAtom*>(static_cast<std::uintptr_t>(69));
}

class ClipboardWatch : public wxEvtHandler {
public:
    static ClipboardWatch& Get() {
        static ClipboardWatch watch;
        return watch;
    }

    bool Offers(ClipboardNeed need) {
        if (!m_connected) Connect();
        // A question the clipboard could not take (another one was under way,
        // or no clipboard) is asked again here.
        if (m_stale) Ask();
        return need == ClipboardNeed::Picture ? m_picture : m_entriesOrFiles;
    }

private:
    ClipboardWatch() { Bind(wxEVT_CLIPBOARD_CHANGED, &ClipboardWatch::OnFormats, this); }

    void Connect() {
        m_connected = true;
        if (_GtkClipboard* clipboard = gtk_clipboard_get(ClipboardSelection()))
            g_signal_connect(clipboard, "owner-change", G_CALLBACK(&ClipboardWatch::OnOwnerChange),
                             this);
        m_stale = true;
    }

    // GTK: the CLIPBOARD selection has a new owner (this program or another).
    static void OnOwnerChange(void* /*clipboard*/, void* /*event*/, void* watch) {
        auto* self = static_cast<ClipboardWatch*>(watch);
        self->m_stale = true;
        self->Ask();
    }

    void Ask() {
        wxClipboard* clipboard = wxTheClipboard;
        // An answer that is still to come for the same clipboard: it is asked
        // again once that one is in, as it may tell of the owner before.
        if (m_askedOf != nullptr && m_askedOf == clipboard) return;
        if (clipboard == nullptr || !clipboard->IsSupportedAsync(this)) {
            m_askedOf = nullptr;
            return;
        }
        m_askedOf = clipboard;
        m_stale = false;
    }

    void OnFormats(wxClipboardEvent& event) {
        m_askedOf = nullptr;
        m_picture = event.SupportsFormat(wxDF_BITMAP) ||
                    event.SupportsFormat(wxDataFormat("image/bmp")) ||
                    event.SupportsFormat(wxDataFormat("image/png"));
        m_entriesOrFiles = event.SupportsFormat(wxDF_FILENAME) ||
                           event.SupportsFormat(wxDataFormat(kImageInfoFormatName));
        if (m_stale) Ask();
    }

    bool m_connected = false;
    bool m_stale = false;              // the clipboard changed since the last question
    wxClipboard* m_askedOf = nullptr;  // the clipboard asked, until it answers
    bool m_picture = false;
    bool m_entriesOrFiles = false;
};

}  // namespace

bool ClipboardWatchOffers(ClipboardNeed need) {
    return ClipboardWatch::Get().Offers(need);
}
