/*
 * Supplies ProcedureHost::silent(), a single function-local static host that answers every file
 * question with nothing and ignores busy and progress calls.
 */
#include "core/procedure_host.h"

namespace {

class SilentHost : public ProcedureHost {
public:
    std::optional<QString> openFile(const OpenFileQuestion&) override { return std::nullopt; }
    void busy(bool) override {}
    void progress(int, int) override {}
};

} // namespace

ProcedureHost& ProcedureHost::silent() {
    static SilentHost host;
    return host;
}
