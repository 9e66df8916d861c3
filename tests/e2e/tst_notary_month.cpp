// A notary's month, from an empty data folder to the declaration file and back from a
// backup: the main road of the program walked through its procedures on the real
// database, in the order a notary takes it. Each step is one test function and builds
// on the ones before it (Qt Test runs them in the order written); the agency's files
// are kept in fixtures/, the expected declaration file in golden/.
//
// May 2023 for agent S-0457: the agent with its locality, the agency's catalogue,
// non-working days and due dates imported from their files, one taxpayer, the month's
// declaration, three deeds (a loan, a service contract half exempt, a sale of real
// estate with its parcel) each with its collection certificate, the sale's certificate
// printed, an advance-payment voucher issued and paid for the sale, the totals of the
// month, the form F-3510 printed, the declaration file, then a backup, a deed lost by
// mistake and the restore that brings everything back. The printed forms go to PDF
// files and are read back.

#include "agents/agent_record.h"
#include "agents/taxpayer_record.h"
#include "catalogue/catalogue_import.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "data/schema_upgrade.h"
#include "declarations/declaration_creation.h"
#include "declarations/declaration_totals.h"
#include "declarations/file/declaration_file.h"
#include "declarations/vouchers/voucher_store.h"
#include "deeds/deed_deletion.h"
#include "deeds/deed_header.h"
#include "framework/base/clock.h"
#include "framework/base/messages.h"
#include "framework/dialogs/chooser.h"
#include "framework/report/qz_askm_mod.h"
#include "framework/report/report_devices.h"
#include "framework/shell/backup.h"
#include "operations/entry_services.h"
#include "operations/model/operation_model.h"
#include "operations/operation_lines.h"
#include "parcels/parcel_list.h"
#include "parcels/parcel_store.h"
#include "reference/due_date_import.h"
#include "reference/due_dates.h"
#include "reference/holiday_import.h"
#include "reference/locality_entry.h"
#include "reports/certificate_numbering.h"
#include "reports/certificate_printed.h"
#include "reports/collection_certificate.h"
#include "reports/sworn_declaration.h"
#include "support/golden.h"
#include "support/report_capture.h"
#include "support/test_database.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Dialogs::Choice;
using namespace operation_model;

namespace {

const QString kAgent = QStringLiteral("S-0457");

QString fixture(const QString& name) {
    return QStringLiteral(NOVAL_TEST_SOURCE_DIR "/fixtures/") + name;
}

Money pesos(qint64 whole) {
    return Money::fromInt(whole);
}

// A deed of May 2023 in protocol "A", numbered when its header is stored.
DeedKey newDeedKey() {
    return DeedKey::inTableOrder(kAgent, QStringLiteral("A"), 0, 2023, 0, 0);
}

// One operation as the notary types it in the operation entry.
struct Operation {
    qint16 code = 0;
    Money base;            // typed; a real-estate code takes its base from the parcels
    qint16 subject = 1;    // 1 "Alcanzado", 2 "Exento Comprador"
    Money exemption;       // percent, for an exempt subject
    qint32 resolution = 0; // the resolution that grants the exemption
    Money parcelValuation; // the one parcel of a real-estate code
};

Operation taxed(qint16 code, Money base) {
    Operation op;
    op.code = code;
    op.base = base;
    return op;
}

Operation buyerExempt(qint16 code, Money base, Money percent, qint32 resolution) {
    Operation op = taxed(code, base);
    op.subject = 2;
    op.exemption = percent;
    op.resolution = resolution;
    return op;
}

Operation realEstate(qint16 code, Money parcelValuation) {
    Operation op;
    op.code = code;
    op.parcelValuation = parcelValuation;
    return op;
}

// Every table's rows, in their order, as text: the whole database at a glance.
QString everyRow(db::Database& d) {
    QStringList out;
    QStringList tables = d.tables();
    tables.sort();
    for (const QString& t : tables) {
        db::Statement st(d, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(t)));
        while (st.next()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << st.value(c).toString();
            out << t + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

int countOf(const QString& table) {
    return db::appDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::quoteName(table))).toInt();
}

} // namespace

class TstNotaryMonth : public QObject {
    Q_OBJECT

