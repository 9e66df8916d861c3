/*
 * Builds the agent data form: a control table with fixed coordinates, a list of field bindings
 * that ties each control to a member of AgentForm with its length, picture and exit rule, and the
 * panel's start, locality lookup and save. startEvent fills the record from the arguments and, in
 * update mode, from the stored agent and its locality. After that, the postal-code exit and the
 * search button keep locCod, locDes, locProv and heldPostal_ in step. store runs every save check
 * before it hands the record to PGRABAMAE_MOD::Execute with the mode the panel was opened with.
 */
#include "agents/panels/wdatos.h"

#include "agents/agent_form_rules.h"
#include "agents/panels/agent_calls.h"
#include "core/messages.h"
#include "core/texts.h"
#include "data/app_database.h"
#include "reference/localities.h"
#include "ui/runtime/common_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using agent_form::AgentForm;
namespace rules = agent_form_rules;

namespace {

// Named once because the control table, the binding of locCod and pickLocality all reach the same
// combo through it.
const QString kLocalityCombo = QStringLiteral("dynQZVLoccod");

// Every edit field and button takes the next value of the shared tab counter, so the order of the
// entries below is the tab order. Labels, frames, the picture button, the combo and the read-only
// fields take no tab index.
ControlTable controls() {
    using namespace ctl;
    // Captured by reference by txt, num, the date field and the three buttons. It starts at 0, so
    // the agent number field is first in tab order.
    int tab = 0;
    // Each label is drawn 45 below the top it is given, so a label and its field can be passed the
    // same top. Every label is 195 high.
    const auto lbl = [&](const char* name, int left, int top, int width, const char* caption) {
        return label(name, {left, top + 45, width, 195}, caption).font(labels);
    };
    // Text fields are all 285 high and use courier. Each is capped at the given number of
    // characters.
    const auto txt = [&](const char* name, int left, int top, int width, int chars) {
        return field(name, {left, top, width, 285}).maxLength(chars).font(courier).tab(tab++);
    };
    const auto num = [&](const char* name, int left, int top, int width, int chars) {
        // Same layout as txt, but built as a number field.
        return numberField(name, {left, top, width, 285}).maxLength(chars).font(courier).tab(tab++);
    };
    const auto group = [&](const char* name, int top, int height, const char* caption) {
        // All frames start at left 120 and are 9300 wide; only their top, height and caption
        // differ.
        return frame(name, {120, top, 9300, height}, caption).font(look::sansBold(8.25));
    };
    return {
        image("bmp2", {0, 0, 10380, 6855}, ".\\fondonoval.JPG"),
        group("fra1", 60, 1800, "D a t o s    d e l    A g e n t e"),
        group("fra2", 1920, 1860, "O t r o s    D a t o s"),
        group("fra3", 3840, 1140, ""),
        group("fra4", 5040, 1140, "P a r á m e t r o s"),
        // The agent.
        lbl("lbl1", 240, 300, 1500, "Nro. Agente "),
        txt("edtQZVMaeagente", 1800, 300, 1500, 10),
        lbl("lbl2", 240, 660, 1500, "Apellido y Nombre"),
        txt("edtQZVMaenombre", 1800, 660, 3100, 40),
        lbl("lbl3", 5100, 300, 1500, "C.U.I.T."),
        num("edtQZVMaecuit", 6700, 300, 1700, 13),
        lbl("lbl4", 5100, 660, 1500, "Titular/Adscripto"),
        txt("edtQZVMaetit_ads", 6700, 660, 400, 2),
        lbl("lbl5", 7200, 660, 600, "T / A"),
        lbl("lbl6", 240, 1020, 1500, "Registro Nro"),
        num("edtQZVMaenroreg", 1800, 1020, 600, 3),
        lbl("lbl7", 5100, 1020, 1600, "Nro Inscrip Ing Brutos"),
        txt("edtQZVMaelet", 6700, 1020, 400, 2),
        lbl("lbl8", 7140, 1020, 120, "-"),
        num("edtQZVMaerec", 7290, 1020, 300, 1),
        lbl("lbl9", 7630, 1020, 120, "-"),
        num("edtQZVMaereg", 7780, 1020, 900, 6),
        lbl("lbl10", 240, 1380, 1500, "Fecha Inicio Agente"),
        dateField("edtQZVMaefecini", {1800, 1380, 1200, 285}, rules::kStartDatePicture)
            .maxLength(10)
            .font(courier)
            .tab(tab++),
        // The address.
        lbl("lbl11", 240, 2160, 1500, "Calle"),
        txt("edtQZVMaecalle", 1800, 2160, 3100, 30),
        lbl("lbl12", 5100, 2160, 400, "Nro"),
        num("edtQZVMaepuerta", 5550, 2160, 700, 5),
        lbl("lbl13", 6450, 2160, 400, "Piso"),
        txt("edtQZVMaepiso", 6900, 2160, 450, 3),
        lbl("lbl14", 7500, 2160, 400, "Dpto"),
        txt("edtQZVMaedpto", 7950, 2160, 450, 3),
        lbl("lbl15", 8550, 2160, 400, "Ofic"),
        txt("edtQZVMaeofic", 8950, 2160, 400, 3),
        lbl("lbl16", 240, 2520, 1000, "Cód. Postal"),
        pictureButton("qzBtn41", {1320, 2490, 420, 345}, ".\\Buscar4.jpg", "Buscar").noTip(),
        txt("edtQZVLocpos", 1800, 2520, 1200, 10),
        lbl("lbl17", 3200, 2520, 500, "Prov."),
        numberField("edtQZVLocprov", {3750, 2520, 400, 285}).readOnly().font(courier),
        lbl("lbl18", 240, 2880, 1500, "Localidad"),
        combo(kLocalityCombo, {1800, 2850, 3100, 315})
            .font(courier)
            .readOnly()
            .listFrom(reference::localities::kTable, reference::localities::field::kCode,
                      reference::localities::field::kName),
        lbl("lbl19", 5100, 2520, 1000, "Teléfono"),
        txt("edtQZVMaetel", 6700, 2520, 1700, 15),
        lbl("lbl20", 240, 3240, 1500, "E-Mail"),
        txt("edtQZVMaemail", 1800, 3240, 4500, 60),
        // The other person of the register.
        field("edtQZVTitulo", {240, 3900, 4500, 285})
            .readOnly()
            .font(look::sansBold(9.75))
            .textColour(look::kTitleBlue),
        lbl("lbl21", 240, 4260, 1500, "Apellido y Nombre"),
        txt("edtQZVMaetnom", 1800, 4260, 3100, 40),
        lbl("lbl22", 5100, 4260, 1500, "C.U.I.T."),
        num("edtQZVMaetcuit", 6700, 4260, 1700, 13),
        lbl("lbl23", 240, 4620, 1500, "Titular/Adscripto"),
        field("edtQZVMaetipo", {1800, 4620, 400, 285}).readOnly().font(courier),
        lbl("lbl24", 5100, 4620, 1500, "Nro Agente"),
        txt("edtQZVMaetagente", 6700, 4620, 1500, 10),
        // The floors of the number series, the deed numbers under their headings.
        lbl("lbl32", 2400, 5130, 900, "Número"),
        lbl("lbl33", 3500, 5130, 600, "Año"),
        lbl("lbl25", 240, 5400, 2000, "Ultimo Nro Escritura A"),
        num("edtQZVMaeescnro", 2400, 5400, 900, 6),
        lbl("lbl26", 3340, 5400, 120, "-"),
        num("edtQZVMaeescano", 3500, 5400, 600, 4),
        lbl("lbl27", 5100, 5400, 2000, "Ultimo Nro Escritura B"),
        num("edtQZVMaeescbnro", 7200, 5400, 900, 6),
        lbl("lbl28", 8140, 5400, 120, "-"),
        num("edtQZVMaeescbano", 8300, 5400, 600, 4),
        lbl("lbl29", 240, 5790, 2000, "Ultimo Nro Boleta Pago"),
        num("edtQZVMaebolpago", 2400, 5790, 600, 4),
        lbl("lbl30", 5100, 5790, 2100, "Ultimo Nro Constancia - Año"),
        num("edtQZVMaeconsnro", 7200, 5790, 900, 6),
        lbl("lbl31", 8140, 5790, 120, "-"),
        num("edtQZVMaeconsano", 8300, 5790, 600, 4),
        saveButton("Grabo", 9570, 300).tab(tab++),
        columnButton("Btn_refresh", 9570, 1020, ".\\Refrescar1.jpg", "Actualiza", "Actualizar pantalla")
            .tab(tab++),
        cancelButton(9570, 1740).tab(tab++),
    };
}

// A field of the form on a member of the record or of the form's own variables.
template <class T, class C> FormField<AgentForm> on(T C::*member, const QString& control) {
    // The member pointer of C is converted to one of AgentForm. This lets members inherited from
    // PGRABAMAE_MOD::AgentRecord and members AgentForm adds be bound the same way.
    return entry<AgentForm, T>(static_cast<T AgentForm::*>(member), control);
}

// An exit rule that tells its messages and never takes the focus back.
template <class Rule> std::function<QString(AgentForm&)> telling(Rule rule) {
    // The rule's text goes to Msg::inform, and the empty string returned leaves the binding
    // nothing to refuse.
    return [rule](AgentForm& r) {
        Msg::inform(rule(r));
        return QString();
    };
}

// postalLeft is passed in because the postal-code exit needs the panel's heldPostal_ and its
// picker, which this free function cannot reach.
QList<FormField<AgentForm>> fields(const std::function<void(AgentForm&)>& postalLeft) {
    using R = AgentForm;
    // In each picture the negative part after the semicolon spends one of the digit positions on
    // the minus sign. For example, length 3 pairs with "##0;-#0".
    const auto number = [](auto member, const char* control, int digits, const char* picture) {
        return on(member, control).length(digits).picture(QString::fromLatin1(picture));
    };
    // The agent's CUIT and the other person's CUIT share picture, entry mask and exit check. The
    // captured member pointer makes the exit check the field it was built for.
    const auto cuit = [](auto member, const char* control) {
        return on(member, control)
            .picture(Cuit::kDashedPicture)
            .readThrough(Cuit::kDashedEntry)
            .onExit(telling([member](R& r) { return rules::cuitExit(r.*member); }));
    };
    return {
        on(&R::maeAgente, "edtQZVMaeagente").length(10).upperCase().onExit(telling([](R& r) {
            return rules::agentNumberExit(r.maeAgente);
        })),
        on(&R::maeNombre, "edtQZVMaenombre").length(40).upperCase(),
        cuit(&R::maeCuit, "edtQZVMaecuit"),
        on(&R::maeTitAds, "edtQZVMaetit_ads").length(2).upperCase().onExit(telling([](R& r) {
            // The rule is also given title and maeTipo, the values shown read-only in the lower
            // section.
            return rules::titularOrAdscriptoExit(r.maeTitAds, r.title, r.maeTipo);
        })),
        number(&R::maeNroReg, "edtQZVMaenroreg", 3, "##0;-#0"),
        on(&R::maeLet, "edtQZVMaelet").length(2).upperCase(),
        number(&R::maeRec, "edtQZVMaerec", 1, "0"),
        number(&R::maeReg, "edtQZVMaereg", 6, "#####0;-####0"),
        on(&R::maeFecIni, "edtQZVMaefecini")
            .dates(rules::kStartDatePicture)
            .invalid(rules::kInvalidDateMessage, rules::kInvalidDateTitle),
        on(&R::maeCalle, "edtQZVMaecalle").length(30).upperCase().onExit(telling([](R& r) {
            return rules::streetExit(r.maeCalle);
        })),
        number(&R::maePuerta, "edtQZVMaepuerta", 5, "####0;-###0"),
        on(&R::maePiso, "edtQZVMaepiso").length(3),
        on(&R::maeDpto, "edtQZVMaedpto").length(3),
        on(&R::maeOfic, "edtQZVMaeofic").length(3),
        on(&R::locPos, "edtQZVLocpos").length(10).onExit([postalLeft](R& r) {
            // This exit is not wrapped by telling: postalLeft shows its own messages or defers the
            // picker, and the empty string lets the focus leave.
            postalLeft(r);
            return QString();
        }),
        number(&R::locProv, "edtQZVLocprov", 2, "#0;-0"),
        on(&R::locCod, kLocalityCombo),
        on(&R::maeTel, "edtQZVMaetel").length(15),
        on(&R::maeMail, "edtQZVMaemail").length(60),
        on(&R::title, "edtQZVTitulo"),
        on(&R::maeTNom, "edtQZVMaetnom").length(40),
        cuit(&R::maeTCuit, "edtQZVMaetcuit"),
        on(&R::maeTipo, "edtQZVMaetipo").length(1),
        on(&R::maeTAgente, "edtQZVMaetagente").length(10).upperCase(),
        number(&R::maeEscNro, "edtQZVMaeescnro", 6, "#####0;-####0"),
        number(&R::maeEscAno, "edtQZVMaeescano", 4, "###0;-##0").onExit(telling([](R& r) {
            return rules::deedYearAExit(r.maeEscAno);
        })),
        number(&R::maeEscBNro, "edtQZVMaeescbnro", 6, "#####0;-####0"),
        number(&R::maeEscBAno, "edtQZVMaeescbano", 4, "###0;-##0").onExit(telling([](R& r) {
            return rules::deedYearBExit(r.maeEscBAno);
        })),
        number(&R::maeBolPago, "edtQZVMaebolpago", 4, "###0;-##0"),
        number(&R::maeConsNro, "edtQZVMaeconsnro", 6, "#####0;-####0"),
        number(&R::maeConsAno, "edtQZVMaeconsano", 4, "###0;-##0"),
    };
}

} // namespace

