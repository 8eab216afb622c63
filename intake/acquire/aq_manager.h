// The acquisition library's manager and events.
//
// wxAQManager: one object for the whole run that owns every provider and
// names the default one, the TWAIN provider, created on the first Get().
// wxAQEvent: what a provider sends its event handler during an acquisition
// (wxEVT_AQ_IMAGE after each image it kept, wxEVT_AQ_PROGRESS for progress
// when no progress receiver was given); a handler sets the cancel flag to
// stop the acquisition.
//
// Lifetime: the manager and its providers live until DestroyManager(),
// which the intake module calls while wx still runs (at the application's
// exit), because the TWAIN provider closes windows and a worker thread of
// the manager library.
//
// GUI thread only.
#ifndef INTAKE_ACQUIRE_AQ_MANAGER_H
#define INTAKE_ACQUIRE_AQ_MANAGER_H

#include "app/acquire_provider.h"

#include <wx/event.h>

#include <vector>

class wxAQEvent : public wxEvent {
public:
    wxAQEvent(wxEventType type, wxAQProvider* provider);
    wxAQEvent(wxEventType type, wxAQProvider* provider, const wxString& message, int current,
              int total);
    wxAQEvent(const wxAQEvent& other) = default;

    wxEvent* Clone() const override { return new wxAQEvent(*this); }
    virtual wxAQProvider* GetProvider() const { return m_provider; }
    virtual void SetProvider(wxAQProvider* provider) { m_provider = provider; }
    virtual wxString GetMessage() const { return m_message; }
    virtual void SetMessage(const wxString& message) { m_message = message; }
    virtual int GetCurrent() const { return m_current; }
    virtual void SetCurrent(int current) { m_current = current; }
    virtual int GetTotal() const { return m_total; }
    virtual void SetTotal(int total) { m_total = total; }
    virtual bool GetCancel() const { return m_cancel; }
    virtual void SetCancel(bool cancel) { m_cancel = cancel; }

private:
    wxAQProvider* m_provider;
    wxString m_message;
    int m_current = 0;
    int m_total = 0;
    bool m_cancel = false;
};

wxDECLARE_EVENT(wxEVT_AQ_IMAGE, wxAQEvent);
wxDECLARE_EVENT(wxEVT_AQ_PROGRESS, wxAQEvent);

typedef std::vector<wxAQProvider*> wxAQProviderArray;

class wxAQManager : public wxObject {
public:
    // The one manager; the first call creates it and the default provider.
    static wxAQManager* Get();
    // The default provider; null before the first Get() and after
    // DestroyManager().
    static wxAQProvider* GetDefaultProvider();
    // Deletes the manager and every provider (list order). Get() afterwards
    // starts afresh.
    static void DestroyManager();

    // Takes ownership of `provider`.
    void AddProvider(wxAQProvider* provider);
    wxAQProviderArray& GetProviders() { return m_providers; }

    ~wxAQManager() override;

private:
    wxAQManager() = default;
    wxAQProviderArray m_providers;

    wxDECLARE_ABSTRACT_CLASS(wxAQManager);
};

#endif  // INTAKE_ACQUIRE_AQ_MANAGER_H
