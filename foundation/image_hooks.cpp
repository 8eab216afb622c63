// The static services of imImage over the library's process-wide state:
// handler slots and their forwarding functions, format registry queries, the
// filter and noise tables and the memory limit. The threading rules are in
// image_hooks.h.
#include "foundation/image_hooks.h"

#include "foundation/image.h"
#include "foundation/image_internal.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>

bool imMonitorHandler::Progress(wxString text, int quantum, int span) {
    return true;
}

void imErrorHandler::Report(ExceptionType severity, const char* reason, const char* description) {}

namespace {

// The monitor slot. g_monitor and g_inProgress are touched on the main thread
// only; g_cancelled is what the other threads read.
imMonitorHandler* g_monitor = nullptr;
bool g_inProgress = false;
imMonitorHandler* g_retired = nullptr;  // replaced during its own Progress
std::atomic<bool> g_cancelled{false};

std::atomic<imErrorHandler*> g_errorHandler{nullptr};
std::atomic<imErrorHandler*> g_fatalHandler{nullptr};

// The library's own handlers, taken when ours are first installed and given
// back when a slot is emptied.
bool g_libraryErrorTaken = false;
ErrorHandler g_libraryError = nullptr;
bool g_libraryFatalTaken = false;
FatalErrorHandler g_libraryFatal = nullptr;

int ClampToInt(long double value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

extern "C" MagickPassFail ForwardMonitor(const char* text, const magick_int64_t quantum,
                                         const magick_uint64_t span, ExceptionInfo*) {
    if (g_cancelled.load()) return MagickFail;
    // Reports from worker threads, and reports made while Progress runs, are
    // answered from the flag alone.
    if (!wxThread::IsMain() || g_inProgress || g_monitor == nullptr) return MagickPass;
    // The library holds its monitor lock while it calls us, and takes it again
    // for any report made meanwhile: an operation started from inside Progress
    // (a repaint that samples an image) would wait for itself. With no handler
    // registered the library reports without the lock, so unhook while
    // Progress runs.
    g_inProgress = true;
    ::SetMonitorHandler(nullptr);
    const bool goOn = g_monitor->Progress(imdetail::FromLibraryText(text), ClampToInt(quantum),
                                          ClampToInt(static_cast<long double>(span)));
    g_inProgress = false;
    ::SetMonitorHandler(g_monitor != nullptr ? ForwardMonitor : nullptr);
    // A handler replaced while its own Progress ran is deleted only now.
    delete g_retired;
    g_retired = nullptr;
    if (!goOn) g_cancelled.store(true);
    return goOn ? MagickPass : MagickFail;
}

extern "C" void ForwardError(const ExceptionType severity, const char* reason,
                             const char* description) {
    imErrorHandler* handler = g_errorHandler.load();
    if (handler != nullptr) handler->Report(severity, reason, description);
}

extern "C" [[noreturn]] void ForwardFatalError(const ExceptionType severity, const char* reason,
                                               const char* description) {
    imErrorHandler* handler = g_fatalHandler.load();
    if (handler != nullptr) handler->Report(severity, reason, description);
    // The library cannot go on after a fatal error: never return into it.
    if (wxThread::IsMain()) wxLog::FlushActive();
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

struct FilterRow {
    FilterTypes type;
    const char* name;
};

const FilterRow kFilters[] = {
    {PointFilter, wxTRANSLATE("Point")},         {BoxFilter, wxTRANSLATE("Box")},
    {TriangleFilter, wxTRANSLATE("Triangle")},   {HermiteFilter, wxTRANSLATE("Hermite")},
    {HanningFilter, wxTRANSLATE("Hanning")},     {HammingFilter, wxTRANSLATE("Hamming")},
    {BlackmanFilter, wxTRANSLATE("Blackman")},   {GaussianFilter, wxTRANSLATE("Gaussian")},
    {QuadraticFilter, wxTRANSLATE("Quadratic")}, {CubicFilter, wxTRANSLATE("Cubic")},
    {CatromFilter, wxTRANSLATE("Catrom")},       {MitchellFilter, wxTRANSLATE("Mitchell")},
    {LanczosFilter, wxTRANSLATE("Lanczos")},     {BesselFilter, wxTRANSLATE("Bessel")},
    {SincFilter, wxTRANSLATE("Sinc")},
};

struct NoiseRow {
    NoiseType type;
    const char* name;
};

const NoiseRow kNoises[] = {
    {UniformNoise, wxTRANSLATE("Uniform noise")},
    {GaussianNoise, wxTRANSLATE("Gaussian noise")},
    {MultiplicativeGaussianNoise, wxTRANSLATE("Multiplicative Gaussian noise")},
    {ImpulseNoise, wxTRANSLATE("Impulse noise")},
    {LaplacianNoise, wxTRANSLATE("Laplacian noise")},
    {PoissonNoise, wxTRANSLATE("Poisson noise")},
};

}  // namespace

void imImage::SetMonitor(imMonitorHandler* handler) {
    imMonitorHandler* old = g_monitor;
    g_monitor = handler;
    g_cancelled.store(false);
    if (old == handler) return;
    if (g_inProgress) {
        // Progress of old is on the stack; ForwardMonitor re-registers and
        // deletes it when that call returns.
        if (g_retired == nullptr)
            g_retired = old;
        else
            delete old;  // installed and replaced within this same Progress
        return;
    }
    ::SetMonitorHandler(handler != nullptr ? ForwardMonitor : nullptr);
    delete old;
}

void imStopMonitoredOperations() {
    g_cancelled.store(true);
}

void imImage::SetErrorHandler(imErrorHandler* handler) {
    imErrorHandler* old = g_errorHandler.exchange(handler);
    const ErrorHandler previous = ::SetErrorHandler(handler != nullptr ? ForwardError : nullptr);
    if (!g_libraryErrorTaken) {
        g_libraryErrorTaken = true;
        g_libraryError = previous;
    }
    if (handler == nullptr) ::SetErrorHandler(g_libraryError);
    if (old != handler) delete old;
}

void imImage::SetFatalErrorHandler(imErrorHandler* handler) {
    imErrorHandler* old = g_fatalHandler.exchange(handler);
    const FatalErrorHandler previous =
        ::SetFatalErrorHandler(handler != nullptr ? ForwardFatalError : nullptr);
    if (!g_libraryFatalTaken) {
        g_libraryFatalTaken = true;
        g_libraryFatal = previous;
    }
    if (handler == nullptr) ::SetFatalErrorHandler(g_libraryFatal);
    if (old != handler) delete old;
}

wxArrayString imImage::GetFormatList() {
    wxArrayString names;
    imdetail::ScopedException exception;
    // "*" loads every coder first, so the list is complete.
    (void)GetMagickInfo("*", exception.Get());
    MagickInfo** formats = GetMagickInfoArray(exception.Get());
    if (formats == nullptr) return names;
    for (MagickInfo** p = formats; *p != nullptr; ++p)
        names.Add(imdetail::FromLibraryText((*p)->name));
    MagickFree(formats);
    return names;
}

bool imImage::UnregisterFormat(const wxString& name) {
    return UnregisterMagickInfo(name.utf8_str()) != MagickFail;
}

int imImage::GetFilterCount() {
    return static_cast<int>(sizeof kFilters / sizeof kFilters[0]);
}

FilterTypes imImage::GetFilterType(int index) {
    return kFilters[index].type;
}

wxString imImage::GetFilterName(int index) {
    return wxGetTranslation(kFilters[index].name);
}

int imImage::GetNoiseCount() {
    return static_cast<int>(sizeof kNoises / sizeof kNoises[0]);
}

NoiseType imImage::GetNoiseType(int index) {
    return kNoises[index].type;
}

wxString imImage::GetNoiseName(int index) {
    return wxGetTranslation(kNoises[index].name);
}

void imImage::SetMemoryLimit(std::int64_t bytes) {
    SetMagickResourceLimit(MemoryResource, static_cast<magick_int64_t>(bytes));
}

namespace {
std::atomic<std::uint64_t> g_pixelLimit{imImage::kDefaultPixelLimit};
}  // namespace

void imImage::SetPixelLimit(std::uint64_t pixels) {
    g_pixelLimit.store(pixels != 0 ? pixels : kDefaultPixelLimit);
}

std::uint64_t imImage::GetPixelLimit() {
    return g_pixelLimit.load();
}

bool imImage::ExceedsPixelLimit(const wxSize& size) {
    if (size.x <= 0 || size.y <= 0) return false;
    return static_cast<std::uint64_t>(size.x) * static_cast<std::uint64_t>(size.y) >
           GetPixelLimit();
}
