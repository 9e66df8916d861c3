// WPERCIBE's rules without the dialog: the answer starts at "Sí", "No" asks for the
// reason, the liquidation or plan and the amount; reason 2 is a payment plan; going back
// to "Sí" clears the liquidation and the amount and hands the reason back.

#include "core/messages.h"
#include "operations/model/collection_model.h"

#include <QtTest>

using operation_model::CollectionAnswer;
using operation_model::CollectionModel;

namespace {

// Steps: yes, no, reason=N, number=N, year=N, amount=X (typed and left),
// obs=TEXT (typed and left; "_" for a blank, empty for none), save.
void run(CollectionModel& m, const QString& steps) {
    // Splits on spaces and skips empty parts, so "obs=" still yields one step with an empty value.
    // Each step sets a field and then fires the notification the dialog would fire, strictly in
    // the order written.
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        const QString name = step.section(u'=', 0, 0);
        // section(u'=', 1) takes everything after the first '=', so a bare step such as "save" has
        // an empty value. '_' becomes a space so that a value can hold blanks without being split:
        // "obs=_" is a blank observation, "obs=" an empty one.
        QString value = step.section(u'=', 1);
        value.replace(u'_', u' ');
        if (name == "yes" || name == "no") {
            // The answer is held as the letters "S" or "N". answerChanged must follow, because the
            // model reacts only to it: the rows expect "yes" after "no" to clear the number, year
            // and amount at save.
            m.answer = name == "yes" ? QStringLiteral("S") : QStringLiteral("N");
            m.answerChanged();
        } else if (name == "reason") {
            m.reason = qint16(value.toInt());
            m.reasonChanged();
        } else if (name == "number") {
            // Number and year fire no notification; the model reads them only when save runs.
            m.number = value.toInt();
        } else if (name == "year") {
            m.year = qint16(value.toInt());
        } else if (name == "amount") {
            // The parse result is used directly, so every amount step must carry a parseable
            // value. amountLeft then runs the leaving check against the stamp tax given to the
            // model.
            m.amount = *Money::parse(value);
            m.amountLeft();
        } else if (name == "obs") {
            // Observations are checked when they are left, not when typed, so one "obs=" step
            // stands for typing and leaving the field.
            m.observations = value;
            m.observationsLeft();
        } else if (name == "save") {
            m.save();
        } else {
            // QFAIL returns only from run, but it records the failure, so a misspelt step can
            // never let a row pass.
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

// The texts the model is expected to show, compared exactly against what it raises; a change to
// any model string breaks these rows.
const QString kIncomplete = QStringLiteral("Complete los valores. No Graba");
const QString kObservations = QStringLiteral("Debe Ingresar Observaciones!");
const QString kAmount = QStringLiteral("Debe Ingresar un Importe mayor o igual al Total Calculado");

void addColumns() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("result"); // "-" not accepted, else answer/reason/number/year/amount
    QTest::addColumn<QStringList>("messages");
}

// Shared body of the holding and changed rows: runs the steps on a fresh model, then compares both
// the result and every message shown, in order.
void check() {
    QFETCH(QString, steps);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);
    // shown collects the texts the model raises during this row, so the message list is compared
    // in full, duplicates included.
    Msg::Scripted shown;
    // The rows compare amounts against 100: "amount=40" on reason 4 with blank observations gets
    // kAmount, while "amount=100" needs no observations.
    CollectionModel m(Money::fromInt(100)); // the line's stamp tax
    run(m, steps);
    const CollectionAnswer a = m.result();
    // Any accepted value other than 1 prints as "-". Otherwise the fields join with '/', e.g. "no
    // reason=2 number=7 year=2022 amount=100 save" gives "N/2/7/2022/100".
    const QString got = a.accepted != 1 ? QStringLiteral("-")
                                        : QStringLiteral("%1/%2/%3/%4/%5")
                                              .arg(a.PDetPercibe)
                                              .arg(a.PDetNoPerc)
                                              .arg(a.LiqOrPlanNro)
                                              .arg(a.LiqOrPlanAno)
                                              .arg(a.PDetImpDeu.toPlainString());
    QCOMPARE(got, result);
    QCOMPARE(shown.texts(), messages);
}

} // namespace

class TstCollectionConfirmation : public QObject {
    Q_OBJECT
private slots:
    // A new model starts at "S" with both the not-collected block and the observations hidden;
    // only "N" shows the block, and only reason OtherCauses shows the observations.
    void opensAtYesWithTheBlockHidden() {
        CollectionModel m(Money::fromInt(100));
        QCOMPARE(m.answer, QStringLiteral("S"));
        QVERIFY(!m.notCollectedBlockVisible());
        QVERIFY(!m.observationsVisible());
        m.answer = "N";
        m.answerChanged();
        QVERIFY(m.notCollectedBlockVisible());
        QVERIFY(!m.observationsVisible());
        m.reason = CollectionModel::OtherCauses;
        m.reasonChanged();
        QVERIFY(m.observationsVisible());
        // Back to "Sí": the block hides, the observations of reason 4 stay.
        m.observations = QStringLiteral("ACUERDO");
        // Going back to "S" hides the block but leaves the observations shown and their text
        // untouched, unlike the number, year and amount.
        m.answer = "S";
        m.answerChanged();
        QVERIFY(!m.notCollectedBlockVisible());
        QVERIFY(m.observationsVisible());
        QCOMPARE(m.observations, QStringLiteral("ACUERDO"));
    }

