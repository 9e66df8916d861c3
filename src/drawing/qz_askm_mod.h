#pragma once
// Asking a report's parameters before it runs: a small modal dialog of rows, each a
// free entry or a choice of three. Every report asks one choice row, the output device.
// The dialog belongs to the user interface, which installs it as the runner; tests install
// a scripted one, so callers are tested without a window.

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace qz_askm_mod {

// Entry types of a free row (they decide which keys it takes).
enum EntryType : short { Numeric = 0, Date = 1, Character = 2 };
// The kind that makes a row a choice row; any other kind is a free row.
constexpr short kChoiceRow = 1;

// The row every report asks, and the words its three choices give.
inline const QString kDevicePrompt = QStringLiteral("Seleccione destino|Pantalla|Impresora|Archivo");
inline const QStringList kChoiceWords = {QStringLiteral("SCR"), QStringLiteral("PRN"), QStringLiteral("FIL")};

struct AskRow {
    short type = Character;
    short length = 1;
    QString prompt; // label; for a choice row "label|choice|choice|choice"
    QString value;  // starting text of a free row
    QString picture;
    short kind = 0;
    bool isChoice() const { return kind == kChoiceRow; }
};

// Asks the rows: rows 0 to n-1 are described by element i of each list. On OK `cancelled`
// is 0 and `values` holds the answers ("SCR", "PRN" or "FIL" for the first, second or
// third choice of a choice row; the typed text of a free row); on a cancel it is -1 and
// `values` is left as it was.
void AskParameters(short& n, QString& caption, QList<short>& types, QList<short>& lengths,
                   QStringList& prompts, QStringList& values, QStringList& pictures, QList<short>& kinds,
                   short& cancelled);

// Takes the text before the first "|" from `list` and leaves what follows it; without a
// "|" takes all and leaves an empty text.
QString NextChoice(QString& list);

// The output device of a report titled `caption`: true with "SCR", "PRN" or "FIL" in
// `device`, false when the user cancelled (then `device` is unchanged).
bool AskOutputDevice(const QString& caption, QString& device);

// Shows the rows and gives, for each, the chosen item ("0", "1", "2"; "-1" for none) of a
// choice row or the text of a free row. False when the user cancelled.
class Runner {
public:
    virtual ~Runner() = default;
    virtual bool run(const QString& caption, const QList<AskRow>& rows, QStringList& answers) = 0;
};

// The installed runner; without one, every question is cancelled. The program installs the
// dialog at start-up (installDialog, askdia2.h).
Runner& runner();
void setRunner(Runner* r); // not owned; nullptr goes back to the dialog

// A runner for tests: records what was asked and answers from a script. Once the script
// is used up it answers as Enter would: the first item of a choice row, a free row's value.
class Scripted : public Runner {
public:
    struct Asked {
        QString caption;
        QList<AskRow> rows;
    };
    Scripted();           // installs itself
    ~Scripted() override; // uninstalls itself
    void choose(int item) { script_.push_back({false, {QString::number(item)}}); }
    void answer(const QStringList& perRow) { script_.push_back({false, perRow}); }
    void cancel() { script_.push_back({true, {}}); }
    bool run(const QString& caption, const QList<AskRow>& rows, QStringList& answers) override;
    QList<Asked> asked;

private:
    struct Step {
        bool cancel;
        QStringList answers;
    };
    std::deque<Step> script_;
    Runner* previous_;
};

} // namespace qz_askm_mod
