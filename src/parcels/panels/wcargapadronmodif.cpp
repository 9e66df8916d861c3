/*
 * Builds the form that enters or changes one parcel line. The binding ties each ParcelLine member
 * to its control. Field exits recompute derived values and show their message. The checks ask
 * parcels::saveRefusal with the operation code (argument 10), and the shown fields display the
 * base percentage (argument 9) and the record's VIR and amount. startEvent resets the record and,
 * for "UPD", reads the stored line. The save runs the checks, then store, which rewrites the line
 * with forSave before writing it with PGRABADATOSPADRON_MOD.
 */
#include "parcels/panels/wcargapadronmodif.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "data/write_step.h"
#include "parcels/parcel_line_rules.h"
#include "parcels/parcel_store.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/form_routines.h"

#include <QLineEdit>

using parcels::ParcelLine;
using parcels::SaveCheck;

namespace {

// Twelve positions, two of them decimals, matching length(12) on the valuation and price entries;
// also used for the shown VIR and amount.
const char* const kAmountPicture = "########0.00;-#######0.00";

// Each place is four numbers in the same units as the panel's own place; the background image
// takes the panel's last two (6270, 6600), so it covers the whole form. Tab numbers 0 to 14 follow
// the fields from top to bottom.
ControlTable controls() {
    using namespace ctl;
    // The typed-character cap given here matches the length the binding sets for the same field: 1
    // for register, 6 for parcel number and share, 8 for certificate, 12 for the amounts.
    const auto number = [&](const char* name, Place at, int chars) {
        return numberField(name, at).maxLength(chars).font(courier);
    };
    const auto caption = [&](const char* name, Place at, const char* text) {
        return label(name, at, QString::fromUtf8(text)).font(labels).fitText();
    };
    // Sixteen entries, A through P, each shown and stored as the same letter; the char loop relies
    // on those letters being contiguous, as they are in ASCII.
    QList<ComboEntry> letters;
    for (char c = 'A'; c <= 'P'; ++c)
        letters.append({QString(QLatin1Char(c)), QString(QLatin1Char(c))});
    // The number-field helper takes no font parameter and always uses courier; labels use the
    // labels font and fit their text.
    return {
        image("bmp1", {0, 0, 6270, 6600}, ".\\fondonoval.JPG"),
        caption("lbl2", {300, 345, 2800, 195}, "% Base de Cálculo:"),
        number("edtQZVOperabaseimp", {3300, 300, 900, 315}, 7).readOnly().tab(0),
        caption("lbl3", {300, 825, 2800, 195}, "Nro. Padrón"),
        caption("lbl4", {300, 1080, 600, 195}, "Letra"),
        combo("cmbQZVPpadpadlet", {300, 1305, 735, 315}).font(courier).tab(1).field(1).entries(letters),
        caption("lbl5", {1200, 1080, 600, 195}, "Reg."),
        number("edtQZVPpadpadreg", {1200, 1305, 420, 315}, 1).tab(2),
        caption("lbl6", {1800, 1080, 600, 195}, "Nro."),
        number("edtQZVPpadpadpad", {1800, 1305, 1020, 315}, 6).tab(3),
        caption("lbl7", {3000, 1080, 600, 195}, "PH"),
        number("edtQZVPpadpadph", {3000, 1305, 735, 315}, 4).tab(4),
        caption("lbl8", {300, 1845, 2900, 195}, "Certificado Catastral Nro.:"),
        number("edtQZVPpadcert", {3300, 1800, 1300, 315}, 8).tab(5),
        caption("lbl9", {300, 2295, 2900, 195}, "Fecha de Certificado:"),
        dateField("edtQZVPpadfecreg", {3300, 2250, 1300, 315}).maxLength(10).font(courier).tab(6),
        caption("lbl10", {300, 2745, 2900, 195}, "% Parte Indivisa:"),
        number("edtQZVPpadparteind", {3300, 2700, 1000, 315}, 6).tab(7),
        caption("lbl11", {300, 3195, 2900, 195}, "Tipo de Inmueble :"),
        combo("cmbQZVPpadtinmue", {3300, 3150, 735, 315})
            .font(courier)
            .tab(8)
            .field(10)
            .entries(
                {{QStringLiteral("R"), QStringLiteral("R")}, {QStringLiteral("U"), QStringLiteral("U")}}),
        caption("lbl12", {4150, 3195, 2000, 195}, "(R=Rural ó U=Urbano)"),
        caption("lbl13", {300, 3645, 2900, 195}, "Valuación Fiscal 100%:"),
        number("edtQZVPpadvalfis", {3300, 3600, 1800, 315}, 12).tab(9),
        caption("lbl14", {300, 4095, 2900, 195}, "Valuación Inmob Referencia (VIR):"),
        number("edtQZVPpadvir", {3300, 4050, 1800, 315}, 12).readOnly().tab(10),
        caption("lbl15", {300, 4545, 2900, 195}, "Precio de Operación:"),
        number("edtQZVPpadpreccon", {3300, 4500, 1800, 315}, 12).tab(11),
        caption("lbl16", {300, 4995, 2900, 195}, "Base Imponible Final:").textColour(look::kTitleBlue),
        number("edtQZVPpadimporte", {3300, 4950, 1800, 315}, 12)
            .readOnly()
            .textColour(look::kTitleBlue)
            .tab(12),
        button("qzBtn28", {1500, 5700, 1335, 405}, "&Grabar").tab(13),
        button("Btn_cancel", {3300, 5700, 1335, 405}, "Cerrar").cancel().tab(14),
    };
}

} // namespace

