// ptProgress: see progress.h.
#include "catalog/progress.h"

#include <utility>

namespace {

// The report made while no factory is installed: shows nothing, never stops the work.
class SilentProgress : public ptProgress {
public:
    void Begin(const wxString&, const wxString&, const std::vector<int>&, int) override {}
    bool Update(int, int, const wxString&) override { return true; }
};

ptProgress::Factory& InstalledFactory() {
    static ptProgress::Factory factory;
    return factory;
}

}  // namespace

void ptProgress::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<ptProgress> ptProgress::Create(wxWindow* parent) {
    std::unique_ptr<ptProgress> progress;
    if (InstalledFactory()) progress = InstalledFactory()(parent);
    if (!progress) progress = std::make_unique<SilentProgress>();
    return progress;
}
