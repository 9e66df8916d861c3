#include "deeds/panels/woperaciones.h"

#include "agents/agent_store.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/write_step.h"
#include "deeds/deed_annulment.h"
#include "deeds/panels/deed_list_calls.h"
#include "ui/lists/qzdcjet.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/form_routines.h"

#include <QLineEdit>

using namespace deed_list;

namespace {

const QString kAgentCombo = QStringLiteral("dynQZVMaeagente");
const QString kPeriodCombo = QStringLiteral("dynQZVXperiodo");
const QString kPeriodText = QStringLiteral("edtQZVPeriodo");

ControlTable controls() {
    using namespace ctl;
    const auto total = [&](const char* name, Place at, int chars) {
        return numberField(name, at).readOnly().maxLength(chars);
    };
    return {
        image("bmp2", {0, 0, 11940, 6825}, ".\\fondonoval.JPG"),
        box("Rect38", {10980, 885, 780, 5775}).fill(look::kButtonGrey).border(look::kDarkGrey),
        box("Rect8", {5970, 150, 2460, 495}).border(Qt::black),
        box("Rect43", {270, 5265, 6945, 465}).fill(look::kHeadingBlue).border(Qt::black),
        box("Rect4", {270, 5715, 6945, 465}).fill(look::kLightGrey),
        box("Rect3", {270, 6165, 6945, 465}).fill(look::kLightGrey),
        label("lbl5", {300, 300, 615, 195}, "Agente").font(labels),
        combo(kAgentCombo, {1095, 240, 4590, 315})
            .font(courier)
            .tab(0)
            .field(1)
            .listFrom(agent_store::kTable, agent_store::field::kAgent, agent_store::field::kName),
        label("lbl7", {6150, 300, 660, 195}, "Periodo").font(labels),
        field(kPeriodText, {6960, 255, 1095, 315}).readOnly().maxLength(9).font(courier),
        combo(kPeriodCombo, {6960, 255, 1335, 315})
            .font(courier)
            .tab(1)
            .field(2)
            .listFrom(declarationReads().table, declarationReads().periodNumber, declarationReads().period),
        grid("ctrS10gs", {270, 780, 10500, 4350}).tab(2),
        columnButton("Btn_nuevaop", 11055, 945, ".\\Radir1.bmp", "Nueva", "Nueva Escritura"),
        columnButton("Btn_modifica", 11055, 1620, ".\\Modificar2.jpg", "Modifica", "Modifica Escritura"),
        pictureButton("Btn_emision", {11055, 2295, 660, 660}, ".\\Imprimir1.bmp", "Imprime")
            .tip("Imprime Constancia"),
        pictureButton("Btn_pago", {11055, 2985, 660, 660}, ".\\Pago.jpg", "Boleta")
            .tip("Genera Boleta de Pago"),
        cancelButton(11055, 3690),
        button("Btn_activa", {11010, 4590, 735, 645}, "Activa").tip("Activa Escritura Sin Efecto"),
        button("Btn_extra", {11010, 5880, 735, 645}, "Extraña Jurisdicción")
            .tip("Escritura Extraña Jurisdicción")
            .hidden(),
        label("lbl44", {1065, 5400, 1200, 195}, "Totales").font(labels).textColour(look::kWhite),
        label("lbl45", {3210, 5400, 1200, 195}, "Cantidad").font(labels).textColour(look::kWhite),
        label("lbl46", {5355, 5400, 1500, 195}, "Importe Total").font(labels).textColour(look::kWhite),
        label("lbl48", {660, 5850, 1170, 195}, "Percepciones").font(labels),
        total("edtQZVXperce", {3210, 5790, 780, 315}, 6).font(courier),
        total("edtQZVPcabtotalsel", {5325, 5790, 1725, 315}, 15),
        label("lbl49", {660, 6300, 1410, 195}, "Pago Anticipado").font(labels),
        total("edtQZVXpagos", {3210, 6240, 780, 315}, 6),
        total("edtQZVXtotalpago", {5325, 6240, 1200, 315}, 10),
        box("Rect57", {2460, 5265, 15, 1365}).fill(Qt::black),
        box("Rect58", {4650, 5265, 15, 1365}).fill(Qt::black),
        swatch("Rect61", 7320, 5265, look::kNavy),
        label("lbl62", {7890, 5340, 3000, 195}, "Pago Anticipado con Fecha Pago").font(labels),
        swatch("Rect59", 7320, 5775, look::kBlue),
        label("lbl60", {7890, 5850, 3000, 195}, "Pago Anticipado sin Fecha Pago").font(labels),
        swatch("Rect51", 7320, 6285, look::kDarkRed),
        label("lbl52", {7890, 6360, 3000, 195}, "Escritura sin Efecto").font(labels),
    };
}

// Agent numbers compare with trailing blanks cut on both sides; leading blanks and letter
// case count.
bool sameAgent(const QString& a, const QString& b) {
    return withoutTrailingBlanks(a) == withoutTrailingBlanks(b);
}

} // namespace

