// The application side of the TWAIN protocol against a scripted manager,
// for the sequences SANE's backend cannot produce: a source that keeps its
// own transfer count, several images, a refusing handler, other capability
// containers, a cancelled selection, and status requests after failures.
#include "intake/acquire/twain_unix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

namespace {

// One call of the entry point. toSource is false when no destination was given, which means the
// request is for the manager itself.
struct Request {
    bool toSource;
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
};

// The scripted manager: replies to a request, the condition code it reports
// for DAT_STATUS, and every request it saw.
struct Script {
    // What the data pointer refers to depends on the request's dat, so each reply casts it
    // accordingly.
    std::function<TW_UINT16(const Request&, TW_MEMREF)> reply;
    TW_UINT16 condition = TWCC_SUCCESS;
    // In order of arrival, status requests included.
    std::vector<Request> seen;
    // Matches dat and msg only; the data group and the destination are ignored. Each match adds 1.
    int count(TW_UINT16 dat, TW_UINT16 msg) const {
        int n = 0;
        for (const Request& r : seen) n += r.dat == dat && r.msg == msg;
        return n;
    }
};
// The entry point is a plain function without a context argument, so it finds its script here.
// Only one FakeSource can be active at a time. The tests declare it before the ScriptedTwain,
// which is therefore destroyed first, while the script is still set.
Script* g_script = nullptr;

TW_UINT16 ScriptedEntry(TW_IDENTITY*, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                        TW_MEMREF data) {
    const Request request{dest != nullptr, dg, dat, msg};
    // Recorded before the reply is made, so a reply that counts requests includes the current one.
    g_script->seen.push_back(request);
    // Status is answered here for every script, so a test that replaces reply still reports its
    // condition code.
    if (dat == DAT_STATUS) {
        static_cast<TW_STATUS*>(data)->ConditionCode = g_script->condition;
        return TWRC_SUCCESS;
    }
    return g_script->reply(request, data);
}

class Handler : public wxTwainHandler {
public:
    bool OnImage(TW_IMAGEINFO*) override {
        // Counted before the answer, so a refused image counts too.
        ++images;
        return acceptImages;
    }
    bool OnProgress(const wxString&, int done, int total) override {
        progress.push_back({done, total});
        return acceptProgress;
    }
    int images = 0;
    bool acceptImages = true;
    bool acceptProgress = true;
    std::vector<std::pair<int, int>> progress;
};

// A binding whose entry point is the script, already loaded.
class ScriptedTwain : public wxTwainUnix {
public:
    explicit ScriptedTwain(wxTwainHandler* handler)
        : wxTwainUnix(handler, "App", "", "", 0, 0, "", TWLG_USA, TWCY_USA) {
        m_dsmEntry = &ScriptedEntry;
        m_ok = true;
    }
};

// A source that lists two sources, opens, takes any count, and on its
// polls answers with the queued messages, then nothing.
struct FakeSource {
    // The tests change these fields, or replace script.reply, before the requests they are meant
    // for.
    Script script;
    std::deque<TW_UINT16> events;
    // Given for every DAT_PENDINGXFERS request, MSG_RESET as well, and never counted down.
    int pendingAfterEach = 0;  // ENDXFER's Count
    TW_UINT16 nativeReply = TWRC_XFERDONE;
    // When empty, capability requests succeed and leave the data untouched.
    std::function<TW_UINT16(const Request&, TW_MEMREF)> capability;

