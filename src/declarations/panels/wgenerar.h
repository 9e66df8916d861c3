#pragma once
// WGENERAR, "Presentación de Declaración Jurada": the presentation of one declaration.
// "Genera Archivo" (menu "Archivo") writes the declaration file to a folder the user
// chooses, after confirming the values that do not fit their fields, and closes the
// panel whatever came of it; "Imprime Formulario" (menu "Imprimir") prints the sworn
// declaration form F-3510 and leaves the panel open.
//
//     WGENERAR::QZObjDsp(agent, year, month, sequence, amount);
//
// Modal; the amount is the declaration's amount to deposit, written in the file's first
// line. Every value is handed back unchanged.

#include "core/money.h"
#include "declarations/declaration_key.h"
#include "ui/runtime/panel.h"

#include <QString>

class WGENERAR : public QzPanelOf<WGENERAR, QString, qint16, qint16, qint16, Money> {
public:
    WGENERAR();

    // The file the last generation wrote (empty when none was written).
    QString writtenFile() const { return written_; }

protected:
    void afterLoad() override;

private:
    void generate(); // "Genera Archivo"
    void print();    // "Imprime Formulario"
    // The declaration the panel was called for.
    declarations::DeclarationKey declaration();

    QString written_;
};