    std::unique_ptr<support::TempDataFolder> data;
    std::unique_ptr<QTemporaryDir> elsewhere; // the notary's folders: backups, files for the agency
    std::unique_ptr<db::Database> reopened;   // the database as the next start opens it
    QStringList leftBehind;                   // every folder the month used
    qint16 localityCode = 0;
    qint16 taxpayer = 0;
    QList<DeedKey> deeds;
    QList<qint32> certificates;
    int terminated = 0;

    // Enters a deed of `date` for the taxpayer with its operations, as the deed panel
    // does: the header numbered and stored, each operation through the operation entry,
    // the header completed at save. Returns the deed's total.
    Money enterDeed(QzDate date, const QList<Operation>& operations) {
        Clock::setFixed(QDateTime(date.date(), QTime(11, 0))); // entered on the day it is signed
        DeedKey key = newDeedKey();
        if (!PGRABACABECERA_MOD::ExecuteNumbered(key, 2023, 5, 0).ok()) return Money::fromRaw(-1);
        Money total;
        for (const Operation& op : operations) {
            OperationServices services = operations::entryServices();
            // The parcel list: one parcel added through its line form, then "Grabar".
            services.enterParcels = [&op](const ParcelRequest& r) {
                parcels::ParcelEntry list(r.deed, r.code, Money(), r.basePercent);
                parcels::LineFormCall call = list.addCall();
                parcels::ParcelLine parcel;
                parcel.certificate = 3321;
                parcel.certificateDate = QzDate::fromYmd(2023, 4, 20);
                parcel.registerDigit = 2;
                parcel.parcelNumber = 104512;
                parcel.propertyType = QStringLiteral("U");
                parcel.valuation = op.parcelValuation;
                parcel.vir = op.parcelValuation;
                parcel.share = pesos(100);
                parcel.amount = op.parcelValuation;
                if (!PGRABADATOSPADRON_MOD::Execute(call.key, call.block, call.line, parcel,
                                                    call.operationCode)
                         .ok())
                    return Money();
                list.added(call);
                Money total;
                return list.save(total).ok() ? total : Money();
            };
            // The collection question: the notary collected the tax.
            services.askCollection = [](Money) {
                return CollectionAnswer{1, QStringLiteral("S"), 0, 0, 0, Money()};
            };
            OperationModel m(PanelKind::OwnRegister, key, date, std::move(services));
            OperationValues& v = m.values();
            v.OperaNro = op.code;
            m.fieldLeft(Field::OperaNro);
            v.PDetProvin = QStringLiteral("S");
            m.fieldLeft(Field::PDetProvin);
            m.instrumentDateTyped(date.date().toString(QStringLiteral("dd/MM/yyyy")));
            v.PDetSujeto = op.subject;
            m.chosen(Field::PDetSujeto);
            if (op.subject != 1) {
                v.PDetTipExe = 1; // "Por Resol Nro"
                m.chosen(Field::PDetTipExe);
                v.PDetResNro = op.resolution;
                m.fieldLeft(Field::PDetResNro);
                v.PDetResAno = 2023;
                m.fieldLeft(Field::PDetResAno);
                v.PDetPorExe = op.exemption;
                m.fieldLeft(Field::PDetPorExe);
            }
            if (op.parcelValuation == Money()) {
                v.PDetBImp = op.base;
                m.fieldLeft(Field::PDetBImp);
            }
            if (m.save() != SaveOutcome::Stored) return Money::fromRaw(-1);
            total += v.PDetImpSel;
        }
        Money cuit;
        QString name;
        PTRAECUITPADRON_MOD::Execute(taxpayer, cuit, name);
        if (!PACTUALCABECERA_MOD::Execute(key, {date, cuit, name, taxpayer, total}, 0).ok())
            return Money::fromRaw(-1);
        // The tax was collected: the deed receives its collection certificate.
        qint32 certificate = 0;
        qint16 certificateYear = 0;
        if (PGENERACONSTANCIA_MOD::Execute(key.agent, key.year, key.bis, key.number, key.protocol,
                                           key.sequence, certificate, certificateYear)
                .outcome != PGENERACONSTANCIA_MOD::Outcome::Issued)
            return Money::fromRaw(-1);
        deeds << key;
        certificates << certificate;
        return total;
    }

