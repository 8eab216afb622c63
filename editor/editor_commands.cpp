// The editor frame's command table and the operations of its dispatcher.
// See editor_commands.h.
#include "editor/editor_commands.h"

#include "app/command_ids.h"
#include "editor/editor_ids.h"
#include "editor/image_child_frame.h"
#include "editor/image_commands.h"
#include "editor/image_info_dialog.h"
#include "editor/operations/adjust_dialogs.h"
#include "editor/operations/channel_dialogs.h"
#include "editor/operations/edge_dialogs.h"
#include "editor/operations/effect_dialogs.h"
#include "editor/operations/filter_dialogs.h"
#include "editor/operations/geometry_dialogs.h"
#include "foundation/message_box.h"

#include <wx/defs.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

// Shows Dialog over the frame's picture, raised with the keyboard, and, on
// OK, gives make's command. The dialogs of the previewing kind get the whole
// picture as a bitmap.
template <class Dialog, class Make>
wxCommand* WithDialog(imOperationContext& context, Make make, bool needsBitmap = true) {
    // Converted before the suspender below exists, so the dispatcher's busy cursor still shows
    // during the conversion of a large picture. With needsBitmap false the dialog gets
    // wxNullBitmap, which lets one constructor form (parent, image, bitmap) serve the dialogs with
    // and without a preview.
    const wxBitmap bitmap = needsBitmap ? context.image.ConvertToBitmap(1.0, 0) : wxNullBitmap;
    // The dialog lives on the stack until this function returns, so its getters can still be read
    // after the modal loop has ended. Locals go in reverse order: the suspender ends first and
    // gives the busy cursor back, then the dialog is destroyed, then the bitmap it was given.
    Dialog dialog(context.parent, context.image, bitmap);
    // The busy cursor of the dispatcher would hide the pointer's shape over
    // the dialog the user is to work in.
    wxBusyCursorSuspender normalCursor;
    // Any result other than wxID_OK counts as a cancel. No command exists yet at this point, so
    // there is nothing to undo or delete.
    if (kvShowModalOver(dialog, context.parent) != wxID_OK) return nullptr;
    // Runs while the dialog is alive, so make has to read the values out of it here and must not
    // keep a reference to it in the command. The command comes from new and is handed up as a raw
    // pointer; nothing in this function deletes it.
    return make(dialog, context.document);
}

// Defines one operation function for a dialog with GetRadius and GetSigma and a command
// constructed from (document, radius, sigma), in that order. The cast makes the lambda's deduced
// return type wxCommand*, the type an EditorOperation gives. The first argument becomes the
// function's name, and the table below refers to the function by it.
#define RADIUS_SIGMA_OP(name, Dialog, Command)                                             \
    wxCommand* name(imOperationContext& c) {                                               \
        return WithDialog<Dialog>(c, [](Dialog& d, imImageDocument* doc) {                 \
            return static_cast<wxCommand*>(new Command(doc, d.GetRadius(), d.GetSigma())); \
        });                                                                                \
    }
// The same pattern for a dialog with a radius alone. A dialog that names its value differently,
// such as GetAmount or GetThreshold, can't use it and has its own function below.
#define RADIUS_OP(name, Dialog, Command)                                     \
    wxCommand* name(imOperationContext& c) {                                 \
        return WithDialog<Dialog>(c, [](Dialog& d, imImageDocument* doc) {   \
            return static_cast<wxCommand*>(new Command(doc, d.GetRadius())); \
        });                                                                  \
    }
// Defines an operation that asks nothing and so never returns null. The text of make is pasted
// after new and has to use c, the parameter name the macro sets, to reach the document. The table
// rows of these operations have a null dialog title, and their labels carry no "...".
#define PLAIN_OP(name, make)                      \
    wxCommand* name(imOperationContext& c) {      \
        return static_cast<wxCommand*>(new make); \
    }

// Both contrast directions share one command class and differ in the flag alone. The comma in the
// constructor call doesn't split the macro argument, because it stands inside parentheses.
PLAIN_OP(OpIncreaseContrast, imImageContrastCmd(c.document, true))
PLAIN_OP(OpDecreaseContrast, imImageContrastCmd(c.document, false))
PLAIN_OP(OpEqualize, imImageEqualizeCmd(c.document))
PLAIN_OP(OpNormalize, imImageNormalizeCmd(c.document))
PLAIN_OP(OpEnhance, imImageEnhanceCmd(c.document))
PLAIN_OP(OpDespeckle, imImageDespeckleCmd(c.document))
PLAIN_OP(OpNegate, imImageNegateCmd(c.document, false))
PLAIN_OP(OpHMirror, imImageHMirrorCmd(c.document))
PLAIN_OP(OpVMirror, imImageVMirrorCmd(c.document))

