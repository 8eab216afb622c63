// wxAQTwainProvider: the acquisition library's provider over the TWAIN
// layer (one wxTwainUnix it creates, owns and handles). It turns provider
// calls into TWAIN operations, condition codes into result codes, and each
// transferred DIB into a bitmap it keeps until a caller takes it.
//
// Invariants:
//  (1) Every operation that returns a code answers 14 (not initialised)
//      first when the manager library is not loaded.
//  (2) Each operation starts with a clear condition code, so its result is
//      decided by its own requests only.
//  (3) m_bitmap holds only an image of the latest acquisition: it is cleared
//      when an acquisition starts, and AcquireImages succeeds only when every
//      counted image arrived.
//  (4) m_receiver is set only during one AcquireImages.
//  (5) The data-source manager is opened by the first operation that needs
//      it (listing, selecting, acquiring), not by the constructor: opening
//      it probes every scanner backend SANE is set up with, which can take
//      seconds, and the program makes its provider at start-up.
//  (6) A source selected by name while the manager is still closed is only
//      remembered (m_pendingSource) and counts as selected; the manager's
//      opening selects it, or the default source when it is not listed, as
//      a caller does after a failed selection. So selecting the scanner of
//      the last session costs nothing until a scanner is used.
//
// GUI thread only.
#ifndef INTAKE_ACQUIRE_TWAIN_PROVIDER_H
#define INTAKE_ACQUIRE_TWAIN_PROVIDER_H

#include "app/acquire_provider.h"
#include "intake/acquire/twain_base.h"

#include <wx/bitmap.h>

class wxTwainUnix;

class wxAQTwainProvider : public wxAQProvider, public wxTwainClient {
public:
    wxAQTwainProvider();
    ~wxAQTwainProvider() override;

    bool Ok() override;
    wxString GetName() override { return "TWAIN"; }
    int GetSourceCount() override;
    wxAQSourceInfo GetSourceInfo(int index) override;
    wxAQReturnCode SelectSource(const wxString& name, int mode, wxWindow* reserved) override;
    wxAQReturnCode SelectDefaultSource() override;
    bool IsSourceSelected() override;
    wxAQSourceInfo GetSelectedSourceInfo() override;
    wxAQReturnCode SetSourceConfig(const wxString& config) override;
    wxString GetSourceConfig() override { return wxString(); }
    wxAQReturnCode AcquireImages(int count, int modal, wxWindow* reserved,
                                 wxAQProgressReceiver* receiver) override;
    wxImage GetImage() override;
    wxBitmap GetBitmap() override;

    bool OnImage(TW_IMAGEINFO* info) override;
    bool OnProgress(const wxString& message, int current, int total) override;

    // The result code of a TWAIN condition code.
    static wxAQReturnCode MapConditionCode(int conditionCode);

private:
    wxTwainUnix* Twain() const;
    // Opens the manager unless it is open (invariant 5), then selects the
    // pending source (invariant 6).
    void OpenManager();

    wxAQProgressReceiver* m_receiver = nullptr;
    wxBitmap m_bitmap;
    // Images that arrived in the running acquisition.
    int m_received = 0;
    bool m_acquiring = false;
    wxString m_pendingSource;

    wxDECLARE_ABSTRACT_CLASS(wxAQTwainProvider);
};

#endif  // INTAKE_ACQUIRE_TWAIN_PROVIDER_H
