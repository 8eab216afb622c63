// xbPhotheca::Pack: compacts the tables in place, removes records and files that
// belong to no entry, reporting through the catalog's progress interface; and the
// update of an earlier version's indexes at an open (UpgradeIndexFormats).
#include "catalog/progress.h"
#include "catalog/xb_photheca.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The engine's status callbacks carry no context: one Pack runs at a time, and these
// are its report, the label of the table being packed and the index being rebuilt.
ptProgress* g_progress = nullptr;
wxString g_label;
int g_indexNumber = 0;

int Percent(long item, long total) {
    return total == 0 ? 0 : static_cast<int>(item * 100 / total);
}

void PackStatusCallback(long item, long total) {
    if (g_progress == nullptr) return;
    g_progress->Update(0, Percent(item, total),
                       wxString::Format(_("Packing %s table..."), g_label));
}

void IndexStatusCallback(long item, long total) {
    if (g_progress == nullptr) return;
    g_progress->Update(0, Percent(item, total),
                       wxString::Format(_("Rebuilding %s index %d..."), g_label, g_indexNumber));
    if (item == total) ++g_indexNumber;
}

struct PackStep {
    int table;
    bool removeUnattached;  // else pack
    const char* label;
};

const PackStep kFullPack[] = {
    {XB_TABLE_IMAGEINFO, false, "Image Info"},
    {XB_TABLE_FULLTEXT, true, "Keywords"},
    {XB_TABLE_FULLTEXT, false, "Keywords"},
    {XB_TABLE_ATTR, false, "Attributes"},
    {XB_TABLE_ATTRVALUE, true, "Attribute Values"},
    {XB_TABLE_ATTRVALUE, false, "Attribute Values"},
    {XB_TABLE_ATTRSTRING, false, "Attribute Strings"},
    {XB_TABLE_CATDEF, false, "Category Definitions"},
    {XB_TABLE_CATEGORY, true, "Categories"},
    {XB_TABLE_CATEGORY, false, "Categories"},
    {XB_TABLE_QUERY, false, "Saved Queries"},
};

}  // namespace

bool xbPhotheca::PackTable(int table, const wxString& label) {
    g_progress->Update(0, 0, wxString::Format(_("Packing %s table..."), label));
    g_label = label;
    g_indexNumber = 0;
    xbDbf* t = Table(table);
    int rc = t->PackDatabase(xbF_SETLKW, PackStatusCallback, IndexStatusCallback);
    t->Flush();
    if (rc != XB_NO_ERROR) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(_("Error packing ") + "%s (%d)", label, rc) + "\n" +
                     wxString(t->GetLastErrorText().c_str(), wxConvFile));
        return false;
    }
    return true;
}

void xbPhotheca::RemoveUnattachedRecords(const wxString& label, int table, int index) {
    xbDbf* t = Table(table);
    xbNdx* ix = Index(table, index);
    const long total = t->NoOfRecords();
    g_progress->Update(0, 0, wxString::Format(_("Removing unattached records from %s"), label));
    long i = 0;
    int rc = ix->GetFirstKey();
    while (rc == XB_NO_ERROR || rc == XB_FOUND || rc == XB_NOT_FOUND) {
        ++i;
        if (i == 1 || i % 100 == 0 || i == total)
            g_progress->Update(0, static_cast<int>(total ? i * 100 / total : 0));
        const long id = std::strtol(t->GetField("IMAGEID").c_str(), nullptr, 10);
        const std::string key = ix->GetCurrentKey();
        if (FindImageRecord(id) != XB_FOUND) {
            if (t->DeleteRecord() != XB_NO_ERROR) break;
            // Find the place again: the next pair at or after the deleted one's key.
            rc = ix->FindKey(key);
            continue;
        }
        rc = ix->GetNextKey();
    }
    g_progress->Update(0, 100);
    t->Flush();
}