RADIUS_SIGMA_OP(OpSharpen, imSharpenDialog, imImageSharpenCmd)
RADIUS_SIGMA_OP(OpBlur, imBlurDialog, imImageBlurCmd)
RADIUS_SIGMA_OP(OpGaussianBlur, imGaussianBlurDialog, imImageGaussianBlurCmd)
RADIUS_SIGMA_OP(OpCharcoal, imCharcoalDialog, imImageCharcoalCmd)
RADIUS_SIGMA_OP(OpEmboss, imEmbossDialog, imImageEmbossCmd)
RADIUS_OP(OpEdgeDetect, imEdgeDialog, imImageEdgeCmd)
RADIUS_OP(OpMedianFilter, imMedianFilterDialog, imImageMedianFilterCmd)
RADIUS_OP(OpOilPaint, imOilPaintDialog, imImageOilPaintCmd)
RADIUS_OP(OpReduceNoise, imReduceNoiseDialog, imImageReduceNoiseCmd)
RADIUS_OP(OpSpread, imSpreadDialog, imImageSpreadCmd)

wxCommand* OpHSL(imOperationContext& c) {
    // The lambda states its return type because it returns a pointer to the derived command, while
    // the operation gives a wxCommand*. The functions that follow do the same instead of casting
    // as the macros do.
    return WithDialog<imHSLDialog>(c, [](imHSLDialog& d, imImageDocument* doc) -> wxCommand* {
        // Values go to the command by position. When two of them have the same type, a swapped
        // pair would still compile and give a wrong picture, so compare the order with the
        // command's constructor when changing it.
        return new imImageHSLCmd(doc, d.GetHue(), d.GetSaturation(), d.GetLightness());
    });
}

// Three points in the order black, middle, white. They are passed on as the dialog gives them; no
// check here keeps them ascending.
wxCommand* OpLevels(imOperationContext& c) {
    return WithDialog<imLevelsDialog>(c, [](imLevelsDialog& d, imImageDocument* doc) -> wxCommand* {
        return new imImageLevelsCmd(doc, d.GetBlackPoint(), d.GetMidPoint(), d.GetWhitePoint());
    });
}

wxCommand* OpGamma(imOperationContext& c) {
    return WithDialog<imGammaDialog>(c, [](imGammaDialog& d, imImageDocument* doc) -> wxCommand* {
        // One gamma value for each of the red, green and blue channels, so the channels can be
        // corrected differently.
        return new imImageGammaCmd(doc, d.GetRed(), d.GetGreen(), d.GetBlue());
    });
}

wxCommand* OpUnsharp(imOperationContext& c) {
    // Four values are needed, two more than RADIUS_SIGMA_OP passes, hence a function of its own
    // although the first two are the same radius and sigma.
    return WithDialog<imUnsharpDialog>(
        c, [](imUnsharpDialog& d, imImageDocument* doc) -> wxCommand* {
            return new imImageUnsharpMaskCmd(doc, d.GetRadius(), d.GetSigma(), d.GetAmount(),
                                             d.GetThreshold());
        });
}

wxCommand* OpColorize(imOperationContext& c) {
    return WithDialog<imColorizeDialog>(
        c, [](imColorizeDialog& d, imImageDocument* doc) -> wxCommand* {
            // Opacity comes before the colour here, and the colour goes on whole as the dialog
            // returns it. The border and frame commands below take the colour in parts and the
            // opacity last.
            return new imImageColorizeCmd(doc, d.GetOpacity(), d.GetColour());
        });
}

wxCommand* OpImplode(imOperationContext& c) {
    return WithDialog<imImplodeDialog>(c,
                                       [](imImplodeDialog& d, imImageDocument* doc) -> wxCommand* {
                                           // A single value as in RADIUS_OP, but read through
                                           // GetAmount. OpSwirl has the same form with its own
                                           // dialog and command.
                                           return new imImageImplodeCmd(doc, d.GetAmount());
                                       });
}

wxCommand* OpAddNoise(imOperationContext& c) {
    return WithDialog<imAddNoiseDialog>(
        c, [](imAddNoiseDialog& d, imImageDocument* doc) -> wxCommand* {
            // The dialog's choice goes to the command unconverted, so the dialog and the command
            // have to agree on the type of GetNoiseType.
            return new imImageAddNoiseCmd(doc, d.GetNoiseType());
        });
}

