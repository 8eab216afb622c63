// One-image page setup: the record, the placement rule, units and the page
// preview's geometry (editor/page_setup.h).
#include "editor/page_setup.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>

// Nothing is written before the first Load, so it leaves the first-use values: Scale 1, centred,
// not fitted. A null config is refused by both Load and Save, which return false.
TEST(PageSetupRecord, DefaultsLoadAndSaveInTheCLocale) {
    edtest::ScopedConfig config;
    ImImageDocPageSetup setup;
    ASSERT_TRUE(setup.Load(config.Get()));
    EXPECT_EQ(setup.Top, 0);
    EXPECT_EQ(setup.Left, 0);
    EXPECT_EQ(setup.Scale, 1);
    EXPECT_TRUE(setup.CenterImage);
    EXPECT_FALSE(setup.ScaleToFit);
    EXPECT_FALSE(setup.Load(nullptr));
    EXPECT_FALSE(setup.Save(nullptr));

    // An entry that is present but holds no number loads as 0, not as the default 1, which applies
    // only while the entry is absent. A leading blank is skipped, so " 1e-05" still reads as
    // 0.00001.
    struct Case {
        const char* stored;
        double scale;
    } cases[] = {{"2.5", 2.5}, {"abc", 0.0}, {"", 0.0}, {" 1e-05", 0.00001}};
    for (const Case& c : cases) {
        config->Write("/ImImageDocPageSetup/Scale", c.stored);
        ImImageDocPageSetup loaded;
        loaded.Load(config.Get());
        EXPECT_DOUBLE_EQ(loaded.Scale, c.scale) << c.stored;
    }
    // The scale is stored as text with six digits, so 1/3 comes back as 0.333333. The reload below
    // is compared with that value, because the round trip loses the rest.
    setup.Scale = 1.0 / 3.0;
    setup.CenterImage = true;
    setup.Save(config.Get());
    EXPECT_EQ(config->Read("/ImImageDocPageSetup/Scale", "?"), "0.333333");
    EXPECT_EQ(config->ReadLong("/ImImageDocPageSetup/CenterImage", 9), 1);
    // A flag is written as 1, but a stored 5 also loads as true.
    config->Write("/ImImageDocPageSetup/ScaleToFit", 5L);
    ImImageDocPageSetup back;
    back.Load(config.Get());
    EXPECT_DOUBLE_EQ(back.Scale, 0.333333);
    EXPECT_TRUE(back.ScaleToFit);
}

// Pixels per centimetre x 2.54 = pixels per inch.
TEST(PageSetupUnits, ResolutionAndLengthConversions) {
    // 28.35 per centimetre x 2.54 = 72.009. A resolution of 0 gives 72 in either unit, not 72 x
    // 2.54, and an undefined unit counts as per inch.
    struct Case {
        double resolution;
        int units;
        double ppi;
    } cases[] = {
        {300, PixelsPerInchResolution, 300},
        {100, PixelsPerCentimeterResolution, 254},
        {28.35, PixelsPerCentimeterResolution, 72.009},
        {0, PixelsPerInchResolution, 72},
        {0, PixelsPerCentimeterResolution, 72},
        {96, UndefinedResolution, 96},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(imPixelsPerInch(c.resolution, c.units), c.ppi, 1e-9) << c.resolution;
    }
    EXPECT_DOUBLE_EQ(imToUnit(1.0, 1), 2.54);
    EXPECT_DOUBLE_EQ(imToUnit(0.5, 1), 1.27);
    EXPECT_DOUBLE_EQ(imFromUnit(2.54, 1), 1.0);
    EXPECT_DOUBLE_EQ(imToUnit(4.0, 0), 4.0);
    EXPECT_DOUBLE_EQ(imToUnit(1.0, 7), 2.54);  // any unit but 0 is centimetres
    // Tenths of a millimetre divide by 254: 2100 / 254 = 8.2677 and 2970 / 254 = 11.6929.
    EXPECT_NEAR(imTenthsMmToInches(2100), 8.2677, 1e-4);
    EXPECT_NEAR(imTenthsMmToInches(2970), 11.6929, 1e-4);
}

