// The textio module's commands of the image-set frame: "Import from Text
// File" and "Export to Text File", free functions over the frame's context
// (browser/image_set_frame_context.h) that AttachTextIoFrameCommands attaches
// to their ids of the frame's command table.
//
// GUI thread only.
#ifndef TEXTIO_TEXTIO_FRAME_COMMANDS_H
#define TEXTIO_TEXTIO_FRAME_COMMANDS_H

class ExportSettings;
class FrameActionRegistry;
class ImageSetFrameContext;
class ImportSettings;

void AttachTextIoFrameCommands(FrameActionRegistry& registry);

// The import dialog, then the run; nothing for a read-only catalog.
void ImportFromTextFileCommand(ImageSetFrameContext& frame);
// Imports as `settings` say into the frame's catalog (after the warning
// when the image files are to be removed) and tells the views.
void ImportFromTextFile(ImageSetFrameContext& frame, ImportSettings& settings);
// The export dialog, then the run.
void ExportToTextFileCommand(ImageSetFrameContext& frame);
// Exports the frame's set (or its selection) as `settings` say.
void ExportToTextFile(ImageSetFrameContext& frame, ExportSettings& settings);

#endif  // TEXTIO_TEXTIO_FRAME_COMMANDS_H
