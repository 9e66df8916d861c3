#include "perceptions/deed_workflow.h"

#include "agents/taxpayer_record.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "data/database.h"
#include "data/write_step.h"
#include "deeds/deed_annulment.h"
#include "deeds/deed_deletion.h"
#include "deeds/deed_header.h"
#include "deeds/deed_numbering.h"
#include "deeds/paid_voucher.h"
#include "perceptions/deed_entry.h"
#include "perceptions/line_deletion.h"
#include "perceptions/month_names.h"

#include <optional>
#include <utility>

namespace deed_entry {

namespace {

const QString kKeyTaken = QStringLiteral("Ya existe Nro de Escritura!");
const QString kBisKeyTaken = QStringLiteral("Ya existe Nro de Escritura Bis!");

bool isForeignProtocol(const QString& protocol) {
    return withoutTrailingBlanks(protocol) == QLatin1String("E");
}

// Tells a read of the numbering or of the key check that failed, through the error mapper;
// true when it failed.
bool readFailed(const DeedWriteState& state) {
    if (state.ok()) return false;
    db::tellError(state.error());
    return true;
}

} // namespace

void DeedFigures::add(bool collected, Money tax, Money base) {
    ++count;
    if (collected) totalOutOfRange |= !addInto(total, tax);
    if (base > Money()) subjectRequired = 1;
}

DeedWorkflow::DeedWorkflow(Variant variant, DeedRecord& record, CertificateIssuer issueCertificate)
    : variant_(variant), r_(record), issueCertificate_(std::move(issueCertificate)),
      state_(variant == Variant::Modify ? DeedState::Reopened : DeedState::New) {}

void DeedWorkflow::setDeclaration(const QString& agent, qint16 year, qint16 month, qint16 sequence) {
    agent_ = agent;
    decYear_ = year;
    decMonth_ = month;
    decSequence_ = sequence;
}

void DeedWorkflow::setKey(const DeedKey& key) {
    agent_ = key.agent;
    r_.protocol = key.protocol;
    r_.number = key.number;
    r_.year = key.year;
    r_.bis = key.bis;
    r_.sequence = key.sequence;
}

bool DeedWorkflow::start() {
    PTRAEMES_MOD::Execute(decMonth_, monthName_, monthDigits_);
    switch (variant_) {
    case Variant::Own:
        r_.protocol = numberedProtocol_ = QStringLiteral("A");
        // Without its number the deed would be stored under number 0.
        if (!proposeNumber()) return false;
        break;
    case Variant::Foreign:
        r_.protocol = QStringLiteral("E");
        r_.sequence = decSequence_;
        break;
    case Variant::Modify: {
        // A header not stored leaves the deed empty; one that cannot be read opens nothing.
        db::Error error;
        const auto read = readHeader(deedKey(), error);
        if (error) {
            db::tellError(error);
            return false;
        }
        const deed_store::DeedHeaderRow stored = read.value_or(deed_store::DeedHeaderRow{});
        r_.date = stored.date;
        r_.cuit = stored.cuit;
        r_.name = stored.name;
        r_.taxpayer = stored.taxpayer;
        storedTotal_ = stored.total;
        annulled_ = stored.isAnnulled();
        break;
    }
    }
    acceptedDate_ = r_.date;
    acceptedTaxpayer_ = r_.taxpayer;
    return true;
}

DeedKey DeedWorkflow::deedKey() const {
    return DeedKey::inTableOrder(agent_, r_.protocol, r_.number, r_.year, r_.bis, r_.sequence);
}

bool DeedWorkflow::headerInserted() const {
    return !reopened() && state_ != DeedState::New;
}

bool DeedWorkflow::showsLines() const {
    return reopened() || state_ == DeedState::Inserted || state_ == DeedState::Saved;
}

QString invalidDateTitle(Variant variant) {
    switch (variant) {
    case Variant::Own:
        return QStringLiteral("NuevaPercepcion");
    case Variant::Foreign:
        return QStringLiteral("NuevaPercepcionExtra");
    case Variant::Modify:
        break;
    }
    return QStringLiteral("ModficaPercepcion");
}

// ---- Field exits -------------------------------------------------------------------------

QString DeedWorkflow::dateLeft() {
    // The lines' tax took the rates of the deed's year: a deed holding lines keeps its year.
    if (reopened() && figures_.count > 0 && !acceptedDate_.isEmpty() &&
        (r_.date.isEmpty() || r_.date.year() != acceptedDate_.year())) {
        const int year = acceptedDate_.year();
        r_.date = acceptedDate_;
        return QStringLiteral("La Escritura tiene Operaciones calculadas para el año %1: la Fecha no puede "
                              "cambiar de año!")
            .arg(year);
    }
    acceptedDate_ = r_.date;
    // The new-deed panels take an empty date without the period check.
    if ((reopened() || !r_.date.isEmpty()) && (r_.date.year() != decYear_ || r_.date.month() != decMonth_))
        Msg::inform(QStringLiteral("Fecha de Operación no corresponde al Periodo Declarado!"));
    return {};
}

void DeedWorkflow::protocolLeft() {
    // Only a new deed of the agent's own register takes a proposed number, until its header
    // is stored. While the bis box is ticked the key stays as it is: only the protocol changes.
    if (variant_ != Variant::Own || headerInserted() || r_.bisMark == 1) return;
    // Every exit proposes the protocol's next number, the protocol changed or not: a number
    // another user took meanwhile gives way to the next free one. The number is not typed,
    // so nothing the user entered is lost; a bis key left with the box unticked gives way to
    // an ordinary deed (bis 0, the declaration's sequence).
    proposeNumber();
}

bool DeedWorkflow::taxpayerLeft() {
    return takeTaxpayer(r_.taxpayer);
}

bool DeedWorkflow::takeTaxpayer(qint16 number) {
    db::Error error;
    PTRAECUITPADRON_MOD::Execute(number, r_.cuit, r_.name, error);
    if (error) {
        // Told, and the choice undone: the deed keeps the taxpayer whose CUIT and name it
        // holds, never one taxpayer's number with another's CUIT and name.
        db::tellError(error);
        r_.taxpayer = acceptedTaxpayer_;
        return false;
    }
    r_.taxpayer = acceptedTaxpayer_ = number;
    return true;
}

QString DeedWorkflow::foreignKeyLeft() {
    if (headerInserted() || r_.number == 0 || r_.year == 0) return {};
    qint16 taken = 0;
    readFailed(PCHEQUEANROESCRITURA_MOD::Execute(deedKey(), taken));
    return taken == 1 ? kKeyTaken : QString();
}

bool DeedWorkflow::proposeNumber() {
    qint32 number = 0;
    if (readFailed(PTRAEULTNROESCRITURA_MOD::nextNumber(agent_, decYear_, r_.protocol, number))) {
        // Nothing is proposed: the key stays as it was, with the protocol of its number.
        r_.protocol = numberedProtocol_;
        return false;
    }
    r_.year = decYear_;
    r_.bis = 0;
    r_.sequence = decSequence_;
    r_.bisMark = 0;
    lastBisMark_ = 0;
    r_.number = number;
    numberedProtocol_ = r_.protocol;
    return true;
}

bool DeedWorkflow::bisToggled() {
    if (r_.bisMark == lastBisMark_) return false;
    lastBisMark_ = r_.bisMark;
    return true;
}

void DeedWorkflow::bisPicked(const DeedKey& picked) {
    if (picked == deedKey()) return; // closed without a choice
    qint16 taken = 0;
    if (readFailed(PCHEQUEANROESCRITURA_MOD::Execute(picked, taken))) return;
    if (taken == 1) return Msg::inform(kBisKeyTaken);
    r_.protocol = numberedProtocol_ = picked.protocol;
    r_.number = picked.number;
    r_.year = picked.year;
    r_.bis = picked.bis;
    r_.sequence = picked.sequence;
}

// ---- Buttons -----------------------------------------------------------------------------

AddStep DeedWorkflow::prepareHeader(bool forLines) {
    const DeedKey key = deedKey();
    if (forLines) {
        const QString refusal = firstAddRefusal(r_.date, key);
        if (!refusal.isEmpty()) {
            Msg::inform(refusal);
            return AddStep::Refused;
        }
    }
    if (reopened()) {
        qint16 stored = 0;
        if (readFailed(PCHEQUEANROESCRITURA_MOD::Execute(key, stored))) return AddStep::Refused;
        if (stored == 1) return AddStep::Operation;
    }
    const DeedWriteState state = PGRABACABECERA_MOD::Execute(key, decYear_, decMonth_, decSequence_);
    if (state.ok()) {
        if (!reopened()) state_ = DeedState::Inserted;
        return AddStep::Operation;
    }
    if (state.number != db::ErrDuplicateKey) {
        db::reportWriteFailure(state);
        return AddStep::Refused;
    }
    // Another deed holds the key (another user took the number meanwhile).
    if (reopened()) return AddStep::Operation;
    if (variant_ == Variant::Own && r_.bis == 0) {
        // A number that cannot be read was told: no proposal follows.
        if (!proposeNumber()) return AddStep::Refused;
        Msg::inform(QStringLiteral("Ya existe Nro de Escritura! Se propone el Nro %1").arg(r_.number));
    } else {
        Msg::inform(r_.bis > 0 ? kBisKeyTaken : kKeyTaken);
    }
    return AddStep::KeyTaken;
}

AddStep DeedWorkflow::addRequested() {
    if (annulled_) {
        Msg::inform(
            QStringLiteral("La Escritura está Sin Efecto: para agregar Operaciones actívela primero con "
                           "\"Activa\" en la lista de Escrituras."));
        return AddStep::Refused;
    }
    if (state_ == DeedState::New || reopened()) {
        const AddStep prepared = prepareHeader(true);
        if (prepared != AddStep::Operation) return prepared;
    }
    // A deed of another jurisdiction keeps the notary's name and CUIT on its lines.
    return isForeignProtocol(r_.protocol) ? AddStep::ForeignOperation : AddStep::Operation;
}

void DeedWorkflow::linesAdded() {
    if (state_ == DeedState::Reopened) state_ = DeedState::Changed;
}

void DeedWorkflow::deleteLine(qint32 line) {
    if (!showsLines()) return; // no line of this panel's deed is stored
    const DeedWriteState state = PELIMINADETALLE_MOD::Execute(deedKey(), line);
    if (!state.ok()) return paid_voucher::reportLineWrite(state);
    linesAdded();
}

bool DeedWorkflow::mayDeleteLine(const line_store::OperationLine& line) const {
    if (!showsLines()) return true; // no line of this panel's deed is stored
    return paid_voucher::mayChangeLine(deedKey(), line);
}

void DeedWorkflow::taxpayerPicked(qint16 number) {
    takeTaxpayer(number);
    pickedName_ = r_.name;
}

bool DeedWorkflow::save() {
    if (figures_.subjectRequired == 1 && r_.taxpayer == 0) {
        Msg::inform(QStringLiteral("Debe ingresar Nombre del Percibido!"));
        return false;
    }
    if (figures_.totalOutOfRange) {
        // The deed's total cannot be stored exactly: nothing is saved.
        Msg::inform(Money::outOfRangeMessage());
        return false;
    }
    qint16 deleteIfEmpty = 0;
    if (figures_.count == 0 && Msg::askYesNo(QStringLiteral("Desea Borrar esta Operación?")))
        deleteIfEmpty = 1;
    const DeedKey key = deedKey();
    if (!showsLines()) {
        // Nothing of this panel was stored: no header of another deed is touched.
        Msg::inform(QStringLiteral("No tiene Operaciones Grabadas!"));
        return true;
    }
    // The header stores the count and total of the lines as they stand when it is written.
    const DeedWriteState state = PACTUALCABECERA_MOD::Execute(
        key, PACTUALCABECERA_MOD::SaveData{r_.date, r_.cuit, r_.name, r_.taxpayer}, deleteIfEmpty);
    if (!state.ok()) {
        db::reportWriteFailure(state);
        return false;
    }
    // A new deed with a collected total gets its certificate; so does a reopened deed whose
    // total rises above 0 and holds no live certificate. The deed is stored: certificates that
    // cannot be read are told and number none.
    bool certificate = figures_.total > Money() && !reopened();
    if (figures_.total > Money() && reopened() && storedTotal_ <= Money()) {
        db::Error error;
        const std::optional<bool> live = hasLiveCertificate(key, error);
        if (!live) db::tellError(error);
        certificate = live.has_value() && !*live;
    }
    if (certificate) {
        // The deed is stored: a certificate that could not be numbered is told, the save stands.
        const DeedWriteState issued = issueCertificate_(key);
        if (!issued.ok()) db::reportWriteFailure(issued);
    }
    state_ = DeedState::Saved;
    return true;
}

AnnulStep DeedWorkflow::annul() {
    const DeedKey key = deedKey();
    if (reopened()) {
        if (!Msg::askYesNo(QStringLiteral("Esta por dejar Sin Efecto la Escritura!. Confirma?")))
            return AnnulStep::Stay;
        const DeedWriteState state = PANULAESCRITURA_MOD::Execute(key);
        if (!state.ok()) {
            db::reportWriteFailure(state);
            return AnnulStep::Stay;
        }
        return AnnulStep::Close;
    }
    if (!Msg::askYesNo(QStringLiteral("Esta por ANULAR la Escritura!. Confirma?"))) return AnnulStep::Stay;
    // The annulled header is this panel's own: inserted here first when it was not yet.
    if (state_ == DeedState::New) {
        const AddStep prepared = prepareHeader(false);
        if (prepared == AddStep::KeyTaken) return AnnulStep::KeyTaken;
        if (prepared != AddStep::Operation) return AnnulStep::Stay;
    }
    const DeedWriteState state =
        PGRABAESCANULADA_MOD::ExecuteAndAnnul(key, r_.date, decYear_, decMonth_, decSequence_);
    if (!state.ok()) {
        db::reportWriteFailure(state);
        return AnnulStep::Stay;
    }
    state_ = DeedState::Saved;
    return AnnulStep::CloseSaved;
}

void DeedWorkflow::discard() {
    if (state_ != DeedState::Inserted) return;
    const DeedWriteState state = PELIMINAESCRITURA_MOD::Execute(deedKey());
    if (!state.ok()) return db::reportWriteFailure(state);
    state_ = DeedState::Discarded;
}

void DeedWorkflow::leaving() {
    if (!reopened()) {
        // Every way of leaving but save and annul discards the deed the panel inserted.
        discard();
        return;
    }
    if (state_ != DeedState::Changed) return;
    const DeedWriteState state = deed_header::storeLineCountAndTotal(deedKey());
    if (!state.ok() && state.number != db::ErrNoCurrentRecord) db::reportWriteFailure(state);
}

} // namespace deed_entry
