#include "deeds/panels/woperaciones.h"

#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "deeds/deed_annulment.h"
#include "deeds/deed_key.h"
#include "deeds/panels/deed_list_calls.h"
#include "deeds/panels/deed_list_rows.h"
#include "framework/base/messages.h"
#include "framework/base/numbers.h"
#include "framework/lists/grid_routines.h"
#include "framework/lists/work_grid.h"
#include "framework/runtime/app_state.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace deed_list;

namespace {

const QString kPeriodText = QStringLiteral("edtQZVPeriodo");
const QString kDeedCount = QStringLiteral("edtQZVXperce");
const QString kLiveAmount = QStringLiteral("edtQZVPcabtotalsel");
const QString kPaidCount = QStringLiteral("edtQZVXpagos");
const QString kPaidAmount = QStringLiteral("edtQZVXtotalpago");
const QString kAgentCombo = QStringLiteral("dynQZVMaeagente");
const QString kPeriodCombo = QStringLiteral("dynQZVXperiodo");

const QString kCountPicture = QStringLiteral("#####0;-####0");
const QString kAmountPicture = QStringLiteral("###########0.00;-##########0.00");
const QString kPaidAmountPicture = QStringLiteral("######0.00;-#####0.00");

const FontSpec kLabelFont{QStringLiteral("MS Sans Serif"), 8.25, true};
const FontSpec kCourier{QStringLiteral("Courier New"), 9};

ControlSpec label(const char* name, int left, int top, int width, int height, const QString& caption) {
    return {ControlKind::Label, QString::fromLatin1(name), left, top, width, height, caption, kLabelFont};
}
// Boxes, frames, rules and legend swatches: labels without text, coloured at load.
ControlSpec box(const char* name, int left, int top, int width, int height) {
    return {ControlKind::Label, QString::fromLatin1(name), left, top, width, height, QString(), {}};
}
ControlSpec shown(const QString& name, int left, int top, int width, int height, int maxLength,
                  const FontSpec& font = {}) {
    ControlSpec c{ControlKind::Edit, name, left, top, width, height, QString(), font};
    c.readOnly = true;
    c.maxLength = maxLength;
    return c;
}
ControlSpec pictureButton(const char* name, int left, int top, int size, const QString& caption,
                          const char* picture, bool cancel = false) {
    ControlSpec c{ControlKind::PictureButton, QString::fromLatin1(name), left, top, size, size, caption};
    c.picture = QString::fromLatin1(picture);
    c.cancel = cancel;
    return c;
}

ControlTable controlTable() {
    ControlTable t;
    // The background first, so that every other control stands above it.
    t << ControlSpec{ControlKind::Image,
                     QStringLiteral("bmp2"),
                     0,
                     0,
                     11940,
                     6825,
                     QString(),
                     {},
                     QStringLiteral(".\\fondonoval.JPG")};
    t << box("Rect38", 10980, 885, 780, 5775) << box("Rect8", 5970, 150, 2460, 495)
      << box("Rect43", 270, 5265, 6945, 465) << box("Rect4", 270, 5715, 6945, 465)
      << box("Rect3", 270, 6165, 6945, 465);
    t << label("lbl5", 300, 300, 615, 195, QStringLiteral("Agente"));
    ControlSpec agent{ControlKind::Combo, kAgentCombo, 1095, 240, 4590, 315, QString(), kCourier};
    agent.tabIndex = 0;
    t << agent;
    t << label("lbl7", 6150, 300, 660, 195, QStringLiteral("Periodo"));
    t << shown(kPeriodText, 6960, 255, 1095, 315, 9, kCourier);
    ControlSpec period{ControlKind::Combo, kPeriodCombo, 6960, 255, 1335, 315, QString(), kCourier};
    period.tabIndex = 1;
    t << period;
    t << pictureButton("Btn_nuevaop", 11055, 945, 645, QStringLiteral("Nueva"), ".\\Radir1.bmp")
      << pictureButton("Btn_modifica", 11055, 1620, 645, QStringLiteral("Modifica"), ".\\Modificar2.jpg")
      << pictureButton("Btn_emision", 11055, 2295, 660, QStringLiteral("Imprime"), ".\\Imprimir1.bmp")
      << pictureButton("Btn_pago", 11055, 2985, 660, QStringLiteral("Boleta"), ".\\Pago.jpg")
      << pictureButton("Btn_cancel", 11055, 3690, 645, QStringLiteral("Cancelar"), ".\\Cancelar2.jpg", true);
    t << ControlSpec{ControlKind::Button,     QStringLiteral("Btn_activa"), 11010, 4590, 735, 645,
                     QStringLiteral("Activa")};
    t << ControlSpec{ControlKind::Button,
                     QStringLiteral("Btn_extra"),
                     11010,
                     5880,
                     735,
                     645,
                     QStringLiteral("Extraña Jurisdicción")};
    t << label("lbl44", 1065, 5400, 1200, 195, QStringLiteral("Totales"))
      << label("lbl45", 3210, 5400, 1200, 195, QStringLiteral("Cantidad"))
      << label("lbl46", 5355, 5400, 1500, 195, QStringLiteral("Importe Total"));
    t << label("lbl48", 660, 5850, 1170, 195, QStringLiteral("Percepciones"));
    t << shown(kDeedCount, 3210, 5790, 780, 315, 6, kCourier)
      << shown(kLiveAmount, 5325, 5790, 1725, 315, 15);
    t << label("lbl49", 660, 6300, 1410, 195, QStringLiteral("Pago Anticipado"));
    t << shown(kPaidCount, 3210, 6240, 780, 315, 6) << shown(kPaidAmount, 5325, 6240, 1200, 315, 10);
    t << box("Rect57", 2460, 5265, 15, 1365) << box("Rect58", 4650, 5265, 15, 1365);
    t << box("Rect61", 7320, 5265, 465, 345)
      << label("lbl62", 7890, 5340, 3000, 195, QStringLiteral("Pago Anticipado con Fecha Pago"))
      << box("Rect59", 7320, 5775, 465, 345)
      << label("lbl60", 7890, 5850, 3000, 195, QStringLiteral("Pago Anticipado sin Fecha Pago"))
      << box("Rect51", 7320, 6285, 465, 345)
      << label("lbl52", 7890, 6360, 3000, 195, QStringLiteral("Escritura sin Efecto"));
    return t;
}

QString rgb(const QColor& c) {
    return c.name();
}

// Agent numbers compare with trailing blanks cut on both sides; leading blanks and letter
// case count.
bool sameAgent(const QString& a, const QString& b) {
    return withoutTrailingBlanks(a) == withoutTrailingBlanks(b);
}

} // namespace

