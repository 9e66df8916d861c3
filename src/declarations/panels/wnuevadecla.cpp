/*
 * Implements the panel that takes the period of a new declaration. All state lives in rules_: the
 * binding section reads the year and the month into the Period that rules_ holds, and it fills the
 * agent, sequence and due-date fields from rules_ at each display. startEvent rebuilds rules_ from
 * the agent and starts it. Leaving the month runs the rules' period decision, and save runs the
 * rules' save. After each of these steps the panel closes if the rules asked for it, so every
 * decision stays inside new_declaration.
 */
#include "declarations/panels/wnuevadecla.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "ui/runtime/common_controls.h"

#include <QLineEdit>

namespace {

// The control table and the binding entries share these names, so renaming one side alone unbinds
// the field.
const QString kYear = QStringLiteral("edtQZVDecano");
const QString kMonth = QStringLiteral("edtQZVDecmes");
const QString kSequence = QStringLiteral("edtQZVDecsec");
const QString kDueDate = QStringLiteral("edtQZVVenfecha");
const QString kAgentNumber = QStringLiteral("edtQZA4");
const QString kAgentName = QStringLiteral("edtQZA7");
const QString kSave = QStringLiteral("Grabo");

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp2", {0, 0, 8550, 1680}, ".\\fondonoval.JPG"),
        box("Rect1", {120, 120, 7380, 1395}).fill(look::kSilver).border(look::kMidGrey),
        label("lbl1", {240, 300, 700, 195}, "Agente").font(labels),
        field(kAgentName, {1020, 240, 4140, 315}).readOnly().maxLength(40).font(courier).tab(0),
        field(kAgentNumber, {5280, 240, 1260, 315}).readOnly().maxLength(10).font(courier).tab(1),
        label("lbl2", {240, 900, 400, 195}, "Año").font(labels),
        numberField(kYear, {720, 840, 660, 315}).maxLength(4).font(courier).tab(2),
        label("lbl3", {1560, 900, 400, 195}, "Mes").font(labels),
        numberField(kMonth, {2040, 840, 420, 315}).maxLength(2).font(courier).tab(3),
        label("lbl4", {2640, 900, 420, 195}, "Sec.").font(labels),
        numberField(kSequence, {3120, 840, 300, 315}).readOnly().maxLength(1).font(courier).tab(4),
        label("lbl5", {3600, 900, 1080, 195}, "Vencimiento").font(labels),
        field(kDueDate, {4740, 840, 1260, 315}).readOnly().maxLength(10).font(courier).tab(5),
        saveButton(kSave, 7680, 90).tab(7),
        cancelButton(7680, 870).tab(6),
    };
}

} // namespace

// The year and month, read as whole numbers of 4 and 2 digits; leaving the month decides
// the period (U13V0E2). Both exits run under the handler guard.
WNUEVADECLA::WNUEVADECLA()
    : QzPanelOf(panelSetup("WNUEVADECLA", "Nueva Declaración", {45, 360, 8550, 1680}, controls())
                    .withActions({kSave})),
      fields_(*this, [this]() -> new_declaration::Period& { return rules_.period(); },
              {.fields = {entry(&new_declaration::Period::year, kYear).length(4).picture("###0;-##0"),
                          entry(&new_declaration::Period::month, kMonth)
                              .length(2)
                              .picture("#0;-0")
                              .onExit([this](auto&) {
                                  // Leaving the month passes the period to the rules. The rules
                                  // may then ask the panel to close, and the exit hands back an
                                  // empty text.
                                  rules_.monthLeft();
                                  if (rules_.closeRequested()) requestClose();
                                  return QString();
                              })},
               // The year and month are shown by their fields.
               .shown = {shown(kAgentNumber, [this] { return rules_.agentNumber(); }),
                         shown(kAgentName, [this] { return rules_.agentName(); }),
                         shown(kSequence, [this] { return rules_.sequence(); }).picture("0"),
                         shown(kDueDate,
                               [this] {
                                   // The due date is read again from rules_ at each display and
                                   // formatted as dd/mm/yyyy, so a date that save sets appears at
                                   // the next showVariables.
                                   return qzdtfun_mod::FormatDate(QzValue(rules_.dueDate()),
                                                                  QStringLiteral("dd/mm/yyyy"));
                               })},
               .reading = Reading::Focused,
               .exits = ExitOptions{.guarded = true}}) {
    // The menu action here and the button in afterLoad both lead to save.
    onMenuAction(kSave, [this] { save(); });
}

void WNUEVADECLA::afterLoad() {
    onClick(kSave, [this] { save(); });
}

void WNUEVADECLA::startEvent() {
    // rules_ is rebuilt from the agent at each start, which replaces the placeholder the header
    // builds with an empty agent. If start already asks for a close, the focus step is skipped.
    rules_ = new_declaration::NewDeclaration(arg<0>());
    rules_.start();
    if (rules_.closeRequested()) return requestClose();
    // The focus starts on the read-only agent name, which is tab 0, so Tab moves through the agent
    // number to the year.
    if (QWidget* w = control(kAgentName)) w->setFocus(Qt::OtherFocusReason);
}

void WNUEVADECLA::save() {
    // The changed control is read before the rules save, so the saved period includes what is
    // still in the field being edited.
    ReadChangedControl();
    rules_.save();
    afterRules();
}

void WNUEVADECLA::afterRules() {
    // Even when a close is requested the fields are refreshed, so the values that save set (such
    // as the sequence and the due date) are shown.
    if (rules_.closeRequested()) requestClose();
    showVariables();
}