WCARGAPADRONMODIF::WCARGAPADRONMODIF()
    : RecordFormOf(
          panelSetup("WCARGAPADRONMODIF", "Carga Padron Modif", {45, 375, 6270, 6600}, controls()),
          BindingSetup<ParcelLine>{
              // In the order the save tells its refusals.
              .fields =
                  {
                      entry(&ParcelLine::registerDigit, "edtQZVPpadpadreg")
                          .length(1)
                          .picture("0")
                          .check([this](const ParcelLine& l) {
                              // Every check passes the operation code, so one rule set in
                              // parcel_line_rules can refuse differently by operation.
                              return parcels::saveRefusal(SaveCheck::Register, l, arg<10>());
                          }),
                      entry(&ParcelLine::parcelNumber, "edtQZVPpadpadpad")
                          .length(6)
                          .picture("#####0;-####0")
                          .check([this](const ParcelLine& l) {
                              // Refusal for the parcel number, asked with the whole line, not only
                              // this field.
                              return parcels::saveRefusal(SaveCheck::ParcelNumber, l, arg<10>());
                          }),
                      entry(&ParcelLine::certificate, "edtQZVPpadcert")
                          .length(8)
                          .picture("#######0;-######0")
                          .onExit([](ParcelLine& l) { return tell(parcels::line_exits::certificate(l)); })
                          .check([this](const ParcelLine& l) {
                              // Certificate refusal; its exit runs first, so the check sees
                              // whatever the exit changed.
                              return parcels::saveRefusal(SaveCheck::Certificate, l, arg<10>());
                          }),
                      entry(&ParcelLine::certificateDate, "edtQZVPpadfecreg")
                          .dates("dd/mm/yyyy")
                          .invalid(QStringLiteral("Fecha inválida"), QStringLiteral("CargaPadronModif"))
                          .check([this](const ParcelLine& l) {
                              // Date refusal; an unreadable date is already refused by invalid()
                              // with its own message.
                              return parcels::saveRefusal(SaveCheck::CertificateDate, l, arg<10>());
                          }),
                      entry(&ParcelLine::valuation, "edtQZVPpadvalfis")
                          .length(12)
                          .decimals(2)
                          .picture(kAmountPicture)
                          .onExit([](ParcelLine& l) { return tell(parcels::line_exits::valuation(l)); })
                          .check([this](const ParcelLine& l) {
                              // Valuation refusal; the exit above is where the valuation's derived
                              // values are recomputed.
                              return parcels::saveRefusal(SaveCheck::Valuation, l, arg<10>());
                          }),
                      // The amount is not entered: its check, on the amount held, stands at
                      // the price whose exit computes it.
                      entry(&ParcelLine::price, "edtQZVPpadpreccon")
                          .length(12)
                          .decimals(2)
                          .picture(kAmountPicture)
                          .onExit([this](ParcelLine& l) {
                              // The only exit that needs the operation code, since it computes the
                              // amount that the check below tests.
                              return tell(parcels::line_exits::price(l, arg<10>()));
                          })
                          .check([this](const ParcelLine& l) {
                              return parcels::saveRefusal(SaveCheck::Amount, l, arg<10>());
                          }),
                      entry(&ParcelLine::propertyType, "cmbQZVPpadtinmue")
                          .onExit([](ParcelLine& l) { return tell(parcels::line_exits::type(l)); })
                          .check([this](const ParcelLine& l) {
                              // Property type check, on the value chosen from the R/U combo.
                              return parcels::saveRefusal(SaveCheck::Type, l, arg<10>());
                          }),
                      entry(&ParcelLine::share, "edtQZVPpadparteind")
                          .length(6)
                          .decimals(2)
                          .picture("##0.00;-#0.00")
                          .onExit([](ParcelLine& l) { return tell(parcels::line_exits::share(l)); })
                          .check([this](const ParcelLine& l) {
                              // Share check; letter and unit below carry no check at all.
                              return parcels::saveRefusal(SaveCheck::Share, l, arg<10>());
                          }),
                      entry(&ParcelLine::letter, "cmbQZVPpadpadlet"),
                      entry(&ParcelLine::unit, "edtQZVPpadpadph").length(4).picture("###0;-##0"),
                  },
              .shown =
                  {shown("edtQZVOperabaseimp", [this] { return arg<9>(); }).picture("###0.00;-##0.00"),
                   shown("edtQZVPpadvir", [this] { return form().record().vir; }).picture(kAmountPicture),
                   shown("edtQZVPpadimporte", [this] { return form().record().amount; })
                       .picture(kAmountPicture)},
              .saveButton = "qzBtn28",
              .saveMenu = "&Grabar",
              .save = [this](ParcelLine& l) { return store(l); },
              .refusal = parcels::notStoredMessage(),
              // "Cerrar", Esc and the close box close without storing, asking nothing.
              .leaving = Leaving::CloseAtOnce,
          }) {}

