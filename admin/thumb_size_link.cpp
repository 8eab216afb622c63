// Keeping thumbnail size fields and sliders in step. See thumb_size_link.h.
#include "admin/thumb_size_link.h"

#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <climits>
#include <cstdlib>

// Keeps a width and a height field in step with their sliders. A scroll event enters OnScroll, a
// text event OnText; each finds the dimension by control id, updates its partner control and, with
// the lock checked, the other dimension. m_updating, shared by both handlers, stops their own
// writes from starting another round, and Ready() gates every entry. LeadingNumber turns field
// text into slider positions, so "128px" gives 128.
int LeadingNumber(const wxString& text) {
    const long value = std::strtol(text.utf8_str().data(), nullptr, 10);
    // Matters where long is wider than int: "3000000000" would otherwise be cut down to an
    // unrelated number by the cast.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool ThumbSizeLink::Ready() const {
    return widthText != nullptr && heightText != nullptr && widthSlider != nullptr &&
           heightSlider != nullptr && lock != nullptr && !m_held;
}

void ThumbSizeLink::SyncSliders() {
    if (!Ready()) return;
    widthSlider->SetValue(LeadingNumber(widthText->GetValue()));
    heightSlider->SetValue(LeadingNumber(heightText->GetValue()));
}

void ThumbSizeLink::OnScroll(wxScrollEvent& event) {
    if (!Ready() || m_updating) return;
    const bool width = event.GetId() == widthSlider->GetId();
    if (!width && event.GetId() != heightSlider->GetId()) return;
    // wxTextCtrl::SetValue sends wxEVT_TEXT before it returns, so OnText runs inside this call and
    // must find the flag set.
    m_updating = true;
    const wxString text = wxString::Format("%d", event.GetPosition());
    (width ? widthText : heightText)->SetValue(text);
    if (lock->GetValue()) {
        (width ? heightText : widthText)->SetValue(text);
        (width ? heightSlider : widthSlider)->SetValue(event.GetPosition());
    }
    m_updating = false;
}

void ThumbSizeLink::OnText(wxCommandEvent& event) {
    // Comes before the early returns so that other handlers still receive the event when the link
    // ignores it.
    event.Skip();
    if (!Ready() || m_updating) return;
    const bool width = event.GetId() == widthText->GetId();
    if (!width && event.GetId() != heightText->GetId()) return;
    m_updating = true;
    wxTextCtrl* field = width ? widthText : heightText;
    const int value = LeadingNumber(field->GetValue());
    (width ? widthSlider : heightSlider)->SetValue(value);
    if (lock->GetValue()) {
        (width ? heightSlider : widthSlider)->SetValue(value);
        (width ? heightText : widthText)->SetValue(field->GetValue());
    }
    m_updating = false;
}
