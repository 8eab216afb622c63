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
// The dialog's own events preview through RequestPreview(force).
//
// The preview cycle:
//  (1) Every change of a field or slider (not made by the dialog itself)
//      restarts a 500 ms one-shot timer; its expiry previews unforced. The
//      panel's imEVT_PREVIEW_UPDATE previews forced, at once; Defaults
//      previews unforced, at once.
//  (2) A preview does nothing while "Preview" is off; unforced, it does
//      nothing when the accessors give exactly the values of the last
//      preview. It records the values before any work, so a failed or
//      cancelled preview is not retried for the same values.
//  (3) A preview never runs with a value outside its field's range: the
//      fields are checked by the rules OK checks them by, but quietly (no
//      message, no bell, the focus and the text's selection left alone:
//      the user may be in the middle of typing), and the preview then shows
//      the untouched sample. The message is OK's.
//  (4) The operation runs on the panel's sample only, on a worker thread of
//      its own. RequestPreview waits kPreviewWaitMs for it; a slower
//      preview finishes in the background while the dialog answers, and its
//      result arrives as an event. DoPreview waits for the result. A new
//      preview, OK, Cancel, close and the destructor end a running one first
//      (through the library's progress reports, imStopMonitoredOperations)
//      and wait for its thread. The result of an ended or failed preview, or
//      of one whose view or "Preview" switch changed meanwhile, never
//      reaches the picture (the library hands back a partly processed
//      image), which then shows the untouched sample.
//  (5) No preview runs once the dialog has ended (OK, Cancel, close): the
//      timer is stopped then, and a preview never starts inside another.
//
// The keyboard: the dialog opens with the keyboard in its first value
// control the user can change (FirstValueControl), and Tab walks the
// controls in their creation order: the rows' fields and sliders, the
// preview panel (created after the rows, though shown above them), the check
// boxes, then "&Help", "&Defaults", "Ok", "Cancel". "Ok" is the default
// button: Return in any control that does not take Return itself presses it.
//
// OK validates every field (disabled ones too); a failed check keeps the
// dialog open with the field's message and stores nothing. Only a successful
// OK stores the settings; Cancel stores nothing.
//
// Thread: GUI thread only. The worker thread of (4) owns its sample and
// result image alone and calls only Filter, which reads no control; the
// dialog installs a plain monitor while it runs (so that it can be ended)
// and removes it when the worker has been joined.
#ifndef EDITOR_OPERATIONS_PREVIEWING_DIALOG_H
#define EDITOR_OPERATIONS_PREVIEWING_DIALOG_H

#include "editor/operations/operation_values.h"
#include "foundation/image.h"
#include "foundation/smart_dialog.h"

#include <wx/timer.h>

#include <memory>
#include <thread>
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

    // Recomputes the preview (the cycle above) and waits for its result.
    void DoPreview(bool force);
    // Recomputes the preview, waiting kPreviewWaitMs at most: what the
    // dialog's events do, so that a slow operation never holds the window.
    void RequestPreview(bool force);

    FilterPreviewPanel* GetPreviewPanel() const { return m_previewPanel; }
    kvRTypeTextCtrl* GetField(size_t row) const { return m_fields[row]; }
    wxSlider* GetSlider(size_t row) const { return m_sliders[row]; }
    wxCheckBox* GetCheck(size_t index) const { return m_checks[index]; }
    wxString GetFieldText(size_t row) const;
    bool IsPreviewTimerRunning() const { return m_previewTimer.IsRunning(); }
    // How many previews have run the operation (for tests).
    int GetPreviewRuns() const { return m_previewRuns; }
    // Whether a preview's worker is still running (for tests).
    bool IsPreviewRunning() const { return m_job != nullptr; }
    const imDialogSettings& GetSettings() const { return m_settings; }

    static constexpr int kPreviewDelayMs = 500;
    // How long RequestPreview waits for the operation before leaving it to
    // finish in the background.
    static constexpr int kPreviewWaitMs = 150;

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
    void OnPreviewDone(wxThreadEvent& event);
    void EndDialogWith(int code);
    // Whether every checked field holds a value of its range, saying
    // nothing (3).
    bool ValuesInRange() const;
    // The cycle above; waits `waitMs` for the result, or until it is there
    // when negative.
    void Preview(bool force, int waitMs);
    // Runs Filter on a worker and waits as Preview does (4). Takes the sample
    // over: `sample` is left empty.
    void StartPreviewWork(imImage& sample, const std::vector<double>& values, int waitMs);
    // Joins the finished worker and shows its result (4).
    void FinishPreviewWork();
    // Ends a running worker and throws its result away (4).
    void StopPreviewWork();
    int RowOfField(int id) const;
    int RowOfSlider(int id) const;
    // Where the keyboard starts: the first enabled field; with none (a
    // radius that "Auto Radius" stands for, a dialog without fields), the
    // first control of the dialog's own rows (`ownRows`, AddRowsBefore),
    // then the first check box.
    wxWindow* FirstValueControl(const std::vector<wxWindow*>& ownRows) const;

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
    int m_previewRuns = 0;
    struct PreviewJob;
    std::shared_ptr<PreviewJob> m_job;  // the running preview; null when none
    std::thread m_worker;
    int m_generation = 0;
};

// The title of an operation's progress dialog: the application's title.
wxString imOperationProgressTitle();

#endif  // EDITOR_OPERATIONS_PREVIEWING_DIALOG_H