// ---- The walk over the agent's deeds -----------------------------------------------------

class WOPERACIONES::DeedSource : public WorkListSource {
public:
    explicit DeedSource(WOPERACIONES& panel) : p_(panel), columns_(deed_list::columns()) {}

    bool rewind() override {
        db::Cursor* c = p_.deeds_.get();
        if (!c || !c->isOpen()) return false;
        c->seek(QStringLiteral(">="), {p_.agent_});
        return inRange();
    }

    bool step(WorkList& list) override {
        if (!inRange()) return false;
        const WorkRow row = ReadDeedHeader();
        if (work::toInt(row[ColDecYear]) == p_.year_ && work::toInt(row[ColDecMonth]) == p_.month_ &&
            work::toInt(row[ColDecSequence]) == p_.sequence_) {
            p_.U17V0G2(row);
            list.addRow(row);
        }
        p_.deeds_->moveNext();
        return inRange();
    }

private:
    bool inRange() const {
        const db::Cursor& c = *p_.deeds_;
        return c.hasRow() && sameAgent(c.text(QStringLiteral("MaeAgente")), p_.agent_);
    }
    // The current PERCABE row as a grid row (Constaanu 0); null fields read as empty values.
    WorkRow ReadDeedHeader() const {
        const db::Cursor& c = *p_.deeds_;
        WorkRow row;
        row.reserve(size_t(columns_.size()));
        for (int i = 0; i < columns_.size(); ++i) {
            const WorkColumn& col = columns_[i];
            if (i == ColCertAnnulled) {
                row.emplace_back(qint64(0));
                continue;
            }
            switch (col.type) {
            case WorkType::Int16:
            case WorkType::Int32:
                row.emplace_back(qint64(c.int32(col.field)));
                break;
            case WorkType::Money:
                row.emplace_back(c.money(col.field));
                break;
            case WorkType::Date:
                row.emplace_back(c.date(col.field));
                break;
            default:
                row.emplace_back(c.text(col.field));
            }
        }
        return row;
    }

