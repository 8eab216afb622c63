// The program's own pixel routines, written in the library's style: plain
// functions that change a library Image in place and report progress through
// the library's monitor.
//
// Colour model: the hexcone one. Lightness is the largest of red, green and
// blue; saturation is (largest - smallest) / largest; hue is in degrees,
// 0 <= hue < 360.
//
// Invariants:
//  (1) With a hue shift of 0 and both factors 1, every 8-bit colour comes
//      back unchanged, and deeper samples within rounding of one quantum.
//  (2) Opacity is never touched.
//  (3) Any hue (however large, negative or not finite) and any factor end in
//      a colour: nothing loops on extreme input.
// Threads: the calling thread; nothing here keeps state.
#ifndef FOUNDATION_KVIMAGEPROC_H
#define FOUNDATION_KVIMAGEPROC_H

#include <magick/api.h>

// One colour of three 0-255 samples to hue (degrees), saturation and
// lightness (0-1).
void kvRGBToHSL(int red, int green, int blue, double* hue, double* saturation, double* lightness);

// Back to three 0-255 samples. Any hue is brought into a full turn;
// saturation above 1 is taken as 1, 0 or below gives a grey of the lightness;
// lightness is limited to 0-1. Each sample is trunc(x * 255 + 0.5).
void kvHSLToRGB(double hue, double saturation, double lightness, unsigned char* red,
                unsigned char* green, unsigned char* blue);

// Adds hue (degrees) to every pixel's hue and multiplies its saturation and
// lightness by the factors (a negative factor acts as 0), in place. A palette
// image has only its palette entries changed. Returns MagickPass when every
// row was done; MagickFail when a row could not be read or written (the
// failure is in image->exception) or the monitor asked to stop, in which
// case the rows before the stop are changed and the rest are not.
// REQUIRES: image is a valid library image.
MagickPassFail kvHSLImage(Image* image, double hue, double saturation, double lightness);

#endif  // FOUNDATION_KVIMAGEPROC_H
