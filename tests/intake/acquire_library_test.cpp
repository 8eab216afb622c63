// The acquisition library's front: result texts, the provider base's
// "not supported" answers, events, and the condition-code table.
#include "app/acquire_provider.h"
#include "intake/acquire/aq_manager.h"
#include "intake/acquire/twain_provider.h"
#include "twaindsm/twain.h"

#include <gtest/gtest.h>

namespace {

TEST(AcquireReturnCodes, TextsOfEveryCodeAndNothingOutside) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Success"},
        {3, "Operation cancelled by user"},
        {7, "Document feeder jammed"},
        {13, "No source selected"},
        {14, "Not initialized"},
        {15, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxAQProvider::GetReturnCodeText(c.code), c.text) << c.code;
}

// Overrides nothing, so each call made through it in the tests below runs the base class's own
// answer.
class BareProvider : public wxAQProvider {};

TEST(AcquireProvider, BaseAnswersNotSupported) {
    BareProvider provider;
    EXPECT_FALSE(provider.Ok());
    EXPECT_EQ(provider.AcquireImage(1, nullptr, nullptr), wxAQ_RC_NOTSUPPORTED);
    EXPECT_EQ(provider.SelectSource("x", 1, nullptr), wxAQ_RC_NOTSUPPORTED);
    const wxAQSourceInfo info = provider.GetSourceInfo(0);
    EXPECT_TRUE(info.GetName().empty() && info.GetModel().empty() && info.GetVendor().empty());
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_FALSE(provider.GetImage().IsOk());
    EXPECT_TRUE(provider.GetTextOption().empty());
    // The option's text starts empty but its value starts at 1. SetTextOption is the one setter
    // here that takes effect on the base: it returns 0, and both getters then give back the new
    // pair.
    EXPECT_EQ(provider.GetTextOptionValue(), 1);
    EXPECT_EQ(provider.SetTextOption("any", 5), 0);
    EXPECT_EQ(provider.GetTextOption(), "any");
    EXPECT_EQ(provider.GetTextOptionValue(), 5);
    EXPECT_TRUE(provider.IsKindOf(wxCLASSINFO(wxAQProvider)));
}

TEST(AcquireEvent, CloneCarriesCancelMessageAndCounts) {
    BareProvider provider;
    wxAQEvent event(wxEVT_AQ_PROGRESS, &provider, "msg", 2, 3);
    // Cancel is set after construction, so a Clone that only repeated the constructor's arguments
    // would lose it and fail the check below.
    event.SetCancel(true);
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* clone = static_cast<wxAQEvent*>(copy.get());
    EXPECT_EQ(clone->GetEventType(), wxEVT_AQ_PROGRESS);
    EXPECT_EQ(clone->GetProvider(), &provider);
    EXPECT_EQ(clone->GetMessage(), "msg");
    EXPECT_EQ(clone->GetCurrent(), 2);
    EXPECT_EQ(clone->GetTotal(), 3);
    EXPECT_TRUE(clone->GetCancel());
    EXPECT_EQ(clone->GetId(), -1);
}

// Several conditions share one result: the three capability conditions give 2 and both paper
// conditions give 7. The bare 24 must give 1, the same result as TWCC_BUMMER.
TEST(TwainProvider, ConditionCodesMapToResultCodes) {
    const struct {
        int condition;
        int result;
    } cases[] = {
        {TWCC_SUCCESS, 0},
        {TWCC_BUMMER, 1},
        {TWCC_LOWMEMORY, 11},
        {TWCC_NODS, 13},
        {TWCC_BADCAP, 2},
        {TWCC_CAPUNSUPPORTED, 2},
        {TWCC_CAPBADOPERATION, 2},
        {TWCC_BADVALUE, 6},
        {TWCC_SEQERROR, 1},
        {TWCC_DENIED, 12},
        {TWCC_PAPERJAM, 7},
        {TWCC_PAPERDOUBLEFEED, 7},
        {TWCC_CHECKDEVICEONLINE, 4},
        {TWCC_FILEWRITEERROR, 1},
        {24, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxAQTwainProvider::MapConditionCode(c.condition), c.result) << c.condition;
}

TEST(TwainText, LongNamesAreCutOnACharacterBoundary) {
    TW_STR32 field;
    // The 31 digits fill bytes 0 to 30. A cut after 32 bytes would keep \xC3 without its \xA9, so
    // both must go and 31 bytes remain. The x ends the \xA9 escape; a hex digit in its place would
    // be read as part of it.
    TwCopyStr32(field, "0123456789012345678901234567890\xC3\xA9xyz");  // é at bytes 31-32
    EXPECT_EQ(std::strlen(field), 31u);
    // Reuses the filled field: the shorter text must be terminated after its third character, or
    // the old digits would show behind it.
    TwCopyStr32(field, "abc");
    EXPECT_STREQ(field, "abc");
}

}  // namespace
