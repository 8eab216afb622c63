// SlideShowDialog: asks for the options of a slide show (delay, scale to fit,
// loop, show controls) and remembers them in the program configuration
// ("/SlideShowDialog/Seconds", "ScaleToFit", "Loop", "ShowControls"; defaults
// 5, 0, 1, 1). On Ok it fills the opener's SlideShowData and writes the four
// keys; Cancel changes nothing.
//
// Thread: GUI thread only.
#ifndef BROWSER_SLIDE_SHOW_DIALOG_H
#define BROWSER_SLIDE_SHOW_DIALOG_H

#include "foundation/smart_dialog.h"

struct SlideShowData;
class kvRTypeTextCtrl;
class wxCheckBox;

class SlideShowDialog : public kvSmartDialog {
public:
    // `data` (not owned) is filled on Ok.
    SlideShowDialog(wxWindow* parent, SlideShowData* data);
    ~SlideShowDialog() override;

    void OnOK(wxCommandEvent& event);

    kvRTypeTextCtrl* GetDelayField() const { return m_delay; }
    wxCheckBox* GetScaleBox() const { return m_scale; }
    wxCheckBox* GetLoopBox() const { return m_loop; }
    wxCheckBox* GetControlsBox() const { return m_controls; }

private:
    SlideShowData* m_data;
    kvRTypeTextCtrl* m_delay = nullptr;
    wxCheckBox* m_scale = nullptr;
    wxCheckBox* m_loop = nullptr;
    wxCheckBox* m_controls = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif  // BROWSER_SLIDE_SHOW_DIALOG_H