TEST(PageSetupPlacement, TheRuleAsATable) {
    // Natural size is pixels / ppi. Centred row: 1200 / 300 x 1.5 = 6 wide, x = (8 - 6) / 2 = 1,
    // and the margins of 9 are ignored. Fitted row: 10 x 6.67 inches shrinks by 0.8 to 8 wide, is
    // centred though `centre` is false, and ignores scale 5. Only the free placement uses left and
    // top, even negative ones, and it may run off the page.
    struct Case {
        bool fit, centre;
        double scale, left, top;
        int w, h;
        double ppi, pageW, pageH;
        imInchRect expected;
    } cases[] = {
        {false, false, 1, 0, 0, 720, 360, 72, 8.5, 11, {0, 0, 10, 5}},
        {false, true, 1.5, 9, 9, 1200, 900, 300, 8, 10, {1, 2.75, 6, 4.5}},
        {false, false, 2, -1, 0.5, 720, 360, 72, 8.5, 11, {-1, 0.5, 20, 10}},
        {true, false, 5, 9, 9, 3000, 2000, 300, 8, 10, {0, 7.0 / 3, 8, 16.0 / 3}},
        {true, true, 1, 0, 0, 100, 400, 72, 8, 10, {2.75, 0, 2.5, 10}},
        {false, true, 1, 0, 0, 0, 0, 72, 8, 10, {0, 0, 0, 0}},
        {true, true, 1, 0, 0, 100, 100, 72, 0, 0, {0, 0, 0, 0}},  // no paper: no division
    };
    for (const Case& c : cases) {
        ImImageDocPageSetup setup;
        setup.ScaleToFit = c.fit;
        setup.CenterImage = c.centre;
        setup.Scale = c.scale;
        setup.Left = c.left;
        setup.Top = c.top;
        setup.Width = 123;  // never consulted
        imInchRect r = imPlaceImage(setup, c.w, c.h, c.ppi, c.pageW, c.pageH);
        EXPECT_NEAR(r.x, c.expected.x, 1e-9);
        EXPECT_NEAR(r.y, c.expected.y, 1e-9);
        EXPECT_NEAR(r.width, c.expected.width, 1e-9);
        EXPECT_NEAR(r.height, c.expected.height, 1e-9);
    }
}

TEST(PageSetupPreviewGeometry, SheetFillsTheWindowAlongItsLongerSide) {
    // The longer side sets the scale: 200 / 10 = 20 pixels per inch, so the sheet is 160 wide and
    // starts at (200 - 160) / 2 = 20. The image position is relative to the sheet, not the window:
    // 2 x 20 = 40.
    imSheetLayout l = imLayoutSheet(200, 200, 8, 10, {2, 2.5, 4, 5});
    ASSERT_TRUE(l.ok);
    EXPECT_DOUBLE_EQ(l.scale, 20);
    EXPECT_EQ(l.sheetX, 20);
    EXPECT_EQ(l.sheetY, 0);
    EXPECT_EQ(l.sheetWidth, 160);
    EXPECT_EQ(l.sheetHeight, 200);
    EXPECT_EQ(l.imageX, 40);
    EXPECT_EQ(l.imageY, 50);
    EXPECT_EQ(l.imageWidth, 80);
    EXPECT_EQ(l.imageHeight, 100);
    l = imLayoutSheet(200, 200, 10, 8, {});
    EXPECT_EQ(l.sheetX, 0);
    EXPECT_EQ(l.sheetY, 20);
    EXPECT_EQ(imLayoutSheet(201, 200, 8, 10, {}).sheetX, 20);  // halved toward zero
    EXPECT_DOUBLE_EQ(imLayoutSheet(200, 200, 8.5, 8.5, {}).scale, 200 / 8.5);
    EXPECT_FALSE(imLayoutSheet(200, 200, 0, 0, {}).ok);
    // Lengths are cut to whole pixels: 0.04 x 20 = 0.8 becomes 0, so a thin image can have no
    // width.
    EXPECT_EQ(imLayoutSheet(200, 200, 8, 10, {0, 0, 0.04, 1}).imageWidth, 0);
}
