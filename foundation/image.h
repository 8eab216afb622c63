// imImage: the program's one image type, over a GraphicsMagick image list.
//
// An imImage holds only a pointer to reference-counted imImageRefData: the
// frames, the read and write options that belong to them, the name of the
// file they came from and the error state of the last library call. Copies
// share that data; every library failure becomes kept error state, never an
// exception, and never a crash for damaged input.
//
// Invariants:
//  (1) Ok() is true only with reference data whose m_ok is set; m_image is
//      then the current frame (the first of m_images, or the image given to
//      the Image* constructor).
//  (2) Copying, assigning and constructing from an imImage pointer share the
//      data. Only LoadFile, Create, AdoptImage and Unshare make new data;
//      SetResolution, SetResolutionUnits and SetImageType unshare first.
//      SaveFile, SetFileName and the error state change the shared data in
//      place, for every sharer.
//  (3) This interface keeps 8-bit meanings whatever the library's quantum:
//      pixels come and go as 8-bit samples, a true-colour image counts
//      2^24 colours, and an opacity of 255 is opaque. Memory estimates count
//      the library's 8-byte pixel.
//  (4) Every file or format name handed to the library fits its fixed
//      MaxTextExtent text fields and is taken as a plain path: a name is
//      never read as a pipe ("|command"), a format prefix ("ps:name") or a
//      frame range. A name that does not fit is refused with an OptionError.
//  (5) A save reports success only when every byte reached its target: a
//      file is written beside the target and renamed over it once it is
//      complete, so a failed save leaves the old file as it was.
//
// Threads: GUI thread only. The progress monitor installed with SetMonitor is
// the one place the library calls back from worker threads (image_hooks.h).
#ifndef FOUNDATION_IMAGE_H
#define FOUNDATION_IMAGE_H

#include <magick/api.h>
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class imMonitorHandler;
class imErrorHandler;
class wxColour;

// One pixel as 8-bit samples, in the library's memory order. An opacity of
// 255 is opaque, 0 fully transparent.
struct imPixel {
    unsigned char blue;
    unsigned char green;
    unsigned char red;
    unsigned char opacity;
};

// The shared data of imImage. Destroying it destroys m_images and
// m_imageInfo; m_image is never destroyed on its own.
class imImageRefData : public wxObjectRefData {
public:
    imImageRefData();
    ~imImageRefData() override;

    wxString m_fileName;     // file loaded from or last saved to
    ImageInfo* m_imageInfo;  // read and write options, owned; may be null
    Image* m_images;         // all frames, owned; may be null
    Image* m_image;          // the current frame; may be null
    wxString m_errorReason;  // of the last kept exception
    wxString m_errorDescription;
    ExceptionType m_errorSeverity;
    bool m_ok;

    imImageRefData(const imImageRefData&) = delete;
    imImageRefData& operator=(const imImageRefData&) = delete;
};

class imImage : public wxObject {
public:
    // New reference data, not Ok.
    imImage();
    // Create(width, height, map, storage) with all samples 0.
    imImage(int width, int height, const wxString& map = "RGB", StorageType storage = CharPixel);
    // LoadFile of the file, no blob.
    explicit imImage(const wxString& fileName, const wxString& format = wxEmptyString,
                     int subimage = 0, int subrange = 0, int width = 0, int height = 0);
    // LoadFile of the stream.
    explicit imImage(wxInputStream& stream, const wxString& format = wxEmptyString,
                     int subimage = 0, int subrange = 0, int width = 0, int height = 0);
    imImage(const imImage& other);
    // Shares *other; null gives an object without reference data.
    explicit imImage(const imImage* other);
    // Wraps a library image that stays the caller's: it is not destroyed with
    // the data, and there is no frame list. Ok when image is not null.
    explicit imImage(Image* image);
    // The wxImage's pixels (and alpha channel, when it has one or a mask).
    // An image that is not Ok gives an object without reference data.
    explicit imImage(const wxImage& image);
    ~imImage() override;

    imImage& operator=(const imImage& other);
    // True when the two hold different reference data.
    bool operator!=(const imImage& other) const { return m_refData != other.m_refData; }
    bool operator==(const imImage& other) const { return m_refData == other.m_refData; }

    // Drops the data and makes a width x height image from pixels laid out as
    // map ("RGB", "RGBA", "I", ...) in the given storage; pixels null gives all
    // samples 0. On failure the object ends without reference data.
    bool Create(int width, int height, const wxString& map, StorageType storage,
                const void* pixels = nullptr);

