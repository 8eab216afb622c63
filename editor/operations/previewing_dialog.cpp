// The base of the previewing operation dialogs. See previewing_dialog.h.
#include "editor/operations/previewing_dialog.h"

#include "editor/filter_preview.h"
#include "editor/operations/operation_dialog.h"
#include "foundation/dialog_focus.h"
#include "foundation/help_pages.h"
#include "foundation/image_hooks.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

// One preview's work. The worker thread alone touches sample and result
// until it sets done (under the mutex); the dialog reads result only after
// joining the thread.
struct imPreviewingDialog::PreviewJob {
    imImage sample;
    // A copy taken at the start, so edits made during the run do not reach the worker.
    std::vector<double> values;
    imImage result;
    // Travels in the completion event, so that OnPreviewDone can tell this job's event from that
    // of an earlier one.
    int generation = 0;
    // The preview window's view when the sample was taken.
    double scale = 1.0;
    // Compared with the window's current view, together with scale, before the result is shown.
    wxPoint origin;
    std::mutex mutex;
    std::condition_variable finished;
    // The waiting side tests this flag, so neither a spurious wakeup nor a notification sent
    // before the wait began can mislead it.
    bool done = false;
};

wxString imOperationProgressTitle() {
    return wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString();
}

// Only stores the description. The controls are made in Build, which must be called once the
// derived object exists: it uses hooks such as AddRowsBefore and GetValues, and a base constructor
// cannot reach a derived class's overrides.
imPreviewingDialog::imPreviewingDialog(wxWindow* parent, const wxString& title,
                                       const wxString& helpPage, const imDialogSettings& settings,
                                       std::vector<int> fieldIds, std::vector<int> checkIds)
    : kvSmartDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, wxString(), "kvSmartDialog"),
      m_previewTimer(this, wxID_ANY),
      m_helpPage(helpPage),
      m_settings(settings),
      m_fieldIds(std::move(fieldIds)),
      m_checkIds(std::move(checkIds)) {
    if (m_fieldIds.empty()) {
        for (size_t i = 0; i < m_settings.rows.size(); ++i) {
            // Ids go up in twos because Build gives each slider its field's id plus one: row 0 has
            // 4001 and 4002, row 1 has 4003 and 4004. Ids passed in by a caller must leave the
            // same gap.
            m_fieldIds.push_back(4001 + 2 * static_cast<int>(i));
        }
    }
    while (m_checkIds.size() < m_settings.checks.size()) m_checkIds.push_back(wxID_ANY);
}

imPreviewingDialog::~imPreviewingDialog() {
    kvPopHelpPage();
    m_previewTimer.Stop();
    // Destroying a std::thread that is still joinable terminates the program, so a remaining
    // worker is joined here. After EndDialogWith there is no job left and this returns at once.
    StopPreviewWork();
}

