// The editor's undo history: imImageDocCmd, the base of every edit command,
// and imImageCommandProcessor, the history of one document.
//
// A command holds only the picture as it was before it ran (a shared
// reference, no pixels copied); a redo runs its operation again. All editor
// documents share one byte budget, UndoMemoryLimit (app/application.h, set
// at start-up to a quarter of the physical memory; 0 means no limit), and
// imImageCommandProcessor::GetUndoMemoryUsed counts the bytes all histories
// hold.
//
// Store, drawn as a decision (size: the new command's GetSize):
//
//   drop oldest of THIS history while used + size > limit
//        |
//   used + size >= limit ? --yes--> refuse: the edit stays in the picture,
//        | no                       the command is deleted, this history is
//        |                          cleared (its steps would no longer lead
//        v                          to the picture shown) and a warning says so
//   cut the redo branch, append, charge := size, used += charge
//
// GUI thread only.
//
// Invariants:
//  (1) used is the sum of the charges of the image commands all histories
//      hold: a command's charge is recorded when it is stored and exactly
//      that charge is taken off when it leaves, so the account never drifts.
//  (2) The budget is 64-bit.
//  (3) No image operation starts while another runs: Do refuses while a
//      command of any document is running (the progress dialog lets events
//      through).
#ifndef EDITOR_UNDO_HISTORY_H
#define EDITOR_UNDO_HISTORY_H

#include "foundation/image.h"

#include <wx/cmdproc.h>

#include <cstdint>

class imImageDocument;

class imImageDocCmd : public wxCommand {
public:
    imImageDocCmd(imImageDocument* document, const wxString& name);
    ~imImageDocCmd() override;

    // Runs Apply under a progress dialog that can cancel; on an Ok result the
    // document's picture becomes the before-image and the result goes to the
    // document. False on cancel (silent), on failure ("%s - %s" logged, the
    // document unchanged) and while another command runs.
    bool Do() override;
    // Gives the document its before-image back; false when there is none.
    bool Undo() override;

    // The edited picture, made from the document's picture without changing
    // it. Ok means success.
    virtual imImage Apply() = 0;

    // Bytes of the before-image (8 a pixel, every frame); 0 without one.
    virtual std::uint64_t GetSize() const;

    imImageDocument* GetDocument() const { return m_document; }
    const imImage& GetBeforeImage() const { return m_beforeImage; }
    // The charge the history recorded when it stored the command.
    std::uint64_t GetCharge() const { return m_charge; }

    // Whether a command is running now (any document).
    static bool IsRunning();

protected:
    imImageDocument* m_document;
    imImage m_beforeImage;

private:
    friend class imImageCommandProcessor;
    std::uint64_t m_charge = 0;

    wxDECLARE_ABSTRACT_CLASS(imImageDocCmd);
};

class imImageCommandProcessor : public wxCommandProcessor {
public:
    // No count limit: the history is bounded by bytes only.
    imImageCommandProcessor();
    // Takes this history's bytes off the account.
    ~imImageCommandProcessor() override;

    void Store(wxCommand* command) override;
    void ClearCommands() override;

    // Whether the last Store refused its command.
    bool LastStoreRefused() const { return m_refused; }

    static std::uint64_t GetUndoMemoryUsed();

private:
    // Deletes the command at `node` and takes its charge off the account.
    void Remove(wxList::compatibility_iterator node);

    bool m_refused = false;
};

#endif  // EDITOR_UNDO_HISTORY_H
