#pragma once
// The deed entry panel: one record form with the deed's header fields over the grid of its
// operation lines, in three variants that differ where their designs do:
//
//     WNUEVAPERCEPCION::QZObjDsp(agent, decYear, decMonth, decSequence);       // new deed, "A"/"B"
//     WNUEVAPERCEPCIONEXTRA::QZObjDsp(agent, decYear, decMonth, decSequence);  // another jurisdiction, "E"
//     WMODFICAPERCEPCION::QZObjDsp(agent, year, bis, number, protocol, sequence,
//                                  decYear, decMonth, decSequence);            // a stored deed reopened
//
// All three are modal and hand their arguments back unchanged.
//
// The life of a deed in the new-deed panels: the key is proposed ("A"/"B": the next number of
// the protocol; "E": typed), the first "&Agregar" inserts the header (a key another deed holds
// is refused before anything locks, and for "A"/"B" the next free number is proposed
// instead), locks the key and the date, and opens the operation entry on the deed; "Grabo"
// completes the header (and numbers its collection certificate when the collected total is
// above 0); "Anular" stores it annulled; the cancel button always asks "Esta seguro de Salir
// sin Grabar?", and Esc, the close box and the main window closing leave at once; every way
// of leaving but save and annul deletes what the panel stored. The panel never adds lines
// to, or deletes, a deed it did not insert.
//
// The modification panel never deletes the deed: "Sin Efecto" annuls it, closing asks
// nothing, and leaving after lines were added or deleted stores the header's line count and
// total. A deed annulled takes no new lines until it is re-activated in the deed list.
//
// Lines are added through the operation entry panel of the deed's protocol ("E": the
// foreign operation panel) and viewed through the operation view; those and the taxpayer
// register are named entries (deed_entry_calls.h). Certificates are numbered by
// PGENERACONSTANCIA_MOD.

#include "deeds/deed_key.h"
#include "perceptions/panels/deed_lines.h"
#include "ui/runtime/list_section.h"
#include "ui/runtime/record_section.h"

#include <QString>

namespace deed_entry {

enum class Variant {
    Own,     // WNUEVAPERCEPCION: a new deed of the agent's own register ("A" or "B")
    Foreign, // WNUEVAPERCEPCIONEXTRA: a new deed of another jurisdiction ("E")
    Modify,  // WMODFICAPERCEPCION: a stored deed reopened
};

// The deed's header as the panel keeps it.
struct DeedRecord {
    QzDate date;              // PCabFecha
    QString protocol;         // PCabEsPro
    qint32 number = 0;        // PCabEsNro
    qint16 year = 0;          // PCabEsAno
    qint16 bis = 0;           // PCabEsBis
    qint16 sequence = 0;      // PCabEsSec
    qint16 bisMark = 0;       // Xbis: the bis box
    qint16 taxpayer = 0;      // PCabPadNro
    Money cuit;               // PCabPadCuit
    QString name;             // PCabPadNom
    bool operator==(const DeedRecord&) const = default;
};

} // namespace deed_entry

template <class Derived, class... Args>
class DeedPanel : public RecordFormOf<Derived, deed_entry::DeedRecord, Args...> {
public:
    using Record = deed_entry::DeedRecord;
    using Line = deed_lines::LineRow;

    deed_entry::Variant variant() const { return variant_; }
    // The deed key as the panel holds it now.
    DeedKey deedKey() const;
    const Record& deed() const { return this->form().record(); }
    // Xcant, Xtotal and Xreqsuj as the last load of the grid left them.
    const deed_lines::LineFigures& figures() const { return figures_; }
    ListSection<Line>& lines() { return lines_; }
    // The panel inserted the deed's header (and so may discard it).
    bool insertedHeader() const { return headerInserted_; }

protected:
    explicit DeedPanel(deed_entry::Variant variant);

    // Copies the call's arguments in through setDeclaration (and setKey for a reopened deed).
    virtual void takeArguments() = 0;
    void setDeclaration(const QString& agent, qint16 year, qint16 month, qint16 sequence);
    void setKey(const DeedKey& key);

