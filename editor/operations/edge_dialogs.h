// The border, frame and raise/lower dialogs: no preview (the image and
// bitmap they are given are not used); each hands its values to the editor's
// command through accessors read after ShowModal() returned wxID_OK. Every
// number field takes a whole number from 1 to 10000; a field that fails its
// check keeps the dialog open with the field's message and nothing is stored.
//
// Border adds its width at the left and at the right and its height at the
// top and at the bottom; Frame's width and height are added to the picture's
// size in total (imImage::Frame). Colours come from the toolkit's chooser as
// 8-bit components; the opacity handed on is always 255 (opaque).
#ifndef EDITOR_OPERATIONS_EDGE_DIALOGS_H
#define EDITOR_OPERATIONS_EDGE_DIALOGS_H

#include "foundation/image.h"
#include "foundation/smart_dialog.h"

#include <wx/colour.h>

#include <vector>

class kvRTypeTextCtrl;
class wxConfigBase;
class wxFlexGridSizer;
class wxButton;
class wxRadioBox;

// The shared frame of the three: a grid of "label | field | pixels" rows, an
// optional colour row and the buttons "&Help" "&Defaults" "Ok" "Cancel".
class imEdgeDialogBase : public kvSmartDialog {
public:
    ~imEdgeDialogBase() override;

    kvRTypeTextCtrl* GetField(size_t index) const { return m_fields[index]; }
    // The colour dialogs: takes a colour as a confirmed choice would (an
    // unset colour, a cancelled chooser, changes nothing).
    void ChooseColour(const wxColour& colour);
    wxColour GetColour() const { return m_colour; }
    int GetOpacity() const { return 255; }
    wxButton* GetColourButton() const { return m_colourButton; }

protected:
    struct Row {
        const char* label;
        const char* key;
        int id;
    };
    imEdgeDialogBase(wxWindow* parent, const wxString& title, const wxString& helpPage,
                     const wxString& group, std::vector<Row> rows, bool hasColour);
    // Adds `extra` (the direction box) below the grid, then the buttons, lays
    // out and pushes the help page.
    void Finish(wxWindow* extra);
    int FieldInt(size_t index) const;
    virtual void ResetExtraDefaults() {}
    virtual void WriteExtraSettings(wxConfigBase*) {}

    wxString m_group;

private:
    void OnOK(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnSelectColour(wxCommandEvent& event);
    void ShowColour();

    wxString m_helpPage;
    std::vector<Row> m_rows;
    std::vector<kvRTypeTextCtrl*> m_fields;
    wxButton* m_colourButton = nullptr;
    wxColour m_colour;
    bool m_hasColour;
    wxFlexGridSizer* m_grid = nullptr;
};

// "Border": imImage::Border(GetWidth(), GetHeight(), colour, GetOpacity()).
class imBorderDialog : public imEdgeDialogBase {
public:
    imBorderDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    int GetWidth() const { return FieldInt(0); }
    int GetHeight() const { return FieldInt(1); }
};

// "Frame": imImage::Frame(GetWidth(), GetHeight(), GetInnerBevel(),
// GetOuterBevel(), colour, GetOpacity()).
class imFrameDialog : public imEdgeDialogBase {
public:
    imFrameDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    int GetWidth() const { return FieldInt(0); }
    int GetHeight() const { return FieldInt(1); }
    int GetInnerBevel() const { return FieldInt(2); }
    int GetOuterBevel() const { return FieldInt(3); }
};

// "Raise/Lower": imImage::Raise(GetWidth(), GetHeight(), GetRaise()).
class imRaiseDialog : public imEdgeDialogBase {
public:
    imRaiseDialog(wxWindow* parent, const imImage& image, const wxBitmap& bitmap);
    int GetWidth() const { return FieldInt(0); }
    int GetHeight() const { return FieldInt(1); }
    bool GetRaise() const;
    wxRadioBox* GetDirectionBox() const { return m_directionBox; }

protected:
    void ResetExtraDefaults() override;
    void WriteExtraSettings(wxConfigBase* config) override;

private:
    wxRadioBox* m_directionBox = nullptr;
};

#endif  // EDITOR_OPERATIONS_EDGE_DIALOGS_H
