#pragma once
// A bench for the tests of panels: one main window for the run, and for each test a fresh
// data folder installed as the application database, scripted messages and the dispatcher
// as at a start with the main menu open (closing the panel under test ends nothing).
//
//   class TstTaxpayers : public QObject {
//       Q_OBJECT
//       support::PanelBench bench;
//   private slots:
//       void init() { QVERIFY(bench.begin()); support::insertTaxpayer(bench.db(), {}); }
//       void cleanup() { bench.end(); }
//       void listsTheTaxpayers() {
//           support::drive::through(
//               "WPADRON", [&] { WPADRON::QZObjDsp(number, option); },
//               [&](QzPanel& p) { ... bench.msgs().texts() ... }, support::drive::After::Close);
//       }
//   };

#include "core/messages.h"
#include "support/test_database.h"

#include <QString>
#include <memory>

class MainForm;
class QzPanel;

namespace support {

class PanelBench {
public:
    PanelBench();
    ~PanelBench();

    // Before each test: false when the data folder could not be made.
    bool begin();
    // After each test: every panel still loaded is unloaded as when the main window closes.
    void end();

    MainForm& main() { return *main_; }
    db::Database& db() { return data_->db(); }
    TempDataFolder& data() { return *data_; }
    Msg::Scripted& msgs() { return *msgs_; }

private:
    std::unique_ptr<MainForm> main_;
    std::unique_ptr<TempDataFolder> data_;
    std::unique_ptr<Msg::Scripted> msgs_;
};

} // namespace support
