// The printer settings of the program's print commands and the editor's page
// setup, kept in the configuration under "PrintData/": Collate, Colour,
// Duplex, NoCopies, Orientation (1 portrait, 2 landscape), PaperId (the
// toolkit's paper code, 1 Letter), PrinterName (empty: the default printer)
// and Quality. Other properties of the print data are not stored.
//
// Thread: GUI thread only (the global configuration object).
#ifndef APP_PRINT_DATA_H
#define APP_PRINT_DATA_H

class wxPrintData;

// Reads the eight keys (with their defaults) into `data`; the rest of `data`
// stays as it was.
void LoadPrintData(wxPrintData& data);
// Writes the eight keys, then flushes the configuration.
void SavePrintData(const wxPrintData& data);

#endif  // APP_PRINT_DATA_H
