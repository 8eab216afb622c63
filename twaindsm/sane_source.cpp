// One SANE device as a TWAIN source. See sane_source.h.
#include "twaindsm/sane_source.h"

#include <sane/saneopts.h>
#include <wx/app.h>

#include <cmath>
#include <cstring>

// Drives one SANE handle: it finds options by name, reads and sets the mode and resolution, and
// turns a scan into a DIB or an error status. StartScan clears the last result and launches
// RunScan on the worker, which fills m_dib, m_info and m_status and stores Done last, so whoever
// sees Done can read them. TakeResult joins the worker and returns to Idle, the state both setters
// insist on. The handle stays open until the object is destroyed.
std::unique_ptr<SaneSource> SaneSource::Open(const std::string& device, SANE_Status* status) {
    SANE_Handle handle = nullptr;
    *status = sane_open(device.c_str(), &handle);
    if (*status != SANE_STATUS_GOOD) return nullptr;
    return std::unique_ptr<SaneSource>(new SaneSource(handle));
}

SaneSource::~SaneSource() {
    // The order matters: the cancel ends a running read early so the join need not wait for the
    // whole page, and the handle is closed once the worker no longer uses it.
    CancelScan();
    Join();
    sane_close(m_handle);
}

void SaneSource::Join() {
    // Before the first scan and after an earlier join there is no thread to wait for; joining then
    // would throw.
    if (m_worker.joinable()) m_worker.join();
}

SANE_Int SaneSource::FindOption(const char* name) const {
    // Option 0 holds the number of options in SANE, so the search starts at 1 and ends at the
    // first null descriptor. An inactive option counts as absent and gives -1.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, i);
        if (option == nullptr) return -1;
        if (option->name != nullptr && std::strcmp(option->name, name) == 0 &&
            SANE_OPTION_IS_ACTIVE(option->cap))
            return i;
    }
}

std::vector<std::string> SaneSource::Modes() const {
    std::vector<std::string> modes;
    const SANE_Int index = FindOption(SANE_NAME_SCAN_MODE);
    if (index < 0) return modes;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, index);
    if (option->type != SANE_TYPE_STRING || option->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return modes;
    // A SANE string list has no count; a null pointer ends it.
    for (const SANE_String_Const* s = option->constraint.string_list; *s != nullptr; ++s)
        modes.emplace_back(*s);
    return modes;
}

std::string SaneSource::Mode() const {
    const SANE_Int index = FindOption(SANE_NAME_SCAN_MODE);
    if (index < 0) return std::string();
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, index);
    if (option->type != SANE_TYPE_STRING || option->size <= 0) return std::string();
    // The extra zero byte keeps the text terminated even if the value fills the option's whole
    // size.
    std::vector<char> value(static_cast<size_t>(option->size) + 1, 0);
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return std::string();
    return std::string(value.data());
}

bool SaneSource::SetMode(const std::string& mode) {
    const SANE_Int index = FindOption(SANE_NAME_SCAN_MODE);
    if (index < 0 || m_state.load() != Idle) return false;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, index);
    // The option's size includes the terminating zero: "Gray" needs at least 5 bytes, so a size of
    // 4 is refused.
    if (option->type != SANE_TYPE_STRING || static_cast<size_t>(option->size) <= mode.size())
        return false;
    // The buffer has the option's full size, as the backend may read that much; its zero fill
    // supplies the terminator that the copy leaves out.
    std::vector<char> value(static_cast<size_t>(option->size), 0);
    std::memcpy(value.data(), mode.c_str(), mode.size());
    return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
           SANE_STATUS_GOOD;
}

std::vector<int> SaneSource::Resolutions() const {
    std::vector<int> list;
    const SANE_Int index = FindOption(SANE_NAME_SCAN_RESOLUTION);
    if (index < 0) return list;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, index);
    const bool fixed = option->type == SANE_TYPE_FIXED;
    if (!fixed && option->type != SANE_TYPE_INT) return list;
    // SANE_Fixed carries 16 fraction bits: the word 19660800 is 300 dpi.
    auto dpi = [fixed](SANE_Word w) {
        return fixed ? static_cast<int>(std::lround(SANE_UNFIX(w))) : static_cast<int>(w);
    };
    if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* words = option->constraint.word_list;
        // The first word is the count, so {3, 75, 150, 300} yields 75, 150 and 300.
        for (SANE_Word i = 1; i <= words[0]; ++i) list.push_back(dpi(words[i]));
    } else if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        const int low = dpi(option->constraint.range->min);
        const int high = dpi(option->constraint.range->max);
        // A range is offered as the common values inside it, both ends included: 100 to 600 gives
        // 100, 150, 200, 300 and 600.
        static const int kCommon[] = {25, 50, 75, 100, 150, 200, 300, 600, 1200, 2400};
        for (int value : kCommon)
            if (value >= low && value <= high) list.push_back(value);
        // A range that holds no common value, such as 610 to 1100, still offers its lower end,
        // 610.
        if (list.empty()) list.push_back(low);
    }
    return list;
}