void imPreviewingDialog::Build(const imImage& image, const wxBitmap& bitmap) {
    // Held until m_lastValues is filled, so that events raised while the controls are made and
    // filled do not count as edits by the user.
    m_updating = true;
    imStoredValues stored = imReadSettings(wxConfigBase::Get(), m_settings);

    bool units = false;
    // One row with a unit gives the whole grid a fourth column; rows without one then get an empty
    // label, so the cells stay aligned.
    for (const imValueRow& row : m_settings.rows) units = units || !row.unit.empty();
    const int columns = units ? 4 : 3;
    auto* grid = new wxFlexGridSizer(columns, 0, 0);
    // Children past this count after AddRowsBefore are the derived class's own controls. They are
    // collected before the value rows are created and serve later as candidates for the first
    // focus.
    const size_t before = GetChildren().GetCount();
    AddRowsBefore(grid, columns);
    std::vector<wxWindow*> ownRows;
    for (size_t i = before; i < GetChildren().GetCount(); ++i) ownRows.push_back(GetChildren()[i]);
    for (size_t i = 0; i < m_settings.rows.size(); ++i) {
        const imValueRow& row = m_settings.rows[i];
        grid->Add(new kvColoredStaticText(this, wxID_ANY, wxGetTranslation(row.label), *wxBLUE,
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                  0, wxALL | wxALIGN_RIGHT, 5);
        auto* field =
            new kvRTypeTextCtrl(this, m_fieldIds[i], row.rtype, stored.texts[i], wxDefaultPosition,
                                wxDefaultSize, 0, kvRTypeValidator(row.rtype));
        grid->Add(field, 0, wxALL | wxEXPAND, 5);
        m_fields.push_back(field);
        if (units) {
            grid->Add(new kvColoredStaticText(
                          this, wxID_ANY,
                          row.unit.empty() ? wxString() : wxGetTranslation(row.unit), *wxBLACK),
                      0, wxALL, 5);
        }
        wxSlider* slider = nullptr;
        if (row.HasSlider()) {
            // The position comes from the text the field really holds and is clamped, so a stored
            // "900" in a whole-number row of 1 to 500 starts the slider at 500.
            slider = new wxSlider(
                this, m_fieldIds[i] + 1,
                std::clamp(imSliderFromText(row, field->GetValue()), row.sliderMin, row.sliderMax),
                row.sliderMin, row.sliderMax, wxDefaultPosition, wxSize(300, -1), wxSL_HORIZONTAL);
            grid->Add(slider, 1, wxALL | wxEXPAND, 5);
        } else {
            // A filler cell; without it the next row's label would slide into this column.
            grid->Add(1, 1, 0, wxEXPAND);
        }
        // The null entry for a row without a slider keeps m_sliders indexed like the rows, so
        // users of the list must test for null.
        m_sliders.push_back(slider);
    }

    auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
    previewRow->Add(1, 1, 1, wxEXPAND);
    m_previewPanel = new FilterPreviewPanel(this, wxID_ANY, image, bitmap);
    previewRow->Add(m_previewPanel, 0, wxALL, 5);
    previewRow->Add(1, 1, 1, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(previewRow, 0, wxEXPAND, 0);
    top->Add(grid, 0, wxALL | wxEXPAND, 5);
    for (size_t i = 0; i < m_settings.checks.size(); ++i) {
        auto* check =
            new wxCheckBox(this, m_checkIds[i], wxGetTranslation(m_settings.checks[i].label));
        check->SetValue(stored.checks[i]);
        top->Add(check, 0, wxALL | wxALIGN_CENTER, 5);
        m_checks.push_back(check);
    }

    imFinishOperationDialog(this, top, m_helpPage, true);

    Bind(wxEVT_BUTTON, &imPreviewingDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &imPreviewingDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &imPreviewingDialog::OnClose, this);
    Bind(wxEVT_UPDATE_UI, &imPreviewingDialog::OnUpdateUI, this);
    // Each kind of scroll event is bound, so keys, clicks and drags all reach OnScroll. One
    // movement may send several; restarting the timer folds them into one preview.
    Bind(wxEVT_SCROLL_TOP, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_BOTTOM, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_LINEUP, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_LINEDOWN, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEUP, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_PAGEDOWN, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_THUMBTRACK, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_SCROLL_CHANGED, &imPreviewingDialog::OnScroll, this);
    Bind(wxEVT_TEXT, &imPreviewingDialog::OnTextUpdated, this);
    Bind(wxEVT_BUTTON, &imPreviewingDialog::OnDefaults, this, imID_DEFAULTS);
    Bind(wxEVT_TIMER, &imPreviewingDialog::OnTimer, this);
    Bind(imEVT_PREVIEW_UPDATE, &imPreviewingDialog::OnPreviewUpdate, this);
    Bind(wxEVT_THREAD, &imPreviewingDialog::OnPreviewDone, this);

    // Must follow the creation of the fields, since InitialLastValues calls GetValues.
    m_lastValues = InitialLastValues();
    m_updating = false;
    m_previewPanel->EnablePreview(stored.preview);
    // The first preview waits for the timer, so the dialog can appear before any filter runs.
    if (m_previewPanel->IsPreviewEnabled()) m_previewTimer.StartOnce(kPreviewDelayMs);

    if (wxWindow* first = FirstValueControl(ownRows)) kvStartKeyboardIn(this, first);
}

// Prefers the first enabled value field, then a control of the derived class that takes keyboard
// focus, then the first check box. With none of these it returns null, and Build leaves the focus
// alone.
wxWindow* imPreviewingDialog::FirstValueControl(const std::vector<wxWindow*>& ownRows) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (IsRowEnabled(i)) return m_fields[i];
    }
    for (wxWindow* window : ownRows) {
        if (window->AcceptsFocusFromKeyboard()) return window;
    }
    return m_checks.empty() ? nullptr : m_checks.front();
}

std::vector<double> imPreviewingDialog::InitialLastValues() const {
    // The -1.0 entries stand for "nothing previewed yet": the first unforced request finds a
    // difference and runs, provided at least one real value is not -1.
    return std::vector<double>(GetValues().size(), -1.0);
}