    // Loads frames subimage .. subimage + subrange - 1 (subrange 0: all that
    // follow) from the file, or from the blob when blob and blobLength are
    // given (fileName then only names it). width/height, when not both 0,
    // are the size hint for readers that decode at a reduced size; a JPEG
    // hint that is not smaller than the image is not passed, since the reader
    // would then decode at twice the size. Always makes new data holding the
    // file name and the error state (also after success: a warning is kept).
    // Returns Ok().
    virtual bool LoadFile(const wxString& fileName, const wxString& format = wxEmptyString,
                          int subimage = 0, int subrange = 0, int width = 0, int height = 0,
                          const void* blob = nullptr, size_t blobLength = 0);
    // Copies the stream to a temporary file and loads that. False only when
    // the copy fails (logged; the object is then unchanged). True otherwise:
    // whether the image decoded is Ok() and the error state.
    virtual bool LoadFile(wxInputStream& stream, const wxString& format = wxEmptyString,
                          int subimage = 0, int subrange = 0, int width = 0, int height = 0);
    // Writes all frames from the current one to the file in the format (empty:
    // by the file's extension): a format that holds one frame gets the
    // current one. Quality 0 keeps the quality set before. False
    // for an image that is not Ok (nothing changes) and when the library or
    // the file system fails (logged, error state kept). The file name and
    // format stay in the shared data; the pixels do not change, whatever the
    // format can carry (the encoder reduces a copy).
    virtual bool SaveFile(const wxString& fileName, const wxString& format = wxEmptyString,
                          int quality = 0);
    // The same into a stream. False when the image is not Ok, the library
    // fails, or the stream refuses a write.
    virtual bool SaveFile(wxOutputStream& stream, const wxString& format, int quality = 0);

    // The file's size from its header; wxDefaultSize when it cannot be pinged
    // or is a "WPG" file.
    static wxSize GetImageSize(const wxString& fileName);
    // The library's format name for the file ("JPEG", "PNG"); "" when the file
    // cannot be pinged.
    static wxString GetImageFormat(const wxString& fileName);
    // Copy the whole file into the stream / the rest of the stream into the
    // file. False when the source cannot be read or a write or close fails;
    // StreamToFile then leaves no file behind.
    static bool FileToStream(const wxString& fileName, wxOutputStream& stream);
    static bool StreamToFile(wxInputStream& stream, const wxString& fileName);

    // Accessors. Those that read a frame give 0, 0.0 or null when not Ok.
    bool Ok() const;
    int GetWidth() const;
    int GetHeight() const;
    // width x height x 8 bytes (one library pixel), for memory budgets.
    size_t GetMemorySize() const;
    double GetXResolution() const;
    ResolutionType GetResolutionUnits() const;
    Image* GetImage() const;
    int GetFrameCount() const;
    // The library's classification of the first frame; keeps its exception.
    ImageType GetImageType();
    // Bits per sample the first frame needs (8 for 8-bit files, 16 for deep
    // ones); keeps its exception.
    int GetDepth();
    // Palette size of a palette image, else 2^(3 x min(d, 8)) with d the bits
    // per sample the image is stored with (8 for an 8-bit file, whatever
    // colours its pixels hold): 16777216 for every true-colour picture.
    int GetColourCount();
    // The attribute of the first frame ("EXIF:*" gives all EXIF tags as
    // "name=value" lines), or null.
    const ImageAttribute* GetAttribute(const wxString& key) const;
    // The kept error state; empty texts and 0 when none was kept. REQUIRES:
    // reference data.
    wxString GetErrorReason() const;
    wxString GetErrorDescription() const;
    ExceptionType GetErrorSeverity() const;
    // The file the image was loaded from or last saved to.
    wxString GetFileName() const;

    // Setters. The first three unshare first and do nothing when not Ok.
    void SetResolution(double x, double y);
    void SetResolutionUnits(ResolutionType units);
    // Every frame to the library's image type; colours, when not 0, is the
    // palette size to aim for.
    void SetImageType(ImageType type, int colours);
    void SetFileName(const wxString& name);

    // Colour reductions of the current frame, each a new image. A failure
    // gives an image that is not Ok with an empty error state.
    imImage OrderedDither();
    imImage Quantize(int colours, bool dither);