// The postal-code exit and the save are lambdas on this, so the field table built here calls back
// into the panel's members.
WDATOS::WDATOS()
    : RecordFormOf(panelSetup("WDATOS", "Datos del Agente", {45, 360, 10380, 6855}, controls()).withoutMenu(),
                   BindingSetup<AgentForm>{
                       .fields = fields([this](AgentForm& r) { postalCodeLeft(r); }),
                       .saveButton = "Grabo",
                       .save = [this](AgentForm& r) { return store(r); },
                       // Cancel, Esc and the close box close without storing, asking nothing.
                       .leaving = Leaving::CloseAtOnce,
                   }) {}

// The edited fields select all of their text with a zero-delay timer, so the selection is made
// once the line edit has finished handling the typed character.
void WDATOS::afterLoad() {
    // The next key replaces what these short fields hold.
    for (const char* name : {"edtQZVMaetit_ads", "edtQZVMaelet", "edtQZVMaerec"})
        if (auto* e = control<QLineEdit>(QString::fromLatin1(name)))
            QObject::connect(e, &QLineEdit::textEdited, e,
                             [e] { QTimer::singleShot(0, e, [e] { e->selectAll(); }); });
    // The search button opens the picker whatever the postal code field holds.
    onClick(QStringLiteral("qzBtn41"), [this] { pickLocality(); });
    // Refresh only shows the form's variables again in the controls.
    onClick(QStringLiteral("Btn_refresh"), [this] { showVariables(); });
}