WOPERACIONES::WOPERACIONES()
    : ListPanelOf(
          panelSetup("WOPERACIONES", "Percepciones", {45, 375, 11940, 6855}, controls()).withoutMenu(),
          ListSetup<DeedRow>{
              .grid = "ctrS10gs",
              .columns = deedColumns(),
              // The declaration's deeds by IPERCABE1 (agent, year, month, sequence,
              // then the deed key in IPERCABE order): listed in IPERCABE order, and
              // no other deed of the agent is read.
              .walk = CursorWalk<DeedRow>{.table = "PERCABE",
                                          .index = "IPERCABE1",
                                          .from = [this] { return declarationKey(); },
                                          .inRange = [this](const DeedRow& d) { return isListed(d); }},
              // A declaration of thousands of deeds shows its first page at once; the
              // totals follow when every deed is loaded.
              .paged = true,
              .loadsTheRest = true,
              .loadEvent = [this](DeedRow& d) { countDeed(d); },
              .loaded = [this] { shown_.showFields(); },
              .styles = [](const DeedRow& d) { return rowStyles(stateOf(d)); },
              .helpTopics = {{ColCertAnnulled, "HLP_WOperaciones.htm"}},
              .actions =
                  {
                      {.button = "Btn_nuevaop",
                       .onEmptyList = true,
                       .run = [this](DeedRow&) { return newDeed(); }},
                      {.button = "Btn_modifica",
                       .reload = Reload::KeepPlace,
                       .run = [this](DeedRow& d) { return modifyDeed(d); }},
                      {.button = "Btn_emision",
                       .onEmptyList = true, // told that there is no certificate to print
                       .when = [](const DeedRow& d) { return d.header.certificateYear > 0; },
                       .refusal = "No Imprime Constancia",
                       .reload = Reload::KeepPlace,
                       .run = [this](DeedRow& d) { return printCertificate(d); }},
                      {.button = "Btn_pago",
                       .when = [](const DeedRow& d) { return d.header.total > Money(); },
                       .reload = Reload::KeepPlace,
                       .run = [this](DeedRow& d) { return advancePayment(d); }},
                      {.button = "Btn_activa",
                       .when = [](const DeedRow& d) { return d.header.isAnnulled(); },
                       .question = "Esta por dejar Activar una Escritura Sin Efecto!. Confirma?",
                       .run = [this](DeedRow& d) { return reactivateDeed(d); }},
                      {.button = "Btn_extra",
                       .onEmptyList = true,
                       .run = [this](DeedRow&) { return newForeignDeed(); }},
                  }}) {
    onChoice(kAgentCombo, [this] { agentChosen(); });
    onChoice(kPeriodCombo, [this] { periodChosen(); });
}

// ---- Start, reload, display -----------------------------------------------------------

