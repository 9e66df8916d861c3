/*
 * Presents one declaration and produces its file or its printed form. The constructor binds the
 * menu actions "Imprimir" and "Archivo", and afterLoad binds the two buttons, so the menu and the
 * buttons both reach print or generate. generate has PGENERAARCHIVO_MOD prepare the file from the
 * declaration key and the fifth panel value, then gets the overflow confirmation and a folder
 * before it writes. print hands the same key to the sworn declaration call. declaration builds the
 * key from the first four panel values.
 */
#include "declarations/panels/wgenerar.h"

#include "core/messages.h"
#include "declarations/file/declaration_file.h"
#include "declarations/panels/declarations_calls.h"
#include "ui/dialogs/qzcmddlg.h"
#include "ui/runtime/common_controls.h"

namespace {

// These names appear both in the control table and in afterLoad's click bindings, so each pair
// must stay equal.
const QString kGenerate = QStringLiteral("Btn_refresh4");
const QString kPrint = QStringLiteral("Btn_refresh3");

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp2", {0, 0, 4875, 1440}, ".\\fondonoval.JPG"),
        box("Rect1", {930, 225, 3120, 930}).fill(QColor(0xC3, 0xC3, 0xC3)).border(QColor(0x40, 0x40, 0x40)),
        columnButton(kGenerate, 1095, 390, ".\\GENERARARCHIVO.JPG", "Archivo", "Genera Archivo").tab(0),
        columnButton(kPrint, 2175, 375, ".\\Imprimir1.bmp", "Imprime", "Imprime Formulario").tab(1),
        cancelButton(3240, 375).tab(2),
    };
}

} // namespace

WGENERAR::WGENERAR()
    : QzPanelOf(
          panelSetup("WGENERAR", "Presentación de Declaración Jurada", {45, 360, 4875, 1440}, controls())
              .withActions({QStringLiteral("Imprimir"), QStringLiteral("Archivo")})) {
    onMenuAction(QStringLiteral("Imprimir"), [this] { print(); });
    onMenuAction(QStringLiteral("Archivo"), [this] { generate(); });
}

void WGENERAR::afterLoad() {
    onClick(kGenerate, [this] { generate(); });
    onClick(kPrint, [this] { print(); });
}

void WGENERAR::generate() {
    // The panel closes after the generation, whatever came of it.
    requestClose();
    // A refusal that Prepare has already shown (told) is not shown a second time.
    const PGENERAARCHIVO_MOD::Preparation prepared = PGENERAARCHIVO_MOD::Prepare(declaration(), arg<4>());
    if (!prepared.ok()) {
        if (!prepared.told) Msg::box(prepared.refusal, Msg::OkOnly | Msg::Exclamation);
        return;
    }
    // Values written by the overflow rule are confirmed before anything is written.
    if (!prepared.overflows.empty() && !Msg::askYesNo(prepared.overflowQuestion()))
        return Msg::inform(PGENERAARCHIVO_MOD::kCancelled);
    QString folder;
    // Any result from the folder dialog other than 1 counts as a cancellation and gets the same
    // message as a declined overflow question.
    if (QZCMDDLG_MOD::SelectFolder(folder, PGENERAARCHIVO_MOD::kInitialFolder,
                                   PGENERAARCHIVO_MOD::kFolderTitle) != 1)
        return Msg::inform(PGENERAARCHIVO_MOD::kCancelled);
    const PGENERAARCHIVO_MOD::Writing written = PGENERAARCHIVO_MOD::Write(prepared, folder);
    // written_ changes only when the write succeeds, so after a failed write it still holds the
    // path of an earlier successful write in this opening.
    if (written.ok) written_ = written.path;
    // The write's message is shown only when Write has not shown it already, with the Information
    // style on success and Exclamation on failure.
    if (!written.told)
        Msg::box(written.message, Msg::OkOnly | (written.ok ? Msg::Information : Msg::Exclamation));
}

void WGENERAR::print() {
    declarations::DeclarationKey key = declaration();
    declaration_calls::swornDeclaration.call(key);
}

declarations::DeclarationKey WGENERAR::declaration() {
    // These are the first four panel values in call order: agent, year, month and sequence.
    return {arg<0>(), arg<1>(), arg<2>(), arg<3>()};
}
