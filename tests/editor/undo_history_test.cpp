// The undo history under its byte budget. Every command here is charged the
// 800 bytes of a 10 x 10 before-image (8 bytes a pixel).
#include "editor/undo_history.h"

#include "app/application.h"
#include "editor/image_document.h"

#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace edtest {
namespace {

constexpr std::uint64_t kStep = 10 * 10 * 8;

// Turns the picture into a new 10 x 10 one, or fails.
class StepCmd : public imImageDocCmd {
public:
    // The flag makes Apply() return an empty image, which the command treats as failure. On
    // success the picture is 10 x 10 again, so the next step's before-image costs the same 800
    // bytes.
    explicit StepCmd(imImageDocument* document, bool fail = false)
        : imImageDocCmd(document, "Step"), m_fail(fail) {}
    imImage Apply() override { return m_fail ? imImage() : TestPicture(10, 10); }
    bool m_fail;
};

// A command of the framework's own kind: never charged.
class PlainCmd : public wxCommand {
public:
    PlainCmd() : wxCommand(true, "Plain") {}
    bool Do() override { return true; }
    bool Undo() override { return true; }
};

// The document is built directly, not through a wxDocTemplate, which would normally install the
// command processor. The document owns the processor, so destroying the document also frees its
// history.
std::unique_ptr<imImageDocument> MakeDocument() {
    auto document = std::make_unique<imImageDocument>();
    document->SetImage(TestPicture(10, 10));
    document->SetCommandProcessor(document->OnCreateCommandProcessor());
    return document;
}

// Counts undone steps too, as long as they can still be redone.
size_t Count(imImageDocument& document) {
    return document.GetCommandProcessor()->GetCommands().GetCount();
}

// One row of the table: a limit, where 0 means none, a script of actions, and the state expected
// after the last of them. The used bytes are relative to the start of the test.
struct BudgetCase {
    const char* name;
    std::uint64_t limit;
    // 'd' submits a step, 'u' undoes, 'r' redoes.
    const char* steps;
    size_t stored;
    std::uint64_t used;
    bool lastRefused;
    bool canUndo;
    bool canRedo;
};

class Budget : public EditorTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(Budget, StoresDropsAndRefusesByBytes) {
    const BudgetCase& c = GetParam();
    UndoMemoryLimit = c.limit;
    auto document = MakeDocument();
    auto* history = static_cast<imImageCommandProcessor*>(document->GetCommandProcessor());
    // The byte counter is static and shared by all documents, so the test compares against a
    // starting value rather than zero.
    const std::uint64_t start = imImageCommandProcessor::GetUndoMemoryUsed();
    for (const char* step = c.steps; *step != '\0'; ++step) {
        bool done = false;
        if (*step == 'd') done = history->Submit(new StepCmd(document.get()));
        if (*step == 'u') done = history->Undo();
        if (*step == 'r') done = history->Redo();
        // Submit() returns true even for a step the budget refuses, because the edit itself was
        // made; only its undo record is missing.
        EXPECT_TRUE(done) << *step;
    }
    EXPECT_EQ(Count(*document), c.stored);
    EXPECT_EQ(imImageCommandProcessor::GetUndoMemoryUsed() - start, c.used);
    EXPECT_EQ(history->LastStoreRefused(), c.lastRefused);
    EXPECT_EQ(history->CanUndo(), c.canUndo);
    EXPECT_EQ(history->CanRedo(), c.canRedo);
    // The document must go before the counter is read again, since its history holds the charges.
    // The history pointer is not valid after this.
    document.reset();
    EXPECT_EQ(imImageCommandProcessor::GetUndoMemoryUsed(), start) << "closing gives it all back";
}

// The total must stay below the limit, not reach it, hence the + 1 in the cases that fit. With a
// limit of 1601, a third step would make 2400, so the oldest is dropped and 1600 remain. In
// "dduur" both steps stay charged although only one is applied.
INSTANTIATE_TEST_SUITE_P(
    Table, Budget,
    ::testing::Values(
        BudgetCase{"NoLimitKeepsAll", 0, "dddd", 4, 4 * kStep, false, true, false},
        BudgetCase{"Fits", 3 * kStep + 1, "ddd", 3, 3 * kStep, false, true, false},
        BudgetCase{"DropsTheOldest", 2 * kStep + 1, "dddd", 2, 2 * kStep, false, true, false},
        BudgetCase{"ExactlyTheLimitIsRefused", kStep, "d", 0, 0, true, false, false},
        BudgetCase{"NoStepFits", kStep, "dd", 0, 0, true, false, false},
        BudgetCase{"UndoneStepsAreCutByANewOne", 0, "dddud", 3, 3 * kStep, false, true, false},
        BudgetCase{"UndoAllThenNewClearsEverything", 0, "ddduuud", 1, kStep, false, true, false},
        BudgetCase{"RedoKeepsTheCharge", 0, "dduur", 2, 2 * kStep, false, true, true}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

class History : public EditorTest {};

// Three steps use 2400 of 2401 bytes, and two undos leave one applied and two redoable. A refused
// step must then clear them all: the edit is not recorded, so neither the older undo nor the redos
// match the picture any more.
TEST_F(History, RefusalAfterUndoneStepsLeavesNoStaleRedo) {
    UndoMemoryLimit = 3 * kStep + 1;
    auto document = MakeDocument();
    wxCommandProcessor* history = document->GetCommandProcessor();
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(history->Submit(new StepCmd(document.get())));
    ASSERT_TRUE(history->Undo());
    ASSERT_TRUE(history->Undo());
    // A bigger step: 30 x 30 before-image after growing the picture.
    document->SetImage(TestPicture(40, 40));
    // The before-image is now 40 * 40 * 8 = 12800 bytes, which could not fit even in an empty
    // history.
    ASSERT_TRUE(history->Submit(new StepCmd(document.get())));
    EXPECT_EQ(document->GetImage().GetWidth(), 10) << "the refused edit stays in the picture";
    EXPECT_FALSE(history->CanUndo());
    EXPECT_FALSE(history->CanRedo()) << "a redo would run on the wrong picture";
    EXPECT_EQ(Count(*document), 0u);
}

// The first document fills 1600 of the 1601 bytes. The second has no steps of its own to drop, so
// its step is refused and the first keeps both of its own.
TEST_F(History, AnotherDocumentsBytesCountButAreNotDropped) {
    UndoMemoryLimit = 2 * kStep + 1;
    auto first = MakeDocument();
    auto second = MakeDocument();
    const std::uint64_t start = imImageCommandProcessor::GetUndoMemoryUsed();
    ASSERT_TRUE(first->GetCommandProcessor()->Submit(new StepCmd(first.get())));
    ASSERT_TRUE(first->GetCommandProcessor()->Submit(new StepCmd(first.get())));
    ASSERT_TRUE(second->GetCommandProcessor()->Submit(new StepCmd(second.get())));
    EXPECT_EQ(Count(*first), 2u);
    EXPECT_EQ(Count(*second), 0u);
    EXPECT_TRUE(
        static_cast<imImageCommandProcessor*>(second->GetCommandProcessor())->LastStoreRefused());
    EXPECT_EQ(imImageCommandProcessor::GetUndoMemoryUsed() - start, 2 * kStep);
}

TEST_F(History, FailingAndPlainCommands) {
    auto document = MakeDocument();
    wxCommandProcessor* history = document->GetCommandProcessor();
    const imImage before = document->GetImage();
    // Clears the modified flag so that the later check shows only what the failing command did.
    document->Modify(false);
    {
        lvtest::LogCapture errors;
        // A failed command logs one error and is not stored, and it leaves both the picture and
        // the modified flag alone.
        EXPECT_FALSE(history->Submit(new StepCmd(document.get(), true)));
        EXPECT_EQ(errors.Errors().size(), 1u);
    }
    EXPECT_TRUE(document->GetImage() == before);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Count(*document), 0u);

    const std::uint64_t start = imImageCommandProcessor::GetUndoMemoryUsed();
    // A plain wxCommand still goes into the history and can be counted there, but adds no bytes.
    EXPECT_TRUE(history->Submit(new PlainCmd));
    EXPECT_EQ(Count(*document), 1u);
    EXPECT_EQ(imImageCommandProcessor::GetUndoMemoryUsed(), start);

    // This command is never submitted, so it holds no before-image: Undo() has to report failure
    // and its size is 0.
    StepCmd never(document.get());
    EXPECT_FALSE(never.Undo()) << "never done: nothing to go back to";
    EXPECT_EQ(never.GetSize(), 0u);
}

TEST_F(History, TheBudgetIsSixtyFourBit) {
    // The 64-bit type must be applied before the shift, as 6 << 30 does not fit in an int.
    UndoMemoryLimit = std::uint64_t{6} << 30;  // 6 GB: beyond 32 bits
    auto document = MakeDocument();
    ASSERT_TRUE(document->GetCommandProcessor()->Submit(new StepCmd(document.get())));
    EXPECT_EQ(Count(*document), 1u);
}

}  // namespace
}  // namespace edtest