void WOPERACIONES::startEvent() {
    // The agents or periods that could not be read were told by their list: the list does
    // not open without them, and reads nothing more.
    if (listUnread()) return requestClose();
    if (arg<0>() != 0) {
        if (QWidget* w = control(kPeriodText)) w->hide();
        return;
    }
    if (QWidget* w = control(kPeriodCombo)) w->hide();
    // The agent is fixed: its combo shows the agent's name and takes no other.
    QZ_AXFUN::LockControl(control(kAgentCombo));
    agent_ = arg<1>();
    year_ = arg<2>();
    month_ = arg<3>();
    sequence_ = arg<4>();
    combo(kAgentCombo).SetIdx(agent_);
    // yyyy/mm-s: the text has room for one digit of the sequence.
    periodText_ = withoutTrailingBlanks(QStringLiteral("%1/%2-%3")
                                            .arg(year_, 4, 10, QLatin1Char('0'))
                                            .arg(month_, 2, 10, QLatin1Char('0'))
                                            .arg(sequence_)
                                            .left(9));
    readDueDate();
}

bool WOPERACIONES::isListed(const DeedRow& d) const {
    const deed_store::DeedHeaderRow& h = d.header;
    return sameAgent(h.key.agent, agent_) && h.declarationYear == year_ && h.declarationMonth == month_ &&
           h.declarationSeq == sequence_;
}

QVariantList WOPERACIONES::declarationKey() const {
    return {agent_, year_, month_, sequence_};
}

void WOPERACIONES::refreshEvent() {
    totals_ = Totals();
    shown_.showFields();
}

// The totals are shown once the load has ended (the display step), not per deed.
void WOPERACIONES::countDeed(const DeedRow& deed) {
    ++totals_.deeds; // annulled deeds are counted
    if (!withoutTrailingBlanks(deed.header.annulled).isEmpty()) return;
    totals_.liveOutOfRange |= !addInto(totals_.liveAmount, deed.header.total);
    const DeedState state = stateOf(deed);
    if (state.voucher && state.paymentDate) {
        ++totals_.paidVouchers;
        totals_.paidOutOfRange |= !addInto(totals_.paidAmount, deed.header.total);
    }
}

BindingSetup<> WOPERACIONES::shownValues() {
    const QString count = QStringLiteral("#####0;-####0");
    // Blank while deeds are still being loaded, and after a load that could not read them: a
    // partial total is never shown, nor a total of nothing for deeds not read.
    const auto loaded = [this] {
        return !list().list() || (list().list()->endOfBase() && !list().loadFailed());
    };
    const auto total = [loaded](Money amount, bool outOfRange, const char* picture) {
        return loaded() ? qz_stdfu_mod::FormatTotal(amount, outOfRange, QString::fromLatin1(picture))
                        : QString();
    };
    const auto number = [loaded, count](qint32 n) {
        return loaded() ? qz_stdfu_mod::FormatNumber(QzValue(qint64(n)), count) : QString();
    };
    return {.shown = {shown(kPeriodText, [this] { return periodText_; }),
                      shown("edtQZVXperce", [this, number] { return number(totals_.deeds); }),
                      shown("edtQZVPcabtotalsel",
                            [this, total] {
                                return total(totals_.liveAmount, totals_.liveOutOfRange,
                                             "###########0.00;-##########0.00");
                            }),
                      shown("edtQZVXpagos", [this, number] { return number(totals_.paidVouchers); }),
                      shown("edtQZVXtotalpago", [this, total] {
                          return total(totals_.paidAmount, totals_.paidOutOfRange, "######0.00;-#####0.00");
                      })}};
}

void WOPERACIONES::displayStep() {
    combo(kAgentCombo).SetIdx(agent_);
    combo(kPeriodCombo).SetIdx(periodKey_);
}

bool WOPERACIONES::readDueDate() {
    dueDate_ = QzDate();
    if (!db::hasAppDb() || !declarationReads().dueDate) return true;
    dueDate_ = declarationReads().dueDate(agent_, year_, month_, sequence_);
    return dueDate_.has_value();
}

// ---- Free mode ------------------------------------------------------------------------