void xbPhotheca::RemoveUnattachedFiles() {
    g_progress->Update(0, 0, _("Removing unattached images..."));
    long count = 0;
    int gauge = 0;
    for (const char* which : {"images", "thumbnails"}) {
        const wxString folder = FolderName(which);
        wxDir dir;
        if (!wxDir::Exists(folder) || !dir.Open(folder)) continue;
        wxArrayString names;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
             more = dir.GetNext(&name))
            names.Add(name);
        dir.Close();
        for (const wxString& file : names) {
            if (++count % 100 == 0) {
                gauge = gauge >= 90 ? 0 : gauge + 10;
                g_progress->Update(0, gauge);
            }
            // Only the catalog's own names: ten digits, a dot, an extension.
            bool own = file.length() >= 12 && file[10] == '.';
            for (size_t k = 0; own && k < 10; ++k) own = file[k] >= '0' && file[k] <= '9';
            if (!own) continue;
            const long id = std::strtol(file.Left(10).mb_str(), nullptr, 10);
            if (FindImageRecord(id) != XB_FOUND) wxRemoveFile(folder + "/" + file);
        }
    }
}

bool xbPhotheca::Pack(int options) {
    if (Table(XB_TABLE_IMAGEINFO) == nullptr) return EngineError(XB_NOT_OPEN);
    m_fieldTypes.clear();
    ForgetLiveIds();
    const bool full = (options & PHOTHECA_PACK_ALL_TABLES) != 0;
    // The catalog stays locked while the report lets the event loop run, so a view
    // that repaints does not move the tables under the pack. Row 0 follows the step,
    // row 1 the steps done.
    Lock(true);
    std::unique_ptr<ptProgress> progress = ptProgress::Create(nullptr);
    progress->Begin(_("Packing Photheca"), wxString(), {100, full ? 12 : 2},
                    PROGRESS_WHOLE_PROGRAM);
    g_progress = progress.get();
    auto finish = [&](bool result) {
        g_progress = nullptr;
        progress.reset();
        Unlock();
        return result;
    };
    if (!progress->Update(1, 0, _("Overall progress"))) return finish(true);
    int done = 0;
    const int steps = full ? 11 : 1;
    for (int s = 0; s < steps; ++s) {
        if (s > 0 && !progress->Update(1, done)) return finish(true);
        const PackStep& step = kFullPack[s];
        const wxString label = wxGetTranslation(step.label);
        if (step.removeUnattached) {
            RemoveUnattachedRecords(label, step.table, 1);
        } else if (!PackTable(step.table, label)) {
            return finish(false);
        }
        ++done;
    }
    if (!progress->Update(1, done)) return finish(true);
    RemoveUnattachedFiles();
    return finish(true);
}

bool xbPhotheca::UpgradeIndexFormats() {
    // An earlier version's deletes left emptied leaves in its indexes, which today's rule
    // reads as damage: each such index is brought to the rule once, here, and is read by
    // the earlier rule until then (a catalog that cannot be written keeps it so).
    struct Earlier {
        xbNdx* index;
        long pairs;
    };
    std::vector<Earlier> earlier;
    long total = 0;
    for (int t = 0; t < XB_TABLE_COUNT; ++t) {
        if (!m_tables[t] || m_tables[t]->IsReadOnly()) continue;
        for (const auto& index : m_indexes[t]) {
            if (index->HasFormatMark()) continue;
            earlier.push_back({index.get(), m_tables[t]->NoOfRecords()});
            total += earlier.back().pairs;
        }
    }
    if (earlier.empty()) return true;
    auto position = [](long pairs) {
        return static_cast<int>(std::min<long>(pairs, std::numeric_limits<int>::max() - 1));
    };
    std::unique_ptr<ptProgress> progress = ptProgress::Create(nullptr);
    progress->Begin(_("Opening Photheca"), _("Updating the indexes of an earlier version..."),
                    {position(total) + 1}, PROGRESS_WHOLE_PROGRAM | PROGRESS_AFTER_DELAY);
    long done = 0;
    for (const Earlier& one : earlier) {
        bool stopped = false;
        const int rc = one.index->UpgradeFormat(
            [&](long pairs) { return progress->Update(0, position(done + pairs)); }, stopped);
        // Cancel: the indexes not yet updated are read by the earlier rule, and the next
        // open updates them.
        if (stopped) break;
        if (rc != XB_NO_ERROR) {
            const wxString detail = EngineDetail(rc);
            const wxString name(one.index->GetName().c_str(), wxConvFile);
            progress.reset();
            Close();
            SetError(PHOTHECA_ERR_FILE_OPEN, "Unable to open " + name + ".ndx" + detail);
            return false;
        }
        done += one.pairs;
    }
    return true;
}
