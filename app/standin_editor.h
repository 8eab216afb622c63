// STAND-IN until the image editor (editor/) is built: the image-file document
// template the application registers third, and the editor's undo budget
// that start-up sets. Delete this file when editor/ provides the real
// classes.
//
// Opening an image file through the stand-in says that the editor is not
// available and leaves no document behind.
#ifndef APP_STANDIN_EDITOR_H
#define APP_STANDIN_EDITOR_H

#include "app/view.h"

#include <wx/arrstr.h>
#include <wx/docview.h>

#include <cstdint>

// The editor's undo budget in bytes; 0 means no limit.
extern std::uint64_t UndoMemoryLimit;

// A document template that accepts a path by its extension, compared without
// regard to case with the entries of its list.
class imImageDocTemplate : public wxDocTemplate {
public:
    using wxDocTemplate::wxDocTemplate;

    void AddExtension(const wxString& extension) { m_extensions.push_back(extension); }
    const wxArrayString& GetExtensions() const { return m_extensions; }

    bool FileMatchesTemplate(const wxString& path) override;

private:
    wxArrayString m_extensions;
};

class imImageDocument : public wxDocument {
public:
    // Reports that the editor is not available and refuses.
    bool OnCreate(const wxString& path, long flags) override;

private:
    wxDECLARE_DYNAMIC_CLASS(imImageDocument);
};

class imImageView : public PhothecaView {
private:
    wxDECLARE_DYNAMIC_CLASS(imImageView);
};

#endif  // APP_STANDIN_EDITOR_H
