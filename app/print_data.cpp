// The stored printer settings. See print_data.h.
#include "app/print_data.h"

#include <wx/cmndata.h>
#include <wx/config.h>

// Copies eight printer settings from the global configuration into a wxPrintData, and
// SavePrintData copies them back under the same keys. Flags and enumerations travel as plain
// numbers, so both functions must agree on each key and its type.
void LoadPrintData(wxPrintData& data) {
    wxConfigBase* config = wxConfigBase::Get();
    data.SetCollate(config->ReadLong("PrintData/Collate", 0) != 0);
    data.SetColour(config->ReadLong("PrintData/Colour", 0) != 0);
    data.SetDuplex(static_cast<wxDuplexMode>(config->ReadLong("PrintData/Duplex", 0)));
    // Defaults to one copy when nothing has been stored yet.
    data.SetNoCopies(static_cast<int>(config->ReadLong("PrintData/NoCopies", 1)));
    data.SetOrientation(
        static_cast<wxPrintOrientation>(config->ReadLong("PrintData/Orientation", wxPORTRAIT)));
    data.SetPaperId(
        static_cast<wxPaperSize>(config->ReadLong("PrintData/PaperId", wxPAPER_LETTER)));
    data.SetPrinterName(config->Read("PrintData/PrinterName", wxString()));
    data.SetQuality(static_cast<wxPrintQuality>(config->ReadLong("PrintData/Quality", -1)));
}

// Mirrors LoadPrintData key by key; a setting added to one has to be added to the other.
void SavePrintData(const wxPrintData& data) {
    wxConfigBase* config = wxConfigBase::Get();
    // Written as 1 or 0 because the flag is read back with ReadLong.
    config->Write("PrintData/Collate", data.GetCollate() ? 1L : 0L);
    config->Write("PrintData/Colour", data.GetColour() ? 1L : 0L);
    config->Write("PrintData/Duplex", static_cast<long>(data.GetDuplex()));
    config->Write("PrintData/NoCopies", static_cast<long>(data.GetNoCopies()));
    config->Write("PrintData/Orientation", static_cast<long>(data.GetOrientation()));
    config->Write("PrintData/PaperId", static_cast<long>(data.GetPaperId()));
    config->Write("PrintData/PrinterName", data.GetPrinterName());
    config->Write("PrintData/Quality", static_cast<long>(data.GetQuality()));
    config->Flush();
}
