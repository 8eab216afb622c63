// PhothecaDocManager: the application's one document manager.
//
// The framework's wxDocManager with the program's own File > New (only the
// catalog formats are offered), File > Close (closes one view of a document
// that has several), the file dialog of File > Open and the choice of a
// catalog format. The main frame hands it every event first, so these answer
// wherever the command comes from.
//
// GUI thread only.
//
// Invariants:
//  (1) A document is never opened twice: the framework finds an open document
//      of the same file by normalised path (wxFileName::SameAs, which also
//      matches the same file reached through links) and activates it instead.
//  (2) The image template is hidden exactly while File > New runs.
//  (3) The last folder moves only to the folder of an existing file chosen
//      in the open dialog (and where other commands set it).
#ifndef APP_DOC_MANAGER_H
#define APP_DOC_MANAGER_H

#include <wx/cmndata.h>
#include <wx/docview.h>

#include <memory>

// A catalog template: accepts a path whose extension, in lower case, equals
// its default extension ("phx", "phb").
class CatalogDocTemplate : public wxDocTemplate {
public:
    using wxDocTemplate::wxDocTemplate;
    bool FileMatchesTemplate(const wxString& path) override;
};

class PhothecaDocManager : public wxDocManager {
public:
    explicit PhothecaDocManager(long flags = 0, bool initialize = true);

    // Opens `path` without a file dialog when a template takes it; a path no
    // template takes is skipped without a message. Returns the document, or
    // null.
    wxDocument* OpenSilently(const wxString& path);

    // The open dialog "Select a file" over the filters of the visible
    // templates. A chosen name that is not an existing file gets "Sorry, could
    // not open this file."; otherwise the last folder becomes the file's folder
    // and the first template that accepts the path is returned (null when none
    // does, silently). `path` holds the chosen file, or is empty.
    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path,
                                      long flags, bool save = false) override;

    // Among the visible templates (one per document and view type name):
    // none gives null, one is returned without asking, more are offered in a
    // "Select Photheca Format" choice in their order.
    wxDocTemplate* SelectDocumentType(wxDocTemplate** templates, int noTemplates,
                                      bool sort = false) override;

    // The dialog or frame that holds the keyboard focus, else the top window.
    wxWindow* FindDialogParent() const;

private:
    void OnFileNew(wxCommandEvent& event);
    void OnFileClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    // Print, Print Setup and Print Preview on the current view's printout
    // (app/printing.h). Print and Print Setup store the print settings back
    // ("PrintData/"); a preview does not.
    void OnPrint(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);
    void OnPreview(wxCommandEvent& event);

    // The settings every preview starts from, made at the first preview.
    std::unique_ptr<wxPrintDialogData> m_previewSettings;

    wxDECLARE_EVENT_TABLE();
};

#endif  // APP_DOC_MANAGER_H
