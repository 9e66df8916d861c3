#pragma once
// An operation model on a small catalogue with scripted services, driven by steps
// written the way a user fills the panel in:
//
//   Entry e;                                   // own register, deed of 10/05/2023
//   e.run("code=20 subject=2 exemption=50 grantors=3");
//   QCOMPARE(e.v().PDetImpSel, money("150"));
//
// Steps (separated by blanks; each sets the control's value and runs its event):
//   code=N provin=S date=dd/mm/yyyy subject=N tipexe=N resnro=N resano=N exemption=X
//   valfis=X years=N (or qty=N) grantors=N base=X freedesc=TEXT calc=TEXT freetype=N
//   freealiq=X freefixed=X notary=TEXT cuit=N masde=N search save
// and, for the services: parcels=X (the total the next parcel entry returns),
// collect=S or collect=N/reason/number/year/amount (the next collection answer;
// collect=cancel for a dialog closed without an accept), storefails=1.
// In texts "_" stands for a blank.

#include "core/clock.h"
#include "core/messages.h"
#include "operations/model/code_rules.h"
#include "operations/model/operation_model.h"
#include "reference/due_dates.h"

#include <QMap>
#include <QStringList>
#include <QtTest>

#include <deque>
#include <optional>
#include <vector>

namespace operation_fixture {

using namespace operation_model;

inline Money money(const QString& text) {
    const auto m = Money::parse(text);
    if (!m) qFatal("not an amount: %s", qPrintable(text));
    return *m;
}

inline Cuit cuit(const QString& digits) {
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    if (!ok) qFatal("not a CUIT: %s", qPrintable(digits));
    return Cuit(number);
}

inline QzDate date(const QString& ddmmyyyy) {
    const QDate d = QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) qFatal("not a date: %s", qPrintable(ddmmyyyy));
    return QzDate::fromQDate(d);
}

// An entry with the same rates in every year (and as the base values).
inline CatalogueEntry entry(qint16 code, qint16 type, const QString& aliquot, const QString& minimum,
                            const QString& fixed, qint16 realEstate = 0, const QString& basePercent = "0") {
    CatalogueEntry e;
    e.code = code;
    e.description = QStringLiteral("OPERACION %1").arg(code);
    e.calculation = QStringLiteral("CALCULO %1").arg(code);
    e.type = type;
    e.realEstate = realEstate;
    e.baseShare = money(basePercent);
    e.base = Rates{.aliquot = money(aliquot), .fixedAmount = money(fixed), .minimum = money(minimum)};
    e.years.fill(e.base);
    return e;
}