void imPreviewingDialog::AddRowsBefore(wxFlexGridSizer*, int) {}

void imPreviewingDialog::OnSliderMoved(size_t row, int position) {
    SetFieldText(row, imTextFromSlider(m_settings.rows[row], position));
}

void imPreviewingDialog::OnFieldEdited(size_t row) {
    SetSliderFromField(row, m_settings.rows[row].roundOnEdit);
}

wxString imPreviewingDialog::GetInvalidSampleMessage() const {
    return wxGetTranslation("Invalid image returned from GetSampleImage()");
}

bool imPreviewingDialog::ShouldValidateRow(size_t) const {
    return true;
}

bool imPreviewingDialog::IsRowEnabled(size_t) const {
    return true;
}

void imPreviewingDialog::WriteExtraSettings(wxConfigBase*) {}

wxString imPreviewingDialog::GetFieldText(size_t row) const {
    return m_fields[row]->GetValue();
}

void imPreviewingDialog::RestartPreviewTimer() {
    if (m_ended) return;
    // Starting a running timer again restarts it, so the preview comes kPreviewDelayMs after the
    // last change and not once per keystroke.
    m_previewTimer.StartOnce(kPreviewDelayMs);
}

void imPreviewingDialog::SetFieldText(size_t row, const wxString& text) {
    // The former state is restored instead of false, because OnScroll calls this through
    // OnSliderMoved with the flag already set and still needs it afterwards.
    bool was = m_updating;
    m_updating = true;
    m_fields[row]->SetValue(text);
    m_updating = was;
}

void imPreviewingDialog::SetSliderFromField(size_t row, bool rounded) {
    // Rows without a slider have nothing to mirror.
    if (m_sliders[row] == nullptr) return;
    const imValueRow& spec = m_settings.rows[row];
    int position = imSliderFromText(spec, m_fields[row]->GetValue(), rounded);
    bool was = m_updating;
    m_updating = true;
    // The slider keeps to its own range; the field keeps the typed value.
    m_sliders[row]->SetValue(std::clamp(position, spec.sliderMin, spec.sliderMax));
    m_updating = was;
}

double imPreviewingDialog::FieldNumber(size_t row) const {
    return imLeadingNumber(m_fields[row]->GetValue());
}

int imPreviewingDialog::FieldInt(size_t row) const {
    return imLeadingInt(m_fields[row]->GetValue());
}

bool imPreviewingDialog::IsChecked(size_t index) const {
    // An index past the end counts as unchecked, so callers may ask for a box that the description
    // left out.
    return index < m_checks.size() && m_checks[index]->GetValue();
}

int imPreviewingDialog::RowOfField(int id) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->GetId() == id) return static_cast<int>(i);
    }
    return -1;
}

int imPreviewingDialog::RowOfSlider(int id) const {
    for (size_t i = 0; i < m_sliders.size(); ++i) {
        if (m_sliders[i] != nullptr && m_sliders[i]->GetId() == id) return static_cast<int>(i);
    }
    return -1;
}

void imPreviewingDialog::OnScroll(wxScrollEvent& event) {
    if (m_updating) return;
    int row = RowOfSlider(event.GetId());
    if (row >= 0) {
        // Changing the field's text sends wxEVT_TEXT. Without the flag, OnTextUpdated would answer
        // by setting the slider again from the formatted, possibly rounded text.
        m_updating = true;
        OnSliderMoved(row, event.GetPosition());
        m_updating = false;
    }
    // Reached for sliders outside the rows as well, so a control added by a derived class also
    // leads to a new preview.
    RestartPreviewTimer();
}

void imPreviewingDialog::OnTextUpdated(wxCommandEvent& event) {
    if (m_updating) return;
    int row = RowOfField(event.GetId());
    if (row >= 0) {
        // Keeps the slider or other fields that OnFieldEdited changes from being handled as
        // further edits.
        m_updating = true;
        OnFieldEdited(row);
        m_updating = false;
    }
    RestartPreviewTimer();
}

void imPreviewingDialog::OnUpdateUI(wxUpdateUIEvent& event) {
    // "Preview" switched off ends a running preview (the panel tells no one).
    if (m_job != nullptr && !m_previewPanel->IsPreviewEnabled()) StopPreviewWork();
    // Field and slider of a row get the same state from IsRowEnabled, so neither can be used while
    // its row is off.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (event.GetId() == m_fields[i]->GetId() ||
            (m_sliders[i] != nullptr && event.GetId() == m_sliders[i]->GetId())) {
            event.Enable(IsRowEnabled(i));
            return;
        }
    }
}