    FakeSource() {
        // The reply holds this and g_script points into the object, so a FakeSource must stay
        // where it was made.
        script.reply = [this](const Request& r, TW_MEMREF data) -> TW_UINT16 {
            int listed = 0;
            switch (r.dat) {
                case DAT_IDENTITY:
                    if (r.msg == MSG_GETFIRST || r.msg == MSG_GETNEXT) {
                        // The current request is already in the count: the first gives 1 and
                        // "First", the second 2 and "Second", the third 3 and the end of the list.
                        // The count runs over the whole life of the source and does not restart
                        // with MSG_GETFIRST.
                        listed = script.count(DAT_IDENTITY, MSG_GETFIRST) +
                                 script.count(DAT_IDENTITY, MSG_GETNEXT);
                        if (listed > 2) return TWRC_ENDOFLIST;
                        auto* id = static_cast<TW_IDENTITY*>(data);
                        std::memset(id, 0, sizeof *id);
                        TwCopyStr32(id->ProductName, listed == 1 ? "First" : "Second");
                    }
                    // Other identity requests, such as opening and closing a source, succeed
                    // without writing anything.
                    return TWRC_SUCCESS;
                case DAT_CAPABILITY:
                    return capability ? capability(r, data) : TWRC_SUCCESS;
                case DAT_EVENT: {
                    auto* event = static_cast<TW_EVENT*>(data);
                    // An empty queue means the event is not the source's; otherwise each poll
                    // takes one message.
                    if (events.empty()) return TWRC_NOTDSEVENT;
                    event->TWMessage = events.front();
                    events.pop_front();
                    return TWRC_DSEVENT;
                }
                case DAT_IMAGENATIVEXFER:
                    // A handle is made only for a finished transfer. Its bytes are not filled in,
                    // as Handler counts images without looking at them.
                    if (nativeReply == TWRC_XFERDONE)
                        *static_cast<TW_HANDLE*>(data) = TwHandleAlloc(8);
                    return nativeReply;
                case DAT_PENDINGXFERS:
                    static_cast<TW_PENDINGXFERS*>(data)->Count =
                        static_cast<TW_UINT16>(pendingAfterEach);
                    return TWRC_SUCCESS;
                default:
                    return TWRC_SUCCESS;
            }
        };
        g_script = &script;
    }
    ~FakeSource() { g_script = nullptr; }
};

TEST(TwainState, SourceThatKeepsItsOwnCountRunsWithIt) {
    FakeSource source;
    int sets = 0;
    source.capability = [&sets](const Request& r, TW_MEMREF data) -> TW_UINT16 {
        auto* cap = static_cast<TW_CAPABILITY*>(data);
        // The first set is answered with TWRC_CHECKSTATUS, which tells the application to read the
        // value back. The read below gives 1, so the 3 images asked for become 1.
        if (r.msg == MSG_SET) return ++sets == 1 ? TWRC_CHECKSTATUS : TWRC_SUCCESS;
        cap->ConType = TWON_ONEVALUE;
        cap->hContainer = TwHandleAlloc(sizeof(TW_ONEVALUE));
        static_cast<TW_ONEVALUE*>(TwHandleLock(cap->hContainer))->Item = 1;
        return TWRC_SUCCESS;
    };
    source.events = {MSG_XFERREADY};
    Handler handler;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    EXPECT_EQ(twain.GetSourceCount(), 2);
    EXPECT_TRUE(twain.Acquire(3, false));
    EXPECT_EQ(twain.GetImageCount(), 1);
    EXPECT_EQ(handler.images, 1);
    ASSERT_FALSE(handler.progress.empty());
    // The total is already 1 in the first report, so the count is settled before progress starts.
    EXPECT_EQ(handler.progress.front(), std::make_pair(0, 1));
    EXPECT_FALSE(twain.IsSourceOpen());
}

TEST(TwainState, FewerImagesThanAskedThenCloseIsFalse) {
    FakeSource source;
    // Two images arrive and then the source asks to be closed: 2 of 3, so Acquire is false
    // although no transfer failed.
    source.events = {MSG_XFERREADY, MSG_XFERREADY, MSG_CLOSEDSREQ};
    Handler handler;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    EXPECT_FALSE(twain.Acquire(3, false));
    EXPECT_EQ(handler.images, 2);
    EXPECT_FALSE(twain.IsSourceOpen());
    EXPECT_FALSE(twain.IsSourceEnabled());
}

TEST(TwainState, RefusedImageEndsDropsPendingAndCloses) {
    FakeSource source;
    source.events = {MSG_XFERREADY};
    // Two more images are waiting when the first is refused. One MSG_ENDXFER ends the refused
    // transfer and one MSG_RESET drops the rest.
    source.pendingAfterEach = 2;
    Handler handler;
    handler.acceptImages = false;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    EXPECT_FALSE(twain.Acquire(3, false));
    EXPECT_EQ(handler.images, 1);
    EXPECT_EQ(source.script.count(DAT_PENDINGXFERS, MSG_ENDXFER), 1);
    EXPECT_EQ(source.script.count(DAT_PENDINGXFERS, MSG_RESET), 1);
    EXPECT_EQ(source.script.count(DAT_IDENTITY, MSG_CLOSEDS), 1);
}

TEST(TwainState, ProgressRefusedAtTheStartNeverEnables) {
    FakeSource source;
    Handler handler;
    handler.acceptProgress = false;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    EXPECT_FALSE(twain.Acquire(1, false));
    // The refusal comes after the source was opened but before it is enabled. Acquire leaves it
    // open here, and Shutdown closes it.
    EXPECT_TRUE(twain.IsSourceOpen());
    EXPECT_FALSE(twain.IsSourceEnabled());
    EXPECT_EQ(source.script.count(DAT_USERINTERFACE, MSG_ENABLEDS), 0);
    twain.Shutdown();
    EXPECT_FALSE(twain.IsSourceOpen());
}

TEST(TwainState, FailedTransferStillCountsAndResets) {
    FakeSource source;
    source.events = {MSG_XFERREADY};
    source.nativeReply = TWRC_FAILURE;
    source.script.condition = TWCC_BUMMER;
    Handler handler;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    // The failed transfer uses up the one image asked for, so Acquire is true although the handler
    // got none.
    EXPECT_TRUE(twain.Acquire(1, false));
    EXPECT_EQ(handler.images, 0);
    EXPECT_EQ(twain.GetImagesTransferred(), 1);
    EXPECT_EQ(twain.GetConditionCode(), TWCC_BUMMER);
    EXPECT_EQ(source.script.count(DAT_PENDINGXFERS, MSG_RESET), 1);
}

TEST(TwainState, FailedRequestAsksTheSameDestinationForItsStatus) {
    FakeSource source;
    // Replaces the whole reply. Only DAT_PARENT succeeds, so the manager opens while listing and
    // opening sources fail.
    source.script.reply = [](const Request& r, TW_MEMREF) -> TW_UINT16 {
        return r.dat == DAT_PARENT ? TWRC_SUCCESS : TWRC_FAILURE;
    };
    source.script.condition = TWCC_NODS;
    Handler handler;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    EXPECT_EQ(twain.GetSourceCount(), 0);
    EXPECT_FALSE(twain.OpenSource());
    EXPECT_EQ(twain.GetConditionCode(), TWCC_NODS);
    // A reference into the vector, read before any further request could move its elements.
    const Request& last = source.script.seen.back();
    EXPECT_EQ(last.dat, DAT_STATUS);
    // Opening a source is a request to the manager, so its status is asked of the manager too.
    EXPECT_FALSE(last.toSource);
    // No request without a loaded manager.
    twain.Shutdown();
    const size_t before = source.script.seen.size();
    EXPECT_FALSE(twain.OpenSource());
    EXPECT_EQ(source.script.seen.size(), before);
}

TEST(TwainState, CancelledSelectionKeepsTheEarlierOne) {
    FakeSource source;
    // A copy of the standard reply, which the new one calls for everything but the selection
    // dialog.
    auto listing = source.script.reply;
    source.script.reply = [listing](const Request& r, TW_MEMREF data) -> TW_UINT16 {
        if (r.dat == DAT_IDENTITY && r.msg == MSG_USERSELECT) return TWRC_CANCEL;
        return listing(r, data);
    };
    Handler handler;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    ASSERT_TRUE(twain.SelectSourceByName("Second"));
    EXPECT_FALSE(twain.SelectSourceByName("second"));
    // Selected afresh after the failed lookup, which is case-sensitive, so the cancelled dialog
    // has a selection to keep.
    ASSERT_TRUE(twain.SelectSourceByName("Second"));
    EXPECT_FALSE(twain.SelectSourceDialog("First"));
    EXPECT_EQ(twain.GetConditionCode(), TWCC_SUCCESS);
    EXPECT_TRUE(twain.IsSourceSelected());
    EXPECT_EQ(twain.GetSourceProductName(), "Second");
    // Two sources are listed, so only the indexes 0 and 1 are valid.
    EXPECT_EQ(twain.GetSourceIdentity(-1), nullptr);
    EXPECT_EQ(twain.GetSourceIdentity(2), nullptr);
    // Unlike a cancelled dialog, an index out of range drops the selection.
    EXPECT_FALSE(twain.SelectSourceByIndex(2));
    EXPECT_FALSE(twain.IsSourceSelected());
}

TEST(TwainState, CapabilityValueOfEachContainer) {
    FakeSource source;
    TW_UINT16 conType = TWON_ONEVALUE;
    // conType is captured by reference, so the loop below changes the container without a new
    // source.
    source.capability = [&conType](const Request&, TW_MEMREF data) -> TW_UINT16 {
        auto* cap = static_cast<TW_CAPABILITY*>(data);
        cap->ConType = conType;
        if (conType == TWON_RANGE) {
            cap->hContainer = TwHandleAlloc(sizeof(TW_RANGE));
            static_cast<TW_RANGE*>(TwHandleLock(cap->hContainer))->CurrentValue = 7;
        } else if (conType == TWON_ENUMERATION) {
            cap->hContainer = TwHandleAlloc(sizeof(TW_ENUMERATION) + 2 * sizeof(TW_INT16));
            auto* e = static_cast<TW_ENUMERATION*>(TwHandleLock(cap->hContainer));
            e->ItemType = TWTY_INT16;
            e->NumItems = 3;
            // The index counts from 0, so 2 picks the 9 of {1, 5, 9}.
            e->CurrentIndex = 2;
            const TW_INT16 items[3] = {1, 5, 9};
            std::memcpy(e->ItemList, items, sizeof items);
        } else if (conType == TWON_ARRAY) {
            // An array has no current value, so it must be refused whatever it holds.
            cap->hContainer = TwHandleAlloc(16);
        } else {
            // A one-value container shorter than one value.
            cap->hContainer = TwHandleAlloc(2);
        }
        return TWRC_SUCCESS;
    };
    Handler handler;
    ScriptedTwain twain(&handler);
    ASSERT_TRUE(twain.OpenSourceManager());
    TW_UINT32 value = 0;
    EXPECT_FALSE(twain.GetCapabilityValue(CAP_XFERCOUNT, &value));  // no open source
    ASSERT_TRUE(twain.OpenSource());
    const struct {
        TW_UINT16 type;
        bool ok;
        TW_UINT32 value;
    } cases[] = {{TWON_RANGE, true, 7},
                 {TWON_ENUMERATION, true, 9},
                 {TWON_ARRAY, false, 0},
                 {TWON_ONEVALUE, false, 0}};
    for (const auto& c : cases) {
        conType = c.type;
        // Cleared before each case, so the 0 expected of a refused container shows that nothing
        // was written from it.
        value = 0;
        EXPECT_EQ(twain.GetCapabilityValue(CAP_XFERCOUNT, &value), c.ok) << c.type;
        EXPECT_EQ(value, c.value) << c.type;
    }
}

}  // namespace