    // Prints a form to the PDF file `name` (the output dialog answered "Archivo") and
    // gives back the text of its pages.
    QString printedText(const std::function<bool()>& print, const QString& name) {
        qz_askm_mod::Scripted ask;
        ask.choose(2);
        const QString path = elsewhere->filePath(name);
        Report::PdfFileOutput::setPathChooser([&](const QString&) { return path; });
        const bool output = print();
        Report::PdfFileOutput::setPathChooser(nullptr);
        if (!output) return QString();
        QString text;
        for (int page = 1; page <= support::pdfPageCount(path); ++page)
            text += support::pdfText(path, page);
        return text;
    }

    // The declaration file of May in `folder`, compared byte for byte with the expected one.
    void generateAndCompareFile(const QString& folder) {
        QVERIFY(QDir().mkpath(folder));
        const auto totals = PACTUALDECLARA_MOD::Execute(kAgent, 2023, 5, 0);
        QVERIFY(totals.stored);
        const auto prepared = PGENERAARCHIVO_MOD::Prepare(kAgent, 2023, 5, 0, totals.totals.toDeposit);
        QVERIFY2(prepared.ok(), qPrintable(prepared.refusal));
        QVERIFY(prepared.overflows.empty());
        const auto written = PGENERAARCHIVO_MOD::Write(prepared, folder);
        QVERIFY2(written.ok, qPrintable(written.message));
        QCOMPARE(written.message, PGENERAARCHIVO_MOD::kGenerated);
        QCOMPARE(QFileInfo(written.path).fileName(), QStringLiteral("S-0457_2023050.dat"));
        NOVAL_COMPARE_GOLDEN_FILE(written.path, "S-0457_2023050.dat");
    }

private slots:
    void initTestCase() {
        Clock::setFixed(QDateTime(QDate(2023, 5, 1), QTime(9, 0)));
        QZ_LOCFU_MOD::setTerminateHandler([this] { ++terminated; });
        data = std::make_unique<support::TempDataFolder>();
        elsewhere = std::make_unique<QTemporaryDir>();
        QVERIFY2(data->ok(), qPrintable(data->message()));
        QVERIFY(elsewhere->isValid());
        leftBehind = {data->path(), elsewhere->path()};
        PINICIO_MOD::Execute(); // the start's upgrade finds a current file
        QVERIFY(PINICIO_MOD::Changes().isEmpty());
    }

    void cleanupTestCase() {
        db::setAppDb(nullptr);
        reopened.reset();
        data.reset();
        elsewhere.reset();
        QZ_LOCFU_MOD::setTerminateHandler(nullptr);
        Clock::reset();
        for (const QString& folder : leftBehind)
            QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    }

    void agentWithItsLocality() {
        Msg::Scripted shown;
        QVERIFY(PLOCALTRAE_MOD::Execute(localityCode));
        reference::LocalityEntry locality(QStringLiteral("INS"), localityCode);
        QCOMPARE(locality.start(), reference::LocalityEntry::Next::Stay);
        QVERIFY(locality.checkCode().valid);
        locality.setProvince(11);
        locality.setName(QStringLiteral("Santa Rosa"));
        locality.setPostalCode(QStringLiteral("6300"));
        QVERIFY(locality.checkPostalCode());
        QCOMPARE(locality.confirm(), reference::LocalityEntry::Next::Close);
        localityCode = locality.code();

        PGRABAMAE_MOD::AgentRecord agent;
        agent.maeAgente = kAgent;
        agent.maeNombre = QStringLiteral("ESCRIBANÍA PÉREZ");
        agent.maeCuit = Money::fromInt(20123456832LL); // ends in 2: due day 8
        agent.maeTitAds = QStringLiteral("T");
        agent.maeNroReg = 12;
        agent.maeCalle = QStringLiteral("Avenida San Martín");
        agent.maePuerta = 450;
        agent.locCod = localityCode;
        agent.maeFecIni = QzDate::fromYmd(2010, 3, 1);
        agent.maeEscAno = 2023; // the register's last deed before the program: 140
        agent.maeEscNro = 140;
        agent.maeBolPago = 500;  // its last voucher
        agent.maeConsAno = 2023; // and its last certificate
        agent.maeConsNro = 77;
        QVERIFY(PGRABAMAE_MOD::Execute(PGRABAMAE_MOD::Insert, agent).ok());
        QCOMPARE(shown.texts(), QStringList());
    }