wxCommand* OpSolarize(imOperationContext& c) {
    return WithDialog<imSolarizeDialog>(
        c, [](imSolarizeDialog& d, imImageDocument* doc) -> wxCommand* {
            // One threshold for the whole picture, in contrast to OpThreshold, which passes a
            // value per channel.
            return new imImageSolarizeCmd(doc, d.GetThreshold());
        });
}

wxCommand* OpSwirl(imOperationContext& c) {
    return WithDialog<imSwirlDialog>(c, [](imSwirlDialog& d, imImageDocument* doc) -> wxCommand* {
        return new imImageSwirlCmd(doc, d.GetAmount());
    });
}

wxCommand* OpThreshold(imOperationContext& c) {
    return WithDialog<imThresholdDialog>(
        c, [](imThresholdDialog& d, imImageDocument* doc) -> wxCommand* {
            // Red, green, blue and then opacity, each with its own threshold. The row in the table
            // names this function and the dialog title together; both have to change if the
            // operation is moved to another dialog.
            return new imImageThresholdCmd(doc, d.GetRed(), d.GetGreen(), d.GetBlue(),
                                           d.GetOpacity());
        });
}

wxCommand* OpWave(imOperationContext& c) {
    return WithDialog<imWaveDialog>(c, [](imWaveDialog& d, imImageDocument* doc) -> wxCommand* {
        // Amplitude first, wavelength second.
        return new imImageWaveCmd(doc, d.GetAmplitude(), d.GetWavelength());
    });
}

wxCommand* OpShade(imOperationContext& c) {
    return WithDialog<imShadeDialog>(c, [](imShadeDialog& d, imImageDocument* doc) -> wxCommand* {
        // The gray setting leads, followed by the two angles of the light, azimuth before
        // elevation.
        return new imImageShadeCmd(doc, d.GetGray(), d.GetAzimuth(), d.GetElevation());
    });
}

wxCommand* OpMotionBlur(imOperationContext& c) {
    // Has the radius and sigma of the blur family plus an angle, which is why the two-value macro
    // doesn't fit.
    return WithDialog<imMotionBlurDialog>(
        c, [](imMotionBlurDialog& d, imImageDocument* doc) -> wxCommand* {
            return new imImageMotionBlurCmd(doc, d.GetRadius(), d.GetSigma(), d.GetAngle());
        });
}

// The three decoration dialogs show no preview: no bitmap is made for them.
wxCommand* OpBorder(imOperationContext& c) {
    return WithDialog<imBorderDialog>(
        c,
        [](imBorderDialog& d, imImageDocument* doc) -> wxCommand* {
            // The command takes the colour as separate components, each 0 to 255: wxColour(255,
            // 128, 0) is passed as 255, 128, 0. The opacity is the dialog's own value, not the
            // alpha of this colour. Reading the colour once into a local keeps the three
            // components from one and the same answer.
            const wxColour colour = d.GetColour();
            return new imImageBorderCmd(doc, d.GetWidth(), d.GetHeight(), colour.Red(),
                                        colour.Green(), colour.Blue(), d.GetOpacity());
        },
        false);
}

// The final false is needsBitmap, which spares converting the whole picture for a dialog that
// wouldn't show it.
wxCommand* OpFrame(imOperationContext& c) {
    return WithDialog<imFrameDialog>(
        c,
        [](imFrameDialog& d, imImageDocument* doc) -> wxCommand* {
            const wxColour colour = d.GetColour();
            // The bevels stand between the size and the colour, so the argument list is not that
            // of the border command with two values added at the end.
            return new imImageFrameCmd(doc, d.GetWidth(), d.GetHeight(), d.GetInnerBevel(),
                                       d.GetOuterBevel(), colour.Red(), colour.Green(),
                                       colour.Blue(), d.GetOpacity());
        },
        false);
}

wxCommand* OpRaise(imOperationContext& c) {
    return WithDialog<imRaiseDialog>(
        c,
        [](imRaiseDialog& d, imImageDocument* doc) -> wxCommand* {
            // One dialog and one command serve both raising and lowering; the third value tells
            // them apart.
            return new imImageRaiseCmd(doc, d.GetWidth(), d.GetHeight(), d.GetRaise());
        },
        false);
}

wxCommand* OpRotate(imOperationContext& c) {
    // This dialog takes only a parent, neither picture nor bitmap, so WithDialog can't construct
    // it. The steps are the same ones written out: construct, lift the busy cursor, show, and
    // return null unless OK was pressed.
    imRotateDialog dialog(c.parent);
    wxBusyCursorSuspender normalCursor;
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return nullptr;
    // The angle is read from a public member of the dialog rather than a getter. Each OK yields a
    // command here, with no test for an unchanged picture such as OpResize makes.
    return new imImageRotateCmd(c.document, dialog.m_degrees);
}

