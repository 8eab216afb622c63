// The acquisition manager and events. See aq_manager.h.
#include "intake/acquire/aq_manager.h"

#include "intake/acquire/twain_provider.h"

// Keeps a single manager and its default provider behind two file-level pointers. Get creates
// whichever of them is still null and hands the provider to the manager, whose destructor deletes
// all it was given; the event constructors only fill in what a handler reads.
wxIMPLEMENT_ABSTRACT_CLASS(wxAQManager, wxObject);

wxDEFINE_EVENT(wxEVT_AQ_IMAGE, wxAQEvent);
wxDEFINE_EVENT(wxEVT_AQ_PROGRESS, wxAQEvent);

wxAQEvent::wxAQEvent(wxEventType type, wxAQProvider* provider)
    : wxEvent(-1, type), m_provider(provider) {}

wxAQEvent::wxAQEvent(wxEventType type, wxAQProvider* provider, const wxString& message, int current,
                     int total)
    : wxEvent(-1, type),
      m_provider(provider),
      m_message(message),
      m_current(current),
      m_total(total) {}

namespace {
wxAQManager* g_manager = nullptr;
wxAQProvider* g_defaultProvider = nullptr;
}  // namespace

wxAQManager* wxAQManager::Get() {
    if (g_manager == nullptr) g_manager = new wxAQManager;
    if (g_defaultProvider == nullptr) {
        g_defaultProvider = new wxAQTwainProvider;
        g_manager->AddProvider(g_defaultProvider);
    }
    return g_manager;
}

wxAQProvider* wxAQManager::GetDefaultProvider() {
    return g_defaultProvider;
}

void wxAQManager::DestroyManager() {
    delete g_manager;
    g_manager = nullptr;
    // The manager's destructor has already deleted this provider through its list. Clearing the
    // pointer keeps GetDefaultProvider from returning a dead object and lets the next Get create
    // another.
    g_defaultProvider = nullptr;
}

void wxAQManager::AddProvider(wxAQProvider* provider) {
    m_providers.push_back(provider);
}

wxAQManager::~wxAQManager() {
    for (wxAQProvider* provider : m_providers) delete provider;
    m_providers.clear();
}
