// xbPhotheca: image sets, the query scan, and the keyword table (fulltext).
//
// A query picks one condition that every match must satisfy and walks only the index
// range that can satisfy it (ids, file names, a category, a keyword); every candidate
// is then tested with the whole list by QueryConditionList::Matches, which is the
// meaning of a query. So a walk may only ever give too many candidates, never too
// few: its range is a superset of what the condition accepts.
#include "catalog/xb_photheca.h"
#include "catalog/xb_photheca_internal.h"

#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"

#include <wx/progdlg.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using xbphotheca::Found;
using xbphotheca::Id;

std::string TrimBlanks(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

constexpr std::size_t kWordWidth = 30;

// The progress window of a walk, when the caller gave a parent; it holds the
// catalog's lock counter while it lives, so views that repaint during its updates
// do not read the catalog and move its tables under the walk.
class WalkProgress {
public:
    WalkProgress(ptPhotheca* catalog, wxWindow* parent, const wxString& title,
                 const wxString& message, int maximum, bool full)
        : m_catalog(catalog) {
        m_catalog->Lock(true);
        if (parent == nullptr) return;
        int style = wxPD_CAN_ABORT | wxPD_APP_MODAL;
        if (full) style |= wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;
        m_maximum = maximum < 1 ? 1 : maximum;
        m_dialog = std::make_unique<wxProgressDialog>(title, message, m_maximum, parent, style);
    }
    ~WalkProgress() {
        if (m_dialog) m_dialog->Hide();
        m_dialog.reset();
        m_catalog->Unlock();
    }
    // False when the user aborted.
    bool Update(int value, const wxString& message) {
        if (!m_dialog) return true;
        if (value > m_maximum) value = m_maximum;
        if (value < 0) value = 0;
        return m_dialog->Update(value, message);
    }

private:
    ptPhotheca* m_catalog;
    std::unique_ptr<wxProgressDialog> m_dialog;
    int m_maximum = 1;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Keywords

bool xbPhotheca::InsertKeywords(long id, const wxArrayString& words) {
    xbDbf* t = Table(XB_TABLE_FULLTEXT);
    if (t == nullptr) return false;
    bool ok = true;
    for (const wxString& word : words) {
        const std::string key = KeyText(word, kWordWidth);
        if (Index(XB_TABLE_FULLTEXT, 2)->FindKey(key + Id(id)) == XB_FOUND) continue;
        t->BlankRecord();
        t->PutField("WORD", key);
        t->PutField("IMAGEID", Id(id));
        int rc = t->AppendRecord();
        if (rc != XB_NO_ERROR) {
            ok = EngineError(rc);
            break;
        }
    }
    t->Flush();
    return ok;
}

bool xbPhotheca::DeleteKeywords(long id) {
    xbDbf* t = Table(XB_TABLE_FULLTEXT);
    if (t == nullptr) return false;
    xbNdx* byImage = Index(XB_TABLE_FULLTEXT, 1);
    int rc;
    for (rc = byImage->FindKey(Id(id)); rc == XB_FOUND; rc = byImage->FindKey(Id(id))) {
        rc = t->DeleteRecord();
        if (rc != XB_NO_ERROR) break;
    }
    t->Flush();
    if (rc == XB_NOT_FOUND || rc == XB_EOF) return true;
    return EngineError(rc);
}

bool xbPhotheca::HasKeyword(long id, const wxString& word) {
    if (Table(XB_TABLE_FULLTEXT) == nullptr) return false;
    // Exactly as stored (keywords are stored lower case).
    return Index(XB_TABLE_FULLTEXT, 2)->FindKey(KeyText(word, kWordWidth) + Id(id)) == XB_FOUND &&
           !Table(XB_TABLE_FULLTEXT)->RecordDeleted();
}

void xbPhotheca::KeywordRun(const wxString& word, ptIdListImageSet* set) {
    xbDbf* t = Table(XB_TABLE_FULLTEXT);
    xbNdx* byWord = Index(XB_TABLE_FULLTEXT, 0);
    wxString wanted = word;
    wanted.Trim(true).Trim(false);
    for (int rc = byWord->FindKey(ToBytes(word)); Found(rc); rc = byWord->GetNextKey()) {
        wxString stored = GetText(t, "WORD");
        stored.Trim(true).Trim(false);
        if (!stored.IsSameAs(wanted, false)) break;
        const long id = std::strtol(t->GetField("IMAGEID").c_str(), nullptr, 10);
        if (!set->Contains(id)) set->AddId(id);
    }
}

ptImageSet* xbPhotheca::CreateImageSet(const wxString& word) {
    auto* set = new ptIdListImageSet(this);
    if (Table(XB_TABLE_FULLTEXT) != nullptr) KeywordRun(word, set);
    return set;
}

ptImageSet* xbPhotheca::CreateKeywordImageSet(const wxArrayString& words, bool all) {
    auto* set = new ptIdListImageSet(this);
    if (Table(XB_TABLE_FULLTEXT) == nullptr || words.IsEmpty()) return set;
    if (!all) {
        for (const wxString& word : words) KeywordRun(word, set);
        return set;
    }
    // Every word: the images of the first word that hold each of the others.
    std::unique_ptr<ptIdListImageSet> first(new ptIdListImageSet(this));
    KeywordRun(words[0], first.get());
    for (long id : first->GetIds()) {
        bool every = true;
        for (size_t w = 1; w < words.GetCount() && every; ++w) every = HasKeyword(id, words[w]);
        if (every && !set->Contains(id)) set->AddId(id);
    }
    return set;
}

// ---------------------------------------------------------------------------------------
// Image sets and the query scan

ptImageSet* xbPhotheca::GetAllImages() { return new xbAllImagesSet(this); }

ptImageSet* xbPhotheca::Query(const QueryConditionList& conditions, bool hideDeleted,
                              wxWindow* progressParent) {
    auto* set = new ptIdListImageSet(this);
    if (Table(XB_TABLE_IMAGEINFO) == nullptr) return set;

    // A condition every match must satisfy: the list is combined strictly from left to
    // right, so condition i decides only when every later condition is joined by "and"
    // (an "or" anywhere after it can accept what it refuses), and i itself is the first
    // or joined by "and".
    const QueryCondition* pick = nullptr;
    std::vector<const QueryCondition*> necessary;
    const size_t count = conditions.GetCount();
    size_t lastOr = 0;  // conditions before this one are followed by a non-"and"
    for (size_t i = 1; i < count; ++i)
        if (conditions[i].GetConjunction() != QUERY_AND) lastOr = i;
    for (size_t i = lastOr; i < count; ++i) {
        const QueryCondition& c = conditions[i];
        if (i > 0 && c.GetConjunction() != QUERY_AND) continue;
        necessary.push_back(&c);
        if (pick != nullptr) continue;
        const int op = c.GetOperator();
        const bool range = op == QUERY_OP_EQUAL || op == QUERY_OP_LESS || op == QUERY_OP_LESS_EQUAL ||
                           op == QUERY_OP_GREATER || op == QUERY_OP_GREATER_EQUAL;
        if (c.GetFieldKind() == QUERY_KIND_GENERAL && range &&
            (c.GetFieldId() == QUERY_FIELD_ID || (c.GetFieldId() == QUERY_FIELD_FILENAME && m_utf8)))
            pick = &c;
        else if ((c.GetFieldKind() == QUERY_KIND_CATEGORY || c.GetFieldKind() == QUERY_KIND_KEYWORD) &&
                 op == QUERY_OP_EQUAL)
            pick = &c;
    }

    auto candidate = [&](ptImageInfo* record) {
        if (record->GetImageId() == 0) return;
        if (!conditions.Matches(this, record)) return;
        if (hideDeleted && IsImageDeleted(record->GetImageId())) return;
        set->AddId(record->GetImageId());
    };
    xbDbf* info = Table(XB_TABLE_IMAGEINFO);

    if (pick == nullptr) {
        // Full walk in id order from the first id above the default entry.
        const long total = GetImageCount();
        WalkProgress progress(this, progressParent, _("Querying Photheca..."),
                              wxString::Format(_("Scanning record 0 of %ld"), total - 1),
                              static_cast<int>(total - 1), true);
        xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
        long counter = 0;
        for (int rc = byId->FindKey(Id(1)); Found(rc) || rc == XB_NOT_FOUND; rc = byId->GetNextKey()) {
            if ((counter % 100 == 0 || counter == total - 1) &&
                !progress.Update(static_cast<int>(counter),
                                 wxString::Format(_("Scanning record %ld of %ld"), counter, total - 1)))
                break;
            ++counter;
            xbImageInfo record(this);
            ReadImageRecord(&record);
            candidate(&record);
        }
        return set;
    }

    const int kind = pick->GetFieldKind();
    const int op = pick->GetOperator();
    WalkProgress progress(this, progressParent, _("Querying Photheca..."), _("0 records scanned"), 1000,
                          false);
    long counter = 0;
    auto report = [&]() {
        bool go = counter % 100 != 0 ||
                  progress.Update(static_cast<int>(counter % 1000),
                                  wxString::Format(_("%ld records scanned"), counter));
        ++counter;
        return go;
    };

    if (kind == QUERY_KIND_GENERAL) {
        const bool byFileName = pick->GetFieldId() == QUERY_FIELD_FILENAME;
        xbNdx* index = Index(XB_TABLE_IMAGEINFO, byFileName ? 1 : 0);
        const char* field = byFileName ? "FILENAME" : "IMAGEID";
        wxString text = pick->GetValue();
        text.Trim(true).Trim(false);
        const std::string key = byFileName ? KeyText(text, 50) : Id(std::strtol(text.mb_str(), nullptr, 10));
        const std::string wanted = TrimBlanks(key);
        // An upper bound on the same field among the necessary conditions ends a walk
        // that goes up from its key.
        std::string bound;
        int boundOp = -1;
        if (op == QUERY_OP_GREATER || op == QUERY_OP_GREATER_EQUAL) {
            for (const QueryCondition* c : necessary) {
                if (c == pick || c->GetFieldKind() != QUERY_KIND_GENERAL || c->GetFieldId() != pick->GetFieldId() ||
                    (c->GetOperator() != QUERY_OP_LESS && c->GetOperator() != QUERY_OP_LESS_EQUAL))
                    continue;
                wxString v = c->GetValue();
                v.Trim(true).Trim(false);
                bound = TrimBlanks(byFileName ? KeyText(v, 50) : Id(std::strtol(v.mb_str(), nullptr, 10)));
                boundOp = c->GetOperator();
                break;
            }
        }
        int rc;
        if (op == QUERY_OP_LESS || op == QUERY_OP_LESS_EQUAL) {
            rc = index->GetFirstKey();
        } else {
            rc = index->FindKey(key);
            // "=" needs the key itself; ">" and ">=" go on from the next greater key
            // when the value is no key.
            if (rc == XB_NOT_FOUND && op != QUERY_OP_EQUAL) rc = XB_NO_ERROR;
            if (op == QUERY_OP_GREATER)
                while (Found(rc) && TrimBlanks(info->GetField(field)) == wanted) rc = index->GetNextKey();
        }
        for (; Found(rc); rc = index->GetNextKey()) {
            if (!report()) break;
            const std::string value = TrimBlanks(info->GetField(field));
            const int c = value.compare(wanted);
            const bool inRange = op == QUERY_OP_EQUAL ? c == 0
                                 : op == QUERY_OP_LESS ? c < 0
                                 : op == QUERY_OP_LESS_EQUAL ? c <= 0
                                 : op == QUERY_OP_GREATER ? c > 0
                                                          : c >= 0;
            if (!inRange) break;
            if (boundOp == QUERY_OP_LESS ? value.compare(bound) >= 0
                                         : boundOp == QUERY_OP_LESS_EQUAL && value.compare(bound) > 0)
                break;
            if (std::strtol(info->GetField("IMAGEID").c_str(), nullptr, 10) == 0) continue;
            xbImageInfo record(this);
            ReadImageRecord(&record);
            candidate(&record);
        }
        return set;
    }

    // Category or keyword: walk the member records, fetch each entry.
    const bool byCategory = kind == QUERY_KIND_CATEGORY;
    xbDbf* members = Table(byCategory ? XB_TABLE_CATEGORY : XB_TABLE_FULLTEXT);
    xbNdx* index = Index(byCategory ? XB_TABLE_CATEGORY : XB_TABLE_FULLTEXT, 0);
    const std::string key = byCategory ? Id(std::strtol(pick->GetValue().mb_str(), nullptr, 10))
                                       : KeyText(pick->GetValue().Lower(), kWordWidth);
    const char* field = byCategory ? "CATID" : "WORD";
    for (int rc = index->FindKey(key); Found(rc); rc = index->GetNextKey()) {
        if (members->GetField(field) != key) break;
        if (!report()) break;
        const long id = std::strtol(members->GetField("IMAGEID").c_str(), nullptr, 10);
        if (id == 0) continue;
        std::unique_ptr<ptImageInfo> record(GetImageInfo(id));
        if (record) candidate(record.get());
    }
    return set;
}