int SaneSource::Resolution() const {
    const SANE_Int index = FindOption(SANE_NAME_SCAN_RESOLUTION);
    if (index < 0) return 0;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, index);
    SANE_Word word = 0;
    // The value is read into a single word, so an option of another size is refused before it
    // could overrun it.
    if (option->size != sizeof(SANE_Word) ||
        sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, &word, nullptr) !=
            SANE_STATUS_GOOD)
        return 0;
    return option->type == SANE_TYPE_FIXED ? static_cast<int>(std::lround(SANE_UNFIX(word)))
                                           : static_cast<int>(word);
}

bool SaneSource::SetResolution(int dpi) {
    const SANE_Int index = FindOption(SANE_NAME_SCAN_RESOLUTION);
    if (index < 0 || m_state.load() != Idle) return false;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(m_handle, index);
    if (option->size != sizeof(SANE_Word)) return false;
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : dpi;
    return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &word, nullptr) ==
           SANE_STATUS_GOOD;
}

void SaneSource::StartScan() {
    // Assigning to a std::thread that is still joinable terminates the program, so the previous
    // worker is joined first.
    Join();
    m_dib.clear();
    m_status = SANE_STATUS_GOOD;
    m_cancelled.store(false);
    // Stored before the thread starts; afterwards it could overwrite the Done of a scan that fails
    // at once.
    m_state.store(Scanning);
    m_worker = std::thread(&SaneSource::RunScan, this);
}

void SaneSource::CancelScan() {
    if (m_state.load() != Scanning) return;
    // The flag is set before the cancel, so that a worker whose read returns at once finds it when
    // it picks the final status.
    m_cancelled.store(true);
    sane_cancel(m_handle);
}

void SaneSource::TakeResult() {
    // Done is stored just before the worker returns, so the thread may still be finishing here.
    Join();
    m_dib.clear();
    m_state.store(Idle);
}

void SaneSource::RunScan() {
    // Resolution is read before the scan: the options do not change during it.
    const int dpi = Resolution();
    std::vector<ScanFrame> frames;
    SANE_Status status = SANE_STATUS_GOOD;
    // Each pass reads one frame. A device that sends red, green and blue separately takes three
    // passes, and last_frame ends the loop.
    for (;;) {
        status = sane_start(m_handle);
        if (status != SANE_STATUS_GOOD) break;
        ScanFrame frame;
        // Asked after sane_start, since the parameters are merely an estimate before it.
        status = sane_get_parameters(m_handle, &frame.params);
        if (status != SANE_STATUS_GOOD) break;
        // This just saves reallocations. SANE gives -1 lines when the length is unknown, and the
        // data then grows as it arrives.
        if (frame.params.lines > 0 && frame.params.bytes_per_line > 0)
            frame.data.reserve(static_cast<size_t>(frame.params.lines) *
                               static_cast<size_t>(frame.params.bytes_per_line));
        unsigned char buffer[65536];
        for (;;) {
            SANE_Int length = 0;
            status = sane_read(m_handle, buffer, sizeof buffer, &length);
            if (status != SANE_STATUS_GOOD) break;
            frame.data.insert(frame.data.end(), buffer, buffer + length);
        }
        // EOF is the normal end of a frame and becomes GOOD below; any other status leaves the
        // loop and drops the unfinished frame.
        if (status != SANE_STATUS_EOF) break;
        status = SANE_STATUS_GOOD;
        const bool last = frame.params.last_frame != SANE_FALSE;
        frames.push_back(std::move(frame));
        if (last) break;
    }
    // Ends the scan cycle, also after an error.
    sane_cancel(m_handle);
    // Some backends end a cancelled read with EOF: a cancel decides.
    if (m_cancelled.load()) status = SANE_STATUS_CANCELLED;
    // BuildDib runs on the worker too, so Done is reported after the conversion. Frames it rejects
    // end as an I/O error, which maps to TWCC_BUMMER.
    if (status == SANE_STATUS_GOOD) {
        std::string error;
        if (!BuildDib(frames, dpi, &m_dib, &m_info, &error)) status = SANE_STATUS_IO_ERROR;
    }
    m_status = status;
    m_state.store(Done);
    wxWakeUpIdle();
}

// Used when opening the device fails and when a failed scan is transferred. Statuses without a
// case, such as SANE_STATUS_IO_ERROR, give TWCC_BUMMER.
TW_UINT16 ConditionCodeOfSaneStatus(SANE_Status status) {
    switch (status) {
        case SANE_STATUS_GOOD:
            return TWCC_SUCCESS;
        case SANE_STATUS_JAMMED:
            return TWCC_PAPERJAM;
        case SANE_STATUS_NO_MEM:
            return TWCC_LOWMEMORY;
        case SANE_STATUS_ACCESS_DENIED:
            return TWCC_DENIED;
        case SANE_STATUS_INVAL:
            return TWCC_BADVALUE;
        case SANE_STATUS_UNSUPPORTED:
            return TWCC_CAPUNSUPPORTED;
        case SANE_STATUS_COVER_OPEN:
        case SANE_STATUS_DEVICE_BUSY:
        case SANE_STATUS_NO_DOCS:
            return TWCC_CHECKDEVICEONLINE;
        default:
            return TWCC_BUMMER;
    }
}