// The catalogue the tests use (aliquots as fractions).
inline QMap<qint16, CatalogueEntry> testCatalogue() {
    QMap<qint16, CatalogueEntry> c;
    auto add = [&c](const CatalogueEntry& e) { c.insert(e.code, e); };
    add(entry(1, 1, "0.015", "50", "0"));                  // fiscal value, minimum 50
    CatalogueEntry byYear = entry(2, 1, "0.01", "1", "0"); // distinct rates per year
    for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
        byYear.yearRates(y) = Rates{.aliquot = Money::fromRaw(100 + (y - 2014)),
                                    .fixedAmount = Money(),
                                    .minimum = Money::fromInt(y - 2014)};
    add(byYear);
    add(entry(7, 1, "0.01", "20", "0"));
    add(entry(8, 1, "0.01", "0", "0"));
    add(entry(9, 1, "0.01", "0", "0"));
    add(entry(10, 1, "0.01", "0", "0", 1, "100")); // refused list, flagged real estate
    add(entry(11, 1, "0.01", "0", "0"));           // refused list
    add(entry(12, 1, "0.01", "0", "0"));
    add(entry(17, 1, "0.01", "0", "0"));
    add(entry(20, 1, "0", "0", "100"));
    add(entry(23, 1, "0", "0", "80"));
    add(entry(26, 1, "0.01", "0", "0"));
    add(entry(30, 1, "0.02", "0", "0"));
    add(entry(31, 1, "0.01", "0", "40")); // a fixed amount on a code outside the fixed list
    add(entry(42, 1, "0", "0", "10"));
    add(entry(65, 1, "0.01", "0", "0"));
    add(entry(96, 1, "0.01", "0", "0"));
    add(entry(100, 1, "0.01", "0", "0", 1, "50")); // real estate, typed base
    add(entry(103, 1, "0.01", "0", "0", 1, "50")); // real estate, fiscal value
    add(entry(104, 1, "0.01", "0", "0"));
    add(entry(110, 1, "0.01", "0", "0"));
    add(entry(111, 1, "0.01", "0", "0"));
    add(entry(113, 1, "0.01", "0", "0", 1, "100")); // real estate, fiscal value
    add(entry(122, 1, "0.01", "0", "0"));
    add(entry(135, 1, "0.01", "0", "0", 1, "100"));
    add(entry(138, 1, "0.01", "0", "0"));
    add(entry(140, 1, "0", "50", "10", 1, "100")); // real estate: parcels from 2017
    // Fixed amounts that tell the years apart: 2015 (and before) 25 or 45, 2016 30 or 50,
    // from 2017 on 35 or 55.
    CatalogueEntry from2016 = entry(145, 1, "0", "0", "45");
    from2016.yearRates(2016).fixedAmount = money("50");
    for (int y = 2017; y <= catalogue::kLastYear; ++y)
        from2016.yearRates(y).fixedAmount = money("55");
    add(from2016);
    add(entry(150, 2, "0", "0", "0")); // not taxed
    add(entry(153, 1, "0.01", "0", "0"));
    add(entry(160, 3, "0.01", "0", "0")); // exempt
    CatalogueEntry from2015 = entry(184, 1, "0", "0", "25", 1, "100");
    from2015.yearRates(2016).fixedAmount = money("30");
    for (int y = 2017; y <= catalogue::kLastYear; ++y)
        from2015.yearRates(y).fixedAmount = money("35");
    add(from2015);
    add(entry(kFreeOperation, 1, "0", "0", "0", 1, "0"));
    return c;
}

// Scripted services and what they were asked.
struct Services {
    QMap<qint16, CatalogueEntry> catalogue = testCatalogue();
    QList<QzDate> holidays;
    std::deque<Money> parcelTotals;           // answers of the parcel entry (0 when none left)
    std::deque<CollectionAnswer> collections; // answers of WPERCIBE (accept "S" when none left)
    bool storeFails = false;
    bool catalogueFails = false; // the catalogue cannot be read (told by the fetch)
    QList<ParcelRequest> parcelRequests;
    // Answers of the deed's highest parcel block (0 when none left; nothing: not read).
    std::deque<std::optional<qint16>> highestBlocks;
    int highestBlockReads = 0;
    QList<qint16> removedParcels;
    QList<qint16> removedAbove; // the highest block before the entry, of each removal
    QList<qint16> confirmedParcels;
    QList<Money> collectionAskedFor;
    std::vector<OperationLine> stored;

    OperationServices make() {
        OperationServices s;
        s.catalogueEntry = [this](qint16 code) {
            CatalogueFetch fetched;
            fetched.failed = catalogueFails;
            if (!catalogueFails && catalogue.contains(code)) fetched.entry = catalogue.value(code);
            return fetched;
        };
        s.realEstateFlag = [this](qint16 code) -> std::optional<qint16> {
            if (catalogueFails) return std::nullopt;
            return catalogue.contains(code) ? catalogue.value(code).realEstate : qint16(0);
        };
        s.instrumentDue = [this](QzDate instrument, QzDate deedDate, const QString& answer) {
            QDate d = instrument.date();
            for (int i = 0; i < PCALCULAVENC_MOD::businessDaysFor(answer); ++i) {
                d = d.addDays(1);
                while (d.dayOfWeek() > 5 || holidays.contains(QzDate::fromQDate(d)))
                    d = d.addDays(1);
            }
            const qint64 overdue = d.daysTo(deedDate.date());
            return std::optional<InstrumentDue>(
                InstrumentDue{QzDate::fromQDate(d), qint32(std::max<qint64>(overdue, 0))});
        };
        s.enterParcels = [this](const ParcelRequest& r) {
            parcelRequests.append(r);
            if (parcelTotals.empty()) return Money();
            const Money total = parcelTotals.front();
            parcelTotals.pop_front();
            return total;
        };
        s.highestParcelBlock = [this](const DeedKey&) -> std::optional<qint16> {
            ++highestBlockReads;
            if (highestBlocks.empty()) return qint16(0);
            const std::optional<qint16> highest = highestBlocks.front();
            highestBlocks.pop_front();
            return highest;
        };
        s.removeParcels = [this](const DeedKey&, qint16 code, qint16 highestBefore) {
            removedParcels.append(code);
            removedAbove.append(highestBefore);
        };
        s.confirmParcels = [this](const DeedKey&, qint16 code, Money) { confirmedParcels.append(code); };
        s.askCollection = [this](Money tax) {
            collectionAskedFor.append(tax);
            if (collections.empty()) return CollectionAnswer{1, QStringLiteral("S"), 0, 0, 0, Money()};
            const CollectionAnswer a = collections.front();
            collections.pop_front();
            return a;
        };
        s.storeLine = [this](OperationLine& line) {
            if (storeFails) {
                Msg::box(QStringLiteral("Ya existe el registro"), Msg::Information);
                return false;
            }
            stored.push_back(line);
            return true;
        };
        return s;
    }
};

