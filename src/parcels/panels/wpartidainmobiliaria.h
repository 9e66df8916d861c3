#pragma once
// WPARTIDAINMOBILIARIA, "Partida Inmobiliaria": the parcel entry of one real-estate
// operation of a deed. It lists the deed's parcel lines whose block carries the
// operation's code, with their count and total (over all of them), and adds, changes and
// removes lines through the parcel line form (WCARGAPADRONMODIF).
//
//     WPARTIDAINMOBILIARIA::QZObjDsp(agent, description, operationCode, deedYear, bis,
//                                    deedNumber, protocol, sequence, parcelTotal,
//                                    basePercentage);
//
// Modal. Only `parcelTotal` can change:
// - "Grabar" stores on each block of the operation the total of its own lines and hands
//   back the total of all the operation's lines;
// - "Cancelar", answered Yes, removes the blocks made during this opening, with their
//   lines (the parcels of operations stored earlier stay), and hands back the total as
//   it was passed;
// - Escape and the close box store nothing else and hand back the total as passed, but a
//   block made during this opening gets the total of its lines stored.
// However the panel is left, a block of earlier parcels whose lines "Modificar" or
// "Eliminar" changed gets the total of its own lines stored.
// Lines added during one opening go into one block, made by the first line stored. After
// "Agregar", "Modificar" and "Eliminar" the list reloads with its first row current. The
// rules are parcels/parcel_list.h.

#include "core/money.h"
#include "parcels/panels/parcel_header.h"
#include "parcels/parcel_list.h"

#include <QString>
#include <optional>

// U16V1E2, the Load event's total, and U18V1E2, the total to 0 before a reload:
// parcel_header::LinesPanel.
class WPARTIDAINMOBILIARIA
    : public parcel_header::LinesPanel<WPARTIDAINMOBILIARIA, QString, QString, qint16, qint16, qint16, qint32,
                                       QString, qint16, Money, Money> {
public:
    WPARTIDAINMOBILIARIA();

    // The block the next "Agregar" stores into (0 until a line of this opening is stored).
    qint16 block() const { return entry_ ? entry_->block() : qint16(0); }

protected:
    void startEvent() override; // U17V1E2
    void exitEvent() override;  // Escape and the close box: the blocks made or changed get their totals
    void Form_KeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    bool addLine();                                 // U11V1E2
    bool modifyLine(const parcel_rows::LineRow& r); // U12V1E2
    bool removeLine(const parcel_rows::LineRow& r); // U13V1E2
    bool save();                                    // U14V1E2
    bool cancelEntry();                             // U15V1E2
    void openLineForm(parcels::LineFormCall& call);
    DeedKey deedKey(); // of the arguments

    std::optional<parcels::ParcelEntry> entry_;
    bool finished_ = false; // closed by "Grabar" or "Cancelar"
};