    // The current frame as 8-bit RGB, scaled by zoom (nearest pixel), with an
    // alpha channel when the frame has transparency. Empty for a CMYK frame,
    // an image that is not Ok, or a zoom that samples to nothing.
    wxImage ConvertToImage(double zoom = 1.0);
    // A bitmap of ConvertToImage(zoom) at the depth (0: the framework's
    // choice, then 24 when that fails). Not Ok when there is no picture.
    wxBitmap ConvertToBitmap(double zoom = 1.0, int depth = 0);
    // Fits (width, height) in place to the largest size with the image's
    // proportions inside that box, at least 1 x 1. REQUIRES: Ok().
    void FitSize(int& width, int& height) const;

    // Image operations. Each returns a new image and leaves this one's
    // pixels as they are; a library failure is in the result's error state.
    // A "wrapping" operation whose library call fails gives a result that is
    // not Ok; a copy-and-change one (Raise, Solarize, ChannelThreshold,
    // Contrast, Equalize, Gamma, Level, Negate, Normalize, HSL) gives the Ok,
    // partly changed copy. An image that is not Ok, or a size check that fails,
    // gives a result that is not Ok with an empty error state. Refused
    // arguments (below) give a result that is not Ok with an OptionError.
    // Every call empties the exception record of this image's current frame.
    //
    // Colours, thresholds and levels are 0-255 and an opacity of 255 is
    // opaque, whatever the library's quantum (image.h, invariant 3).
    imImage Crop(int x, int y, int width, int height);  // none negative
    imImage Crop(const wxRect& rect);
    // Width and height above 0. blur 1.0 keeps the filter as it is.
    imImage Resize(int width, int height, FilterTypes filter, double blur);
    imImage Resize(const wxSize& size, FilterTypes filter, double blur);
    imImage Scale(int width, int height);
    imImage Scale(const wxSize& size);
    imImage Sample(int width, int height);  // nearest pixel
    imImage Sample(const wxSize& size);
    // The same, to the largest size with this image's proportions inside
    // width x height (FitSize): smaller or larger than the image.
    imImage ResizeToFit(int width, int height, FilterTypes filter, double blur);
    imImage ResizeToFit(const wxSize& size, FilterTypes filter, double blur);
    imImage ScaleToFit(int width, int height);
    imImage ScaleToFit(const wxSize& size);
    imImage SampleToFit(int width, int height);
    imImage SampleToFit(const wxSize& size);
    // The frames from the current one merged into one; an image of one frame
    // gives itself (shared, no copy).
    imImage Flatten();
    imImage Flip();  // top and bottom exchanged
    imImage Flop();  // left and right exchanged
    imImage Rotate(double degrees);
    // Border and Frame leave the colour as this frame's border or matte
    // colour.
    imImage Border(int width, int height, unsigned char red, unsigned char green,
                   unsigned char blue, unsigned char opacity);
    imImage Border(const wxSize& size, unsigned char red, unsigned char green, unsigned char blue,
                   unsigned char opacity);
    // A bevelled frame: width and height are added to the picture's size, and
    // so is twice inner + outer.
    imImage Frame(int width, int height, int inner, int outer, unsigned char red,
                  unsigned char green, unsigned char blue, unsigned char opacity);
    imImage Raise(int width, int height, bool raise);
    imImage Raise(const wxSize& size, bool raise);
    imImage AddNoise(NoiseType type);
    // The Gaussian family: a radius of 0 or less with a sigma of (nearly) 0,
    // or a value that is not finite, is refused (the library would never
    // end).
    imImage Blur(double radius, double sigma);
    imImage Charcoal(double radius, double sigma);
    imImage Emboss(double radius, double sigma);
    imImage GaussianBlur(double radius, double sigma);
    imImage MotionBlur(double radius, double sigma, double angle);  // degrees
    imImage Sharpen(double radius, double sigma);
    // amount as a fraction; threshold in levels 0-255.
    imImage UnsharpMask(double radius, double sigma, double amount, double threshold);
    // opacity: percent of the colour blended in (0-100).
    imImage Colorize(double opacity, unsigned char red, unsigned char green, unsigned char blue);
    imImage Colorize(double opacity, const wxColour& colour);
    imImage Despeckle();
    imImage Edge(double radius);
    imImage Enhance();
    imImage Implode(double amount);  // a fraction
    imImage MedianFilter(double radius);
    imImage OilPaint(double radius);
    imImage ReduceNoise(double radius);
    imImage Shade(bool grey, double azimuth, double elevation);  // degrees
    imImage Solarize(double threshold);                          // 0-255
    imImage Spread(unsigned int radius);
    imImage Swirl(double degrees);
    imImage Wave(double amplitude, double wavelength);
    // Each channel above its level (0-255) goes to full, the rest to 0; a
    // pixel whose opacity is below the opacity level becomes transparent,
    // the rest opaque.
    imImage ChannelThreshold(int red, int green, int blue, int opacity);
    imImage Contrast(unsigned int sharpen);  // non-zero sharpens, 0 softens
    imImage Equalize();
    imImage Gamma(double red, double green, double blue);  // 1.0 keeps a channel
    // black and white points 0-255; mid is a gamma.
    imImage Level(double black, double mid, double white);
    imImage Negate(bool grey);
    imImage Normalize();
    // Hue shift in degrees; saturation and lightness factors (1.0 keeps).
    // When the adjustment stops early (a row failed, or the monitor said
    // stop) the result is the partly changed copy and its error state says so.
    imImage HSL(double hue, double saturation, double lightness);