    void theAgencysFilesImported() {
        Msg::Scripted shown;
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(Choice<QString>::chosen(fixture("nomenclador.txt")));
        PIMPORTANOMEN_MOD::Execute();
        chooser.files.push_back(Choice<QString>::chosen(fixture("feriados.txt")));
        QVERIFY(PIMPORTAFERIADOS_MOD::Execute().applied());
        chooser.files.push_back(Choice<QString>::chosen(fixture("vencimientos.txt")));
        qint16 flag = 1;
        QVERIFY(PIMPORTAVENC_MOD::Execute(flag).applied());
        QCOMPARE(flag, qint16(0));
        QCOMPARE(shown.texts().size(), 3);
        QVERIFY2(shown.texts().at(0).startsWith("Actualizado!"), qPrintable(shown.texts().at(0)));
        QCOMPARE(countOf("OPERA"), 4);
        QCOMPARE(countOf("FERIADO"), 4);
        QCOMPARE(countOf("VENAGENTE"), 9);
    }

    void theTaxpayer() {
        PGRABAPADRON_MOD::TaxpayerRecord record{0, kAgent, Money::fromInt(27284561231LL),
                                                QStringLiteral("GÓMEZ, MARÍA INÉS"), agents::Cuit};
        QVERIFY(PGRABAPADRON_MOD::ExecuteNumbered(record).ok());
        taxpayer = record.number;
        QCOMPARE(taxpayer, qint16(1));
    }

    void theDeclarationOfMay() {
        Msg::Scripted shown;
        const auto due = PTRAEVENC_MOD::Execute(kAgent, 2023, 5);
        QCOMPARE(due, std::optional<QzDate>(QzDate::fromYmd(2023, 6, 9)));
        qint16 exists = 1;
        QVERIFY(PVALIDAPERIODO_MOD::Execute(kAgent, 2023, 5, 0, exists));
        QCOMPARE(exists, qint16(0));
        QVERIFY(PGRABANUEVADDJJ_MOD::Execute(kAgent, 2023, 5, 0, *due).ok());
        QCOMPARE(shown.texts(), QStringList());
    }

    void threeDeedsOfTheMonth() {
        Msg::Scripted shown;
        // A loan of 1,000,000 at the 2023 rate of 1.2 %.
        QCOMPARE(enterDeed(QzDate::fromYmd(2023, 5, 2), {taxed(30, pesos(1000000))}), pesos(12000));
        // A service contract of 500,000 at 1 %, the buyer exempt by half.
        QCOMPARE(enterDeed(QzDate::fromYmd(2023, 5, 12), {buyerExempt(33, pesos(500000), pesos(50), 1234)}),
                 pesos(2500));
        // A sale of a parcel valued at 8,000,000 at 3 %.
        QCOMPARE(enterDeed(QzDate::fromYmd(2023, 5, 24), {realEstate(1, pesos(8000000))}), pesos(240000));
        QCOMPARE(shown.texts(), QStringList());
        QCOMPARE(deeds.size(), 3);
        // Numbered on from the register's last deed.
        QCOMPARE(deeds.at(0).number, 141);
        QCOMPARE(deeds.at(2).number, 143);
        // The due date of an instrument passes over the non-working 25 May.
        OperationLine sale;
        QVERIFY(PTRAEPERCEDETA_MOD::Execute(deeds.at(2), 1, sale));
        QCOMPARE(sale.PDetFecVen, QzDate::fromYmd(2023, 6, 15));
        QCOMPARE(countOf("PERPADRON1"), 1);
        QCOMPARE(certificates, (QList<qint32>{78, 79, 80}));
    }

