/*
 * Builds the three deed entry panels (a new deed of the own register, a new deed of another
 * jurisdiction, a reopened deed) from one template over a DeedWorkflow. The template lays out each
 * variant's controls and binds the record's fields to the workflow's exits. It sets up the grid of
 * lines, whose load feeds the workflow's figures, and turns button clicks into workflow steps and
 * calls of other panels. The workflow works on the form's own record, so what it changes shows at
 * the next redisplay. Saving reloads unread lines before the workflow's save.
 */
#include "perceptions/panels/deed_panel.h"

#include "agents/taxpayer_record.h"
#include "agents/taxpayer_store.h"
#include "core/dates.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "data/write_step.h"
#include "deeds/deed_annulment.h"
#include "deeds/deed_deletion.h"
#include "deeds/deed_header.h"
#include "deeds/deed_numbering.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"
#include "perceptions/deed_entry.h"
#include "perceptions/line_deletion.h"
#include "perceptions/month_names.h"
#include "perceptions/panels/deed_entry_calls.h"
#include "perceptions/panels/wbis.h"
#include "reports/certificate_numbering.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/form_routines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using deed_entry::Variant;
using deed_lines::LineRow;

namespace {

// Positions of the record's fields in the field table.
enum FieldIndex : int {
    FieldDate = 0,
    FieldTaxpayer = 1,
    FieldProtocol = 2,
    FieldBis = 3,
    // Positions follow the order in which recordSetup lists the fields: date, then taxpayer, then
    // number and year on the foreign panel, or protocol and bis box on the others. So FieldNumber
    // shares 2 with FieldProtocol and FieldYear shares 3 with FieldBis, each valid only on its own
    // panels.
    FieldNumber = 2,
    FieldYear = 3
};

// Control names shared by the layout in controls(), the field bindings and the lookups in the
// panel's handlers.
const QString kDate = QStringLiteral("edtQZVPcabfecha");
const QString kProtocolCombo = QStringLiteral("cmbQZVPcabespro");
const QString kProtocolText = QStringLiteral("edtQZVPcabespro");
const QString kNumber = QStringLiteral("edtQZVPcabesnro");
const QString kYear = QStringLiteral("edtQZVPcabesano");
const QString kBisBox = QStringLiteral("chkQZVXbis");
const QString kBisNumber = QStringLiteral("edtQZVPcabesbis");
const QString kTaxpayerCombo = QStringLiteral("dynQZVPcabpadnro");
const QString kTaxpayerName = QStringLiteral("edtQZVPcabpadnom2");

// The pictures of six-digit deed numbers and four-digit years, as in the grid's columns.
const char* const kLongPicture = "#####0;-####0";
const char* const kYearPicture = "###0;-##0";

const QString kLeaveQuestion = QStringLiteral("Esta seguro de Salir sin Grabar?");

struct Buttons {
    QString grid, add, remove, view, annul;
};

// The own and foreign panels share their grid's name but not their buttons' names; the reopened
// deed's names come after the switch, which also answers any other value.
Buttons buttonsOf(Variant v) {
    switch (v) {
    case Variant::Own:
        return {"ctrS14gs", "qzBtn70", "qzBtn71", "qzBtn78", "qzBtn85"};
    case Variant::Foreign:
        return {"ctrS14gs", "qzBtn67", "qzBtn68", "qzBtn75", "qzBtn82"};
    case Variant::Modify:
        break;
    }
    return {"ctrS13gs", "qzBtn70", "qzBtn71", "qzBtn72", "qzBtn77"};
}

ControlTable controls(Variant v) {
    using namespace ctl;
    const bool mod = v == Variant::Modify;
    const bool foreign = v == Variant::Foreign;
    // This variant's names for the grid and the four buttons placed below.
    const Buttons b = buttonsOf(v);
    const int dx = mod ? 30 : 0; // the modification panel's design lies 30 twips to the right
    // Where the modification panel's design differs beyond that: the own panel's place, or the
    // modification panel's.
    const auto ownOr = [mod](int own, int modified) { return mod ? modified : own; };
    // darkBlue colours only the bis label; blue colours the figures, their labels and the taxpayer
    // prompt.
    const QColor darkBlue(0, 0, 192);
    const QColor blue = look::kTitleBlue;
    const QColor operationsBack(0x96, 0xB4, 0xD3);
    // A read-only number field in the fixed-width font, holding at most `chars` characters.
    const auto locked = [&](const QString& name, Place at, int chars) {
        return numberField(name, at).readOnly().maxLength(chars).font(courier);
    };
    // Every variant gets these controls. The protocol control, the bis box and each variant's
    // bottom buttons are added after them.
    ControlTable t{
        image("bmp2", {0, 0, 10995, 6840}, ".\\fondonoval.JPG"),
        box("Rect1", {1665 + dx, 210, 3900, 495}).border(Qt::black),
        label("lblPeriodo", {750 + dx, 345, 800, 195}, "Periodo").font(labels),
        label("lblAno", {1935 + dx, 345, 400, 195}, "Año").font(labels),
        locked("edtQZVDecano", {2370 + dx, 300, 570, 315}, 4).tab(0),
        label("lblMes", {3165 + dx, 345, 400, 195}, "Mes").font(labels),
        field("edtQZVMescara", {3645 + dx, 300, 360, 315}).readOnly().maxLength(2).font(courier).tab(1),
        field("edtQZVMesdesc", {4200 + dx, 300, 1200, 315}).readOnly().maxLength(10).font(courier).tab(2),
        label("lblFecha", {6855 + dx, 345, 1560, 195}, mod ? "Fecha Operación" : "Fecha Escritura")
            .font(labels),
        dateField(kDate, {8475 + dx, 300, 1200, 315}).maxLength(10).font(courier).tab(3).field(1),
        box("Rect2", {900 + dx, 945, 9030, 495}).fill(look::kLightGrey),
        label("lblProtocolo", {1215 + dx, 1080, 1000, 195}, "Protocolo").font(labels),
        label("lblNro", {3705 + dx, 1080, 1150, 195}, "Nro Escritura").font(labels),
        numberField(kNumber, {4905 + dx, 1035, 780, 315}).maxLength(6).font(courier).tab(5).field(2),
        label("lblGuion", {5775 + dx, 1080, 150, 195}, "-").font(labels),
        numberField(kYear, {6000 + dx, 1035, 570, 315}).maxLength(4).font(courier).tab(6).field(3),
        box("Rect5", {915 + dx, ownOr(1620, 1560), 9030, 3360}).fill(operationsBack),
        label("lblOperaciones", {2400 + dx, 1710, 5200, 345}, "O P E R A C I O N E S")
            .font(look::tahomaBold(14.25))
            .textColour(look::kWhite),
        box("Rect6", {8280, 1695, 360, 345}).fill(look::kNavy).border(look::kNavy),
        label("lblNoPercibe", {8790 + dx, 1770, 1100, 195}, "No Percibe")
            .font(labels)
            .textColour(look::kWhite),
        grid(b.grid, {1005 + dx, mod ? 2100 : 2160, 7005, 2190}).tab(9),
        button(b.add, {8265 + 2 * dx, 2550 - 2 * dx, 1335, 345}, "&Agregar").tab(15),
        button(b.remove, {8265 + 2 * dx, 3165 - 2 * dx, 1335, 345}, "&Borrar").tab(16),
        button(b.view, {8265 + 2 * dx, 3765 - 2 * dx, 1335, 345}, "&Visualizar").tab(17),
        label("lblCantidad", {1095 + dx, ownOr(4530, 4470), 1900, 195}, "Cantidad Operaciones")
            .font(labels)
            .textColour(blue),
        locked("edtQZVXcant", {3090 + dx, ownOr(4485, 4425), 780, 315}, 6).textColour(blue).tab(10),
        label("lblTotal", {6330 + dx, ownOr(4515, 4455), 1750, 300}, "Total Sellado")
            .font(look::tahomaBold(12))
            .textColour(blue),
        numberField("edtQZVXtotal", {8145 + dx, ownOr(4455, 4395), 1650, 390})
            .readOnly()
            .maxLength(10)
            .font(look::tahomaBold(12))
            .textColour(blue)
            .tab(11),
        label("Titu1",
              {v == Variant::Own ? 3420 : 3675 + dx, ownOr(5040, 4995), v == Variant::Own ? 4005 : 3525, 240},
              v == Variant::Own ? "Debe ingresar Sujeto Percibido/Pagador!"
                                : "Debe ingresar Nombre del Percibido!")
            .font(look::tahomaBold(9.75))
            .textColour(blue)
            .hidden(),
        box("Rect7", {v == Variant::Own ? 195 : ownOr(930, 945), ownOr(5310, 5325),
                      v == Variant::Own ? 10440 : 9030, 555})
            .fill(look::kLightGrey),
        label("lblPercibido",
              {v == Variant::Own ? 300 : 1080 + dx, ownOr(5490, 5505), v == Variant::Own ? 2300 : 1560, 195},
              v == Variant::Own ? "Sujeto Percibido/Pagador" : "Nombre Percibido")
            .font(labels),
        pictureButton("Btn_bactividad", {ownOr(2685, 2700), ownOr(5340, 5355), 510, 510}, ".\\Buscar4.jpg",
                      "Buscar")
            .tab(18),
        combo(kTaxpayerCombo, {ownOr(3405, 3420), ownOr(5430, 5445), 4590, 315})
            .font(courier)
            .tab(12)
            .field(4)
            .listFrom(taxpayer_store::kTable, taxpayer_store::field::kNumber, taxpayer_store::field::kName),
        field(kTaxpayerName, {ownOr(3405, 3420), ownOr(5430, 5445), 4350, 315})
            .readOnly()
            .maxLength(40)
            .font(courier)
            .hidden()
            .tab(13),
        locked("edtQZVPcabpadcuit", {ownOr(8370, 8385), ownOr(5430, 5445), 1305, 315}, 11).tab(14),
    };
    // The foreign panel gets a one-character read-only protocol text in place of the A/B list, and
    // neither the bis box nor the bis number; the other panels get all three.
    if (foreign) {
        t << field(kProtocolText, {2295, 1035, 255, 315}).readOnly().maxLength(1).font(courier).tab(4);
    } else {
        t << combo(kProtocolCombo, {2295 + dx, 1035, 495, 315})
                 .font(courier)
                 .fill(look::kLightGrey)
                 .tab(4)
                 .field(2)
                 .entries({{QStringLiteral("A"), "A"}, {QStringLiteral("B"), "B"}})
          << label("lblBis", {7935 + dx, 1080, 1260, 240}, "Escritura Bis")
                 .font(look::tahomaBold(9.75))
                 .textColour(darkBlue)
          << checkBox(kBisBox, {7530 + dx, 1080, 315, 240}, QString()).tab(8).field(3)
          << locked(kBisNumber, {9210 + dx, 1035, 465, 315}, 3).tab(7);
    }
    // Only the reopened deed's Btn_cancel is the form's cancel button, so its Esc reaches that
    // button through the base handler. Its annul button reads "Sin Efecto", where the new deeds
    // have "Anular" on a dark red box.
    if (mod) {
        t << box("Rect8", {4140, 6000, 3105, 795}).fill(look::kSilver)
          << pictureButton("Grabo", {4290, 6075, 615, 615}, ".\\Grabar.jpg", "Grabar").tab(19)
          << pictureButton("Btn_refresh", {4965, 6075, 615, 615}, ".\\Refrescar1.jpg", "Refrescar").tab(20)
          << pictureButton("Btn_cancel", {5655, 6075, 615, 615}, ".\\Cancelar2.jpg", "Cancelar")
                 .cancel()
                 .tab(14)
          << button(b.annul, {6345, 6075, 795, 615}, "Sin Efecto").tab(21);
    } else {
        t << box("Rect8", {4665, 6000, 2265, 795}).fill(look::kSilver)
          << pictureButton("Grabo", {4800, 6075, 615, 615}, ".\\Grabar.jpg", "Grabar").tab(19)
          << pictureButton("Btn_refresh", {5475, 6075, 615, 615}, ".\\Refrescar1.jpg", "Refrescar").tab(20)
          // Not the form's cancel button: Esc closes without its question (Form_KeyDown).
          << pictureButton("Btn_cancel", {6165, 6075, 615, 615}, ".\\Cancelar2.jpg", "Cancelar").tab(21)
          << box("Rect9", {8595, 6000, 855, 795}).fill(look::kDarkRed)
          << button(b.annul, {8715, 6075, 615, 615}, "Anular").tab(22);
    }
    return t;
}

// Each variant's form name, title and place; only the reopened deed's panel is 10965 wide, the
// others 10995.
PanelSetup setupOf(Variant v) {
    switch (v) {
    case Variant::Own:
        return panelSetup("WNUEVAPERCEPCION", "Nueva Percepción", {45, 375, 10995, 6840}, controls(v))
            .withoutMenu();
    case Variant::Foreign:
        return panelSetup("WNUEVAPERCEPCIONEXTRA", "Nueva Percepcion Extraña Jurisdicción",
                          {45, 390, 10995, 6840}, controls(v))
            .withoutMenu();
    case Variant::Modify:
        break;
    }
    return panelSetup("WMODFICAPERCEPCION", "Modifica Percepción", {45, 375, 10965, 6840}, controls(v))
        .withoutMenu();
}

} // namespace