void WOPERACIONES::agentChosen() {
    const QString chosen = combo(kAgentCombo).Value().toString();
    if (chosen != agent_) {
        agent_ = chosen;
        setFilterChanged();
    }
    fillPeriods();
    askRefresh();
    if (QWidget* w = control(kPeriodCombo)) w->setFocus(Qt::OtherFocusReason);
    Refresh();
}

void WOPERACIONES::fillPeriods() {
    QZDCJET& periods = combo(kPeriodCombo);
    periods.Clear();
    if (!db::hasAppDb() || !declarationReads().periodsOf) return;
    declarationReads().periodsOf(
        agent_, [&periods](qint32 number, const QString& period) { periods.AddItem(number, period); });
}

void WOPERACIONES::periodChosen() {
    periodKey_ = combo(kPeriodCombo).Value().toInt();
    // yyyymms as a right-aligned text of seven digits.
    const QString key = QString::number(periodKey_).rightJustified(7, QLatin1Char(' '));
    year_ = qint16(key.mid(0, 4).trimmed().toInt());
    month_ = qint16(key.mid(4, 2).trimmed().toInt());
    sequence_ = qint16(key.mid(6, 1).trimmed().toInt());
    readDueDate();
    askRefresh();
    Refresh();
}

// ---- Actions --------------------------------------------------------------------------

bool WOPERACIONES::newDeed() {
    // The list's own declaration stays whatever the called panel hands back.
    QString agent = agent_;
    qint16 year = year_, month = month_, sequence = sequence_;
    return deed_list::newDeed.call(agent, year, month, sequence);
}

bool WOPERACIONES::newForeignDeed() {
    QString agent = agent_;
    qint16 year = year_, month = month_, sequence = sequence_;
    return deed_list::newForeignDeed.call(agent, year, month, sequence);
}

bool WOPERACIONES::modifyDeed(DeedRow& d) {
    DeedKey key = d.key();
    deed_store::DeedHeaderRow& h = d.header;
    return deed_list::modifyDeed.call(key, h.declarationYear, h.declarationMonth, h.declarationSeq);
}

bool WOPERACIONES::printCertificate(DeedRow& d) {
    QString agent = d.key().agent;
    qint32 number = d.header.certificateNumber;
    qint16 year = d.header.certificateYear, sequence = d.key().sequence;
    Report::Outcome printed = Report::Outcome::NotOutput;
    // Nothing printed: the deed is not marked as printed either.
    if (!deed_list::printCertificate.call(agent, number, year, sequence, printed)) return false;
    // A read that failed was told and changed nothing: the list stays as it is (its reload
    // would only tell it again).
    if (printed == Report::Outcome::ReadFailed) return false;
    // Only a certificate really output makes the next print a reprint.
    if (printed == Report::Outcome::Output) {
        DeedKey key = d.key();
        deed_list::markCertificatePrinted.callQuietly(key);
    }
    return true;
}

bool WOPERACIONES::advancePayment(DeedRow& d) {
    // A due date that could not be read is read again now; failing again (told), the voucher
    // is not issued on an empty due date, and the list is left as it is.
    if (!dueDate_ && !readDueDate()) return false;
    QzDate due = *dueDate_;
    DeedKey key = d.key();
    return deed_list::advancePayment.call(key, due, d.header.voucher, d.header.total, d.header.voucherPaidOn);
}

bool WOPERACIONES::reactivateDeed(DeedRow& d) {
    db::reportWriteFailure(PACTIVAESCRITURA_MOD::Execute(d.key()));
    return true; // the list shows the database as the attempt left it
}

// ---- Closing --------------------------------------------------------------------------

void WOPERACIONES::exitEvent() {
    // A list that did not open for lists it could not read changed nothing: nothing to
    // recompute (the recomputation would only tell the failure again).
    if (listUnread()) return;
    // Shows no message of its own: an entry not built yet is left out silently.
    QString agent = agent_;
    qint16 year = year_, month = month_, sequence = sequence_;
    deed_list::recomputeDeclaration.callQuietly(agent, year, month, sequence);
}