// arg<0> is the agent number and arg<1> the mode. Only the update mode reads anything, so a new
// agent starts with just the upper-cased number.
void WDATOS::startEvent() {
    // The localities that could not be read were told by their list: the form does not
    // stay open without them, and reads nothing more.
    if (listUnread()) return requestClose();
    AgentForm& r = form().record();
    r.maeAgente = arg<0>().toUpper();
    if (arg<1>() == PGRABAMAE_MOD::Update) {
        // An agent that is not stored leaves the form empty: it cannot be saved. A register
        // that cannot be read is told, and the form closes: a save of what it would show
        // would write over the agent.
        const db::WriteState read = PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Read, r);
        if (read.outcome() == db::WriteState::Outcome::Failed) return closeUnread(read.error());
        // The stored locality stays the agent's: it is read by its code, never found again
        // by a postal code that other localities may contain.
        db::Error error;
        // The locality is looked up by the locCod just read. A code with no locality leaves
        // locPos, locDes and locProv as they were; only a read error closes the form.
        if (const auto l = reference::localityByCode(db::appDb(), r.locCod, error)) {
            // Trailing blanks are stripped, so the field and heldPostal_ hold the code as it would
            // be typed.
            r.locPos = withoutTrailingBlanks(l->postalCode);
            r.locDes = l->name;
            r.locProv = l->province;
        }
        if (error) return closeUnread(error);
        // The fields listed in rules::kLockedInModify become read-only only here, so in insert
        // mode they stay editable.
        for (const QString& name : rules::kLockedInModify)
            if (auto* e = control<QLineEdit>(name)) e->setReadOnly(true);
        // The lower section's heading and type are rebuilt from the stored titular/adscripto
        // value, because that field's exit does not run on a read.
        rules::setOtherPersonRole(r.maeTitAds, r.title, r.maeTipo);
    }
    // heldPostal_ starts as the loaded postal code, which is empty for a new agent.
    heldPostal_ = r.locPos;
}

