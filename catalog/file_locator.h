// File locator: the callback through which a catalog asks for a missing image file.
//
// An entry that refers to an image file where it lies may find the file gone (moved,
// renamed, on a volume that is not mounted). ptPhotheca::LocateImageFile and
// ptPhotheca::GetImageStream then ask the locator the caller handed in for a better
// path; callers that must not ask (batch work, derived fields) pass none. The
// catalog calls the locator in a loop: after each true answer it tests whether the
// new path names an existing file and asks again when it does not; the first false
// answer ends the search with an empty result. A locator needs no loop of its own.
//
// FileLocator is the application's locator: it rings the bell and asks the user
// through the "Locate File" dialog. That dialog belongs to the application shell,
// which the catalog does not know, so the shell installs the function that runs it
// (SetDialog) at start-up; without one installed, Locate gives up at once.
//
// Thread: GUI thread.
#ifndef CATALOG_FILE_LOCATOR_H
#define CATALOG_FILE_LOCATOR_H

#include <wx/string.h>

#include <functional>

class wxWindow;

class ptFileLocator {
public:
    virtual ~ptFileLocator() = default;

    // Asked with the volume label of the medium that held the file when it was
    // catalogued (may be empty) and the full path at which the file was expected.
    // True: `path` now holds a new full path to try. False: give up; `path` is left
    // as it was.
    virtual bool Locate(const wxString& volumeLabel, wxString& path) = 0;
};

class FileLocator : public ptFileLocator {
public:
    // Runs the "Locate File" dialog modally over `parent` with the expected `path` and
    // the medium's `volumeLabel`; true with the dialog's chosen path in `chosen` when
    // it ended with OK, false otherwise. The dialog is destroyed before it returns.
    using Dialog = std::function<bool(wxWindow* parent, const wxString& path,
                                      const wxString& volumeLabel, wxString& chosen)>;

    // Binds the locator to the window over which the dialog is shown (not owned).
    explicit FileLocator(wxWindow* parent) : m_parent(parent) {}

    // Rings the bell, then asks the installed dialog once: true with `path` set to the
    // chosen path when the user confirms; false with `path` unchanged otherwise (also
    // when no dialog is installed).
    bool Locate(const wxString& volumeLabel, wxString& path) override;

    // Installs the dialog every FileLocator shows (an empty function removes it).
    static void SetDialog(Dialog dialog);

    // Whether the user gave up in the dialog (Cancel, Escape, closed): an empty
    // result is then the user's answer, not a failure to report.
    bool Declined() const { return m_declined; }
    // Whether the user confirmed a path in the dialog at least once: when the
    // catalog's call then has a file, the entry has moved to it.
    bool Answered() const { return m_answered; }

private:
    wxWindow* m_parent;
    bool m_declined = false;
    bool m_answered = false;
};

#endif  // CATALOG_FILE_LOCATOR_H
