// The folder scan. See insert_scan.h.
#include "intake/insert_scan.h"

#include "app/app_utils.h"
#include "catalog/image_types.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <set>
#include <sys/stat.h>
#include <utility>

namespace {

// Once m_continue turns false it stays false, and both OnFile and OnDir answer wxDIR_STOP from
// then on. The list and the callback are held by reference, so both must outlive the walk.
class ImageTraverser : public wxDirTraverser {
public:
    ImageTraverser(const wxString& filter, wxArrayString& found, const ScanProgress& progress)
        : m_filter(filter.Lower()), m_found(found), m_progress(progress) {}

    bool Cancelled() const { return !m_continue; }

    // Marks the folder as walked; false when it already was.
    bool Visit(const wxString& path) {
        // stat() follows symbolic links, so a link and its target give the same device and inode
        // pair, and the second emplace reports false. A folder that cannot be examined also counts
        // as walked, which makes OnDir pass over it.
        struct stat status;
        if (::stat(path.fn_str(), &status) != 0) return false;
        return m_visited.emplace(status.st_dev, status.st_ino).second;
    }

    wxDirTraverseResult OnFile(const wxString& path) override {
        if (!m_continue) return wxDIR_STOP;
        const wxString name = path.AfterLast('/');
        if (!name.StartsWith(".")) {
            // The search runs from the end: "a.b.jpg" gives "jpg", while "photo" and "photo." both
            // give an empty extension and are refused.
            const int dot = name.Find('.', true);
            const wxString extension = dot == wxNOT_FOUND ? wxString() : name.Mid(dot + 1);
            if (!extension.empty() && ImageTypeFromExtension(extension) != 0 &&
                (m_filter.empty() || wxMatchWild(m_filter, name.Lower(), false))) {
                m_found.Add(path);
                ++m_foundCount;
            }
        }
        // Hidden and unmatched files count too, so a large folder without a single image still
        // reports and can still be cancelled.
        if (++m_fileCount % 100 == 0) Report();
        return m_continue ? wxDIR_CONTINUE : wxDIR_STOP;
    }

    wxDirTraverseResult OnDir(const wxString& path) override {
        if (!m_continue) return wxDIR_STOP;
        if (path.AfterLast('/').StartsWith(".") || !Visit(path)) return wxDIR_IGNORE;
        m_currentDir = path;
        Report();
        return m_continue ? wxDIR_CONTINUE : wxDIR_STOP;
    }

    wxDirTraverseResult OnOpenError(const wxString& /*path*/) override { return wxDIR_IGNORE; }

private:
    void Report() {
        ++m_updateCount;
        if (!m_progress) return;
        const wxString text = wxString::Format(_("%d found, scanning %s"), m_foundCount,
                                               AbbreviatePath(m_currentDir, 50));
        if (!m_progress(m_updateCount % 100, text)) m_continue = false;
    }

    wxString m_filter;
    wxArrayString& m_found;
    const ScanProgress& m_progress;
    std::set<std::pair<dev_t, ino_t>> m_visited;
    wxString m_currentDir;
    int m_foundCount = 0;
    int m_fileCount = 0;
    int m_updateCount = 0;
    bool m_continue = true;
};

}  // namespace

bool ScanFolderForImages(const wxString& folder, const wxString& filter, bool descend,
                         wxArrayString& found, const ScanProgress& progress) {
    wxLogNull quiet;  // unreadable folders are skipped silently
    wxDir dir(folder);
    // False is kept for a cancelled scan, so a folder that does not open counts as a finished scan
    // with nothing added.
    if (!dir.IsOpened()) return true;
    ImageTraverser traverser(filter, found, progress);
    // Traverse() does not pass the starting folder to OnDir; unless it is marked here, a link back
    // to it would be walked as a new folder.
    traverser.Visit(folder);
    // Files are matched by the traverser, without regard to case.
    dir.Traverse(traverser, wxEmptyString, descend ? wxDIR_FILES | wxDIR_DIRS : wxDIR_FILES);
    return !traverser.Cancelled();
}