// ---- Construction ------------------------------------------------------------------------

template <class Derived, class... Args>
BindingSetup<deed_entry::DeedRecord> DeedPanel<Derived, Args...>::recordSetup(DeedPanel* self, Variant v) {
    using R = Record;
    // The field lambdas hold the member workflow by reference and the panel by pointer. They read
    // those objects' state at the moment a field is left or chosen, not when the lambdas are
    // built.
    deed_entry::DeedWorkflow& w = self->workflow_;
    QList<FormField<R>> fields{
        entry(&R::date, kDate)
            .invalid(QStringLiteral("Fecha inválida"), deed_entry::invalidDateTitle(v))
            .emptyWhenInvalid()
            .onExit([self](R&) { return self->dateLeft(); })
            .onExitTelling([self](R&) { return !self->dateUnchecked_; }),
        // A taxpayer whose CUIT and name cannot be read keeps the focus (told once): a save
        // that leaves the list stops there.
        entry(&R::taxpayer, kTaxpayerCombo).onExitTelling([&w](R&) { return w.taxpayerLeft(); }),
    };
    // On the foreign panel number and year are typed, and leaving either one runs foreignKeyLeft,
    // so a change to either rechecks the whole key; on the other panels both are only shown.
    if (v == Variant::Foreign) {
        fields << entry(&R::number, kNumber).length(6).picture(kLongPicture).onExit([&w](R&) {
            return w.foreignKeyLeft();
        }) << entry(&R::year, kYear).length(4).picture(kYearPicture).onExit([&w](R&) {
            return w.foreignKeyLeft();
        });
    } else {
        // A choice only reads the protocol; its exit (the next number) waits for the list to
        // be left.
        fields
            << entry(&R::protocol, kProtocolCombo).onChoice([](R&) { return FieldStep{}; }).onExit([&w](R&) {
                   // The protocol's exit never refuses: the empty text lets the focus move on once
                   // the next number has been proposed.
                   w.protocolLeft();
                   return QString();
               })
            << entry(&R::bisMark, kBisBox);
    }
    // The declaration, the key fields not typed, the taxpayer's CUIT and name, the figures
    // (blank while the lines could not be read: they are not a deed of 0 lines).
    const auto record = [self]() -> const R& { return self->form().record(); };
    // The figures show blank, not zero, while the lines failed to load; the check runs each time
    // the values are shown.
    const auto figuresRead = [self] { return !self->lines_.loadFailed(); };
    QList<ShownField> shownFields{
        shown("edtQZVDecano", [&w] { return w.declarationYear(); }).picture(kYearPicture),
        shown("edtQZVMescara", [&w] { return withoutTrailingBlanks(w.monthDigits()); }),
        shown("edtQZVMesdesc", [&w] { return withoutTrailingBlanks(w.monthName()); }),
        shown("edtQZVPcabpadcuit", [record] { return record().cuit.text(); }),
        shown("edtQZVXcant",
              [&w, figuresRead] {
                  return figuresRead() ? qz_stdfu_mod::FormatNumber(QzValue(qint64(w.figures().count)),
                                                                    QString::fromLatin1(kLongPicture))
                                       : QString();
              }),
        shown("edtQZVXtotal",
              [&w, figuresRead] {
                  return figuresRead()
                             ? qz_stdfu_mod::FormatTotal(w.figures().total, w.figures().totalOutOfRange,
                                                         QStringLiteral("######0.00;-#####0.00"))
                             : QString();
              }),
        shown(kTaxpayerName, [&w] { return withoutTrailingBlanks(w.pickedName()); }),
    };
    // The foreign panel shows its protocol, which is not typed; the other panels show number, year
    // and bis, which the workflow proposes or reads and which are read-only there.
    if (v == Variant::Foreign) {
        shownFields << shown(kProtocolText, [record] { return withoutTrailingBlanks(record().protocol); });
    } else {
        shownFields << shown(kNumber, [record] { return record().number; }).picture(kLongPicture)
                    << shown(kYear, [record] { return record().year; }).picture(kYearPicture)
                    << shown(kBisNumber, [record] { return record().bis; }).picture("##0;-#0");
    }
    // Save goes through saveDeed, so lines that failed to load are read again first; the leave
    // question's Yes goes to the workflow's discard.
    return BindingSetup<R>{.fields = fields,
                           .shown = shownFields,
                           .saveButton = "Grabo",
                           .save = [self](R&) { return self->saveDeed(); },
                           .discard = [&w](R&) { w.discard(); },
                           .leaveQuestion = kLeaveQuestion,
                           // A new deed: the cancel button always asks, and Esc, the close box
                           // and the main window closing leave at once (the exit event discards
                           // the unsaved deed). The reopened deed is stored as it stands: no way
                           // of closing asks.
                           .leaving = v == Variant::Modify ? Leaving::CloseAtOnce : Leaving::CancelAsks};
}