    void afterLoad() override;
    void startEvent() override;   // U19V0H2 / U19V1M2 / U18V0O2
    void refreshEvent() override; // U24V0H2 / U22V1M2 / U21V0O2: the figures to 0
    void displayStep() override;  // DSV0H2 / DSV1M2 / DSV0O2
    void exitEvent() override;    // U26V0H2 / U24V1M2; the modification stores count and total
    void Form_KeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    static RecordSetup<Record> recordSetup(DeedPanel* self, deed_entry::Variant variant);
    static ListSetup<Line> listSetup(DeedPanel* self, deed_entry::Variant variant);

    bool ownRegister() const { return variant_ == deed_entry::Variant::Own; }
    bool reopened() const { return variant_ == deed_entry::Variant::Modify; }
    bool showsLines() const { return reopened() || headerInserted_; }
    Record& rec() { return this->form().record(); }

    // Field exits.
    QString dateExit(Record& r);       // U20V0H2 / U20V1M2 / U19V0O2
    QString protocolExit(Record& r);   // U21V0H2
    QString taxpayerExit(Record& r);   // U23V0H2 / U21V1M2 / U20V0O2
    QString foreignKeyExit(Record& r); // the typed number or year of a foreign deed
    void bisClicked();                 // U22V0H2
    void proposeNumber(Record& r);
    void pickBis(Record& r);

    // Actions.
    void addOperation();               // U11V0H2 / U11V1M2 / U11V0O2
    bool deleteLine(const Line& line); // U12V0H2 / U12V1M2 / U12V0O2
    void viewOperation();              // U13V0H2 / U13V1M2 / U13V0O2
    void searchTaxpayer();             // U14V0H2 / U14V1M2 / U14V0O2
    bool saveDeed(Record& r);          // U15V0H2 / U15V1M2 / U15V0O2
    void annulDeed();                  // U17V0H2 / U17V1M2 / U16V0O2 ("Sin Efecto")
    void discardDeed();                // after "Esta seguro de Salir sin Grabar?" Yes

    // The header the lines are stored under: inserted by the panel, or (reopened deed)
    // found stored. `forLines`: the first add, which needs a date (and a full foreign key).
    bool prepareHeader(bool forLines);
    void lockKeyFields();

    deed_entry::Variant variant_;
    ListSection<Line> lines_;
    deed_lines::LineFigures figures_;
    QString agent_;
    qint16 decYear_ = 0, decMonth_ = 0, decSequence_ = 0;
    QString monthName_, monthDigits_;
    QString nameCopy_;    // the taxpayer's name shown after a search in the register
    QString xinmue_;      // Xinmue: handed to the operation panel and kept
    QString proposedFor_; // the protocol whose number is proposed
    qint16 lastBisMark_ = 0;
    QzDate acceptedDate_;   // the date last accepted at the field's exit
    Money storedTotal_;     // the reopened deed's total as stored
    bool annulled_ = false; // the reopened deed is annulled
    bool headerReady_ = false;
    bool headerInserted_ = false;
    bool linesChanged_ = false;
    bool saved_ = false;
    bool discarded_ = false;
};

class WNUEVAPERCEPCION : public DeedPanel<WNUEVAPERCEPCION, QString, qint16, qint16, qint16> {
public:
    WNUEVAPERCEPCION();

protected:
    void takeArguments() override;
};

class WNUEVAPERCEPCIONEXTRA : public DeedPanel<WNUEVAPERCEPCIONEXTRA, QString, qint16, qint16, qint16> {
public:
    WNUEVAPERCEPCIONEXTRA();

protected:
    void takeArguments() override;
};

class WMODFICAPERCEPCION : public DeedPanel<WMODFICAPERCEPCION, QString, qint16, qint16, qint32, QString,
                                            qint16, qint16, qint16, qint16> {
public:
    WMODFICAPERCEPCION();

protected:
    void takeArguments() override;
};
