// Helpers shared by the image object's source files; not for other folders.
//
// The library's quantum is 16 bits here while imImage speaks 8-bit samples
// (image.h, invariant 3): the Scale* helpers are the one place where a 0-255
// value becomes a library quantity, and the one place where this program's
// opacity (255 opaque) becomes the library's (0 opaque).
#ifndef FOUNDATION_IMAGE_INTERNAL_H
#define FOUNDATION_IMAGE_INTERNAL_H

#include <magick/api.h>
#include <wx/string.h>

namespace imdetail {

// An ExceptionInfo that is initialised on construction and destroyed with
// the object.
class ScopedException {
public:
    ScopedException() { GetExceptionInfo(&m_info); }
    ~ScopedException() { DestroyExceptionInfo(&m_info); }
    ScopedException(const ScopedException&) = delete;
    ScopedException& operator=(const ScopedException&) = delete;

    ExceptionInfo* Get() { return &m_info; }

private:
    ExceptionInfo m_info;
};

// Empties a record in place.
inline void ResetException(ExceptionInfo* exception) {
    DestroyExceptionInfo(exception);
    GetExceptionInfo(exception);
}

// A library text (reason, description, progress text) as a wxString: UTF-8
// when valid, else the bytes as Latin-1, so no text is ever lost.
wxString FromLibraryText(const char* text);

// The name as the library should see it: a relative name gets "./" in front
// so that it is never taken as a pipe, a format prefix or a frame range; a
// format, when given, is put in front as "FORMAT:". Returns false (and sets
// nothing) when the format holds other characters than letters, digits, '-'
// and '_'.
bool LibraryPath(const wxString& fileName, const wxString& format, wxString* path);

// Copies text into one of the library's MaxTextExtent fields. False when it
// does not fit (the field is then left as it was).
bool CopyToField(char* field, const wxString& text);

// Records a failure of our own in a library exception record. (The library's
// ThrowException leaves the record invalid in this version; the logged form
// does not.)
inline void Throw(ExceptionInfo* exception, ExceptionType severity, const char* reason,
                  const char* description) {
    ThrowLoggedException(exception, severity, reason, description, "foundation/image", "imImage",
                         0);
}

// Records in exception that the name does not fit or is malformed.
void ThrowBadName(ExceptionInfo* exception, const wxString& name);

// Fits (width, height) in place to the largest size with the proportions of
// imageWidth x imageHeight inside that box, at least 1 x 1.
void FitInto(double imageWidth, double imageHeight, int& width, int& height);

// 0-255 sample to a library quantum.
inline Quantum ScaleSample(int value) {
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return ScaleCharToQuantum(static_cast<unsigned int>(value));
}
// This program's opacity (255 opaque, 0 transparent) to the library's.
inline Quantum ScaleOpacity(int opacity) {
    return static_cast<Quantum>(MaxRGB - ScaleSample(opacity));
}
// A library quantum to the nearest 0-255 sample.
inline unsigned char ToSample(Quantum value) {
    return static_cast<unsigned char>(value * (255.0 / MaxRGB) + 0.5);
}
// A 0-255 level (threshold, black or white point) as a library quantity.
inline double ScaleLevel(double value) {
    return value * (MaxRGB / 255.0);
}

}  // namespace imdetail

#endif  // FOUNDATION_IMAGE_INTERNAL_H
