// SaneSource: one open SANE device as the data-source manager's source: its
// mode and resolution options and a scan on one worker thread.
//
// Threads: every member is called on the GUI thread. A scan runs sane_start
// and sane_read on the worker thread; meanwhile the GUI thread touches only
// State() and CancelScan() (sane_cancel may be called while another thread
// reads). The worker wakes the GUI loop (wxWakeUpIdle) when it is done.
//
// States:   Idle --StartScan--> Scanning --(worker ends)--> Done
//           Done --TakeResult--> Idle
// Options are set only while Idle.
#ifndef TWAINDSM_SANE_SOURCE_H
#define TWAINDSM_SANE_SOURCE_H

#include "twaindsm/dib_builder.h"
#include "twaindsm/twain.h"

#include <sane/sane.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class SaneSource {
public:
    enum State { Idle, Scanning, Done };

    // Opens `device`; null with `status` set when SANE refuses.
    static std::unique_ptr<SaneSource> Open(const std::string& device, SANE_Status* status);
    ~SaneSource();  // cancels a running scan, joins the worker, closes the device

    // The values the "mode" option offers (empty when the device has none)
    // and the current one.
    std::vector<std::string> Modes() const;
    std::string Mode() const;
    bool SetMode(const std::string& mode);
    // Offered resolutions in dpi (empty when the device has no such option)
    // and the current one (0 when unknown).
    std::vector<int> Resolutions() const;
    int Resolution() const;
    bool SetResolution(int dpi);

    // REQUIRES: State() == Idle.
    void StartScan();
    // Asks a running scan to stop; it then ends Done with SANE_STATUS_CANCELLED.
    void CancelScan();
    State GetState() const { return m_state.load(); }

    // REQUIRES: State() == Done. The scan's status; the DIB and its image
    // information when it was SANE_STATUS_GOOD.
    SANE_Status Status() const { return m_status; }
    const std::vector<unsigned char>& Dib() const { return m_dib; }
    const TW_IMAGEINFO& Info() const { return m_info; }
    // Drops the result; back to Idle.
    void TakeResult();

private:
    explicit SaneSource(SANE_Handle handle) : m_handle(handle) {}
    SANE_Int FindOption(const char* name) const;
    void RunScan();
    void Join();

    SANE_Handle m_handle;
    std::thread m_worker;
    std::atomic<State> m_state{Idle};
    std::atomic<bool> m_cancelled{false};
    SANE_Status m_status = SANE_STATUS_GOOD;
    std::vector<unsigned char> m_dib;
    TW_IMAGEINFO m_info{};
};

// The TWAIN condition code that stands for a SANE status.
TW_UINT16 ConditionCodeOfSaneStatus(SANE_Status status);

#endif  // TWAINDSM_SANE_SOURCE_H