// Always returns an empty string whatever the message, so an exit's message is shown but never
// holds the focus.
QString WCARGAPADRONMODIF::tell(const QString& message) {
    // An empty message shows no box.
    if (!message.isEmpty()) Msg::box(message, Msg::OkOnly | Msg::Information);
    return QString();
}

void WCARGAPADRONMODIF::afterLoad() {
    // The register is one digit: after every change its text is selected again, so the
    // next key replaces it.
    QZ_AXFUN::SelectWholeOnEveryChange(control<QLineEdit>(QStringLiteral("edtQZVPpadpadreg")));
}

// The record is reset on every start, so "INS" always begins from ParcelLine's defaults.
void WCARGAPADRONMODIF::startEvent() {
    ParcelLine& line = form().record();
    line = ParcelLine(); // letter "A", type "R"
    // Trailing blanks are cut first, so "UPD " also loads; any other mode, including empty, keeps
    // the fresh line.
    if (withoutTrailingBlanks(arg<8>()) != QLatin1String("UPD")) return;
    // Arguments 0 to 5 are agent, year, bis, number, protocol and sequence; block and line (6, 7)
    // locate the line within the deed.
    const DeedKey key = DeedKey::inProcedureOrder(arg<0>(), arg<1>(), arg<2>(), arg<3>(), arg<4>(), arg<5>());
    // A line no longer there starts empty; one that cannot be read is told and the form does
    // not open: its save would write the values typed over the stored line.
    db::Error error;
    // Only a value replaces the fresh line; a read that finds nothing and sets no error leaves the
    // defaults and returns below.
    if (const auto stored = parcels::readLine(key, arg<6>(), arg<7>(), error)) line = *stored;
    if (!error) return;
    db::tellError(error);
    // The error is told before the form is asked to close, so the message comes while the form is
    // still up.
    requestClose();
}

// Called by the binding's save only after every check has passed.
bool WCARGAPADRONMODIF::store(ParcelLine& line) {
    const qint16 code = arg<10>();
    // The line is replaced by its save form before writing, so the record on screen and the values
    // written are the same.
    line = parcels::forSave(line, code);
    const DeedKey key = DeedKey::inProcedureOrder(arg<0>(), arg<1>(), arg<2>(), arg<3>(), arg<4>(), arg<5>());
    // Block and line (arguments 6 and 7) go with the key; the header says they come back as the
    // store left them.
    const DeedWriteState state = PGRABADATOSPADRON_MOD::Execute(key, arg<6>(), arg<7>(), line, code);
    // A refused store is told; the form stays open with the values entered.
    db::reportWriteFailure(state);
    // The state's ok() is the save's result; on false the form stays open with the typed values.
    return state.ok();
}