    // The library's profile operation on this image's own current frame, for
    // every sharer: name "*", no data, length 0 strips every profile. Returns
    // the library's answer (non-zero for success), 0 when not Ok.
    unsigned int Profile(const char* name, const unsigned char* data, size_t length);
    // The pixel at column x, row y of the current frame (a position outside
    // it gives the library's virtual pixel); all four bytes 0 when not Ok.
    imPixel GetPixel(long x, long y) const;
    // The file's first frame (every layer of a "PSD", flattened in true
    // colour) scaled to fit size, larger or smaller. The reader is told the
    // size, so a JPEG decodes at a reduced size, and the library runs on one
    // thread meanwhile. A failed load gives the not-Ok image with its error
    // state.
    static imImage LoadScaled(const wxString& fileName, const wxSize& size);

    // Services for the image operations.
    // Makes image (when not null) the object's new, owned frame list, keeping
    // the file name and a copy of the options; then keeps the exception (or
    // the image's own record when exception is null).
    void AdoptImage(Image* image, ExceptionInfo* exception);
    // Records exception (null: the current frame's own record) as the error
    // state and empties it. Texts are only replaced by texts; the severity
    // always follows.
    void KeepException(ExceptionInfo* exception);
    // Replaces the data by a deep copy whose current frame is its first.
    // REQUIRES: Ok().
    void Unshare();

    // Process-wide library hooks (image_hooks.h). Each slot owns what it
    // holds: installing deletes the handler installed before; null empties
    // the slot. An emptied error or fatal-error slot gives the library back
    // its own default handler.
    static void SetMonitor(imMonitorHandler* handler);
    static void SetErrorHandler(imErrorHandler* handler);
    static void SetFatalErrorHandler(imErrorHandler* handler);

    // The names of all registered formats, sorted by name.
    static wxArrayString GetFormatList();
    // True when the library removed the format.
    static bool UnregisterFormat(const wxString& name);

    // The resize filters and noise types offered by the dialogs. REQUIRES:
    // 0 <= index < count.
    static int GetFilterCount();
    static FilterTypes GetFilterType(int index);
    static wxString GetFilterName(int index);
    static int GetNoiseCount();
    static NoiseType GetNoiseType(int index);
    static wxString GetNoiseName(int index);

    // The library's memory resource limit, in bytes.
    static void SetMemoryLimit(std::int64_t bytes);

    // The largest picture, in pixels, that the program decodes from a file:
    // the roads that read outside files (insert, import, the editor's open)
    // ping first and refuse a picture that declares more. The default fits a
    // 200-megapixel photograph. Any thread may read it; start-up sets it.
    static constexpr std::uint64_t kDefaultPixelLimit = 250000000;
    static void SetPixelLimit(std::uint64_t pixels);
    static std::uint64_t GetPixelLimit();
    // True when a picture of `size` (a ping's) passes the pixel limit.
    static bool ExceedsPixelLimit(const wxSize& size);

private:
    imImageRefData* Data() const { return static_cast<imImageRefData*>(m_refData); }
    // The two shapes of an operation (image_ops.cpp).
    template <typename Call>
    imImage Wrap(Call call);
    template <typename Change>
    imImage CopyAndChange(Change change);
    // Drops the data and takes fresh, empty data.
    imImageRefData* ResetData();

    wxDECLARE_DYNAMIC_CLASS(imImage);
};

// The program-wide empty image: default-constructed, never Ok.
extern imImage imNullImage;

#endif  // FOUNDATION_IMAGE_H
