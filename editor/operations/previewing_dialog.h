// imPreviewingDialog: the one base of every operation dialog with a live
// preview (hue/saturation/lightness, levels, gamma, the radius-and-sigma and
// radius filters, unsharp mask, add noise, implode, solarize, swirl, wave,
// threshold, motion blur, colorize, shade).
//
// A derived dialog describes its value rows and check boxes
// (imDialogSettings, operation_values.h), supplies its accessors' values
// (GetValues) and its operation (Filter), and calls Build() at the end of its
// constructor. The base builds the window (preview panel on top, a grid of
// label / field / [unit] / slider rows, the check boxes, the button row
// "&Help" "&Defaults" "Ok" "Cancel"), keeps each field and its slider in step,
// runs the delayed preview and stores the settings on OK.
//
// Member names follow one convention for all these dialogs: m_updating (the
// guard while the dialog writes its own controls), OnTextUpdated, OnScroll,
// m_previewTimer, DoPreview(force), OnDefaults, OnTimer, OnPreviewUpdate.
//
// The preview cycle:
//  (1) Every change of a field or slider (not made by the dialog itself)
//      restarts a 500 ms one-shot timer; its expiry previews unforced. The
//      panel's imEVT_PREVIEW_UPDATE previews forced, at once; Defaults
//      previews unforced, at once.
//  (2) DoPreview does nothing while "Preview" is off; unforced, it does
//      nothing when the accessors give exactly the values of the last
//      preview. It records the values before any work, so a failed or
//      cancelled preview is not retried for the same values.
//  (3) The operation runs on the panel's sample only, under a progress dialog
//      that can cancel it; a cancelled or failed result is thrown away (the
//      library hands back a partly processed image) and the preview shows the
//      untouched sample.
//  (4) No preview runs once the dialog has ended (OK, Cancel, close): the
//      timer is stopped then, and a preview never starts inside another.
//
// OK validates every field (disabled ones too); a failed check keeps the
// dialog open with the field's message and stores nothing. Only a successful
// OK stores the settings; Cancel stores nothing.
//
// Thread: GUI thread only.
#ifndef EDITOR_OPERATIONS_PREVIEWING_DIALOG_H
#define EDITOR_OPERATIONS_PREVIEWING_DIALOG_H

#include "editor/operations/operation_values.h"
#include "foundation/image.h"
#include "foundation/smart_dialog.h"

#include <wx/timer.h>

#include <vector>

class FilterPreviewPanel;
class kvRTypeTextCtrl;
class wxCheckBox;
class wxConfigBase;
class wxFlexGridSizer;
class wxSlider;

class imPreviewingDialog : public kvSmartDialog {
public:
    ~imPreviewingDialog() override;

    // What the accessors give now, in a fixed order: the values a preview is
    // computed with and compared by.
    virtual std::vector<double> GetValues() const = 0;
    // The dialog's operation on `image` with `values` (as GetValues gives
    // them); leaves `image` unchanged. The editor's command runs the same
    // operation with the same values on the whole image.
    virtual imImage Filter(const imImage& image, const std::vector<double>& values) const = 0;

    // Recomputes the preview (the cycle above).
    void DoPreview(bool force);

    FilterPreviewPanel* GetPreviewPanel() const { return m_previewPanel; }
    kvRTypeTextCtrl* GetField(size_t row) const { return m_fields[row]; }
    wxSlider* GetSlider(size_t row) const { return m_sliders[row]; }
    wxCheckBox* GetCheck(size_t index) const { return m_checks[index]; }
    wxString GetFieldText(size_t row) const;
    bool IsPreviewTimerRunning() const { return m_previewTimer.IsRunning(); }
    // How many previews have run the operation (for tests).
    int GetPreviewRuns() const { return m_previewRuns; }
    const imDialogSettings& GetSettings() const { return m_settings; }

    static constexpr int kPreviewDelayMs = 500;

protected:
    // `fieldIds`: the window id of each row's field (its slider is the id + 1);
    // empty gives 4001, 4003, ... `checkIds`: the id of each check box; empty
    // gives wxID_ANY.
    imPreviewingDialog(wxWindow* parent, const wxString& title, const wxString& helpPage,
                       const imDialogSettings& settings, std::vector<int> fieldIds = {},
                       std::vector<int> checkIds = {});

    // Builds the window and restores the settings. Called once, last in the
    // derived constructor, so that the hooks below are the derived ones.
    void Build(const imImage& image, const wxBitmap& bitmap);

    // Hooks.
    // Grid rows placed before the value rows (a colour button, a list).
    virtual void AddRowsBefore(wxFlexGridSizer* grid, int columns);
    // A slider moved: by default its field gets the slider's text.
    virtual void OnSliderMoved(size_t row, int position);
    // A field was edited: by default its slider follows.
    virtual void OnFieldEdited(size_t row);
    // Whether a row's field and slider are enabled now (Auto Radius).
    virtual bool IsRowEnabled(size_t row) const;
    // Defaults of controls that are not value rows (a colour, a list).
    virtual void ResetExtraDefaults() {}
    // Settings of controls that are not value rows, written before the rows'.
    virtual void WriteExtraSettings(wxConfigBase* config);
    // The values the first unforced preview is compared with: -1 for each
    // value unless the dialog's description says otherwise.
    virtual std::vector<double> InitialLastValues() const;
    // The message logged when the panel gives no sample.
    virtual wxString GetInvalidSampleMessage() const;
    // Whether OK checks a row's field (a field that Auto Radius stands in
    // for may be skipped).
    virtual bool ShouldValidateRow(size_t row) const;
    // The progress dialog's message.
    virtual wxString GetProgressMessage() const { return wxString(); }

    // Restarts the preview timer (a change of a value).
    void RestartPreviewTimer();
    // Writes a field's text with the guard set.
    void SetFieldText(size_t row, const wxString& text);
    // Moves a row's slider to the position its field's text stands for.
    void SetSliderFromField(size_t row, bool rounded = false);
    double FieldNumber(size_t row) const;
    int FieldInt(size_t row) const;
    bool IsChecked(size_t index) const;

    bool m_updating = true;
    wxTimer m_previewTimer;

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnPreviewUpdate(wxCommandEvent& event);
    void EndDialogWith(int code);
    int RowOfField(int id) const;
    int RowOfSlider(int id) const;

    wxString m_helpPage;
    imDialogSettings m_settings;
    std::vector<int> m_fieldIds;
    std::vector<int> m_checkIds;
    std::vector<kvRTypeTextCtrl*> m_fields;
    std::vector<wxSlider*> m_sliders;
    std::vector<wxCheckBox*> m_checks;
    FilterPreviewPanel* m_previewPanel = nullptr;
    std::vector<double> m_lastValues;
    bool m_lastValid = false;
    bool m_ended = false;
    bool m_inPreview = false;
    int m_previewRuns = 0;
};

// The title of an operation's progress dialog: the application's title.
wxString imOperationProgressTitle();

#endif  // EDITOR_OPERATIONS_PREVIEWING_DIALOG_H