    WOPERACIONES& p_;
    QList<WorkColumn> columns_;
};

// ---- Opening -------------------------------------------------------------------------------

WOPERACIONES::WOPERACIONES()
    : QzPanelOf(PanelSetup{.name = QStringLiteral("WOPERACIONES"),
                           .caption = QStringLiteral("Percepciones"),
                           .mode = CallMode::Modal,
                           .menu = MenuMode::Hidden,
                           .left = 45,
                           .top = 375,
                           .width = 11940,
                           .height = 6855,
                           .controls = controlTable()}) {
    // Made before the table's controls, so that it gets the panel's key handling with them.
    grid_ = new WorkGrid(this);
    grid_->setObjectName(QStringLiteral("ctrS10gs"));
    grid_->setGeometry(QZ_AXFUN::toPixels(270), QZ_AXFUN::toPixels(780), QZ_AXFUN::toPixels(10500),
                       QZ_AXFUN::toPixels(4350));
    row_ = blankRow();
}

WOPERACIONES::~WOPERACIONES() = default;

void WOPERACIONES::registerObject() {
    QZ_DISP_MOD::registerObject(QStringLiteral("WOPERACIONES"), [] {
        qint16 form = 1, year = 0, month = 0, sequence = 0;
        QString agent;
        QZObjDsp(form, agent, year, month, sequence);
    });
}

bool WOPERACIONES::createWorkTable() {
    list_ = std::make_unique<WorkList>(deed_list::columns());
    source_ = std::make_unique<DeedSource>(*this);
    if (!list_->open()) return false; // the user was told why the list has no table
    list_->setSource(source_.get(), false);
    grid_->setList(list_.get());
    grid_->workModel()->setRowStyler([this](RowStyler& styler) {
        if (closeFlag()) return;
        const auto styles = rowStyles(stateOf(styler.values()));
        for (int c = 0; c < ColumnCount; ++c) {
            const CellStyle& s = styles[size_t(c)];
            if (!s.isNone()) styler.setCellStyle(c, s.part1, s.part2, s.fore, s.back);
        }
    });
    connect(grid_, &WorkGrid::currentCellChanged, this, [this] { ReadSelectedRow(); });
    connect(grid_, &WorkGrid::aboutToSort, this, [this] { ReadSelectedRow(); });
    connect(grid_, &WorkGrid::refreshRequested, this, [this] {
        askRefresh();
        Refresh();
    });
    return true;
}

void WOPERACIONES::bindLists() {
    // Both combos list their table sorted by the text the user reads.
    auto bind = [this](QZDCJET& combo, const QString& name, const char* table, const char* key,
                       const char* text) {
        combo.SourceControl(control(name));
        combo.Sorted(true);
        combo.SourceDB(db::appDb());
        combo.SourceTbl(QString::fromLatin1(table));
        combo.SourceKey(QString::fromLatin1(key));
        combo.SourceField(QString::fromLatin1(text));
        combo.FillControl();
    };
    bind(agentCombo_, kAgentCombo, "MAESTRO", "MaeAgente", "MaeNombre");
    bind(periodCombo_, kPeriodCombo, "DECLARA", "DecPeriNro", "DecPeriodo");
}

