// The preview window's arithmetic (editor/preview_geometry.h).
#include "editor/preview_geometry.h"

#include <gtest/gtest.h>

namespace geo = imPreviewGeometry;

TEST(PreviewGeometry, VisibleSizeRoundsHalvesUp) {
    // The visible size is client / scale for each side: 181 / 2 = 90.5 gives 91, while 180 / 16 =
    // 11.25 gives 11. Below scale 1 more image pixels than window pixels are covered: 180 / 0.5 =
    // 360.
    struct Case {
        wxSize client;
        double scale;
        wxSize visible;
    } cases[] = {
        {{180, 180}, 1.0, {180, 180}}, {{180, 180}, 2.0, {90, 90}},
        {{180, 180}, 0.5, {360, 360}}, {{181, 180}, 2.0, {91, 90}},
        {{180, 180}, 16.0, {11, 11}},  {{180, 180}, 0.015625, {11520, 11520}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geo::VisibleSize(c.client, c.scale), c.visible) << c.scale;
    }
}

TEST(PreviewGeometry, SmallImageIsCentredAndLargeOneIsNot) {
    // Each axis is halved by itself: (180 - 100) / 2 = 40 and (180 - 40) / 2 = 70. An image larger
    // than the window gets 0, not a negative margin.
    EXPECT_EQ(geo::Margin({180, 180}, {100, 40}), wxPoint(40, 70));
    EXPECT_EQ(geo::Margin({180, 180}, {181, 400}), wxPoint(0, 0));
    EXPECT_EQ(geo::Margin({180, 180}, {179, 180}), wxPoint(0, 0));  // (180 - 179) / 2
}

// Invariant: the origin never leaves the image.
TEST(PreviewGeometry, OriginIsClampedToTheImage) {
    // The largest origin is image - visible: 1000 - 180 = 820 and 800 - 180 = 620. Where that
    // difference is negative the origin is 0, and the other axis keeps its own value.
    struct Case {
        wxPoint origin;
        wxSize image;
        wxSize visible;
        wxPoint clamped;
    } cases[] = {
        {{-5, -5}, {1000, 800}, {180, 180}, {0, 0}},
        {{900, 700}, {1000, 800}, {180, 180}, {820, 620}},
        {{300, 200}, {1000, 800}, {180, 180}, {300, 200}},
        {{50, 50}, {100, 800}, {180, 180}, {0, 50}},  // narrower than the view
        {{0, 0}, {180, 180}, {180, 180}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geo::ClampOrigin(c.origin, c.image, c.visible), c.clamped);
    }
}

TEST(PreviewGeometry, SampleIsTheVisiblePartClippedToTheImage) {
    EXPECT_EQ(geo::SampleRect({0, 0}, {4000, 3000}, {180, 180}), wxRect(0, 0, 180, 180));
    EXPECT_EQ(geo::SampleRect({100, 50}, {4000, 3000}, {90, 90}), wxRect(100, 50, 90, 90));
    EXPECT_EQ(geo::SampleRect({0, 0}, {64, 48}, {180, 180}), wxRect(0, 0, 64, 48));
    // The origin is kept and the size cut: only 4000 - 3950 = 50 columns are left.
    EXPECT_EQ(geo::SampleRect({3950, 0}, {4000, 3000}, {180, 180}), wxRect(3950, 0, 50, 180));
    EXPECT_TRUE(geo::SampleRect({0, 0}, {0, 0}, {180, 180}).IsEmpty());
}

TEST(PreviewGeometry, ClientToImageFollowsOriginScaleAndMargin) {
    // The margin comes off before the division and the origin is added last: 100 + (10 - 0) / 2 =
    // 105.
    EXPECT_EQ(geo::ClientToImage({10, 10}, {100, 200}, 2.0, {0, 0}), wxPoint(105, 205));
    EXPECT_EQ(geo::ClientToImage({11, 11}, {0, 0}, 2.0, {0, 0}), wxPoint(6, 6));  // 5.5 rounds up
    EXPECT_EQ(geo::ClientToImage({50, 50}, {0, 0}, 1.0, {40, 40}), wxPoint(10, 10));
}
