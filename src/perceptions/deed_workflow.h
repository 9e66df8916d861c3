#pragma once
// The workflow of the deed entry panels without widgets: where a deed stands (proposed,
// inserted by the panel, reopened, saved, discarded), what each field exit, button and
// way of leaving decides, and the messages it tells through the message service.
//
// How a panel drives it:
//   - it builds it over the deed header the form edits (DeedRecord), hands it the call's
//     arguments (setDeclaration, and setKey for a reopened deed), runs start() (closing
//     when it fails) and shows the record with the period's month and the figures;
//   - after a field is read back it runs that field's exit (dateLeft, protocolLeft,
//     taxpayerLeft, foreignKeyLeft; a text answered, or false, is the field's refusal);
//   - the bis box: bisToggled() says whether to open the bis picker (WBIS): ticking and
//     unticking both open it; its choice comes back through bisPicked();
//   - "&Agregar": addRequested() says which operation entry to call (or none, told), and
//     linesAdded() runs after the call; a line deleted goes through deleteLine();
//   - the save button runs save(), the annul button annul(), the leave question's Yes
//     discard(), and every way of closing ends in leaving();
//   - while the grid loads, figures() takes every line; the prompt for the taxpayer shows
//     while subjectPromptShown().
// The deed header is inserted by the panel on the first add (or annul) of a new deed, and
// a new deed left any way but save and annul is deleted with its lines; a reopened deed is
// never deleted, and when its lines changed its count and total are stored on leaving.

#include "core/cuit.h"
#include "core/money.h"
#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "deeds/line_store.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace deed_entry {

enum class Variant {
    Own,     // WNUEVAPERCEPCION: a new deed of the agent's own register ("A" or "B")
    Foreign, // WNUEVAPERCEPCIONEXTRA: a new deed of another jurisdiction ("E")
    Modify,  // WMODFICAPERCEPCION: a stored deed reopened
};

// The deed's header as the panel keeps it.
struct DeedRecord {
    QzDate date;         // PCabFecha
    QString protocol;    // PCabEsPro
    qint32 number = 0;   // PCabEsNro
    qint16 year = 0;     // PCabEsAno
    qint16 bis = 0;      // PCabEsBis
    qint16 sequence = 0; // PCabEsSec
    qint16 bisMark = 0;  // Xbis: the bis box
    qint16 taxpayer = 0; // PCabPadNro
    Cuit cuit;           // PCabPadCuit
    QString name;        // PCabPadNom
    bool operator==(const DeedRecord&) const = default;
};

// The title of the box that refuses a deed date that does not read.
QString invalidDateTitle(Variant variant);

// The figures of the deed's lines, gathered while the grid loads them.
struct DeedFigures {
    qint32 count = 0;             // Xcant: the lines listed
    Money total;                  // Xtotal: tax of the lines collected ("S")
    bool totalOutOfRange = false; // the total went beyond the amounts the system holds
    qint16 subjectRequired = 0;   // Xreqsuj: 1 once a line has a taxable base above 0
    void add(bool collected, Money tax, Money base);
};

// Where the deed stands.
enum class DeedState {
    New,       // a new deed, nothing stored: its key may still change
    Inserted,  // a new deed whose header the panel inserted: the key is locked
    Reopened,  // a stored deed reopened, its lines as they were
    Changed,   // a reopened deed whose lines were added or deleted
    Saved,     // saved or annulled: leaving changes nothing
    Discarded, // the header the panel inserted was deleted with its lines
};

// What "&Agregar" leads to.
enum class AddStep {
    Refused,          // told; nothing to call
    KeyTaken,         // another deed holds the key: told, the record shows a new proposal
    Operation,        // the operation entry of the agent's own register
    ForeignOperation, // the operation entry of another jurisdiction
};

// What the annul button leads to.
enum class AnnulStep {
    Stay,       // not confirmed, or refused
    KeyTaken,   // another deed holds the key: told, the record shows a new proposal
    Close,      // the reopened deed is annulled
    CloseSaved, // the new deed is stored annulled: nothing is left unsaved
};

class DeedWorkflow {
public:
    // Numbers the collection certificate of a saved deed; a failure is told by the caller.
    using CertificateIssuer = std::function<DeedWriteState(const DeedKey&)>;