    void captionsByReason_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        // Only reason 2 switches the captions to the plan's wording. Reasons 1 and 4 share the
        // liquidation captions, and no reason at all gives "Nro." with a period.
        QTest::newRow("payment plan") << 2 << "Nro Plan Pago"
                                      << "Total Impuesto";
        QTest::newRow("purchase contract") << 1 << "Nro Liquidación"
                                           << "Importe Pagado";
        QTest::newRow("other causes") << 4 << "Nro Liquidación"
                                      << "Importe Pagado";
        QTest::newRow("none chosen yet") << 0 << "Nro. Liquidación"
                                         << "Importe Pagado";
    }
    void captionsByReason() {
        QFETCH(int, reason);
        QFETCH(QString, number);
        QFETCH(QString, amount);
        CollectionModel m(Money::fromInt(100));
        m.answer = "N";
        m.answerChanged();
        // Reason 0 skips the assignment and reasonChanged, so those captions are the ones the
        // model holds after "N" alone.
        if (reason > 0) {
            m.reason = qint16(reason);
            m.reasonChanged();
        }
        QCOMPARE(m.numberCaption(), number);
        QCOMPARE(m.amountCaption(), amount);
    }

    void holding_data() {
        addColumns();
        // "S" needs nothing else: saved at once, with reason, number, year and amount all 0.
        QTest::newRow("Sí accepted at once") << "save"
                                             << "S/0/0/0/0" << QStringList{};
        QTest::newRow("No without number or year") << "no reason=1 amount=50 save"
                                                   << "-" << QStringList{kIncomplete};
        // With reason 1, a zero amount is incomplete while 0.01 is accepted, so the amount must be
        // above zero there.
        QTest::newRow("No, reason 1, amount 0") << "no reason=1 number=15 year=2023 save"
                                                << "-" << QStringList{kIncomplete};
        QTest::newRow("No, reason 1, amount 0.01") << "no reason=1 number=15 year=2023 amount=0.01 save"
                                                   << "N/1/15/2023/0.01" << QStringList{};
        QTest::newRow("No, payment plan") << "no reason=2 number=7 year=2022 amount=100 save"
                                          << "N/2/7/2022/100" << QStringList{};
        // Reason 4 without observations gives two messages, the observations one first, and is not
        // accepted. With observations, an amount of 0 is accepted.
        QTest::newRow("No, reason 4 without observations") << "no reason=4 number=15 year=2023 save"
                                                           << "-" << QStringList{kObservations, kIncomplete};
        QTest::newRow("No, reason 4 with observations, amount 0")
            << "no reason=4 number=15 year=2023 obs=ACUERDO save"
            << "N/4/15/2023/0" << QStringList{};
        // 40 is below the stamp tax of 100, so blank observations on reason 4 raise kObservations,
        // and the save then refuses with kAmount rather than kIncomplete.
        QTest::newRow("amount below the tax, observations left empty")
            << "no reason=4 number=15 year=2023 amount=40 obs= save"
            << "-" << QStringList{kObservations, kAmount};
        QTest::newRow("... observations typed clear it")
            << "no reason=4 number=15 year=2023 amount=40 obs= obs=ACUERDO save"
            << "N/4/15/2023/40" << QStringList{kObservations};
        // Leaving the amount again repeats the observations warning and drops the amount flag, so
        // the save falls back to kIncomplete.
        QTest::newRow("... leaving the amount clears it")
            << "no reason=4 number=15 year=2023 amount=40 obs= amount=40 save"
            << "-" << QStringList{kObservations, kObservations, kIncomplete};
        QTest::newRow("amount equal to the tax needs no observations")
            << "no reason=4 number=15 year=2023 amount=100 obs= obs=X save"
            << "N/4/15/2023/100" << QStringList{};
        // Switching to reason 1 drops the reason-4 observations, so returning to reason 4 asks for
        // them again.
        QTest::newRow("observations of reason 4 gone with another reason")
            << "no reason=4 obs=ACUERDO reason=1 number=15 year=2023 amount=5 reason=4 save"
            << "-" << QStringList{kObservations, kIncomplete};
        QTest::newRow("No without a reason: reason 0") << "no number=15 year=2023 amount=50 save"
                                                       << "N/0/15/2023/50" << QStringList{};
        // "yes" clears the number, year and amount but keeps reason 1 in the result, giving
        // "S/1/0/0/0".
        QTest::newRow("back to Sí clears amount, year and number, hands the reason back")
            << "no reason=1 number=15 year=2023 amount=50 yes save"
            << "S/1/0/0/0" << QStringList{};
    }
    void holding() { check(); }

    void changed_data() {
        addColumns();
        // Was: another reason cleared the amount flag of reason 4; it stays until the amount
        // or the observations are left.
        QTest::newRow("amount flag of reason 4 kept with another reason")
            << "no reason=4 number=15 year=2023 amount=40 obs= reason=1 save"
            << "-" << QStringList{kObservations, kAmount};
        QTest::newRow("... until the amount is left")
            << "no reason=4 number=15 year=2023 amount=40 obs= reason=1 amount=40 save"
            << "N/1/15/2023/40" << QStringList{kObservations};
        // Was: changing the answer kept the flag.
        QTest::newRow("amount flag gone with the answer") << "no reason=4 amount=40 obs= yes save"
                                                          << "S/4/0/0/0" << QStringList{kObservations};
    }
    void changed() { check(); }
};

QTEST_GUILESS_MAIN(TstCollectionConfirmation)
#include "tst_collection_confirmation.moc"
