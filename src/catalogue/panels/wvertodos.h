#pragma once
// WVERTODOS, "Ver todos los valores": one catalogue entry with all its rates at once, the
// base set ("Año Anterior") and each year from 2015 to 2023, each as aliquot, fixed amount
// and minimum. Read-only; every field is locked.
//
//     qint16 code = 7;
//     WVERTODOS::QZObjDsp(code);   // modal; the code is not handed back
//
// A code the catalogue does not have shows zeros and empty texts, code 0 included. A
// catalogue that cannot be read at the opening is told and the view does not open.

#include "catalogue/catalogue_entry.h"
#include "ui/runtime/panel.h"

class WVERTODOS : public QzPanelOf<WVERTODOS, qint16> {
public:
    WVERTODOS();

    // The entry shown.
    const catalogue::CatalogueEntry& shown() const { return shown_; }

protected:
    void reloadList(bool keepPosition) override; // the load (WVERTODOS.Refresh)
    void displayStep() override;

private:
    catalogue::CatalogueEntry shown_;
};
