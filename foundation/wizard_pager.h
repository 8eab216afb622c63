// kvWizardPager: the page area and button row of every wizard in the program.
// It holds the pages in a simple book (one page shown, the area as large as
// the largest page needs) above the row "&Help", a stretching gap,
// "<< &Back", "&Next >>" (on the last page "&Finish") and "Cancel".
//
// The owner fills the pages it asks for with AddPage, gives a rule that says
// whether the shown page lets the user go on, and the action that Finish
// runs. Help and Cancel are left to the dialog (their clicks travel up to it).
//
// Thread: GUI thread only. The pages and buttons are the pager's children.
//
// Invariants:
//  (1) Exactly one page is shown once Start ran.
//  (2) Back is enabled past the first page, Next (or Finish) while the rule
//      allows the shown page; the owner's leave check still runs on Next and
//      its own checks (its Ok) on Finish.
//  (3) The keyboard is in the first control of the page shown: each time the
//      wizard is shown modally, and on the page Next or Back shows.
#ifndef FOUNDATION_WIZARD_PAGER_H
#define FOUNDATION_WIZARD_PAGER_H

#include <wx/panel.h>

#include <functional>
#include <vector>

class kvColoredStaticText;
class wxButton;
class wxColour;
class wxSimplebook;
class wxSizer;
class wxIdleEvent;
class wxUpdateUIEvent;

class kvWizardPager : public wxPanel {
public:
    // `backId` and `nextId` are the ids of the Back and Next buttons.
    kvWizardPager(wxWindow* parent, int backId, int nextId);
    ~kvWizardPager() override;

    // A new empty page after the others, for the owner to fill (give it a
    // sizer); hidden until it is the shown page.
    wxPanel* AddPage();
    // Whether the user may leave page `page` forward; without one, always.
    void SetCanAdvance(std::function<bool(int page)> rule);
    // What Next asks before it leaves page `page` forward: false keeps the
    // page (the check has told the user why). Finish runs the finish action.
    void SetLeaveCheck(std::function<bool(int page)> check);
    // What Finish on the last page does (typically the dialog's Ok).
    void SetFinish(std::function<void()> finish);
    // Shows the first page (invariant 1). REQUIRES: every page is filled; the
    // owner fits itself after this.
    void Start();

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetCurrentPage() const { return m_current; }
    wxPanel* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    wxButton* GetNextButton() const { return m_next; }
    wxButton* GetBackButton() const { return m_back; }
    bool IsLastPage() const { return m_current == GetPageCount() - 1; }
    // The rule for the shown page.
    bool CanAdvance() const;

    // Shows page `index` (0 .. count - 1) and labels Next for it.
    void ShowPage(int index);
    // Next: the following page, or the finish action on the last one. The
    // new page's first control takes the keyboard.
    void Advance();
    // Back: the page before, its first control taking the keyboard; nothing
    // on the first.
    void GoBack();

private:
    // Gives the keyboard to the shown page's first control that takes it.
    void FocusShownPage();
    // Grows the window when the shown page needs more room than it has.
    void GrowToShownPage();
    void OnNext(wxCommandEvent& event);
    void OnBack(wxCommandEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);
    void OnUpdateBack(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);

    wxSimplebook* m_book = nullptr;
    wxButton* m_back = nullptr;
    wxButton* m_next = nullptr;
    std::vector<wxPanel*> m_pages;
    int m_current = -1;
    std::function<bool(int)> m_canAdvance;
    std::function<bool(int)> m_leaveCheck;
    std::function<void()> m_finish;
};

// The heading at the top of a wizard page: `text` a size larger than the
// page's font, in `colour`. The larger size is part of the label's text, not
// a font set on it: a page stays hidden until it is shown, and the toolkit
// measures a hidden label in its new font only rounds after it is shown,
// which would give the heading too little room.
kvColoredStaticText* kvWizardHeading(wxWindow* page, const wxString& text, const wxColour& colour);

// A page added to `pager` with a vertical sizer that starts with `heading`
// (kvWizardHeading in `colour`); `fill` adds the page's rows below it. The
// page then takes the sizer and fits to it.
wxPanel* kvAddHeadedWizardPage(kvWizardPager* pager, const wxString& heading,
                               const wxColour& colour,
                               const std::function<void(wxPanel* page, wxSizer* sizer)>& fill);

#endif  // FOUNDATION_WIZARD_PAGER_H
