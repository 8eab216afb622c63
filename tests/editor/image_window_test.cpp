// The editor's image window: tile arithmetic, coordinate mapping, selection
// rules, tile rendering against the image's pixels, painting, the tile
// budget and invalidation, the mouse, keys and wheel, and the zoom steps.
#include "editor/image_window.h"

#include "editor/image_selection.h"
#include "editor/image_tile_cache.h"
#include "editor/image_window_geometry.h"
#include "foundation/object_cache.h"

#include "editor_test_util.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <cmath>
#include <memory>

namespace {

// ---------------------------------------------------------------------------
// Tile arithmetic (the grid of imImageTileCache)

TEST(TileGrid, ColumnsRowsAndCoveringTilesAtEachZoom) {
    struct Case {
        int width, height;
        double zoom;
        wxRect zoomed;  // a rectangle of zoomed pixels
        std::int64_t columns, count;
        imTileRange covering;
    };
    const Case cases[] = {
        // 300 x 200 at 1: 3 x 2 tiles; a view from 300 meets the last column.
        {300, 200, 1.0, wxRect(299, 0, 100, 50), 3, 6, {2, 2, 0, 0}},
        {300, 200, 1.0, wxRect(0, 0, 300, 200), 3, 6, {0, 2, 0, 1}},
        // The rectangle's last pixel decides: 128 wide from 0 is one column.
        {300, 200, 1.0, wxRect(0, 0, 128, 129), 3, 6, {0, 0, 0, 1}},
        // Zoom 2: 600 x 400 zoomed pixels, 5 x 4 tiles.
        {300, 200, 2.0, wxRect(250, 250, 10, 10), 5, 20, {1, 2, 1, 2}},
        // Zoom 1/2: 150 x 100, one row of two tiles.
        {300, 200, 0.5, wxRect(0, 0, 1000, 1000), 2, 2, {0, 1, 0, 0}},
        // 1 x 1 at 1/4 rounds to nothing: no grid, nothing covered.
        {1, 1, 0.25, wxRect(0, 0, 10, 10), 0, 0, {0, -1, 0, -1}},
        // A rectangle beyond the image covers nothing.
        {300, 200, 1.0, wxRect(400, 0, 10, 10), 3, 6, {0, -1, 0, -1}},
        // 20000 x 20000 at 32: more tiles than an int holds, none made.
        {20000,
         20000,
         32.0,
         wxRect(639990, 639990, 50, 50),
         5000,
         25000000,
         {4999, 4999, 4999, 4999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.zoom);
        imImage image = edtest::FlatImage(c.width, c.height, 10, 20, 30);
        imImageTileCache cache(nullptr, 128);
        cache.SetZoom(c.zoom);
        cache.SetImage(&image);
        EXPECT_EQ(cache.GetColumns(), c.columns);
        EXPECT_EQ(cache.GetCount(), c.count);
        const imTileRange range = cache.TilesCovering(c.zoomed);
        EXPECT_EQ(range.IsEmpty(), c.covering.IsEmpty());
        if (!c.covering.IsEmpty()) {
            EXPECT_EQ(range.firstColumn, c.covering.firstColumn);
            EXPECT_EQ(range.lastColumn, c.covering.lastColumn);
            EXPECT_EQ(range.firstRow, c.covering.firstRow);
            EXPECT_EQ(range.lastRow, c.covering.lastRow);
        }
        EXPECT_EQ(cache.GetSlots().GetRenderedCount(), 0u);
    }
}

TEST(TileGrid, IndexAndPositionAreInverse) {
    imImage image = edtest::FlatImage(300, 200, 1, 2, 3);
    imImageTileCache cache(&image, 128);
    for (std::int64_t i = 0; i < cache.GetCount(); ++i) {
        int x = -1;
        int y = -1;
        cache.GetTilePosition(i, &x, &y);
        EXPECT_EQ(cache.GetTileIndex(x, y), i);
        EXPECT_EQ(cache.GetTileIndex(x + 127, y + 127), i);
    }
    int x = -1;
    cache.GetTilePosition(5, &x, nullptr);
    EXPECT_EQ(x, 256);
}

// ---------------------------------------------------------------------------
// Window geometry

imViewGeometry Geometry(int w, int h, double zoom, int vx, int vy, int cw, int ch) {
    imViewGeometry g;
    g.imageWidth = w;
    g.imageHeight = h;
    g.zoom = zoom;
    g.viewX = vx;
    g.viewY = vy;
    g.clientWidth = cw;
    g.clientHeight = ch;
    return g;
}

TEST(ViewGeometry, CentringBandsAndPaintExtent) {
    struct Case {
        imViewGeometry g;
        int offX, offY, destX, destY, paintW, paintH;
        wxRect image;
    };
    const Case cases[] = {
        {Geometry(100, 50, 1.0, 0, 0, 300, 200), 100, 75, 100, 75, 100, 50,
         wxRect(100, 75, 100, 50)},
        {Geometry(100, 50, 2.0, 0, 0, 300, 200), 25, 25, 50, 50, 100, 50, wxRect(50, 50, 200, 100)},
        // Larger than the window: no centring, the view's extent.
        {Geometry(1000, 800, 1.0, 48, 0, 300, 200), 0, 0, 0, 0, 300, 200, wxRect(0, 0, 300, 200)},
        // At the far end only what is left of the image is image.
        {Geometry(1000, 800, 1.0, 900, 700, 300, 200), 0, 0, 0, 0, 300, 200,
         wxRect(0, 0, 100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.g.zoom << " view " << c.g.viewX);
        EXPECT_EQ(c.g.OffsetX(), c.offX);
        EXPECT_EQ(c.g.OffsetY(), c.offY);
        EXPECT_EQ(c.g.DestX(), c.destX);
        EXPECT_EQ(c.g.DestY(), c.destY);
        EXPECT_EQ(c.g.PaintWidth(), c.paintW);
        EXPECT_EQ(c.g.PaintHeight(), c.paintH);
        EXPECT_EQ(c.g.ImageRect(), c.image);
    }
}

TEST(ViewGeometry, ClientToImageNamesThePaintedPixelAtEveryZoom) {
    struct Case {
        imViewGeometry g;
        wxPoint window, image;
    };
    const Case cases[] = {
        {Geometry(1000, 800, 1.0, 0, 0, 300, 200), {0, 0}, {0, 0}},
        {Geometry(1000, 800, 1.0, 0, 0, 300, 200), {299, 199}, {299, 199}},
        // Zoom 32, view at 48: window x 0 shows the middle of column 1.
        {Geometry(1000, 800, 32.0, 48, 0, 300, 200), {0, 0}, {1, 0}},
        {Geometry(1000, 800, 32.0, 48, 0, 300, 200), {15, 31}, {1, 0}},
        {Geometry(1000, 800, 32.0, 48, 0, 300, 200), {16, 32}, {2, 1}},
        // The right half of a pixel at zoom 2 is still that pixel.
        {Geometry(1000, 800, 2.0, 0, 0, 300, 200), {3, 1}, {1, 0}},
        // Zoom 1/3: three image pixels per window pixel.
        {Geometry(1000, 800, 1.0 / 3, 10, 0, 300, 200), {1, 2}, {33, 6}},
        // The end of the range at zoom 3 (no multiple of 3): the last window
        // column is the last image column.
        {Geometry(1000, 800, 3.0, 2701, 0, 299, 200), {298, 0}, {999, 0}},
        // Centred 100 x 50 at 2: the margins map outside the image.
        {Geometry(100, 50, 2.0, 0, 0, 300, 200), {50, 50}, {0, 0}},
        {Geometry(100, 50, 2.0, 0, 0, 300, 200), {249, 149}, {99, 49}},
        {Geometry(100, 50, 2.0, 0, 0, 300, 200), {250, 150}, {100, 50}},
        {Geometry(100, 50, 2.0, 0, 0, 300, 200), {49, 49}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zoom " << c.g.zoom << " at " << c.window.x << "," << c.window.y);
        EXPECT_EQ(c.g.ClientToImage(c.window.x, c.window.y), c.image);
    }
}

TEST(ViewGeometry, ZoomKeepsTheCentrePoint) {
    struct Case {
        imViewGeometry g;
        double zoom;
        wxPoint start;
    };
    const Case cases[] = {
        // From 1 to 2, view 0, client 400: centre 200 stays at the centre.
        {Geometry(4000, 3000, 1.0, 0, 0, 400, 300), 2.0, {200, 150}},
        {Geometry(4000, 3000, 2.0, 200, 150, 400, 300), 1.0, {0, 0}},
        // Kept within the range at the far end.
        {Geometry(4000, 3000, 1.0, 3600, 2700, 400, 300), 2.0, {7400, 5550}},
        {Geometry(4000, 3000, 1.0, 3600, 2700, 400, 300), 4.0, {15000, 11250}},
        // Smaller than the window at the new zoom: the view starts at 0.
        {Geometry(4000, 3000, 1.0, 1000, 1000, 400, 300), 1.0 / 22, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.g.zoom << " -> " << c.zoom);
        EXPECT_EQ(ZoomViewStart(c.g, c.zoom), c.start);
    }
}

// ---------------------------------------------------------------------------
// Selection rules

TEST(SelectionRules, ToleranceFollowsTheZoom) {
    struct Case {
        double zoom;
        int distance;
        bool isNear;
    };
    const Case cases[] = {
        {1.0, 4, true},   {1.0, 5, false},      {2.0, 1, true},        {2.0, 2, false},
        {4.0, 0, true},   {4.0, 1, false},      {8.0, 0, false},       {0.5, 9, true},
        {0.5, 10, false}, {1.0 / 16, 79, true}, {1.0 / 16, 80, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionIsNear(100, 100 + c.distance, c.zoom), c.isNear)
            << "zoom " << c.zoom << " distance " << c.distance;
}

TEST(SelectionRules, HitCodesAndCursors) {
    const wxRect sel(100, 100, 50, 40);  // right side 150, bottom 140
    struct Case {
        wxRect selection;
        int x, y;
        double zoom;
        int hit;
        wxStockCursor cursor;
    };
    const Case cases[] = {
        {sel, 100, 100, 1.0, imHIT_TOP_LEFT, wxCURSOR_SIZENWSE},
        {sel, 151, 102, 1.0, imHIT_TOP_RIGHT, wxCURSOR_SIZENESW},
        {sel, 97, 138, 1.0, imHIT_BOTTOM_LEFT, wxCURSOR_SIZENESW},
        {sel, 150, 140, 1.0, imHIT_BOTTOM_RIGHT, wxCURSOR_SIZENWSE},
        {sel, 100, 120, 1.0, imHIT_LEFT, wxCURSOR_SIZEWE},
        {sel, 153, 120, 1.0, imHIT_RIGHT, wxCURSOR_SIZEWE},
        {sel, 125, 96, 1.0, imHIT_TOP, wxCURSOR_SIZENS},
        {sel, 125, 142, 1.0, imHIT_BOTTOM, wxCURSOR_SIZENS},
        {sel, 125, 120, 1.0, imHIT_INSIDE, wxCURSOR_HAND},
        // Near the side's line but beyond the widened rectangle: image.
        {sel, 100, 50, 1.0, imHIT_IMAGE, wxCURSOR_CROSS},
        {sel, 300, 199, 1.0, imHIT_IMAGE, wxCURSOR_CROSS},
        // Outside the image (400 x 200).
        {sel, 400, 10, 1.0, imHIT_OUTSIDE, wxCURSOR_ARROW},
        {sel, -1, 10, 1.0, imHIT_OUTSIDE, wxCURSOR_ARROW},
        // Zoom 8: no side can be grabbed.
        {sel, 100, 100, 8.0, imHIT_INSIDE, wxCURSOR_HAND},
        {sel, 99, 100, 8.0, imHIT_IMAGE, wxCURSOR_CROSS},
        // Zoom 1/4: grabbed 19 pixels inside, only 5 outside.
        {sel, 119, 120, 0.25, imHIT_LEFT, wxCURSOR_SIZEWE},
        {sel, 94, 120, 0.25, imHIT_IMAGE, wxCURSOR_CROSS},
        // An empty selection is grabbed as its top-left corner nearby.
        {wxRect(20, 20, 0, 0), 22, 22, 1.0, imHIT_TOP_LEFT, wxCURSOR_SIZENWSE},
        // Narrower than the tolerance: left wins over right.
        {wxRect(50, 50, 3, 30), 52, 60, 1.0, imHIT_LEFT, wxCURSOR_SIZEWE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " zoom " << c.zoom);
        const int hit = HitTestSelection(c.selection, c.x, c.y, c.zoom, 400, 200);
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(SelectionCursor(hit), c.cursor);
    }
}

TEST(SelectionRules, DragModesChangeTheRectangle) {
    const wxRect sel(100, 100, 50, 40);
    struct Case {
        int mode;
        wxPoint p;
        wxPoint offset;
        wxRect result;
    };
    const Case cases[] = {
        {imHIT_IMAGE, {80, 90}, {0, 0}, wxRect(100, 100, -20, -10)},
        {imHIT_LEFT, {170, 0}, {0, 0}, wxRect(170, 100, -20, 40)},
        {imHIT_RIGHT, {120, 0}, {0, 0}, wxRect(100, 100, 20, 40)},
        {imHIT_TOP, {0, 90}, {0, 0}, wxRect(100, 90, 50, 50)},
        {imHIT_BOTTOM, {0, 200}, {0, 0}, wxRect(100, 100, 50, 100)},
        {imHIT_TOP_LEFT, {90, 90}, {0, 0}, wxRect(90, 90, 60, 50)},
        {imHIT_TOP_RIGHT, {160, 90}, {0, 0}, wxRect(100, 90, 60, 50)},
        {imHIT_BOTTOM_LEFT, {90, 150}, {0, 0}, wxRect(90, 100, 60, 50)},
        {imHIT_BOTTOM_RIGHT, {160, 150}, {0, 0}, wxRect(100, 100, 60, 50)},
        {imHIT_INSIDE, {130, 130}, {10, 10}, wxRect(120, 120, 50, 40)},
        // A move is kept inside the 400 x 200 image with its size.
        {imHIT_INSIDE, {5, 5}, {10, 10}, wxRect(0, 0, 50, 40)},
        {imHIT_INSIDE, {400, 200}, {10, 10}, wxRect(350, 160, 50, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_EQ(DragSelection(sel, c.mode, c.p, c.offset, 400, 200), c.result);
    }
    EXPECT_EQ(NormaliseSelection(wxRect(100, 100, -20, -10)), wxRect(80, 90, 20, 10));
}

TEST(SelectionRules, DragReadout) {
    EXPECT_EQ(DragReadout(wxRect(100, 100, -20, -10)), "(100, 100) -> (80, 90) = (20, 10) [2.00]");
    // The first motion of a new selection: no ratio to show.
    EXPECT_EQ(DragReadout(wxRect(5, 6, 0, 0)), "(5, 6) -> (5, 6) = (0, 0) [-]");
    EXPECT_EQ(DragReadout(wxRect(0, 0, 7, 0)), "(0, 0) -> (7, 0) = (7, 0) [-]");
}

// ---------------------------------------------------------------------------
// Tile rendering

// The colour at (x, y) of an RGB wxImage.
imPixel ImagePixel(const wxImage& image, int x, int y) {
    return imPixel{image.GetBlue(x, y), image.GetGreen(x, y), image.GetRed(x, y), 255};
}

bool SameColour(const imPixel& a, const imPixel& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(TileRendering, EveryZoomedPixelShowsItsImagePixel) {
    const imImage image = edtest::GradientImage(301, 203);
    const double zooms[] = {1.0, 2.0, 3.0, 7.0, 32.0, 0.5, 1.0 / 3, 1.0 / 22};
    for (double zoom : zooms) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        const int zw = ImRound(301 * zoom);
        const int zh = ImRound(203 * zoom);
        // A tile inside, one at the right and bottom edges.
        const wxPoint corners[] = {
            {0, 0}, {128, 128}, {(zw - 1) / 128 * 128, (zh - 1) / 128 * 128}};
        for (const wxPoint& corner : corners) {
            if (corner.x >= zw || corner.y >= zh) continue;
            const wxImage tile = RenderTileImage(image, corner.x, corner.y, 128, 128, zoom);
            ASSERT_TRUE(tile.IsOk());
            EXPECT_EQ(tile.GetWidth(), std::min(128, zw - corner.x));
            EXPECT_EQ(tile.GetHeight(), std::min(128, zh - corner.y));
            for (int y = 0; y < tile.GetHeight(); y += 7) {
                for (int x = 0; x < tile.GetWidth(); x += 5) {
                    const int ix = std::min(300, ImFloorDiv(corner.x + x, zoom));
                    const int iy = std::min(202, ImFloorDiv(corner.y + y, zoom));
                    ASSERT_TRUE(SameColour(ImagePixel(tile, x, y), image.GetPixel(ix, iy)))
                        << "tile " << corner.x << "," << corner.y << " pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(TileRendering, NothingForAnEmptyOrMissingPicture) {
    EXPECT_FALSE(RenderTileImage(imImage(), 0, 0, 128, 128, 1.0).IsOk());
    const imImage image = edtest::GradientImage(10, 10);
    EXPECT_FALSE(RenderTileImage(image, 10, 0, 128, 128, 1.0).IsOk());
    EXPECT_FALSE(RenderTileImage(image, 0, 0, 128, 128, 0.01).IsOk());
}

// ---------------------------------------------------------------------------
// The cache's budget and invalidation

class TileBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvObjectCache::Clear();
        m_savedSize = kvObjectCache::GetMaxSize();
        m_dc.SelectObject(m_target);
    }
    void TearDown() override {
        m_dc.SelectObject(wxNullBitmap);
        kvObjectCache::Clear();
        kvObjectCache::SetMaxSize(m_savedSize);
    }
    std::uint64_t m_savedSize = 0;
    wxBitmap m_target{640, 480};
    wxMemoryDC m_dc;
};

TEST_F(TileBudgetTest, RepaintUsesHeldTilesAndEditsDropThem) {
    imImage image = edtest::GradientImage(300, 200);
    imImageTileCache cache(&image, 128);
    cache.Draw(&m_dc, 0, 0, 300, 200, 0, 0);
    EXPECT_EQ(cache.GetTilesMade(), 6);
    EXPECT_EQ(cache.GetSlots().GetRenderedCount(), 6u);
    // Tile 2 is 44 x 128 zoomed pixels.
    EXPECT_EQ(cache.GetSlots().GetEntry(2)->GetSize(), 3u * 44 * 128);
    cache.Draw(&m_dc, 0, 0, 300, 200, 0, 0);
    EXPECT_EQ(cache.GetTilesMade(), 6);  // the second paint renders nothing

    // Only the damaged tile is rendered after a drop.
    cache.SetImage(&image);
    EXPECT_EQ(cache.GetSlots().GetRenderedCount(), 0u);
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 0u);
    const wxRect damaged(130, 10, 5, 5);
    cache.Draw(&m_dc, 0, 0, 300, 200, 0, 0, &damaged);
    EXPECT_EQ(cache.GetTilesMade(), 7);
    EXPECT_NE(cache.GetSlots().GetEntry(1), nullptr);

    // An evicted tile leaves its slot and is rendered again, alone.
    cache.Draw(&m_dc, 0, 0, 300, 200, 0, 0);
    EXPECT_EQ(cache.GetTilesMade(), 12);
    kvObjectCache::Remove(cache.GetSlots().GetEntry(4));
    EXPECT_EQ(cache.GetSlots().GetEntry(4), nullptr);
    cache.Draw(&m_dc, 0, 0, 300, 200, 0, 0);
    EXPECT_EQ(cache.GetTilesMade(), 13);

    cache.SetZoom(1.0);  // the same zoom still drops every tile
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 0u);
}

TEST_F(TileBudgetTest, HeldTilesStayWithinTheBudgetAtEveryZoom) {
    const std::uint64_t tile = 3u * 128 * 128;
    kvObjectCache::SetMaxSize(4 * tile);
    imImage image = edtest::GradientImage(2000, 1500);
    imImageTileCache cache(&image, 128);
    for (double zoom : {1.0, 4.0, 32.0, 0.5, 1.0 / 22}) {
        cache.SetZoom(zoom);
        for (int step = 0; step < 3; ++step) {
            const int view = static_cast<int>(step * 600 / zoom);
            cache.Draw(&m_dc, 0, 0, ImRound(640 / zoom), ImRound(480 / zoom), view, view);
            // The budget, plus the one tile added last.
            EXPECT_LE(kvObjectCache::GetTotalSize(), 5 * tile) << "zoom " << zoom;
        }
    }
    // Lowering the budget empties the cache and every slot with it.
    kvObjectCache::SetMaxSize(tile);
    EXPECT_EQ(cache.GetSlots().GetRenderedCount(), 0u);
}

TEST_F(TileBudgetTest, DestroyingTheCacheRemovesItsTiles) {
    imImage image = edtest::GradientImage(300, 200);
    {
        imImageTileCache cache(&image, 128);
        cache.Draw(&m_dc, 0, 0, 300, 200, 0, 0);
        EXPECT_GT(kvObjectCache::GetTotalSize(), 0u);
    }
    EXPECT_EQ(kvObjectCache::GetTotalSize(), 0u);
}

// ---------------------------------------------------------------------------
// The window

class ImageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvObjectCache::Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "image window");
        status = frame->CreateStatusBar(2);
        window = new imImageWindow(frame, wxID_ANY, imNullImage);
        window->SetStatusBar(status, 0);
        frame->SetClientSize(300, 200 + status->GetSize().y);
        frame->Show();
        edtest::Pump();
        window->SetSize(0, 0, 300, 200);
        edtest::Pump();
    }
    void TearDown() override {
        frame->Destroy();
        edtest::Pump();
        kvObjectCache::Clear();
    }

    // The whole client area as the paint draws it.
    wxImage Paint() {
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            window->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    void Mouse(wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    wxStatusBar* status = nullptr;
    imImageWindow* window = nullptr;
};

TEST_F(ImageWindowTest, NoImagePaintsMarginAndIgnoresTheMouse) {
    EXPECT_EQ(window->GetZoom(), 1.0);
    EXPECT_FALSE(window->HasSelection());
    window->SelectAll();
    EXPECT_EQ(window->GetSelection(), wxRect(0, 0, 0, 0));
    const wxImage painted = Paint();
    ASSERT_TRUE(painted.IsOk());
    // Background with white hatching: both colours occur (the face colour
    // of this theme is not white).
    const wxColour face = window->GetBackgroundColour();
    bool sawFace = false;
    bool sawWhite = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const wxColour c(painted.GetRed(x, y), painted.GetGreen(x, y), painted.GetBlue(x, y));
            sawFace = sawFace || c == face;
            // The hatch lines are smoothed: nearly white.
            sawWhite = sawWhite || (c.Red() >= 250 && c.Green() >= 250 && c.Blue() >= 250);
        }
    }
    EXPECT_TRUE(sawFace);
    EXPECT_TRUE(sawWhite);
    Mouse(wxEVT_LEFT_DOWN, 10, 10);
    Mouse(wxEVT_MOTION, 20, 20);
    EXPECT_EQ(window->GetSelection(), wxRect(0, 0, 0, 0));
    EXPECT_EQ(status->GetStatusText(0), "");
}

TEST_F(ImageWindowTest, PaintedPixelsMatchTheImageAndTheReadout) {
    const imImage image = edtest::GradientImage(100, 50);
    window->SetImage(image);
    for (double zoom : {1.0, 2.0, 0.5}) {
        window->SetZoom(zoom);
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        const imViewGeometry g = window->GetGeometry();
        const wxImage painted = Paint();
        const wxRect inside = g.ImageRect();
        ASSERT_FALSE(inside.IsEmpty());
        for (int y = 0; y < painted.GetHeight(); y += 3) {
            for (int x = 0; x < painted.GetWidth(); x += 3) {
                const wxPoint p = g.ClientToImage(x, y);
                const imPixel shown = ImagePixel(painted, x, y);
                if (inside.Contains(x, y)) {
                    ASSERT_TRUE(SameColour(shown, image.GetPixel(p.x, p.y)))
                        << "window " << x << "," << y;
                } else {
                    ASSERT_TRUE(p.x < 0 || p.y < 0 || p.x >= 100 || p.y >= 50)
                        << "window " << x << "," << y;
                }
            }
        }
    }
    // Zoom 2: the image covers window pixels 50 ... 249 x 50 ... 149.
    window->SetZoom(1.0);
    EXPECT_EQ(window->GetGeometry().ImageRect(), wxRect(100, 75, 100, 50));
    window->SetZoom(2.0);
    EXPECT_EQ(window->GetGeometry().ImageRect(), wxRect(50, 50, 200, 100));
}

TEST_F(ImageWindowTest, ReadoutAtTheEdgesOfAScrolledImage) {
    const imImage image = edtest::GradientImage(1000, 800);
    window->SetImage(image);
    window->SetZoom(3.0);
    window->Scroll(3 * 1000 - 300 + 50, 0);  // beyond the end: kept in range
    const imViewGeometry g = window->GetGeometry();
    EXPECT_EQ(g.viewX, g.MaxViewX());
    // The last column of the window is the image's last column.
    const wxPoint last = g.ClientToImage(g.clientWidth - 1, 0);
    EXPECT_EQ(last.x, 999);
    Mouse(wxEVT_MOTION, g.clientWidth - 1, 0);
    const imPixel pixel = image.GetPixel(999, 0);
    EXPECT_EQ(status->GetStatusText(0),
              wxString::Format("(999, 0) - RGB: %d, %d, %d", pixel.red, pixel.green, pixel.blue));
    EXPECT_EQ(window->GetCursorId(), wxCURSOR_CROSS);

    window->SetImage(edtest::GradientImage(100, 50));
    window->SetZoom(1.0);
    // The column just right of the image: position only.
    const wxPoint right = window->GetGeometry().ClientToImage(200, 80);
    EXPECT_EQ(right, wxPoint(100, 5));
    Mouse(wxEVT_MOTION, 200, 80);
    EXPECT_EQ(status->GetStatusText(0), "(100, 5)");
    EXPECT_EQ(window->GetCursorId(), wxCURSOR_ARROW);
}

TEST_F(ImageWindowTest, DragDrawsMovesAndNormalisesTheSelection) {
    window->SetImage(edtest::GradientImage(100, 50));  // centred at (100, 75)
    // A new selection from (140, 110) -> image (40, 35), dragged up-left.
    Mouse(wxEVT_LEFT_DOWN, 140, 110);
    EXPECT_TRUE(window->HasCapture());
    Mouse(wxEVT_MOTION, 120, 95);
    EXPECT_EQ(status->GetStatusText(0), "(40, 35) -> (40, 35) = (0, 0) [-]");
    EXPECT_EQ(window->GetSelection(), wxRect(40, 35, -20, -15));
    // Past the image's left and top edges the side stops at 0.
    Mouse(wxEVT_MOTION, 10, 10);
    EXPECT_EQ(window->GetSelection(), wxRect(40, 35, -40, -35));
    Mouse(wxEVT_LEFT_UP, 10, 10);
    EXPECT_FALSE(window->HasCapture());
    EXPECT_EQ(window->GetSelection(), wxRect(0, 0, 40, 35));
    EXPECT_TRUE(window->HasSelection());

    // A press inside moves it; it stays inside the image.
    Mouse(wxEVT_LEFT_DOWN, 120, 90);  // image (20, 15)
    Mouse(wxEVT_MOTION, 300, 199);
    Mouse(wxEVT_LEFT_UP, 300, 199);
    EXPECT_EQ(window->GetSelection(), wxRect(60, 15, 40, 35));

    // A click without moving leaves an empty selection at the pixel.
    Mouse(wxEVT_LEFT_DOWN, 105, 80);
    Mouse(wxEVT_LEFT_UP, 105, 80);
    EXPECT_EQ(window->GetSelection(), wxRect(5, 5, 0, 0));
    EXPECT_FALSE(window->HasSelection());

    // A press outside the image clears it and starts no drag.
    window->SelectAll();
    Mouse(wxEVT_LEFT_DOWN, 20, 20);
    EXPECT_FALSE(window->HasCapture());
    EXPECT_EQ(window->GetSelection(), wxRect(0, 0, 0, 0));
}

TEST_F(ImageWindowTest, LostCaptureEndsTheDrag) {
    window->SetImage(edtest::GradientImage(100, 50));
    Mouse(wxEVT_LEFT_DOWN, 150, 100);
    Mouse(wxEVT_MOTION, 120, 80);
    wxMouseCaptureLostEvent lost(window->GetId());
    window->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(window->GetSelection(), wxRect(20, 5, 30, 20));
    // Motion now reads out the position again.
    Mouse(wxEVT_MOTION, 100, 75);
    EXPECT_TRUE(status->GetStatusText(0).StartsWith("(0, 0) - RGB"));
}

TEST_F(ImageWindowTest, DraggingPastTheViewScrollsToThePointer) {
    window->SetImage(edtest::GradientImage(1000, 800));
    Mouse(wxEVT_LEFT_DOWN, 100, 100);
    Mouse(wxEVT_MOTION, 350, 100);  // 50 beyond the client's right edge
    const imViewGeometry g = window->GetGeometry();
    EXPECT_EQ(g.viewX, 350 - g.VisibleWidth());
    Mouse(wxEVT_LEFT_UP, 350, 100);
}

TEST_F(ImageWindowTest, KeysAndWheelScroll) {
    window->SetImage(edtest::GradientImage(1000, 800));
    auto key = [&](int code, bool control = false) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_controlDown = control;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        return window->GetGeometry();
    };
    EXPECT_EQ(key(WXK_RIGHT).viewX, 16);
    EXPECT_EQ(key(WXK_DOWN).viewY, 16);
    EXPECT_EQ(key(WXK_UP).viewY, 0);
    const int page = window->GetClientSize().y;
    EXPECT_EQ(key(WXK_PAGEDOWN).viewY, page);
    imViewGeometry g = key(WXK_END, true);
    EXPECT_EQ(g.viewX, g.MaxViewX());
    EXPECT_EQ(g.viewY, g.MaxViewY());
    g = key(WXK_HOME, true);
    EXPECT_EQ(wxPoint(g.viewX, g.viewY), wxPoint(0, 0));

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelDelta = 120;
    wheel.m_wheelRotation = -120;  // one notch down
    wheel.m_linesPerAction = 3;
    wheel.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(window->GetGeometry().viewY, 48);
    wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
    wheel.m_wheelRotation = 120;
    window->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(window->GetGeometry().viewX, 48);
}

TEST_F(ImageWindowTest, ClassRecord) {
    wxClassInfo* info = wxClassInfo::FindClass("imImageWindow");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxScrolledWindow");
    std::unique_ptr<wxObject> made(info->CreateObject());
    EXPECT_NE(wxDynamicCast(made.get(), imImageWindow), nullptr);
}

}  // namespace