wxCommand* OpResize(imOperationContext& c) {
    // Constructed from the parent and the picture but without a preview bitmap, so it too bypasses
    // WithDialog.
    imResizeDialog dialog(c.parent, c.image);
    wxBusyCursorSuspender normalCursor;
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return nullptr;
    // All four values have to match for the early return. For an 800 x 600 picture at resolution
    // 72, choosing another filter alone gives null, while changing 72 to 300 alone gives a command
    // that keeps 800 x 600 pixels. Without this test, pressing OK on untouched values would still
    // submit a command.
    const wxSize size = dialog.GetPixelSize();
    // The same size, horizontal resolution and unit: nothing to do, whatever
    // the resize method.
    if (size.GetWidth() == c.image.GetWidth() && size.GetHeight() == c.image.GetHeight() &&
        dialog.GetResolution() == c.image.GetXResolution() &&
        dialog.GetResolutionUnits() == static_cast<int>(c.image.GetResolutionUnits()))
        return nullptr;
    // The filter is passed even when only the resolution or its unit changed; the command gets the
    // complete answer of the dialog, not just the differences.
    return new imImageResizeCmd(c.document, size.GetWidth(), size.GetHeight(), dialog.GetFilter(),
                                dialog.GetResolution(), dialog.GetResolutionUnits());
}

wxCommand* OpCrop(imOperationContext& c) {
    // Both sides must be non-zero: a selection 40 wide and 0 high holds no pixels and falls
    // through to the message. The rectangle is already in image pixels, so it goes to the command
    // without scaling by the zoom.
    if (c.selection.GetWidth() != 0 && c.selection.GetHeight() != 0)
        return new imImageCropCmd(c.document, c.selection);
    // Needed for the message box only, so it is created after the crop path has returned. The
    // Selection rule of the Crop rows covers the enabling of the items; this branch answers a call
    // that arrives without a selection all the same.
    wxBusyCursorSuspender normalCursor;
    wxMessageBox("Nothing selected!", "Crop Image", wxOK | wxICON_EXCLAMATION);
    return nullptr;
}

wxCommand* OpImageProperties(imOperationContext& c) {
    // Also gets the file name, which no other operation in this table reads from the context.
    ImageInfoDialog dialog(c.parent, c.fileName, c.image);
    wxBusyCursorSuspender normalCursor;
    kvShowModalOver(dialog, dialog.GetParent());
    // The dialog's result is ignored, since the operation only shows information. Null tells the
    // dispatcher that there is no command to submit, the same answer a cancelled dialog gives.
    return nullptr;
}

// An EditorOperation is a plain function pointer and the context doesn't carry the id of the
// chosen item. Each Colors item therefore needs a small function that supplies its own id; the
// decision itself is made in imMakeImageTypeCommand.
wxCommand* OpColours2(imOperationContext& c) {
    return imMakeImageTypeCommand(c.document, ID_COLORS_2, c.colourCount);
}
wxCommand* OpColours16(imOperationContext& c) {
    return imMakeImageTypeCommand(c.document, ID_COLORS_16, c.colourCount);
}
wxCommand* OpColours256(imOperationContext& c) {
    return imMakeImageTypeCommand(c.document, ID_COLORS_256, c.colourCount);
}
// Unlike the palette items, this one is compared by "more than 256 colours", not by an exact
// count.
wxCommand* OpColoursTrue(imOperationContext& c) {
    return imMakeImageTypeCommand(c.document, ID_COLORS_TRUE, c.colourCount);
}

using F = imImageChildFrame;
// Short names keep the rows below on one line each. They are constants of the same enumerations
// the rows use, so they add no values of their own.
constexpr EditorPicture kNone = EditorPicture::None;
// Filler for rows that open no submenu. It equals a real menu, EditorMenu::File, so the submenu
// field means something only when kind is Submenu; code that reads it has to test the kind first.
constexpr EditorMenu kNoSub = EditorMenu::File;

// The four macros fill EditorCommand by position, so a field added to or moved in that struct has
// to be changed in each of them. The menu argument is pasted after EditorMenu::, which is why the
// rows write the bare enumerator. Separators share the id wxID_SEPARATOR and can't be told apart
// by id.
#define SEP(menu, insert)                                                                      \
    {                                                                                          \
        wxID_SEPARATOR, EditorMenu::menu, EditorKind::Separator, "", "", kNone, true, nullptr, \
            nullptr, nullptr, EditorRule::None, insert, kNoSub                                 \
    }