template <class Derived, class... Args>
ListSetup<deed_lines::LineRow> DeedPanel<Derived, Args...>::listSetup(DeedPanel* self, Variant v) {
    // The query's key is taken from the workflow at every load, so a key proposed again, or picked
    // through the bis picker, lists that deed's lines.
    deed_entry::DeedWorkflow& w = self->workflow_;
    return ListSetup<Line>{
        .grid = buttonsOf(v).grid,
        .columns = deed_lines::lineColumns(),
        .query = QueryRows<Line>{.sql = line_store::linesWithDeclarationQuery(),
                                 .parameters = [&w] { return w.deedKey().values(); },
                                 // A new deed shows only the lines of a header it inserted.
                                 .passes = [&w](const Line&) { return w.showsLines(); }},
        // Enter in the grid of lines moves on to the next control.
        .enterLeavesGrid = true,
        .loadEvent = [&w](Line& l) { deed_lines::addTo(w.figures(), l); },
        .styles = [](const Line& l) { return deed_lines::lineStyles(l); },
        // Asked also with an empty grid (line 0, which deletes nothing); either answer
        // reloads the grid.
        .actions = {{.button = buttonsOf(v).remove,
                     .onEmptyList = true,
                     // A line that may not go is refused before the question (told).
                     .when = [&w](const Line& l) { return w.mayDeleteLine(l.line); },
                     .question = "Esta seguro de Borrar Operación?",
                     .declinedReloads = true,
                     .reload = Reload::FromTop,
                     .run =
                         [self, &w](Line& l) {
                             w.deleteLine(self->lines_.hasCurrentRow() ? l.line.PDetNro : 0);
                             return true;
                         }}},
    };
}