// Used by both reads in startEvent: the error is shown first, then the close is requested.
void WDATOS::closeUnread(const db::Error& error) {
    db::tellError(error);
    requestClose();
}

void WDATOS::postalCodeLeft(AgentForm& r) {
    // An empty postal code leaves the held locality and heldPostal_ untouched.
    if (r.locPos.trimmed().isEmpty()) return;
    // l starts as the locality the form holds, paired with heldPostal_. Its fields are copied to
    // the record only when found is true.
    reference::Locality l{r.locCod, r.locProv, r.locDes, heldPostal_};
    db::Error error;
    const bool found = reference::localityForPostalCode(r.locPos, heldPostal_, l, error);
    // Localities that cannot be read are told; the locality stays and no list is offered
    // as if none had the postal code.
    if (error) return db::tellError(error);
    if (found) {
        // The locality's code, name and province; the postal code stays as typed.
        r.locCod = l.code;
        r.locDes = l.name;
        r.locProv = l.province;
        // This records that the typed code is the one behind the locality now held.
        heldPostal_ = r.locPos;
        return;
    }
    // No locality has it: the user picks one from the list, once the exit has ended.
    QTimer::singleShot(0, this, [this] { guarded([this] { pickLocality(); }); });
}

// The locality goes to the list in locals, by reference and with selection 1, and the locals are
// copied back into the record afterwards.
void WDATOS::pickLocality() {
    AgentForm& r = form().record();
    QString postal = r.locPos, name = r.locDes;
    qint16 selection = 1, code = r.locCod, province = r.locProv;
    callPanel([&] { agent_calls::localities.call(postal, selection, code, name, province); });
    // If the panel is no longer loaded once the modal list returns, nothing is written back.
    if (!isLoaded()) return;
    // All four come back as the list leaves them (as they went, when nothing was chosen).
    r.locPos = withoutTrailingBlanks(postal);
    // heldPostal_ moves only when the locality changed. For example, choosing the same locality
    // after editing the postal code keeps heldPostal_ at the old code while locPos takes the new
    // one.
    if (code != r.locCod || name != r.locDes || province != r.locProv) heldPostal_ = r.locPos;
    r.locCod = code;
    r.locDes = name;
    r.locProv = province;
    // A locality added from the list joins the list of names.
    QZDCJET& names = combo(kLocalityCombo);
    // GetOrd below 0 means the combo lacks the code, so only a new non-zero code is appended,
    // once.
    if (code != 0 && names.GetOrd(code) < 0) names.AddItem(code, name);
    // Every control is shown again, so the combo, postal code and province display the values just
    // written.
    showVariables();
}

// Run by the binding when Grabo saves. rules::saveChecks returns every failing message, all are
// shown at once, and only an empty list goes on to the write.
bool WDATOS::store(AgentForm& r) {
    const QStringList failed = rules::saveChecks(r, r.locPos);
    if (!failed.isEmpty()) {
        Msg::inform(failed);
        return false;
    }
    // The copy keeps only the record part, without locDes, locPos and title. The mode from arg<1>
    // selects the procedure's operation, so the panel inserts or updates as it was opened.
    PGRABAMAE_MOD::AgentRecord record = r;
    const db::WriteState state = PGRABAMAE_MOD::Execute(arg<1>(), record);
    // A refused write returns false, and the form keeps what was typed.
    if (!state.ok()) {
        db::reportWriteFailure(state);
        return false;
    }
    // The saved message is shown only after a successful write.
    Msg::inform({rules::kSavedMessage});
    return true;
}
