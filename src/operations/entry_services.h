#pragma once
// The services of the operation entry (operation_model::OperationModel) on the
// application database: the catalogue fetch, the due date of an instrument, the
// store of the line, the confirmation and removal of the operation's parcel blocks and
// the real-estate flag of a code (the foreign panel's check). The two calls of panels
// stay hooks for the panel to plug in:
//
//   operation_model::OperationServices services = operations::entryServices();
//   services.enterParcels = [&](const operation_model::ParcelRequest& r) {
//       ... WPARTIDAINMOBILIARIA with r.deed, r.description, r.code, r.basePercent ...
//       return parcelTotal;                      // 0 when cancelled
//   };
//   services.askCollection = [&](Money stampTax) {
//       ... WPERCIBE over an operation_model::CollectionModel(stampTax) ...
//       return collectionModel.result();         // accepted 0 when not accepted
//   };
//   operation_model::OperationModel model(operation_model::PanelKind::OwnRegister, deedKey,
//                                         deedDate, std::move(services));
//
// Failures of the database are told here, through the error mapper.

#include "operations/model/operation_services.h"

#include <QtGlobal>

#include <optional>

namespace operations {

// Every service but enterParcels and askCollection, which are left empty.
operation_model::OperationServices entryServices();

// The real-estate flag (OperaInmue) of the catalogue row of `code`, 9999 included; 0
// when there is none; nothing when the catalogue cannot be read (then told).
std::optional<qint16> realEstateFlagOf(qint16 code);

} // namespace operations