template <class Derived, class... Args>
DeedPanel<Derived, Args...>::DeedPanel(Variant variant)
    : RecordFormOf<Derived, Record, Args...>(setupOf(variant), recordSetup(this, variant)),
      workflow_(variant, this->form().record(),
                [](const DeedKey& key) {
                    // The certificate's number and year come back in these locals and go unused:
                    // the workflow is handed only the write state.
                    qint32 number = 0;
                    qint16 year = 0;
                    return PGENERACONSTANCIA_MOD::Execute(key, number, year).writeState();
                }),
      lines_(*this, listSetup(this, variant)) {
    // Choosing in the taxpayer list runs that field's exit at once, unlike the protocol list,
    // whose exit waits until the list is left.
    this->onChoice(kTaxpayerCombo, [this] { this->form().exitField(FieldTaxpayer); });
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::afterLoad() {
    // Handlers are wired once the controls exist; each button name comes from the variant's set.
    const Buttons b = buttonsOf(variant());
    this->onClick(b.add, [this] { addOperation(); });
    this->onClick(b.view, [this] { viewOperation(); });
    this->onClick(b.annul, [this] { annulDeed(); });
    this->onClick(QStringLiteral("Btn_bactividad"), [this] { searchTaxpayer(); });
    this->onClick(QStringLiteral("Btn_refresh"), [this] {
        this->askRefresh();
        this->Refresh();
    });
    // The reopened deed's bis is fixed, so its box is disabled; a click is run through guarded and
    // goes to bisClicked.
    if (auto* box = this->template control<QCheckBox>(kBisBox)) {
        if (reopened()) box->setEnabled(false);
        QObject::connect(box, &QCheckBox::clicked, this, [this] { this->guarded([this] { bisClicked(); }); });
    }
    // What the design shows locked.
    const QStringList lockedNow = variant() == Variant::Foreign ? QStringList{} : QStringList{kNumber, kYear};
    for (const QString& name : lockedNow)
        if (auto* e = this->template control<QLineEdit>(name)) e->setReadOnly(true);
    // The reopened deed's protocol is part of its stored key and is locked from the start.
    if (reopened()) QZ_AXFUN::LockControl(this->control(kProtocolCombo));
}

// ---- Start, figures, display ---------------------------------------------------------------

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::startEvent() {
    // The arguments reach the workflow before start(), which uses them to propose the key or to
    // read the stored header.
    takeArguments();
    // The taxpayers that could not be read were told by their list: the deed does not open
    // without them (its save would store taxpayer 0 as if chosen), and reads nothing more.
    if (this->listUnread()) return this->requestClose();
    // A deed whose number or stored header cannot be read is not opened.
    if (!workflow_.start()) this->requestClose();
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::refreshEvent() {
    // The grid's load event only adds each line to the figures, so they start again from zero
    // before a reload; otherwise a reload of three lines would count six.
    workflow_.figures() = deed_entry::DeedFigures();
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::displayStep() {
    // Titu1 asks for the taxpayer while a line with a taxable base above zero requires one.
    if (QWidget* t = this->control(QStringLiteral("Titu1"))) t->setVisible(workflow_.subjectPromptShown());
}

// ---- The bis box -------------------------------------------------------------------------

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::bisClicked() {
    // Once the header is inserted the key is locked, and a click changes nothing.
    if (workflow_.headerInserted()) return;
    // The box is first read into bisMark, so bisToggled compares the new mark with the last one.
    this->form().exitField(FieldBis);
    if (!workflow_.bisToggled()) return;
    // The picker opens on ticking and on unticking alike; the redisplay then shows the key it
    // handed back.
    pickBis();
    this->showVariables();
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::pickBis() {
    // The record's values go to WBIS through local copies, and the key given to bisPicked is built
    // from those copies after the call; the agent is read again from the workflow.
    const Record& r = deed();
    QString agent = workflow_.agent(), protocol = r.protocol;
    qint16 decYear = workflow_.declarationYear(), decMonth = workflow_.declarationMonth(), year = r.year,
           bis = r.bis, sequence = r.sequence;
    qint32 number = r.number;
    this->callPanel([&] { WBIS::QZObjDsp(agent, decYear, decMonth, protocol, number, year, bis, sequence); });
    workflow_.bisPicked(DeedKey::inTableOrder(workflow_.agent(), protocol, number, year, bis, sequence));
}

// ---- Actions -----------------------------------------------------------------------------

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::lockKeyFields() {
    // This runs on every add, also once the fields are already locked. The reopened deed also
    // locks its taxpayer, which a new deed may still change.
    for (const QString& name : {kDate, kNumber, kYear, kBisNumber, kProtocolText})
        if (auto* e = this->template control<QLineEdit>(name)) e->setReadOnly(true);
    QZ_AXFUN::LockControl(this->control(kProtocolCombo));
    if (auto* c = this->template control<QCheckBox>(kBisBox)) c->setEnabled(false);
    if (reopened()) QZ_AXFUN::LockControl(this->control(kTaxpayerCombo));
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::addOperation() {
    // KeyTaken means the workflow has already put a new proposal in the record, so the record is
    // shown again. Refused has already been told. Neither calls the operation entry.
    const deed_entry::AddStep step = workflow_.addRequested();
    if (step == deed_entry::AddStep::KeyTaken) this->showVariables();
    if (step == deed_entry::AddStep::Refused || step == deed_entry::AddStep::KeyTaken) return;
    // The key fields lock before the operation entry opens, because lines are about to be stored
    // under this key.
    lockKeyFields();
    DeedKey key = deedKey();
    QzDate date = deed().date;
    const auto& operationPanel = step == deed_entry::AddStep::ForeignOperation
                                     ? deed_entry::newForeignOperation
                                     : deed_entry::newOperation;
    // xinmue_ is handed back by the entry and kept for the next add; linesAdded follows every
    // call, and the panel does not check whether a line was stored.
    this->callPanel([&] { operationPanel.call(key, date, xinmue_); });
    workflow_.linesAdded();
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::viewOperation() {
    qint32 line = lines_.readCurrentRow() ? lines_.row().line.PDetNro : 0;
    if (workflow_.mayView(line)) {
        DeedKey key = deedKey();
        QzDate date = deed().date;
        this->callPanel([&] { deed_entry::viewOperation.call(key, line, date); },
                        QzPanel::AfterCall::Redisplay);
    }
    // No reload: the current row is written back and the panel shown again.
    lines_.renderRow();
    this->showVariables();
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::searchTaxpayer() {
    // Option 1 opens the register for a choice; the number chosen comes back through the same
    // variable.
    qint16 number = deed().taxpayer, option = 1;
    bool called = false;
    this->callPanel([&] { called = deed_entry::taxpayerRegister.call(number, option); });
    // Nothing changes when the register could not be called or the panel closed during the call.
    if (!called || !this->isLoaded()) return;
    workflow_.taxpayerPicked(number);
    // After a search the list gives way to the read-only name field, which shows the workflow's
    // pickedName.
    if (QWidget* w = this->control(kTaxpayerCombo)) w->hide();
    if (QWidget* w = this->control(kTaxpayerName)) w->show();
    this->showVariables();
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::annulDeed() {
    switch (workflow_.annul()) {
    case deed_entry::AnnulStep::Stay:
        return;
    case deed_entry::AnnulStep::KeyTaken:
        this->showVariables();
        return;
    case deed_entry::AnnulStep::CloseSaved:
        // A new deed stored annulled is marked saved, so the form holds nothing unsaved when it
        // closes.
        this->form().markSaved();
        break;
    case deed_entry::AnnulStep::Close:
        break;
    }
    this->requestClose();
}

// ---- Saving ------------------------------------------------------------------------------

template <class Derived, class... Args> bool DeedPanel<Derived, Args...>::linesRead() {
    // Lines that failed to load get one reload, after its question; the result is whether they
    // loaded then.
    if (!lines_.loadFailed()) return true;
    this->askRefresh();
    this->Refresh();
    return !lines_.loadFailed();
}

template <class Derived, class... Args> QString DeedPanel<Derived, Args...>::dateLeft() {
    // A reopened deed that holds lines keeps its year, as the figures of its lines say: lines
    // that could not be read are read again first, and while they cannot be, the date typed
    // is not taken and the field is refused (the failure was told once, by the grid).
    dateUnchecked_ = reopened() && !linesRead();
    // dateUnchecked_ also feeds the field's exit report, so the refusal is not told a second time;
    // a new deed always passes the check.
    if (dateUnchecked_) {
        workflow_.keepAcceptedDate();
        return {};
    }
    return workflow_.dateLeft();
}

template <class Derived, class... Args> bool DeedPanel<Derived, Args...>::saveDeed() {
    // The save decides from the figures of the lines (the question on a deed without lines,
    // the taxpayer its lines require, the certificate of its total): lines that could not be
    // read are read again first, and a deed whose lines still cannot be read is not saved.
    return linesRead() && workflow_.save();
}

// ---- Leaving -----------------------------------------------------------------------------

template <class Derived, class... Args>
void DeedPanel<Derived, Args...>::Form_KeyDown(int& key, Qt::KeyboardModifiers shift) {
    // Esc closes a new deed at once, without the question of the cancel button; the exit
    // event discards what the panel stored. The reopened deed's Esc presses its cancel button.
    if (key == Qt::Key_Escape && workflow_.escapeClosesAtOnce()) {
        // The key is zeroed so that whatever handles it after this method sees no key.
        key = 0;
        this->requestClose();
        return;
    }
    // Every other key, and the reopened deed's Esc, go to the form's own handler.
    RecordFormOf<Derived, Record, Args...>::Form_KeyDown(key, shift);
}

template <class Derived, class... Args> void DeedPanel<Derived, Args...>::exitEvent() {
    workflow_.leaving();
}

// ---- The three panels --------------------------------------------------------------------

template class DeedPanel<WNUEVAPERCEPCION, QString, qint16, qint16, qint16>;
// Each panel's template arguments are its call arguments in order: the new-deed panels take the
// agent and the declaration's year, month and sequence.
template class DeedPanel<WNUEVAPERCEPCIONEXTRA, QString, qint16, qint16, qint16>;
// The reopened deed takes its key's six values first, and the declaration's year, month and
// sequence after them.
template class DeedPanel<WMODFICAPERCEPCION, QString, qint16, qint16, qint32, QString, qint16, qint16, qint16,
                         qint16>;

WNUEVAPERCEPCION::WNUEVAPERCEPCION() : DeedPanel(Variant::Own) {}

void WNUEVAPERCEPCION::takeArguments() {
    workflow().setDeclaration(arg<0>(), arg<1>(), arg<2>(), arg<3>());
}

WNUEVAPERCEPCIONEXTRA::WNUEVAPERCEPCIONEXTRA() : DeedPanel(Variant::Foreign) {}

void WNUEVAPERCEPCIONEXTRA::takeArguments() {
    workflow().setDeclaration(arg<0>(), arg<1>(), arg<2>(), arg<3>());
}

WMODFICAPERCEPCION::WMODFICAPERCEPCION() : DeedPanel(Variant::Modify) {}

void WMODFICAPERCEPCION::takeArguments() {
    // The agent is both the declaration's first value and the key's; arguments 6 to 8 are the
    // declaration.
    workflow().setDeclaration(arg<0>(), arg<6>(), arg<7>(), arg<8>());
    // The key's six arguments come in the procedure's order, which inProcedureOrder maps onto the
    // key; the bis picker's copies use inTableOrder instead.
    workflow().setKey(DeedKey::inProcedureOrder(arg<0>(), arg<1>(), arg<2>(), arg<3>(), arg<4>(), arg<5>()));
}