    DeedWorkflow(Variant variant, DeedRecord& record, CertificateIssuer issueCertificate);

    void setDeclaration(const QString& agent, qint16 year, qint16 month, qint16 sequence);
    void setKey(const DeedKey& key);
    // The key proposed ("A": the protocol's next number; "E": typed), or the stored header read.
    // False when the number or the header could not be read (told): the panel closes.
    bool start();

    Variant variant() const { return variant_; }
    DeedState state() const { return state_; }
    bool reopened() const { return variant_ == Variant::Modify; }
    DeedKey deedKey() const;
    const DeedRecord& record() const { return r_; }
    DeedFigures& figures() { return figures_; }
    const DeedFigures& figures() const { return figures_; }

    // What the panel shows.
    qint16 declarationYear() const { return decYear_; }
    qint16 declarationMonth() const { return decMonth_; }
    qint16 declarationSequence() const { return decSequence_; }
    const QString& agent() const { return agent_; }
    const QString& monthName() const { return monthName_; }
    const QString& monthDigits() const { return monthDigits_; }
    const QString& pickedName() const { return pickedName_; } // after a register search
    bool subjectPromptShown() const { return figures_.subjectRequired == 1; }
    // The grid lists the deed's stored lines: never those of a header the panel did not insert.
    bool showsLines() const;
    // The panel inserted the deed's header (and so may discard it): the key is locked.
    bool headerInserted() const;
    // Esc closes at once (a new deed); on a reopened deed it presses the cancel button.
    bool escapeClosesAtOnce() const { return !reopened(); }

    // Field exits: a text answered, or false, refuses the field (the focus goes back).
    QString dateLeft();
    // The date typed is not taken: the date last accepted comes back (the lines whose
    // figures would decide on it could not be read, told by their grid).
    void keepAcceptedDate() { r_.date = acceptedDate_; }
    void protocolLeft();
    // False when the taxpayer's CUIT and name could not be read (told, the choice undone):
    // the field is refused, so a save that leaves it stops there.
    bool taxpayerLeft();
    QString foreignKeyLeft();
    // True when the box changed: the bis picker opens, whether it was ticked or unticked.
    bool bisToggled();
    void bisPicked(const DeedKey& picked);

    // Buttons.
    AddStep addRequested();
    void linesAdded();
    // Before the question of "&Borrar": false when the line may not go (told): it carries
    // collected tax and the deed's advance-payment voucher is paid, or the deed's header
    // cannot be read.
    bool mayDeleteLine(const line_store::OperationLine& line) const;
    void deleteLine(qint32 line);
    bool mayView(qint32 line) const { return reopened() || line > 0; }
    void taxpayerPicked(qint16 number);
    bool save();
    AnnulStep annul();
    // Leaving without saving: the header the panel inserted is deleted with its lines.
    void discard();
    // Every way of closing ends here.
    void leaving();

private:
    // The protocol's next number for a new deed of the agent's own register; false when it
    // could not be read (told): the key stays as it was.
    bool proposeNumber();
    AddStep prepareHeader(bool forLines); // Operation: the header is ready
    // The taxpayer `number` chosen: its CUIT and name read from the register (kept as they
    // were for a number it does not hold); a register that cannot be read is told and the
    // choice undone (false).
    bool takeTaxpayer(qint16 number);

    Variant variant_;
    DeedRecord& r_;
    CertificateIssuer issueCertificate_;
    DeedState state_;
    DeedFigures figures_;
    QString agent_;
    qint16 decYear_ = 0, decMonth_ = 0, decSequence_ = 0;
    QString monthName_, monthDigits_;
    QString pickedName_; // the taxpayer's name shown after a search in the register
    qint16 lastBisMark_ = 0;
    QString numberedProtocol_;    // the protocol of the key's number (proposed or picked)
    QzDate acceptedDate_;         // the date last accepted at the field's exit
    qint16 acceptedTaxpayer_ = 0; // the taxpayer last chosen whose register could be read
    Money storedTotal_;           // the reopened deed's total as stored
    bool annulled_ = false;       // the reopened deed is stored annulled
};

} // namespace deed_entry
