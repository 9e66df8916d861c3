/*
 * Sends parameter questions to whichever Runner is installed; if none is installed, a runner that
 * cancels everything answers. AskParameters packs the caller's parallel lists into rows, asks the
 * runner and writes the answers back into `values`, turning choice indexes into SCR, PRN or FIL.
 * AskOutputDevice wraps it for the single device row. Scripted installs itself when built and puts
 * the previous runner back when destroyed, so test runners nest like scopes.
 */
#include "drawing/qz_askm_mod.h"

namespace qz_askm_mod {

namespace {

// With no user to ask, every question is given up.
class NobodyToAsk : public Runner {
public:
    bool run(const QString&, const QList<AskRow>&, QStringList&) override { return false; }
};

// A function-local static, so the pointer is set up before its first use, whatever order static
// objects start in.
Runner*& installed() {
    static Runner* r = nullptr;
    return r;
}

} // namespace

Runner& runner() {
    static NobodyToAsk nobody;
    return installed() ? *installed() : nobody;
}

void setRunner(Runner* r) {
    installed() = r;
}

QString NextChoice(QString& list) {
    const int bar = list.indexOf(QLatin1Char('|'));
    // Repeated calls on "a|b" give "a", then "b", then an empty text.
    if (bar < 0) return std::exchange(list, QString());
    const QString first = list.left(bar);
    list = list.mid(bar + 1);
    return first;
}

void AskParameters(short& n, QString& caption, QList<short>& types, QList<short>& lengths,
                   QStringList& prompts, QStringList& values, QStringList& pictures, QList<short>& kinds,
                   short& cancelled) {
    QList<AskRow> rows;
    // A shorter list gives defaults for its missing elements: a character row of length 1, empty
    // texts and the free-row kind.
    for (int i = 0; i < n; ++i)
        rows << AskRow{types.value(i, Character), lengths.value(i, 1), prompts.value(i),
                       values.value(i),           pictures.value(i),   kinds.value(i, 0)};
    // Marked cancelled before asking, so zero rows or a refusing runner leave -1 and `values`
    // unchanged.
    cancelled = -1;
    QStringList answers;
    if (rows.isEmpty() || !runner().run(caption, rows, answers)) return;
    cancelled = 0;
    // Padded so every row has a slot before the answers are written by index.
    while (values.size() < rows.size())
        values << QString();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].isChoice()) {
            // toInt gives 0 for text that is not a number, so such an answer also picks the first
            // word.
            const int item = answers.value(i).toInt();
            values[i] = kChoiceWords.value(item, kChoiceWords.first()); // no choice counts as the first
        } else {
            values[i] = answers.value(i);
        }
    }
}

bool AskOutputDevice(const QString& caption, QString& device) {
    short n = 1, cancelled = 0;
    QString title = caption;
    QList<short> types{Character}, lengths{1}, kinds{kChoiceRow};
    QStringList prompts{kDevicePrompt}, values{QStringLiteral("N")}, pictures{QStringLiteral("!")};
    AskParameters(n, title, types, lengths, prompts, values, pictures, kinds, cancelled);
    // A nonzero value, which AskParameters only sets as -1, means the question was cancelled.
    if (cancelled) return false;
    device = values.first();
    return true;
}

Scripted::Scripted() : previous_(installed()) {
    setRunner(this);
}

Scripted::~Scripted() {
    setRunner(previous_);
}

bool Scripted::run(const QString& caption, const QList<AskRow>& rows, QStringList& answers) {
    asked << Asked{caption, rows};
    if (script_.empty()) {
        answers.clear();
        for (const AskRow& r : rows)
            answers << (r.isChoice() ? QStringLiteral("0") : r.value);
        return true;
    }
    const Step step = script_.front();
    script_.pop_front();
    // Scripted answers are passed on as given, even when their count differs from the rows;
    // AskParameters reads missing ones as empty.
    answers = step.answers;
    return !step.cancel;
}

} // namespace qz_askm_mod
