// Typed text entry: kvRTypeTextCtrl limits what can be typed by its rtype
// (rtype.h); kvRTypeValidator enforces the same limits on the window it is
// attached to (text control, combo box or list box), keeps "U" and "Y" texts in
// upper case, checks the value when the window loses the focus and when its
// dialog validates, and moves the value between a text variable and the
// window, storing it in the rtype's stored form.
//
// Usual pattern: a dialog creates the control with an rtype and a validator
// built as a temporary with an rtype and a pointer to the dialog's variable
// (or none, when the dialog reads the control itself). Control and validator
// take their own rtypes, which may differ.
//
// Event routing: the framework offers each event of a window to its validator
// first. The control's own key and text handlers act only when the control
// has no validator; with one, the validator's handlers do the work.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) A typed character (code 32-126) is dropped with a bell when the field is
//      full (length minus selection reaches the maximum) or the character is
//      not allowed; every other key (control keys, codes of 128 and above, a
//      letter with Alt or Ctrl, which is a command of the window: a button's
//      mnemonic, an accelerator) passes. Pasted text is not filtered; it is
//      checked on focus loss. A dropped character changes nothing: the text,
//      its selection and whatever follows the text stay as they were.
//  (2) Text is never changed from inside the field's own change event:
//      upper-casing is deferred with CallAfter and reads the text as it is
//      then, so no typed character is lost.
//  (3) A failed check rings the bell (unless validator bells are off), logs its
//      message as an error and gives the field the focus back at the next idle
//      time (its text selected once the message's box has closed, as every
//      box over a dialog leaves it: message_box.h). Until the focus is back no other field checks
//      itself on focus loss, and a field checks on focus loss only when the focus went to another
//      window of the same top-level window (not to an error message box, another program or
//      nowhere, and not to a Cancel button), so an error and its message box never fight over the
//      focus.
//  (4) TransferFromWindow stores the stored form of the text; an untyped rtype,
//      which has no stored form, stores the text as it is.
#ifndef FOUNDATION_RTYPE_CTRL_H
#define FOUNDATION_RTYPE_CTRL_H

#include <wx/textctrl.h>
#include <wx/validate.h>

class kvRTypeTextCtrl : public wxTextCtrl {
public:
    // For creation by name: no window, an empty rtype and no limits.
    kvRTypeTextCtrl();
    // Creates the native control with `style` plus a sunken border and the
    // validator (the framework keeps a clone). With the default size its width
    // is the text extent of (maximum length + 1) letters 'M', the maximum
    // counted as at most 40 so that long fields still fit on a screen (a field
    // without a limit counts as 40 too).
    kvRTypeTextCtrl(wxWindow* parent, wxWindowID id, const wxString& rtype,
                    const wxString& value = wxString(), const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0,
                    const wxValidator& validator = wxDefaultValidator);
    ~kvRTypeTextCtrl() override;

    const wxString& GetRType() const { return m_rtype; }
    int GetMaxLength() const { return m_maxLength; }
    const wxString& GetAllowedChars() const { return m_allowedChars; }

    // The widest default width, in letters 'M'.
    static constexpr int kMaxDefaultWidthChars = 40;

private:
    // A key's key-down and its character, each refused by invariant (1).
    void OnKey(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);
    void ApplyUpperCase();

    bool m_inTextUpdate = false;
    bool m_updatePending = false;
    int m_maxLength = 0;
    wxString m_rtype;
    wxString m_allowedChars;

    wxDECLARE_DYNAMIC_CLASS(kvRTypeTextCtrl);
    wxDECLARE_EVENT_TABLE();
};

class kvRTypeValidator : public wxValidator {
public:
    // For creation by name: an empty rtype, no limits, no variable.
    kvRTypeValidator();
    // `value` (may be null) is the dialog's variable; it must outlive the
    // validator's window.
    explicit kvRTypeValidator(const wxString& rtype, wxString* value = nullptr);
    // Copies rtype, variable, limits and window; the state flags start clear.
    kvRTypeValidator(const kvRTypeValidator& other);
    ~kvRTypeValidator() override;

    wxObject* Clone() const override;
    bool Copy(const kvRTypeValidator& other);

    // True when the window's text is valid for the rtype; a window that is not
    // a text window is always valid. A "T" rtype first puts the stored form of
    // the text into the window. On failure see invariant (3).
    bool Validate(wxWindow* parent) override;
    // Whether Validate would pass, judged quietly: no bell, no message, no
    // focus moved and the text left as it is. For checks the user did not
    // ask for (a live preview of the value being typed).
    bool IsTextValid() const;
    // False when the window is not a text window; true without a variable. A
    // "CI" variable is first turned into its display form; trailing white
    // space is removed from the variable itself, then it is shown.
    bool TransferToWindow() override;
    // False when the window is not a text window; true without a variable;
    // otherwise stores the window's text as invariant (4) says.
    bool TransferFromWindow() override;

    const wxString& GetRType() const { return m_rtype; }
    // The name the failure messages give the field (none: they name none).
    void SetFieldName(const wxString& name) { m_fieldName = name; }

private:
    // A key's key-down and its character, each refused by invariant (1).
    void OnKey(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void CheckAfterFocusLoss();
    void OnIdle(wxIdleEvent& event);
    void ApplyUpperCase();
    void SetWindowText(const wxString& text);
    void ReleaseRefocusClaim();

    int m_maxLength = 0;
    wxString* m_value = nullptr;
    wxString m_rtype;
    wxString m_allowedChars;
    wxString m_fieldName;
    bool m_updatePending = false;   // an upper-casing waits in CallAfter
    bool m_checkPending = false;    // a focus-loss check waits in CallAfter
    bool m_inKillFocus = false;     // the focus-loss check is running
    bool m_refocusPending = false;  // the field failed and gets the focus at idle time
    bool m_inTextUpdate = false;    // the validator itself is setting the text

    wxDECLARE_DYNAMIC_CLASS(kvRTypeValidator);
    wxDECLARE_EVENT_TABLE();
};

#endif  // FOUNDATION_RTYPE_CTRL_H