// An item that the frame's handler (or the shell, with a null handler) takes.
#define ROW(id, menu, kind, label, help, picture, tr, handler, rule, insert)                \
    {                                                                                       \
        id, EditorMenu::menu, EditorKind::kind, label, help, picture, tr, handler, nullptr, \
            nullptr, EditorRule::rule, insert, kNoSub                                       \
    }
// An item of the dispatcher.
#define OP(id, menu, kind, label, help, picture, tr, op, dialog, rule)                         \
    {                                                                                          \
        id, EditorMenu::menu, EditorKind::kind, label, help, picture, tr, nullptr, op, dialog, \
            EditorRule::rule, true, kNoSub                                                     \
    }
// The sub argument names the menu whose rows fill the submenu: the row of ID_COLORS_MENU sits in
// Image and points to Colors, and the rows marked Colors are its items. The link is by that value,
// not by position, so the items may stand further down the table. Handler and operation are null
// because the row itself runs nothing.
#define SUB(id, menu, label, help, tr, sub, insert)                                          \
    {                                                                                        \
        id, EditorMenu::menu, EditorKind::Submenu, label, help, kNone, tr, nullptr, nullptr, \
            nullptr, EditorRule::None, insert, EditorMenu::sub                               \
    }

// clang-format off
const EditorCommand kCommands[] = {
    // File (the insert review keeps only Save and Save As)
    ROW(wxID_NEW, File, Picture, "&New\tCtrl-N", "Create a new Photheca", EditorPicture::New, true, nullptr, Shell, false),
    ROW(wxID_OPEN, File, Picture, "&Open\tCtrl-O", "Open an image or Photheca", EditorPicture::Open, true, nullptr, Shell, false),
    ROW(wxID_SAVE, File, Picture, "&Save\tCtrl-S", "Save an image", EditorPicture::Save, true, nullptr, Shell, true),
    ROW(wxID_SAVEAS, File, Picture, "Save &As\tF12", "Save an image as", kNone, true, nullptr, Shell, true),
    ROW(wxID_CLOSE, File, Picture, "&Close", "Close", EditorPicture::Close, true, nullptr, Shell, false),
    SEP(File, false),
    SUB(ID_ACQUIRE_MENU, File, "&Acquire Image", "Acquire image from scanner", true, Acquire, false),
    SEP(File, false),
    ROW(ID_IMAGE_PAGE_SETUP, File, Picture, "Page Setup", "Page setup", kNone, false, &F::OnPageSetup, None, false),
    ROW(wxID_PRINT_SETUP, File, Picture, "Printer &Setup", "Print setup", kNone, true, nullptr, Shell, false),
    ROW(wxID_PREVIEW, File, Picture, "Print Preview", "Print preview", kNone, true, nullptr, Shell, false),
    ROW(wxID_PRINT, File, Picture, "&Print\tCtrl-P", "Print", EditorPicture::Print, true, nullptr, Shell, false),
    SEP(File, false),
    ROW(ID_PREFERENCES, File, Picture, "Preferences", "Set program preferences", kNone, true, nullptr, Shell, false),
    SEP(File, false),
    ROW(wxID_EXIT, File, Picture, "E&xit\tAlt-X", "Quit the program", kNone, true, nullptr, Shell, false),
    // File > Acquire Image
    ROW(ID_ACQUIRE_IMAGE, Acquire, Plain, "Acquire Image...", "Acquire image from scanner", kNone, true, nullptr, Shell, false),
    ROW(ID_SELECT_SOURCE, Acquire, Plain, "Select Source...", "Select scanner", kNone, true, nullptr, Shell, false),
    // Edit
    ROW(wxID_UNDO, Edit, Picture, "&Undo\tCtrl-Z", "Undo last operation", EditorPicture::Undo, true, nullptr, Shell, true),
    ROW(wxID_REDO, Edit, Picture, "&Redo\tCtrl-Alt-Z", "Redo last operation", EditorPicture::Redo, true, nullptr, Shell, true),
    ROW(ID_CLEAR_COMMAND_HISTORY, Edit, Picture, "Clear Command History", "Clear Undo/Redo Command History", kNone, true, &F::OnClearCommandHistory, History, true),
    SEP(Edit, true),
    ROW(wxID_COPY, Edit, Picture, "&Copy\tCtrl-C", "Copy image to clipboard", EditorPicture::Copy, true, &F::OnCopy, Selection, true),
    ROW(wxID_SELECTALL, Edit, Picture, "Select &All\tCtrl-A", "Select all images", kNone, true, &F::OnSelectAll, None, true),
    ROW(ID_IMAGE_SELECT_NONE, Edit, Picture, "Select &None\tCtrl-D", "Remove all images from selection", kNone, true, &F::OnSelectNone, Selection, true),
    ROW(ID_IMAGE_CLEAR_CLIPBOARD, Edit, Picture, "Clear Clipboard", "Clear clipboard", kNone, true, &F::OnClearClipboard, None, true),
    // View
    ROW(ID_ZOOM_IN, View, Picture, "Zoom &In\tShift-I", "Zoom in", EditorPicture::ZoomIn, true, &F::OnZoomIn, None, true),
    ROW(ID_ZOOM_OUT, View, Picture, "Zoom &Out\tShift-O", "Zoom out", EditorPicture::ZoomOut, true, &F::OnZoomOut, None, true),
    SEP(View, true),
    ROW(ID_FIT_WINDOW_TO_IMAGE, View, Plain, "Fit Window to Image\t", "Resize window to fit image", kNone, true, &F::OnFitWindowToImage, None, true),
    ROW(ID_FIT_IMAGE_TO_WINDOW, View, Plain, "Fit Image to Window\t", "Resize image to fit window", kNone, true, &F::OnFitImageToWindow, None, true),
    // Image (texts used as written)
    OP(ID_IMAGE_PROPERTIES, Image, Picture, "Image Properties", "Display Image Properties", EditorPicture::ImageInfo, false, &OpImageProperties, "Image Info", None),
    SEP(Image, true),
    OP(ID_CROP, Image, Picture, "Crop\tShift-C", "Crop Image", EditorPicture::Crop, false, &OpCrop, nullptr, Selection),
    OP(ID_RESIZE, Image, Picture, "Resize...\tShift-S", "Resize Image", EditorPicture::Resize, false, &OpResize, "Resize", None),
    OP(ID_ROTATE, Image, Picture, "Rotate...\tShift-R", "Rotate Image", EditorPicture::Rotate, false, &OpRotate, "Rotate", None),
    OP(ID_HMIRROR, Image, Picture, "Horizontal Mirror\tShift-H", "Mirror Image Horizontally", EditorPicture::HMirror, false, &OpHMirror, nullptr, None),
    OP(ID_VMIRROR, Image, Picture, "Vertical Mirror\tShift-V", "Mirror Image Vertically", EditorPicture::VMirror, false, &OpVMirror, nullptr, None),
    SEP(Image, true),
    SUB(ID_ENHANCE_MENU, Image, "Enhancements", "Enhance Image", false, Enhance, true),
    SUB(ID_EFFECTS_MENU, Image, "Effects", "Image Effects", false, Effects, true),
    SUB(ID_DECORATE_MENU, Image, "Decorations", "Decorate Image", false, Decorate, true),
    SUB(ID_COLORS_MENU, Image, "Colors", "Colors", false, Colors, true),
    // Image > Enhancements
    OP(ID_INCREASE_CONTRAST, Enhance, Plain, "Increase Contrast", "", kNone, false, &OpIncreaseContrast, nullptr, None),
    OP(ID_DECREASE_CONTRAST, Enhance, Plain, "Descrease Contrast", "", kNone, false, &OpDecreaseContrast, nullptr, None),
    OP(ID_ADJUST_HSL, Enhance, Plain, "Adjust Hue/Saturation/Lightness...", "", kNone, false, &OpHSL, "Adjust Hue/Saturation/Lightness", None),
    OP(ID_ADJUST_LEVELS, Enhance, Plain, "Adjust Levels...", "", kNone, false, &OpLevels, "Levels", None),
    OP(ID_GAMMA_CORRECT, Enhance, Plain, "Gamma Correct...", "", kNone, false, &OpGamma, "Gamma Correct", None),
    OP(ID_EQUALIZE, Enhance, Plain, "Equalize", "", kNone, false, &OpEqualize, nullptr, None),
    OP(ID_NORMALIZE, Enhance, Plain, "Normalize", "", kNone, false, &OpNormalize, nullptr, None),
    OP(ID_SHARPEN, Enhance, Plain, "Sharpen...", "", kNone, false, &OpSharpen, "Sharpen", None),
    OP(ID_UNSHARP_MASK, Enhance, Plain, "Unsharp Mask...", "", kNone, false, &OpUnsharp, "Unsharp Mask", None),
    OP(ID_ENHANCE, Enhance, Plain, "Enhance", "", kNone, false, &OpEnhance, nullptr, None),
    OP(ID_DESPECKLE, Enhance, Plain, "Despeckle", "", kNone, false, &OpDespeckle, nullptr, None),
    OP(ID_BLUR, Enhance, Plain, "Blur...", "", kNone, false, &OpBlur, "Blur", None),
    OP(ID_GAUSSIAN_BLUR, Enhance, Plain, "Gaussian Blur...", "", kNone, false, &OpGaussianBlur, "Gaussian Blur", None),
    OP(ID_MEDIAN_FILTER, Enhance, Plain, "Median Filter...", "", kNone, false, &OpMedianFilter, "Median Filter", None),
    OP(ID_ADD_NOISE, Enhance, Plain, "Add Noise...", "", kNone, false, &OpAddNoise, "Add Noise", None),
    OP(ID_REDUCE_NOISE, Enhance, Plain, "Reduce Noise...", "", kNone, false, &OpReduceNoise, "Reduce Noise", None),
    // Image > Effects
    OP(ID_CHARCOAL, Effects, Plain, "Charcoal...", "", kNone, false, &OpCharcoal, "Charcoal", None),
    OP(ID_COLORIZE, Effects, Plain, "Colorize...", "", kNone, false, &OpColorize, "Colorize", None),
    OP(ID_EDGE_DETECT, Effects, Plain, "Edge Detect...", "", kNone, false, &OpEdgeDetect, "Edge Detect", None),
    OP(ID_EMBOSS, Effects, Plain, "Emboss...", "", kNone, false, &OpEmboss, "Emboss", None),
    OP(ID_IMPLODE, Effects, Plain, "Implode...", "", kNone, false, &OpImplode, "Implode", None),
    OP(ID_OIL_PAINT, Effects, Plain, "Oil Paint...", "", kNone, false, &OpOilPaint, "Oil Paint", None),
    OP(ID_SOLARIZE, Effects, Plain, "Solarize...", "", kNone, false, &OpSolarize, "Solarize", None),
    OP(ID_SWIRL, Effects, Plain, "Swirl...", "", kNone, false, &OpSwirl, "Swirl", None),
    OP(ID_THRESHOLD, Effects, Plain, "Threshold...", "", kNone, false, &OpThreshold, "Threshold", None),
    OP(ID_WAVE, Effects, Plain, "Wave...", "", kNone, false, &OpWave, "Wave", None),
    OP(ID_NEGATE, Effects, Plain, "Negate", "", kNone, false, &OpNegate, nullptr, None),
    OP(ID_SPREAD, Effects, Plain, "Spread...", "", kNone, false, &OpSpread, "Spread", None),
    OP(ID_SHADE, Effects, Plain, "Shade...", "", kNone, false, &OpShade, "Shade", None),
    OP(ID_MOTION_BLUR, Effects, Plain, "Motion Blur...", "", kNone, false, &OpMotionBlur, "Motion Blur", None),
    // Image > Decorations
    OP(ID_BORDER, Decorate, Plain, "Border...", "", kNone, false, &OpBorder, "Border", None),
    OP(ID_FRAME, Decorate, Plain, "Frame...", "", kNone, false, &OpFrame, "Frame", None),
    OP(ID_RAISE, Decorate, Plain, "Raise/Lower...", "", kNone, false, &OpRaise, "Raise/Lower", None),
    // Image > Colors (each help text is its label)
    OP(ID_COLORS_2, Colors, Check, "2 Colors (1 bit)", "2 Colors (1 bit)", kNone, true, &OpColours2, nullptr, Colours),
    OP(ID_COLORS_16, Colors, Check, "16 Colors (4 bit)", "16 Colors (4 bit)", kNone, true, &OpColours16, nullptr, Colours),
    OP(ID_COLORS_256, Colors, Check, "256 Colors (8 bit)", "256 Colors (8 bit)", kNone, true, &OpColours256, nullptr, Colours),
    OP(ID_COLORS_TRUE, Colors, Check, "16 Million Colors (24 bit)", "16 Million Colors (24 bit)", kNone, true, &OpColoursTrue, nullptr, Colours),
    // Help ("%s": the application title)
    ROW(wxID_HELP, Help, Picture, "&Help\tF1", "Display help", EditorPicture::Help, true, nullptr, Shell, true),
    SEP(Help, true),
    ROW(ID_VISIT_WEBSITE, Help, Picture, "&Visit %s Website", "Visit %s Website", kNone, true, nullptr, Shell, true),
    ROW(wxID_ABOUT, Help, Picture, "&About", "About %s", kNone, true, nullptr, Shell, true),
    // Toolbar
    ROW(wxID_UNDO, Toolbar, Picture, "Undo", "Undo last operation", EditorPicture::Undo, true, nullptr, Shell, true),
    ROW(wxID_REDO, Toolbar, Picture, "Redo", "Redo last operation", EditorPicture::Redo, true, nullptr, Shell, true),
    SEP(Toolbar, true),
    ROW(wxID_COPY, Toolbar, Picture, "Copy", "Copy", EditorPicture::Copy, true, &F::OnCopy, Selection, true),
    SEP(Toolbar, true),
    ROW(ID_ZOOM_IN, Toolbar, Picture, "Zoom In", "Zoom In", EditorPicture::ZoomIn, true, &F::OnZoomIn, None, true),
    ROW(ID_ZOOM_OUT, Toolbar, Picture, "Zoom Out", "Zoom Out", EditorPicture::ZoomOut, true, &F::OnZoomOut, None, true),
    SEP(Toolbar, true),
    OP(ID_CROP, Toolbar, Picture, "Crop", "Crop Image", EditorPicture::Crop, true, &OpCrop, nullptr, Selection),
    OP(ID_RESIZE, Toolbar, Picture, "Resize", "Resize Image", EditorPicture::Resize, true, &OpResize, "Resize", None),
    OP(ID_ROTATE, Toolbar, Picture, "Rotate", "Rotate Image", EditorPicture::Rotate, true, &OpRotate, "Rotate", None),
    OP(ID_HMIRROR, Toolbar, Picture, "Horizontal Mirror", "Horizontal Mirror", EditorPicture::HMirror, true, &OpHMirror, nullptr, None),
    OP(ID_VMIRROR, Toolbar, Picture, "Vertical Mirror", "Vertical Mirror", EditorPicture::VMirror, true, &OpVMirror, nullptr, None),
};
// clang-format on

}  // namespace

