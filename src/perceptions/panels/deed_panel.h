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
// PGENERACONSTANCIA_MOD. What the deed may do next, what it asks and tells, is the
// workflow's (perceptions/deed_workflow.h): the panel binds its controls to it.
//
// A taxpayer list that cannot be read is told once and the panel does not open. Lines that
// cannot be read are told once by their grid; the count and total show blank, and what
// decides from them (the save, the reopened deed's date) reads them again first and stops
// while they still cannot be read.

#include "deeds/deed_key.h"
#include "perceptions/deed_workflow.h"
#include "perceptions/panels/deed_lines.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/list_section.h"

#include <QString>

template <class Derived, class... Args>
class DeedPanel : public RecordFormOf<Derived, deed_entry::DeedRecord, Args...> {
public:
    using Record = deed_entry::DeedRecord;
    using Line = deed_lines::LineRow;

    deed_entry::Variant variant() const { return workflow_.variant(); }
    // The deed key as the panel holds it now.
    DeedKey deedKey() const { return workflow_.deedKey(); }
    const Record& deed() const { return this->form().record(); }
    // Xcant, Xtotal and Xreqsuj as the last load of the grid left them.
    const deed_entry::DeedFigures& figures() const { return workflow_.figures(); }
    ListSection<Line>& lines() { return lines_; }

protected:
    explicit DeedPanel(deed_entry::Variant variant);

    // Copies the call's arguments into the workflow (setDeclaration, and setKey for a
    // reopened deed).
    virtual void takeArguments() = 0;
    deed_entry::DeedWorkflow& workflow() { return workflow_; }

    void afterLoad() override;
    void startEvent() override;   // U19V0H2 / U19V1M2 / U18V0O2
    void refreshEvent() override; // U24V0H2 / U22V1M2 / U21V0O2: the figures to 0
    void displayStep() override;  // DSV0H2 / DSV1M2 / DSV0O2
    void exitEvent() override;    // U26V0H2 / U24V1M2; the modification stores count and total
    void Form_KeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    static BindingSetup<Record> recordSetup(DeedPanel* self, deed_entry::Variant variant);
    static ListSetup<Line> listSetup(DeedPanel* self, deed_entry::Variant variant);

    bool reopened() const { return workflow_.reopened(); }

    void bisClicked(); // U22V0H2
    void pickBis();

    // Actions.
    void addOperation();   // U11V0H2 / U11V1M2 / U11V0O2
    void viewOperation();  // U13V0H2 / U13V1M2 / U13V0O2
    void searchTaxpayer(); // U14V0H2 / U14V1M2 / U14V0O2
    void annulDeed();      // U17V0H2 / U17V1M2 / U16V0O2 ("Sin Efecto")
    void lockKeyFields();
    // The date's exit and "Grabo": the workflow's, on the figures of lines that were read.
    QString dateLeft();
    bool saveDeed();
    // The grid's lines were read by its last load, or are read again now; false when they
    // still cannot be read (told once, by the grid).
    bool linesRead();

    deed_entry::DeedWorkflow workflow_;
    ListSection<Line> lines_;
    QString xinmue_;             // Xinmue: handed to the operation panel and kept
    bool dateUnchecked_ = false; // the date's exit found the lines unread: the field is refused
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