inline const DeedKey kDeed =
    DeedKey::inTableOrder(QStringLiteral("S-0001"), QStringLiteral("A"), 12, 2023, 0, 0);
inline const QString kValidCuit = QStringLiteral("20123456786");

// One operation being entered, with its services and the messages it showed.
class Entry {
public:
    explicit Entry(const QString& deedDate = QStringLiteral("10/05/2023"),
                   PanelKind kind = PanelKind::OwnRegister,
                   const QString& today = QStringLiteral("15/05/2023")) {
        Clock::setFixed(QDateTime(date(today).date(), QTime(9, 0)));
        DeedKey deed = kDeed;
        deed.protocol = kind == PanelKind::OwnRegister ? QStringLiteral("A") : QStringLiteral("E");
        model_ = std::make_unique<OperationModel>(kind, deed, date(deedDate), services.make());
    }
    ~Entry() { Clock::reset(); }

    Services services;
    Msg::Scripted messages;
    OperationModel& m() { return *model_; }
    OperationValues& v() { return model_->values(); }
    SaveOutcome lastSave = SaveOutcome::Refused;
    bool searchAllowed = false;
    Reaction lastReaction;

    // Runs the steps; false (with a test failure) for a step it does not know.
    bool run(const QString& steps) {
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts))
            if (!runStep(step)) return false;
        return true;
    }