    void theSalesCertificatePrinted() {
        const QString text =
            printedText([this] { return RCONSTANCIA_MOD::Execute(kAgent, certificates.at(2), 2023, 0); },
                        "constancia.pdf");
        for (const char* expected :
             {"F-3511", "000080/2023", "24/05/2023", "GÓMEZ, MARÍA INÉS", "Compraventa", "8000000.00",
              "240000.00", "Para el Contribuyente", "Original"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        const DeedKey& k = deeds.at(2);
        QVERIFY(!PACTUALCONSTANCIA_MOD::Execute(k.agent, k.year, k.bis, k.number, k.protocol, k.sequence));
    }

    void advancePaymentOfTheSale() {
        Clock::setFixed(QDateTime(QDate(2023, 5, 26), QTime(10, 0)));
        const auto voucher = PGENERABOLETA_MOD::Execute(deeds.at(2));
        QVERIFY(voucher.ok());
        QCOMPARE(voucher.number, 501);
        QCOMPARE(voucher.amount, pesos(240000));
        const DeedKey& k = deeds.at(2);
        QVERIFY(PGRABAPAGOBOLETA_MOD::Execute(k.agent, k.protocol, k.number, k.year, k.bis, k.sequence, 2023,
                                              QzDate::fromYmd(2023, 5, 26), 880123)
                    .ok());
    }

    // The notary closes May on the morning of 5 June.
    void totalsOfTheMonth() {
        Clock::setFixed(QDateTime(QDate(2023, 6, 5), QTime(9, 30)));
        const auto outcome = PACTUALDECLARA_MOD::Execute(kAgent, 2023, 5, 0);
        QVERIFY(outcome.stored);
        PACTUALDECLARA_MOD::Totals expected;
        expected.deeds = 3;
        expected.paidVouchers = 1;
        expected.collected = pesos(254500);
        expected.paidInAdvance = pesos(240000);
        expected.toDeposit = pesos(14500);
        expected.certificates = 3;
        expected.firstCertificate = 78;
        expected.lastCertificate = 80;
        expected.firstDeed = 141;
        expected.lastDeed = 143;
        QCOMPARE(outcome.totals, expected);
    }

    void theSwornDeclarationPrinted() {
        const QString text = printedText([] { return RDDJJ_MOD::Execute(kAgent, 2023, 5, 0); }, "f3510.pdf");
        for (const char* expected :
             {"F-3510", "DECLARACION JURADA", "Original", "S-0457", "ESCRIBANÍA PÉREZ", "09/06/2023",
              "A-143-2023-0", "26/05/2023", "880123", "240000.00", "254500.00", "14500.00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void theDeclarationFile() { generateAndCompareFile(elsewhere->filePath(QStringLiteral("agencia"))); }

    // Saved, a deed then lost by mistake, restored: everything is found again.
    void backupAndRestore() {
        Msg::Scripted shown;
        Dialogs::ScriptedChooser chooser;
        const QString copies = elsewhere->filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copies));
        chooser.folders.push_back(Choice<QString>::chosen(copies));
        int16_t save = 1;
        PSALVABASE_MOD::Execute(save);
        QCOMPARE(shown.texts(), QStringList{"Datos Salvados"});
        const QString saved = everyRow(db::appDb());

        QVERIFY(PELIMINAESCRITURA_MOD::Execute(deeds.at(1)).ok());
        QCOMPARE(countOf("PERCABE"), 2);

        shown.clear();
        chooser.files.push_back(
            Choice<QString>::chosen(QDir(copies).filePath(PSALVABASE_MOD::kBackupFileName)));
        chooser.folders.push_back(Choice<QString>::chosen(data->path()));
        int16_t restore = 2;
        PSALVABASE_MOD::Execute(restore);
        QCOMPARE(terminated, 1);
        QCOMPARE(shown.texts().value(1),
                 QStringLiteral("Datos Restaurados. El aplicativo se cerrará. Vuelva a ingresar!"));

        // The next start.
        QString message;
        reopened = db::openDataFolder(data->path(), message);
        QVERIFY2(reopened, qPrintable(message));
        db::setAppDb(reopened.get());
        PINICIO_MOD::Execute();
        QCOMPARE(everyRow(db::appDb()), saved);
        QCOMPARE(countOf("PERCABE"), 3);
        generateAndCompareFile(elsewhere->filePath(QStringLiteral("agencia_otra_vez")));
    }
};

QTEST_MAIN(TstNotaryMonth)
#include "tst_notary_month.moc"