// Finds the depth that belongs to the id, then compares it with the picture's present colour
// count. Null has two meanings that the caller can't tell apart: the picture already has the
// depth, or the id is none of the four Colors items.
wxCommand* imMakeImageTypeCommand(imImageDocument* document, int id, int colourCount) {
    // A colours value of 0 marks true colour, which has no fixed palette size. It selects the
    // other comparison below and is also passed on to the command as it is.
    struct Depth {
        int id;
        ImageType type;
        int colours;
    };
    // The 16 and 256 colour entries share PaletteType, so the type alone doesn't identify a depth;
    // the count has to travel with it.
    static const Depth kDepths[] = {
        {ID_COLORS_2, BilevelType, 2},
        {ID_COLORS_16, PaletteType, 16},
        {ID_COLORS_256, PaletteType, 256},
        {ID_COLORS_TRUE, TrueColorType, 0},
    };
    // Ids are unique in this list, so the first match decides and the loop never goes past it: it
    // returns either null or a command.
    for (const Depth& depth : kDepths) {
        if (depth.id != id) continue;
        // With 256 colours, ID_COLORS_256 gives null, but ID_COLORS_TRUE gives a command because
        // 256 > 256 is false; from 257 colours on, true colour counts as already set. Palette
        // depths need an exact match: a picture with 200 colours still gets a command for
        // ID_COLORS_256.
        const bool already = depth.colours == 0 ? colourCount > 256 : colourCount == depth.colours;
        if (already) return nullptr;
        return new imImageSetImageTypeCmd(document, depth.type, depth.colours);
    }
    // Reached only by an id that isn't in the list.
    return nullptr;
}