private:
    bool runStep(const QString& step) {
        const QString name = step.section(u'=', 0, 0);
        QString value = step.section(u'=', 1);
        value.replace(u'_', u' ');
        OperationValues& val = v();
        auto leave = [this](Field f) { lastReaction = m().fieldLeft(f); };
        if (name == "code") {
            val.PDetOperaNro = qint16(value.toInt());
            leave(Field::OperaNro);
        } else if (name == "provin") {
            val.PDetProvin = value;
            leave(Field::PDetProvin);
        } else if (name == "date") {
            lastReaction = m().instrumentDateTyped(value);
        } else if (name == "subject") {
            val.PDetSujeto = qint16(value.toInt());
            m().chosen(Field::PDetSujeto);
            leave(Field::PDetSujeto);
        } else if (name == "tipexe") {
            val.PDetTipExe = qint16(value.toInt());
            lastReaction = m().chosen(Field::PDetTipExe);
        } else if (name == "resnro") {
            val.PDetResNro = value.toInt();
            leave(Field::PDetResNro);
        } else if (name == "resano") {
            val.PDetResAno = qint16(value.toInt());
            leave(Field::PDetResAno);
        } else if (name == "exemption") {
            val.PDetPorExe = money(value);
            leave(Field::PDetPorExe);
        } else if (name == "valfis") {
            val.PDetValFis = money(value);
            leave(Field::PDetValFis);
        } else if (name == "years" || name == "qty") {
            val.PDetCantAno = qint16(value.toInt());
            leave(Field::PDetCantAno);
        } else if (name == "masde") {
            val.PDetMasDe = qint16(value.toInt());
            leave(Field::PDetMasDe);
        } else if (name == "grantors") {
            val.GrantorCount = qint16(value.toInt());
            leave(Field::GrantorCount);
        } else if (name == "base") {
            val.PDetBImp = money(value);
            leave(Field::PDetBImp);
        } else if (name == "freedesc") {
            val.FreeDescription = value;
            leave(Field::FreeDescription);
        } else if (name == "calc") {
            val.PDetOperaCalc = value;
            leave(Field::OperaCalculo);
        } else if (name == "freetype") {
            val.FreeCalcType = qint16(value.toInt());
            lastReaction = m().chosen(Field::FreeCalcType);
        } else if (name == "freealiq") {
            val.FreeAliquot = money(value);
            leave(Field::FreeAliquot);
        } else if (name == "freefixed") {
            val.FreeFixedAmount = money(value);
            leave(Field::FreeFixedAmount);
        } else if (name == "notary") {
            val.PDetObs = value;
            leave(Field::PDetObs);
        } else if (name == "cuit") {
            val.PDetExCuil = cuit(value);
            leave(Field::PDetExCuil);
        } else if (name == "search") {
            searchAllowed = m().catalogueSearchAllowed();
        } else if (name == "save") {
            lastSave = m().save();
        } else if (name == "parcels") {
            services.parcelTotals.push_back(money(value));
        } else if (name == "collect") {
            services.collections.push_back(collection(value));
        } else if (name == "storefails") {
            services.storeFails = value == "1";
        } else {
            qWarning("unknown step %s", qPrintable(step));
            return false;
        }
        return true;
    }

    static CollectionAnswer collection(const QString& text) {
        if (text == "cancel") return CollectionAnswer{};
        const QStringList f = text.split(u'/');
        CollectionAnswer a{1, f.value(0), 0, 0, 0, Money()};
        if (f.size() > 1) {
            a.PDetNoPerc = qint16(f.value(1).toInt());
            a.LiqOrPlanNro = f.value(2).toInt();
            a.LiqOrPlanAno = qint16(f.value(3).toInt());
            a.PDetImpDeu = money(f.value(4, "0"));
        }
        return a;
    }

    std::unique_ptr<OperationModel> model_;
};

inline QString codeStateName(CodeState s) {
    switch (s) {
    case CodeState::None:
        return "None";
    case CodeState::Accepted:
        return "Accepted";
    case CodeState::Free:
        return "Free";
    case CodeState::Refused:
        return "Refused";
    case CodeState::Closed:
        return "Closed";
    }
    return QString();
}