void WOPERACIONES::afterLoad() {
    // The actions take the handler guard themselves.
    const std::pair<const char*, void (WOPERACIONES::*)()> actions[] = {
        {"Btn_nuevaop", &WOPERACIONES::U11V0G2}, {"Btn_modifica", &WOPERACIONES::U12V0G2},
        {"Btn_emision", &WOPERACIONES::U13V0G2}, {"Btn_pago", &WOPERACIONES::U14V0G2},
        {"Btn_activa", &WOPERACIONES::U15V0G2},  {"Btn_extra", &WOPERACIONES::U16V0G2}};
    for (const auto& [name, action] : actions)
        if (auto* b = control<QAbstractButton>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
    watchCombo(
        kAgentCombo, 1, [this] { U19V0G2(); }, &agentCombo_.InSet);
    watchCombo(
        kPeriodCombo, 2, [this] { U20V0G2(); }, &periodCombo_.InSet);
}

void WOPERACIONES::loadPictures() {
    auto colour = [this](const char* name, const QString& css) {
        if (auto* w = control(QString::fromLatin1(name))) w->setStyleSheet(css);
    };
    colour("Rect38", QStringLiteral("background:#c3c3c3; border:1px solid #404040;"));
    colour("Rect8", QStringLiteral("background:transparent; border:1px solid black;"));
    colour("Rect43", QStringLiteral("background:#4e8ff3; border:1px solid black;"));
    colour("Rect4", QStringLiteral("background:#e0e0e0;"));
    colour("Rect3", QStringLiteral("background:#e0e0e0;"));
    colour("Rect57", QStringLiteral("background:black;"));
    colour("Rect58", QStringLiteral("background:black;"));
    for (const auto& [name, c] :
         {std::pair{"Rect61", gridcolour::kNavy}, std::pair{"Rect59", gridcolour::kBlue},
          std::pair{"Rect51", gridcolour::kRed}})
        colour(name, QStringLiteral("background:%1; border:1px solid %1;").arg(rgb(c)));
    for (const char* name : {"lbl44", "lbl45", "lbl46"})
        colour(name, QStringLiteral("color:white; background:transparent;"));
    for (const char* name : {"lbl5", "lbl7", "lbl48", "lbl49", "lbl62", "lbl60", "lbl52"})
        colour(name, QStringLiteral("background:transparent;"));
    for (const QString& name : {kDeedCount, kLiveAmount, kPaidCount, kPaidAmount})
        if (auto* e = control<QLineEdit>(name)) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Without their pictures the buttons show captions; a smaller font keeps them whole.
    for (const char* name : {"Btn_nuevaop", "Btn_modifica", "Btn_emision", "Btn_pago", "Btn_cancel"}) {
        auto* b = control<QAbstractButton>(QString::fromLatin1(name));
        if (b && b->icon().isNull()) {
            QFont f = b->font();
            f.setPointSizeF(6.5);
            b->setFont(f);
        }
    }
    grid_->raise();
}

void WOPERACIONES::openBaseTables() {
    deeds_ = std::make_unique<db::Cursor>(db::appDb(), QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    declarations_ =
        std::make_unique<db::Cursor>(db::appDb(), QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
    periods_ =
        std::make_unique<db::Cursor>(db::appDb(), QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
}

// Start event.
void WOPERACIONES::startEvent() {
    const std::pair<const char*, const char*> tips[] = {{"Btn_nuevaop", "Nueva Escritura"},
                                                        {"Btn_modifica", "Modifica Escritura"},
                                                        {"Btn_emision", "Imprime Constancia"},
                                                        {"Btn_pago", "Genera Boleta de Pago"},
                                                        {"Btn_cancel", "Cancelar"},
                                                        {"Btn_activa", "Activa Escritura Sin Efecto"},
                                                        {"Btn_extra", "Escritura Extraña Jurisdicción"}};
    for (const auto& [name, tip] : tips)
        if (QWidget* w = control(QString::fromLatin1(name))) w->setToolTip(QString::fromUtf8(tip));
    if (QWidget* extra = control(QStringLiteral("Btn_extra"))) extra->hide();

    if (arg<0>() != 0) {
        if (QWidget* w = control(kPeriodText)) w->hide();
        return;
    }
    if (QWidget* w = control(kPeriodCombo)) w->hide();
    if (QWidget* w = control(kAgentCombo)) w->setEnabled(false);
    agent_ = arg<1>();
    year_ = arg<2>();
    month_ = arg<3>();
    sequence_ = arg<4>();
    agentCombo_.SetIdx(agent_);
    // yyyy/mm-s: the text has room for one digit of the sequence.
    periodText_ = withoutTrailingBlanks(QStringLiteral("%1/%2-%3")
                                            .arg(year_, 4, 10, QLatin1Char('0'))
                                            .arg(month_, 2, 10, QLatin1Char('0'))
                                            .arg(sequence_)
                                            .left(9));
    U23V0G2();
}

// ---- Reload, load step, display --------------------------------------------------------------

void WOPERACIONES::reloadList(bool keepPosition) {
    U21V0G2();
    grid_->reload(keepPosition);
    // From the top, the first row becomes current.
    if (!keepPosition && !list_->isEmpty()) grid_->setCurrentCell(0, ColProtocol);
}

void WOPERACIONES::U21V0G2() {
    totals_ = Totals();
    showTotals();
}

void WOPERACIONES::U17V0G2(const WorkRow& deed) {
    ++totals_.deeds;
    const DeedState state = stateOf(deed);
    if (!withoutTrailingBlanks(work::toText(deed[ColAnnulled])).isEmpty()) {
        showTotals();
        return;
    }
    const Money total = work::toMoney(deed[ColTotal]);
    totals_.liveAmount += total;
    if (state.voucher && state.paymentDate) {
        ++totals_.paidVouchers;
        totals_.paidAmount += total;
    }
    showTotals();
}

void WOPERACIONES::showTotals() {
    auto put = [this](const QString& name, const QString& text) {
        if (auto* e = control<QLineEdit>(name)) e->setText(text);
    };
    put(kDeedCount, qz_stdfu_mod::FormatNumber(QzValue(qint64(totals_.deeds)), kCountPicture));
    put(kLiveAmount, qz_stdfu_mod::FormatNumber(totals_.liveAmount, kAmountPicture));
    put(kPaidCount, qz_stdfu_mod::FormatNumber(QzValue(qint64(totals_.paidVouchers)), kCountPicture));
    put(kPaidAmount, qz_stdfu_mod::FormatNumber(totals_.paidAmount, kPaidAmountPicture));
}

void WOPERACIONES::displayStep() {
    if (auto* e = control<QLineEdit>(kPeriodText)) e->setText(periodText_);
    showTotals();
    agentCombo_.SetIdx(agent_);
    periodCombo_.SetIdx(periodKey_);
}

void WOPERACIONES::blankStep() {
    row_ = blankRow();
}

// Due date of the working declaration.
void WOPERACIONES::U23V0G2() {
    dueDate_ = QzDate();
    if (!declarations_ || !declarations_->isOpen()) return;
    declarations_->seek(QStringLiteral(">="), {agent_, year_, month_, sequence_});
    if (!declarations_->hasRow()) return;
    const db::Cursor& d = *declarations_;
    if (sameAgent(d.text(QStringLiteral("MaeAgente")), agent_) &&
        d.int16(QStringLiteral("DecAno")) == year_ && d.int16(QStringLiteral("DecMes")) == month_ &&
        d.int16(QStringLiteral("DecSec")) == sequence_)
        dueDate_ = d.date(QStringLiteral("DecFecVenc"));
}

// ---- Free mode -------------------------------------------------------------------------------

void WOPERACIONES::U19V0G2() {
    const QString chosen = agentCombo_.Value().toString();
    if (chosen != agent_) {
        agent_ = chosen;
        setFilterChanged();
    }
    U22V0G2();
    askRefresh();
    if (QWidget* w = control(kPeriodCombo)) w->setFocus(Qt::OtherFocusReason);
    Refresh();
}

void WOPERACIONES::U22V0G2() {
    periodCombo_.Clear();
    if (!periods_ || !periods_->isOpen()) return;
    db::Cursor& p = *periods_;
    for (p.seek(QStringLiteral(">="), {agent_});
         p.hasRow() && sameAgent(p.text(QStringLiteral("MaeAgente")), agent_); p.moveNext())
        periodCombo_.AddItem(p.int32(QStringLiteral("DecPeriNro")), p.text(QStringLiteral("DecPeriodo")));
}

void WOPERACIONES::U20V0G2() {
    periodKey_ = periodCombo_.Value().toInt();
    // yyyymms as a right-aligned text of seven digits.
    const QString key = QString::number(periodKey_).rightJustified(7, QLatin1Char(' '));
    year_ = qint16(key.mid(0, 4).trimmed().toInt());
    month_ = qint16(key.mid(4, 2).trimmed().toInt());
    sequence_ = qint16(key.mid(6, 1).trimmed().toInt());
    U23V0G2();
    askRefresh();
    Refresh();
}

// ---- The current row -------------------------------------------------------------------------

bool WOPERACIONES::hasCurrentRow() const {
    return list_ && !list_->isEmpty() && grid_->currentBookmark() >= 0;
}

void WOPERACIONES::ReadSelectedRow() {
    if (!hasCurrentRow()) return;
    WorkRow values;
    if (grid_->readCurrentRow(values) && values.size() == size_t(ColumnCount)) row_ = std::move(values);
}

void WOPERACIONES::RenderRow() {
    if (!hasCurrentRow()) return; // no row to write: an empty list
    const qint64 bookmark = grid_->currentBookmark();
    const auto styles = rowStyles(stateOf(row_));
    for (int c = 0; c < ColumnCount; ++c) {
        const CellStyle& s = styles[size_t(c)];
        if (!s.isNone()) QZ_AXFUN::SetCellStyle(*grid_, c, s.part1, s.part2, s.fore, s.back);
        list_->table().setValue(bookmark, c, row_[size_t(c)]);
    }
    grid_->viewport()->update();
}

void WOPERACIONES::endWithoutReload() {
    RenderRow();
    displayStep();
}

// ---- Actions ---------------------------------------------------------------------------------

namespace {
DeedKey keyOfRow(const WorkRow& r) {
    return DeedKey::inTableOrder(work::toText(r[ColAgent]), work::toText(r[ColProtocol]),
                                 qint32(work::toInt(r[ColNumber])), qint16(work::toInt(r[ColDeedYear])),
                                 qint16(work::toInt(r[ColBis])), qint16(work::toInt(r[ColSequence])));
}
} // namespace

void WOPERACIONES::U11V0G2() {
    openNewDeed(calls().newDeed);
}

void WOPERACIONES::U16V0G2() {
    openNewDeed(calls().newForeignDeed);
}

void WOPERACIONES::openNewDeed(const std::function<void(QString&, qint16&, qint16&, qint16&)>& call) {
    guarded([&] {
        if (!call) return notAvailable();
        callPanel([&] {
            // The list's own declaration stays whatever the called panel hands back.
            QString agent = agent_;
            qint16 year = year_, month = month_, sequence = sequence_;
            call(agent, year, month, sequence);
        });
    });
}

void WOPERACIONES::U12V0G2() {
    guarded([this] {
        ReadSelectedRow();
        // An empty list has no deed to hand on: a blank key would open a deed nobody chose.
        if (!hasCurrentRow()) return;
        auto& call = calls().modifyDeed;
        if (!call) return notAvailable();
        callPanel(
            [&] {
                DeedKey k = keyOfRow(row_);
                qint16 decYear = qint16(work::toInt(row_[ColDecYear]));
                qint16 decMonth = qint16(work::toInt(row_[ColDecMonth]));
                qint16 decSequence = qint16(work::toInt(row_[ColDecSequence]));
                call(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, decYear, decMonth,
                     decSequence);
            },
            true);
    });
}

void WOPERACIONES::U13V0G2() {
    guarded([this] {
        ReadSelectedRow();
        if (work::toInt(row_[ColCertYear]) <= 0) {
            Msg::box(QStringLiteral("No Imprime Constancia"), Msg::OkOnly | Msg::Information);
            endWithoutReload();
            return;
        }
        auto& print = calls().printCertificate;
        if (!print) {
            notAvailable(); // nothing printed: the deed is not marked as printed either
            endWithoutReload();
            return;
        }
        callPanel(
            [&] {
                QString agent = work::toText(row_[ColAgent]);
                qint32 number = qint32(work::toInt(row_[ColCertNumber]));
                qint16 year = qint16(work::toInt(row_[ColCertYear]));
                qint16 sequence = qint16(work::toInt(row_[ColSequence]));
                bool printed = false;
                print(agent, number, year, sequence, printed);
                // Only a certificate really output makes the next print a reprint.
                auto& mark = calls().markCertificatePrinted;
                if (printed && mark) {
                    DeedKey k = keyOfRow(row_);
                    mark(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence);
                }
            },
            true);
    });
}

void WOPERACIONES::U14V0G2() {
    guarded([this] {
        ReadSelectedRow();
        if (work::toMoney(row_[ColTotal]) <= Money()) return endWithoutReload();
        auto& call = calls().advancePayment;
        if (!call) {
            notAvailable();
            endWithoutReload();
            return;
        }
        callPanel(
            [&] {
                DeedKey k = keyOfRow(row_);
                QzDate due = dueDate_;
                qint32 voucher = qint32(work::toInt(row_[ColVoucher]));
                Money amount = work::toMoney(row_[ColTotal]);
                QzDate paid = work::toDate(row_[ColPaymentDate]);
                call(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, due, voucher, amount, paid);
            },
            true);
    });
}

void WOPERACIONES::U15V0G2() {
    guarded([this] {
        ReadSelectedRow();
        if (withoutTrailingBlanks(work::toText(row_[ColAnnulled])) != QLatin1String("S"))
            return endWithoutReload();
        if (Msg::box(QStringLiteral("Esta por dejar Activar una Escritura Sin Efecto!. Confirma?"),
                     Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes)
            return endWithoutReload();
        callPanel([&] {
            const DeedWriteState state = PACTIVAESCRITURA_MOD::Execute(keyOfRow(row_));
            // A record held past the wait was told by the wait itself.
            if (!state.ok() && state.number != 3260) {
                int out = 0;
                QZ_LOCFU_MOD::HandleError(out, state.number, state.text);
            }
        });
    });
}

// ---- Closing ---------------------------------------------------------------------------------

void WOPERACIONES::exitEvent() {
    U24V0G2();
}

void WOPERACIONES::U24V0G2() {
    auto& recompute = calls().recomputeDeclaration;
    if (!recompute) return; // shows no message of its own
    QString agent = agent_;
    qint16 year = year_, month = month_, sequence = sequence_;
    recompute(agent, year, month, sequence);
}

void WOPERACIONES::closeResources() {
    if (list_) list_->close();
    deeds_.reset();
    declarations_.reset();
    periods_.reset();
}