void imPreviewingDialog::OnDefaults(wxCommandEvent&) {
    m_updating = true;
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->SetValue(m_settings.rows[i].defaultText);
    // With m_updating set, OnTextUpdated does not move the sliders for the new texts, so they are
    // set here.
    for (size_t i = 0; i < m_fields.size(); ++i) SetSliderFromField(i);
    ResetExtraDefaults();
    m_updating = false;
    // Asks at once instead of through the timer. If the defaults equal the last values, no new
    // preview starts.
    RequestPreview(false);
}

void imPreviewingDialog::OnTimer(wxTimerEvent&) {
    RequestPreview(false);
}

void imPreviewingDialog::OnPreviewUpdate(wxCommandEvent&) {
    RequestPreview(true);
}

void imPreviewingDialog::DoPreview(bool force) {
    // A negative wait has no limit: the filter has finished when this returns. RequestPreview
    // waits only briefly and leaves a slow filter to OnPreviewDone.
    Preview(force, -1);
}

void imPreviewingDialog::RequestPreview(bool force) {
    Preview(force, kPreviewWaitMs);
}

void imPreviewingDialog::Preview(bool force, int waitMs) {
    if (m_ended) return;
    if (!m_previewPanel->IsPreviewEnabled()) return;
    std::vector<double> values = GetValues();
    // An unforced request with unchanged values ends here and leaves a running preview alone.
    // OnPreviewUpdate forces, because the view can change while the values stay the same.
    if (!force && values == m_lastValues) return;
    // Recorded before the range check, so values that fail it are not tried again until they
    // change or a request is forced.
    m_lastValues = values;
    // A running preview is for other values or another view now.
    StopPreviewWork();

    if (!ValuesInRange()) {
        // An out-of-range value clears the result, so the picture does not go on showing one made
        // from earlier values.
        m_previewPanel->SetPreviewImage(imNullImage);
        return;
    }
    imImage sample = m_previewPanel->GetSampleImage();
    if (!sample.Ok()) {
        wxLogError("%s", GetInvalidSampleMessage());
        return;
    }
    ++m_previewRuns;
    StartPreviewWork(sample, values, waitMs);
}

bool imPreviewingDialog::ValuesInRange() const {
    // Quietly: the user is typing, and a message box (with the field's text
    // selected when it closes) would take the next key. Ok says what is wrong.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // A field with no validator, or one of another type, gives null here and counts as in
        // range.
        const auto* validator = dynamic_cast<const kvRTypeValidator*>(m_fields[i]->GetValidator());
        if (ShouldValidateRow(i) && validator != nullptr && !validator->IsTextValid()) return false;
    }
    return true;
}

void imPreviewingDialog::StartPreviewWork(imImage& sample, const std::vector<double>& values,
                                          int waitMs) {
    auto job = std::make_shared<PreviewJob>();
    // The worker gets the only reference to the sample: image data is
    // reference counted without locks.
    job->sample = sample;
    // sample is a reference parameter, so this also empties the caller's variable in Preview,
    // which would otherwise hold a second reference.
    sample = imImage();
    job->values = values;
    job->generation = ++m_generation;
    job->scale = m_previewPanel->GetPreviewWindow()->GetScale();
    job->origin = m_previewPanel->GetPreviewWindow()->GetOrigin();
    // The worker's lambda holds its own share of the job, so m_job is not the only owner while the
    // thread runs.
    m_job = job;
    // The monitor makes the library's reports reach imStopMonitoredOperations;
    // it answers every report of the main thread with "go on".
    imImage::SetMonitor(new imMonitorHandler());
    // Filter runs on the worker and must therefore use the job's sample and values, not the
    // dialog's controls, which belong to the main thread.
    m_worker = std::thread([this, job]() {
        imImage result = Filter(job->sample, job->values);
        job->sample = imImage();
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            job->result = result;
            // The local reference goes while the lock is still held. Once the other side sees
            // done, the job alone refers to the result.
            result = imImage();
            job->done = true;
        }
        job->finished.notify_all();
        auto* event = new wxThreadEvent(wxEVT_THREAD);
        event->SetInt(job->generation);
        // QueueEvent may be called from another thread and takes ownership of the event. It is
        // sent even when the wait below already caught the result; OnPreviewDone then drops it.
        QueueEvent(event);
    });
    bool done;
    {
        std::unique_lock<std::mutex> lock(job->mutex);
        if (waitMs < 0) {
            // The predicate is tested before sleeping, so a worker that has already finished is
            // noticed.
            job->finished.wait(lock, [&job]() { return job->done; });
            done = true;
        } else {
            // Returns the predicate's value, so false means the filter is still running after
            // waitMs. Fast filters are shown directly, without an empty picture in between.
            done = job->finished.wait_for(lock, std::chrono::milliseconds(waitMs),
                                          [&job]() { return job->done; });
        }
    }
    if (done) {
        // Called after the lock's block has ended, because it releases the job and with it the
        // mutex.
        FinishPreviewWork();
    } else {
        // The picture must not show the last values' result meanwhile.
        m_previewPanel->SetPreviewImage(imNullImage);
    }
}