// Compares the model with "name=value" expectations separated by blanks:
//   calc sel base valfis alic (amounts), code (CodeState name), closed (0/1),
//   stored (lines stored), caption (computed-tax caption, "_" for blanks),
//   fecven (dd/mm/yyyy, "-" for the empty date), days, parcels (parcel entries opened),
//   removed (codes whose parcels were removed, "," separated), status ("_" for blanks),
//   exemption, percibe, noperc, calctext, freealiq, cuit, obs, search (allowed), asked (collection
//   questions), confirmed (codes whose parcels were confirmed), the layout (0/1) of quantity,
//   quantitylabel, grantors, years, fiscal, basefield, baselocked, valfislocked, subject, freeinputs, and
//   line.X for the last stored line (code desc tipo alic sel calc base percibe noperc
//   liq deu obs cuit resnro resano fecven)
// Returns the first difference, empty when all hold.
inline QString mismatch(Entry& e, const QString& expectations) {
    const OperationValues& v = e.v();
    const OperationLayout l = e.m().layout();
    auto yesNo = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    auto amount = [](Money m) { return m.toPlainString(); };
    for (const QString& item : expectations.split(u' ', Qt::SkipEmptyParts)) {
        const QString name = item.section(u'=', 0, 0);
        QString want = item.section(u'=', 1);
        want.replace(u'_', u' ');
        QString got;
        if (name == "calc")
            got = amount(v.PDetImpCalc);
        else if (name == "sel")
            got = amount(v.PDetImpSel);
        else if (name == "base")
            got = amount(v.PDetBImp);
        else if (name == "valfis")
            got = amount(v.PDetValFis);
        else if (name == "alic")
            got = amount(v.PDetAlic);
        else if (name == "exemption")
            got = amount(v.PDetPorExe);
        else if (name == "code")
            got = codeStateName(e.m().codeState());
        else if (name == "closed")
            got = yesNo(e.m().closeRequested());
        else if (name == "stored")
            got = QString::number(e.services.stored.size());
        else if (name == "caption")
            got = l.computedTaxCaption;
        else if (name == "fecven")
            got = v.PDetFecVen.isEmpty() ? "-" : v.PDetFecVen.date().toString("dd/MM/yyyy");
        else if (name == "days")
            got = QString::number(v.DaysOverdue);
        else if (name == "parcels")
            got = QString::number(e.services.parcelRequests.size());
        else if (name == "removed") {
            QStringList codes;
            for (qint16 c : e.services.removedParcels)
                codes << QString::number(c);
            got = codes.join(u',');
        } else if (name == "status")
            got = e.m().statusText();
        else if (name == "percibe")
            got = v.PDetPercibe;
        else if (name == "noperc")
            got = QString::number(v.PDetNoPerc);
        else if (name == "quantity")
            got = yesNo(l.quantity);
        else if (name == "quantitylabel")
            got = yesNo(l.quantityLabel);
        else if (name == "grantors")
            got = yesNo(l.grantors);
        else if (name == "years")
            got = yesNo(l.years);
        else if (name == "fiscal")
            got = yesNo(l.fiscalValue);
        else if (name == "basefield")
            got = yesNo(l.base);
        else if (name == "baselocked")
            got = yesNo(l.baseLocked);
        else if (name == "subject")
            got = yesNo(l.subject);
        else if (name == "freeinputs")
            got = yesNo(l.freeInputs);
        else if (name == "valfislocked")
            got = yesNo(l.fiscalValueLocked);
        else if (name == "calctext")
            got = v.PDetOperaCalc;
        else if (name == "freealiq")
            got = amount(v.FreeAliquot);
        else if (name == "cuit")
            got = QString::number(v.PDetExCuil.number());
        else if (name == "obs")
            got = v.PDetObs;
        else if (name == "search")
            got = yesNo(e.searchAllowed);
        else if (name == "asked")
            got = QString::number(e.services.collectionAskedFor.size());
        else if (name == "confirmed") {
            QStringList codes;
            for (qint16 c : e.services.confirmedParcels)
                codes << QString::number(c);
            got = codes.join(u',');
        } else if (name.startsWith("line.")) {
            if (e.services.stored.empty()) return QStringLiteral("%1: no line stored").arg(name);
            const OperationLine& line = e.services.stored.back();
            const QString field = name.mid(5);
            if (field == "code")
                got = QString::number(line.PDetOperaNro);
            else if (field == "desc")
                got = line.PDetOperaDesc;
            else if (field == "tipo")
                got = QString::number(line.PDetTipo);
            else if (field == "alic")
                got = amount(line.PDetAlic);
            else if (field == "sel")
                got = amount(line.PDetImpSel);
            else if (field == "calc")
                got = amount(line.PDetImpCalc);
            else if (field == "base")
                got = amount(line.PDetBImp);
            else if (field == "percibe")
                got = line.PDetPercibe;
            else if (field == "noperc")
                got = QString::number(line.PDetNoPerc);
            else if (field == "liq")
                got = QStringLiteral("%1/%2")
                          .arg(line.liquidationOrPlanNumber())
                          .arg(line.liquidationOrPlanYear());
            else if (field == "deu")
                got = amount(line.PDetImpDeu);
            else if (field == "obs")
                got = line.PDetObs;
            else if (field == "cuit")
                got = QString::number(line.PDetExCuil.number());
            else if (field == "resnro")
                got = QString::number(line.PDetResNro);
            else if (field == "resano")
                got = QString::number(line.PDetResAno);
            else if (field == "fecven")
                got = line.PDetFecVen.isEmpty() ? "-" : line.PDetFecVen.date().toString("dd/MM/yyyy");
            else
                return QStringLiteral("unknown expectation %1").arg(name);
        } else
            return QStringLiteral("unknown expectation %1").arg(name);
        if (got != want) return QStringLiteral("%1: got \"%2\", want \"%3\"").arg(name, got, want);
    }
    return QString();
}

} // namespace operation_fixture