const EditorCommand* EditorCommands(size_t& count) {
    // Taken from the array itself, so a row added to the table is counted without a change here.
    // The returned pointer refers to static data: it stays valid for the life of the program and
    // must not be deleted.
    count = sizeof kCommands / sizeof kCommands[0];
    return kCommands;
}

// A linear search in table order, which makes the position of the rows part of the result.
// wxID_UNDO stands in both Edit and Toolbar; the Edit row comes first, so the label found is
// "&Undo\tCtrl-Z" and not the tool's "Undo". Putting the Toolbar rows first would change the texts
// callers get.
const EditorCommand* FindEditorCommand(int id) {
    // Separators are skipped by kind, so a search for wxID_SEPARATOR gives null instead of the
    // first separator. Submenu rows are found like ordinary items.
    for (const EditorCommand& row : kCommands)
        if (row.id == id && row.kind != EditorKind::Separator) return &row;
    return nullptr;
}

// Rows made with ROW, SEP or SUB have a null operation and are passed over, so wxID_COPY gives
// null here although FindEditorCommand finds it. The ids that have both a menu and a tool row with
// an operation, such as ID_CROP and ID_RESIZE, carry the same function and dialog title in both;
// keep the pairs equal, since only the menu row is returned.
const EditorCommand* FindEditorOperation(int id) {
    for (const EditorCommand& row : kCommands)
        if (row.id == id && row.operation != nullptr) return &row;
    // Null means the id isn't one for the dispatcher, so callers have to test the result before
    // they call the operation.
    return nullptr;
}
