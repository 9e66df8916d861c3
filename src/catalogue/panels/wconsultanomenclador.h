#pragma once
// WCONSULTANOMENCLADOR, "Consulta Nomenclador": the search panel of the catalogue of
// taxable operations. The user narrows the catalogue by code, concept and description
// (the search area); every entry that passes is listed in concept order with its 39
// fields, and the detail area shows the current entry's texts and its rates from 2016 on.
// From here the user runs the catalogue import, prints the listing and opens the yearly
// rates view of the current entry.
//
//     qint16 option = 0, code = current;   // option 1: consult only
//     WCONSULTANOMENCLADOR::QZObjDsp(option, code);
//
// Modal. "Seleccionar" is the only way to choose an entry: it hands the current row's code
// back in `code` and closes; "Cancelar", Esc and the close box hand back the code that came
// in. With option 1 "Seleccionar" is disabled for the whole opening. The option comes back
// unchanged.
//
// Filters: the code (0 any), and texts the entry's concept or description must contain,
// with the wildcards of catalogue_list::textPasses (case and accents count). Leaving a
// filter field (Tab) only notes the change; the list reloads on Enter, "Buscar", F5 or when
// the grid takes the focus, and the first row is then current. The main window's menu bar
// and toolbar are hidden while the panel is active.

#include "catalogue/catalogue_entry.h"
#include "catalogue/catalogue_rules.h"
#include "ui/runtime/list_section.h"

class WorkGrid;

class WCONSULTANOMENCLADOR
    : public ListPanelOf<WCONSULTANOMENCLADOR, catalogue::CatalogueEntry, qint16, qint16> {
public:
    WCONSULTANOMENCLADOR();

    WorkGrid* grid() const { return list().grid(); }
    // The filters as last read from their fields.
    const catalogue_list::CatalogueFilter& filter() const { return filter_; }
    // The row variables: the current row as last read (empty after a reload of no rows).
    const catalogue::CatalogueEntry& currentEntry() const { return list().row(); }

protected:
    void afterLoad() override;
    void startEvent() override;   // U17V0L2
    void refreshEvent() override; // U18V0L2
    void blankStep() override;
    void displayStep() override;
    void ReadChangedControl() override;
    // The calculator's code: read as the field's exit reads it, without asking a reload.
    void readBackField(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The actions; true when the list is to reload.
    bool importCatalogue();                                    // U12V0L2
    bool printListing();                                       // U13V0L2
    bool showAllRates(const catalogue::CatalogueEntry& entry); // U14V0L2
    void search();                                             // Btn_bactividad
    // U16V0L2: the current row into the detail area; a row that becomes current is written
    // back with its texts trimmed and in upper case.
    void showCurrentRow();
    void showFilterFields();
    // 1 code, 2 concept, 3 description for a filter field; 0 for any other control.
    int filterFieldOf(const QObject* control) const;

    catalogue_list::CatalogueFilter filter_;
    qint64 renderedBookmark_ = -1; // the row last written back in upper case
};
