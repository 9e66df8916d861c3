#pragma once
// File, folder, font, colour and printer choice for the rest of the program, and a
// file copy that asks to retry. Every member gives 1 for a choice and 0 for a cancel
// or failure (also written to `retCode` when given); a cancelled dialog shows no
// message, any other failure shows its description. The dialogs come from
// Dialogs::chooser(), so callers are tested with a ScriptedChooser.
// No widget header here: procedures call these members.

#include <QString>
#include <QStringList>

namespace Dialogs {
// The folder a dialog opens on for `path`: a drive path such as C:\NOVAL stands
// for the same folder under the user's home folder (the home folder itself when
// that is missing); an empty path is the current folder.
QString localFolder(const QString& path);
// The name filters for an extension: "*.EXT" (either case) first, then all files.
QStringList fileFilters(const QString& extension);
// Colours as 32-bit numbers 0x00BBGGRR.
inline quint32 rgb(int r, int g, int b) {
    return quint32(r) | quint32(g) << 8 | quint32(b) << 16;
}
} // namespace Dialogs

// The dialog host's members.
namespace CMDDLGS {
// The print dialog's flags.
constexpr int kPrintDialogFlags = 524800;

int QzSelColor(quint32& selected, quint32 defaultColor = 0, int* retCode = nullptr);
int QzSelFile(QString& selected, const QString& initialPath = QString(),
              const QString& extensions = QStringLiteral("*"),
              const QString& caption = QStringLiteral("File Name: "),
              const QString& buttonCaption = QStringLiteral("File Open"), int buttonsType = 0,
              int* retCode = nullptr);
int QzNewFile(QString& selected, const QString& initialPath = QString(),
              const QString& defaultName = QStringLiteral("NONAME.EXT"),
              const QString& extensions = QStringLiteral("*"),
              const QString& caption = QStringLiteral("File Name: "), int* retCode = nullptr);
// Style letters "B", "I", "U", "S" for bold, italic, underline and strike-through.
int QzSelFont(QString& selectedFont, float& selectedSize, QString& selectedStyle, int* retCode = nullptr);
// Shows nothing and gives 0; the arguments stay untouched.
int QzSelPict(QString& selected, const QString& extensions = QString(), const QString& caption = QString(),
              const QString& buttonCaption = QString(), int* retCode = nullptr);
// The chosen printer becomes the application's printer (AppPrinter) with the
// settings chosen in the dialog; `selected` its device name.
int QzSelPrn(QString& selected, int* retCode = nullptr);
// Copies `source` over `target`; a failure asks "Retry ?" until the copy succeeds or
// the user answers No.
int QzCopyFile(const QString& source, const QString& target, int* retCode = nullptr);
// Opens a calculator window and returns at once.
int QzCalculator(int* retCode = nullptr);
} // namespace CMDDLGS

namespace QZCMDDLG_MOD {
// QzSelFile, then the current folder is put back as it was before the dialog.
int SelectFile(QString& selected, const QString& initialPath = QString(),
               const QString& extensions = QStringLiteral("*"),
               const QString& caption = QStringLiteral("File Name: "),
               const QString& buttonCaption = QStringLiteral("File Open"), int buttonsType = 0,
               int* retCode = nullptr);
// QzNewFile, then the current folder is put back.
int SelectNewFile(QString& selected, const QString& initialPath = QString(),
                  const QString& defaultName = QStringLiteral("NONAME.EXT"),
                  const QString& extensions = QStringLiteral("*"),
                  const QString& caption = QStringLiteral("File Name: "), int* retCode = nullptr);
int SelectFileBasic(QString& selected, const QString& initialPath, const QString& extensions,
                    const QString& caption, const QString& buttonCaption, int* retCode = nullptr);
int SelectColor(quint32& selected, quint32 defaultColor = 0, int* retCode = nullptr);
int SelectFont(QString& selectedFont, float& selectedSize, QString& selectedStyle, int* retCode = nullptr);
int SelectPrinter(QString& selected, int* retCode = nullptr);
int CopyFile(const QString& source, const QString& target, int* retCode = nullptr);
// The folder browser, opened on `initialFolder` (the current folder when empty):
// 1 with the chosen folder, or 0 with an empty text. The current folder is not touched.
int SelectFolder(QString& folder, const QString& initialFolder, const QString& title, int* retCode = nullptr);
} // namespace QZCMDDLG_MOD