void imPreviewingDialog::FinishPreviewWork() {
    if (m_job == nullptr) return;
    // done is set before the worker queues its event, so the thread may still be running for a
    // moment. The monitor is taken away only after the join.
    m_worker.join();
    imImage::SetMonitor(nullptr);
    imImage result = m_job->result;
    // Meanwhile the user may have switched the preview off or moved the view
    // (a drag reports only when it ends): the result then belongs nowhere.
    FilterPreviewWindow* window = m_previewPanel->GetPreviewWindow();
    const bool current = m_previewPanel->IsPreviewEnabled() && window->GetScale() == m_job->scale &&
                         window->GetOrigin() == m_job->origin;
    // Cleared before the panel gets the picture, so a StopPreviewWork reached from there finds
    // nothing to stop.
    m_job.reset();
    m_previewPanel->SetPreviewImage(current && result.Ok() ? result : imNullImage);
}

void imPreviewingDialog::StopPreviewWork() {
    if (m_job == nullptr) return;
    // The stop request must come before the join; otherwise the main thread would wait for the
    // filter's full run.
    imStopMonitoredOperations();
    m_worker.join();
    // Also resets the stop flag for the library's next operations.
    imImage::SetMonitor(nullptr);
    m_job.reset();
    m_previewPanel->SetPreviewImage(imNullImage);
}

void imPreviewingDialog::OnPreviewDone(wxThreadEvent& event) {
    // The result of a preview that was ended, or already shown, is old.
    if (m_job == nullptr || event.GetInt() != m_job->generation) return;
    FinishPreviewWork();
}

void imPreviewingDialog::EndDialogWith(int code) {
    // Set first, because RestartPreviewTimer and Preview return when they see it: an event still
    // on its way cannot start a new worker after the old one is stopped.
    m_ended = true;
    m_previewTimer.Stop();
    StopPreviewWork();
    EndWith(code);
}

void imPreviewingDialog::OnOK(wxCommandEvent&) {
    // Fields in creation order; the first that fails reports itself and the
    // dialog stays open.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        wxValidator* validator = m_fields[i]->GetValidator();
        if (ShouldValidateRow(i) && validator != nullptr && !validator->Validate(this)) return;
    }
    // The last step that can keep the dialog open; up to here nothing has been written, so a
    // refused Ok leaves the stored settings as they were.
    if (!TransferDataFromWindow()) return;
    wxConfigBase* config = wxConfigBase::Get();
    // Comes before imWriteSettings, whose closing Flush then commits these values too.
    WriteExtraSettings(config);
    imStoredValues values;
    // Build filled m_fields and m_checks in the description's order, which imWriteSettings relies
    // on to match each value with its key.
    for (kvRTypeTextCtrl* field : m_fields) values.texts.push_back(field->GetValue());
    for (wxCheckBox* check : m_checks) values.checks.push_back(check->GetValue());
    values.preview = m_previewPanel->IsPreviewEnabled();
    imWriteSettings(config, m_settings, values);
    EndDialogWith(wxID_OK);
}

void imPreviewingDialog::OnCancel(wxCommandEvent&) {
    // Nothing is written, so the stored values stay as they were, including the preview switch.
    EndDialogWith(wxID_CANCEL);
}

void imPreviewingDialog::OnClose(wxCloseEvent&) {
    // Closing the window takes the same path as Cancel, so the timer and a running worker are
    // stopped here too.
    EndDialogWith(wxID_CANCEL);
}
