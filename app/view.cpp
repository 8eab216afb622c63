// PhothecaView. See view.h.
#include "app/view.h"

wxIMPLEMENT_DYNAMIC_CLASS(PhothecaView, wxView);

void PhothecaView::OnDraw(wxDC* /*dc*/) {}
